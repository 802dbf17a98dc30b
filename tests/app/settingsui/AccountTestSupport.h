/*
 * Wires a real account service and a real Rooms object to fakes, so tests can drive sign-in and
 * cloud rooms without the full controller. A change of the custom cloud URL in the settings goes
 * straight to the account, while Rooms reaches back through callbacks that read the active room
 * and count applied changes. The lambdas capture this, so the object must stay at one address.
 * Tests pass context() to the widgets under test.
 */
#pragma once

#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "brand/Brand.h"
#include "cloud/AccountService.h"
#include "control/Rooms.h"
#include "net/HttpClient.h"
#include "SettingsTestSupport.h"
#include "support/FakeAccountService.h"

#include <QDateTime>

#include <memory>

// The settings world with a real account service talking to the loopback
// fake account service, and the room operations of the controller on top.
struct AccountWorld {
    explicit AccountWorld(bool configured = true)
    {
        Brand brand;
        if (configured)
            brand.accountURL = fake.url().toString();
        account = std::make_unique<AccountService>(http, world.secrets, *world.store, brand, world.clock);
        // What the controller does: the gateway setting reaches the account at once.
        QObject::connect(world.settings.get(), &AppSettings::cloudCustomURLChanged, account.get(),
                         [this](const QString& url) { account->setOverrideBaseURL(url); });
        LinkSync link;
        link.effectiveMode = [] { return PublicMode::official; };
        link.activeCloudRoom = [this] { return activeCloudRoom(); };
        link.applyCloudRooms = [this] { ++applied; };
        link.restartTunnel = [] {};
        link.publishSnapshot = [] {};
        SetupEffects effects;
        effects.engineSettingsChanged = [] {};
        effects.setTarget = [](const TargetLang&, bool, bool) {};
        effects.applyTemplate = [](const ProTemplate&) {};
        rooms = std::make_unique<Rooms>(*world.settings, server, tunnel, account.get(), link, effects);
        world.actions.rooms = rooms.get();
        world.actions.activeCloud = [this] { return activeCloudRoom(); };
    }

    // Expiry is judged by the real system time and not by world.clock, so advancing the fake clock
    // does not expire a room here. An expired room gives nullopt even when its id is still the
    // stored one.
    std::optional<CloudRoom> activeCloudRoom() const
    {
        const auto id = world.settings->activeCloudRoomID();
        for (const CloudRoom& r : world.settings->cloudRooms())
            if (id && r.id == *id && !r.isExpired(QDateTime::currentMSecsSinceEpoch()))
                return r;
        return std::nullopt;
    }

    // The outer optional tells whether the callback has run, the inner one holds its error. A
    // timeout, an error or a missing user all return false.
    bool signIn()
    {
        std::optional<std::optional<AccountError>> result;
        account->verifyEmail(QStringLiteral("op@example.org"), fake.validCode,
                             [&](const std::optional<AccountError>& e) { result = e; });
        return TestSupport::waitUntil([&] { return result.has_value(); }) && !*result && account->user().has_value();
    }

    SettingsContext context()
    {
        SettingsContext c = world.context();
        c.account = account.get();
        c.tunnel = &tunnel;
        return c;
    }

    SettingsWorld world;
    FakeSettingsActions& actions = world.actions;
    std::unique_ptr<AppSettings>& settings = world.settings;
    FakeAccountService fake;
    HttpClient http{world.clock};
    std::unique_ptr<AccountService> account;
    SubtitleServer server;
    TunnelManager tunnel{world.clock};
    // Declared after the account, server and tunnel it is given, so it is destroyed before them.
    std::unique_ptr<Rooms> rooms;
    int applied = 0;
};
