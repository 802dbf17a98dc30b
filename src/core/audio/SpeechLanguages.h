#pragma once

#include "base/Clock.h"
#include "audio/SpeechLanguagesPort.h"
#include "language/SourceMode.h"
#include "packs/SpeechPackInfo.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

class SpeechPackStore;

// Decides how each speaking language is recognised (built in, by a speech
// pack's recogniser, after the pack's download, or only in the cloud), keeps
// the extra recognisers once built, starts the downloads a language needs and
// offers the choice lists of the speaking-language pickers. Main thread only; only the
// building of a pack recogniser runs on a worker thread.
class SpeechLanguages final : public SpeechLanguagesPort {
    Q_OBJECT
public:
    // Makes the recogniser of an installed pack from its folder; runs on a
    // worker thread and may throw EngineError.
    using Builder = std::function<std::shared_ptr<ExtraRecognizer>(const SpeechPackInfo&, const QString& folder)>;

    // The runtime recogniser with 2 decoding threads.
    static Builder sherpaBuilder();

    // A pack whose recogniser failed to build is not tried again before this
    // wait, doubled after every further failure up to the longest one.
    static constexpr qint64 firstBackOffMs = 30'000;
    static constexpr qint64 longestBackOffMs = 600'000;

    // `memoryGB`: the machine's memory, which decides the packs offered.
    // `collation`: the interface language, whose order sorts the choices.
    SpeechLanguages(SpeechPackStore& packs, Clock& clock, Builder builder, double memoryGB, QLocale collation,
                    QObject* parent = nullptr);
    ~SpeechLanguages() override;

    Recognition recognition(const QString& code) const override;
    SpeakSupport speak(const TargetLang& lang) const override;
    void recognizer(const TargetLang& lang, RecognizerCompletion completion) override;
    bool isPreparing(const TargetLang& lang) const override;
    void prepare(const TargetLang& lang) override;
    void clearCache() override;

    // Languages an extra recogniser could handle, by title in the interface
    // language's order (equal titles keep catalogue order).
    QList<TargetLang> extendedChoices() const;
    // Speaking-language modes that only the cloud can recognise.
    QList<SourceMode> cloudOnlyChoices() const;
    // The download size in whole MiB of the pack that would serve `lang`;
    // nothing when no pack needs downloading for it.
    std::optional<qint64> downloadMB(const TargetLang& lang) const;

    // The failure of the last recogniser build; cleared when a preparation
    // starts (a download reports its own failure in the pack store's state).
    const std::optional<QString>& lastError() const { return lastError_; }

    // A pack's recogniser could not be built: called once with the message,
    // and again only after the pack has built successfully and failed anew.
    std::function<void(const QString& message)> onBuildFailure;

    SpeechPackStore& packs() { return packs_; }

Q_SIGNALS:
    void lastErrorChanged();

private:
    struct Failure {
        qint64 retryAtMs = 0;
        qint64 backOffMs = 0;
    };

    void finishBuild(const QString& packId, std::shared_ptr<ExtraRecognizer> recognizer, const QString& error);
    void setLastError(std::optional<QString> error);

    SpeechPackStore& packs_;
    Clock& clock_;
    Builder builder_;
    double memoryGB_;
    QLocale collation_;
    std::optional<QString> lastError_;
    QHash<QString, std::shared_ptr<ExtraRecognizer>> cache_;
    // Pack id -> everyone waiting for the build under way.
    QHash<QString, std::vector<RecognizerCompletion>> loading_;
    QHash<QString, Failure> failures_;
};
