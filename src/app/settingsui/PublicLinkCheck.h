#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SettingsActions;

// The public-link test at the foot of a rooms section: the spinner and the
// test button that end the section's button row, the outcome and the
// section's error on lines under it, and one check at a time.
class PublicLinkCheck {
public:
    // Ends `buttons` with a stretch, the spinner and the test button, adds the
    // row and the two message lines to `outer`, and calls `test` on a click.
    PublicLinkCheck(QWidget* section, QVBoxLayout* outer, QHBoxLayout* buttons, const std::function<void()>& test);

    // Checks `base` with `key` unless a check is under way; `redraw` runs at
    // its start and with its outcome, while the section lives.
    void run(SettingsActions& actions, const QString& base, const QString& key, std::function<void()> redraw);
    bool checking() const { return checking_; }
    // Shows the last outcome and the section's error.
    void show(const std::optional<QString>& error) const;

    QProgressBar* progress() const { return progress_; }
    QPushButton* button() const { return button_; }

private:
    QPointer<QWidget> section_;
    bool checking_ = false;
    std::optional<std::pair<bool, QString>> outcome_;
    QProgressBar* progress_ = nullptr;
    QPushButton* button_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* error_ = nullptr;
};
