#pragma once

#include "panel/PanelContext.h"
#include "panel/QuickPicks.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class GrowingTextEdit;
class HintButton;
class QLabel;
class QPushButton;

// The inline editor of one recent sentence: the new text, the chips of
// suggested fixes and frequent terms (Ctrl+1 … Ctrl+9), replace all, save
// and cancel. The chips are worked out again on every change of the text
// or of the sentences.
class CorrectionEditor final : public QWidget {
    Q_OBJECT
public:
    CorrectionEditor(PanelContext& context, QWidget* parent = nullptr);

    // Starts over with a sentence's text; no selection is known.
    void begin(const QString& text);
    QString text() const;

    // Applies a chip: a fix replaces its wrong text, a term goes in at the selection.
    void use(const QuickPicks::QuickItem& item);
    void insert(const QString& term);
    void replaceAll();

    GrowingTextEdit* field() const { return field_; }
    const QuickPicks::Picks& picks() const { return picks_; }
    QList<HintButton*> chips() const { return chips_; }
    QLabel* caption() const { return caption_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }
    HintButton* saveButton() const { return save_; }
    HintButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void saveRequested();
    void cancelRequested();

private:
    void setText(const QString& text, std::optional<qsizetype> caret);
    void rebuildChips();
    // What the picks are worked out from besides the edit text: the glossary
    // and the texts of the recent sentences.
    struct Sources {
        std::shared_ptr<const GlossaryState> glossary;
        QStringList recent;
        bool operator==(const Sources&) const = default;
    };
    Sources sources() const;

    PanelContext& c_;
    GrowingTextEdit* field_;
    QLabel* caption_;
    QWidget* chipBox_;
    QPushButton* replaceAll_;
    HintButton* save_;
    HintButton* cancel_;
    QList<HintButton*> chips_;
    QuickPicks::Picks picks_;
    Sources picked_;   // what picks_ were worked out from
    // Whether the field's selection is known (the operator placed it).
    bool selectionKnown_ = false;
    bool settingText_ = false;
};
