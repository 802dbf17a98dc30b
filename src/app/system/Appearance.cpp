#include "system/Appearance.h"

#include "settings/AppSettings.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Fusion with check boxes and radio buttons whose boxes stand out from the
// window by at least 3:1 also when unticked (Fusion's own edge is faint).
class ClearBoxesStyle final : public QProxyStyle {
public:
    ClearBoxesStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if ((element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) || !(option->state & State_Enabled))
            return;
        // Three fifths of the way from the window's colour to its text's.
        const QColor text = option->palette.color(QPalette::WindowText);
        const QColor window = option->palette.color(QPalette::Window);
        const QColor edge = QColor::fromRgbF(window.redF() + (text.redF() - window.redF()) * 0.6f,
                                             window.greenF() + (text.greenF() - window.greenF()) * 0.6f,
                                             window.blueF() + (text.blueF() - window.blueF()) * 0.6f);
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(edge, 1));
        if (element == PE_IndicatorRadioButton) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->drawEllipse(QRectF(option->rect).adjusted(1, 1, -1, -1));
        } else {
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2d);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xe8, 0xe8, 0xea);
    const QColor disabled(0x7a, 0x7a, 0x80);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xdb));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6c, 0xa8, 0xff));
    p.setColor(QPalette::PlaceholderText, disabled);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    // Fusion etches disabled text with the light colour: keep it dark here.
    p.setColor(QPalette::Disabled, QPalette::Light, window);
    return p;
}

bool systemPrefersDark()
{
    // GTK desktops name a dark theme "…-dark"; the colour-scheme portal is
    // not read by this Qt version.
    const QByteArray theme = qgetenv("GTK_THEME").toLower();
    return theme.contains("dark");
}

} // namespace

void Appearance::apply(const QString& appearance)
{
    QApplication::setStyle(new ClearBoxesStyle);
    const AppAppearance::Mode mode = AppAppearance::mode(appearance);
    const bool dark = mode == AppAppearance::Mode::dark ||
                      (mode == AppAppearance::Mode::system && systemPrefersDark());
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}
