/*
 * Puts a table of translation packs in front of a speech pack transport and checks ids against
 * that table before passing them on. The constructor narrows the table, gives the transport its
 * manifest and hooks, and relays its signals. The table does not change after that, so a pointer
 * found in it holds for the whole call. Requests for a language pair become a route of packs, and
 * each pack on it is then queried or downloaded by its id.
 */
#include "packs/TranslationPackStore.h"

#include "base/Localized.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace {

bool isPinned(const SpeechPackManifest::Pack& pack)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    // A pack without files would otherwise fall through the loop and count as pinned.
    if (pack.files.isEmpty())
        return false;
    for (const SpeechPackManifest::File& file : pack.files) {
        // One unusable entry disqualifies the whole pack: four good files and a fifth of size 0
        // give false. The digest may use either letter case.
        if (file.size <= 0 || !hex.match(file.sha256).hasMatch())
            return false;
    }
    return true;
}

} // namespace

QString TranslationPackStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/TranslationPacks");
}

QString TranslationPackStore::unavailableText()
{
    return Localized::text("暂时无法下载这种语言");
}

TranslationPackStore::TranslationPackStore(HttpClient& http, Check check, TranslationPackTable table, Clock& clock,
                                           const QString& root, QObject* parent)
    : QObject(parent)
    , table_(std::move(table))
    , files_(QString(), http, clock, root, this)
{
    // Only ids that pass validation are ever handed to the transport, so no
    // id can name a folder outside the root.
    QList<TranslationPackInfo> valid;
    for (const TranslationPackInfo& info : std::as_const(table_.packs)) {
        // Both ids must agree because lookups here go by info.id, while the manifest carries only
        // info.pack.
        if (TranslationPackTable::isValidId(info.id) && info.pack.id == info.id)
            valid.append(info);
    }
    table_.packs = valid;
    // Taken after the filtering, so dropped entries are absent from the manifest too.
    files_.fallbackManifest = table_.manifest();
    files_.acceptsFileName = [](const QString&, const QString& name) {
        return TranslationPackTable::fileNames().contains(name);
    };
    // The hook holds its own copy of the table because the check runs on a worker thread, while
    // table_ belongs to the main thread.
    files_.checkBeforeInstall = [check = std::move(check), table = table_](const QString& id, const QString& folder) {
        const TranslationPackInfo* info = table.find(id);
        if (!info)
            return unavailableText();
        // An empty refusal means acceptance, which is also the result when the store was built
        // without a check.
        const QString refusal = check ? check(*info, folder) : QString();
        return refusal.isEmpty() ? QString() : Localized::text("翻译语言包无法使用：%1", refusal);
    };
    files_.onInstalled = [this](const QString& id) { Q_EMIT installed(id); };
    connect(&files_, &SpeechPackStore::statesChanged, this, &TranslationPackStore::statesChanged);
    connect(&files_, &SpeechPackStore::queuedChanged, this, &TranslationPackStore::queuedChanged);
    connect(&files_, &SpeechPackStore::changed, this, &TranslationPackStore::changed);
    // What the folder holds that the table does not know stays on disk but
    // does not count.
}

TranslationPackStore::~TranslationPackStore() = default;

TranslationPackStore::State TranslationPackStore::state(const QString& id) const
{
    if (!table_.find(id))
        return State::notInstalled();
    return files_.state(id);
}

QString TranslationPackStore::directory(const QString& id) const
{
    return table_.find(id) ? files_.directory(id) : QString();
}

qint64 TranslationPackStore::downloadSize(const QString& id) const
{
    const TranslationPackInfo* info = table_.find(id);
    return info ? info->pack.totalSize() : 0;
}

bool TranslationPackStore::verified(const QString& id) const
{
    const TranslationPackInfo* info = table_.find(id);
    return info && isPinned(info->pack);
}

QList<TranslationPackInfo> TranslationPackStore::packsFor(const QString& source, const QString& target) const
{
    return table_.route(source, target);
}

TranslationAvailability TranslationPackStore::availability(const QString& source,
                                                           const std::optional<QString>& target) const
{
    if (!target) {
        TranslationAvailability best = TranslationAvailability::unsupported;
        // With only opus-mt-en-de installed and source "en", opus-mt-en-zh first raises the answer
        // to supported, then opus-mt-en-de ends the search with installed.
        for (const TranslationPackInfo& info : table_.packs) {
            if (!TranslationPackTable::sameLanguage(info.source, source))
                continue;
            if (isInstalled(info.id))
                return TranslationAvailability::installed;
            best = TranslationAvailability::supported;
        }
        return best;
    }
    const QList<TranslationPackInfo> route = packsFor(source, *target);
    if (route.isEmpty())
        return TranslationAvailability::unsupported;
    // One missing pack is enough to hold the pair back: zh-Hans to fr with only opus-mt-zh-en
    // installed is supported, not installed.
    for (const TranslationPackInfo& info : route) {
        if (!isInstalled(info.id))
            return TranslationAvailability::supported;
    }
    return TranslationAvailability::installed;
}

bool TranslationPackStore::install(const QString& source, const QString& target)
{
    const QList<TranslationPackInfo> route = packsFor(source, target);
    for (const TranslationPackInfo& info : route) {
        if (!isInstalled(info.id))
            download(info.id);
    }
    // True means that the pair has a route, even if every pack was already installed and nothing
    // was requested.
    return !route.isEmpty();
}

bool TranslationPackStore::download(const QString& id)
{
    const TranslationPackInfo* info = table_.find(id);
    if (!info)
        return false;
    // The refusal is recorded under the pack's id, and the result is still true because it only
    // tells whether the table knows the id.
    if (!isPinned(info->pack)) {
        files_.refuse(id, SpeechPackStore::unverifiedText());
        return true;
    }
    // Only the id is filled in; the file list went to the transport through fallbackManifest.
    SpeechPackInfo transfer;
    transfer.id = id;
    files_.download(transfer);
    return true;
}

void TranslationPackStore::cancel(const QString& id)
{
    if (table_.find(id))
        files_.cancel(id);
}

void TranslationPackStore::remove(const QString& id)
{
    if (table_.find(id))
        files_.remove(id);
}
