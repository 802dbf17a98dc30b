/*
 * Builds the notices shown when the application goes on without windows, and finds the moment to
 * show one. LastWindowWatch filters the application's events for the closing of a window, waits
 * one turn of the event loop, then checks what is still visible and calls say_ if nothing is and
 * wanted_ agrees. Once it has spoken it removes its filter and stays silent.
 */
#include "system/RunningNotice.h"

#include "base/Localized.h"
#include "brand/Brand.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace RunningNotice {

QMessageBox* make(const QString& name, const QString& text)
{
    qInfo("%s", qPrintable(text));
    auto* box = new QMessageBox(QMessageBox::Information, Brand::current().appName, text, QMessageBox::NoButton);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // It holds none of the other windows: one opened again as it says, while
    // it is still shown, takes input at once.
    box->setWindowModality(Qt::NonModal);
    box->setObjectName(name);
    return box;
}

QMessageBox* windowsClosed(bool recognising, const std::function<void()>& quit)
{
    const QString appName = Brand::current().appName;
    QMessageBox* box = make(QStringLiteral("windowsClosed"),
                            recognising ? Localized::text("%1 仍在运行，并在继续识别语音。", appName)
                                        : Localized::text("%1 仍在运行。", appName));
    const QString how = Localized::text("这个桌面没有状态栏，窗口都关闭后 %1 不会出现在任何地方。要回到 %1，"
                                        "请从应用程序列表再次打开它：它的右键菜单可以开始或暂停识别、"
                                        "打开现场控制台和设置。",
                                        appName);
    qInfo("%s", qPrintable(how));
    box->setInformativeText(how);
    QPushButton* keep = box->addButton(Localized::text("继续运行"), QMessageBox::AcceptRole);
    QPushButton* end = box->addButton(Localized::text("退出 %1", appName), QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    // Escape and the title bar's close button count as "keep running", so that dismissing the
    // notice does not quit.
    box->setEscapeButton(keep);
    QObject::connect(end, &QPushButton::clicked, box, [quit] {
        if (quit)
            quit();
    });
    return box;
}

} // namespace RunningNotice

LastWindowWatch::LastWindowWatch(std::function<bool()> wanted, std::function<void()> say, QObject* parent)
    : QObject(parent)
    , wanted_(std::move(wanted))
    , say_(std::move(say))
{
    // Installed on the application object, the filter sees the events of all its windows,
    // including those created later.
    qApp->installEventFilter(this);
}

bool LastWindowWatch::anyWindowShown()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            return true;
    }
    return false;
}

bool LastWindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Looked at once the close has been carried out (the window hidden).
    if (event->type() == QEvent::Close && !said_ && !checkPending_ && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        // Several windows closed in the same turn share one check: the flag stays set until
        // check() runs.
        checkPending_ = true;
        QTimer::singleShot(0, this, &LastWindowWatch::check);
    }
    // The event is observed and passed on; returning true would swallow the close.
    return false;
}

void LastWindowWatch::check()
{
    checkPending_ = false;
    // A window that refused to close is still visible here, so the check ends without setting
    // said_ and the next close is looked at again.
    if (said_ || anyWindowShown() || !wanted_())
        return;
    // Set before say_() runs, so that closing the notice it may open does not start another check.
    said_ = true;
    qApp->removeEventFilter(this);
    say_();
}
