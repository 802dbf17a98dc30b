#pragma once

#include "packs/PackStorePort.h"
#include "packs/CatalogEntry.h"
#include "packs/PackError.h"
#include "packs/TermPack.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccountServicePort;
class HttpClient;

struct PackStoreConfig {
    QString folder;           // where installed pack files live
    QString publicKeyBase64;  // the key every pack is checked against
    QString catalogURL;       // empty or not an address: there is no catalogue
    // The account service; like the catalogue's own origin, its origin may
    // receive the access token with a download.
    QString accountURL;

    // The support folder's "packs", the built-in key and the branding's catalogue.
    static PackStoreConfig defaults();
};

// The installed term packs (one signed file each in one folder, kept byte for
// byte as received), the publisher's online catalogue and downloads from it.
// Main thread only. The folder is the only record of what is installed: there
// is no index, and the store never enables or disables a pack.
class PackStore : public PackStorePort {
    Q_OBJECT
public:
    // Longest catalogue and pack file read, from the network or the folder.
    static constexpr qint64 maxCatalogBytes = 2 << 20;
    static constexpr qint64 maxPackBytes = 16 << 20;
    static constexpr qint64 downloadTimeoutMs = 60'000;

    // An installed pack, or what went wrong in words for the operator.
    struct Result {
        std::optional<TermPack> pack;
        std::optional<PackError> packError;  // set when the file did not open
        QString error;

        bool ok() const { return pack.has_value(); }
    };
    using Done = std::function<void(const Result&)>;

    // Reads the folder at once.
    PackStore(PackStoreConfig config, HttpClient& http, QObject* parent = nullptr);

    QList<TermPack> packs() const override { return packs_; }
    const QList<CatalogEntry>& catalog() const { return catalog_; }
    const std::optional<QString>& catalogError() const { return catalogError_; }
    // The id of the catalogue entry being downloaded.
    const std::optional<QString>& busyID() const { return busyID_; }
    const PackStoreConfig& config() const { return config_; }
    // Takes the account service's base address as `accountURL`, now and at
    // every change, so a pack the account service serves gets the token.
    void followAccount(const AccountServicePort& account);

    // Reads every "*.ktpack" file of the folder; files that do not open are
    // skipped and left on disk. Packs are listed by name in code-point order.
    void reload();
    // Checks the file and stores it unchanged under the pack's file name,
    // replacing an older file of that name; nothing is written on failure.
    Result install(const QByteArray& data);
    // Deletes the file named after `id`, if any.
    void remove(const QString& id);

    // Fetches the catalogue; `done` runs when the fetch has ended. False (and
    // nothing changes) when there is no valid catalogue address.
    bool fetchCatalog(std::function<void()> done = {});
    // Downloads and installs an entry's pack. The token goes only to an https
    // address (loopback http aside) of the catalogue's or the account
    // service's origin, and never past a redirect to another origin.
    void download(const CatalogEntry& entry, const std::optional<QString>& accessToken, Done done);

    // The stored file name of a pack id: the id itself when it is a plain,
    // bounded name (ASCII letters, digits, ".", "_", "-"; no leading dot; at
    // most 100 characters), else "@" and the SHA-256 of the id in hex, so no
    // id can leave the folder or take another pack's file.
    static QString fileName(const QString& id);

Q_SIGNALS:
    void catalogChanged();
    void catalogErrorChanged();
    void busyIDChanged();
    void changed();

private:
    void setCatalog(QList<CatalogEntry> catalog);
    void setCatalogError(std::optional<QString> error);
    void setBusyID(std::optional<QString> id);
    bool mayReceiveToken(const QUrl& url) const;

    PackStoreConfig config_;
    HttpClient& http_;
    QList<TermPack> packs_;
    QList<CatalogEntry> catalog_;
    std::optional<QString> catalogError_;
    std::optional<QString> busyID_;
};
