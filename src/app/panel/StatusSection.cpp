/*
 * Lays out the panel's status lines and refills each from the shared context when its source
 * reports a change. Status, hint, cloud line and storage trouble are updated directly, while
 * latency, screens and viewers go through numbers_, which calls updateNumbers(). The constructor
 * makes the widgets and connections and then runs each update once, so the lines are filled before
 * a first signal. The context's storage, cloudSource and cloud may be unset and are checked before
 * use.
 */
#include "panel/StatusSection.h"

#include "base/Localized.h"
#include "control/DisplayWindowsPort.h"
#include "cloud/CloudCorrectorPort.h"
#include "flow/SubtitleHub.h"
#include "panel/HintButton.h"
#include "panel/PanelActions.h"
#include "settings/AppSettings.h"
#include "control/StorageTrouble.h"
#include "system/LevelBar.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Makes an empty label in the secondary colour at 85 percent of the usual point size, so 10 points
// become 8.5. Lines that need another colour call StatusPalette::show again afterwards.
QLabel* caption(QWidget* parent)
{
    QLabel* label = OutsideText::label(QString(), parent);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    StatusPalette::show(label, StatusPalette::secondary);
    return label;
}

} // namespace

StatusSection::StatusSection(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , c_(context)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* statusRow = new QHBoxLayout;
    status_ = OutsideText::label(QString(), this);
    // With the horizontal size hint ignored, a long status text cannot widen the panel; the label
    // takes the space left beside the button and wraps.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setWordWrap(true);
    start_ = new HintButton(Localized::text("开始"), QKeySequence(Qt::Key_Space), this);
    start_->setObjectName(QStringLiteral("startPause"));
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(start_);
    column->addLayout(statusRow);
    // The hub is asked at the moment of the click, so the action follows the real state and not
    // the button's title.
    connect(start_, &QPushButton::clicked, this, [this] {
        if (c_.hub.running())
            c_.actions.pause();
        else
            c_.actions.start();
    });

    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(Localized::text("电平"), this));
    // The reader captures a reference to the actions, not this section, so the actions must
    // outlive the level bar.
    level_ = new LevelBar([&actions = c_.actions] { return actions.level(); }, this);
    levelRow->addWidget(level_, 1);
    column->addLayout(levelRow);

    auto* numbers = new QHBoxLayout;
    latency_ = caption(this);
    screens_ = caption(this);
    viewers_ = caption(this);
    numbers->addWidget(latency_);
    numbers->addStretch(1);
    numbers->addWidget(screens_);
    numbers->addSpacing(10);
    numbers->addWidget(viewers_);
    column->addLayout(numbers);

    hintRow_ = new QWidget(this);
    auto* hintLayout = new QHBoxLayout(hintRow_);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hint_ = caption(hintRow_);
    hint_->setWordWrap(true);
    // Its paths and addresses are copied to be used elsewhere.
    OutsideText::makeSelectable(hint_);
    StatusPalette::show(hint_, StatusPalette::orange);
    download_ = new QPushButton(Localized::text("去下载"), hintRow_);
    download_->setObjectName(QStringLiteral("download"));
    hintLayout->addWidget(hint_, 1, Qt::AlignBaseline);
    hintLayout->addWidget(download_, 0, Qt::AlignBaseline);
    column->addWidget(hintRow_);
    connect(download_, &QPushButton::clicked, this, [this] {
        // updateHint() stored this number on the button, so the click opens the tab that belonged
        // to the hint on display, even if the hub has moved on. The value -1 stands for no tab and
        // is passed on as nullopt.
        const int tab = download_->property("tab").toInt();
        c_.hub.setOpenTab(tab >= 0 ? std::optional(SettingsTab(tab)) : std::nullopt);
        if (c_.openSettings)
            c_.openSettings();
    });

    auto* cloudRow = new QHBoxLayout;
    cloudRow->setSpacing(6);
    cloudMark_ = caption(this);
    cloudText_ = caption(this);
    StatusPalette::show(cloudText_, StatusPalette::normal);
    cloudCount_ = caption(this);
    cloudRow->addWidget(cloudMark_);
    cloudRow->addWidget(cloudText_);
    cloudRow->addStretch(1);
    cloudRow->addWidget(cloudCount_);
    column->addLayout(cloudRow);

    // Keychain or settings-file trouble, while it lasts.
    storage_ = caption(this);
    storage_->setObjectName(QStringLiteral("storageTrouble"));
    storage_->setTextFormat(Qt::PlainText);
    storage_->setWordWrap(true);
    StatusPalette::show(storage_, StatusPalette::orange);
    column->addWidget(storage_);
    if (c_.storage)
        connect(c_.storage, &StorageTrouble::changed, this, &StatusSection::updateStorage);

    SubtitleHub& hub = c_.hub;
    connect(&hub, &SubtitleHub::statusChanged, this, &StatusSection::updateStatus);
    connect(&hub, &SubtitleHub::runningChanged, this, &StatusSection::updateStatus);
    // The three signals below only report that a number changed; PacedUpdate decides when
    // updateNumbers() runs.
    const auto paced = [this] { numbers_.changed(); };
    connect(&hub, &SubtitleHub::lastCostChanged, this, paced);
    connect(&hub, &SubtitleHub::webClientsChanged, this, paced);
    connect(&c_.displays, &DisplayWindowsPort::openIDsChanged, this, paced);
    connect(&hub, &SubtitleHub::hintChanged, this, &StatusSection::updateHint);
    connect(&hub, &SubtitleHub::hintTabChanged, this, &StatusSection::updateHint);
    connect(&c_.settings, &AppSettings::onlineModeChanged, this, &StatusSection::updateCloud);
    if (c_.cloudSource)
        connect(c_.cloudSource, &CloudCorrectorPort::changed, this, &StatusSection::updateCloud);
    updateStatus();
    // Called directly rather than through numbers_, so the first values are in place when the
    // constructor returns.
    updateNumbers();
    updateHint();
    updateCloud();
    updateStorage();
}

QString StatusSection::latencyText(double seconds)
{
    const double ms = seconds * 1000;
    // A measured time that is not a finite number, or beyond any real one, has no value to show.
    if (!std::isfinite(ms) || std::abs(ms) >= 1e15)
        return QStringLiteral("—");
    // The cast drops the fraction: 0.2345 seconds is 234.5 ms and shows as 234. The check above
    // also keeps the value inside the range of qint64, outside of which the conversion would be
    // undefined.
    return QString::number(qint64(ms));
}

void StatusSection::updateStatus()
{
    status_->setText(c_.hub.status());
    // The title names what the click handler in the constructor will do in this state.
    start_->setTitle(c_.hub.running() ? Localized::text("暂停") : Localized::text("开始"));
}

void StatusSection::updateNumbers()
{
    latency_->setText(Localized::text("识别 %1 ms", latencyText(c_.hub.lastCost())));
    screens_->setText(Localized::text("屏幕 %1", qsizetype(c_.displays.openIDs().size())));
    viewers_->setText(Localized::text("网页 %1", c_.hub.webClients()));
}

void StatusSection::updateHint()
{
    const std::optional<QString>& hint = c_.hub.hint();
    // The row depends on whether a hint is present, not on its text, so a present but empty hint
    // still shows the row.
    hintRow_->setVisible(hint.has_value());
    hint_->setText(hint.value_or(QString()));
    const std::optional<SettingsTab> tab = c_.hub.hintTab();
    // The button needs a tab to lead to; a hint without one is shown as text alone.
    download_->setVisible(tab.has_value());
    // The tab current when the row was drawn.
    download_->setProperty("tab", tab ? int(*tab) : -1);
}

void StatusSection::updateCloud()
{
    // Without a cloud function a default PanelCloud stands in, and the rest of the method needs no
    // further check.
    const PanelCloud cloud = c_.cloud ? c_.cloud() : PanelCloud{};
    const bool online = c_.settings.onlineMode();
    // Offline, the mark is in the colour of the line it leads: its thin
    // slashed ring in the fainter caption colour would not read at this size.
    StatusPalette::show(
        cloudMark_, online ? (cloud.healthy ? StatusPalette::green : StatusPalette::orange) : StatusPalette::normal);
    // There are three states: offline gives the slashed ring whatever the health, online and
    // healthy the cloud, online and unhealthy the warning sign. The colour above is chosen by the
    // same two conditions, so both have to change together.
    cloudMark_->setText(online ? (cloud.healthy ? QStringLiteral("☁") : QStringLiteral("⚠")) : QStringLiteral("⊘"));
    cloudText_->setText(cloud.statusText);
    // The count is hidden when offline even if corrections were made, and when online while it is
    // still zero.
    const bool count = online && cloud.corrections > 0;
    cloudCount_->setVisible(count);
    cloudCount_->setText(count ? Localized::counted("已修正 %1 句", cloud.corrections, cloud.corrections) : QString());
}

void StatusSection::updateStorage()
{
    // No storage object and no trouble both give an empty text, which hides the line.
    const QString text = c_.storage ? c_.storage->text() : QString();
    storage_->setText(text);
    storage_->setVisible(!text.isEmpty());
}
