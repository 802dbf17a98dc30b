#include "settingsui/PairDownloadRow.h"

#include "base/Clock.h"
#include "base/Localized.h"
#include "settingsui/GlossaryRows.h"
#include "settingsui/TranslationPieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr qint64 kSettingsAfterMs = 10'000;
}

PairDownloadRow::PairDownloadRow(std::function<void()> download, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    error_ = GlossaryRows::caption(QString(), this, 2);
    GlossaryRows::tint(error_, GlossaryRows::orange);
    layout->addWidget(error_, 1);
    button_ = new QPushButton(this);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [download = std::move(download)] { download(); });
    setError(std::nullopt);
}

void PairDownloadRow::setError(const std::optional<QString>& message)
{
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
    button_->setText(message ? Localized::text("重试") : Localized::text("下载"));
}

PairDownloadTimer::PairDownloadTimer(Clock& clock, qint64 startMs, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      startMs_(startMs)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    time_ = new QLabel(this);
    time_->setFont(TranslationPieces::digitsFont(time_->font()));
    layout->addWidget(time_);
    settings_ = new QPushButton(Localized::text("在系统设置里查看"), this);
    settings_->setFlat(true);
    settings_->setCursor(Qt::PointingHandCursor);
    QPalette link = settings_->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    settings_->setPalette(link);
    layout->addWidget(settings_);
    layout->addStretch(1);
    connect(settings_, &QPushButton::clicked, this, [open = std::move(openSettings)] {
        if (open)
            open();
    });
    tick();
}

PairDownloadTimer::~PairDownloadTimer()
{
    clock_.cancel(timer_);
}

void PairDownloadTimer::tick()
{
    const qint64 now = clock_.nowMs();
    time_->setText(TranslationPieces::elapsed(startMs_, now));
    settings_->setVisible(now - startMs_ > kSettingsAfterMs);
    timer_ = clock_.schedule(this, 1000, [this] { tick(); });
}

LevelMeter::LevelMeter(Clock& clock, std::function<float()> level, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      level_(std::move(level))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    layout->addWidget(bar_);
}

LevelMeter::~LevelMeter()
{
    clock_.cancel(timer_);
}

int LevelMeter::shownValue() const
{
    return bar_->value();
}

void LevelMeter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    clock_.cancel(timer_);
    tick();
}

void LevelMeter::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    clock_.cancel(timer_);
    timer_ = 0;
}

void LevelMeter::tick()
{
    bar_->setValue(int(TranslationPieces::meterFill(level_ ? level_() : 0.0f) * 1000.0 + 0.5));
    timer_ = clock_.schedule(this, intervalMs, [this] { tick(); });
}
