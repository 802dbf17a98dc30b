#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>

// What the operator is told when the application goes on with nothing of it
// on screen, on a desktop without a status area: there is no icon to find
// it by, so the notice says how to come back.
namespace RunningNotice {

// A notice of the application's own, named `name` (for the tests): plain
// text under the application's name, deleted once closed; shown by the caller.
// It blocks no other window of the application.
QMessageBox* make(const QString& name, const QString& text);

// Said when the last window has been closed: the application keeps running
// (and recognising, with `recognising`) and is reached again from the
// launcher; its second button quits through `quit`.
QMessageBox* windowsClosed(bool recognising, const std::function<void()>& quit);

} // namespace RunningNotice

// Watches the application's windows: when the operator closes one and none
// of them is left on screen (a minimised window still counts), calls `say`
// once per run, provided `wanted` then holds. A window that refuses to close
// changes nothing.
class LastWindowWatch final : public QObject {
    Q_OBJECT
public:
    LastWindowWatch(std::function<bool()> wanted, std::function<void()> say, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether any window of the application is on screen (not counting menus
    // and tool tips).
    static bool anyWindowShown();
    void check();

    std::function<bool()> wanted_;
    std::function<void()> say_;
    bool checkPending_ = false;
    bool said_ = false;
};
