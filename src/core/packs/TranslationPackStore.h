#pragma once

#include "base/Clock.h"
#include "packs/SpeechPackStore.h"
#include "packs/TranslationPackTable.h"
#include "translation/TranslationBackend.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class HttpClient;

// The translation packs on this machine, kept in the data folder's
// "TranslationPacks" with the download transport and the rules of the speech
// packs: one download at a time in request order, every file checked against
// its size and digest, the whole pack moved into place at once, a failure
// kept as the pack's state until the next try, the folder rescanned at start.
// On top, a new pack must pass `check` (a trial load and one short
// translation, on a worker thread) before it counts as installed.
// Lives on the main thread.
class TranslationPackStore : public QObject {
    Q_OBJECT
public:
    using State = SpeechPackStore::State;
    // Runs on a worker thread with the pack and the folder of its verified
    // files; empty when they work, else why not.
    using Check = std::function<QString(const TranslationPackInfo& pack, const QString& folder)>;

    // The folder "TranslationPacks" in the user's data folder.
    static QString defaultRoot();

    TranslationPackStore(HttpClient& http, Check check, TranslationPackTable table = TranslationPackTable::builtIn(),
                         Clock& clock = Clock::system(), const QString& root = defaultRoot(),
                         QObject* parent = nullptr);
    ~TranslationPackStore() override;

    const TranslationPackTable& table() const { return table_; }
    // Every pack of the table, in table order.
    const QList<TranslationPackInfo>& packs() const { return table_.packs; }
    State state(const QString& id) const;
    const QHash<QString, State>& states() const { return files_.states(); }
    const QSet<QString>& queued() const { return files_.queued(); }
    bool isInstalled(const QString& id) const { return state(id).kind() == State::Kind::installed; }
    // The folder of an installed pack; empty otherwise.
    QString directory(const QString& id) const;
    // Whether the table gives every file of the pack with its size and
    // digest, so that its download can be checked; a pack without them is
    // never fetched.
    bool verified(const QString& id) const;
    // Bytes a download of the pack takes.
    qint64 downloadSize(const QString& id) const;

    // The packs a pair needs, in the order they run: one, two through
    // English, or none.
    QList<TranslationPackInfo> packsFor(const QString& source, const QString& target) const;
    // Installed when every pack of the pair is, supported when the table has
    // them, unsupported otherwise. Without a target: whether any pack starts
    // from the source.
    TranslationAvailability availability(const QString& source, const std::optional<QString>& target) const;

    // Downloads every pack of the pair that is not installed; false when no
    // pack serves the pair.
    bool install(const QString& source, const QString& target);
    // Downloads one pack of the table; false for an id the table lacks.
    bool download(const QString& id);
    void cancel(const QString& id);
    void remove(const QString& id);
    void rescan() { files_.rescan(); }

    // The message a download of a pack without pinned digests fails with.
    static QString unavailableText();

    // The transport underneath (metered network, free-space test hook).
    SpeechPackStore& files() { return files_; }

Q_SIGNALS:
    void statesChanged();
    void queuedChanged();
    void changed();
    void installed(const QString& id);

private:
    TranslationPackTable table_;
    SpeechPackStore files_;
};
