/*
 * Builds the translation settings page as one scrolling column and keeps its missing-pack banner
 * current. One LanguagePackManager is shared by the banner, the target languages and the packs
 * section. Four signals lead to refreshBanner(), while show and hide events resume and stop that
 * manager's polling.
 */
#include "settingsui/TranslationTab.h"

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settingsui/LanguagePackManager.h"
#include "settingsui/LanguagePacksSection.h"
#include "settingsui/MissingPacksBanner.h"
#include "settingsui/OnDemandSection.h"
#include "settingsui/OnlineModeSection.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/TargetLanguagesSection.h"
#include "translation/TranslationManager.h"

#include <QHideEvent>
#include <QVBoxLayout>

// packs_ has to be initialised before the banner and the two sections that take a reference to it;
// the member order in the class decides this, not the order of this list.
TranslationTab::TranslationTab(SettingsContext& context)
    : context_(context),
      packs_(new LanguagePackManager(context.settings, *context.translator, context.packInstaller,
                                     context.hub.clock(), this)),
      banner_(new MissingPacksBanner(*packs_)),
      mode_(new OnlineModeSection(context)),
      targets_(new TargetLanguagesSection(context, *packs_)),
      onDemand_(new OnDemandSection(context.settings)),
      packsSection_(new LanguagePacksSection(context, *packs_))
{
    QVBoxLayout* layout = nullptr;
    SettingsForm::scrollingPage(this, &layout);
    for (QWidget* section : {static_cast<QWidget*>(banner_), static_cast<QWidget*>(mode_),
                             static_cast<QWidget*>(targets_), static_cast<QWidget*>(onDemand_),
                             static_cast<QWidget*>(packsSection_)})
        layout->addWidget(section);
    layout->addStretch();

    connect(packs_, &LanguagePackManager::changed, this, &TranslationTab::refreshBanner);
    connect(context_.translator, &TranslationManager::statusChanged, this, &TranslationTab::refreshBanner);
    connect(&context_.settings, &AppSettings::targetsChanged, this, &TranslationTab::refreshBanner);
    connect(&context_.settings, &AppSettings::onlineModeChanged, this, &TranslationTab::refreshBanner);
    // The signals report only later changes, so the first state is set by hand.
    refreshBanner();
}

TranslationTab::~TranslationTab() = default;

void TranslationTab::refreshBanner()
{
    banner_->refresh();
    // Online mode hides the banner even when it is wanted.
    banner_->setVisible(!context_.settings.onlineMode() && banner_->wanted());
}

void TranslationTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    context_.translator->refreshStatus();
    // A restored window also lands here without a stopPolling() before it, so resumePolling() can
    // be called while polling is still on.
    packs_->resumePolling();
}

void TranslationTab::hideEvent(QHideEvent* event)
{
    // Only another tab stops the poller: a minimised window (a hide the
    // window system sends) still sees its downloads finish.
    if (!event->spontaneous())
        packs_->stopPolling();
    QWidget::hideEvent(event);
}
