/*
 * Edits the subtitle style shared by all outputs and previews it. Each control changes one field
 * through edit, which hands the whole style to AppSettings; styleChanged then brings the new
 * values back through refresh, which also picks up changes made elsewhere. To keep this circle
 * from feeding itself, refresh blocks the controls' signals while it sets them. StylePreview
 * listens to the settings on its own account and paints sample subtitles with the same painter
 * class that supplies the colour conversion here.
 */
#include "settingsui/StyleTab.h"

#include "base/Localized.h"
#include "display/SubtitlePainter.h"
#include "flow/SubtitleEntry.h"
#include "settings/AppSettings.h"
#include "settingsui/FormParts.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/WrappingCheckBox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Lets a whole-number slider hold a fraction: position 750 stands for a scale of 0.75.
constexpr int kScaleSteps = 1000;   // the source-size slider's positions per 1.0

// A stored number as a whole number for a label: truncated toward zero,
// held inside what the label can show.
qint64 whole(double value)
{
    // NaN and the infinities have no whole value, and converting them to an integer is undefined
    // in C++.
    if (!std::isfinite(value))
        return 0;
    // Far inside the range of qint64, so the conversion below cannot overflow. 48.9 becomes 48 and
    // -2.7 becomes -2.
    constexpr double limit = 1e15;
    return qint64(std::trunc(std::clamp(value, -limit, limit)));
}

// A background the operator can set with one click. The title is a text key, translated when the
// button is built; the colour parts run from 0 to 1, the last one being the opacity.
struct Preset {
    const char* title;
    RGBA color;
};

const Preset kPresets[] = {
    {LOCALIZED_KEY("黑色"), RGBA{0, 0, 0, 1}},
    {LOCALIZED_KEY("绿幕"), RGBA{0, 1, 0, 1}},
    {LOCALIZED_KEY("蓝幕"), RGBA{0, 0, 1, 1}},
    {LOCALIZED_KEY("透明"), RGBA{0, 0, 0, 0}},
};

// One choice of the clearing delay; the seconds become the entry's data and go into the style as
// they are.
struct ClearOption {
    const char* title;
    double seconds;
};

const ClearOption kClearOptions[] = {
    {LOCALIZED_KEY("不清屏（保留最后一句）"), 0},
    {LOCALIZED_KEY("10 秒"), 10},
    {LOCALIZED_KEY("15 秒"), 15},
    {LOCALIZED_KEY("30 秒"), 30},
    {LOCALIZED_KEY("60 秒"), 60},
};

// A right-aligned label of fixed width, so the slider beside it keeps its length when the number
// gains or loses a digit.
QLabel* numberBox(int width)
{
    auto* label = new QLabel;
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

ColorWell::ColorWell(const QString& title, bool withOpacity, QWidget* parent)
    : QPushButton(parent),
      withOpacity_(withOpacity)
{
    // The name serves screen readers and is read back in openDialog as the dialog's title.
    setAccessibleName(title);
    setAutoDefault(false);
    setFixedSize(44, 24);
    connect(this, &QPushButton::clicked, this, &ColorWell::openDialog);
}

// Shows a colour without emitting picked, so refresh can call it freely without causing another
// edit.
void ColorWell::setColor(const QColor& color)
{
    color_ = color;
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 4px;"
                                 " background: rgba(%1, %2, %3, %4); }")
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue())
                      .arg(color.alpha()));
    // With opacity the alpha comes first: opaque green reads #ff00ff00, and #00ff00 on a well
    // without opacity.
    setToolTip(color.name(withOpacity_ ? QColor::HexArgb : QColor::HexRgb));
}

void ColorWell::openDialog()
{
    auto* dialog = new QColorDialog(color_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(accessibleName());
    dialog->setOption(QColorDialog::ShowAlphaChannel, withOpacity_);
    // colorSelected comes only when the dialog is accepted, so cancelling leaves the colour alone.
    // The well does not take over the picked colour itself; it changes when its owner calls
    // setColor.
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& c) { Q_EMIT picked(c); });
    dialog->open();
}

StylePreview::StylePreview(AppSettings& settings, QWidget* parent)
    : QWidget(parent),
      settings_(settings)
{
    setFixedHeight(kHeight);
    setMinimumWidth(200);
    // A style change alters the look, a change of targets the sample sentences. update only
    // schedules a repaint, so several changes in a row can end in a single one.
    connect(&settings_, &AppSettings::styleChanged, this, qOverload<>(&QWidget::update));
    connect(&settings_, &AppSettings::targetsChanged, this, qOverload<>(&QWidget::update));
}

SubtitlePainter::Content StylePreview::content() const
{
    // Built anew for each paint, so the preview holds no copy of the settings that could grow
    // stale. Order, position of the original and margins are fixed here and do not depend on any
    // output screen.
    SubtitlePainter::Content content;
    const QList<TargetLang> targets = settings_.targets();
    content.entries = SubtitleEntry::sample(targets);
    content.langs = targets;
    content.originalPosition = OriginalPosition::top;
    content.newestOnTop = false;
    content.style = settings_.style();
    content.topMargin = 0;
    content.bottomMargin = 0;
    return content;
}

void StylePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip is set before painting so that the background, too, ends at the rounded corners.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    SubtitlePainter::paintContent(painter, QRectF(rect()), content());
}

StyleTab::StyleTab(SettingsContext& context)
    : settings_(context.settings)
{
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setSpacing(12);

    // Font.
    QVBoxLayout* fontLayout = nullptr;
    page->addWidget(FormParts::section(Localized::text("字体"), &fontLayout));
    auto* fontForm = new QFormLayout;
    fontLayout->addLayout(fontForm);
    font_ = new QComboBox;
    font_->addItem(Localized::text("系统默认（Noto Sans CJK）"), QString());
    font_->insertSeparator(1);
    for (const QString& family : families())
        font_->addItem(family, family);
    font_->setMaxVisibleItems(20);
    fontForm->addRow(Localized::text("字体"), font_);
    // activated is emitted only for a choice by the operator, not when refresh selects an entry.
    connect(font_, &QComboBox::activated, this, [this](int index) {
        const QString family = font_->itemData(index).toString();
        edit([&](SubtitleStyle& s) { s.fontFamily = family; });
    });

    auto* sizeRow = new QHBoxLayout;
    size_ = new QSlider(Qt::Horizontal);
    size_->setRange(16, 160);
    size_->setSingleStep(1);
    sizeValue_ = numberBox(36);
    sizeRow->addWidget(size_, 1);
    sizeRow->addWidget(sizeValue_);
    fontForm->addRow(Localized::text("字号"), sizeRow);
    // Unlike activated, valueChanged also fires when the program sets the value, so this control
    // depends on the blocking in refresh. The same holds for the check boxes and the spin box.
    connect(size_, &QSlider::valueChanged, this, [this](int v) { edit([&](SubtitleStyle& s) { s.fontSize = v; }); });

    bold_ = new QCheckBox(Localized::text("粗体"));
    fontForm->addRow(QString(), bold_);
    connect(bold_, &QCheckBox::toggled, this, [this](bool on) { edit([&](SubtitleStyle& s) { s.bold = on; }); });

    auto* scaleRow = new QHBoxLayout;
    scale_ = new QSlider(Qt::Horizontal);
    // Positions 400 to 1000, the scales 0.4 to 1.0; refresh clamps to the same limits, so a change
    // here has to be made there as well.
    scale_->setRange(int(0.4 * kScaleSteps), kScaleSteps);
    scaleValue_ = numberBox(44);
    scaleRow->addWidget(scale_, 1);
    scaleRow->addWidget(scaleValue_);
    fontForm->addRow(Localized::text("原文字号"), scaleRow);
    connect(scale_, &QSlider::valueChanged, this,
            [this](int v) { edit([&](SubtitleStyle& s) { s.originalScale = double(v) / kScaleSteps; }); });

    // Colours.
    QVBoxLayout* colorLayout = nullptr;
    page->addWidget(FormParts::section(Localized::text("颜色"), &colorLayout));
    auto* colorForm = new QFormLayout;
    colorForm_ = colorForm;
    colorLayout->addLayout(colorForm);
    // Makes one colour row. The pointer to member tells which field of the style a picked colour
    // goes to, so a single function serves all four wells; it is captured by value because the
    // connection outlives this call.
    auto well = [this, colorForm](const char* title, bool opacity, RGBA SubtitleStyle::*field) {
        auto* w = new ColorWell(Localized::text(title), opacity);
        colorForm->addRow(Localized::text(title), w);
        connect(w, &ColorWell::picked, this, [this, field](const QColor& c) {
            edit([&](SubtitleStyle& s) { s.*field = rgba(c); });
        });
        return w;
    };
    textWell_ = well(LOCALIZED_KEY("译文颜色"), false, &SubtitleStyle::textColor);
    originalWell_ = well(LOCALIZED_KEY("原文颜色"), false, &SubtitleStyle::originalColor);
    bgWell_ = well(LOCALIZED_KEY("背景颜色"), true, &SubtitleStyle::bgColor);

    auto* presets = new QHBoxLayout;
    presets->addStretch(1);
    for (const Preset& preset : kPresets) {
        auto* b = new QPushButton(Localized::text(preset.title));
        b->setAutoDefault(false);
        presets->addWidget(b);
        const RGBA color = preset.color;
        // A preset replaces the background including its opacity and leaves the text colours as
        // they are.
        connect(b, &QPushButton::clicked, this, [this, color] { edit([&](SubtitleStyle& s) { s.bgColor = color; }); });
    }
    colorForm->addRow(Localized::text("背景预设"), presets);

    outline_ = new QCheckBox(Localized::text("文字描边"));
    colorForm->addRow(QString(), outline_);
    connect(outline_, &QCheckBox::toggled, this, [this](bool on) { edit([&](SubtitleStyle& s) { s.outline = on; }); });
    // Added right after the check box that governs it; refresh hides this row while the outline is
    // off.
    outlineWell_ = well(LOCALIZED_KEY("描边颜色"), false, &SubtitleStyle::outlineColor);

    // Default layout.
    QVBoxLayout* layoutLayout = nullptr;
    page->addWidget(FormParts::section(Localized::text("默认排版（各屏幕可单独覆盖）"), &layoutLayout));
    auto* layoutForm = new QFormLayout;
    layoutLayout->addLayout(layoutForm);
    // The second string of each pair is what the style stores, so it must stay the same whatever
    // the language of the interface.
    alignment_ = new FormParts::Segmented({{Localized::text("居中"), QStringLiteral("center")},
                                           {Localized::text("居左"), QStringLiteral("leading")}});
    layoutForm->addRow(Localized::text("水平对齐"), alignment_);
    connect(alignment_, &FormParts::Segmented::chosen, this,
            [this](const QString& v) { edit([&](SubtitleStyle& s) { s.alignment = v; }); });
    vertical_ = new FormParts::Segmented({{Localized::text("顶部"), QStringLiteral("top")},
                                          {Localized::text("居中"), QStringLiteral("center")},
                                          {Localized::text("底部"), QStringLiteral("bottom")}});
    layoutForm->addRow(Localized::text("垂直位置"), vertical_);
    connect(vertical_, &FormParts::Segmented::chosen, this,
            [this](const QString& v) { edit([&](SubtitleStyle& s) { s.vertical = v; }); });
    entries_ = new QSpinBox;
    // The same limits are used for the clamp in refresh.
    entries_->setRange(1, 6);
    FormParts::labelStepper(entries_, Localized::text("同时显示 %1 句"));
    entries_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layoutForm->addRow(QString(), entries_);
    connect(entries_, &QSpinBox::valueChanged, this,
            [this](int v) { edit([&](SubtitleStyle& s) { s.maxEntries = v; }); });
    labels_ = new WrappingCheckBox(Localized::text("显示语言标记（中 / EN / 日 …）"));
    layoutForm->addRow(QString(), labels_);
    connect(labels_, &QCheckBox::toggled, this, [this](bool on) { edit([&](SubtitleStyle& s) { s.showLabels = on; }); });
    clearAfter_ = new QComboBox;
    for (const ClearOption& option : kClearOptions)
        clearAfter_->addItem(Localized::text(option.title), option.seconds);
    layoutForm->addRow(Localized::text("无语音后清屏"), clearAfter_);
    connect(clearAfter_, &QComboBox::activated, this, [this](int index) {
        const double seconds = clearAfter_->itemData(index).toDouble();
        edit([&](SubtitleStyle& s) { s.clearAfter = seconds; });
    });

    // Preview.
    QVBoxLayout* previewLayout = nullptr;
    page->addWidget(FormParts::section(Localized::text("预览"), &previewLayout));
    preview_ = new StylePreview(settings_);
    previewLayout->addWidget(preview_);
    previewLayout->addWidget(FormParts::note(Localized::text(
        "字体和颜色作用于所有输出屏幕和 OBS 页面；对齐、位置、句数可在「屏幕与模板」里按屏幕单独设置。")));
    page->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(FormParts::scrolling(content));

    // Connected and called last, since refresh uses every control built above.
    connect(&settings_, &AppSettings::styleChanged, this, &StyleTab::refresh);
    refresh();
}

const QStringList& StyleTab::families()
{
    // The system is asked once per run and later tabs reuse the list, so a font installed
    // meanwhile appears only after a restart.
    static const QStringList list = QFontDatabase::families();
    return list;
}

QColor StyleTab::color(const RGBA& c)
{
    return SubtitlePainter::color(c);
}

RGBA StyleTab::rgba(const QColor& picked)
{
    const QColor c = picked.toRgb();   // the sRGB components
    // An invalid colour has no usable parts and becomes opaque white.
    if (!c.isValid())
        return RGBA{1, 1, 1, 1};
    return RGBA{c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

void StyleTab::edit(const std::function<void(SubtitleStyle&)>& change)
{
    // Changes a copy of the current style and stores it whole, so the other fields keep their
    // latest values. The function runs before edit returns, which is why the callers' lambdas may
    // capture their locals by reference.
    SubtitleStyle style = settings_.style();
    change(style);
    settings_.setStyle(style);
}

void StyleTab::refresh()
{
    const SubtitleStyle s = settings_.style();
    const QList<QWidget*> controls{font_, size_, bold_, scale_, outline_, alignment_, vertical_, entries_, labels_,
                                   clearAfter_};
    // The blockers last until the end of this method. Without them a stored value outside a
    // control's range would be clamped by the control and written back to the settings merely by
    // being shown. They sit in shared pointers because a QSignalBlocker cannot be copied into a
    // list.
    QList<std::shared_ptr<QSignalBlocker>> blocks;
    for (QWidget* w : controls)
        blocks.append(std::make_shared<QSignalBlocker>(w));

    SettingsBinding::selectData(font_, s.fontFamily);
    // Only the slider is clamped; the label tells the stored size. A size of 200 puts the slider
    // at 160 while the label reads 200.
    size_->setValue(int(std::lround(std::clamp(s.fontSize, 16.0, 160.0))));
    sizeValue_->setText(QString::number(whole(s.fontSize)));
    bold_->setChecked(s.bold);
    // 0.57 * 100 gives 56.99999999999999 in binary, which would be cut to 56; the tiny addend in
    // the label's text makes it 57. The slider rounds instead and stands at 570.
    scale_->setValue(int(std::lround(std::clamp(s.originalScale, 0.4, 1.0) * kScaleSteps)));
    // The shown percent drops the fraction of the decimal value, not of its binary neighbour.
    scaleValue_->setText(QString::number(whole(s.originalScale * 100 + 1e-9)) + u'%');
    // The wells need no blocking, as setColor emits nothing.
    textWell_->setColor(color(s.textColor));
    originalWell_->setColor(color(s.originalColor));
    bgWell_->setColor(color(s.bgColor));
    outline_->setChecked(s.outline);
    outlineWell_->setColor(color(s.outlineColor));
    // Hides the whole row, so the label goes along with the well.
    colorForm_->setRowVisible(outlineWell_, s.outline);
    alignment_->setValue(s.alignment);
    vertical_->setValue(s.vertical);
    entries_->setValue(int(std::clamp<qint64>(s.maxEntries, 1, 6)));
    labels_->setChecked(s.showLabels);
    SettingsBinding::selectData(clearAfter_, s.clearAfter);
    preview_->update();
}
