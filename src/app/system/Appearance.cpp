#include "system/Appearance.h"

#include "settings/AppSettings.h"
#include "system/StatusPalette.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Fusion, with the outlines of check boxes, radio buttons and level-bar
// troughs drawn in a colour that stands out from the window background
// (Fusion derives them from the background itself, which leaves an unticked
// box nearly invisible in the dark appearance).
class ContrastStyle final : public QProxyStyle {
public:
    ContrastStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton)
            outline(painter, option, element == PE_IndicatorRadioButton ? Shape::round : Shape::box);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ToolButtonLabel)
            if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
                button && arrowInside(*button)) {
                // The label keeps clear of the arrow in the trailing corner.
                QStyleOptionToolButton label = *button;
                const int arrow = pixelMetric(PM_MenuButtonIndicator, button, widget);
                label.rect = button->direction == Qt::RightToLeft ? label.rect.adjusted(arrow, 0, 0, 0)
                                                                  : label.rect.adjusted(0, 0, -arrow, 0);
                QProxyStyle::drawControl(element, &label, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ProgressBarGroove)
            outline(painter, option, Shape::rounded);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ToolButton)
            if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
                button && arrowInside(*button))
                result.rwidth() += pixelMetric(PM_MenuButtonIndicator, button, widget);
        return result;
    }

private:
    // A tool button that opens its menu at once draws the menu's arrow over
    // its own label (a split button has a part of its own for it): such a
    // button with text is given the arrow's room besides the label.
    static bool arrowInside(const QStyleOptionToolButton& button)
    {
        return (button.features & QStyleOptionToolButton::HasMenu)
            && !(button.features & QStyleOptionToolButton::MenuButtonPopup)
            && !button.text.isEmpty()
            && (button.toolButtonStyle != Qt::ToolButtonIconOnly
                || (button.icon.isNull() && !(button.features & QStyleOptionToolButton::Arrow)));
    }

    enum class Shape { box, round, rounded };

    static void outline(QPainter* painter, const QStyleOption* option, Shape shape)
    {
        if (!(option->state & State_Enabled))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(StatusPalette::outline(option->palette), 1));
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        switch (shape) {
        case Shape::box: painter->drawRect(r); break;
        case Shape::round:
            // A ring one pixel wide loses contrast to smoothing: drawn a
            // little heavier so that its pixels still reach the outline's.
            painter->setPen(QPen(StatusPalette::outline(option->palette), 1.5));
            painter->drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case Shape::rounded: painter->drawRoundedRect(r, 2, 2); break;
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

// Secondary text (the placeholder colour, which notes and captions use too)
// reads as text should on every surface it is painted on (the window, a tab
// pane, a group box), as small text is painted; a disabled control's text stays
// fainter than the rest but readable against what it is drawn on (the light
// style's own greys are not).
QPalette withReadableFaintText(QPalette p)
{
    const QColor secondary = StatusPalette::color(StatusPalette::secondary, p);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::PlaceholderText, secondary);
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> onWhat[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
    };
    for (const auto& [text, background] : onWhat)
        p.setColor(QPalette::Disabled, text,
                   StatusPalette::readable(p.color(QPalette::Disabled, text), p.color(QPalette::Disabled, background),
                                           StatusPalette::controlContrast));
    // A button's face is painted lighter than its colour: its text is
    // measured against the face as painted.
    p.setColor(QPalette::Disabled, QPalette::ButtonText,
               StatusPalette::readableOnFace(p.color(QPalette::Disabled, QPalette::ButtonText),
                                             p.color(QPalette::Disabled, QPalette::Button),
                                             StatusPalette::controlContrast, false));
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
    QApplication::setStyle(new ContrastStyle);
    const AppAppearance::Mode mode = AppAppearance::mode(appearance);
    const bool dark = mode == AppAppearance::Mode::dark ||
                      (mode == AppAppearance::Mode::system && systemPrefersDark());
    QApplication::setPalette(withReadableFaintText(dark ? darkPalette() : QApplication::style()->standardPalette()));
}
