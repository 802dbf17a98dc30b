// The settings window and its sheets at their default sizes, in every
// interface language and both appearances, filled with long real-world
// content: nothing is cut off, nothing scrolls sideways, no shortened text
// lacks its tool tip and every text stands out from its background.

#include "base/Localized.h"
#include "platform/Cld2TextLanguage.h"
#include "settingsui/CloudRoomEditor.h"
#include "settingsui/CloudRoomsSection.h"
#include "settingsui/GlossaryPasteSheet.h"
#include "settingsui/PublicAccessAdvancedView.h"
#include "settingsui/SettingsWindow.h"
#include "support/RestoreLook.h"
#include "support/WidgetAudit.h"
#include "system/Appearance.h"

#include "AccountTestSupport.h"
#include "SettingsTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Realistic long content: a 60-character term, a 40-character room name, a
// 30-character device name.
const QString kTerm = QStringLiteral("Interdisciplinary Centre for Sustainable Urban Mobility Plan");
const QString kRoom = QStringLiteral("Annual Shareholders Meeting · Main Hall");
const QString kDevice = QStringLiteral("Focusrite Scarlett 18i20 USB 3");

CloudRoom longRoom(const char* id, int startHours)
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(qint64(startHours) * 3600);
    CloudRoom r;
    r.id = QString::fromLatin1(id);
    r.name = kRoom;
    r.note = QStringLiteral("3F · Ballroom B · doors open 09:30");
    r.hostname = r.id + QStringLiteral("-annual-meeting.rooms.example.org");
    r.key = QStringLiteral("k7Qm2xVd9LpR");
    r.url = QStringLiteral("https://") + r.hostname + QStringLiteral("/watch?k=") + r.key;
    r.startsAt = start.toString(Qt::ISODate);
    r.expiresAt = start.addSecs(48 * 3600).toString(Qt::ISODate);
    return r;
}

void fill(AccountWorld& w, InstalledDevices& devices)
{
    AudioDevice device{7, QStringLiteral("usb-scarlett"), kDevice, 2};
    devices.fake->devices = {device};
    AppSettings& s = *w.world.settings;
    s.setInputDeviceUID(device.uid);
    InputTrack guest;
    guest.name = QStringLiteral("Guest speaker on stage left");
    guest.deviceUID = device.uid;
    s.setExtraTracks({guest});
    s.setTargets(
        {TargetLang::en, TargetLang::ja, TargetLang(QStringLiteral("zh-Hant")), TargetLang(QStringLiteral("fr"))});
    GlossaryTerm term(kTerm,
                      {{QStringLiteral("en"), kTerm},
                       {QStringLiteral("ja"), QStringLiteral("学際的持続可能な都市交通計画センター")}});
    s.setGlossary(Glossary({term}));
    ProTemplate templ;
    templ.name = kRoom;
    s.setTemplates({templ});
    QList<DisplayConfig> displays = s.displays();
    if (!displays.isEmpty()) {
        displays[0].name = kDevice;
        s.setDisplays(displays);
    }
    s.setCloudRooms({longRoom("r1", -1), longRoom("r2", 30)});
    s.setActiveCloudRoomID(QStringLiteral("r1"));
    s.setPublicMode(PublicMode::official);
}

QString look(const QString& language, const QString& appearance)
{
    return language + u'/' + appearance;
}

WidgetAudit::Options own()
{
    WidgetAudit::Options o;
    for (const char* text : {"正在准备…", "测速中…", "正在下载…", "正在连接…"})
        o.ownEllipses << Localized::text(text);
    return o;
}

TEST(LayoutAudit, EveryTabAtTheDefaultSizeInEveryLanguageAndAppearance)
{
    RestoreLook restore;
    InstalledDevices devices;
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        for (const QString& language : Localized::languages()) {
            ASSERT_TRUE(Localized::setLanguage(language));
            AccountWorld w;
            ASSERT_TRUE(w.signIn());
            fill(w, devices);
            SettingsWindow window(w.context());
            ASSERT_EQ(window.size(), QSize(SettingsWindow::startWidth, SettingsWindow::startHeight));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            for (int t = 0; t < window.tabs()->count(); ++t) {
                window.setTab(SettingsTab(t));
                const QStringList found = WidgetAudit::settledFindings(&window, own());
                EXPECT_TRUE(found.isEmpty())
                    << qPrintable(look(language, appearance)) << " tab " << qPrintable(window.tabs()->tabText(t))
                    << ":\n  " << qPrintable(found.join(QStringLiteral("\n  ")));
            }
        }
    }
}

TEST(LayoutAudit, TheSheetsAtTheirDefaultSizes)
{
    RestoreLook restore;
    InstalledDevices devices;
    Cld2TextLanguage textLanguage;
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        for (const QString& language : Localized::languages()) {
            ASSERT_TRUE(Localized::setLanguage(language));
            AccountWorld w;
            ASSERT_TRUE(w.signIn());
            fill(w, devices);
            SettingsContext context = w.context();
            QWidget owner;
            owner.resize(SettingsWindow::startWidth, SettingsWindow::startHeight);
            owner.show();

            CloudRoomEditor editor(
                CloudRoomsSection::draftFor(longRoom("r1", -1), std::nullopt), w.world.settings->templates(),
                [](const CloudRoomDraft&, auto done) { done(std::nullopt); }, &owner);
            editor.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
            QStringList found = WidgetAudit::settledFindings(&editor, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, appearance)) << " room editor:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            editor.close();

            PublicAccessAdvancedView advanced(context, &owner);
            advanced.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&advanced));
            found = WidgetAudit::settledFindings(&advanced, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, appearance)) << " public access:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            advanced.close();

            // The paste sheet with its preview of a long term, its
            // translations and a correction.
            GlossaryPasteSheet paste(kTerm + QStringLiteral(", ") + kTerm.toUpper()
                                         + QStringLiteral(", 持続可能な都市モビリティ計画のための学際センター\n倒车入库\n!到车入库, 倒车入库"),
                                     textLanguage, [](const Glossary&) {}, &owner);
            paste.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&paste));
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !paste.parsing(); }));
            EXPECT_TRUE(paste.importButton()->isEnabled());   // the preview is shown
            found = WidgetAudit::settledFindings(&paste, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, appearance)) << " paste sheet:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            // Still readable when the appearance switches while it is open.
            const QString other = appearance == QStringLiteral("light") ? QStringLiteral("dark") : QStringLiteral("light");
            Appearance::apply(other);
            found = WidgetAudit::settledFindings(&paste, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, other)) << " paste sheet after the switch:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            Appearance::apply(appearance);
            paste.close();
        }
    }
}

// The audit itself finds what it is meant to find.
TEST(LayoutAudit, FindsCutOffShortenedAndFaintTexts)
{
    QWidget window;
    window.resize(200, 100);
    auto* wide = new QPushButton(QStringLiteral("A button far wider than its little window"), &window);
    wide->move(10, 10);
    wide->resize(wide->sizeHint());
    auto* faint = new QLabel(QStringLiteral("faint"), &window);
    faint->move(10, 50);
    QPalette p = faint->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Window).darker(110));
    faint->setPalette(p);
    auto* shortened = new QLabel(QStringLiteral("Interdiscipl…"), &window);
    shortened->move(10, 70);
    window.show();
    const QString found = WidgetAudit::findings(&window).join(u'\n');
    EXPECT_TRUE(found.contains(QStringLiteral("A button far wider")) && found.contains(QStringLiteral("cut off")))
        << qPrintable(found);
    EXPECT_TRUE(found.contains(QStringLiteral("\"faint\": text contrast"))) << qPrintable(found);
    EXPECT_TRUE(found.contains(QStringLiteral("no tool tip"))) << qPrintable(found);
    shortened->setToolTip(QStringLiteral("Interdisciplinary"));
    wide->resize(150, wide->height());
    EXPECT_FALSE(WidgetAudit::findings(&window).join(u'\n').contains(QStringLiteral("no tool tip")));
    EXPECT_DOUBLE_EQ(WidgetAudit::contrast(Qt::black, Qt::white), 21.0);
}

} // namespace
