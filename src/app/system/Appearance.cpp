#include "system/Appearance.h"

#include "settings/AppSettings.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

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
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const AppAppearance::Mode mode = AppAppearance::mode(appearance);
    const bool dark = mode == AppAppearance::Mode::dark ||
                      (mode == AppAppearance::Mode::system && systemPrefersDark());
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}
