#pragma once

#include "settingsui/PublicLinkCheck.h"
#include "settingsui/SettingsBinding.h"

#include <QGroupBox>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
struct SettingsContext;

// The output tab's "字幕直播房间" for the own-domain mode: reusable rooms with
// fixed keys, names, notes and templates, the current one marked, their
// posters, and the public-link test. Every edit is stored at once.
class RoomsSection : public QGroupBox {
    Q_OBJECT
public:
    explicit RoomsSection(SettingsContext& context, QWidget* parent = nullptr);

    QWidget* row(const QString& id) const { return rowList_->row(id); }
    std::optional<QString> error() const { return error_; }
    void redraw();

private:
    QWidget* makeRow(const QString& id);
    void updateRow(QWidget* row, const QString& id);
    void addRoom();
    void removeRoom(const QUuid& id);
    void test();
    std::optional<QString> testBase() const;

    SettingsContext& context_;
    std::optional<QString> error_;

    QLabel* hint_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::unique_ptr<SettingsBinding::RowList> rowList_;
    QPushButton* noRoom_ = nullptr;
    std::unique_ptr<PublicLinkCheck> link_;
};
