#pragma once

#include "display/FadeFrames.h"
#include "display/SceneCache.h"
#include "display/SubtitlePainter.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppSettings;
class DisplayWindowManager;
class SubtitleHub;

// The content of one display window: decides at every repaint what the
// screen shows (background, announcement, subtitles or the idle hint) and
// draws it with SubtitlePainter. Repaints on the hub members it draws, the
// settings it reads and the manager's transitions; nothing else.
class DisplayView : public QWidget {
    Q_OBJECT
public:
    DisplayView(const QUuid& id, SubtitleHub& hub, AppSettings& settings, DisplayWindowManager& windows,
                QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    // What the screen shows now.
    SubtitlePainter::Scene scene() const;
    // Repaints since creation (tests check what triggers one).
    int paintCount() const { return paints_; }
    // The area the last repaint covered.
    const QRegion& paintedRegion() const { return painted_; }
    // Times the scene was laid out and drawn anew (a repaint of an unchanged
    // scene copies the last picture).
    int renderCount() const { return cache_.renders(); }
    // The counts of the lines' pictures: drawn in all, and drawn ahead on
    // the worker rather than at a repaint.
    const SubtitlePainter::LinePictures& lines() const { return cache_.lines(); }
    // True while the previous picture fades out after entries arrived or
    // left, or the live line appeared or went.
    bool fading() const { return fadeTimer_.isActive(); }
    // True while a change made with no fade running waits for its lines'
    // pictures from the worker (a frame's time at most) to be repainted.
    bool changeWaiting() const { return !aheadArea_.isEmpty(); }
    // The opacity of the fading picture in the last repaint (0 when none faded).
    double fadeOpacity() const { return shownOpacity_; }
    // The idle hint icon's pulse step in the last repaint.
    double shownPulse() const { return shownPulse_; }
    // Fade frames shown as the worker mixed them ahead (the others are mixed
    // at their repaint).
    int fadeFramesMixedAhead() const { return frames_.shown(); }
    // The fade's time moves one frame at each of its frames, however late
    // they come, rather than with the clock: a machine too busy to keep the
    // frames' pace still shows every frame (tests that look at each frame).
    void setFadeTimeByFrames(bool byFrames) { fadeTimeByFrames_ = byFrames; }

    static constexpr int kFadeMs = 180;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The view draws pictures only, with pens of its own: the painter takes
    // none of the widget's pen, background and font, which cost a look-up
    // of the palette, the active window and the screen's resolution at
    // every frame.
    void initPainter(QPainter* painter) const override;
    // A frame of the fade (a timer of the view's own: one event a frame).
    void timerEvent(QTimerEvent* event) override;

private:
    void refresh();
    // Narrows the fade's area to where the new picture (drawn) differs from
    // the old one; ends the fade when they are the same.
    void measureFade();
    // The fade repaints `region` from now on (where the pictures differ, as
    // measured here or on the fade's worker); false when it is empty: the
    // fade ended.
    bool useMeasure(const QRegion& region);
    // Stops the fade; the old picture's memory serves the next one.
    void endFade();
    // The fade's eased progress at `progress` of its time.
    static double eased(double progress);
    // The frame to show at `progress` of the fade's time: `progress`, or the
    // end (1) once the old picture no longer shows in a frame.
    static double frameProgress(double progress);
    // What names the picture last put together, for the frames mixed from it.
    quint64 pictureKey() const;
    // Asks the fade's worker for the frame at `progress` of the fade, at
    // `opacity`, mixed from that picture in `region` (without one, the worker
    // measures it first); false when the picture cannot be handed over (not
    // at one device pixel per point, or stale).
    bool askFrame(double progress, double opacity, std::optional<QRegion> region);
    // The fade's frame at `opacity` as the worker mixed it from that picture
    // for the fade's region; null when there is none.
    const QImage* mixedFrame(double opacity) const;
    // Repaints the area of the changes waiting for their lines' pictures.
    void showAhead();
    double pulse() const;
    // What the fade is keyed to: the shown entries' ids and whether a live line shows.
    static QList<QUuid> fadeKey(const SubtitlePainter::Scene& scene);

    QUuid id_;
    SubtitleHub& hub_;
    AppSettings& settings_;
    QPointer<DisplayWindowManager> windows_;
    QTimer pulseTimer_;     // drives the listening icon's pulse while it shows
    QElapsedTimer since_;
    int paints_ = 0;
    SubtitlePainter::Scene shown_;      // the scene of the last refresh
    QList<QUuid> shownKey_;
    QBasicTimer fadeTimer_;
    QElapsedTimer fadeClock_;
    bool fadeTimeByFrames_ = false;
    double fadeValue_ = 0; // the fade's eased progress at its last frame, 0…1
    double fadeProgress_ = 0; // and its progress in time then
    int fadeTicks_ = 0; // frames of the fade so far
    int askedAt_ = -1; // the frame after which the next one was asked for
    bool mixing_ = false; // the tick's frame waits for the worker's mix
    bool heldChanges_ = false; // the last tick left the changes made meanwhile for the next
    bool holding_ = false; // the next repaint shows the fade alone, from the picture the screen has
    FadeFrames frames_; // the fade's next frame, mixed ahead
    SceneCache::Earlier previous_; // what fadeArea_ showed before, fading out
    QRect fadeArea_; // the rows of the change
    QRegion fadeRegion_; // the part of them a frame of the fade repaints
    bool fadeMeasured_ = true; // fadeRegion_ narrowed to where the pictures differ
    // The area of a fade cut short, or of a change made while the fade ran,
    // repainted with the next frame.
    QRegion fadeLeft_;
    // The area of changes made with no fade running, repainted once the
    // worker has drawn their lines, or a frame's time after the first of
    // them at the latest (the repaint then draws the rest itself).
    QRegion aheadArea_;
    QBasicTimer aheadTimer_;
    QRegion painted_;
    double shownOpacity_ = 0;
    double shownPulse_ = -1;
    SceneCache cache_;
};
