#include "settingsui/LanguagePacksSection.h"
#include "settingsui/TranslationPieces.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/LanguagePackManager.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

struct LanguagePacksSection::Row {
    QWidget* widget = nullptr;
    QProgressBar* spinner = nullptr;
    QLabel* text = nullptr;
    QPushButton* view = nullptr;
    QLabel* error = nullptr;
    QLabel* command = nullptr;
    QPushButton* action = nullptr;
    QString state;
};

LanguagePacksSection::LanguagePacksSection(SettingsContext& context, LanguagePackManager& packs)
    : QGroupBox(Localized::text("离线语言包")),
      context_(context),
      packs_(packs),
      list_(new QVBoxLayout),
      ticker_(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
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
        if (context_.translator)
            context_.translator->refreshStatus();
    });
    connect(manager, &QPushButton::clicked, this, &LanguagePacksSection::openSoftwareManager);
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &LanguagePacksSection::refresh);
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
    qDeleteAll(rows_);
}

void LanguagePacksSection::openSoftwareManager()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("appstream:")));
}

void LanguagePacksSection::rebuild()
{
    pairs_ = context_.translator ? context_.translator->pairs(context_.settings.targets()) : QList<LangPair>();
    for (Row* r : std::as_const(rows_)) {
        r->widget->hide();
        r->widget->deleteLater();
        delete r;
    }
    rows_.clear();
    for (const LangPair& pair : std::as_const(pairs_)) {
        auto* r = new Row;
        r->widget = new QWidget;
        auto* line = new QHBoxLayout(r->widget);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new QLabel(pair.title));
        line->addStretch();
        r->spinner = new QProgressBar;
        r->spinner->setRange(0, 0);
        r->spinner->setMaximumSize(40, 8);
        r->text = new QLabel;
        r->view = new QPushButton(Localized::text("在软件管理器里查看"));
        r->view->setFlat(true);
        r->error = SettingsForm::caption(QString(), SettingsForm::orange());
        r->error->setMaximumWidth(260);
        r->command = SettingsForm::footnote(QString());
        r->command->setTextInteractionFlags(Qt::TextSelectableByMouse);
        r->action = new QPushButton;
        for (QWidget* w : {static_cast<QWidget*>(r->spinner), static_cast<QWidget*>(r->text),
                           static_cast<QWidget*>(r->view), static_cast<QWidget*>(r->error),
                           static_cast<QWidget*>(r->command), static_cast<QWidget*>(r->action)})
            line->addWidget(w);
        connect(r->view, &QPushButton::clicked, this, &LanguagePacksSection::openSoftwareManager);
        connect(r->action, &QPushButton::clicked, this, [this, pair] { packs_.download(pair); });
        list_->addWidget(r->widget);
        rows_.insert(pair.id, r);
    }
    refresh();
}

void LanguagePacksSection::refresh()
{
    bool ticking = false;
    const qint64 now = packs_.clock().nowMs();
    for (const LangPair& pair : std::as_const(pairs_)) {
        Row* r = rows_.value(pair.id);
        if (!r)
            continue;
        for (QWidget* w : {static_cast<QWidget*>(r->spinner), static_cast<QWidget*>(r->text),
                           static_cast<QWidget*>(r->view), static_cast<QWidget*>(r->error),
                           static_cast<QWidget*>(r->command), static_cast<QWidget*>(r->action)})
            w->hide();
        const std::optional<TranslationAvailability> status = packs_.status(pair);
        if (status == TranslationAvailability::installed) {
            r->state = QStringLiteral("installed");
            r->text->setText(QStringLiteral("✔ ") + Localized::text("已下载"));
            SettingsForm::setColor(r->text, SettingsForm::green());
            r->text->show();
        } else if (status == TranslationAvailability::unsupported) {
            r->state = QStringLiteral("unsupported");
            r->text->setText(Localized::text("系统不支持"));
            SettingsForm::setColor(r->text, SettingsForm::secondary());
            r->text->show();
        } else if (status != TranslationAvailability::supported) {
            r->state = QStringLiteral("unknown");
            r->spinner->show();
        } else if (const std::optional<qint64> start = packs_.startedAtMs(pair.id)) {
            r->state = QStringLiteral("downloading");
            ticking = true;
            r->spinner->show();
            r->text->setText(Localized::text("正在下载… %1", TranslationPieces::elapsed(*start, now)));
            SettingsForm::setColor(r->text, SettingsForm::secondary());
            r->text->show();
            r->view->setVisible(now - *start > 10'000);
        } else if (packs_.isQueued(pair.id)) {
            r->state = QStringLiteral("queued");
            r->text->setText(Localized::text("排队中"));
            SettingsForm::setColor(r->text, SettingsForm::secondary());
            r->text->show();
        } else {
            r->state = QStringLiteral("idle");
            const QString error = packs_.error(pair.id);
            r->error->setText(error);
            r->error->setVisible(!error.isEmpty());
            LanguagePackInstaller* installer = packs_.installer();
            if (installer && !installer->canInstall(pair)) {
                // The system cannot be asked here: the command to run instead.
                r->command->setText(installer->manualInstallLine(pair));
                r->command->setVisible(!r->command->text().isEmpty());
            } else {
                r->action->setText(error.isEmpty() ? Localized::text("下载") : Localized::text("重试"));
                r->action->show();
            }
        }
    }
    if (ticking && !ticker_->isActive())
        ticker_->start();
    else if (!ticking)
        ticker_->stop();
}

LanguagePacksSection::Row* LanguagePacksSection::row(const QString& id) const
{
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
    for (const QLabel* l : {r->text, r->error, r->command})
        if (!l->isHidden())
            parts << l->text();
    if (!r->view->isHidden())
        parts << r->view->text();
    if (!r->action->isHidden())
        parts << r->action->text();
    return parts.join(QStringLiteral(" | "));
}

QPushButton* LanguagePacksSection::actionButton(const QString& id) const
{
    const Row* r = row(id);
    return r ? r->action : nullptr;
}

QPushButton* LanguagePacksSection::viewButton(const QString& id) const
{
    const Row* r = row(id);
    return r ? r->view : nullptr;
}

QStringList LanguagePacksSection::pairIds() const
{
    QStringList ids;
    for (const LangPair& p : pairs_)
        ids << p.id;
    return ids;
}
