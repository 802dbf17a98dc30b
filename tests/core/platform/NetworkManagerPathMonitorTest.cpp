// The speech packs' metered-network state, read from NetworkManager: a fake
// NetworkManager on a bus daemon of the test's own, the real monitor and the
// real store.

#include "FakeNetworkManager.h"

#include "net/HttpClient.h"
#include "packs/SpeechPackStore.h"
#include "platform/NetworkManagerPathMonitor.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using R = SpeechPackStore::MeteredReason;
using NM = FakeNetworkManager;

const char* nameOf(R reason)
{
    switch (reason) {
    case R::none: return "none";
    case R::cellular: return "cellular";
    case R::wifiNoInternet: return "wifiNoInternet";
    case R::hotspot: return "hotspot";
    case R::lowDataMode: return "lowDataMode";
    }
    return "?";
}

// The fake NetworkManager is set up first; start() makes the store and its
// monitor, which read the path once.
struct NetworkRig {
    PrivateBus bus;
    FakeNetworkManager nm{bus.connect(QStringLiteral("fake-networkmanager"))};
    QDBusConnection client{QString()};
    QTemporaryDir dir;
    HttpClient http;
    std::unique_ptr<SpeechPackStore> store;
    int updates = 0;

    // `present`: NetworkManager owns its name on the bus. Taking the name
    // waits for the bus daemon, which has then handled every change the fake
    // announced before: the monitor starts after them.
    bool start(bool present)
    {
        if (!bus.ok() || !nm.registered() || (present && !nm.appear()))
            return false;
        client = bus.connect(QStringLiteral("client"));
        if (!client.isConnected())
            return false;
        store = std::make_unique<SpeechPackStore>(QString(), http, Clock::system(), dir.filePath(QStringLiteral("SpeechPacks")));
        QObject::connect(store.get(), &SpeechPackStore::meteredReasonChanged, [this] { ++updates; });
        store->watchNetwork(std::make_unique<NetworkManagerPathMonitor>(client));
        return TestSupport::waitUntil([&] { return updates > 0; }, 5000);
    }

    // Waits until the store shows `expensive` and `reason`.
    ::testing::AssertionResult shows(bool expensive, R reason)
    {
        if (TestSupport::waitUntil(
                [&] { return store->isExpensiveNetwork() == expensive && store->meteredReason() == reason; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the store shows expensive " << store->isExpensiveNetwork()
                                             << ", reason " << nameOf(store->meteredReason()) << "; expected "
                                             << expensive << ", " << nameOf(reason);
    }
};

} // namespace

TEST(NetworkManagerPathMonitor, TheStoreFollowsThePrimaryDeviceAndItsMeteredValue)
{
    NetworkRig rig;
    NM& nm = rig.nm;
    ASSERT_TRUE(rig.start(true));
    EXPECT_TRUE(rig.shows(false, R::none));
    const int wifi = nm.addDevice(NM::wifi, NM::activated);
    const int wired = nm.addDevice(NM::ethernet, NM::activated);
    const int modem = nm.addDevice(NM::modem, NM::activated);
    const int bluetooth = nm.addDevice(NM::bluetooth, NM::activated);

    // Each row differs from the one before, so each waits for its own update.
    struct Row {
        const char* name;
        int primary;     // device, -1: no primary connection
        uint metered;
        uint wifiState;
        bool expensive;
        R reason;
    };
    const Row rows[] = {
        {"Wi-Fi to a phone's hotspot (guessed metered)", wifi, NM::guessYes, NM::activated, true, R::hotspot},
        {"Wi-Fi the user marked metered", wifi, NM::yes, NM::activated, true, R::lowDataMode},
        {"wired, not metered", wired, NM::no, NM::activated, false, R::none},
        {"mobile broadband while Wi-Fi is connected", modem, NM::guessYes, NM::activated, true, R::wifiNoInternet},
        {"mobile broadband, Wi-Fi disconnected", modem, NM::guessYes, NM::disconnected, true, R::cellular},
        {"wired, guessed not metered", wired, NM::guessNo, NM::disconnected, false, R::none},
        {"wired, guessed metered", wired, NM::guessYes, NM::disconnected, true, R::hotspot},
        {"Bluetooth tethering the user marked metered", bluetooth, NM::yes, NM::disconnected, true, R::lowDataMode},
        {"no primary connection", -1, NM::unknown, NM::activated, false, R::none},
        {"Bluetooth tethering, guessed metered", bluetooth, NM::guessYes, NM::activated, true, R::cellular},
        {"mobile broadband the user marked metered, Wi-Fi connected", modem, NM::yes, NM::activated, true,
         R::wifiNoInternet},
        {"Wi-Fi, not metered", wifi, NM::no, NM::activated, false, R::none},
    };
    for (const Row& row : rows) {
        nm.setDeviceState(wifi, row.wifiState);
        nm.setPrimary(row.primary, row.metered);
        EXPECT_TRUE(rig.shows(row.expensive, row.reason)) << row.name;
    }
}

TEST(NetworkManagerPathMonitor, AChangeOfADeviceAloneIsFollowed)
{
    NetworkRig rig;
    NM& nm = rig.nm;
    const int wifi = nm.addDevice(NM::wifi, NM::activated);
    nm.setPrimary(nm.addDevice(NM::modem, NM::activated), NM::guessYes);
    ASSERT_TRUE(rig.start(true));
    ASSERT_TRUE(rig.shows(true, R::wifiNoInternet));
    // The Wi-Fi device disconnects; the manager's own properties stay.
    nm.setDeviceState(wifi, NM::disconnected);
    EXPECT_TRUE(rig.shows(true, R::cellular));
}

TEST(NetworkManagerPathMonitor, ANetworkManagerThatStartsLaterOrStopsIsFollowed)
{
    NetworkRig rig;
    NM& nm = rig.nm;
    ASSERT_TRUE(rig.start(false));
    // Without NetworkManager the network is not metered.
    EXPECT_TRUE(rig.shows(false, R::none));
    nm.setPrimary(nm.addDevice(NM::wifi, NM::activated), NM::guessYes);

    ASSERT_TRUE(nm.appear());
    EXPECT_TRUE(rig.shows(true, R::hotspot));
    nm.leave();
    EXPECT_TRUE(rig.shows(false, R::none));
}
