#pragma once

#include "settings/ProTemplate.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// The editable copy of an official cloud room: a room still to be created
// (no `roomID`) or an existing one being edited or extended.
struct CloudRoomDraft {
    QUuid id = QUuid::createUuid();
    std::optional<QString> roomID;
    QString name;
    QString note;
    QDateTime startsAt;
    int hours = 4;
    std::optional<QUuid> templateID;

    QDateTime endsAt() const { return startsAt.addSecs(qint64(hours) * 3600); }
};

// The sheet that creates an official cloud room or edits and extends one. It
// edits its own copy of the draft and hands it to `onSave`, which answers
// none on success (the sheet closes) or the failure text (shown; the sheet
// stays open with every field as edited).
//
// While a save runs the sheet cannot be closed, so a failure that arrives
// later is never lost with it and a room being created is never left behind
// by a cancelled sheet.
class CloudRoomEditor : public QDialog {
    Q_OBJECT
public:
    using SaveDone = std::function<void(const std::optional<QString>& error)>;
    using Save = std::function<void(const CloudRoomDraft& draft, SaveDone done)>;

    static const QList<int>& presets();
    static QString hoursText(int hours);

    CloudRoomEditor(CloudRoomDraft draft, QList<ProTemplate> templates, Save onSave, QWidget* parent = nullptr);

    const CloudRoomDraft& draft() const { return draft_; }
    bool saving() const { return saving_; }
    std::optional<QString> error() const { return error_; }
    // The durations offered: the presets and the draft's hours, ascending.
    QList<int> options() const;
    // The moment the end time is compared with; the wall clock unless set.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    void save();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void redraw();
    bool canSave() const;

    CloudRoomDraft draft_;
    QList<ProTemplate> templates_;
    Save onSave_;
    bool saving_ = false;
    std::optional<QString> error_;

    QLineEdit* name_ = nullptr;
    QLineEdit* note_ = nullptr;
    QDateTimeEdit* starts_ = nullptr;
    QComboBox* hours_ = nullptr;
    QSpinBox* stepper_ = nullptr;
    QLabel* ends_ = nullptr;
    QComboBox* template_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* ok_ = nullptr;
};
