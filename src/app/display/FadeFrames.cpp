#include "display/FadeFrames.h"

#include "base/SerialQueue.h"

#include <QPainter>

#include <atomic>
#include <utility>

struct FadeFrames::Job {
    quint64 key = 0;
    double progress = 0;
    double opacity = 0;
    SceneCache::Earlier after;
    SceneCache::Earlier before;
    QRegion region; // the worker's to set until done when `measure`
    bool measure = false;
    QRect area;
    QImage memory; // what the frame is mixed into, at least its size
    QImage image; // the frame, over that memory: the worker's alone until done
    std::atomic<bool> wanted{true}; // cleared when the frame is no longer needed
    std::atomic<bool> done{false};
};

FadeFrames::FadeFrames() = default;

FadeFrames::~FadeFrames()
{
    drop();
    // The worker's thread ends once the frame in its hands is mixed.
    worker_.reset();
}

void FadeFrames::ask(quint64 key, double progress, double opacity, SceneCache::Earlier after,
                     SceneCache::Earlier before, std::optional<QRegion> region, const QRect& area)
{
    drop();
    auto job = std::make_shared<Job>();
    job->key = key;
    job->progress = progress;
    job->opacity = opacity;
    job->after = std::move(after);
    job->before = std::move(before);
    job->measure = !region;
    job->region = region.value_or(QRegion());
    job->area = area;
    // The memory of the frames shown before, whatever their size: fresh
    // memory faults on every page at first touch, which costs more than the
    // mix, and memory given back costs the main thread its unmapping.
    job->memory = std::exchange(spare_, QImage());
    if (!worker_)
        worker_ = std::make_unique<SerialQueue>(QStringLiteral("fade frames"), SerialQueue::Kind::ahead);
    worker_->async([job, ready = ready_] {
        if (job->measure && job->wanted.load(std::memory_order_acquire))
            job->region = SceneCache::differences(job->after, job->before, job->area);
        if (job->wanted.load(std::memory_order_acquire) && !job->region.isEmpty()) {
            const QRect bounds = job->region.boundingRect();
            const qsizetype bytesPerLine = qsizetype(bounds.width()) * qsizetype(sizeof(QRgb));
            if (job->memory.sizeInBytes() < bytesPerLine * bounds.height())
                job->memory = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
            job->image = QImage(job->memory.bits(), bounds.width(), bounds.height(), bytesPerLine,
                                QImage::Format_ARGB32_Premultiplied);
            // As the window's repaint mixes it: the new picture in place,
            // then the old one over it.
            QPainter painter(&job->image);
            painter.translate(-bounds.topLeft());
            painter.setClipRegion(job->region);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            job->after.draw(painter, job->area);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setOpacity(job->opacity);
            job->before.draw(painter, job->area);
        }
        // The pictures go back to the main thread's alone.
        job->after = SceneCache::Earlier();
        job->before = SceneCache::Earlier();
        job->done.store(true, std::memory_order_release);
        if (ready && job->wanted.load(std::memory_order_acquire))
            ready();
    });
    job_ = std::move(job);
}

bool FadeFrames::finished(quint64 key) const
{
    return job_ && job_->key == key && job_->done.load(std::memory_order_acquire);
}

double FadeFrames::readyProgress(quint64 key) const
{
    return finished(key) && !job_->image.isNull() ? job_->progress : -1;
}

const QImage* FadeFrames::ready(quint64 key, double opacity) const
{
    return readyProgress(key) >= 0 && job_->opacity == opacity ? &job_->image : nullptr;
}

const QRegion& FadeFrames::region() const
{
    static const QRegion none;
    return job_ && (!job_->measure || job_->done.load(std::memory_order_acquire)) ? job_->region : none;
}

void FadeFrames::drop()
{
    if (!job_)
        return;
    job_->wanted.store(false, std::memory_order_release);
    if (job_->done.load(std::memory_order_acquire)) {
        job_->image = QImage();
        spare_ = std::move(job_->memory);
    }
    job_.reset();
}
