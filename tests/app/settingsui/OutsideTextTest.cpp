// Names and texts from outside the application shown as typed: a room,
// template, screen or e-mail that looks like markup neither renders as
// markup nor asks the page for the room it describes.

#include "settingsui/AccountTab.h"
#include "settingsui/CloudRoomsSection.h"
#include "settingsui/DisplaysTab.h"
#include "settingsui/OutputTab.h"

#include "AccountTestSupport.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

const QString kMarkup = QStringLiteral("<table width=3000><tr><td>Hall</td></tr></table>");

// Every label of `root` that shows the marked-up name; each shows it as it
// was typed and within the page's width.
int checkLabels(QWidget* root, const char* where)
{
    int found = 0;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || !label->text().contains(kMarkup))
            continue;
        ++found;
        EXPECT_LT(label->sizeHint().width(), 1000) << where;
        EXPECT_LT(label->minimumSizeHint().width(), 1000) << where;
    }
    EXPECT_LT(root->minimumSizeHint().width(), 1000) << where;
    return found;
}

CloudRoom room(const QString& name)
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    CloudRoom r;
    r.id = QStringLiteral("r1");
    r.name = name;
    r.note = name;
    r.hostname = QStringLiteral("r1.rooms.example");
    r.key = QStringLiteral("key-r1");
    r.url = QStringLiteral("https://r1.rooms.example/watch?k=key-r1");
    r.startsAt = start.toString(Qt::ISODate);
    r.expiresAt = start.addSecs(4 * 3600).toString(Qt::ISODate);
    return r;
}

TEST(OutsideText, MarkupInNamesIsShownAsTyped)
{
    AccountWorld w;
    ASSERT_TRUE(w.signIn());
    w.world.settings->setCloudRooms({room(kMarkup)});
    w.world.settings->setActiveCloudRoomID(QStringLiteral("r1"));
    w.world.settings->setPublicMode(PublicMode::official);
    w.world.actions.effectiveMode = PublicMode::official;
    ProTemplate templ;
    templ.name = kMarkup;
    w.world.settings->setTemplates({templ});
    QList<DisplayConfig> displays = w.world.settings->displays();
    ASSERT_FALSE(displays.isEmpty());
    displays[0].name = kMarkup;
    w.world.settings->setDisplays(displays);
    SettingsContext context = w.context();

    {
        CloudRoomsSection section(context);
        section.resize(700, 600);
        section.show();
        EXPECT_GE(checkLabels(&section, "cloud rooms"), 2); // the name and the note
    }
    {
        DisplaysTab tab(context);
        tab.resize(700, 600);
        tab.show();
        EXPECT_GE(checkLabels(&tab, "templates"), 1);
    }
    {
        OutputTab tab(context);
        tab.resize(700, 600);
        tab.show();
        ASSERT_TRUE(TestSupport::processPostedEvents());
        // The screen's row of addresses and the current room's name.
        EXPECT_GE(checkLabels(&tab, "output"), 2);
    }
}

TEST(OutsideText, TheSignedInAddressIsShownAsTyped)
{
    SettingsWorld world;
    world.secrets.write(QStringLiteral("refreshToken"), QStringLiteral("refresh-1"));
    AccountUser user{QStringLiteral("u1"), kMarkup, QStringLiteral("email"), QStringLiteral("2026-01-01")};
    world.store->setValue(QStringLiteral("account.user"), user.toJson().toQt());
    Brand brand;
    brand.accountURL = QStringLiteral("https://account.invalid");
    world.account = std::make_unique<AccountService>(world.http, world.secrets, *world.store, brand, world.clock);
    ASSERT_TRUE(TestSupport::processPostedEvents());
    ASSERT_TRUE(world.account->user().has_value());
    SettingsContext context = world.context();
    AccountTab tab(context);
    tab.resize(700, 600);
    tab.show();
    EXPECT_GE(checkLabels(&tab, "account"), 1);
}

} // namespace
