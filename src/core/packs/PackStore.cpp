/*
 * Keeps verified term packs as files in one folder and fetches a catalogue from which more can be
 * downloaded. The folder is the source of truth: install() and remove() change files and then call
 * reload(), which rebuilds packs_ from what is on disk. A download goes through install() too, so
 * its signature is checked before anything is written. Network replies arrive later through
 * callbacks, which update catalog_, catalogError_ or busyID_ by setters that store the value first
 * and then emit the specific signal and the general changed().
 */
#include "packs/PackStore.h"

#include "base/FileWrite.h"
#include "base/Localized.h"
#include "base/Text.h"
#include "brand/Brand.h"
#include "cloud/AccountServicePort.h"
#include "net/HttpClient.h"
#include "packs/PackCodec.h"
#include "packs/PackFiles.h"
#include "brand/VendorKey.h"
#include "settings/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qsizetype kMaxPlainName = 100;

// Letters, digits, dot, underscore and hyphen only, with no leading dot: such an id has no path
// separator and is not "..", so it names a file inside the folder.
bool isPlainName(const QString& id)
{
    if (id.isEmpty() || id.size() > kMaxPlainName || id.startsWith(u'.'))
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'.' || u == u'_' || u == u'-';
    });
}

bool hasPackExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 && QStringView(fileName).sliced(dot + 1) == QLatin1String(PackCodec::fileExtension);
}

std::optional<QByteArray> readBounded(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    // One byte more than the limit is asked for, so a file that grew after the size test is
    // noticed: with a limit of 10, getting 11 bytes means too long.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Code-point order of canonically composed names (UTF-8 bytes sort in code-point order).
QByteArray sortKey(const QString& name)
{
    return Text::nfc(name).toUtf8();
}

QUrl absoluteURL(const QString& text)
{
    // Callers take an empty QUrl as a refusal. "packs/a" fails as relative, and a local file
    // address for having no host.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    return url;
}

QString catalogFailure(const QString& reason)
{
    return Localized::text("无法获取插件包目录：%1", reason);
}

} // namespace

PackStoreConfig PackStoreConfig::defaults()
{
    return {QDir(Paths::support()).filePath(QStringLiteral("packs")), QString::fromLatin1(VendorKey::publicKey),
            Brand::current().resolvedCatalogURL(), {}};
}

PackStore::PackStore(PackStoreConfig config, HttpClient& http, QObject* parent)
    : PackStorePort(parent), config_(std::move(config)), http_(http)
{
    reload();
}

void PackStore::followAccount(const AccountServicePort& account)
{
    // While there is no base address the account URL is empty, and mayReceiveToken() skips it. The
    // connection ends when either object is destroyed, so the captured reference is not used after
    // that.
    const auto follow = [this, &account] {
        const std::optional<QUrl> base = account.baseURL();
        config_.accountURL = base ? base->toString() : QString();
    };
    follow();
    connect(&account, &AccountServicePort::baseURLChanged, this, follow);
}

QString PackStore::fileName(const QString& id)
{
    const QString ext = QLatin1String(".") + QLatin1String(PackCodec::fileExtension);
    if (isPlainName(id))
        return id + ext;
    // "law-1" keeps its name as "law-1.ktpack", while "a/b" becomes "@", 64 hex digits and the
    // extension. No plain name may contain "@", so the two kinds cannot collide.
    const QByteArray hash = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QLatin1String("@") + QString::fromLatin1(hash) + ext;
}

void PackStore::reload()
{
    QDir dir(config_.folder);
    dir.mkpath(QStringLiteral("."));
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QList<TermPack> found;
    for (const QFileInfo& entry : entries) {
        if (!hasPackExtension(entry.fileName()))
            continue;
        // Files that are too long, unreadable or fail verification are passed over without an
        // error. Since each reload verifies again, a file altered after its installation drops out
        // of the list.
        const auto bytes = readBounded(entry.filePath(), maxPackBytes);
        if (!bytes)
            continue;
        auto opened = PackCodec::open(*bytes, config_.publicKeyBase64);
        if (opened.ok())
            found.append(std::move(*opened.pack));
    }
    // Stable, so packs with equal names keep the file-name order of the listing.
    std::stable_sort(found.begin(), found.end(),
                     [](const TermPack& a, const TermPack& b) { return sortKey(a.name) < sortKey(b.name); });
    packs_ = std::move(found);
    Q_EMIT packsChanged();
    Q_EMIT changed();
}

PackStore::Result PackStore::install(const QByteArray& data)
{
    auto opened = PackCodec::open(data, config_.publicKeyBase64);
    // A pack that does not open fills both the typed error and the text; the file-system failures
    // below carry only the text.
    if (!opened.ok())
        return {std::nullopt, opened.error, opened.error.errorDescription()};
    if (!QDir().mkpath(config_.folder))
        return {std::nullopt, std::nullopt, QStringLiteral("Cannot create the folder %1").arg(config_.folder)};
    // An earlier version of the pack stays whole unless the new one is written
    // completely. A link in the pack's place is taken away as a link: the
    // whole-file replacement would write through it.
    const QString path = QDir(config_.folder).filePath(fileName(opened.pack->id));
    if (PackFiles::isLink(path) && !PackFiles::removeEntry(path))
        return {std::nullopt, std::nullopt, QStringLiteral("Cannot replace %1").arg(path)};
    // The bytes are stored just as they came, because reload() checks the signature again on what
    // it reads.
    const QString error = FileWrite::replace(path, data);
    if (!error.isEmpty())
        return {std::nullopt, std::nullopt, error};
    reload();
    return {std::move(opened.pack), std::nullopt, {}};
}

void PackStore::remove(const QString& id)
{
    QFile::remove(QDir(config_.folder).filePath(fileName(id))); // a link goes as a link
    reload();
}

bool PackStore::fetchCatalog(std::function<void()> done)
{
    const QUrl url = absoluteURL(config_.catalogURL);
    // false means that nothing was started and that done will not be called.
    if (url.isEmpty())
        return false;
    setCatalogError(std::nullopt);
    HttpRequest request;
    request.url = url;
    request.maxBodyBytes = maxCatalogBytes;
    http_.send(std::move(request), this, [this, done = std::move(done)](const HttpResponse& response) {
        if (!response.ok()) {
            setCatalogError(catalogFailure(response.failureText()));
        } else if (response.status == 503) {
            // 503 empties the catalogue, whereas the other failures leave the last one in place
            // beside the error.
            setCatalog({});
            setCatalogError(Localized::text("官方术语包暂时还没有开放下载，可以先用私人术语或从文件导入插件包"));
        } else if (response.status != 200) {
            setCatalogError(catalogFailure(Localized::text("服务器返回 %1", response.status)));
        } else if (auto entries = Catalog::decode(response.body)) {
            setCatalog(std::move(*entries));
        } else {
            setCatalogError(catalogFailure(QStringLiteral("The data is not in the correct format")));
        }
        if (done)
            done();
    });
    return true;
}

bool PackStore::mayReceiveToken(const QUrl& url) const
{
    if (!HttpClient::isSecureOrLoopback(url))
        return false;
    for (const QString& own : {config_.catalogURL, config_.accountURL}) {
        const QUrl ownURL = absoluteURL(own);
        if (!ownURL.isEmpty() && HttpClient::isSecureOrLoopback(ownURL) && HttpClient::sameOrigin(url, ownURL))
            return true;
    }
    return false;
}

void PackStore::download(const CatalogEntry& entry, const std::optional<QString>& accessToken, Done done)
{
    const QUrl url = absoluteURL(entry.url);
    // This refusal calls done from inside download(), before the busy id is set; every other
    // outcome arrives in the callback.
    if (url.isEmpty() || !HttpClient::isSecureOrLoopback(url)) {
        if (done)
            done({std::nullopt, std::nullopt, Localized::text("下载地址无效")});
        return;
    }
    setBusyID(entry.id);
    HttpRequest request;
    request.url = url;
    request.timeoutMs = downloadTimeoutMs;
    request.maxBodyBytes = maxPackBytes;
    // For an address elsewhere the token is left out and the download still goes ahead.
    if (accessToken && !accessToken->isEmpty() && mayReceiveToken(url))
        request.bearerToken = accessToken->toUtf8();
    http_.send(std::move(request), this, [this, done = std::move(done)](const HttpResponse& response) {
        Result result;
        if (!response.ok())
            result.error = response.failureText();
        else if (response.status != 200)
            result.error = Localized::text("下载失败（%1）", response.status);
        else
            result = install(response.body);
        // Cleared after install() and before done, so a packsChanged from install() is still
        // emitted under the busy id, while done runs once it has been cleared.
        setBusyID(std::nullopt);
        if (done)
            done(result);
    });
}

void PackStore::setCatalog(QList<CatalogEntry> catalog)
{
    catalog_ = std::move(catalog);
    Q_EMIT catalogChanged();
    Q_EMIT changed();
}

void PackStore::setCatalogError(std::optional<QString> error)
{
    catalogError_ = std::move(error);
    Q_EMIT catalogErrorChanged();
    Q_EMIT changed();
}

void PackStore::setBusyID(std::optional<QString> id)
{
    busyID_ = std::move(id);
    Q_EMIT busyIDChanged();
    Q_EMIT changed();
}
