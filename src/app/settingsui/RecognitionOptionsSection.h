#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class SpeechLanguagePicker;
struct SettingsContext;

// "识别": the main speaking language, the languages expected in automatic
// mode, and the recognition options. Options the engine must take up at once
// call the controller as well.
class RecognitionOptionsSection : public QGroupBox {
    Q_OBJECT
public:
    // How long the sensitivity rests after keys, the wheel or a click before the engine takes it up.
    static constexpr int sensitivitySettleMs = 300;

    explicit RecognitionOptionsSection(SettingsContext& context);

    // "高" above 0.66, "低" below 0.34, else "中".
    static QString sensitivityWord(double value);

    SpeechLanguagePicker* languagePicker() const { return language_; }
    QWidget* likelyBox() const { return likely_; }
    QCheckBox* likelyCheck(const QString& code) const;
    QCheckBox* cleanSpoken() const { return clean_; }
    QComboBox* softSegment() const { return soft_; }
    QSlider* sensitivity() const { return sensitivity_; }
    QLabel* sensitivityLabel() const { return sensitivityWord_; }
    QCheckBox* voiceProcessing() const { return voice_; }
    QCheckBox* learnFromEdits() const { return learn_; }
    QCheckBox* lowPower() const { return lowPower_; }

private:
    void refreshLikely();

    SettingsContext& context_;
    SpeechLanguagePicker* language_;
    QWidget* likely_;
    QCheckBox* clean_;
    QComboBox* soft_;
    QSlider* sensitivity_;
    QLabel* sensitivityWord_;
    QCheckBox* voice_;
    QCheckBox* learn_;
    QCheckBox* lowPower_;
};
