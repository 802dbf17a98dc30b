/*
 * Lets the user choose target languages from two grids of check boxes and shows beside each chosen
 * one how its offline language pack stands. A click goes through toggleTarget, which enforces the
 * limit and passes the choice to the settings actions; the grids are then laid out again from the
 * stored targets when the settings report a change. The constructor builds one row per language
 * and keeps it in rows_, and layoutRows only moves these rows between the grids. Badges are worked
 * out anew from the settings and the pack manager whenever one of them, or the translator, signals
 * a change.
 */
#include "settingsui/TargetLanguagesSection.h"
#include "settingsui/TranslationPieces.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/LanguagePackManager.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "system/StatusPalette.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kColumns = 3;
// The order is the page order of each row's badge stack and also the order of the names in
// refreshBadges. A new page must go into all three at the same place, or rows show the wrong
// badge.
enum BadgePage { none, downloading, download, onlineOnly, installed };

} // namespace

const QList<TargetLang>& TargetLanguagesSection::moreLangs()
{
    // Built on the first call and kept for the process, so the constructor and layoutRows go over
    // the same languages and every language placed has a row.
    static const QList<TargetLang> langs = TranslationPieces::moreLangs();
    return langs;
}

TargetLanguagesSection::TargetLanguagesSection(SettingsContext& context, LanguagePackManager& packs)
    : QGroupBox(Localized::text("翻译成（可多选，最多同时 %1 种）", maxTargets)),
      context_(context),
      packs_(packs),
      main_(new QGridLayout),
      more_(new QGridLayout),
      moreBox_(new QWidget),
      moreToggle_(new QToolButton),
      limit_(SettingsForm::caption(QString(), StatusPalette::orange))
{
    auto* layout = new QVBoxLayout(this);
    main_->setVerticalSpacing(8);
    layout->addLayout(main_);

    moreToggle_->setText(Localized::text("更多语言（%1 种）", moreLangs().size()));
    moreToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    moreToggle_->setArrowType(Qt::RightArrow);
    moreToggle_->setCheckable(true);
    moreToggle_->setAutoRaise(true);
    layout->addWidget(moreToggle_);
    auto* moreLayout = new QVBoxLayout(moreBox_);
    moreLayout->setContentsMargins(0, 0, 0, 0);
    more_->setVerticalSpacing(8);
    moreLayout->addLayout(more_);
    moreLayout->addWidget(SettingsForm::footnote(Localized::text(
        "勾选后自动下载这种语言的离线语言包（会弹出系统确认框），语言旁边显示下载状态。离线翻译用本机的翻译引擎，标「仅在线」的语言本机不支持离线翻译，在线模式下由云端翻译，所有语言都能用。")));
    // Starts closed, in step with the unchecked toggle and its right arrow; from then on the
    // toggled signal keeps both in step.
    moreBox_->hide();
    layout->addWidget(moreBox_);
    connect(moreToggle_, &QToolButton::toggled, this, [this](bool open) {
        moreToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        moreBox_->setVisible(open);
    });

    limit_->hide();
    layout->addWidget(limit_);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "带 🎤 的语言内置识别（中文、粤语、英语、日语、韩语）；其他语言在 设置 › 识别 › 说话语言 里下载语音数据后也能识别说话。说话的语言和目标语言相同时直接显示原文；繁体中文由简体译文自动转换。")));

    QList<TargetLang> all = TargetLang::allCases();
    all.append(moreLangs());
    for (const TargetLang& lang : all) {
        Row r;
        // The row has no parent yet: the layoutRows call at the end of the constructor puts it
        // into a grid, which gives it to that grid's widget.
        r.row = new QWidget;
        auto* rowLayout = new QHBoxLayout(r.row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(6);
        r.box = new QCheckBox(lang.canSpeak() ? lang.title() + QStringLiteral(" 🎤") : lang.title());
        if (lang.canSpeak())
            r.box->setToolTip(Localized::text("也能识别这种语言的说话"));
        rowLayout->addWidget(r.box);

        auto* stack = new QStackedWidget;
        // The pages are added in BadgePage order. This first one is empty and stands for "none".
        stack->addWidget(new QWidget);
        auto* spinner = new QProgressBar;
        // A range of 0 to 0 makes the bar run without an end, as no percentage is shown here.
        spinner->setRange(0, 0);
        spinner->setMaximumSize(40, 8);
        spinner->setToolTip(Localized::text("正在下载离线语言包"));
        stack->addWidget(spinner);
        auto* get = new QPushButton(Localized::text("下载"));
        get->setToolTip(Localized::text("下载这个语言的离线语言包"));
        stack->addWidget(get);
        auto* online = SettingsForm::footnote(Localized::text("仅在线"));
        online->setToolTip(Localized::text("本机不支持这个语言的离线翻译，在线模式下可以用"));
        stack->addWidget(online);
        auto* done = SettingsForm::caption(QStringLiteral("✔"), StatusPalette::green);
        done->setToolTip(Localized::text("离线语言包已下载"));
        stack->addWidget(done);
        // The stack never grows past its size hint, so the badge stays beside the check box and
        // the stretch takes the remaining width.
        stack->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        rowLayout->addWidget(stack);
        rowLayout->addStretch();
        r.badge = stack;
        rows_.insert(lang.rawValue(), r);

        // clicked comes only from the user. setChecked in layoutRows does not raise it, so showing
        // the stored targets cannot call toggleTarget again.
        connect(r.box, &QCheckBox::clicked, this, [this, lang](bool on) { toggleTarget(lang, on); });
        // The missing pairs are looked up at the click, not when the row is built, so the download
        // fits the source language and pack state of that moment.
        connect(get, &QPushButton::clicked, this, [this, lang] { packs_.downloadPairs(packs_.missing(packs_.relevantPairs(lang))); });
    }

    AppSettings& s = context_.settings;
    connect(&s, &AppSettings::targetsChanged, this, &TargetLanguagesSection::layoutRows);
    connect(&s, &AppSettings::onlineModeChanged, this, &TargetLanguagesSection::refreshBadges);
    connect(&s, &AppSettings::sourceModeChanged, this, &TargetLanguagesSection::refreshBadges);
    connect(&s, &AppSettings::sourceExtendedChanged, this, &TargetLanguagesSection::refreshBadges);
    connect(&packs_, &LanguagePackManager::changed, this, &TargetLanguagesSection::refreshBadges);
    // The translator can be null; badges then follow the settings and the pack manager alone.
    if (TranslationManager* t = context_.translator)
        connect(t, &TranslationManager::statusChanged, this, &TargetLanguagesSection::refreshBadges);
    layoutRows();
}

// Takes the state the box has just been clicked to. An earlier warning is cleared first, so it
// lasts only until the next click. Switching off is never refused; switching on is checked against
// the limit and, when offline with a translator, also starts the download of missing packs.
void TargetLanguagesSection::toggleTarget(const TargetLang& lang, bool on)
{
    limit_->hide();
    limit_->clear();
    AppSettings& s = context_.settings;
    if (!on) {
        context_.actions.setTarget(lang, false, true);
        return;
    }
    // A language that is already a target passes even at the limit, since it adds nothing. With
    // maxTargets languages chosen, one more is refused and the stored targets stay as they are.
    if (!s.targets().contains(lang) && s.targets().size() >= maxTargets) {
        limit_->setText(QStringLiteral("⚠ ") + Localized::text("最多同时翻译 %1 种语言，请先关掉不用的语言", maxTargets));
        limit_->show();
        layoutRows();   // the refused box goes back to off
        return;
    }
    context_.actions.setTarget(lang, true, true);
    if (s.onlineMode() || !context_.translator)
        return;
    // The status answer may arrive after the settings window has closed, so the callback holds a
    // guarded pointer and does nothing once the section is gone. The download waits for this
    // answer because missing() depends on the pack states.
    QPointer<TargetLanguagesSection> self(this);
    context_.translator->refreshStatus([self, lang] {
        if (self)
            self->packs_.downloadPairs(self->packs_.missing(self->packs_.relevantPairs(lang)));
    });
}

// Puts each row into its grid and sets each box from the stored targets. Chosen further languages
// follow the listed ones in title order, not in the order of choosing, because the loop goes over
// moreLangs().
void TargetLanguagesSection::layoutRows()
{
    const QList<TargetLang> targets = context_.settings.targets();
    QList<TargetLang> mainLangs = TargetLang::allCases();
    QList<TargetLang> moreLangsLeft;
    for (const TargetLang& lang : moreLangs())
        (targets.contains(lang) ? mainLangs : moreLangsLeft).append(lang);
    const auto place = [this](QGridLayout* grid, const QList<TargetLang>& langs) {
        for (int i = 0; i < langs.size(); ++i) {
            QWidget* row = rows_.value(langs[i].rawValue()).row;
            // Fills row by row: with three columns, the language at index 7 lands in row 2, column
            // 1, both counted from 0.
            grid->addWidget(row, i / kColumns, i % kColumns);
        }
    };
    // Every row leaves both grids before any is placed, so no cell keeps a row that has moved.
    // Removing a row from a grid that does not hold it does nothing.
    for (const Row& r : std::as_const(rows_)) {
        main_->removeWidget(r.row);
        more_->removeWidget(r.row);
    }
    place(main_, mainLangs);
    place(more_, moreLangsLeft);
    for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it) {
        const QSignalBlocker block(it->box);
        it->box->setChecked(targets.contains(TargetLang(it.key())));
    }
    refreshBadges();
}

// The first match wins: a running or queued download hides the "download" offer, and one missing
// pair outweighs others already installed. Languages that are not chosen, and all languages in
// online mode, have no badge.
QString TargetLanguagesSection::badge(const TargetLang& lang) const
{
    const AppSettings& s = context_.settings;
    if (!s.targets().contains(lang) || s.onlineMode())
        return {};
    const QList<LangPair> pairs = packs_.relevantPairs(lang);
    for (const LangPair& pair : pairs)
        if (packs_.isDownloading(pair.id) || packs_.isQueued(pair.id))
            return QStringLiteral("downloading");
    if (!packs_.missing(pairs).isEmpty())
        return QStringLiteral("download");
    // Starts false without pairs, so a language with nothing to translate is not called
    // "onlineOnly". A pair of unknown status also makes it false: one unsupported and one unknown
    // pair give "", one unsupported and one installed pair give "installed".
    bool allUnsupported = !pairs.isEmpty();
    bool anyInstalled = false;
    for (const LangPair& pair : pairs) {
        const std::optional<TranslationAvailability> st = packs_.status(pair);
        allUnsupported = allUnsupported && st == TranslationAvailability::unsupported;
        anyInstalled = anyInstalled || st == TranslationAvailability::installed;
    }
    if (allUnsupported)
        return QStringLiteral("onlineOnly");
    if (anyInstalled)
        return QStringLiteral("installed");
    return {};
}

void TargetLanguagesSection::refreshBadges()
{
    static const QStringList pages{QString(), QStringLiteral("downloading"), QStringLiteral("download"),
                                   QStringLiteral("onlineOnly"), QStringLiteral("installed")};
    for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it) {
        auto* stack = static_cast<QStackedWidget*>(it->badge);
        // The position of the name is the page number: "download" is at index 2, the page with the
        // button. The empty string gives 0, and the stack is then hidden.
        const int page = int(pages.indexOf(badge(TargetLang(it.key()))));
        stack->setCurrentIndex(page);
        stack->setVisible(page != none);
    }
}

QCheckBox* TargetLanguagesSection::check(const TargetLang& lang) const
{
    return rows_.value(lang.rawValue()).box;
}

// Gives the download button whether or not its page is showing. The language must have a row, as
// an unknown one yields a null badge.
QWidget* TargetLanguagesSection::badgeButton(const TargetLang& lang) const
{
    return static_cast<QStackedWidget*>(rows_.value(lang.rawValue()).badge)->widget(download);
}

bool TargetLanguagesSection::inMainGrid(const TargetLang& lang) const
{
    return main_->indexOf(rows_.value(lang.rawValue()).row) >= 0;
}

QString TargetLanguagesSection::limitMessage() const
{
    // Asks isHidden, not isVisible, so the message is also reported while the section itself is
    // not on screen.
    return limit_->isHidden() ? QString() : limit_->text();
}
