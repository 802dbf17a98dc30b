/*
 * Decodes the list of speech-pack files from JSON and supplies a built-in list of the same shape.
 * Decoding is all or nothing: a fault in one file entry rejects the whole document, so callers
 * never see half a manifest. Values are only read here; whether names, digests and addresses are
 * acceptable is for the caller to check.
 */
#include "packs/SpeechPackManifest.h"

#include "base/Json.h"

#include <QJsonArray>

qint64 SpeechPackManifest::Pack::totalSize() const
{
    qint64 total = 0;
    for (const File& file : files)
        total += file.size;
    return total;
}

const SpeechPackManifest::Pack* SpeechPackManifest::pack(const QString& id) const
{
    // The pointer leads into `packs`, so it is good only while this manifest lives and its list
    // stays unchanged.
    for (const Pack& p : packs)
        if (p.id == id)
            return &p;
    return nullptr;
}

std::optional<SpeechPackManifest> SpeechPackManifest::decode(const QByteArray& json)
{
    const auto root = Json::parseObject(json);
    if (!root)
        return std::nullopt;
    Json::Reader reader(*root);
    SpeechPackManifest manifest;
    manifest.version = reader.integer(u"version");
    for (const QJsonValue& packValue : reader.array(u"packs")) {
        if (!packValue.isObject())
            return std::nullopt;
        Json::Reader packReader(packValue.toObject());
        Pack pack;
        pack.id = packReader.string(u"id");
        pack.version = packReader.integer(u"version");
        for (const QJsonValue& fileValue : packReader.array(u"files")) {
            if (!fileValue.isObject())
                return std::nullopt;
            Json::Reader fileReader(fileValue.toObject());
            File file;
            file.name = fileReader.string(u"name");
            file.url = fileReader.string(u"url");
            file.size = fileReader.integer(u"size");
            file.sha256 = fileReader.string(u"sha256");
            // The reader is asked once, after its keys have been read, so one test covers all
            // four. The pack and root readers are tested in the same way after their loops.
            if (!fileReader.ok())
                return std::nullopt;
            pack.files.append(file);
        }
        if (!packReader.ok())
            return std::nullopt;
        manifest.packs.append(pack);
    }
    if (!reader.ok())
        return std::nullopt;
    return manifest;
}

const SpeechPackManifest& SpeechPackManifest::builtIn()
{
    static const SpeechPackManifest manifest = [] {
        using namespace SpeechPackSources;
        // Joins hub base, repository, "/resolve/", revision and file name into an absolute
        // address, so these entries need no configured base address.
        const auto file = [](const char* repository, const char* revision, const char* name, qint64 size,
                             const char* sha256) {
            return File{QString::fromLatin1(name),
                        QString::fromLatin1(hubBase) + QString::fromLatin1(repository) + QStringLiteral("/resolve/")
                            + QString::fromLatin1(revision) + u'/' + QString::fromLatin1(name),
                        size, QString::fromLatin1(sha256)};
        };
        SpeechPackManifest m;
        m.version = 1;
        // The ids must match the catalogue's and the names SpeechPackInfo::engineFiles(). The
        // sizes are compared exactly after a download; europe's four add up to 670,478,772 bytes,
        // about 639 MiB.
        m.packs = {
            Pack{QStringLiteral("asia"), 1,
                 {file(asiaRepository, asiaRevision, "model.int8.onnx", 249'658'954, asiaModelSha256),
                  file(asiaRepository, asiaRevision, "tokens.txt", 504'662, asiaTokensSha256)}},
            Pack{QStringLiteral("europe"), 1,
                 {file(europeRepository, europeRevision, "encoder.int8.onnx", 652'184'281, europeEncoderSha256),
                  file(europeRepository, europeRevision, "decoder.int8.onnx", 11'845'275, europeDecoderSha256),
                  file(europeRepository, europeRevision, "joiner.int8.onnx", 6'355'277, europeJoinerSha256),
                  file(europeRepository, europeRevision, "tokens.txt", 93'939, europeTokensSha256)}},
        };
        return m;
    }();
    return manifest;
}
