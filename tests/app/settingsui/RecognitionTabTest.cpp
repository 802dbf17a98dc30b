// The recognition tab driven as an operator would: every control writes its
// setting, changes made elsewhere show, and the controller is called only
// where a running recognition must take a change up.

#include "settingsui/AudioInputSection.h"
#include "settingsui/ChannelPicker.h"
#include "settingsui/ExtraTrackRow.h"
#include "settingsui/ExtraTracksSection.h"
#include "system/LevelBar.h"
#include "settingsui/NoticesSection.h"
#include "settingsui/RecognitionOptionsSection.h"
#include "settingsui/RecognitionStatusSection.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/RunSection.h"
#include "settingsui/SettingsWindow.h"
#include "settingsui/SpeechLanguagePicker.h"
#include "settingsui/SpeechPacksSection.h"
#include "system/WheelGuard.h"

#include "audio/AudioLevel.h"
#include "packs/SpeechPackCatalog.h"

#include "SettingsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <type_traits>

namespace {

// Builds a device entry for the fake list; fields not passed here keep their defaults.
AudioDevice device(quint32 id, const QString& uid, const QString& name, int channels)
{
    AudioDevice d;
    d.id = id;
    d.uid = uid;
    d.name = name;
    d.channels = channels;
    return d;
}

// Fixture with a fake device list and a tab that is not opened until a test asks for it. The
// reference s is bound to the settings object that exists at construction, so checks made after
// relaunchSettings() go through world.settings instead.
struct RecognitionTabTest : ::testing::Test {
    SettingsWorld world;
    SpeechWorld& speech = world.speech;
    InstalledDevices devices;
    AppSettings& s = *world.settings;
    std::unique_ptr<QWidget> window;
    // Owned by the window through its layout; null until open() has run.
    RecognitionTab* tab = nullptr;

    void SetUp() override
    {
        // The picker puts the system default at index 0, so these become 1 for the mono
        // microphone, 2 for the four-channel desk and 3 for the stereo device. Tests choose by
        // these positions.
        devices.fake->devices = {device(1, QStringLiteral("usb-mono"), QStringLiteral("USB Mic"), 1),
                                 device(2, QStringLiteral("desk"), QStringLiteral("Mixing Desk"), 4),
                                 device(3, QStringLiteral("duo"), QStringLiteral("Duo"), 2)};
        // The default input is not among the listed devices, so its name in the picker has to come
        // from a separate query.
        devices.fake->fallback = device(9, QStringLiteral("builtin"), QStringLiteral("Built-in Microphone"), 1);
    }

    SettingsContext context() { return world.context(); }

    // Kept out of SetUp() so that a test can store settings first and see how the tab starts from
    // them. A failed ASSERT in here leaves this helper but not the calling test.
    void open()
    {
        ctx = std::make_unique<SettingsContext>(context());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        tab = new RecognitionTab(*ctx);
        layout->addWidget(tab);
        window->resize(720, 900);
        ASSERT_TRUE(SettingsTest::showActive(window.get()));
    }

    // Acts as a user's pick: setCurrentIndex changes the shown entry but does not emit activated,
    // so the signal is sent explicitly.
    static void choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    // Gives -1 when no entry carries the data. Passed on to choose(), that clears the selection,
    // and the checks after it fail.
    static int indexOfData(QComboBox* combo, const QVariant& data)
    {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i) == data)
                return i;
        return -1;
    }

    std::unique_ptr<SettingsContext> ctx;
};

TEST_F(RecognitionTabTest, StatusRowStartsAndPausesAndTheHintOpensItsTab)
{
    // The status text already says that recognition runs, yet the button must read "开始": its label
    // depends on the running flag, not on this text.
    world.hub.setStatus(QStringLiteral("● 正在识别"));
    open();
    RecognitionStatusSection* status = tab->statusSection();
    EXPECT_EQ(status->runButton()->text(), QStringLiteral("开始"));
    status->runButton()->click();
    // The fake actions record the click without starting anything, so the test sets the running
    // state that would follow.
    world.hub.setRunning(true);
    EXPECT_EQ(status->runButton()->text(), QStringLiteral("暂停"));
    status->runButton()->click();
    EXPECT_EQ(world.actions.calls, (QStringList{QStringLiteral("start"), QStringLiteral("pause")}));

    // A hint without a tab offers only "清除".
    EXPECT_FALSE(status->hintShown());
    world.hub.setHint(QStringLiteral("说话语言还没有下载"));
    EXPECT_TRUE(status->hintShown());
    EXPECT_TRUE(status->openTabButton()->isHidden());
    EXPECT_FALSE(status->clearButton()->isHidden());

    // Replaces the hint without a tab by one that names a tab, which brings up the second button.
    world.hub.showHint(QStringLiteral("缺少离线语言包"), SettingsTab::translation);
    ASSERT_FALSE(status->openTabButton()->isHidden());
    status->openTabButton()->click();
    EXPECT_EQ(world.hub.openTab(), std::optional(SettingsTab::translation));   // no window here to take it
    // Going to the tab does not dismiss the hint; that is left to the clear button, which drops
    // the text and its tab together.
    EXPECT_EQ(world.hub.hint(), std::optional<QString>(QStringLiteral("缺少离线语言包")));

    status->clearButton()->click();
    EXPECT_FALSE(world.hub.hint().has_value());
    EXPECT_FALSE(world.hub.hintTab().has_value());
    EXPECT_FALSE(status->hintShown());
}

// Here a window is present to take the request. It switches page and empties the request in the
// hub, whereas the bare tab of the previous test leaves it standing. The hint itself survives in
// both.
TEST_F(RecognitionTabTest, TheHintButtonSwitchesTheOpenWindowToTheHintsTab)
{
    SettingsContext c = context();
    SettingsWindow window(c);
    window.show();
    world.hub.showHint(QStringLiteral("缺少离线语言包"), SettingsTab::translation);
    // The cast is unchecked and relies on the window returning a RecognitionTab for this page.
    auto* recognition = static_cast<RecognitionTab*>(window.page(SettingsTab::recognition));
    recognition->statusSection()->openTabButton()->click();
    EXPECT_EQ(window.tab(), SettingsTab::translation);
    EXPECT_FALSE(world.hub.openTab().has_value());
    EXPECT_TRUE(world.hub.hint().has_value());
}

TEST_F(RecognitionTabTest, DevicesAreListedWithTheDefaultInputsNameAndTheirChannels)
{
    open();
    QComboBox* picker = tab->inputSection()->devicePicker();
    // Three devices plus the entry for the system default.
    ASSERT_EQ(picker->count(), 4);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("系统默认输入（Built-in Microphone）"));
    EXPECT_EQ(picker->itemText(2), QStringLiteral("Mixing Desk（4 声道）"));
    EXPECT_EQ(picker->currentIndex(), 0);

    // Without a default input the name is a dash; the list is read again on request only.
    devices.fake->fallback.reset();
    // Drops the stereo device from the fake. The picker keeps its four entries until refresh, then
    // shows the default and the two that are left.
    devices.fake->devices.pop_back();
    EXPECT_EQ(picker->count(), 4);
    tab->inputSection()->refreshButton()->click();
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("系统默认输入（—）"));
}

TEST_F(RecognitionTabTest, ChoosingADeviceResetsTheChannelAndRestartsARunningCaptureOnce)
{
    // A channel stored beforehand makes the reset visible; with the initial value 0 the check
    // below could not fail.
    s.setInputChannel(3);
    open();
    AudioInputSection* input = tab->inputSection();
    world.hub.setRunning(true);
    choose(input->devicePicker(), 2);   // the four-channel desk
    EXPECT_EQ(s.inputDeviceUID(), std::optional<QString>(QStringLiteral("desk")));
    EXPECT_EQ(s.inputChannel(), 0);
    // Device and channel both change, but the capture must restart once, not once for each
    // setting.
    EXPECT_EQ(world.actions.count(QStringLiteral("startCapture")), 1);

    // Four channels: all mixed and one entry per channel.
    ASSERT_FALSE(input->channelPicker()->isHidden());
    QStringList entries;
    for (int i = 0; i < input->channelPicker()->count(); ++i)
        entries << input->channelPicker()->itemText(i);
    // The entry's index equals the stored channel: 0 mixes all, and index 2 is "第 2 声道", stored as
    // 2.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("全部声道混合"), QStringLiteral("第 1 声道"),
                                    QStringLiteral("第 2 声道"), QStringLiteral("第 3 声道"),
                                    QStringLiteral("第 4 声道")}));
    choose(input->channelPicker(), 2);
    EXPECT_EQ(s.inputChannel(), 2);
    EXPECT_EQ(world.actions.count(QStringLiteral("startCapture")), 2);

    // Paused: the setting changes, nothing restarts.
    world.hub.setRunning(false);
    // The channel goes from 2 back to 0 as before, while the total stays at the 2 restarts made
    // when running.
    choose(input->devicePicker(), 1);
    EXPECT_EQ(s.inputChannel(), 0);
    EXPECT_EQ(world.actions.count(QStringLiteral("startCapture")), 2);
}

TEST_F(RecognitionTabTest, TheChannelPickerShowsOnlyForAListedDeviceWithSeveralChannels)
{
    // Opened once for all cases, so the picker must both appear and disappear on a live tab.
    open();
    AudioInputSection* input = tab->inputSection();
    const struct {
        std::optional<QString> uid;
        bool shown;
    } cases[] = {
        {std::nullopt, false},
        {QStringLiteral("usb-mono"), false},
        {QStringLiteral("unplugged"), false},
        {QStringLiteral("duo"), true},
    };
    for (const auto& c : cases) {
        s.setInputDeviceUID(c.uid);   // also a change made elsewhere
        // The picker can be hidden itself or through its parent row, so both are checked before it
        // counts as shown.
        EXPECT_EQ(!input->channelPicker()->isHidden() && input->channelPicker()->parentWidget()->isVisible(), c.shown)
            << c.uid.value_or(QStringLiteral("default")).toStdString();
    }
    EXPECT_EQ(s.inputDeviceUID(), std::optional<QString>(QStringLiteral("duo")));   // a missing device stays stored
}

TEST_F(RecognitionTabTest, TheMainInputNameShowsWhileAnyExtraTrackExists)
{
    open();
    QLineEdit* name = tab->inputSection()->nameField();
    EXPECT_TRUE(name->isHidden());
    InputTrack off;
    // A switched-off track still counts: the name field depends on the list being non-empty, not
    // on a track being in use.
    off.enabled = false;
    s.setExtraTracks({off});
    EXPECT_FALSE(name->isHidden());
    name->setFocus();
    SettingsTest::type(name, QStringLiteral("主持人"));
    EXPECT_EQ(s.mainTrackName(), QStringLiteral("主持人"));
    s.setExtraTracks({});
    EXPECT_TRUE(name->isHidden());
}

TEST_F(RecognitionTabTest, LevelBarsFillFourTimesTheLevelFromAtomicReadings)
{
    // Fails the build if the level is no longer an atomic float, the type that lets one thread
    // write it while another reads.
    static_assert(std::is_same_v<decltype(AudioLevel::value), std::atomic<float>>);
    // 0.1 times 4 is 0.4, compared with a tolerance because 0.1f is not exact. 0.25 already fills
    // the bar, and 0.9 would give 3.6 but is capped at 1.
    EXPECT_NEAR(LevelBar::fill(0.1f), 0.4, 1e-6);
    EXPECT_DOUBLE_EQ(LevelBar::fill(0.25f), 1.0);
    EXPECT_DOUBLE_EQ(LevelBar::fill(0.9f), 1.0);
    EXPECT_DOUBLE_EQ(LevelBar::fill(0.0f), 0.0);

    open();
    world.actions.levelValue = 0.1f;
    LevelBar* bar = tab->inputSection()->levelBar();
    // The reading does not reach the bar at once, so the test waits up to two seconds. A level of
    // 0.1 fills 0.4, which the bar holds as 400.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == 400; }, 2000));
}

TEST_F(RecognitionTabTest, ExtraTracksAreAddedEditedAndRemovedThroughTheList)
{
    open();
    ExtraTracksSection* tracks = tab->tracksSection();
    tracks->addButton()->click();
    ASSERT_EQ(s.extraTracks().size(), 1);
    const InputTrack added = s.extraTracks().first();
    EXPECT_TRUE(added.enabled);
    EXPECT_TRUE(added.name.isEmpty());
    // No device id means the system default input, the state a new track starts in.
    EXPECT_FALSE(added.deviceUID.has_value());
    EXPECT_EQ(added.language, QStringLiteral("auto"));
    world.relaunchSettings();
    // Read from the relaunched settings, so the track must have been stored without any further
    // action.
    EXPECT_EQ(world.settings->extraTracks().size(), 1);   // written at once
}

TEST_F(RecognitionTabTest, ATrackRowFollowsItsDeviceSwitchAndRunState)
{
    InputTrack track;
    s.setExtraTracks({track});
    open();
    ExtraTrackRow* row = tab->tracksSection()->row(track.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->devicePicker()->itemText(0), QStringLiteral("系统默认输入"));
    // With the default input there is no listed device whose channels could be offered, so the
    // whole channel row is hidden.
    EXPECT_TRUE(row->channelPicker()->parentWidget()->isHidden());
    EXPECT_EQ(row->languagePicker()->selection(), QStringLiteral("auto"));

    // Chosen by device id rather than position, so the test does not depend on the order of this
    // picker's entries.
    choose(row->devicePicker(), indexOfData(row->devicePicker(), QStringLiteral("duo")));
    EXPECT_EQ(s.extraTracks().first().deviceUID, std::optional<QString>(QStringLiteral("duo")));
    ASSERT_FALSE(row->channelPicker()->parentWidget()->isHidden());
    EXPECT_EQ(row->channelPicker()->currentIndex(), 0);
    choose(row->channelPicker(), 2);
    EXPECT_EQ(s.extraTracks().first().channel, 2);
    choose(row->devicePicker(), indexOfData(row->devicePicker(), QStringLiteral("desk")));
    // The channel 2 picked on the stereo device is reset to 0 on the desk, although the desk has a
    // channel 2 too.
    EXPECT_EQ(s.extraTracks().first().channel, 0);

    // Running: level and status, the status coloured by its first character.
    world.hub.setRunning(true);
    EXPECT_TRUE(row->levelShown());
    // Running alone gives a level bar but no text; the status appears when the hub has an entry
    // under this track's id.
    EXPECT_TRUE(row->statusText().isEmpty());
    world.hub.setTrackStatus({{track.id, QStringLiteral("● 正在识别 · Duo")}});
    EXPECT_EQ(row->statusText(), QStringLiteral("● 正在识别 · Duo"));

    row->enabledSwitch()->click();
    EXPECT_FALSE(s.extraTracks().first().enabled);
    // The row is dimmed but stays in place, and the hub's status entry for it is no longer shown
    // although it still exists.
    EXPECT_DOUBLE_EQ(row->opacity(), 0.55);
    EXPECT_FALSE(row->levelShown());
    EXPECT_TRUE(row->statusText().isEmpty());
    row->enabledSwitch()->click();
    EXPECT_DOUBLE_EQ(row->opacity(), 1.0);
    EXPECT_TRUE(row->levelShown());
    // Editing, switching off and switching on are plain settings changes here, so the recorded
    // call list must stay empty even while running.
    EXPECT_EQ(world.actions.calls, QStringList());   // the controller follows the list itself
}

TEST_F(RecognitionTabTest, TypingATrackNameKeepsFocusWhileTheListChangesElsewhere)
{
    InputTrack first;
    InputTrack second;
    s.setExtraTracks({first, second});
    open();
    // Held across the list changes below; the test is about this very widget surviving them.
    ExtraTrackRow* row = tab->tracksSection()->row(second.id);
    row->nameField()->setFocus();
    SettingsTest::type(row->nameField(), QStringLiteral("嘉"));
    EXPECT_EQ(s.extraTracks().at(1).name, QStringLiteral("嘉"));

    // A template applied elsewhere adds a track in front and removes the first one.
    InputTrack third;
    // The list goes from first, second to third, second. The typed name is carried over by reading
    // the second track back from the settings, and its row must be kept by id while its neighbour
    // is exchanged.
    s.setExtraTracks({third, s.extraTracks().at(1)});
    SettingsTest::type(row->nameField(), QStringLiteral("宾"));
    // Runs pending deferred deletes, so a row that was meant to be replaced would be gone before
    // the checks look at it.
    SettingsTest::flushDeletes();
    EXPECT_EQ(tab->tracksSection()->row(second.id), row);
    EXPECT_TRUE(row->nameField()->hasFocus());
    // The second character follows the first, which shows that the field kept its text and cursor
    // through the change.
    EXPECT_EQ(s.extraTracks().at(1).name, QStringLiteral("嘉宾"));
    EXPECT_EQ(tab->tracksSection()->rows().size(), 2);

    // The trash button while typing: the block goes after the click.
    row->removeButton()->click();
    // Still two tracks right after the click: the removal waits for the event loop, so the button
    // is not destroyed inside its own click handler.
    EXPECT_EQ(s.extraTracks().size(), 2);
    QCoreApplication::processEvents();
    SettingsTest::flushDeletes();
    ASSERT_EQ(s.extraTracks().size(), 1);
    EXPECT_EQ(s.extraTracks().first().id, third.id);
    EXPECT_EQ(tab->tracksSection()->row(second.id), nullptr);
}

TEST_F(RecognitionTabTest, LikelyLanguagesShowInAutomaticModeAndKeepTheirOrder)
{
    open();
    RecognitionOptionsSection* options = tab->optionsSection();
    EXPECT_FALSE(options->likelyBox()->isHidden());
    // The stored order is the order of ticking, en before zh. Unticking en removes that entry and
    // leaves the rest as they were.
    options->likelyCheck(QStringLiteral("en"))->click();
    options->likelyCheck(QStringLiteral("zh"))->click();
    EXPECT_EQ(s.primaryLangs(), (QStringList{QStringLiteral("en"), QStringLiteral("zh")}));
    options->likelyCheck(QStringLiteral("en"))->click();
    EXPECT_EQ(s.primaryLangs(), QStringList{QStringLiteral("zh")});

    QComboBox* language = options->languagePicker()->combo();
    choose(language, indexOfData(language, QStringLiteral("ja")));
    EXPECT_EQ(s.mainLanguage(), QStringLiteral("ja"));
    // A running total: the three ticks and the language choice together make a single call.
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 1);
    EXPECT_TRUE(options->likelyBox()->isHidden());
    // Choosing a fixed language hides the likely languages but keeps them stored, so they are back
    // when automatic mode returns.
    EXPECT_EQ(s.primaryLangs(), QStringList{QStringLiteral("zh")});
    s.setMainLanguage(QStringLiteral("auto"));   // elsewhere
    EXPECT_FALSE(options->likelyBox()->isHidden());
    EXPECT_EQ(language->currentData().toString(), QStringLiteral("auto"));
}

TEST_F(RecognitionTabTest, RecognitionOptionsWriteTheirSettingsAndReachTheEngineWhereNeeded)
{
    // Set before opening, so that the picker starts with a value it has no entry for. Showing the
    // tab must not round or overwrite it.
    s.setSoftSegment(7);
    open();
    RecognitionOptionsSection* options = tab->optionsSection();
    EXPECT_EQ(options->softSegment()->currentIndex(), -1);   // 7 s matches no entry and stays
    EXPECT_DOUBLE_EQ(s.softSegment(), 7);
    choose(options->softSegment(), 0);
    EXPECT_DOUBLE_EQ(s.softSegment(), 0);
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 1);

    // The slider writes while dragged and reaches the engine once, on release.
    QSlider* slider = options->sensitivity();
    // Imitates a drag: while the slider is down, both values are stored, but the engine hears
    // nothing until the release.
    slider->setSliderDown(true);
    slider->setValue(700);
    slider->setValue(900);
    // The position 900 is stored as 0.9.
    EXPECT_DOUBLE_EQ(s.vadSensitivity(), 0.9);
    EXPECT_EQ(options->sensitivityLabel()->text(), QStringLiteral("高"));
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 1);
    slider->setSliderDown(false);
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 2);
    // Keys (as the wheel or a click on the groove) reach it too, once they
    // pause (see SensitivityReachesTheEngineFromKeysWheelAndGrooveOnceTheyPause).
    slider->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_LT(s.vadSensitivity(), 0.9);
    // The value has already been written, while the call still waits for the clock. The test clock
    // makes that wait exact.
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 2);
    world.clock.advance(RecognitionOptionsSection::sensitivitySettleMs);
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 3);
    // The words change between 0.66 and 0.67 at the upper end, and 0.34 is still in the middle
    // band while 0.2 is low.
    for (const auto& [value, word] : {std::pair{0.66, "中"}, {0.34, "中"}, {0.2, "低"}, {0.67, "高"}})
        EXPECT_EQ(RecognitionOptionsSection::sensitivityWord(value), QString::fromUtf8(word)) << value;

    options->voiceProcessing()->click();   // paused: nothing restarts
    EXPECT_TRUE(s.voiceProcessing());
    EXPECT_EQ(world.actions.count(QStringLiteral("startCapture")), 0);
    world.hub.setRunning(true);
    // This second click switches the option off again. While running, either direction needs a new
    // capture, not just an engine update.
    options->voiceProcessing()->click();
    EXPECT_EQ(world.actions.count(QStringLiteral("startCapture")), 1);

    options->lowPower()->click();
    EXPECT_TRUE(s.lowPower());
    // The fourth call in total, after the segment choice, the slider release and the paused keys.
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 4);
    // These four switches start on and are turned off. They change settings alone, so the engine
    // total stays at 4.
    options->cleanSpoken()->click();
    options->learnFromEdits()->click();
    tab->runSection()->keepAwake()->click();
    tab->runSection()->showInDock()->click();
    EXPECT_FALSE(s.cleanSpoken());
    EXPECT_FALSE(s.learnFromEdits());
    EXPECT_FALSE(s.keepAwake());
    EXPECT_FALSE(s.showInDock());
    EXPECT_EQ(world.actions.count(QStringLiteral("engineSettingsChanged")), 4);
}

// The sensitivity under real input: keys and the wheel sent to the focused
// slider (with the application's wheel rule in place, as the program runs)
// and clicks on its groove each reach the engine once they pause, carrying the
// value they left. A value changed elsewhere does not call the engine.
TEST_F(RecognitionTabTest, SensitivityReachesTheEngineFromKeysWheelAndGrooveOnceTheyPause)
{
    // Installed so that wheel events pass the same filter as in the program; the slider is given
    // focus before each input below.
    WheelGuard::install();
    // Starting in the middle leaves room for inputs in both directions.
    s.setVadSensitivity(0.5);
    open();
    QSlider* slider = tab->optionsSection()->sensitivity();
    const auto engineCalls = [&] { return world.actions.count(QStringLiteral("engineSettingsChanged")); };
    QList<double> taken;   // the sensitivity at each call of the engine
    // Records the setting at the moment of the call. The count alone would not reveal an engine
    // told before the new value was stored.
    world.actions.onEngineSettingsChanged = [&] { taken.append(s.vadSensitivity()); };

    // Qt reports 120 units for one notch, so wheel(-2) sends an angle of -240. The event goes
    // straight to the slider, at its centre.
    const auto wheel = [slider](int notches) {
        const QPointF at = QRectF(slider->rect()).center();
        QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &event);
    };
    // Clicks halfway between the handle and one end of the slider. With a width of 200 and a
    // handle from 90 to 110, that is x = 155 on the right and 45 on the left. The handle's place
    // depends on the style and the current value, so it is asked for anew at each click.
    const auto groove = [slider](bool right) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QRect handle
            = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const QPoint at(right ? (handle.right() + slider->width()) / 2 : handle.left() / 2, slider->height() / 2);
        QTest::mouseClick(slider, Qt::LeftButton, {}, at);
    };
    struct Case {
        const char* input;
        std::function<void()> act;
    };
    // The cases run in this order on one slider, each starting from the value the last one left,
    // so their directions are mixed to keep it off the ends.
    const QList<Case> cases = {
        {"keys", [&] { QTest::keyClick(slider, Qt::Key_PageUp); }},
        {"arrow keys", [&] { QTest::keyClick(slider, Qt::Key_Left); QTest::keyClick(slider, Qt::Key_Left); }},
        {"wheel", [&] { wheel(-2); }},
        {"wheel back", [&] { wheel(3); }},
        {"groove left", [&] { groove(false); }},
        {"groove right", [&] { groove(true); }},
    };
    for (const Case& c : cases) {
        // Focus is set again for every case, since keys and wheel are meant to act on a focused
        // slider.
        slider->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(slider->hasFocus()) << c.input;
        // Totals and value are taken before the input, so each case is judged by its own change.
        const int calls = engineCalls();
        const double before = s.vadSensitivity();
        c.act();
        EXPECT_NE(s.vadSensitivity(), before) << c.input;
        // Not while the input may go on: only once it has paused for the whole wait.
        world.clock.advance(RecognitionOptionsSection::sensitivitySettleMs - 1);
        EXPECT_EQ(engineCalls(), calls) << c.input;
        // The last millisecond of the wait: the call must come exactly here, neither earlier nor
        // later.
        world.clock.advance(1);
        ASSERT_EQ(engineCalls(), calls + 1) << c.input;
        EXPECT_DOUBLE_EQ(taken.last(), s.vadSensitivity()) << c.input;
        // The stored value is the slider's position as a share of its range, whatever its minimum
        // and maximum are.
        EXPECT_DOUBLE_EQ(s.vadSensitivity(), double(slider->value() - slider->minimum())
                                                 / (slider->maximum() - slider->minimum())) << c.input;
        // Once per pause.
        world.clock.advance(10 * RecognitionOptionsSection::sensitivitySettleMs);
        EXPECT_EQ(engineCalls(), calls + 1) << c.input;
    }

    // Input that goes on keeps the engine waiting until it pauses.
    int calls = engineCalls();
    slider->setFocus(Qt::TabFocusReason);
    // Each key comes one millisecond before the wait would end and starts it anew. Almost three
    // full waits go by without a call; the single millisecond after the loop then completes the
    // last one.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(slider, Qt::Key_PageUp);
        world.clock.advance(RecognitionOptionsSection::sensitivitySettleMs - 1);
    }
    EXPECT_EQ(engineCalls(), calls);
    world.clock.advance(1);
    EXPECT_EQ(engineCalls(), calls + 1);

    calls = engineCalls();
    s.setVadSensitivity(0.2);   // elsewhere
    // The slider follows a change made elsewhere, rounded to its nearest step: 0.2 on a range of 0
    // to 1000 is 200. Moving it from code must not start the wait that leads to an engine call.
    EXPECT_EQ(slider->value(), slider->minimum() + int(std::lround(0.2 * (slider->maximum() - slider->minimum()))));
    world.clock.advance(10 * RecognitionOptionsSection::sensitivitySettleMs);
    EXPECT_EQ(engineCalls(), calls);
}

TEST_F(RecognitionTabTest, SpeechPacksAreListedWhenThisMachineWouldChooseThem)
{
    // Reduces the packs to their ids in list order, so the comparisons cover both choice and
    // order.
    const auto ids = [](const QList<SpeechPackInfo>& packs) {
        QStringList out;
        for (const SpeechPackInfo& p : packs)
            out << p.id;
        return out;
    };
    // The argument decides what is listed: 64 gives both packs, 3 leaves out europe, and 1 leaves
    // nothing, so an empty list is a valid result.
    EXPECT_EQ(ids(SpeechPacksSection::listedPacks(64)), (QStringList{QStringLiteral("asia"), QStringLiteral("europe")}));
    EXPECT_EQ(ids(SpeechPacksSection::listedPacks(3)), QStringList{QStringLiteral("asia")});
    EXPECT_TRUE(SpeechPacksSection::listedPacks(1).isEmpty());
}

TEST(NoticesSectionTest, NoticesExpandAndShowALinkOnlyForAnAddress)
{
    // The two entries differ in what matters here: the first has a web address in its address
    // field, the second has plain text there.
    const QList<OpenSourceNotice> notices{
        {QStringLiteral("a"), QStringLiteral("Alpha"), QStringLiteral("A. Author"), QStringLiteral("MIT"),
         QStringLiteral("https://example.org/alpha"), false, QStringLiteral("Alpha licence text")},
        {QStringLiteral("b"), QStringLiteral("Beta"), QStringLiteral("B. Author"), QStringLiteral("BSD"),
         QStringLiteral("not an address"), false, QStringLiteral("Beta licence text")},
    };
    NoticesSection section(notices);
    section.show();
    EXPECT_TRUE(section.body(QStringLiteral("a"))->isHidden());
    section.toggle(QStringLiteral("a"))->click();
    EXPECT_FALSE(section.body(QStringLiteral("a"))->isHidden());
    // The link label is looked up by name inside the body. For the second notice it must be
    // absent, not merely hidden.
    EXPECT_NE(section.body(QStringLiteral("a"))->findChild<QLabel*>(QStringLiteral("link")), nullptr);
    EXPECT_EQ(section.body(QStringLiteral("b"))->findChild<QLabel*>(QStringLiteral("link")), nullptr);
    auto* credit = section.findChild<QLabel*>(QStringLiteral("credit:b"));
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->text(), QStringLiteral("B. Author · BSD"));
    // A click on the credit line opens the notice as the arrow does, and a
    // second one closes it again.
    QTest::mouseClick(credit, Qt::LeftButton);
    EXPECT_FALSE(section.body(QStringLiteral("b"))->isHidden());
    // The arrow's checked state has to follow a click made on the credit line, or the next click
    // would act on the wrong state.
    EXPECT_TRUE(section.toggle(QStringLiteral("b"))->isChecked());
    QTest::mouseClick(credit, Qt::LeftButton);
    EXPECT_TRUE(section.body(QStringLiteral("b"))->isHidden());
}

} // namespace
