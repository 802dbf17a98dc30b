/*
 * Shows the controls of one input track and passes each edit to a callback instead of storing it.
 * A user action sends write_ the track id and a small change function; setTrack() then shows
 * whatever value the owner hands back. The device list arrives separately through setDevices(),
 * and both routes meet in refreshDevice(), which needs the track and the list together. The hub's
 * running flag and status texts decide whether the level and status lines appear.
 */
#include "settingsui/ExtraTrackRow.h"

#include "audio/SpeechLanguages.h"
#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settingsui/ChannelPicker.h"
#include "system/LevelBar.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/SpeechLanguagePicker.h"
#include "system/StatusPalette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// context is held by reference and must outlive the row. Its speechLanguages pointer must be set,
// since it is dereferenced here without a check. The level bar's callback keeps its own copy of
// the id.
ExtraTrackRow::ExtraTrackRow(SettingsContext& context, const InputTrack& track, Write write,
                             std::function<void(const QUuid&)> remove)
    : context_(context),
      track_(track),
      write_(std::move(write)),
      enabled_(new QCheckBox),
      name_(new QLineEdit),
      remove_(new QToolButton),
      device_(new QComboBox),
      channel_(new ChannelPicker),
      channelRow_(new QWidget),
      language_(new SpeechLanguagePicker(Localized::text("说话语言"), *context.speechLanguages)),
      levelRow_(new QWidget),
      level_(new LevelBar([&actions = context.actions, id = track.id] { return actions.trackLevel(id); })),
      status_(SettingsForm::caption(QString(), StatusPalette::secondary)),
      dim_(new QGraphicsOpacityEffect(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    name_->setPlaceholderText(Localized::text("这一路的名字（例如「嘉宾」）"));
    // The style's trash icon is the fallback for platforms whose icon theme lacks "user-trash".
    remove_->setIcon(QIcon::fromTheme(QStringLiteral("user-trash"), style()->standardIcon(QStyle::SP_TrashIcon)));
    remove_->setToolTip(Localized::text("删除这一路"));
    remove_->setAutoRaise(true);
    top->addWidget(enabled_);
    top->addWidget(name_, 1);
    top->addWidget(remove_);
    layout->addLayout(top);

    InputDeviceRow::add(layout, device_, channelRow_, channel_);
    layout->addWidget(language_);

    auto* levelLayout = new QVBoxLayout(levelRow_);
    levelLayout->setContentsMargins(0, 0, 0, 0);
    auto* levelLine = new QHBoxLayout;
    levelLine->addWidget(new QLabel(Localized::text("输入电平")));
    levelLine->addWidget(level_, 1);
    levelLayout->addLayout(levelLine);
    levelLayout->addWidget(status_);
    layout->addWidget(levelRow_);
    // The effect covers the whole row, so a disabled track is dimmed but its controls can still be
    // used.
    setGraphicsEffect(dim_);

    // The handlers outlive the `track` argument, so they capture this copy of the id.
    const QUuid id = track.id;
    connect(enabled_, &QCheckBox::toggled, this,
            [this, id](bool on) { write_(id, [on](InputTrack& t) { t.enabled = on; }); });
    // textEdited is sent for typing only, not for setText(), so showing a stored name does not
    // write it back.
    connect(name_, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { write_(id, [text](InputTrack& t) { t.name = text; }); });
    // The default-input entry carries no data and becomes an unset deviceUID. The channel goes
    // back to 0 in the same change, because the old number referred to the previous device and may
    // not exist on the new one.
    connect(device_, &QComboBox::activated, this, [this, id](int index) {
        const QVariant data = device_->itemData(index);
        const std::optional<QString> uid = data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
        write_(id, [uid](InputTrack& t) {
            t.deviceUID = uid;
            t.channel = 0;
        });
    });
    connect(channel_, &QComboBox::activated, this, [this, id](int index) {
        const int channel = channel_->itemData(index).toInt();
        write_(id, [channel](InputTrack& t) { t.channel = channel; });
    });
    connect(language_, &SpeechLanguagePicker::languagePicked, this,
            [this, id](const QString& code) { write_(id, [code](InputTrack& t) { t.language = code; }); });
    connect(remove_, &QToolButton::clicked, this, [id, remove = std::move(remove)] { remove(id); });

    AppSettings& s = context_.settings;
    // Cloud recognition counts only while online mode is on, so a change of either setting has to
    // work out the result again.
    const auto cloud = [this, &s] { language_->setCloudASR(s.onlineMode() && s.cloudASR()); };
    connect(&s, &AppSettings::onlineModeChanged, this, cloud);
    connect(&s, &AppSettings::cloudASRChanged, this, cloud);
    cloud();
    connect(&context_.hub, &SubtitleHub::runningChanged, this, &ExtraTrackRow::refreshRunState);
    connect(&context_.hub, &SubtitleHub::trackStatusChanged, this, &ExtraTrackRow::refreshRunState);

    // Gives the device box its default entry before setTrack() selects in it. The real devices
    // come later from the owner.
    setDevices({});
    setTrack(track);
}

// track_ is replaced first because refreshDevice() and refreshRunState() read it and not the
// argument.
void ExtraTrackRow::setTrack(const InputTrack& track)
{
    track_ = track;
    {
        // setChecked() sends toggled when the state changes, which would write the value just
        // received straight back to the settings.
        const QSignalBlocker block(enabled_);
        enabled_->setChecked(track.enabled);
    }
    {
        const QSignalBlocker block(name_);
        SettingsBinding::setText(name_, track.name);
    }
    language_->setSelection(track.language);
    dim_->setOpacity(track.enabled ? 1.0 : 0.55);
    refreshDevice();
    refreshRunState();
}

// Refilling the box loses its selection, so refreshDevice() restores it from track_. The nested
// blocker there puts back the blocked state it found, so signals stay off until this method ends.
void ExtraTrackRow::setDevices(const std::vector<AudioDevice>& devices)
{
    devices_ = devices;
    const QSignalBlocker block(device_);
    InputDeviceRow::fill(device_, Localized::text("系统默认输入"), devices_);
    refreshDevice();
}

void ExtraTrackRow::refreshDevice()
{
    {
        const QSignalBlocker block(device_);
        SettingsBinding::selectData(device_, track_.deviceUID ? QVariant(*track_.deviceUID) : QVariant());
    }
    // Stays 0 for the default input and for a chosen device that is not in the list. The channel
    // row is shown from two channels up: a count of 8 shows it, while 1 or 0 hides it.
    int count = 0;
    if (track_.deviceUID)
        for (const AudioDevice& d : devices_)
            if (d.uid == *track_.deviceUID)
                count = d.channels;
    const QSignalBlocker block(channel_);
    channel_->setChannels(count);
    channel_->setChannel(int(track_.channel));
    channelRow_->setVisible(count >= 2);
}

// The level is shown only while recognition runs and this track is enabled. The status line needs
// an entry for this track as well, so a text left in the hub does not show on a stopped track.
void ExtraTrackRow::refreshRunState()
{
    const bool live = context_.hub.running() && track_.enabled;
    levelRow_->setVisible(live);
    const auto status = context_.hub.trackStatus().constFind(track_.id);
    const bool hasStatus = live && status != context_.hub.trackStatus().constEnd();
    status_->setVisible(hasStatus);
    if (hasStatus) {
        status_->setText(*status);
        // The leading "●" of the text selects the quiet colour; any other status is shown in
        // orange.
        StatusPalette::show(status_,
                            status->startsWith(QStringLiteral("●")) ? StatusPalette::secondary : StatusPalette::orange);
    }
}

bool ExtraTrackRow::levelShown() const
{
    // isHidden() reads the widget's own flag. isVisible() would also be false whenever a parent or
    // the window is not on screen.
    return !levelRow_->isHidden();
}

QString ExtraTrackRow::statusText() const
{
    return status_->isHidden() ? QString() : status_->text();
}

double ExtraTrackRow::opacity() const
{
    return dim_->opacity();
}
