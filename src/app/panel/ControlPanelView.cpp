/*
 * Stacks the panel's sections in a scrolling column and keeps two things in step: whether the
 * templates section is visible and whether the start button's shortcut is active. The sections,
 * except the shortcut list, get the shared context. Focus changes in the whole application arrive
 * through qApp and end in focusMoved(), which compares the focused widget with the text fields of
 * the recent and notice sections and tells the status section's button.
 */
#include "panel/ControlPanelView.h"

#include "panel/AudienceSection.h"
#include "panel/CorrectionEditor.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/NoticeSection.h"
#include "panel/PictureSection.h"
#include "panel/QrSection.h"
#include "panel/RecentSection.h"
#include "panel/ShortcutList.h"
#include "panel/StatusSection.h"
#include "panel/TemplateSection.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

ControlPanelView::ControlPanelView(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , c_(context)
{
    setMinimumSize(minimumWidth, minimumHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The form is resized with the viewport; the column needs this because there is no horizontal
    // bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    status_ = new StatusSection(c_, form);
    audience_ = new AudienceSection(c_, form);
    picture_ = new PictureSection(c_, form);
    recent_ = new RecentSection(c_, form);
    notice_ = new NoticeSection(c_, form);
    templates_ = new TemplateSection(c_, form);
    qr_ = new QrSection(c_, form);
    shortcuts_ = new ShortcutList(form);
    for (QWidget* section : std::initializer_list<QWidget*>{status_, audience_, picture_, recent_, notice_,
                                                            templates_, qr_, shortcuts_})
        column->addWidget(section);
    column->addStretch(1);
    scroll->setWidget(form);

    connect(&c_.settings, &AppSettings::templatesChanged, this, &ControlPanelView::showTemplates);
    showTemplates();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    // Focus may already be somewhere, and the signal reports only later moves. This must come
    // after the sections are created, since focusMoved() uses three of them.
    focusMoved(QApplication::focusWidget());
}

ControlPanelView::~ControlPanelView()
{
    // The application outlives the panel, and its focus moves while the
    // panel's widgets go (a focused one clears the focus as it goes): that
    // must not reach a panel already going.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void ControlPanelView::showTemplates()
{
    templates_->setVisible(!c_.settings.templates().isEmpty());
}

// A null now means that no widget of the application has focus; it counts as not typing, so the
// shortcut is active. For any other value recent_->editor() must not be null.
void ControlPanelView::focusMoved(QWidget* now)
{
    const bool typing = now && (now == recent_->editor()->field() || now == notice_->field());
    status_->startButton()->setShortcutActive(!typing);
}
