#pragma once

#include "cloud/AccountError.h"
#include "settings/CloudRoom.h"
#include "settingsui/CloudRoomEditor.h"
#include "settingsui/PublicLinkCheck.h"

#include <QDateTime>
#include <QGroupBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <QMessageBox>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;
struct SettingsContext;
namespace SettingsBinding {
class RowList;
}

// The output tab's "官方字幕直播间": the signed-in account's official cloud
// rooms, the current one marked, each with its period, remaining time,
// address, poster, editor, new key and deletion; for the list: create, stop
// using a room, sync from the account and test the public link.
class CloudRoomsSection : public QGroupBox {
    Q_OBJECT
public:
    explicit CloudRoomsSection(SettingsContext& context, QWidget* parent = nullptr);
    ~CloudRoomsSection() override;

    // An interval in seconds as minutes, hours or days.
    static QString span(double seconds);
    // The room's remaining time at `now`: starts in…, expired, or time left.
    static QString remaining(const CloudRoom& room, const QDateTime& now);
    // The editor's draft of an existing room.
    static CloudRoomDraft draftFor(const CloudRoom& room, const std::optional<QUuid>& templateID);

    // The save operation handed to the editor.
    void saveDraft(const CloudRoomDraft& draft, CloudRoomEditor::SaveDone done);

    CloudRoomEditor* editor() const { return editing_; }
    QMessageBox* deleteConfirmation() const { return deleting_.data(); }
    bool busy() const { return busy_ > 0; }
    std::optional<QString> error() const { return error_; }
    // The row widget of a room; null when the room is not listed.
    QWidget* row(const QString& id) const;
    // The moment the rows are drawn for; the wall clock unless set.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    void openEditor(const CloudRoomDraft& draft);
    void redraw();

private:
    using Operation = std::function<void(std::function<void(const std::optional<AccountError>&)>)>;
    void run(Operation operation);
    std::optional<CloudRoom> room(const QString& id) const;
    QWidget* makeRow(const QString& id);
    void updateRow(QWidget* row, const QString& id);
    void confirmDelete(const CloudRoom& room);
    void test();

    SettingsContext& context_;
    QPointer<CloudRoomEditor> editing_;
    QPointer<QMessageBox> deleting_;
    int busy_ = 0;   // operations under way
    std::optional<QString> error_;

    QVBoxLayout* rows_ = nullptr;
    std::unique_ptr<SettingsBinding::RowList> rowList_;
    QLabel* empty_ = nullptr;
    QPushButton* stopUsing_ = nullptr;
    std::unique_ptr<PublicLinkCheck> link_;
    QTimer* minute_ = nullptr;
};
