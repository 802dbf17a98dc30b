#pragma once

#include "base/Clock.h"
#include "language/TargetLang.h"
#include "translation/LanguagePackInstaller.h"
#include "translation/TranslationManager.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppSettings;


// The translation tab's downloads of offline language packs: which pairs
// matter, one system request at a time with the rest queued, and a poller
// that watches the availability every 2 s until each pack is installed or
// 15 minutes have passed. Lives and dies with the tab. Main thread only.
class LanguagePackManager : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 pollMs = 2000;
    static constexpr qint64 giveUpMs = 900'000;

    LanguagePackManager(AppSettings& settings, TranslationManager& translator, LanguagePackInstaller* installer,
                        Clock& clock, QObject* parent = nullptr);
    ~LanguagePackManager() override;

    // Every pair of the chosen targets whose pack can be installed.
    QList<LangPair> missingPairs() const;
    // The pairs that matter for one target given the main speaking language.
    QList<LangPair> relevantPairs(const TargetLang& target) const;
    // Those of the pairs whose pack can be installed (a pair without a status
    // is not missing, nor is one whose download cannot be carried out).
    QList<LangPair> missing(const QList<LangPair>& pairs) const;
    // Why the pack of a pair cannot be downloaded; empty when it can be tried.
    QString refusal(const LangPair& pair) const;
    std::optional<TranslationAvailability> status(const LangPair& pair) const;

    void downloadPairs(const QList<LangPair>& pairs);
    void download(const LangPair& pair);
    void startPolling();
    // The tab was hidden: the poller stops.
    void stopPolling();
    // The tab is shown again: the poller goes on while downloads are pending.
    void resumePolling();

    bool isDownloading(const QString& id) const { return downloading_.contains(id); }
    std::optional<qint64> startedAtMs(const QString& id) const;
    bool isQueued(const QString& id) const;
    QString error(const QString& id) const { return downloadError_.value(id); }
    bool preparing() const { return preparing_; }
    bool polling() const { return poller_ != 0; }
    bool busy() const { return !downloading_.isEmpty() || !queue_.isEmpty(); }
    const QList<LangPair>& queue() const { return queue_; }
    LanguagePackInstaller* installer() const { return installer_; }
    Clock& clock() const { return clock_; }


Q_SIGNALS:
    void changed();

private:
    void prepared(const QString& id, const LanguagePackInstaller::Outcome& outcome);
    void advanceQueue();
    void poll();

    AppSettings& settings_;
    TranslationManager& translator_;
    LanguagePackInstaller* installer_;
    Clock& clock_;
    QHash<QString, qint64> downloading_;   // pair id → start, on the clock
    QHash<QString, LangPair> requested_;   // pair id → the pair last asked for
    QHash<QString, QString> downloadError_;
    QList<LangPair> queue_;
    bool preparing_ = false;
    Clock::TimerId poller_ = 0;
    quint64 generation_ = 0;
};
