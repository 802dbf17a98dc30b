/*
 * Stacks the recognition sections on one scrolling page and supplies two of them with the audio
 * input devices. The list is read when the page is shown or the input section asks for it, then
 * passed to the main input and the extra tracks. The other sections work from the context and what
 * the constructor gives them.
 */
#include "settingsui/RecognitionTab.h"

#include "audio/AudioDevices.h"
#include "audio/SpeechLanguages.h"
#include "brand/OpenSourceNotices.h"
#include "packs/SpeechPackCatalog.h"
#include "settingsui/AudioInputSection.h"
#include "settingsui/ExtraTracksSection.h"
#include "settingsui/NoticesSection.h"
#include "settingsui/RecognitionOptionsSection.h"
#include "settingsui/RecognitionStatusSection.h"
#include "settingsui/RunSection.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/SpeechPackRow.h"
#include "settingsui/SpeechPacksSection.h"

#include <QVBoxLayout>

RecognitionTab::RecognitionTab(SettingsContext& context)
    : context_(context),
      status_(new RecognitionStatusSection(context)),
      input_(new AudioInputSection(context)),
      tracks_(new ExtraTracksSection(context)),
      packs_(new SpeechPacksSection(context.speechLanguages->packs(),
                                    [](const SpeechPackInfo& pack, SpeechPackStore& store) -> QWidget* {
                                        // The row is made by a callback, so the packs section gets
                                        // its row widget from here.
                                        return new SpeechPackRow(pack, store);
                                    },
                                    SpeechPackCatalog::deviceMemoryGB())),
      options_(new RecognitionOptionsSection(context)),
      run_(new RunSection(context.settings)),
      notices_(new NoticesSection(OpenSourceNotices::current()))
{
    QVBoxLayout* layout = nullptr;
    SettingsForm::scrollingPage(this, &layout);
    // The order here is the order on the page. The casts give the braced list one element type,
    // which its deduction needs.
    for (QWidget* section : {static_cast<QWidget*>(status_), static_cast<QWidget*>(input_),
                             static_cast<QWidget*>(tracks_), static_cast<QWidget*>(packs_),
                             static_cast<QWidget*>(options_), static_cast<QWidget*>(run_),
                             static_cast<QWidget*>(notices_)})
        layout->addWidget(section);
    layout->addStretch();
    connect(input_, &AudioInputSection::refreshRequested, this, &RecognitionTab::refreshDevices);
}

void RecognitionTab::refreshDevices()
{
    // One reading serves both sections, so they offer the same devices; devices() returns that
    // same list.
    devices_ = AudioDevices::inputs();
    input_->setDevices(devices_);
    tracks_->setDevices(devices_);
}

void RecognitionTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshDevices();
}
