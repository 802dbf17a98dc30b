#pragma once

#include <QObject>

class QWidget;

// The mouse wheel over a form scrolls the form: a combo box, spin box or
// slider that does not have the focus passes the wheel to the scroll area
// around it, so scrolling a page past a control never changes a setting.
// Once the control has the focus (clicked or reached with Tab) it takes the
// wheel as usual. The wheel alone no longer gives these controls the focus.
// One filter for the whole application, installed once at start-up.
class WheelGuard final : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the running application (once; later calls do nothing).
    static void install();

    // Whether the wheel over `widget` is held back from it and given to the
    // scroll area around it.
    static bool guards(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent);
};
