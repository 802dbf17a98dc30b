/*
 * Pictures the account, room and public access widgets in their main states, once in light and
 * once in dark. Each scene sits in its own block with a fresh world, sets up settings and fake
 * actions, builds the widget on the context taken from that world, and hands it to keep, which
 * checks the grab and writes a PNG. Within a scene the order matters, because later pictures show
 * the same widget after a click, a sign-in or a failed save. The two poster failure scenes also go
 * through the widget audit.
 */
#include "base/Localized.h"
#include "settingsui/AccountTab.h"
#include "AccountTestSupport.h"
#include "settingsui/CloudRoomEditor.h"
#include "settingsui/CloudRoomsSection.h"
#include "settingsui/PublicAccessAdvancedView.h"
#include "settingsui/RoomsSection.h"
#include "system/Appearance.h"
#include "support/WidgetAudit.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

// Keeps a picture of a sheet under the build's artefacts for a person to look at.
void keep(QWidget* w, const QString& name, const QString& appearance)
{
    w->show();
    QCoreApplication::processEvents();
    const QImage image = w->grab().toImage();
    // A fatal assertion leaves only this helper, not the test that called it, so after a null
    // image the caller still runs its next statement.
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    const QString dir = QStringLiteral(TAVRINO_BUILD_DIR) + QStringLiteral("/artefacts/settings");
    // QImage::save does not create folders, so the path is made first; mkpath also succeeds when
    // it already exists.
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name + QLatin1Char('-') + appearance + QStringLiteral(".png")));
    // Light and dark differ in the window colour.
    const QColor corner = image.pixelColor(2, 2);
    // Lightness runs from 0 to 255 and is split at 128. Any appearance name other than "dark" is
    // expected to give a light corner.
    EXPECT_EQ(corner.lightness() < 128, appearance == u"dark") << name.toStdString();
}

// Times count from the moment of the call, so a room's state does not depend on the day the test
// runs. A negative startHours means the room has already begun: -1 with a length of 4 started an
// hour ago and has three hours left.
CloudRoom sampleRoom(const QString& id, const QString& name, int startHours, int lengthHours)
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(qint64(startHours) * 3600);
    CloudRoom r;
    r.id = id;
    r.name = name;
    r.note = QStringLiteral("3F · 10:00");
    r.hostname = id + QStringLiteral(".rooms.example");
    r.key = QStringLiteral("key-") + id;
    // Built from the hostname and key set just above, so all three fields agree for any id.
    r.url = QStringLiteral("https://") + r.hostname + QStringLiteral("/watch?k=") + r.key;
    r.startsAt = start.toString(Qt::ISODate);
    r.expiresAt = start.addSecs(qint64(lengthHours) * 3600).toString(Qt::ISODate);
    return r;
}

} // namespace

TEST(SettingsScreenshots, AccountRoomsAndPublicAccessSheetsInLightAndDark)
{
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        // Applied before any widget of this pass exists, so every scene is built under the
        // appearance it is pictured in.
        Appearance::apply(appearance);
        {
            // Declared before the tab, so the tab is destroyed first and never outlives the world
            // behind its context.
            AccountWorld w;
            SettingsContext c = w.context();
            AccountTab tab(c);
            tab.resize(640, 460);
            keep(&tab, QStringLiteral("account-sign-in"), appearance);
            // The field is found by its accessible name, looked up through Localized like the
            // button text below, so the search follows the interface language in use.
            QLineEdit* email = nullptr;
            for (QLineEdit* e : tab.findChildren<QLineEdit*>())
                if (e->accessibleName() == Localized::text("邮箱地址"))
                    email = e;
            ASSERT_TRUE(email);
            QTest::keyClicks(email, QStringLiteral("op@example.org"));
            SettingsTest::button<QPushButton>(&tab, Localized::text("发送验证码"))->click();
            // Both conditions are needed: the code must be sent and the tab idle again, or the
            // picture could catch the request halfway.
            ASSERT_TRUE(waitUntil([&] { return tab.codeSent() && !tab.busy(); }));
            keep(&tab, QStringLiteral("account-code"), appearance);
            // Signs in through the world and not through the tab, so the next picture shows the
            // open tab following a change of account state.
            ASSERT_TRUE(w.signIn());
            w.account->refresh();
            // The wallet is still awaited after refresh returns; a picture taken before it arrives
            // would lack it.
            ASSERT_TRUE(waitUntil([&] { return w.account->wallet().has_value(); }));
            keep(&tab, QStringLiteral("account-signed-in"), appearance);
        }
        {
            AccountWorld w(false);
            SettingsContext c = w.context();
            AccountTab tab(c);
            tab.resize(640, 300);
            keep(&tab, QStringLiteral("account-not-configured"), appearance);
        }
        {
            AccountWorld w;
            // Rooms in different phases: r1 is one hour into its four, while r2 starts in 30 hours
            // and ends 78 hours from now.
            w.world.settings->setCloudRooms({sampleRoom("r1", QStringLiteral("10/30 董事会 · 3F 大会议室"), -1, 4),
                                             sampleRoom("r2", QStringLiteral("Gala"), 30, 48),
                                             sampleRoom("r3", QStringLiteral("Ends soon"), -3, 3)});
            w.world.settings->setActiveCloudRoomID(QStringLiteral("r1"));
            SettingsContext c = w.context();
            CloudRoomsSection section(c);
            section.resize(760, 720);
            keep(&section, QStringLiteral("cloud-rooms"), appearance);
            // A poster that could not be saved: the section says why, whole and readable.
            w.actions.posterSaveFailure = Localized::text("导出失败：%1", QStringLiteral("No space left on device"));
            SettingsTest::button<QPushButton>(section.row(QStringLiteral("r1")), Localized::text("保存为图片 / PDF…"))
                ->click();
            keep(&section, QStringLiteral("cloud-rooms-save-failed"), appearance);
            EXPECT_EQ(WidgetAudit::settledFindings(&section), QStringList());
            // Index 1 is the Gala room from the list above. The save handler calls done at once
            // with a message that the room limit is reached, so the editor is pictured right after
            // a refused save, with no waiting.
            CloudRoomEditor editor(CloudRoomsSection::draftFor(w.world.settings->cloudRooms()[1], std::nullopt),
                                   w.world.settings->templates(),
                                   [](const CloudRoomDraft&, CloudRoomEditor::SaveDone done) {
                                       done(QStringLiteral("直播间数量已达上限"));
                                   });
            editor.save();
            keep(&editor, QStringLiteral("cloud-room-editor"), appearance);
        }
        {
            SettingsWorld w;
            SettingsContext c = w.context();
            // The context holds a plain pointer to this manager, so it is declared before the
            // section and the view and is destroyed after them.
            TunnelManager tunnel(w.clock);
            c.tunnel = &tunnel;
            w.actions.fixedBase = QStringLiteral("https://live.example.org");
            LiveRoom a = LiveRoom::fresh(QStringLiteral("房间 1"), QStringLiteral("10/30 · 3F"));
            LiveRoom b = LiveRoom::fresh(QStringLiteral("房间 2"));
            w.settings->setRooms({a, b});
            w.settings->setActiveRoomID(a.id);
            RoomsSection section(c);
            section.resize(760, 460);
            keep(&section, QStringLiteral("own-domain-rooms"), appearance);
            w.actions.posterSaveFailure = Localized::text("导出失败：%1", QStringLiteral("No space left on device"));
            // Rows here are looked up by the room's UUID written without braces; the id from fresh
            // differs on each run, so it is read from the room itself.
            SettingsTest::button<QPushButton>(section.row(a.id.toString(QUuid::WithoutBraces)), Localized::text("保存为图片 / PDF…"))
                ->click();
            keep(&section, QStringLiteral("own-domain-rooms-save-failed"), appearance);
            EXPECT_EQ(WidgetAudit::settledFindings(&section), QStringList());

            w.settings->setPublicMode(PublicMode::named);
            w.settings->setTunnelToken(QStringLiteral("secret-token"));
            w.settings->setPublicHostname(QStringLiteral("live.example.org"));
            // The failed state is put in directly, without starting a tunnel, and before the view
            // is built so that its first picture shows it.
            tunnel.setState({TunnelManager::Status::failed, QStringLiteral("请填写隧道令牌和公网域名")});
            PublicAccessAdvancedView view(c);
            keep(&view, QStringLiteral("public-access-advanced"), appearance);
        }
    }
    // The appearance outlasts the widgets of this test, so it is set back to light for whatever
    // runs next.
    Appearance::apply(QStringLiteral("light"));
}
