#pragma once

#include "display/SceneCache.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>

class SerialQueue;

// The next frame of a fade, mixed on a thread of its own while the main
// thread shows the current one: the earlier pixels at the frame's opacity
// over the new picture, in the part of the window the fade repaints. A frame
// costs its pixels' memory three passes when it is mixed into the window
// (the new picture copied, then the old one read and the result read back
// and written again); mixed ahead, it is a single copy there.
//
// The pictures a frame is mixed from are shared, never drawn into while it
// is mixed (SceneCache::Earlier), so the worker reads them without a lock.
class FadeFrames {
public:
    FadeFrames();
    ~FadeFrames();
    FadeFrames(const FadeFrames&) = delete;
    FadeFrames& operator=(const FadeFrames&) = delete;

    // Asks for the frame at `progress` of the fade (0…1 of its time), which
    // shows `before` at `opacity` over `after` in `region` (window
    // coordinates, inside `area`, the fade's rows). Without a region (a
    // fade's first frame), the worker first finds where `after` differs from
    // `before` in `area` (SceneCache::differences) and mixes the frame
    // there. `key` names what the frame is mixed from: a frame is shown only
    // while the window's picture is the one it was asked for. A frame asked
    // for earlier and not yet taken is dropped.
    void ask(quint64 key, double progress, double opacity, SceneCache::Earlier after, SceneCache::Earlier before,
             std::optional<QRegion> region, const QRect& area);
    // The frame asked for last with `key` is done: mixed, or found to have
    // nothing to mix (an empty region).
    bool finished(quint64 key) const;
    // The progress of the frame asked for last, once it is mixed and when it
    // was asked for with `key`; a negative value otherwise.
    double readyProgress(quint64 key) const;
    // That frame, when it is also at `opacity`: the pixels of its region's
    // bounding rectangle. Null otherwise. Valid until the next ask() or drop().
    const QImage* ready(quint64 key, double opacity) const;
    // The region of the frame asked for last; empty while the worker is
    // still finding it.
    const QRegion& region() const;
    // No frame is wanted any more (the fade ended).
    void drop();
    // Called on the worker's thread whenever a frame is mixed.
    void setReady(std::function<void()> ready) { ready_ = std::move(ready); }
    // Frames shown from the worker's mix since creation (tests and
    // benchmarks count them).
    int shown() const { return shown_; }
    void countShown() { ++shown_; }

private:
    struct Job;
    std::shared_ptr<Job> job_;
    QImage spare_; // the memory of the frames already shown
    std::function<void()> ready_;
    std::unique_ptr<SerialQueue> worker_;
    int shown_ = 0;
};
