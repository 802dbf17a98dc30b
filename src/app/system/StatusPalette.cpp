#include "system/StatusPalette.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTabWidgetFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The tones' hues, before they are made readable against a background.
const QColor kOrange(0xE0, 0x7B, 0x00);
const QColor kYellow(0xD4, 0xA0, 0x00);
const QColor kGreen(0x2E, 0xA0, 0x43);
const QColor kRed(0xD7, 0x3A, 0x31);

const char* const kToneProperty = "statusTone";
const char* const kFillProperty = "statusFill";   // -1: none

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

QColor hue(StatusPalette::Tone tone)
{
    switch (tone) {
    case StatusPalette::orange: return kOrange;
    case StatusPalette::yellow: return kYellow;
    case StatusPalette::green: return kGreen;
    case StatusPalette::red: return kRed;
    default: return {};
    }
}

// `color` made lighter (or darker), keeping its hue, until `enough` says so
// or it can go no further.
template<typename Enough>
QColor shifted(QColor color, bool lighter, const Enough& enough)
{
    float h, s, l, a;
    color.toHsl().getHslF(&h, &s, &l, &a);
    while (!enough(color) && (lighter ? l < 1.0f : l > 0.0f)) {
        l = std::clamp(l + (lighter ? 0.02f : -0.02f), 0.0f, 1.0f);
        color = QColor::fromHslF(h, s, l, a).toRgb();
    }
    return color;
}

void paint(QWidget* widget)
{
    const QPalette app = QApplication::palette(widget);
    QPalette p = widget->palette();
    const QVariant tone = widget->property(kToneProperty);
    if (tone.isValid()) {
        const QColor c = StatusPalette::color(StatusPalette::Tone(tone.toInt()), app);
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
    }
    const QVariant fill = widget->property(kFillProperty);
    if (fill.isValid()) {
        if (fill.toInt() >= 0) {
            // White text on the tone, dark enough to read it on the face as
            // the style paints it.
            const QColor c = StatusPalette::fillFor(hue(StatusPalette::Tone(fill.toInt())), Qt::white,
                                                    StatusPalette::textContrast);
            p.setColor(QPalette::Button, c);
            p.setColor(QPalette::ButtonText, Qt::white);
            p.setColor(QPalette::WindowText, Qt::white);
        } else {
            for (const auto role : {QPalette::Button, QPalette::ButtonText, QPalette::WindowText})
                p.setColor(role, app.color(role));
        }
    }
    widget->setPalette(p);
}

const QString kFollowerName = QStringLiteral("statusPaletteFollower");

// Paints its widget again when the application's palette changes (which
// reaches a widget as a change of its own palette, passed down from its
// window, or as the application's).
class Follower final : public QObject {
public:
    explicit Follower(QWidget* widget)
        : QObject(widget)
    {
        setObjectName(kFollowerName);
        widget->installEventFilter(this);
    }

    void paintNow()
    {
        // Its own new palette is a palette change too.
        painting_ = true;
        paint(static_cast<QWidget*>(parent()));
        painting_ = false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!painting_ && watched == parent()
            && (type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange))
            paintNow();
        return false;
    }

private:
    bool painting_ = false;
};

void follow(QWidget* widget)
{
    auto* follower = static_cast<Follower*>(widget->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly));
    if (!follower)
        follower = new Follower(widget);
    follower->paintNow();
}

} // namespace

namespace StatusPalette {

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable(QColor color, const QColor& background, double ratio)
{
    // Towards white on a dark background, towards black on a light one.
    return shifted(color, luminance(background) < 0.18,
                   [&](const QColor& c) { return contrast(c, background) >= ratio; });
}

QColor over(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

bool readsOn(const QColor& text, const QColor& surface, double ratio)
{
    // The strongest pixel of a thin stroke.
    QColor stroke = text;
    stroke.setAlphaF(float(strokeShare * text.alphaF()));
    return contrast(over(stroke, surface), surface) >= ratio;
}

QColor readableOver(QColor color, const QColor& surface, double ratio)
{
    while (color.alphaF() < 1 && !readsOn(color, surface, ratio))
        color.setAlphaF(std::min(1.0f, color.alphaF() + 0.02f));
    return color;
}

namespace {

// The face of a group box as the style paints it on `ground`, sampled well
// inside its frame and below its title.
QColor groupBoxFace(const QPalette& palette, const QColor& ground)
{
    const QSize size(96, 64);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(ground);
    QStyleOptionGroupBox option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = QStyle::State_Enabled;
    option.palette = palette;
    option.subControls = QStyle::SC_GroupBoxFrame;
    option.features = QStyleOptionFrame::None;
    option.lineWidth = 1;
    {
        QPainter painter(&image);
        QApplication::style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter);
    }
    return image.pixelColor(size.width() / 2, size.height() * 2 / 3);
}

// The pane of a tab widget as the style paints it on the window, sampled
// well inside its frame: the settings pages lie on it.
QColor tabPaneFace(const QPalette& palette)
{
    const QSize size(96, 64);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(palette.color(QPalette::Window));
    QStyleOptionTabWidgetFrame option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = QStyle::State_Enabled;
    option.palette = palette;
    option.lineWidth = 1;
    option.shape = QTabBar::RoundedNorth;
    {
        QPainter painter(&image);
        QApplication::style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
    }
    return image.pixelColor(size.width() / 2, size.height() / 2);
}

QList<QColor> paintedSurfaces(const QPalette& palette)
{
    // The window, a tab widget's pane on it, and a group box on each.
    const QColor window = palette.color(QPalette::Window);
    const QColor pane = tabPaneFace(palette);
    QList<QColor> out;
    for (const QColor& surface : {window, groupBoxFace(palette, window), pane, groupBoxFace(palette, pane)})
        if (!out.contains(surface))
            out << surface;
    return out;
}

} // namespace

QList<QColor> surfaces(const QPalette& palette)
{
    // Asked for at every paint of a caption or a key hint: the surfaces are
    // painted once per palette and style (the main thread's only).
    struct Painted {
        qint64 palette = 0;
        const QStyle* style = nullptr;
        QList<QColor> surfaces;
    };
    static Painted last;
    const QStyle* style = QApplication::style();
    if (last.surfaces.isEmpty() || last.palette != palette.cacheKey() || last.style != style)
        last = {palette.cacheKey(), style, paintedSurfaces(palette)};
    return last.surfaces;
}

QColor readableText(QColor color, const QList<QColor>& surfaces, double ratio)
{
    if (surfaces.isEmpty())
        return color;
    return shifted(color, luminance(surfaces.first()) < 0.18, [&](const QColor& c) {
        return std::all_of(surfaces.cbegin(), surfaces.cend(),
                           [&](const QColor& surface) { return readsOn(c, surface, ratio); });
    });
}

QColor surfaceFor(QColor surface, const QColor& text, double ratio)
{
    // Darker under light text, lighter under dark text.
    return shifted(surface, luminance(text) < 0.18, [&](const QColor& c) { return readsOn(text, c, ratio); });
}

QList<QColor> faceShades(const QColor& button, bool enabled)
{
    const QSize size(64, 28);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QStyleOptionButton option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = QStyle::State_Raised | (enabled ? QStyle::State_Enabled : QStyle::State_None);
    option.palette = QApplication::palette();
    option.palette.setColor(QPalette::Button, button);
    option.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
    {
        QPainter painter(&image);
        QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    }
    // The face inside its frame: what text and icons are drawn on.
    constexpr int frame = 3;
    QList<QColor> shades;
    for (int y = frame; y < size.height() - frame; ++y)
        for (int x = frame; x < size.width() - frame; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && !shades.contains(c))
                shades << c;
        }
    if (shades.isEmpty())
        shades << button;
    return shades;
}

QColor readableOnFace(QColor text, const QColor& button, double ratio, bool enabled)
{
    for (const QColor& shade : faceShades(button, enabled))
        text = readable(text, shade, ratio);
    return text;
}

QColor fillFor(const QColor& hue, const QColor& text, double ratio)
{
    // Darker under light text, lighter under dark text.
    return shifted(hue, luminance(text) < 0.18, [&](const QColor& c) {
        const QList<QColor> shades = faceShades(c);
        return std::all_of(shades.cbegin(), shades.cend(),
                           [&](const QColor& shade) { return contrast(text, shade) >= ratio; });
    });
}

QColor color(Tone tone, const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Window);
    switch (tone) {
    case normal: return palette.color(QPalette::WindowText);
    case secondary: {
        // The placeholder colour, as it shows over the background.
        return readableText(over(palette.color(QPalette::PlaceholderText), background), surfaces(palette));
    }
    default: return readableText(hue(tone), surfaces(palette));
    }
}

QColor color(Tone tone)
{
    return color(tone, QApplication::palette());
}

QColor outline(const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor middle =
        QColor::fromRgbF((background.redF() + text.redF()) / 2, (background.greenF() + text.greenF()) / 2,
                         (background.blueF() + text.blueF()) / 2);
    return readable(middle, background, controlContrast);
}

void show(QWidget* widget, Tone tone)
{
    widget->setProperty(kToneProperty, int(tone));
    follow(widget);
}

void fill(QWidget* button, std::optional<Tone> tone)
{
    button->setProperty(kFillProperty, tone ? int(*tone) : -1);
    follow(button);
}

} // namespace StatusPalette
