#pragma once

#include "panel/PanelContext.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>
#include <tuple>

class CorrectionEditor;
class HintButton;
class QLabel;
class QToolButton;
class QVBoxLayout;
struct SubtitleEntry;

// The last sentences, each with an edit button; the sentence being edited
// shows the correction editor in its row. Saving hands the new text to the
// controller and shows its message under the rows. A new sentence adds its
// row and drops the oldest; the other rows stay the widgets they were, and
// while an edit button is held down the rows stay where they are, so that
// its release still opens that sentence.
class RecentSection final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int shownEntries = 5;

    RecentSection(PanelContext& context, QWidget* parent = nullptr);

    void startEditing(const SubtitleEntry& entry);
    void stopEditing();
    void save();

    const std::optional<QUuid>& editingID() const { return editingID_; }
    CorrectionEditor* editor() const { return editor_; }
    HintButton* editLatestButton() const { return editLatest_; }
    QLabel* resultLabel() const { return result_; }
    // The rows' texts, oldest first ("" for the row that holds the editor).
    QStringList rowTexts() const;
    // The edit button of a shown sentence's row.
    QToolButton* editButton(const QUuid& id) const;

private:
    struct Row {
        QWidget* widget = nullptr;
        QLabel* text = nullptr;
        QToolButton* edit = nullptr;
    };

    void rebuild();
    Row makeRow(const SubtitleEntry& entry);
    bool editButtonHeld() const;

    PanelContext& c_;
    HintButton* editLatest_;
    QVBoxLayout* rows_;
    CorrectionEditor* editor_;
    QLabel* result_;
    std::optional<QUuid> editingID_;
    std::optional<QString> editResult_;
    // What the rows were last built from; a change of the hub that leaves it
    // (a translation arriving, a sentence settling) keeps the rows.
    struct Shown {
        QList<std::tuple<QUuid, QString, QString>> entries; // id, language, original
        std::optional<QUuid> editing;
        int lineSpacing = 0;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
    QHash<QUuid, Row> rowOf_;
};
