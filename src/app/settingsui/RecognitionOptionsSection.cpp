/*
 * Builds the recognition options and ties each control to its setting in both directions. A
 * control writes to the settings, and the settings' change signals bring the controls up to date,
 * including after changes made elsewhere. Some changes also go to the controller, so that a
 * running engine or capture takes them up: a picked language and a sensitivity change from the
 * operator's own action, the others from the setting's signal while the section is visible. The
 * box of likely languages shows in automatic mode and is redrawn from the stored list.
 */
#include "settingsui/RecognitionOptionsSection.h"

#include "audio/SpeechLanguages.h"
#include "base/Debouncer.h"
#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "language/SourceMode.h"
#include "settings/AppSettings.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/SpeechLanguagePicker.h"
#include "settingsui/WrappingCheckBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

RecognitionOptionsSection::RecognitionOptionsSection(SettingsContext& context)
    : QGroupBox(Localized::text("识别")),
      context_(context),
      language_(new SpeechLanguagePicker(Localized::text("说话语言"), *context.speechLanguages)),
      likely_(new QWidget),
      clean_(new WrappingCheckBox(Localized::text("口语净化（去掉「嗯、呃、um」等语气词和口吃重复，译文更准确）"))),
      soft_(new QComboBox),
      sensitivity_(new QSlider(Qt::Horizontal)),
      sensitivityWord_(new QLabel),
      voice_(new WrappingCheckBox(Localized::text("人声增强（降噪、自动增益，适合嘈杂会场或远距离麦克风）"))),
      learn_(new WrappingCheckBox(Localized::text("现场改字后自动学习（在现场控制台修改字幕时，把改动加入识别纠错）"))),
      lowPower_(new WrappingCheckBox(Localized::text("省电模式（关闭说话中的实时预览，单线程识别）")))
{
    // The lambdas below capture these two by reference. They name objects the context refers to,
    // not locals of the constructor, so those objects must stay alive as long as this section can
    // receive signals.
    AppSettings& s = context_.settings;
    SettingsActions& actions = context_.actions;
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(language_);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "会议中发言语言固定时，建议选定语言，避免短句或专有名词被误判成其他语言。中文、粤语、英语、日语、韩语内置；其他语言下载一次语音数据后在本机识别（不用联网）；标有「云端识别」的语言需要在线模式，并在 设置 › 翻译 里开启云端识别。")));

    auto* likelyLayout = new QVBoxLayout(likely_);
    likelyLayout->setContentsMargins(0, 0, 0, 0);
    likelyLayout->setSpacing(6);
    likelyLayout->addWidget(new QLabel(Localized::text("可能出现的语言（不勾选 = 不限）")));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(14);
    for (const SourceMode& mode : SourceMode::localCases()) {
        // Automatic mode is the absence of a choice, so it gets no box among the languages to
        // expect.
        if (mode.rawValue() == QLatin1String("auto"))
            continue;
        auto* box = new QCheckBox(mode.title());
        // The mode's raw value doubles as the object name: likelyCheck finds a box by it, and
        // refreshLikely compares it with the stored codes.
        box->setObjectName(mode.rawValue());
        const QString code = mode.rawValue();
        connect(box, &QCheckBox::toggled, this, [&s, code](bool on) {
            QStringList langs = s.primaryLangs();
            // Codes are kept in the order they were ticked. Unticking removes all copies of a
            // code, so a list of A, B, A becomes just B when A is unticked.
            if (on)
                langs.append(code);
            else
                langs.removeAll(code);
            s.setPrimaryLangs(langs);
        });
        boxes->addWidget(box);
    }
    boxes->addStretch();
    likelyLayout->addLayout(boxes);
    likelyLayout->addWidget(
        SettingsForm::footnote(Localized::text("例如只勾选中文和 English：中英混着说、很短的句子不会被误判成日语或韩语。")));
    layout->addWidget(likely_);

    layout->addWidget(clean_);
    auto* form = new QFormLayout;
    const std::pair<const char*, double> segments[] = {
        {LOCALIZED_KEY("关闭"), 0}, {LOCALIZED_KEY("4 秒"), 4}, {LOCALIZED_KEY("5 秒（推荐）"), 5},
        {LOCALIZED_KEY("6 秒"), 6}, {LOCALIZED_KEY("8 秒"), 8}};
    // The seconds go in as item data of type double, the same type the combo binding below
    // converts to and from; the title is display text and can be translated freely.
    for (const auto& [title, seconds] : segments)
        soft_->addItem(Localized::text(title), seconds);
    form->addRow(Localized::text("长句切分"), soft_);
    layout->addLayout(form);
    layout->addWidget(
        SettingsForm::footnote(Localized::text("有人一口气说很久时，超过这个时长就在最近的换气或停顿处先切出一句翻译，不用等他说完。")));

    auto* sensitivityRow = new QHBoxLayout;
    sensitivityRow->addWidget(new QLabel(Localized::text("识别灵敏度")));
    // A QSlider holds whole numbers, so the setting's span of 0.0 to 1.0, given to the slider
    // binding below, is spread over 1000 steps.
    sensitivity_->setRange(0, 1000);
    sensitivityRow->addWidget(sensitivity_, 1);
    // As wide as the widest of its words, so that the slider keeps its length
    // while the word changes.
    int widest = 0;
    // One value for each branch of sensitivityWord: 0.0 gives "低", 0.5 gives "中" and 1.0 gives
    // "高". If its limits move, these samples must still reach all three words.
    for (const double value : {0.0, 0.5, 1.0})
        widest = std::max(widest, sensitivityWord_->fontMetrics().horizontalAdvance(sensitivityWord(value)));
    sensitivityWord_->setFixedWidth(widest + 2);
    sensitivityRow->addWidget(sensitivityWord_);
    layout->addLayout(sensitivityRow);
    layout->addWidget(SettingsForm::footnote(
        Localized::text("说话声音小、离麦克风远、或有口音的人说话被漏掉时调高；环境嘈杂、噪音被当成说话时调低。")));
    layout->addWidget(voice_);
    layout->addWidget(learn_);
    layout->addWidget(lowPower_);

    // The speaking language goes through the settings' own rule for modes and extended codes.
    SettingsBinding::follow(s, &AppSettings::sourceModeChanged, language_,
                            [this, &s] { language_->setSelection(s.mainLanguage()); });
    // mainLanguage depends on the mode and on the extended code, so a change of either one has to
    // refresh the picker.
    connect(&s, &AppSettings::sourceExtendedChanged, language_,
            [this, &s] { language_->setSelection(s.mainLanguage()); });
    // The setting is stored first, so that the controller finds the new language when it is told
    // of the change.
    connect(language_, &SpeechLanguagePicker::languagePicked, this, [&s, &actions](const QString& code) {
        s.setMainLanguage(code);
        actions.engineSettingsChanged();
    });
    // The picker counts cloud recognition as on when online mode and the cloud option are both
    // set. Either switch can change that, hence two connections to one lambda.
    const auto cloud = [this, &s] { language_->setCloudASR(s.onlineMode() && s.cloudASR()); };
    connect(&s, &AppSettings::onlineModeChanged, this, cloud);
    connect(&s, &AppSettings::cloudASRChanged, this, cloud);
    // Connecting does not run the lambda, so the picker gets its first state here.
    cloud();
    connect(&s, &AppSettings::sourceModeChanged, this, &RecognitionOptionsSection::refreshLikely);
    connect(&s, &AppSettings::sourceExtendedChanged, this, &RecognitionOptionsSection::refreshLikely);
    connect(&s, &AppSettings::primaryLangsChanged, this, &RecognitionOptionsSection::refreshLikely);
    refreshLikely();

    SettingsBinding::check(clean_, s, &AppSettings::cleanSpoken, &AppSettings::setCleanSpoken,
                           &AppSettings::cleanSpokenChanged);
    SettingsBinding::combo(
        soft_, s, &AppSettings::softSegment, &AppSettings::setSoftSegment, &AppSettings::softSegmentChanged,
        [](double v) { return QVariant(v); }, [](const QVariant& v) { return v.toDouble(); });
    SettingsBinding::slider(sensitivity_, s, &AppSettings::vadSensitivity, &AppSettings::setVadSensitivity,
                            &AppSettings::vadSensitivityChanged, 0.0, 1.0);
    SettingsBinding::follow(s, &AppSettings::vadSensitivityChanged, sensitivityWord_,
                            [this, &s] { sensitivityWord_->setText(sensitivityWord(s.vadSensitivity())); });
    SettingsBinding::check(voice_, s, &AppSettings::voiceProcessing, &AppSettings::setVoiceProcessing,
                           &AppSettings::voiceProcessingChanged);
    SettingsBinding::check(learn_, s, &AppSettings::learnFromEdits, &AppSettings::setLearnFromEdits,
                           &AppSettings::learnFromEditsChanged);
    SettingsBinding::check(lowPower_, s, &AppSettings::lowPower, &AppSettings::setLowPower,
                           &AppSettings::lowPowerChanged);

    // What a running recognition takes up at once (while the tab is shown).
    connect(&s, &AppSettings::softSegmentChanged, this, [this, &actions] {
        // While the section is hidden, a change is stored and shown by the binding but does not
        // call the controller from here.
        if (isVisible())
            actions.engineSettingsChanged();
    });
    // The engine takes the sensitivity up once the operator's change is over:
    // at the end of a drag, or when keys, the wheel or clicks on the groove
    // have paused. A value set from the settings (changed elsewhere) is not
    // the operator's action here and restarts nothing.
    auto* settle = new Debouncer(sensitivitySettleMs, [&actions] { actions.engineSettingsChanged(); }, this,
                                 context.clock ? *context.clock : Clock::system());
    // actionTriggered comes from the operator's actions and not from setValue, which is how values
    // from the settings arrive. It also fires during a drag, where the slider is down; those steps
    // are left to sliderReleased.
    connect(sensitivity_, &QAbstractSlider::actionTriggered, this, [this, settle] {
        if (!sensitivity_->isSliderDown())
            settle->trigger();
    });
    connect(sensitivity_, &QSlider::sliderReleased, this, [settle, &actions] {
        // Drops a call still waiting from an earlier key or wheel step. With a key press at 0 ms
        // and a drag released at 200 ms, the engine is told once, at 200 ms, and not again when
        // the 300 ms run out.
        settle->cancel();
        actions.engineSettingsChanged();
    });
    connect(&s, &AppSettings::voiceProcessingChanged, this, [this, &actions] {
        // The capture is started again to take the option up, and just when recognition is
        // running; otherwise ticking the box would start it.
        if (isVisible() && context_.hub.running())
            actions.startCapture();
    });
    connect(&s, &AppSettings::lowPowerChanged, this, [this, &actions] {
        if (isVisible())
            actions.engineSettingsChanged();
    });
}

QString RecognitionOptionsSection::sensitivityWord(double value)
{
    if (value > 0.66)
        return Localized::text("高");
    if (value < 0.34)
        return Localized::text("低");
    return Localized::text("中");
}

// Gives null for a code without a box, "auto" among them.
QCheckBox* RecognitionOptionsSection::likelyCheck(const QString& code) const
{
    return likely_->findChild<QCheckBox*>(code);
}

void RecognitionOptionsSection::refreshLikely()
{
    const AppSettings& s = context_.settings;
    // The list narrows down automatic detection, so it is hidden once a definite language is
    // chosen. The stored codes stay as they are and reappear with automatic mode.
    likely_->setVisible(s.mainLanguage() == QLatin1String("auto"));
    const QStringList langs = s.primaryLangs();
    for (QCheckBox* box : likely_->findChildren<QCheckBox*>()) {
        // Without the block, setChecked would emit toggled and its handler would write to the
        // settings again. If A were added to the list elsewhere, ticking its box here would append
        // A a second time.
        const QSignalBlocker block(box);
        box->setChecked(langs.contains(box->objectName()));
    }
}
