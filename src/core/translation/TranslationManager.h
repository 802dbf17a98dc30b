#pragma once

#include "base/Clock.h"
#include "language/TargetLang.h"
#include "text/Glossary.h"
#include "text/GlossaryEngine.h"
#include "translation/TranslationBackend.h"
#include "translation/TranslationLane.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class LanguagePackInstaller;

// A source language the system expects to translate from, with its label.
struct TranslationSource {
    QString language;   // locale language identifier
    QString label;
    bool operator==(const TranslationSource&) const = default;
};

// A language pair as the settings show it.
struct LangPair {
    QString id;       // the pair key
    QString source;   // locale language identifiers
    QString target;
    QString title;    // source label, " → ", target title
    bool operator==(const LangPair&) const = default;
};

// The single translation coordinator: one lane per engine target, term
// shielding around every translation, pair availability and the notices about
// pairs that cannot be translated. Main thread only.
class TranslationManager : public QObject {
    Q_OBJECT

public:
    explicit TranslationManager(TranslationBackend& backend, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~TranslationManager() override;

    TranslationBackend& backend() const { return backend_; }

    // --- Lanes and translation ---------------------------------------------

    // One lane per engine target, in catalogue order.
    const QList<TranslationLane*>& lanes() const { return lanes_; }
    TranslationLane* lane(const TargetLang& target) const;
    // Rebuilds the lanes: catalogue order, "zh-Hant" folded into "zh-Hans",
    // codes outside the catalogue dropped, existing lanes kept.
    void setTargets(const QList<TargetLang>& targets);

    // Every outcome of translate(): the engine target and its text, or nothing
    // when that target gets no translation.
    std::function<void(const QUuid& id, const TargetLang& target, const std::optional<QString>& text)> onResult;
    // One-time notices about pairs that cannot be translated.
    std::function<void(const QString&)> onHint;
    // The missing-pack notice; goes to onHint when unset.
    std::function<void(const QString&)> onMissingPack;

    // The installer of the pairs' packs, when there is one. A pair whose
    // missing packs cannot be downloaded in this version (no verified
    // download) is not counted among the missing ones, and its notice says
    // so rather than sending the operator to a download that is refused.
    void setPackInstaller(const LanguagePackInstaller* installer) { installer_ = installer; }

    // The glossary terms to shield; replaced whenever the glossary changes.
    QList<GlossaryTerm> terms;
    // Further source languages beyond the built-in four.
    QList<TargetLang> extraSources;

    // Translates a finished sentence recognised in `detected` (a speaking
    // language code such as "zh", "en", or "" when none was detected) into
    // the targets that need the engine; outcomes arrive through onResult.
    void translate(const QUuid& id, const QString& text, const QString& detected, const QList<TargetLang>& targets);

    // --- Availability and pairs --------------------------------------------

    // The last known availability per pair key; only grows or changes.
    const QMap<QString, TranslationAvailability>& status() const { return status_; }
    void clearWarnings() { warned_.clear(); }

    // The pair key: minimal identifier of the source, ">", minimal identifier
    // of the target code ("en>es", "en>zh").
    static QString pairKey(const QString& sourceLanguage, const QString& targetCode);
    // The catalogue codes that equal a given target once "zh-Hant" counts as
    // "zh-Hans", in catalogue order.
    static QList<TargetLang> engineTargets(const QList<TargetLang>& targets);

    // The built-in sources "zh-Hans" 中文, "en" 英语, "ja" 日语, "ko" 韩语,
    // labelled in the interface language.
    static QList<TranslationSource> sources();
    // sources() followed by the extra sources, labelled with their titles.
    QList<TranslationSource> allSources() const;

    QList<LangPair> pairs(const QList<TargetLang>& targets) const;
    // The pairs from `source` whose pack is supported but not installed and
    // can be downloaded; queries them one after another, storing each answer
    // in status().
    void missingPairs(const QList<TargetLang>& targets, const std::optional<QString>& source,
                      std::function<void(const QList<LangPair>&)> done);
    // Asks again about every pair of the current lanes, one at a time.
    void refreshStatus(std::function<void()> done = {});
    QString pairTitle(const QString& sourceLanguage, const TargetLang& target) const;

Q_SIGNALS:
    void lanesChanged();
    void statusChanged();

private:
    struct GuardedJob {
        QString raw;
        ProtectedText shielded;
        QString source;
        bool retried = false;
    };

    void send(const QUuid& id, const TargetLang& target, const QString& text, const QString& source);
    void refuse(const QUuid& id, const TargetLang& target, const QString& source, const QString& key,
                TranslationAvailability status);
    void laneResult(const QUuid& id, const TargetLang& target, const std::optional<QString>& text);
    void storeStatus(const QString& key, TranslationAvailability status);
    // Asks the backend about each pair in turn, storing every answer; `each`
    // sees every answer and `done` runs after the last.
    void askInTurn(QList<LangPair> pending, std::function<void(const LangPair&, TranslationAvailability)> each,
                   std::function<void()> done);
    static QString guardKey(const QUuid& id, const TargetLang& target);
    // Why the packs `pair` lacks cannot be downloaded; empty when they can
    // (or no installer tells).
    QString refusal(const LangPair& pair) const;

    TranslationBackend& backend_;
    Clock& clock_;
    QList<TranslationLane*> lanes_;
    QMap<QString, TranslationAvailability> status_;
    QSet<QString> warned_;
    QHash<QString, GuardedJob> guarded_;
    const LanguagePackInstaller* installer_ = nullptr;
};
