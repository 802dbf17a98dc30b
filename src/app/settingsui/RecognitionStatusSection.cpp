/*
 * Shows the hub's status line and latest hint, and turns clicks into calls on the controller or
 * changes to the hub. The widgets hold no state of their own apart from the hint's tab, kept as a
 * property of its button. A change of status, running state, hint or tab leads to refresh, which
 * redraws everything from the hub.
 */
#include "settingsui/RecognitionStatusSection.h"

#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RecognitionStatusSection::RecognitionStatusSection(SettingsContext& context)
    : QGroupBox(Localized::text("状态")),
      context_(context),
      status_(OutsideText::label()),
      run_(new QPushButton),
      hintRow_(new QWidget),
      hint_(OutsideText::label()),
      openTab_(new QPushButton(Localized::text("去下载"))),
      clear_(new QPushButton(Localized::text("清除")))
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    status_->setWordWrap(true);
    top->addWidget(status_, 1);
    top->addWidget(run_);
    layout->addLayout(top);

    auto* hintLayout = new QHBoxLayout(hintRow_);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hint_->setWordWrap(true);
    // Its paths and addresses are copied to be used elsewhere.
    OutsideText::makeSelectable(hint_);
    StatusPalette::show(hint_, StatusPalette::orange);
    hintLayout->addWidget(hint_, 1, Qt::AlignTop);
    openTab_->setDefault(true);
    clear_->setFlat(true);
    hintLayout->addWidget(openTab_, 0, Qt::AlignTop);
    hintLayout->addWidget(clear_, 0, Qt::AlignTop);
    layout->addWidget(hintRow_);

    SubtitleHub& hub = context_.hub;
    connect(run_, &QPushButton::clicked, this, [this] {
        // Decided by the hub's state at the moment of the click, not by the button's text.
        if (context_.hub.running())
            context_.actions.pause();
        else
            context_.actions.start();
    });
    connect(openTab_, &QPushButton::clicked, this, [this] {
        // The tab of the hint as it was drawn; the hint itself stays.
        const QVariant tab = openTab_->property("tab");
        // The property is invalid when the hint names no tab; toInt would turn that into 0, a real
        // number for the cast below.
        if (!tab.isValid())
            return;
        context_.hub.setOpenTab(SettingsTab(tab.toInt()));
        // The tab is chosen first, then the window is shown, raised and given the focus, in case
        // it is hidden or behind others.
        if (QWidget* w = window()) {
            w->show();
            w->raise();
            w->activateWindow();
        }
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        // Hint and tab are separate values in the hub and both must go, or the old tab would be
        // left for the next hint.
        context_.hub.setHint(std::nullopt);
        context_.hub.setHintTab(std::nullopt);
    });
    connect(&hub, &SubtitleHub::statusChanged, this, &RecognitionStatusSection::refresh);
    connect(&hub, &SubtitleHub::runningChanged, this, &RecognitionStatusSection::refresh);
    connect(&hub, &SubtitleHub::hintChanged, this, &RecognitionStatusSection::refresh);
    connect(&hub, &SubtitleHub::hintTabChanged, this, &RecognitionStatusSection::refresh);
    refresh();
}

bool RecognitionStatusSection::hintShown() const
{
    // Asks for the row's own flag. isVisible would also be false whenever the tab or window around
    // it is not on screen.
    return !hintRow_->isHidden();
}

void RecognitionStatusSection::refresh()
{
    const SubtitleHub& hub = context_.hub;
    status_->setText(hub.status());
    run_->setText(hub.running() ? Localized::text("暂停") : Localized::text("开始"));
    const std::optional<QString>& hint = hub.hint();
    hintRow_->setVisible(hint.has_value());
    hint_->setText(hint.value_or(QString()));
    const std::optional<SettingsTab> tab = hub.hintTab();
    openTab_->setVisible(tab.has_value());
    // Stored as an int, as the click handler reads it. An invalid QVariant removes the property,
    // so no tab from an earlier hint is left behind.
    openTab_->setProperty("tab", tab ? QVariant(int(*tab)) : QVariant());
}
