#pragma once

#include "control/AudienceDemand.h"

#include "language/TargetLang.h"

#include <QGroupBox>
#include <QHash>

class LanguagePackManager;
class QCheckBox;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;
struct SettingsContext;

// "翻译成": one check box per language with its pack badge; the listed
// languages first, then chosen further ones; the rest behind "更多语言".
// A ninth language is refused here with a warning.
class TargetLanguagesSection : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int maxTargets = AudienceDemand::maxTargets;

    TargetLanguagesSection(SettingsContext& context, LanguagePackManager& packs);

    // The catalogue languages beyond the listed targets, by title.
    static const QList<TargetLang>& moreLangs();

    void toggleTarget(const TargetLang& lang, bool on);
    QCheckBox* check(const TargetLang& lang) const;
    // What the badge beside a chosen language shows: "", "downloading",
    // "download", "onlineOnly" or "installed".
    QString badge(const TargetLang& lang) const;
    QWidget* badgeButton(const TargetLang& lang) const;
    // Whether the language's box sits in the main grid (else under "更多语言").
    bool inMainGrid(const TargetLang& lang) const;
    QString limitMessage() const;
    QToolButton* moreToggle() const { return moreToggle_; }

private:
    void layoutRows();
    void refreshBadges();

    SettingsContext& context_;
    LanguagePackManager& packs_;
    QGridLayout* main_;
    QGridLayout* more_;
    QWidget* moreBox_;
    QToolButton* moreToggle_;
    QLabel* limit_;
    struct Row {
        QWidget* row = nullptr;
        QCheckBox* box = nullptr;
        QWidget* badge = nullptr;   // a stack of the four badge looks
    };
    QHash<QString, Row> rows_;
};
