#pragma once

#include "panel/ControlPanelView.h"
#include "panel/PanelContext.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// The floating control panel window: one at a time, above other windows,
// remembered where the operator left it (shortly after each move or resize,
// and at the close). Closing it drops the panel and its
// state; the next show() builds a fresh one.
class ControlPanelController final : public QObject {
    Q_OBJECT
public:
    static constexpr QSize initialSize{440, 680};
    static constexpr const char* frameKey = "Tavrino.control";

    explicit ControlPanelController(PanelContext context, QObject* parent = nullptr);
    ~ControlPanelController() override;

    // Shows the panel, creating it when none is open, and brings it forward.
    void show();
    // The open panel window and its view, or null.
    QWidget* window() const { return window_; }
    ControlPanelView* view() const { return view_; }

private:
    std::optional<QRect> savedFrame() const;
    void saveFrame(const QRect& frame);

    PanelContext context_;
    QPointer<QWidget> window_;
    QPointer<ControlPanelView> view_;
};
