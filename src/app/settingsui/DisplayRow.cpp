/*
 * Edits one display's settings and controls its window. User changes go through edit(), which
 * rewrites the display list in the settings; the settings' signals then call refresh(), which
 * loads the stored values back into the controls. refresh() blocks the controls' signals while it
 * does so, otherwise loading a value would count as a user edit. The row holds only the display's
 * id and looks the display up each time, so it copes with the display being changed elsewhere or
 * removed. The window port may be absent and is tested before use.
 */
#include "settingsui/DisplayRow.h"

#include "base/Localized.h"
#include "display/DisplayWindowManager.h"
#include "settings/AppSettings.h"
#include "settingsui/FormParts.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "system/OutsideText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The largest margin in percent, shared by the steppers' range and wholeMargin() so that both
// agree.
constexpr int kMaxMargin = 45;

// The button has no parent yet; adding it to a layout installed on a widget gives it one.
QToolButton* iconButton(QStyle::StandardPixmap icon, const QString& tip)
{
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setIcon(b->style()->standardIcon(icon));
    b->setToolTip(tip);
    return b;
}

QToolButton* arrowButton(Qt::ArrowType arrow)
{
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setArrowType(arrow);
    return b;
}

// A margin as the stepper can show it.
int wholeMargin(double value)
{
    // Cuts the fraction and keeps the value within 0 to 45: 12.9 gives 12, 60 gives 45, -3 gives
    // 0. NaN and infinities are caught first and give 0, because clamp would let NaN through and
    // converting it to int is undefined.
    return std::isfinite(value) ? int(std::trunc(std::clamp(value, 0.0, double(kMaxMargin)))) : 0;
}

} // namespace

// Builds the controls once and connects them; no stored value is read into them until the final
// refresh(), which needs all of them to exist. Handlers that write to the settings do so through
// edit(), except deletion, which removes the display itself.
DisplayRow::DisplayRow(const QUuid& id, SettingsContext& context, QWidget* parent)
    : QWidget(parent),
      id_(id),
      context_(context)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything sits in this inner widget so that refresh() can hide the whole content when the
    // display no longer exists, while the row itself stays in place.
    body_ = new QWidget;
    outer->addWidget(body_);
    auto* rows = new QVBoxLayout(body_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    // Header line.
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(Localized::text("名称")));
    name_ = new QLineEdit;
    name_->setMaximumWidth(200);
    header->addWidget(name_);
    header->addStretch(1);
    window_ = new QPushButton;
    // Inside a QDialog, push buttons are auto-default, and Enter in the name field could then open
    // or close the window.
    window_->setAutoDefault(false);
    header->addWidget(window_);
    fullScreen_ = new QToolButton;
    fullScreen_->setText(Localized::text("全屏到"));
    fullScreen_->setPopupMode(QToolButton::InstantPopup);
    fullScreen_->setMenu(new QMenu(fullScreen_));
    header->addWidget(fullScreen_);
    delete_ = iconButton(QStyle::SP_TrashIcon, Localized::text("删除这个屏幕"));
    header->addWidget(delete_);
    rows->addLayout(header);

    // textEdited reports typing only, not setText(). The titles are refreshed after edit(), when
    // the new name is already stored.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&](DisplayConfig& d) { d.name = text; });
        if (context_.displays)
            context_.displays->refreshTitles();
    });
    // The action is chosen from the port's list of open windows at click time, not from the
    // button's text.
    connect(window_, &QPushButton::clicked, this, [this] {
        if (!context_.displays)
            return;
        if (context_.displays->openIDs().contains(id_))
            context_.displays->close(id_);
        else
            context_.displays->open(id_, true);
    });
    // The monitors are read each time the menu opens.
    connect(fullScreen_->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = fullScreen_->menu();
        // Clearing removes the entries of the previous opening, which would otherwise pile up.
        menu->clear();
        // Each entry passes on its position in this list, so fullscreen() receives the index the
        // screen had when the menu opened.
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i)
            menu->addAction(screenName(screens[i], i), this, [this, i] {
                if (context_.displays)
                    context_.displays->fullscreen(id_, i);
            });
    });
    // The window is closed while the settings still hold its display; only then is the display
    // removed.
    connect(delete_, &QToolButton::clicked, this, [this] {
        if (context_.displays)
            context_.displays->close(id_);
        context_.settings.removeDisplay(id_);
    });

    // Languages.
    auto* caption = new QLabel(Localized::text("显示的语言（从上到下）"));
    FormParts::makeSecondary(caption);
    rows->addWidget(caption);
    languages_ = new QVBoxLayout;
    languages_->setSpacing(2);
    rows->addLayout(languages_);
    addLanguage_ = new QToolButton;
    addLanguage_->setText(Localized::text("添加语言"));
    addLanguage_->setPopupMode(QToolButton::InstantPopup);
    addLanguage_->setMenu(new QMenu(addLanguage_));
    // Rebuilt on each opening from the enabled targets the display does not show yet. If the
    // display is gone the menu stays empty.
    connect(addLanguage_->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = addLanguage_->menu();
        menu->clear();
        const std::optional<DisplayConfig> display = context_.settings.display(id_);
        if (!display)
            return;
        for (const TargetLang& target : context_.settings.targets()) {
            if (display->langs.contains(target))
                continue;
            menu->addAction(target.title(), this, [this, target] {
                // Checked again on the click, since the display may have gained this language
                // after the menu was filled; a language is not added twice.
                edit([&](DisplayConfig& d) {
                    if (!d.langs.contains(target))
                        d.langs.append(target);
                });
            });
        }
    });
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(addLanguage_);
    addRow->addStretch(1);
    rows->addLayout(addRow);

    // Source text.
    QList<QPair<QString, QString>> positions;
    // Each segment carries the position's raw value, which comes back through `chosen` and is
    // turned into the enum again.
    for (OriginalPosition p : OriginalPositions::allCases())
        positions.append({OriginalPositions::title(p), OriginalPositions::rawValue(p)});
    original_ = new FormParts::Segmented(positions);
    auto* originalRow = new QHBoxLayout;
    originalRow->addWidget(new QLabel(Localized::text("原文")));
    originalRow->addWidget(original_, 1);
    rows->addLayout(originalRow);
    connect(original_, &FormParts::Segmented::chosen, this, [this](const QString& raw) {
        // A raw value that matches no position changes nothing.
        if (const auto position = OriginalPositions::fromRaw(raw))
            edit([&](DisplayConfig& d) { d.originalPosition = *position; });
    });

    // Style overrides: "" (or 0) stands for following the style.
    auto* overrides = new QHBoxLayout;
    // Takes an untranslated key and translates it itself, so callers must not pass text that is
    // already translated.
    auto picker = [overrides](const char* title, QComboBox* box) {
        overrides->addWidget(new QLabel(Localized::text(title)));
        overrides->addWidget(box);
    };
    alignment_ = new QComboBox;
    alignment_->addItem(Localized::text("跟随样式"), QString());
    alignment_->addItem(Localized::text("居中"), QStringLiteral("center"));
    alignment_->addItem(Localized::text("居左"), QStringLiteral("leading"));
    picker(LOCALIZED_KEY("对齐"), alignment_);
    vertical_ = new QComboBox;
    vertical_->addItem(Localized::text("跟随样式"), QString());
    vertical_->addItem(Localized::text("顶部"), QStringLiteral("top"));
    vertical_->addItem(Localized::text("居中"), QStringLiteral("center"));
    vertical_->addItem(Localized::text("底部"), QStringLiteral("bottom"));
    picker(LOCALIZED_KEY("位置"), vertical_);
    entries_ = new QComboBox;
    // Stored as qint64 like the counts 1 to 6, so that refresh() can select an entry by a value of
    // the same type.
    entries_->addItem(Localized::text("跟随样式"), qint64(0));
    for (qint64 n = 1; n <= 6; ++n)
        entries_->addItem(Localized::counted("%1 句", n, n), n);
    picker(LOCALIZED_KEY("句数"), entries_);
    overrides->addStretch(1);
    rows->addLayout(overrides);
    // Turns the empty item data of the first entry into no value, the stored form of following the
    // style. refresh() does the reverse with value_or().
    auto optionalText = [](const QVariant& data) {
        const QString v = data.toString();
        return v.isEmpty() ? std::optional<QString>() : std::optional<QString>(v);
    };
    // QComboBox emits `activated` only for a choice by the user, so selecting an entry from code
    // does not reach this handler.
    connect(alignment_, &QComboBox::activated, this, [this, optionalText](int i) {
        const auto v = optionalText(alignment_->itemData(i));
        edit([&](DisplayConfig& d) { d.alignment = v; });
    });
    connect(vertical_, &QComboBox::activated, this, [this, optionalText](int i) {
        const auto v = optionalText(vertical_->itemData(i));
        edit([&](DisplayConfig& d) { d.vertical = v; });
    });
    connect(entries_, &QComboBox::activated, this, [this](int i) {
        const qint64 n = entries_->itemData(i).toLongLong();
        // The entry for 3 sentences carries 3 and stores 3; the first entry carries 0 and stores
        // no value.
        edit([&](DisplayConfig& d) { d.maxEntries = n > 0 ? std::optional<qint64>(n) : std::nullopt; });
    });

    newestOnTop_ = new QCheckBox(Localized::text("最新一句显示在最上面"));
    rows->addWidget(newestOnTop_);
    // Unlike `activated`, `toggled` also fires when code sets the box, so this handler relies on
    // refresh() blocking signals. The two margin steppers below need the same.
    connect(newestOnTop_, &QCheckBox::toggled, this, [this](bool on) { edit([&](DisplayConfig& d) { d.newestOnTop = on; }); });

    auto* margins = new QHBoxLayout;
    top_ = new QSpinBox;
    bottom_ = new QSpinBox;
    // The range is set before valueChanged is connected, so it cannot trigger an edit.
    for (QSpinBox* box : {top_, bottom_})
        box->setRange(0, kMaxMargin);
    FormParts::labelStepper(top_, Localized::text("上方留空 %1%"));
    FormParts::labelStepper(bottom_, Localized::text("下方留空 %1%"));
    margins->addWidget(top_);
    margins->addWidget(bottom_);
    margins->addStretch(1);
    rows->addLayout(margins);
    // The setting can hold a fraction the stepper cannot show. A stored 12.5 appears as 12 and
    // stays 12.5 until the user moves the stepper, which then stores a whole number.
    connect(top_, &QSpinBox::valueChanged, this, [this](int v) { edit([&](DisplayConfig& d) { d.topMargin = v; }); });
    connect(bottom_, &QSpinBox::valueChanged, this,
            [this](int v) { edit([&](DisplayConfig& d) { d.bottomMargin = v; }); });

    rows->addWidget(FormParts::note(Localized::text(
        "按屏幕高度的百分比留空，避开投影幕边缘、讲台或摄像机遮挡。内容放不下时会先去掉较早的句子，只剩一句仍放不下就自动缩小字号，保证全部显示在屏幕内。")));

    auto* addressRow = new QHBoxLayout;
    address_ = FormParts::selectable(QString(), true);
    FormParts::makeSecondary(address_);
    // Ignoring the label's width hint keeps a long address from forcing the row wider; the label
    // takes whatever space is left beside the button.
    address_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addressRow->addWidget(address_, 1);
    copy_ = new QPushButton(Localized::text("复制 OBS 地址"));
    copy_->setAutoDefault(false);
    addressRow->addWidget(copy_);
    rows->addLayout(addressRow);
    // The address is worked out again on the click instead of being read from the label.
    connect(copy_, &QPushButton::clicked, this, [this] { FormParts::copyText(address()); });

    // What the row shows: its screen, the targets and the server's address.
    AppSettings& s = context_.settings;
    // The three OBS signals can change the address, displaysChanged the stored values, and
    // targetsChanged the language lines and the add button.
    connect(&s, &AppSettings::obsEnabledChanged, this, &DisplayRow::refresh);
    connect(&s, &AppSettings::obsAllowLANChanged, this, &DisplayRow::refresh);
    connect(&s, &AppSettings::obsPortChanged, this, &DisplayRow::refresh);
    connect(&s, &AppSettings::displaysChanged, this, &DisplayRow::refresh);
    connect(&s, &AppSettings::targetsChanged, this, &DisplayRow::refresh);
    // Windows can also open or close from elsewhere; this keeps the button's text in step.
    if (context_.displays)
        connect(context_.displays, &DisplayWindowsPort::openIDsChanged, this, &DisplayRow::refresh);
    refresh();
}

// Falls back step by step: maker and model, then the system's screen name, then a number counted
// from 1, so index 0 gives "显示器 1". With maker "AB", model "AB 27" stays as it is and model "X27"
// becomes "AB X27". The prefix test is case-sensitive, and trimming removes the stray space when
// either part is empty.
QString DisplayRow::screenName(const QScreen* screen, int index)
{
    const QString maker = screen->manufacturer().trimmed();
    const QString model = screen->model().trimmed();
    // Some monitors repeat the maker in the model name.
    QString name = !maker.isEmpty() && model.startsWith(maker) ? model : (maker + u' ' + model).trimmed();
    if (name.isEmpty())
        name = screen->name().trimmed();
    return name.isEmpty() ? Localized::text("显示器 %1", qint64(index + 1)) : name;
}

// The id is written without braces and in upper case, while QUuid::toString() yields lower case.
QString DisplayRow::address() const
{
    return context_.actions.obsBase() + QStringLiteral("/view?display=") + id_.toString(QUuid::WithoutBraces).toUpper();
}

// Reads the lines from the layout, top to bottom. isVisible() would also drop them whenever an
// enclosing widget is not shown; isHidden() looks at the line's own state.
QList<QWidget*> DisplayRow::languageLines() const
{
    QList<QWidget*> lines;
    for (int i = 0; i < languages_->count(); ++i)
        if (QWidget* w = languages_->itemAt(i)->widget(); w && !w->isHidden())
            lines.append(w);
    return lines;
}

// Changes a copy of the whole display list and stores it back, so the other displays are kept as
// they are. When no display has this id, `change` is not called and nothing is stored. `change`
// runs before edit() returns, which is why callers can capture local variables by reference.
void DisplayRow::edit(const std::function<void(DisplayConfig&)>& change)
{
    QList<DisplayConfig> displays = context_.settings.displays();
    for (DisplayConfig& d : displays) {
        if (d.id == id_) {
            change(d);
            context_.settings.setDisplays(displays);
            return;
        }
    }
}

// Loads the stored display into the controls; without a display it hides the content and leaves
// the old values in them. It may be called at any time after construction and does not write to
// the settings.
void DisplayRow::refresh()
{
    const std::optional<DisplayConfig> display = context_.settings.display(id_);
    body_->setVisible(display.has_value());
    if (!display)
        return;
    const DisplayConfig& d = *display;
    const QList<QWidget*> controls{name_, original_, alignment_, vertical_, entries_, newestOnTop_, top_, bottom_};
    // The blockers last until the function returns and then restore the signals. Without them,
    // showing a stored 12.5 as 12 would write 12 back. QSignalBlocker cannot be copied, so the
    // list holds shared pointers.
    QList<std::shared_ptr<QSignalBlocker>> blocks;
    for (QWidget* w : controls)
        blocks.append(std::make_shared<QSignalBlocker>(w));

    SettingsBinding::setText(name_, d.name);
    // Without a window port the display counts as closed.
    const bool open = context_.displays && context_.displays->openIDs().contains(id_);
    window_->setText(open ? Localized::text("关闭窗口") : Localized::text("打开窗口"));
    refreshLanguages(d);
    original_->setValue(OriginalPositions::rawValue(d.originalPosition));
    // No stored value becomes the empty string, which selects the entry for following the style;
    // for the sentence count below, 0 plays that part.
    SettingsBinding::selectData(alignment_, d.alignment.value_or(QString()));
    SettingsBinding::selectData(vertical_, d.vertical.value_or(QString()));
    SettingsBinding::selectData(entries_, d.maxEntries.value_or(0));
    newestOnTop_->setChecked(d.newestOnTop);
    top_->setValue(wholeMargin(d.topMargin));
    bottom_->setValue(wholeMargin(d.bottomMargin));
    address_->setText(address());
}

// Shows one line per language of the display, in its order, and rebuilds them all when something
// relevant has changed.
void DisplayRow::refreshLanguages(const DisplayConfig& d)
{
    const QList<TargetLang> targets = context_.settings.targets();
    // The add button hides once each enabled target is shown, and also when there are no targets
    // at all.
    bool missing = false;
    for (const TargetLang& t : targets)
        missing = missing || !d.langs.contains(t);
    addLanguage_->setVisible(missing);
    // Skipping an unneeded rebuild keeps the line buttons and their focus while, say, the name is
    // typed. The targets are compared too, because the note about a language that is not enabled
    // depends on them.
    if (d.langs == shownLangs_ && targets == shownTargets_ && languages_->count() == d.langs.size())
        return;
    shownLangs_ = d.langs;
    shownTargets_ = targets;

    // A rebuild can start from a click on one of these very buttons, so the old lines must not be
    // destroyed while that click is still being handled.
    FormParts::clearLater(languages_);
    const qsizetype count = d.langs.size();
    for (qsizetype i = 0; i < count; ++i) {
        const TargetLang lang = d.langs[i];
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        QLabel* title = OutsideText::label(lang.title());
        row->addWidget(title);
        // A language that is no longer a target keeps its line, greyed and with a note, so the
        // user can still move or remove it.
        if (!targets.contains(lang)) {
            FormParts::makeSecondary(title);
            auto* off = new QLabel(Localized::text("（未在「翻译成」里启用）"));
            FormParts::makeSecondary(off);
            row->addWidget(off);
        }
        row->addStretch(1);
        QToolButton* up = arrowButton(Qt::UpArrow);
        QToolButton* down = arrowButton(Qt::DownArrow);
        QToolButton* remove = iconButton(QStyle::SP_DialogDiscardButton, QString());
        remove->setText(QStringLiteral("\u2296"));
        // Text only, so the character set above is shown instead of the icon iconButton() gave the
        // button.
        remove->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The ends of the list cannot move outwards: of three lines, the first has no active up
        // button and the last no active down button. A single line has neither.
        up->setEnabled(i > 0);
        down->setEnabled(i + 1 < count);
        row->addWidget(up);
        row->addWidget(down);
        row->addWidget(remove);
        // The handlers work by position on the list as stored at click time, which may be shorter
        // than when the line was built. Hence each one checks its bounds again; a position out of
        // range leaves the order unchanged.
        const int at = int(i);
        connect(up, &QToolButton::clicked, this, [this, at] {
            edit([&](DisplayConfig& c) {
                if (at > 0 && at < c.langs.size())
                    c.langs.swapItemsAt(at, at - 1);
            });
        });
        connect(down, &QToolButton::clicked, this, [this, at] {
            edit([&](DisplayConfig& c) {
                if (at + 1 < c.langs.size())
                    c.langs.swapItemsAt(at, at + 1);
            });
        });
        connect(remove, &QToolButton::clicked, this, [this, at] {
            edit([&](DisplayConfig& c) {
                if (at < c.langs.size())
                    c.langs.removeAt(at);
            });
        });
        languages_->addWidget(line);
    }
    // The new lines stand above the controls made before them.
    FormParts::focusInLayoutOrder(this);
}
