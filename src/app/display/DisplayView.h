#pragma once

#include "display/SubtitlePainter.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    double pulse() const;

    QUuid id_;
    SubtitleHub& hub_;
    AppSettings& settings_;
    QPointer<DisplayWindowManager> windows_;
    QTimer pulseTimer_;     // drives the listening icon's pulse while it shows
    QElapsedTimer since_;
    int paints_ = 0;
};
