/*
 * Two widgets for a language pair's download: one offers or retries it, the other shows how long a
 * running one has taken. The row keeps no download state of its own; it runs the callback it was
 * given and changes its look through setError. The timer drives itself, each tick redrawing and
 * scheduling the next until the destructor cancels the pending one.
 */
#include "settingsui/PairDownloadRow.h"

#include "base/Localized.h"
#include "settingsui/GlossaryRows.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/TranslationPieces.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr qint64 kManagerAfterMs = 10'000;
// Also caps the minimum width, so the minimum never exceeds the maximum: a 400 pixel text gives
// min(402, 260) = 260 for both.
constexpr int kErrorMaxWidth = 260;
}

PairDownloadRow::PairDownloadRow(std::function<void()> download, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    error_ = GlossaryRows::caption(QString(), this, 2);
    StatusPalette::show(error_, StatusPalette::orange);
    error_->setMaximumWidth(kErrorMaxWidth);
    layout->addWidget(error_, 0, Qt::AlignVCenter);
    button_ = new QPushButton(this);
    layout->addWidget(button_, 0, Qt::AlignVCenter);
    // The callback runs without a check, so it must not be empty.
    connect(button_, &QPushButton::clicked, this, [download = std::move(download)] { download(); });
    setError(std::nullopt);
}

void PairDownloadRow::setError(const std::optional<QString>& message)
{
    const QString text = message.value_or(QString());
    error_->setText(text);
    // Wide enough for a short message on one line; a long one wraps within the cap.
    error_->setMinimumWidth(std::min(error_->fontMetrics().horizontalAdvance(text) + 2, kErrorMaxWidth));
    // Presence decides, not content: an empty message still counts as a failure and offers the
    // retry.
    error_->setVisible(message.has_value());
    button_->setText(message ? Localized::text("重试") : Localized::text("下载"));
}

PairDownloadTimer::PairDownloadTimer(Clock& clock, qint64 startMs, std::function<void()> openManager, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      startMs_(startMs)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* busy = new QProgressBar(this);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator.
    busy->setRange(0, 0);
    busy->setMaximumSize(40, 8);
    layout->addWidget(busy);
    time_ = OutsideText::label(QString(), this);
    time_->setFont(TranslationPieces::digitsFont(time_->font()));
    StatusPalette::show(time_, StatusPalette::secondary);
    layout->addWidget(time_);
    settings_ = new QPushButton(Localized::text("在软件管理器里查看"), this);
    settings_->setFlat(true);
    settings_->setCursor(Qt::PointingHandCursor);
    QPalette link = settings_->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    settings_->setPalette(link);
    layout->addWidget(settings_);
    connect(settings_, &QPushButton::clicked, this, [open = std::move(openManager)] {
        if (open)
            open();
    });
    // Draws the first text at once and starts the chain; both time_ and settings_ must exist by
    // now.
    tick();
}

PairDownloadTimer::~PairDownloadTimer()
{
    // The pending callback captures this, so it must not outlive the widget; the clock has to
    // outlive both.
    clock_.cancel(timer_);
}

void PairDownloadTimer::tick()
{
    const qint64 now = clock_.nowMs();
    time_->setText(Localized::text("正在下载… %1", TranslationPieces::elapsed(startMs_, now)));
    // Strictly more: at exactly 10,000 ms the button is still hidden, at 10,001 it shows.
    settings_->setVisible(now - startMs_ > kManagerAfterMs);
    timer_ = clock_.schedule(this, 1000, [this] { tick(); });
}
