#pragma once

#include "audio/AudioEncoder.h"
#include "base/Clock.h"
#include "cloud/CloudCorrectRequest.h"
#include "cloud/CloudCorrection.h"
#include "control/GlossaryState.h"
#include "flow/SubtitleEntry.h"
#include "language/TargetLang.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccountServicePort;
class AppSettings;
class CloudCorrectorPort;
class SubtitleHub;
class TranslationManager;

// The controller's cloud operations: keeping the cloud corrector configured
// and supplied with the account's token, refreshing the account, offering
// each finished sentence (with context, glossary terms and, when allowed, its
// audio) for correction, applying the reply, and recognising sentences that
// only the cloud can recognise. Main thread only.
class CloudControl : public QObject {
    Q_OBJECT
public:
    // Packs one segment's samples for sending; the result (none when it
    // cannot be encoded) arrives later on the main thread.
    using Encoder = std::function<void(std::vector<float> samples,
                                       std::function<void(std::optional<AudioEncoder::Encoded>)> done)>;
    // AudioEncoder::encode at 16 kHz on a worker thread.
    static Encoder backgroundEncoder();

    // Seconds between the cloud refreshes while the application runs.
    static constexpr double refreshInterval = 300;
    // Seconds beyond the request's time-out before a sentence stops holding
    // back the transcript.
    static constexpr double safetyMargin = 1.5;
    // How old (seconds) an entry may be for a reply to change it.
    static constexpr double correctionMaxAge = 10;

    // Sets the account service's change callback and keeps its custom
    // gateway address equal to the setting from now on.
    CloudControl(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator, CloudCorrectorPort& cloud,
                 AccountServicePort& account, std::function<std::shared_ptr<const GlossaryState>()> glossary,
                 Clock& clock, Encoder encoder = backgroundEncoder(), QObject* parent = nullptr);
    ~CloudControl() override;

    // Hands the corrector the token source (while signed in) and the settings.
    void configureCloud();
    // Refreshes the account, then (in online mode) the corrector's balance.
    // While the account is restoring, the refresh waits for the restore.
    void refreshAccount();
    // The repeating refresh of the corrector's balance (online mode only).
    void startCloudTimer();
    void stopCloudTimer();

    // Offers an entered sentence for cloud correction.
    void sendToCloud(const SubtitleEntry& entry, const std::vector<float>& samples, const QString& asrLanguage);
    // Applies a reply to the entry it was sent for, unless it was edited meanwhile.
    void applyCloud(const QUuid& id, const QString& lang, const QString& sent, const CloudCorrection& reply);
    // Recognises a sentence in a language only the cloud can recognise and
    // enters it when the reply arrives (`lateBy` as SubtitleEntry keeps it).
    void cloudOnlySentence(const std::vector<float>& samples, double duration, const QString& code,
                           const std::optional<QString>& speaker, double lateBy = 0);

    // The targets to request for a sentence in `code`: active, not already in
    // that language, Traditional Chinese made here from Chinese; as engine
    // targets without repeats, in target order.
    QList<TargetLang> cloudTargets(const QString& code) const;
    // The last three non-empty sentences up to `before`, oldest first.
    QStringList cloudContext(const QDateTime& before, const std::optional<QUuid>& excluding) const;
    // Up to 30 glossary terms relevant to the text (the first 30 for "").
    QList<CloudCorrectRequest::Term> cloudTerms(const QString& text) const;
    // The language hint for cloud speech recognition.
    static QString cloudASRCode(const QString& code);

private:
    void copyOverrideBaseURL(const QString& url);
    void scheduleCloudTick();

    AppSettings& settings_;
    SubtitleHub& hub_;
    TranslationManager& translator_;
    CloudCorrectorPort& cloud_;
    AccountServicePort& account_;
    std::function<std::shared_ptr<const GlossaryState>()> glossary_;
    Clock& clock_;
    Encoder encoder_;

    bool warnedCloudOnly_ = false;
    bool refreshAfterRestore_ = false;
    std::optional<Clock::TimerId> cloudTimer_;
};
