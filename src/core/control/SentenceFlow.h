#pragma once

#include "audio/SerialRecognizer.h"
#include "audio/SpeechEvent.h"
#include "control/GlossaryState.h"
#include "flow/SubtitleEntry.h"
#include "language/TargetLang.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettings;
class CloudCorrectorPort;
class SpeechLanguagesPort;
class SubtitleHub;
class TranslationManager;

// Where a finished sentence goes after it has been entered, and where a
// sentence goes that only the cloud can recognise. Filled in by the
// application with the cloud operations.
struct CloudHandOff {
    // The cloud correction of an entered sentence, when it is enabled.
    std::function<void(const SubtitleEntry& entry, const std::vector<float>& samples, const QString& asrLanguage)>
        sendToCloud;
    // Recognises a sentence in the cloud and enters it when the reply arrives
    // (`lateBy` as SubtitleEntry keeps it).
    std::function<void(const std::vector<float>& samples, double duration, const QString& code,
                       const std::optional<QString>& speaker, double lateBy)>
        cloudOnlySentence;
};

// The path of every recognised text from every input: the route of the
// track's speaking language, the fixed chain of text steps, the single
// partial line shared by the tracks, and the finished sentence entered into
// the hub, translated and handed to the cloud. Also the receiving end of
// translation. Main thread only.
class SentenceFlow : public QObject {
    Q_OBJECT
public:
    // `glossary` gives the glossary state in force when a text is polished.
    SentenceFlow(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator,
                 SpeechLanguagesPort& speechLangs, CloudCorrectorPort& cloud,
                 std::function<std::shared_ptr<const GlossaryState>()> glossary, CloudHandOff handOff,
                 QObject* parent = nullptr);
    ~SentenceFlow() override;

    // Seconds the partial line of one track holds off the others'.
    static constexpr double partialHold = 2;
    // Seconds before the partial line fades after a cancelled or empty sentence.
    static constexpr double partialFade = 0.7;

    // One recognition event of the track `track`, whose speaking language is
    // `language` (for the main input the settings' main language).
    void process(const SpeechEvent& event, const QUuid& track, const QString& language,
                 const std::optional<QString>& speaker);

    struct Polished {
        QString lang;
        QString text;
        bool operator==(const Polished&) const = default;
    };
    // Script refinement (speaking language "auto" only), glossary corrections,
    // sound-alike corrections, spoken-text cleanup (when on), in this order.
    Polished polish(const QString& lang, const QString& text, const QString& language) const;

    // Arbitrates the one partial line between the tracks.
    void showPartial(const std::optional<QString>& text, const QUuid& owner);

    // Recognises a segment with the extra recogniser of `lang`, in order per track.
    void recognizeExtended(std::vector<float> samples, double duration, const TargetLang& lang, const QUuid& track,
                           const std::optional<QString>& speaker, double lateBy = 0);

    // One translation result (none: failed or given up). A Simplified Chinese
    // result also makes the Traditional Chinese text when that is a target.
    void applyTranslation(const QUuid& id, const TargetLang& target, const std::optional<QString>& text);

    // Simplified to Traditional Chinese with the glossary's Traditional spellings.
    QString traditionalWithTerms(const QString& text) const;

    std::optional<QUuid> partialOwner() const { return partialOwner_; }

    // While the glossary is still loading, finished sentences wait, in
    // order, and the hub says why; they are corrected and entered once it
    // is in force, never with part of it.
    void setGlossaryLoading(bool loading);
    bool holding() const { return !held_.isEmpty(); }
    // "正在加载术语表，句子稍后显示…", shown while sentences wait for the glossary.
    static QString glossaryLoadingHint();

private:
    // The entry steps of a finished sentence; `cloudCode` is the speaking
    // language the sentence was recognised under, `lateBy` the event's.
    void enter(const QString& lang, const QString& text, double duration, const std::vector<float>& samples,
               const std::optional<QString>& speaker, const QString& cloudCode, double lateBy);
    void fadeIfOwnedBy(const QUuid& track);
    // Runs `step` now, or once the glossary is loaded.
    void whenGlossaryLoaded(std::function<void()> step);
    // The same for a step of a recognised sentence: the event (with its
    // audio) is copied only when the step has to wait.
    void whenGlossaryLoaded(const SpeechEvent& event, std::function<void(const SpeechEvent&)> step);

    AppSettings& settings_;
    SubtitleHub& hub_;
    TranslationManager& translator_;
    SpeechLanguagesPort& speechLangs_;
    CloudCorrectorPort& cloud_;
    std::function<std::shared_ptr<const GlossaryState>()> glossary_;
    CloudHandOff handOff_;

    std::optional<QUuid> partialOwner_;
    qint64 partialTimeMs_ = 0;
    QHash<QUuid, std::shared_ptr<SerialRecognizer>> serial_;
    QSet<QString> warnedOnce_;
    bool glossaryLoading_ = false;
    QList<std::function<void()>> held_;
};
