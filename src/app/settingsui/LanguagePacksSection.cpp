/*
 * Keeps one row per language pair in step with two sources: the translator's availability status
 * and the pack manager's downloads, queue and errors. rebuild() throws the rows away and makes new
 * ones when the set of pairs may have changed, then ends in refresh(), which works on the existing
 * rows and picks the one state each shows. A click on a row's download action goes to the pack
 * manager, whose changed() signal leads back into refresh(). The lookup methods at the end read
 * what refresh() left in the widgets, so they hold no state of their own.
 */
#include "settingsui/LanguagePacksSection.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/LanguagePackManager.h"
#include "settingsui/PairDownloadRow.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// A pair's row: its title, then what its state shows. The download line
// and the download action are the shared pair pieces; the line is made when
// a download begins and goes when it ends.
struct LanguagePacksSection::Row {
    // Parent of the row's other widgets, so deleting this one removes them too.
    QWidget* widget = nullptr;
    // Kept so that refresh() can append the download timer after the row was built.
    QHBoxLayout* line = nullptr;
    QProgressBar* spinner = nullptr;   // the state is not known yet
    QLabel* text = nullptr;            // installed, not offered, waiting
    // Null unless refresh() last found a download running, so readers test it first.
    PairDownloadTimer* running = nullptr;
    QLabel* command = nullptr;         // the command to run where the system cannot be asked
    PairDownloadRow* action = nullptr;
    // An untranslated word set by refresh() together with the widgets it shows.
    QString state;
};

LanguagePacksSection::LanguagePacksSection(SettingsContext& context, LanguagePackManager& packs)
    : QGroupBox(Localized::text("离线语言包")),
      context_(context),
      packs_(packs),
      list_(new QVBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    // The rows get a layout of their own above the buttons, so rebuild() can append to it without
    // disturbing the buttons and the footnote. Adding it here also gives list_ its owner.
    layout->addLayout(list_);
    auto* buttons = new QHBoxLayout;
    auto* refreshButton = new QPushButton(Localized::text("刷新状态"));
    auto* manager = new QPushButton(Localized::text("打开软件管理器"));
    buttons->addWidget(refreshButton);
    buttons->addWidget(manager);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "语言包只需下载一次，之后完全离线翻译。点「下载」后系统会弹出确认框，确认后在后台安装（每个约几十到几百 MB），装好后这里自动变成「已下载」。没有弹出确认框时，可以在软件管理器里安装，或在终端里运行这里显示的命令。")));

    connect(refreshButton, &QPushButton::clicked, this, [this] {
        // The context may come without a translator; the section then has no rows and this button
        // does nothing.
        if (context_.translator)
            context_.translator->refreshStatus();
    });
    connect(manager, &QPushButton::clicked, this, &LanguagePacksSection::openSoftwareManager);
    // Signals that can alter which pairs exist go to rebuild(); those that alter only a pair's
    // condition go to the cheaper refresh(), which keeps the widgets.
    connect(&context_.settings, &AppSettings::targetsChanged, this, &LanguagePacksSection::rebuild);
    connect(&context_.settings, &AppSettings::sourceModeChanged, this, &LanguagePacksSection::rebuild);
    if (context_.translator) {
        connect(context_.translator, &TranslationManager::statusChanged, this, &LanguagePacksSection::refresh);
        connect(context_.translator, &TranslationManager::lanesChanged, this, &LanguagePacksSection::rebuild);
    }
    connect(&packs_, &LanguagePackManager::changed, this, &LanguagePacksSection::refresh);
    rebuild();
}

LanguagePacksSection::~LanguagePacksSection()
{
    // Frees just the Row structs; their widgets are children of the section and go with it.
    qDeleteAll(rows_);
}

void LanguagePacksSection::openSoftwareManager()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("appstream:")));
}

void LanguagePacksSection::rebuild()
{
    // Without a translator the list is empty, so the old rows go and no new ones come.
    pairs_ = context_.translator ? context_.translator->pairs(context_.settings.targets()) : QList<LangPair>();
    for (Row* r : std::as_const(rows_)) {
        // deleteLater() waits for the event loop, so the old row is hidden at once or it would
        // still show beside its replacement. The struct owns no widgets and can be deleted
        // straight away.
        r->widget->hide();
        r->widget->deleteLater();
        delete r;
    }
    rows_.clear();
    for (const LangPair& pair : std::as_const(pairs_)) {
        auto* r = new Row;
        r->widget = new QWidget;
        r->line = new QHBoxLayout(r->widget);
        r->line->setContentsMargins(0, 0, 0, 0);
        r->line->setSpacing(6);
        r->line->addWidget(OutsideText::label(pair.title));
        r->line->addStretch();
        r->spinner = new QProgressBar;
        // An empty range makes the bar an endless busy indicator, as no progress is known.
        r->spinner->setRange(0, 0);
        r->spinner->setMaximumSize(40, 8);
        r->text = OutsideText::label();
        r->command = SettingsForm::footnote(QString());
        // Lets the user copy the command into a terminal.
        r->command->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The pair is captured by value, since the button outlives this loop and pairs_ may be
        // replaced.
        r->action = new PairDownloadRow([this, pair] { packs_.download(pair); });
        for (QWidget* w : {static_cast<QWidget*>(r->spinner), static_cast<QWidget*>(r->text),
                           static_cast<QWidget*>(r->command), static_cast<QWidget*>(r->action)})
            r->line->addWidget(w);
        list_->addWidget(r->widget);
        rows_.insert(pair.id, r);
    }
    refresh();
}

void LanguagePacksSection::refresh()
{
    // Brings each row up to date from scratch. The order of the tests is the order of precedence:
    // what the status settles comes first, then a running download, a refusal, a place in the
    // queue, and last the offer to download.
    for (const LangPair& pair : std::as_const(pairs_)) {
        Row* r = rows_.value(pair.id);
        if (!r)
            continue;
        // Hiding the four fixed widgets first means a branch has to show only its own. The timer
        // is not among them, as it is removed rather than hidden.
        for (QWidget* w : {static_cast<QWidget*>(r->spinner), static_cast<QWidget*>(r->text),
                           static_cast<QWidget*>(r->command), static_cast<QWidget*>(r->action)})
            w->hide();
        const std::optional<qint64> start = packs_.startedAtMs(pair.id);
        const std::optional<TranslationAvailability> status = packs_.status(pair);
        // A start time counts only while the pack is still reported as supported; once it is
        // installed, the row shows that even if the manager has yet to drop the download.
        const bool downloading = status == TranslationAvailability::supported && start;
        // A timer is kept across refreshes as long as it belongs to the same download. One started
        // at 5000 is replaced when the manager now reports 9000, as after a retry. *start is read
        // only when downloading has shown that it holds a value.
        if (r->running && (!downloading || r->running->startMs() != *start)) {
            r->running->hide();
            r->running->deleteLater();
            r->running = nullptr;
        }
        if (status == TranslationAvailability::installed) {
            r->state = QStringLiteral("installed");
            r->text->setText(QStringLiteral("✔ ") + Localized::text("已下载"));
            StatusPalette::show(r->text, StatusPalette::green);
            r->text->show();
        } else if (status == TranslationAvailability::unsupported) {
            r->state = QStringLiteral("unsupported");
            r->text->setText(Localized::text("系统不支持"));
            StatusPalette::show(r->text, StatusPalette::secondary);
            r->text->show();
        } else if (status != TranslationAvailability::supported) {
            // An empty status also lands here, because an empty optional is unequal to supported.
            r->state = QStringLiteral("unknown");
            r->spinner->show();
        } else if (downloading) {
            r->state = QStringLiteral("downloading");
            if (!r->running) {
                r->running = new PairDownloadTimer(packs_.clock(), *start, &LanguagePacksSection::openSoftwareManager);
                r->line->addWidget(r->running);
                r->running->show();   // the row may be on screen already
            }
        } else if (const QString refusal = packs_.refusal(pair); !refusal.isEmpty()) {
            // Nothing to offer: a download would only be refused.
            r->state = QStringLiteral("unavailable");
            r->text->setText(refusal);
            StatusPalette::show(r->text, StatusPalette::secondary);
            r->text->show();
        } else if (packs_.isQueued(pair.id)) {
            r->state = QStringLiteral("queued");
            r->text->setText(Localized::text("排队中"));
            StatusPalette::show(r->text, StatusPalette::secondary);
            r->text->show();
        } else {
            r->state = QStringLiteral("idle");
            const QString error = packs_.error(pair.id);
            LanguagePackInstaller* installer = packs_.installer();
            if (installer && !installer->canInstall(pair)) {
                // The system cannot be asked here: the command to run instead.
                r->command->setText(installer->manualInstallLine(pair));
                // An installer with no command for the pair leaves the row without this label.
                r->command->setVisible(!r->command->text().isEmpty());
                if (!error.isEmpty()) {
                    // The action, which otherwise carries the error, stays hidden in this branch,
                    // so the error goes into the text label.
                    r->text->setText(error);
                    StatusPalette::show(r->text, StatusPalette::orange);
                    r->text->show();
                }
            } else {
                // Passing no error clears the one from an earlier attempt.
                r->action->setError(error.isEmpty() ? std::nullopt : std::optional<QString>(error));
                r->action->show();
            }
        }
    }
}

LanguagePacksSection::Row* LanguagePacksSection::row(const QString& id) const
{
    // Gives null for an id without a row, which the callers below check.
    return rows_.value(id);
}

QString LanguagePacksSection::state(const QString& id) const
{
    const Row* r = row(id);
    return r ? r->state : QString();
}

QString LanguagePacksSection::statusText(const QString& id) const
{
    const Row* r = row(id);
    if (!r)
        return {};
    QStringList parts;
    // isHidden() tells what refresh() chose for the widget itself; isVisible() would be false for
    // all of them while the section is not on screen.
    for (const QLabel* l : {r->text, r->command})
        if (!l->isHidden())
            parts << l->text();
    if (r->running) {
        parts << r->running->timeLabel()->text();
        if (!r->running->settingsButton()->isHidden())
            parts << r->running->settingsButton()->text();
    }
    if (!r->action->isHidden()) {
        if (!r->action->errorLabel()->isHidden())
            parts << r->action->errorLabel()->text();
        parts << r->action->button()->text();
    }
    return parts.join(QStringLiteral(" | "));
}

QPushButton* LanguagePacksSection::actionButton(const QString& id) const
{
    const Row* r = row(id);
    // The button exists in every state, even when its action is hidden, so a non-null result does
    // not mean a download is offered.
    return r ? r->action->button() : nullptr;
}

QPushButton* LanguagePacksSection::viewButton(const QString& id) const
{
    const Row* r = row(id);
    // Null when no download is running, and the pointer is valid only until refresh() removes the
    // timer.
    return r && r->running ? r->running->settingsButton() : nullptr;
}
