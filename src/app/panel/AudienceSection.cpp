/*
 * Shows the languages in production, the viewer counts and the viewers' language requests in one
 * group box. Changes from the hub and the settings go to pace_, which calls refresh(); refresh()
 * then reads the current state afresh instead of taking values from the signals. The static
 * functions turn that state into strings or an ordered list without touching the widgets. Request
 * rows are keyed by the language's raw value, built by makeRow() and filled by the same lambda
 * whether new or kept.
 */
#include "panel/AudienceSection.h"

#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "panel/PanelActions.h"
#include "settings/AppSettings.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// QMap iterates in key order and the sort is stable, so languages with equal counts stay in key
// order and do not swap places between refreshes. Counts 2, 5, 2 for keys a, b, c give b, a, c.
QList<std::pair<TargetLang, int>> byCountDescending(const QMap<TargetLang, int>& counts)
{
    QList<std::pair<TargetLang, int>> pairs;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        pairs.append({it.key(), it.value()});
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return pairs;
}

QLabel* secondary(QWidget* parent)
{
    QLabel* label = OutsideText::label(QString(), parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

AudienceSection::AudienceSection(PanelContext& context, QWidget* parent)
    : QGroupBox(Localized::text("观众与语言"), parent)
    , c_(context)
    , requestLayout_(new QVBoxLayout)
    , requestRows_(requestLayout_)
{
    auto* column = new QVBoxLayout(this);
    auto* activeRow = new QHBoxLayout;
    activeRow->addWidget(new QLabel(Localized::text("正在翻译"), this));
    activeRow->addStretch(1);
    active_ = secondary(this);
    activeRow->addWidget(active_);
    column->addLayout(activeRow);

    viewerRow_ = new QWidget(this);
    auto* viewerLayout = new QHBoxLayout(viewerRow_);
    viewerLayout->setContentsMargins(0, 0, 0, 0);
    viewerLayout->addWidget(new QLabel(Localized::text("观众在看"), viewerRow_));
    viewerLayout->addStretch(1);
    viewers_ = secondary(viewerRow_);
    viewerLayout->addWidget(viewers_);
    column->addWidget(viewerRow_);
    column->addLayout(requestLayout_);

    const auto changed = [this] { pace_.changed(); };
    connect(&c_.hub, &SubtitleHub::activeLangsChanged, this, changed);
    connect(&c_.hub, &SubtitleHub::viewerLangsChanged, this, changed);
    connect(&c_.hub, &SubtitleHub::requestsChanged, this, changed);
    connect(&c_.settings, &AppSettings::targetsChanged, this, changed);
    // The signals report later changes only, so the first fill is done here directly, once the
    // labels and the viewer row that refresh() writes to exist.
    refresh();
}

// Walks targets rather than active because a QSet has no fixed order. An active language that is
// missing from targets is not shown.
QString AudienceSection::activeText(const QList<TargetLang>& targets, const QSet<TargetLang>& active)
{
    QStringList labels;
    for (const TargetLang& t : targets) {
        if (active.contains(t))
            labels.append(t.shortLabel());
    }
    return labels.isEmpty() ? Localized::text("暂停（没人在看）") : labels.join(u' ');
}

QString AudienceSection::viewerText(const QMap<TargetLang, int>& viewers)
{
    QStringList parts;
    for (const auto& [lang, count] : byCountDescending(viewers))
        parts.append(lang.shortLabel() + u' ' + QString::number(count));
    return parts.join(QStringLiteral(" · "));
}

QList<TargetLang> AudienceSection::requestLangs(const QMap<TargetLang, int>& requests)
{
    QList<TargetLang> langs;
    for (const auto& pair : byCountDescending(requests))
        langs.append(pair.first);
    return langs;
}

void AudienceSection::refresh()
{
    const QList<TargetLang> targets = c_.settings.targets();
    active_->setText(activeText(targets, c_.hub.activeLangs()));
    const QMap<TargetLang, int>& viewers = c_.hub.viewerLangs();
    viewerRow_->setVisible(!viewers.isEmpty());
    viewers_->setText(viewerText(viewers));

    const QMap<TargetLang, int>& requests = c_.hub.requests();
    // At the limit the requests stay listed but their buttons are disabled; dropping a target
    // enables them again through targetsChanged.
    const bool canAdd = targets.size() < maxTargets;
    QStringList ids;
    for (const TargetLang& lang : requestLangs(requests))
        ids.append(lang.rawValue());
    // Finds the label and the button by type, so a row must keep one of each: a second one added
    // in makeRow() could be picked instead.
    const auto fill = [&](QWidget* row, const QString& id) {
        const TargetLang lang(id);
        const int asked = requests.value(lang, 0);
        row->findChild<QLabel*>()->setText(Localized::counted("%1 · %2 人请求", asked, lang.title(), asked));
        row->findChild<QPushButton*>()->setEnabled(canAdd);
    };
    requestRows_.reconcile(
        ids,
        [&](const QString& id) {
            QWidget* row = makeRow(TargetLang(id));
            fill(row, id);
            return row;
        },
        fill);
}

QWidget* AudienceSection::makeRow(const TargetLang& lang)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("request-") + lang.rawValue());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(row));
    layout->addStretch(1);
    auto* on = new QPushButton(Localized::text("开启"), row);
    // Captures lang by value: refresh() passes a temporary that is gone long before a click.
    connect(on, &QPushButton::clicked, this, [this, lang] { c_.actions.setTarget(lang, true, false); });
    layout->addWidget(on);
    return row;
}
