/*
 * Lets the operator choose a spoken language and shows whether that choice can be recognised at
 * the moment. A change in the languages or in the pack states leads to rebuild, which refills the
 * list and ends in refreshStatus; a pick, a new error or a change of the download queue needs only
 * refreshStatus. That method derives the whole status area afresh from the route of selection_, so
 * no earlier status has to be remembered. Picks leave through languagePicked, while setSelection
 * takes a value in without emitting it.
 */
#include "settingsui/SpeechLanguagePicker.h"
#include "settingsui/TranslationPieces.h"

#include "audio/SpeechLanguages.h"
#include "base/Localized.h"
#include "language/SourceMode.h"
#include "packs/SpeechPackInfo.h"
#include "packs/SpeechPackStore.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsForm.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

SpeechLanguagePicker::SpeechLanguagePicker(const QString& title, SpeechLanguages& langs, QWidget* parent)
    : QWidget(parent),
      langs_(langs),
      combo_(new QComboBox),
      statusRow_(new QWidget),
      progress_(new QProgressBar),
      status_(OutsideText::label()),
      download_(new QPushButton(Localized::text("下载"))),
      error_(SettingsForm::caption(QString(), StatusPalette::red))
{
    // The members were created without a parent; adding them to these layouts makes them children
    // of the picker (or of statusRow_), which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(title, combo_);
    layout->addLayout(form);

    auto* row = new QHBoxLayout(statusRow_);
    row->setContentsMargins(0, 0, 0, 0);
    // The bar counts in thousandths, as it takes whole numbers while a download reports a
    // fraction.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(160);
    status_->setWordWrap(true);
    QFont small = status_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    status_->setFont(small);
    row->addWidget(progress_);
    row->addWidget(status_, 1);
    row->addWidget(download_);
    layout->addWidget(statusRow_);
    layout->addWidget(error_);

    connect(combo_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = combo_->itemData(index);
        // Separator entries carry an invalid value and must not become the selection.
        if (!value.isValid())
            return;
        selection_ = value.toString();
        refreshStatus();
        Q_EMIT languagePicked(selection_);
    });
    connect(download_, &QPushButton::clicked, this, [this] {
        // The route is looked up at the click, not when the button was shown, so a language that
        // has become ready meanwhile starts no download.
        const Recognition route = langs_.recognition(selection_);
        if (route.kind() == Recognition::Kind::needsDownload) {
            const TargetLang lang = route.lang();
            // After the click has been handled, as the download may report at once.
            QMetaObject::invokeMethod(this, [this, lang] { langs_.prepare(lang); }, Qt::QueuedConnection);
        }
    });
    connect(&langs_, &SpeechLanguagesPort::changed, this, &SpeechLanguagePicker::rebuild);
    connect(&langs_, &SpeechLanguages::lastErrorChanged, this, &SpeechLanguagePicker::refreshStatus);
    // Queued: the store ends a download's task after publishing its last state.
    connect(&langs_.packs(), &SpeechPackStore::statesChanged, this, &SpeechLanguagePicker::rebuild,
            Qt::QueuedConnection);
    connect(&langs_.packs(), &SpeechPackStore::queuedChanged, this, &SpeechLanguagePicker::refreshStatus,
            Qt::QueuedConnection);
    rebuild();
}

QString SpeechLanguagePicker::code(const TargetLang& lang)
{
    return TranslationPieces::speakingCode(lang.rawValue());
}

QString SpeechLanguagePicker::label(const TargetLang& lang) const
{
    // A ready language shows its bare title. One that is not ready shows the size in MB when it is
    // known, else only that a download is needed.
    const SpeakSupport support = langs_.speak(lang);
    if (support.isReady())
        return lang.title();
    if (const std::optional<qint64> mb = langs_.downloadMB(lang))
        return lang.title() + Localized::text("（需下载约 %1 MB）", *mb);
    return lang.title() + Localized::text("（需下载）");
}

void SpeechLanguagePicker::setSelection(const QString& code)
{
    // An unchanged code returns early, so a view may pass its stored value again and again at no
    // cost.
    if (code == selection_)
        return;
    selection_ = code;
    const QSignalBlocker block(combo_);
    SettingsBinding::selectData(combo_, selection_);
    refreshStatus();
}

void SpeechLanguagePicker::setCloudASR(bool on)
{
    if (on == cloudASR_)
        return;
    cloudASR_ = on;
    refreshStatus();
}

void SpeechLanguagePicker::rebuild()
{
    QList<SettingsBinding::Choice> choices;
    // The list has up to three groups: local modes, extended languages, cloud-only modes. A
    // separator is added only before a group that has entries, so none is left at the end.
    for (const SourceMode& mode : SourceMode::localCases())
        choices.append({mode.title(), mode.rawValue()});
    const QList<TargetLang> extended = langs_.extendedChoices();
    if (!extended.isEmpty())
        choices.append({QString(), QVariant(), true});
    for (const TargetLang& lang : extended)
        choices.append({label(lang), code(lang)});
    const QList<SourceMode> cloudOnly = langs_.cloudOnlyChoices();
    if (!cloudOnly.isEmpty()) {
        choices.append({QString(), QVariant(), true});
        for (const SourceMode& mode : cloudOnly)
            choices.append({mode.title() + Localized::text("（云端识别）"), mode.rawValue()});
    }
    const QSignalBlocker block(combo_);
    // In place: a download's progress must not close the list the operator has open.
    SettingsBinding::fill(combo_, choices);
    // Selects again only when refilling has left another entry current. selection_ itself stays as
    // it is even if its entry is gone from the list, since only the operator or the embedding view
    // may change it.
    if (combo_->currentData() != QVariant(selection_))
        SettingsBinding::selectData(combo_, selection_);
    refreshStatus();
}

void SpeechLanguagePicker::refreshStatus()
{
    const Recognition route = langs_.recognition(selection_);
    // Everything is put back to a neutral state first, because each branch below sets only what it
    // needs. The range matters most: the preparing branch sets it to 0..0, and a later download
    // would otherwise still show the busy bar.
    progress_->setRange(0, 1000);
    progress_->hide();
    download_->hide();
    error_->setVisible(false);
    status_->clear();

    // Only needsDownload goes on past the switch. The other kinds return here with the error line
    // hidden, so an error from an earlier download does not appear under a language that needs
    // none.
    switch (route.kind()) {
    case Recognition::Kind::builtIn:
    case Recognition::Kind::extended:
        statusRow_->hide();
        return;
    case Recognition::Kind::cloud:
        if (cloudASR_) {
            statusRow_->hide();
            return;
        }
        status_->setText(Localized::text("现在还没有开启在线模式的云端识别，这种语言暂时不会出字幕。"));
        StatusPalette::show(status_, StatusPalette::orange);
        statusRow_->show();
        return;
    case Recognition::Kind::needsDownload:
        break;
    }

    const TargetLang lang = route.lang();
    const SpeakSupport support = langs_.speak(lang);
    // A pack id is asked for only when the support is of the pack kind; otherwise a default state
    // stands in.
    const SpeechPackStore::State state =
        support.kind() == SpeakSupport::Kind::pack ? langs_.packs().state(support.packId()) : SpeechPackStore::State();
    // The measured download is tested before isPreparing, so a pack with a known fraction shows
    // real progress even while its language also counts as preparing. A fraction of 0.42 puts the
    // bar at 420 of 1000.
    if (support.kind() == SpeakSupport::Kind::pack && !support.installed()
        && state.kind() == SpeechPackStore::State::Kind::downloading) {
        progress_->setValue(int(state.fraction() * 1000));
        progress_->show();
        status_->setText(Localized::text("正在下载 %1", downloadPercent(state.fraction())));
        StatusPalette::show(status_, StatusPalette::secondary);
    } else if (langs_.isPreparing(lang)) {
        progress_->setRange(0, 0);   // spinning
        progress_->show();
        status_->setText(Localized::text("正在准备…"));
        StatusPalette::show(status_, StatusPalette::secondary);
    } else {
        status_->setText(Localized::text("%1的语音数据还没有下载，下载一次以后不用联网也能识别。", lang.title()));
        StatusPalette::show(status_, StatusPalette::orange);
        download_->show();
    }
    // The error joins whichever status was chosen above, so a failed download shows its message
    // together with the download button.
    if (const std::optional<QString>& error = langs_.lastError()) {
        error_->setText(*error);
        error_->show();
    }
    statusRow_->show();
}

QString SpeechLanguagePicker::statusText() const
{
    // isHidden is true only after an explicit hide, unlike !isVisible, which would also be true
    // while the window is not on screen.
    return statusRow_->isHidden() ? QString() : status_->text();
}

QString SpeechLanguagePicker::errorText() const
{
    return error_->isHidden() ? QString() : error_->text();
}
