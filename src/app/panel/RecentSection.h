#pragma once

#include "panel/PanelContext.h"

#include <QGroupBox>
#include <QUuid>

#include <optional>

class CorrectionEditor;
class HintButton;
class QLabel;
class QVBoxLayout;
struct SubtitleEntry;

// The last sentences, each with an edit button; the sentence being edited
// shows the correction editor in its row. Saving hands the new text to the
// controller and shows its message under the rows.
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

private:
    void rebuild();

    PanelContext& c_;
    HintButton* editLatest_;
    QVBoxLayout* rows_;
    CorrectionEditor* editor_;
    QLabel* result_;
    std::optional<QUuid> editingID_;
    std::optional<QString> editResult_;
};
