/*
 * Builds a settings page with one editor per output screen and one row per saved template, and
 * keeps both lists in step with the stored settings. Clicks go to context_.actions, to the window
 * manager or into the settings; the page does not patch its own rows after them. Instead
 * displaysChanged and templatesChanged both run refresh(), which reconciles the two RowLists by id
 * text. A template row stores just its id and reads the template again at each use.
 */
#include "settingsui/DisplaysTab.h"

#include "base/Localized.h"
#include "base/TextSpace.h"
#include "display/DisplayWindowManager.h"
#include "language/SourceMode.h"
#include "settings/AppSettings.h"
#include "settingsui/DisplayRow.h"
#include "settingsui/FormParts.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "system/OutsideText.h"
#include "system/StatusPalette.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton* plainButton(const QString& title)
{
    auto* b = new QPushButton(title);
    // Push buttons in a QDialog are auto-default, so Enter in a text field there could press one;
    // this keeps Enter from starting an action.
    b->setAutoDefault(false);
    return b;
}

// One saved template: name and summary, then apply, export and delete.
class TemplateRow : public QWidget {
public:
    // Builds the widgets empty and lets refresh() fill the two labels, so the first display and
    // later updates take the same path.
    TemplateRow(const QUuid& id, SettingsContext& context)
        : id_(id),
          context_(context)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        name_ = OutsideText::label();
        summary_ = FormParts::note(QString());
        column->addWidget(name_);
        column->addWidget(summary_);
        row->addLayout(column, 1);
        auto* apply = plainButton(Localized::text("应用"));
        auto* exportButton = plainButton(Localized::text("导出…"));
        auto* remove = new QToolButton;
        remove->setAutoRaise(true);
        remove->setIcon(remove->style()->standardIcon(QStyle::SP_TrashIcon));
        remove->setObjectName(QStringLiteral("deleteTemplate"));
        row->addWidget(apply);
        row->addWidget(exportButton);
        row->addWidget(remove);
        // The template is looked up at click time, so the action gets the stored version and not
        // the one from when the row was built. If it has been deleted, the click does nothing.
        connect(apply, &QPushButton::clicked, this, [this] {
            if (const auto t = find())
                context_.actions.applyTemplate(*t);
        });
        connect(exportButton, &QPushButton::clicked, this, [this] {
            if (const auto t = find())
                context_.actions.exportTemplate(*t);
        });
        connect(remove, &QToolButton::clicked, this, [this] {
            QList<ProTemplate> templates = context_.settings.templates();
            // Edits a copy; the stored list changes only with the setTemplates() call. Matching by
            // id means that two templates with the same name are not confused.
            templates.removeIf([this](const ProTemplate& t) { return t.id == id_; });
            context_.settings.setTemplates(templates);
        });
        refresh();
    }

    // Also called by the tab for rows it keeps. When the template is gone, the labels stay as they
    // were.
    void refresh()
    {
        if (const auto t = find()) {
            name_->setText(t->name);
            summary_->setText(DisplaysTab::summary(*t));
        }
    }

private:
    // Returns a copy, so the caller's value does not depend on the settings list staying unchanged
    // while an action runs.
    std::optional<ProTemplate> find() const
    {
        for (const ProTemplate& t : context_.settings.templates())
            if (t.id == id_)
                return t;
        return std::nullopt;
    }

    QUuid id_;
    SettingsContext& context_;
    QLabel* name_ = nullptr;
    QLabel* summary_ = nullptr;
};

// The key of both row lists. refresh() and the lookups must use this same form, or rows would not
// be found; QUuid::fromString() turns it back into the id when a row is made.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

DisplaysTab::DisplaysTab(SettingsContext& context)
    : context_(context)
{
    // Filled first without a parent, then placed in the tab through FormParts::scrolling() at the
    // end.
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setSpacing(12);

    // Screens.
    QVBoxLayout* screens = nullptr;
    // section() returns the box and sets the pointer passed to it to the layout that the contents
    // go into.
    QGroupBox* screensBox = FormParts::section(QString(), &screens);
    page->addWidget(screensBox);
    screens->addWidget(FormParts::note(Localized::text(
        "每个输出屏幕是一个独立窗口：可以拖到外接显示器、投影或采集卡输出上全屏显示，也可以在 OBS 里用浏览器源加载它的地址。")));
    auto* buttons = new QHBoxLayout;
    using Kind = DisplayOperations::NewDisplayKind;
    // Runs only during construction. The click handler captures the kind by value, so each button
    // keeps its own after this helper is gone.
    auto adder = [this, buttons](const char* title, Kind kind) {
        QPushButton* b = plainButton(Localized::text(title));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, kind] { context_.actions.addDisplay(kind); });
    };
    adder(LOCALIZED_KEY("新增屏幕"), Kind::numbered);
    adder(LOCALIZED_KEY("每种语言各建一个"), Kind::perLanguage);
    adder(LOCALIZED_KEY("新建聚合屏幕"), Kind::aggregate);
    QPushButton* openAll = plainButton(Localized::text("全部打开"));
    QPushButton* closeAll = plainButton(Localized::text("全部关闭"));
    buttons->addWidget(openAll);
    buttons->addWidget(closeAll);
    buttons->addStretch(1);
    screens->addLayout(buttons);
    // The window manager pointer may be null; both this button and the next then do nothing.
    connect(openAll, &QPushButton::clicked, this, [this] {
        if (context_.displays)
            context_.displays->openAll();
    });
    connect(closeAll, &QPushButton::clicked, this, [this] {
        if (context_.displays)
            context_.displays->closeAll();
    });

    // One section per screen, between the screens section and the templates.
    auto* displayColumn = new QVBoxLayout;
    displayColumn->setSpacing(12);
    page->addLayout(displayColumn);
    // Both row lists must exist before refresh() first runs at the end of the constructor, because
    // it uses them unchecked.
    displayRows_ = std::make_unique<SettingsBinding::RowList>(displayColumn);

    // Templates.
    QVBoxLayout* templates = nullptr;
    page->addWidget(FormParts::section(Localized::text("模板"), &templates));
    auto* saveRow = new QHBoxLayout;
    templateName_ = new QLineEdit;
    templateName_->setPlaceholderText(Localized::text("模板名称，例如：发布会 中→英日"));
    save_ = plainButton(Localized::text("保存当前方案"));
    QPushButton* importButton = plainButton(Localized::text("导入…"));
    saveRow->addWidget(templateName_, 1);
    saveRow->addWidget(save_);
    saveRow->addWidget(importButton);
    templates->addLayout(saveRow);
    // Why the last file was refused, right under the button that chose it.
    importError_ = FormParts::note(QString());
    StatusPalette::show(importError_, StatusPalette::red);
    importError_->setObjectName(QStringLiteral("importError"));
    importError_->setAlignment(Qt::AlignRight);
    // Stays hidden until an import returns a non-empty refusal.
    importError_->hide();
    templates->addWidget(importError_);
    auto* templateColumn = new QVBoxLayout;
    templateColumn->setSpacing(0);
    templates->addLayout(templateColumn);
    templateRows_ = std::make_unique<SettingsBinding::RowList>(templateColumn);
    templates->addWidget(FormParts::note(Localized::text(
        "模板保存说话语言、翻译语言、样式、全部屏幕和已启用的插件包。导出的 .kttemplate 文件可以发给同事导入。")));
    page->addStretch(1);

    // A name of nothing but blanks counts as empty. The direct call below is needed because an
    // untouched field has not sent textChanged, and the button would start enabled.
    auto updateSave = [this] { save_->setEnabled(!TextSpace::trimHorizontal(templateName_->text()).isEmpty()); };
    connect(templateName_, &QLineEdit::textChanged, this, updateSave);
    updateSave();
    connect(save_, &QPushButton::clicked, this, [this] {
        const QString name = TextSpace::trimHorizontal(templateName_->text());
        if (name.isEmpty())
            return;
        context_.actions.saveTemplate(name);
        // Clearing sends textChanged, which disables the save button again.
        templateName_->clear();
    });
    // Three outcomes: no value means cancelled, an empty string means success and hides an earlier
    // message, and any other string is shown as the reason.
    connect(importButton, &QPushButton::clicked, this, [this] {
        const std::optional<QString> refusal = context_.actions.importTemplate();
        if (!refusal)
            return; // cancelled: the last outcome stays
        importError_->setText(*refusal);
        importError_->setVisible(!refusal->isEmpty());
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(FormParts::scrolling(content));

    // Connected before the first fill. Either signal refreshes both lists, so refresh() has to
    // cope with a list that did not change.
    connect(&context_.settings, &AppSettings::displaysChanged, this, &DisplaysTab::refresh);
    connect(&context_.settings, &AppSettings::templatesChanged, this, &DisplaysTab::refresh);
    refresh();
}

// Defined here because the header only forward-declares RowList, and unique_ptr needs the complete
// type to delete it.
DisplaysTab::~DisplaysTab() = default;

// Joins source, targets and screen count. With source title S, target labels A and B and two
// screens, the result is "S → A/B · " followed by the counted text for 2. A template without
// targets leaves nothing between the arrow and the dot.
QString DisplaysTab::summary(const ProTemplate& templ)
{
    // The template's own language wins; the source mode is used when it is unset. The code is then
    // tried as a mode and next as a language, and if neither knows it, the raw code itself is
    // shown.
    const QString code = templ.language.value_or(templ.sourceMode.rawValue());
    QString source = code;
    if (const auto mode = SourceMode::fromRawValue(code))
        source = mode->title();
    else if (const auto lang = TargetLang::matchAny(code))
        source = lang->title();
    QStringList labels;
    for (const TargetLang& t : templ.targets)
        labels << t.shortLabel();
    return source + QStringLiteral(" → ") + labels.join(u'/') + QStringLiteral(" · ")
        + Localized::counted("%1 个屏幕", templ.displays.size(), qint64(templ.displays.size()));
}

// The keyed widget is the section box around the editor, so the DisplayRow is searched for inside
// it. Gives null when the id has no row.
DisplayRow* DisplaysTab::row(const QUuid& id) const
{
    if (QWidget* box = displayRows_->row(idText(id)))
        return box->findChild<DisplayRow*>();
    return nullptr;
}

// Unlike a screen, a template row is itself the keyed widget, so no search inside it is needed.
QWidget* DisplaysTab::templateRow(const QUuid& id) const
{
    return templateRows_->row(idText(id));
}

// Makes both row lists match the settings, in stored order. It can run repeatedly: rows are
// matched by id, not by position.
void DisplaysTab::refresh()
{
    QStringList displayIDs;
    for (const DisplayConfig& d : context_.settings.displays())
        displayIDs << idText(d.id);
    // Only a maker is passed here, so this call pushes no new values into a screen row that
    // already exists.
    displayRows_->reconcile(displayIDs, [this](const QString& id) -> QWidget* {
        QVBoxLayout* layout = nullptr;
        QGroupBox* box = FormParts::section(QString(), &layout);
        layout->addWidget(new DisplayRow(QUuid::fromString(id), context_));
        return box;
    });

    QStringList templateIDs;
    for (const ProTemplate& t : context_.settings.templates())
        templateIDs << idText(t.id);
    // Template rows also get an updater, so a kept row shows a changed name or summary. The
    // static_cast relies on the maker beside it being the only source of rows in this list;
    // TemplateRow has no Q_OBJECT, so qobject_cast is not available for it.
    templateRows_->reconcile(
        templateIDs, [this](const QString& id) -> QWidget* { return new TemplateRow(QUuid::fromString(id), context_); },
        [](QWidget* row, const QString&) { static_cast<TemplateRow*>(row)->refresh(); });
    // Rows made now come last in the order of making: Tab follows the page.
    FormParts::focusInLayoutOrder(this);
}
