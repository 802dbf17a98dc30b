#pragma once

#include "panel/PanelContext.h"

#include <QWidget>

class AudienceSection;
class NoticeSection;
class PictureSection;
class QrSection;
class QVBoxLayout;
class RecentSection;
class ShortcutList;
class StatusSection;
class TemplateSection;

// The control panel's content: a column of sections (live status, audience
// languages, picture, recent sentences with the correction editor,
// announcement, templates, audience QR code, shortcut list). It reads the
// published state and acts through the controller's panel actions. Space
// starts and pauses only while no text field of the panel has focus.
class ControlPanelView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 400;
    static constexpr int minimumHeight = 520;

    ControlPanelView(PanelContext& context, QWidget* parent = nullptr);
    ~ControlPanelView() override;

    StatusSection* status() const { return status_; }
    AudienceSection* audience() const { return audience_; }
    PictureSection* picture() const { return picture_; }
    RecentSection* recent() const { return recent_; }
    NoticeSection* notice() const { return notice_; }
    TemplateSection* templates() const { return templates_; }
    QrSection* qr() const { return qr_; }
    ShortcutList* shortcuts() const { return shortcuts_; }

private:
    void focusMoved(QWidget* now);
    void showTemplates();

    PanelContext& c_;
    StatusSection* status_;
    AudienceSection* audience_;
    PictureSection* picture_;
    RecentSection* recent_;
    NoticeSection* notice_;
    TemplateSection* templates_;
    QrSection* qr_;
    ShortcutList* shortcuts_;
};
