#include "support/WidgetAudit.h"

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QTest>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QPainter>
#include <QIcon>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace WidgetAudit {

namespace {

double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// Blends a colour with some transparency over its background.
QColor over(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

QString describe(const QWidget* w)
{
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text().isEmpty() ? b->accessibleName() : b->text();
    else if (auto* c = qobject_cast<const QComboBox*>(w))
        text = c->currentText();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    QString where;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* g = qobject_cast<const QGroupBox*>(p)) {
            where = QStringLiteral(" in \"") + g->title() + u'"';
            break;
        }
    return QStringLiteral("%1 \"%2\"%3").arg(QString::fromLatin1(w->metaObject()->className()), text.left(60), where);
}

// Widgets that are parts of another widget, drawn and clipped by it.
bool isPartOfAnother(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractItemView*>(p)
            || qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p)
            || qobject_cast<const QLineEdit*>(p))
            return true;
        // A button's own labels (a title and a key badge drawn inside it).
        if (qobject_cast<const QAbstractButton*>(p))
            return true;
    }
    return qobject_cast<const QScrollBar*>(w) != nullptr
        || (w->parentWidget() && qobject_cast<const QAbstractScrollArea*>(w->parentWidget())
            && !qobject_cast<const QScrollArea*>(w->parentWidget()));
}

// The part of the window where `w` can be seen, in window coordinates:
// every parent cuts it, a scroll area's viewport only from the sides.
QRect visibleArea(const QWidget* w, const QWidget* window)
{
    // Unbounded to begin with: what a page scrolls to is there to be seen,
    // however far down it is.
    constexpr int far = 1 << 24;
    QRect area(QPoint(-far, -far), QPoint(far, far));
    bool scrolled = false; // above a viewport only the sides cut
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QRect r(p->mapTo(window, QPoint(0, 0)), p->size());
        const QWidget* grand = p->parentWidget();
        const bool viewport = grand && qobject_cast<const QAbstractScrollArea*>(grand)
            && static_cast<const QAbstractScrollArea*>(grand)->viewport() == p;
        scrolled = scrolled || viewport;
        if (scrolled)
            area = QRect(QPoint(std::max(area.left(), r.left()), area.top()),
                         QPoint(std::min(area.right(), r.right()), area.bottom()));
        else if (auto* scrolled = qobject_cast<const QScrollArea*>(grand); scrolled && scrolled->widget() == p)
            continue; // the scrolled content is as tall as it needs
        else
            area = area.intersected(r);
    }
    const QRect frame = window->rect();
    if (scrolled)
        return QRect(QPoint(std::max(area.left(), frame.left()), area.top()),
                     QPoint(std::min(area.right(), frame.right()), area.bottom()));
    return area.intersected(frame);
}

QColor backgroundOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p->backgroundRole());
        const QWidget* grand = p->parentWidget();
        if (grand && qobject_cast<const QAbstractScrollArea*>(grand)
            && static_cast<const QAbstractScrollArea*>(grand)->viewport() == p
            && !qobject_cast<const QScrollArea*>(grand))
            return p->palette().color(QPalette::Base);
    }
    return w->palette().color(QPalette::Window);
}

QString shownText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

bool hasToolTip(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (!p->toolTip().isEmpty())
            return true;
        if (p == window || qobject_cast<const QAbstractButton*>(p))
            break;
    }
    return false;
}

void checkText(const QWidget* w, const QWidget* window, const Options& options, QStringList& out)
{
    const QString text = shownText(w);
    // Shortened texts: a label's, or the labels a button draws its title with
    // (a button's own text ends in "…" when it opens a dialog).
    QStringList drawn;
    if (qobject_cast<const QLabel*>(w))
        drawn << text;
    else if (qobject_cast<const QAbstractButton*>(w))
        for (const QLabel* part : w->findChildren<QLabel*>())
            if (part->isVisibleTo(w))
                drawn << part->text();
    for (const QString& t : std::as_const(drawn))
        if (t.endsWith(QChar(0x2026)) && !options.ownEllipses.contains(t) && !hasToolTip(w, window))
            out << describe(w) + QStringLiteral(": \"%1\" shortened with … and no tool tip").arg(t);
    // A button's title shortened although the button has all the width it
    // asks for: one of its other parts took the title's room.
    if (qobject_cast<const QAbstractButton*>(w) && w->width() >= w->sizeHint().width())
        for (const QString& t : std::as_const(drawn))
            if (t.endsWith(QChar(0x2026)) && !options.ownEllipses.contains(t))
                out << describe(w)
                        + QStringLiteral(": \"%1\" shortened in a button %2 px wide that asks for %3")
                              .arg(t)
                              .arg(w->width())
                              .arg(w->sizeHint().width());
    if (text.isEmpty())
        return;

    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height() + 1)
                out << describe(w) + QStringLiteral(": wrapped text taller than its label");
            return;
        }
        int needed = 0;
        for (const QString& line : text.split(u'\n'))
            needed = std::max(needed, label->fontMetrics().horizontalAdvance(line));
        if (needed > room.width() + 1)
            out << describe(w) + QStringLiteral(": text %1 px wide in %2 px").arg(needed).arg(room.width());
        return;
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = text;
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        int room = field.width();
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            room -= combo->iconSize().width() + 4;
        if (combo->fontMetrics().horizontalAdvance(text) > room + 1 && !hasToolTip(w, window))
            out << describe(w) + QStringLiteral(": choice cut off without a tool tip");
        return;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QSize least = button->minimumSizeHint();
        if (button->width() + 1 < least.width())
            out << describe(w) + QStringLiteral(": %1 px wide, needs %2").arg(button->width()).arg(least.width());
    }
}

// The style options a control paints itself with (its own, protected).
template<typename Control>
struct OptionsOf : Control {
    using Control::initStyleOption;
};

// What the style paints of `w` (its face, frame, text and arrows, not its
// children) for `option`, over the background around it.
template<typename Option>
QImage painted(const QWidget* w, const Option& option)
{
    const qreal scale = w->devicePixelRatioF();
    QImage image(w->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(backgroundOf(w));
    QPainter painter(&image);
    painter.setFont(w->font());
    QStyle* style = w->style();
    if constexpr (std::is_same_v<Option, QStyleOptionButton>) {
        style->drawControl(QStyle::CE_PushButton, &option, &painter, w);
    } else if constexpr (std::is_same_v<Option, QStyleOptionToolButton>) {
        style->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, w);
    } else {
        style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, w);
        style->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, w);
    }
    return image;
}

// The strongest contrast of the pixels where `inked` differs from `bare`
// (the marks drawn on it), each against the pixel beneath it; within
// `area` (device pixels) when it is given.
double inkContrast(const QImage& inked, const QImage& bare, const QRect& area = {})
{
    const QRect within = area.isNull() ? inked.rect() : area.intersected(inked.rect());
    double best = 1;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor ink = inked.pixelColor(x, y);
            const QColor beneath = bare.pixelColor(x, y);
            if (ink != beneath)
                best = std::max(best, contrast(over(ink, beneath), beneath));
        }
    return best;
}

QString contrastFinding(const QWidget* w, const QString& what, double ratio)
{
    return describe(w)
        + QStringLiteral(": %1%2 stands out %3:1 from the face as painted")
              .arg(w->isEnabled() ? QString() : QStringLiteral("disabled "), what)
              .arg(ratio, 0, 'f', 2);
}

// A button's title (its icon left out) against its face: painted with it
// and without it.
template<typename Option>
double titleContrast(const QWidget* w, Option option)
{
    option.icon = QIcon();
    Option bare = option;
    bare.text.clear();
    return inkContrast(painted(w, option), painted(w, bare));
}

// A button's or a drop-down's own text against its face as the style
// paints it (which is not the colour the palette sets: the style lightens
// and shades it), found as the pixels the text changes.
void checkPaintedText(const QWidget* w, QStringList& out)
{
    const double least = w->isEnabled() ? textContrast : disabledTextContrast;
    double ratio = 0;
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton option;
        (button->*(&OptionsOf<QPushButton>::initStyleOption))(&option);
        ratio = titleContrast(w, option);
    } else if (auto* tool = qobject_cast<const QToolButton*>(w)) {
        QStyleOptionToolButton option;
        (tool->*(&OptionsOf<QToolButton>::initStyleOption))(&option);
        // Text shows unless an icon or an arrow takes its place.
        const bool iconInstead = !option.icon.isNull() || (option.features & QStyleOptionToolButton::Arrow);
        if (option.text.isEmpty() || (option.toolButtonStyle == Qt::ToolButtonIconOnly && iconInstead))
            return;
        ratio = titleContrast(w, option);
    } else if (auto* combo = qobject_cast<const QComboBox*>(w); combo && !combo->isEditable()) {
        QStyleOptionComboBox option;
        (combo->*(&OptionsOf<QComboBox>::initStyleOption))(&option);
        if (option.currentText.isEmpty())
            return;
        QStyleOptionComboBox bare = option;
        bare.currentText.clear();
        bare.currentIcon = QIcon();
        option.currentIcon = QIcon();
        ratio = inkContrast(painted(w, option), painted(w, bare));
    } else {
        return;
    }
    if (ratio < least)
        out << contrastFinding(w, QStringLiteral("text"), ratio);
}

// The arrow a tool button that opens a menu at once draws in its corner
// covers none of its label (text and icon).
void checkMenuArrow(const QToolButton* tool, QStringList& out)
{
    QStyleOptionToolButton option;
    (tool->*(&OptionsOf<QToolButton>::initStyleOption))(&option);
    if (!(option.features & QStyleOptionToolButton::HasMenu)
        || (option.features & QStyleOptionToolButton::MenuButtonPopup))
        return;
    // The arrow: what the menu adds to the button without a label.
    QStyleOptionToolButton unlabelled = option;
    unlabelled.text.clear();
    unlabelled.icon = QIcon();
    QStyleOptionToolButton noMenu = unlabelled;
    noMenu.features &= ~QStyleOptionToolButton::HasMenu;
    const QImage withArrow = painted(tool, unlabelled);
    const QImage without = painted(tool, noMenu);
    QRect arrow;
    for (int y = 0; y < withArrow.height(); ++y)
        for (int x = 0; x < withArrow.width(); ++x)
            if (withArrow.pixel(x, y) != without.pixel(x, y))
                arrow |= QRect(x, y, 1, 1);
    if (arrow.isEmpty())
        return;
    // The label alone, where the button draws it (inside its frame).
    QStyle* style = tool->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
    QStyleOptionToolButton label = option;
    label.rect = style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, tool)
                     .adjusted(frame, frame, -frame, -frame);
    const qreal scale = tool->devicePixelRatioF();
    QImage ink(tool->size() * scale, QImage::Format_ARGB32_Premultiplied);
    ink.setDevicePixelRatio(scale);
    ink.fill(Qt::transparent);
    {
        QPainter painter(&ink);
        painter.setFont(tool->font());
        style->drawControl(QStyle::CE_ToolButtonLabel, &label, &painter, tool);
    }
    // The arrow sits low in the corner: a label reaching into its columns
    // (a letter above it, or beside it with no gap) is covered by it.
    QRect drawn;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (qAlpha(ink.pixel(x, y)) > 0)
                drawn |= QRect(x, y, 1, 1);
    if (!drawn.isEmpty() && drawn.right() >= arrow.left() - 1 && drawn.left() <= arrow.right() + 1)
        out << describe(tool)
                + QStringLiteral(": its menu arrow (%1…%2 px) covers its label (%3…%4 px)")
                      .arg(arrow.left())
                      .arg(arrow.right())
                      .arg(drawn.left())
                      .arg(drawn.right());
}

// What lies under `w` as the window paints it, `w` and its children left
// out: the background its parents fill, and what they draw there (the frame
// and shaded face of a group box around it).
QImage surfaceUnder(const QWidget* w)
{
    const qreal scale = w->devicePixelRatioF();
    QImage image(w->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(backgroundOf(w));
    // The parents that draw under it, from the one whose background shows.
    QList<const QWidget*> parents;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        parents.prepend(p);
        const QWidget* grand = p->parentWidget();
        if (p->autoFillBackground() || p->isWindow()
            || (grand && qobject_cast<const QAbstractScrollArea*>(grand)
                && static_cast<const QAbstractScrollArea*>(grand)->viewport() == p))
            break;
    }
    QPainter painter(&image);
    for (const QWidget* p : std::as_const(parents)) {
        // Only its own painting (no background, filled above, and no
        // children), of the part under `w`, drawn from the image's corner.
        const_cast<QWidget*>(p)->render(&painter, QPoint(), QRegion(QRect(w->mapTo(p, QPoint(0, 0)), w->size())), {});
    }
    return image;
}

// The most common colour of a picture.
QColor commonest(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb most = 0;
    int seen = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > seen) {
            seen = it.value();
            most = it.key();
        }
    return QColor::fromRgba(most);
}

// Text reaches 4.5:1 against what it is drawn on; a disabled control's text
// stays fainter but readable, at 3:1. A label is measured in painted pixels,
// each against the pixel its parents paint beneath it.
void checkContrast(const QWidget* w, QStringList& out)
{
    const bool enabled = w->isEnabled();
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    const QPalette palette = w->palette();
    const QString text = shownText(w);
    QColor fg;
    QColor bg = backgroundOf(w);
    const double least = enabled ? textContrast : disabledTextContrast;
    if (qobject_cast<const QLabel*>(w)) {
        if (text.isEmpty() || static_cast<const QLabel*>(w)->pixmap().isNull() == false)
            return;
        const QImage bare = surfaceUnder(w);
        QImage inked = bare;
        {
            QPainter painter(&inked);
            const_cast<QWidget*>(w)->render(&painter, QPoint(), QRegion(), {});
        }
        // The strongest pixel of the text, and what it is painted on.
        double ratio = 1;
        QColor ink, beneath = commonest(bare);
        for (int y = 0; y < inked.height(); ++y)
            for (int x = 0; x < inked.width(); ++x) {
                const QColor i = inked.pixelColor(x, y);
                const QColor b = bare.pixelColor(x, y);
                if (i == b)
                    continue;
                if (const double r = contrast(i, b); r > ratio) {
                    ratio = r;
                    ink = i;
                    beneath = b;
                }
            }
        if (ink.isValid() && ratio < least)
            out << describe(w)
                    + QStringLiteral(": %1text contrast %2:1 as painted (%3 on %4)")
                          .arg(enabled ? QString() : QStringLiteral("disabled "))
                          .arg(ratio, 0, 'f', 2)
                          .arg(ink.name(), beneath.name());
        return;
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        fg = palette.color(group, QPalette::WindowText);
        bg = surfaceBeneath(w);
    } else if (auto* combo = qobject_cast<const QComboBox*>(w); qobject_cast<const QLineEdit*>(w) || (combo && combo->isEditable())) {
        fg = palette.color(group, QPalette::Text);
        bg = palette.color(group, QPalette::Base);
    } else {
        return;
    }
    const double ratio = contrast(over(fg, bg), bg);
    if (ratio < least)
        out << describe(w)
                + QStringLiteral(": %1text contrast %2:1 (%3 on %4)")
                      .arg(enabled ? QString() : QStringLiteral("disabled "))
                      .arg(ratio, 0, 'f', 2)
                      .arg(fg.name(QColor::HexArgb), bg.name());
}

// The box of an unticked check box or radio button, as drawn, against the
// background around it.
void checkIndicator(QAbstractButton* box, QStringList& out)
{
    if (!box->isEnabled() || box->isChecked())
        return;
    QStyleOptionButton option;
    option.initFrom(box);
    const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
    const QRect indicator = box->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
    if (indicator.isEmpty())
        return;
    const QImage image = box->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QColor bg = surfaceBeneath(box);
    double best = 1;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            const QPoint at(int(x * scale), int(y * scale));
            if (image.rect().contains(at))
                best = std::max(best, contrast(image.pixelColor(at), bg));
        }
    if (best < 3.0)
        out << describe(box)
                + QStringLiteral(": unticked box stands out %1:1 from its background").arg(best, 0, 'f', 2);
}

// The strongest contrast of a picture's marks against `background`, each
// pixel laid over it as it shows.
double strongestMark(const QImage& picture, const QColor& background)
{
    double best = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() > 0)
                best = std::max(best, contrast(over(pixel, background), background));
        }
    return best;
}

// The example text of an empty field, drawn wrapped from its top-left
// corner: all of it within the field.
void checkPlaceholder(const QWidget* w, QStringList& out)
{
    auto* field = qobject_cast<const QPlainTextEdit*>(w);
    if (!field || field->placeholderText().isEmpty() || !field->document()->isEmpty())
        return;
    const int margin = int(field->document()->documentMargin());
    const QRect room = field->viewport()->rect().adjusted(margin, margin, 0, 0);
    const QRect needed = field->fontMetrics().boundingRect(QRect(room.topLeft(), QSize(room.width(), 1 << 16)),
                                                           Qt::AlignTop | Qt::TextWordWrap, field->placeholderText());
    if (needed.height() > room.height() + 1 || needed.width() > room.width() + 1)
        out << QStringLiteral("%1 placeholder \"%2\": needs %3×%4 px, shown in %5×%6")
                   .arg(QString::fromLatin1(w->metaObject()->className()), field->placeholderText())
                   .arg(needed.width())
                   .arg(needed.height())
                   .arg(room.width())
                   .arg(room.height());
}

// The parts a button draws besides its text: an icon shown by a label, and a
// drawn badge (its plate is its most common colour, its marks the rest).
void checkButtonParts(QAbstractButton* button, QStringList& out)
{
    // The button as it shows, its labels drawn on its face, and its face alone.
    std::optional<QImage> shown;
    std::optional<QImage> face;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton option;
        (push->*(&OptionsOf<QPushButton>::initStyleOption))(&option);
        option.text.clear();
        option.icon = QIcon();
        face = painted(button, option);
        QImage image(face->size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(face->devicePixelRatio());
        image.fill(backgroundOf(button));
        QPainter painter(&image);
        button->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        shown = image;
    }
    const qreal scale = button->devicePixelRatioF();
    for (QWidget* part : button->findChildren<QWidget*>()) {
        if (!part->isVisibleTo(button) || part->width() <= 0 || part->height() <= 0)
            continue;
        if (auto* label = qobject_cast<QLabel*>(part)) {
            const bool icon = !label->pixmap().isNull();
            if (!shown || (!icon && label->text().isEmpty()))
                continue;
            const QRect area(QPointF(label->mapTo(button, QPoint(0, 0)) * scale).toPoint(),
                             QSizeF(label->size() * scale).toSize());
            const double ratio = inkContrast(*shown, *face, area);
            const double least = icon ? 3.0 : button->isEnabled() ? textContrast : disabledTextContrast;
            if ((icon && button->isEnabled() && ratio < least) || (!icon && ratio < least))
                out << contrastFinding(button, icon ? QStringLiteral("its icon") : QStringLiteral("its title"),
                                       ratio);
            continue;
        }
        if (!button->isEnabled())
            continue;
        if (!part->children().isEmpty() && part->layout())
            continue; // a container, not a drawn part
        // A badge's marks are the keys it names: text, read as text is.
        const QImage drawn = part->grab().toImage();
        const double ratio = strongestMark(drawn, commonest(drawn));
        if (ratio < textContrast)
            out << describe(button)
                    + QStringLiteral(": its %1 shows its marks %2:1 against its plate")
                          .arg(QString::fromLatin1(part->metaObject()->className()))
                          .arg(ratio, 0, 'f', 2);
    }
}

} // namespace

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor surfaceBeneath(const QWidget* w)
{
    return commonest(surfaceUnder(w));
}

QList<double> bandContrasts(const QImage& picture, const QColor& surface)
{
    QList<double> bands;
    bool inBand = false;
    for (int y = 0; y < picture.height(); ++y) {
        double row = 1;
        bool marked = false;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = over(picture.pixelColor(x, y), surface);
            if (pixel != surface) {
                marked = true;
                row = std::max(row, contrast(pixel, surface));
            }
        }
        if (marked && !inBand)
            bands << row;
        else if (marked)
            bands.last() = std::max(bands.last(), row);
        inBand = marked;
    }
    return bands;
}

QStringList findings(QWidget* window, const Options& options)
{
    QStringList out;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (area->isVisibleTo(window) && area->horizontalScrollBar()->maximum() > 0)
            out << describe(area)
                    + QStringLiteral(": scrolls sideways by %1 px").arg(area->horizontalScrollBar()->maximum());
    }
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(window))
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->rect().contains(bar->tabRect(i)))
                out << QStringLiteral("tab \"%1\": outside its bar").arg(bar->tabText(i));
        // Scroll arrows hide the tabs beyond them.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
            if (arrow->isVisibleTo(bar))
                out << QStringLiteral("tab bar: scrolls with arrows (%1 px for %2 px of tabs)")
                           .arg(bar->width())
                           .arg(bar->sizeHint().width());
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->width() <= 0 || w->height() <= 0)
            continue;
        if (isPartOfAnother(w, window))
            continue;
        const QRect own(w->mapTo(window, QPoint(0, 0)), w->size());
        const QRect seen = visibleArea(w, window);
        if (seen.width() <= 0)
            continue;
        // Cut off from the sides, or from above and below outside a scroll area.
        if (own.left() < seen.left() - 1 || own.right() > seen.right() + 1)
            out << describe(w)
                    + QStringLiteral(": cut off at the side (%1…%2 px shown of %3…%4)")
                          .arg(seen.left())
                          .arg(seen.right())
                          .arg(own.left())
                          .arg(own.right());
        else if (own.intersects(seen) && (own.top() < seen.top() - 1 || own.bottom() > seen.bottom() + 1)) {
            bool scrolled = false;
            for (const QWidget* p = w->parentWidget(); p && !scrolled; p = p->parentWidget())
                scrolled = qobject_cast<const QScrollArea*>(p) != nullptr;
            if (!scrolled)
                out << describe(w) + QStringLiteral(": cut off above or below");
        }
        checkText(w, window, options, out);
        checkContrast(w, out);
        checkPaintedText(w, out);
        if (auto* tool = qobject_cast<QToolButton*>(w))
            checkMenuArrow(tool, out);
        if (auto* box = qobject_cast<QAbstractButton*>(w);
            box && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)))
            checkIndicator(box, out);
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButtonParts(button, out);
        checkPlaceholder(w, out);
    }
    out.removeDuplicates();
    return out;
}

namespace {

// Where `w` sits on the page it scrolls with (the outermost scrolled page
// around it), else in its window.
QRect pagePlace(const QWidget* w)
{
    const QWidget* page = w->window();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area =
                qobject_cast<const QScrollArea*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            area && area->widget() == p)
            page = p;
    return {w->mapTo(page, QPoint(0, 0)), w->size()};
}

} // namespace

QStringList focusOrderFindings(QWidget* area, QWidget* first, QList<QWidget*>* visited, int maxSteps)
{
    QStringList out;
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return first->hasFocus(); }, 2000))
        return {describe(first) + QStringLiteral(": cannot take the focus")};
    QWidget* last = first;
    for (int step = 0; step < maxSteps; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first || !area->isAncestorOf(now))
            return out;
        const QRect was = pagePlace(last);
        const QRect is = pagePlace(now);
        const bool sameRow = is.top() < was.bottom() && was.top() < is.bottom();
        // A scroll area that takes the focus holds the controls around it:
        // it is neither before nor after them.
        const bool nested = now->isAncestorOf(last) || last->isAncestorOf(now);
        const bool back = !nested && (sameRow ? is.right() <= was.left() : is.bottom() <= was.top());
        if (visited)
            visited->append(now);
        if (back)
            out << QStringLiteral("Tab goes back from %1 to %2").arg(describe(last), describe(now));
        last = now;
    }
    out << QStringLiteral("Tab never leaves the area after %1 steps").arg(maxSteps);
    return out;
}

QStringList settledFindings(QWidget* window, const Options& options, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Widgets just added to a layout show, and layouts settle, in posted
    // events: before them there would be nothing to look at.
    TestSupport::processPostedEvents(int(deadline.remainingTime()));
    QStringList found;
    TestSupport::waitUntil(
        [&] {
            found = findings(window, options);
            return found.isEmpty();
        },
        int(std::max<qint64>(deadline.remainingTime(), 0)));
    return found;
}

} // namespace WidgetAudit
