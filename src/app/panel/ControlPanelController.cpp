/*
 * Opens the control panel in a window of its own and carries its frame over from one opening to
 * the next. When window_ is null, show() builds the window and its view and places it by
 * savedFrame() or centred; in either case it then raises the window. The close callback and the
 * delayed save after moves both end in saveFrame(), which writes to the settings' store under
 * frameKey.
 */
#include "panel/ControlPanelController.h"

#include "base/Localized.h"
#include "panel/ControlPanelView.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "system/WindowFrames.h"
#include "system/WindowRaise.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>


namespace {

// The panel window: reports its frame when it closes.
class PanelWindow final : public QWidget {
public:
    std::function<void(const QRect&)> onClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (onClose)
            onClose(geometry());
        QWidget::closeEvent(event);
    }
};

} // namespace

ControlPanelController::ControlPanelController(PanelContext context, QObject* parent)
    : QObject(parent)
    , context_(std::move(context))
{
}

// The window has no parent, so it is deleted here; if a closed window is already destroyed,
// window_ is null and the delete does nothing. The window's callbacks hold this, so it must not
// outlive the controller.
ControlPanelController::~ControlPanelController()
{
    delete window_.data();
}

void ControlPanelController::show()
{
    if (!window_) {
        auto* window = new PanelWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        window->setWindowTitle(Localized::text("现场控制台"));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new ControlPanelView(context_, window);
        layout->addWidget(view_);
        window->onClose = [this](const QRect& frame) { saveFrame(frame); };
        // Kept shortly after each move and resize too, so that a crash keeps it.
        WindowFrames::saveAfterMoves(*window, [this, window] { saveFrame(window->geometry()); },
                                     context_.clock ? *context_.clock : Clock::system());
        // Without a usable saved frame the panel is centred: on an available area of 1920 x 1040
        // at the origin, 440 x 680 lands at 740, 180. With no screen it stays at 0, 0.
        QRect frame(QPoint(0, 0), initialSize);
        if (const std::optional<QRect> saved = savedFrame())
            frame = *saved;
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            frame.moveCenter(screen->availableGeometry().center());
        window->setGeometry(frame);
        window_ = window;
    }
    WindowRaise::bringForward(*window_);
}

std::optional<QRect> ControlPanelController::savedFrame() const
{
    const DefaultsStore* store = context_.settings.store();
    const std::optional<QRect> frame = store ? WindowFrames::read(*store, QLatin1String(frameKey)) : std::nullopt;
    // A frame too small for the panel, or on no screen any more, is not used.
    if (!frame || frame->width() < 200 || frame->height() < 200)
        return std::nullopt;
    // Any overlap is enough, so a window left partly off an edge reopens there.
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(*frame))
            return frame;
    }
    return std::nullopt;
}

void ControlPanelController::saveFrame(const QRect& frame)
{
    if (DefaultsStore* store = context_.settings.store())
        WindowFrames::write(*store, QLatin1String(frameKey), frame);
}
