#pragma once

#include "panel/PanelContext.h"

#include <QGroupBox>
#include <QList>
#include <QUuid>

#include <optional>
#include <tuple>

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
    // What the rows were last built from; a change of the hub that leaves it
    // (a translation arriving, a sentence settling) keeps the rows.
    struct Shown {
        QList<std::tuple<QUuid, QString, QString>> entries; // id, language, original
        std::optional<QUuid> editing;
        int lineSpacing = 0;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
};
