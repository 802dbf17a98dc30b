// The speaking-language picker over the real router and pack store: its
// three groups, the download it offers, and the codes it stores.

#include "settingsui/SpeechLanguagePicker.h"

#include "SettingsTestSupport.h"
#include "support/HubMirror.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Keeps the path of each file's address and swaps the rest for the loopback server, so
// ".../a/b.onnx" on the original host becomes "/a/b.onnx" here. Ids and sizes stay as built in, so
// the picker's texts still show the real figures. The list is a copy; the built-in manifest is not
// touched.
QList<SpeechPackManifest::Pack> builtInPacksOn(const HubMirror& hub)
{
    QList<SpeechPackManifest::Pack> packs = SpeechPackManifest::builtIn().packs;
    for (auto& pack : packs)
        for (auto& file : pack.files)
            file.url = hub.server.url(QUrl(file.url).path()).toString();
    return packs;
}

// The members depend on one another in the order they are declared: the clock and the hub feed
// speech, and the picker refers to its languages. Destruction runs the other way, so the picker
// goes first.
struct PickerTest : ::testing::Test {
    ManualClock clock;
    // The built-in manifest's packs with their files moved to a loopback
    // address that holds none of them: every download fails here.
    HubMirror hub;
    SpeechWorld speech{clock, 64, hub.speechAddress(builtInPacksOn(hub))};
    SpeechLanguagePicker picker{QStringLiteral("说话语言"), speech.langs};

    // Searches by the stored code and not by the visible text, which changes with pack state and
    // language. Gives -1 when the code is not listed.
    int entry(const QString& code) const
    {
        for (int i = 0; i < picker.combo()->count(); ++i)
            if (picker.combo()->itemData(i).toString() == code)
                return i;
        return -1;
    }
    // For a code that is not listed, itemText(-1) gives an empty string, so the comparison fails
    // with a readable message.
    QString entryText(const QString& code) const { return picker.combo()->itemText(entry(code)); }
    // Picks an entry as the operator would. A failed assertion here leaves only this helper, not
    // the test that called it.
    void choose(const QString& code)
    {
        const int i = entry(code);
        ASSERT_GE(i, 0) << code.toStdString();
        picker.combo()->setCurrentIndex(i);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex(), so it
        // is sent by hand.
        Q_EMIT picker.combo()->activated(i);
    }
};

TEST_F(PickerTest, BuiltInLanguagesNeedNothing)
{
    for (const char* code : {"auto", "zh", "yue", "en", "ja", "ko"}) {
        picker.setSelection(QString::fromLatin1(code));
        EXPECT_TRUE(picker.statusText().isEmpty()) << code;
    }
    EXPECT_EQ(entry(QStringLiteral("auto")), 0);
}

TEST_F(PickerTest, AFurtherLanguageOffersItsPackDownloadAndFollowsIt)
{
    EXPECT_EQ(entryText(QStringLiteral("th")), TargetLang(QStringLiteral("th")).title() + QStringLiteral("（需下载约 238 MB）"));
    // Choosing changes the index and also sends activated; together they must report a single
    // pick.
    QSignalSpy picked(&picker, &SpeechLanguagePicker::languagePicked);
    choose(QStringLiteral("th"));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toString(), QStringLiteral("th"));
    EXPECT_TRUE(picker.statusText().endsWith(QStringLiteral("的语音数据还没有下载，下载一次以后不用联网也能识别。")));
    // The picker is not shown in this test, so isVisible() would be false for all its children.
    // isHidden() tells whether the control itself was hidden.
    ASSERT_FALSE(picker.downloadButton()->isHidden());

    picker.downloadButton()->click();
    // A queued download shows an empty bar at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.statusText() == QStringLiteral("正在下载 0.0%"); }, 2000))
        << picker.statusText().toStdString();
    EXPECT_TRUE(picker.downloadButton()->isHidden());
    EXPECT_FALSE(picker.progress()->isHidden());
    EXPECT_EQ(picker.progress()->value(), 0);

    // The files are not there: the download fails and the offer comes back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker.downloadButton()->isHidden(); }, 5000))
        << picker.statusText().toStdString();
    // The store remembers the failure, while the picker goes back to the plain offer so that the
    // download can be tried again.
    EXPECT_EQ(speech.store.state(QStringLiteral("asia")).kind(), SpeechPackStore::State::Kind::failed);
    EXPECT_TRUE(picker.statusText().endsWith(QStringLiteral("的语音数据还没有下载，下载一次以后不用联网也能识别。")));
}

TEST_F(PickerTest, PortugueseIsStoredAsItsModeAndStillFindsItsPack)
{
    // Region and script are dropped, pt-BR to pt and zh-Hant to zh, while fil and th have neither
    // and stay as they are.
    EXPECT_EQ(SpeechLanguagePicker::code(TargetLang(QStringLiteral("pt-BR"))), QStringLiteral("pt"));
    EXPECT_EQ(SpeechLanguagePicker::code(TargetLang(QStringLiteral("fil"))), QStringLiteral("fil"));
    EXPECT_EQ(SpeechLanguagePicker::code(TargetLang(QStringLiteral("th"))), QStringLiteral("th"));
    EXPECT_EQ(SpeechLanguagePicker::code(TargetLang(QStringLiteral("zh-Hant"))), QStringLiteral("zh"));

    choose(QStringLiteral("pt"));
    EXPECT_EQ(picker.selection(), QStringLiteral("pt"));
    // The stored code goes back through the catalogue to the pack that serves Brazilian Portuguese.
    const Recognition route = speech.langs.recognition(picker.selection());
    // Nothing has been downloaded into the temporary folder, so the route is known but its pack is
    // still needed.
    ASSERT_EQ(route.kind(), Recognition::Kind::needsDownload);
    EXPECT_EQ(route.lang(), TargetLang(QStringLiteral("pt-BR")));
    EXPECT_EQ(speech.langs.speak(route.lang()).packId(), QStringLiteral("europe"));
    EXPECT_TRUE(picker.statusText().startsWith(TargetLang(QStringLiteral("pt-BR")).title()));
    EXPECT_EQ(picker.combo()->currentIndex(), entry(QStringLiteral("pt")));
}

TEST_F(PickerTest, ACloudOnlyLanguageWarnsUntilCloudRecognitionIsOn)
{
    const int turkish = entry(QStringLiteral("tr"));
    // A missing entry would be -1, so this also fails when Turkish is not in the list.
    ASSERT_GT(turkish, entry(QStringLiteral("th")));
    EXPECT_TRUE(picker.combo()->itemText(turkish).endsWith(QStringLiteral("（云端识别）")));
    choose(QStringLiteral("tr"));
    EXPECT_EQ(picker.statusText(), QStringLiteral("现在还没有开启在线模式的云端识别，这种语言暂时不会出字幕。"));
    EXPECT_TRUE(picker.downloadButton()->isHidden());
    // The warning must go without the language being picked again.
    picker.setCloudASR(true);
    EXPECT_TRUE(picker.statusText().isEmpty());
}

TEST(PickerMemoryTest, WithoutRoomForAPackItsLanguagesAreOfferedForTheCloud)
{
    ManualClock clock;
    // With 1 GB of memory, against 64 in the fixture, the pack for Thai does not fit, so the
    // language moves from the download group to the cloud one.
    SpeechWorld small(clock, 1);
    SpeechLanguagePicker picker(QStringLiteral("说话语言"), small.langs);
    // Collects every match and not just the first, so Thai listed in both groups would give two
    // entries and fail.
    QStringList thai;
    for (int i = 0; i < picker.combo()->count(); ++i)
        if (picker.combo()->itemData(i).toString() == QLatin1String("th"))
            thai << picker.combo()->itemText(i);
    ASSERT_EQ(thai.size(), 1);
    EXPECT_TRUE(thai.first().endsWith(QStringLiteral("（云端识别）")));
}

} // namespace

// A download reports its progress many times a second; the list the
// operator has open meanwhile stays open on the entry under the pointer.
TEST_F(PickerTest, DownloadProgressLeavesAnOpenListAlone)
{
    picker.resize(500, 120);
    ASSERT_TRUE(SettingsTest::showActive(&picker));
    QComboBox* combo = picker.combo();
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
    // A persistent index follows its row when others come or go, and turns invalid if the row is
    // removed or the model is reset. A list that was cleared and filled again with the same texts
    // is therefore still noticed.
    const QPersistentModelIndex hovered = combo->model()->index(entry(QStringLiteral("th")), 0);
    ASSERT_TRUE(hovered.isValid());
    combo->view()->setCurrentIndex(hovered);

    for (int step = 0; step < 5; ++step) {
        // Sent with no state really changed, as a progress report would be. Handling events after
        // each one lets updates that were put off run too.
        Q_EMIT speech.store.statesChanged();
        QCoreApplication::processEvents();
    }

    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_TRUE(hovered.isValid());
    EXPECT_EQ(combo->view()->currentIndex(), QModelIndex(hovered));
    combo->hidePopup();
}
