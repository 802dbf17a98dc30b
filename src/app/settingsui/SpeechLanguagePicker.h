#pragma once

#include "language/TargetLang.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class SpeechLanguages;

// Chooses the language a speaker speaks: the built-in languages, the further
// languages this machine can recognise (with the download they still need)
// and the languages only the cloud recognises. Under it a status line says
// whether the choice works now, shows its download and offers to start it.
// The picker keeps no state: the embedding view gives the selection and
// stores what the operator picks (languagePicked).
class SpeechLanguagePicker : public QWidget {
    Q_OBJECT
public:
    SpeechLanguagePicker(const QString& title, SpeechLanguages& langs, QWidget* parent = nullptr);

    QString selection() const { return selection_; }
    void setSelection(const QString& code);
    // Cloud recognition is on (online mode with cloud recognition).
    void setCloudASR(bool on);

    // The value an extended entry stores: the code's part before the first
    // "-" when that is a speaking mode, else the whole code ("pt-BR" → "pt").
    static QString code(const TargetLang& lang);
    // The entry text of an extended language.
    QString label(const TargetLang& lang) const;

    QComboBox* combo() const { return combo_; }
    // The status line's texts as shown, for tests: the main text and the error.
    QString statusText() const;
    QString errorText() const;
    QPushButton* downloadButton() const { return download_; }
    QProgressBar* progress() const { return progress_; }

Q_SIGNALS:
    void languagePicked(const QString& code);

private:
    void rebuild();
    void refreshStatus();

    SpeechLanguages& langs_;
    QString selection_ = QStringLiteral("auto");
    bool cloudASR_ = false;
    QComboBox* combo_;
    QWidget* statusRow_;
    QProgressBar* progress_;
    QLabel* status_;
    QPushButton* download_;
    QLabel* error_;
};
