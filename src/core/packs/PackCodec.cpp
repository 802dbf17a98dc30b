/*
 * Opens a signed pack file by unpacking it in layers: the outer JSON box, the base64 texts inside
 * it, the Ed25519 check, and last the pack's own JSON. open() drives the steps and turns the first
 * failure into a PackError, while the helpers report failure only as nullopt or false. The order
 * matters: the signature covers the decoded payload bytes, and open() hands them to decodePack()
 * only after they have verified. Nothing is kept between calls.
 */
#include "packs/PackCodec.h"

#include "base/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace PackCodec {

namespace {

int base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

std::optional<FileBox> readBox(const QByteArray& file)
{
    const auto object = Json::parseObject(file);
    if (!object)
        return std::nullopt;
    Json::Reader r(*object);
    FileBox box{r.string(u"format"), r.string(u"payload"), r.string(u"signature")};
    if (!r.ok())
        return std::nullopt;
    return box;
}

// Every failure, from a key of the wrong length to an OpenSSL error, comes back as a plain false,
// which open() reports as badSignature.
bool verifyEd25519(const QByteArray& key, const QByteArray& signature, const QByteArray& message)
{
    if (key.size() != 32)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size())),
        &EVP_PKEY_free);
    if (!pkey)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing and takes the whole message in one
    // call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Only 1 means a match; OpenSSL may return other non-zero values for errors, which a bare
    // truth test would take for success.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size())) == 1;
}

// A list that does not decode also marks the reader as failed, so a caller that finds r.ok() true
// may dereference the result without testing it.
std::optional<QList<TargetLang>> langList(Json::Reader& r, QStringView key)
{
    const QJsonArray array = r.array(key);
    if (!r.ok())
        return std::nullopt;
    auto list = TargetLang::listFromJson(array);
    if (!list)
        r.fail();
    return list;
}

std::optional<PackDisplay> decodeDisplay(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader r(value.toObject());
    PackDisplay display;
    display.name = r.string(u"name");
    const auto langs = langList(r, u"langs");
    display.originalPosition = r.string(u"originalPosition");
    if (!r.ok())
        return std::nullopt;
    display.langs = *langs;
    return display;
}

std::optional<PackPreset> decodePreset(const QJsonObject& object)
{
    Json::Reader r(object);
    PackPreset preset;
    if (const auto mode = r.optString(u"sourceMode")) {
        preset.sourceMode = SourceMode::fromRawValue(*mode);
        if (!preset.sourceMode)
            return std::nullopt;
    }
    const auto targets = langList(r, u"targets");
    const QJsonArray displays = r.array(u"displays");
    if (!r.ok())
        return std::nullopt;
    preset.targets = *targets;
    for (const QJsonValue& value : displays) {
        auto display = decodeDisplay(value);
        if (!display)
            return std::nullopt;
        preset.displays.append(std::move(*display));
    }
    return preset;
}

} // namespace

std::optional<QByteArray> decodeBase64(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    // The count stops at two, so in "A===" the first "=" stays among the data and the loop refuses
    // it.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == u'=')
        ++padding;
    const qsizetype data = text.size() - padding;
    QByteArray out;
    out.reserve(data * 3 / 4);
    quint32 bits = 0;
    int count = 0;
    for (qsizetype i = 0; i < data; ++i) {
        const int v = base64Value(text[i].unicode());
        if (v < 0)
            return std::nullopt;  // a stray "=", a line break, "-" or "_" …
        // Each letter adds six bits, and four make 24 bits or three bytes; char() keeps the low
        // eight bits of each shift.
        bits = (bits << 6) | quint32(v);
        if (++count == 4) {
            out.append(char(bits >> 16)).append(char(bits >> 8)).append(char(bits));
            bits = 0;
            count = 0;
        }
    }
    // "TQ==" leaves two letters, 19 and 16, or 12 bits with the value 1232; shifting out the low
    // four gives 77, the letter M. Three letters carry 18 bits, of which the low two are dropped.
    if (count == 2)
        out.append(char(bits >> 4));
    else if (count == 3)
        out.append(char(bits >> 10)).append(char(bits >> 2));
    else if (count == 1)
        return std::nullopt;
    return out;
}

std::optional<TermPack> decodePack(const QByteArray& json)
{
    const auto object = Json::parseObject(json);
    if (!object)
        return std::nullopt;
    Json::Reader r(*object);
    TermPack pack;
    const qint64 format = r.integer(u"format");
    // Clamping keeps a huge number huge: 4294967297 cut to 32 bits would become 1 and pass the
    // version test in open(), whereas clamped it becomes 2147483647 and is refused.
    pack.format = int(std::clamp<qint64>(format, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    pack.id = r.string(u"id");
    pack.name = r.string(u"name");
    pack.industry = r.string(u"industry");
    pack.version = r.string(u"version");
    pack.author = r.string(u"author");
    pack.description = r.string(u"description");
    const QJsonObject glossary = r.object(u"glossary");
    const auto preset = r.optObject(u"preset");
    if (!r.ok())
        return std::nullopt;
    auto decodedGlossary = Glossary::fromJson(glossary);
    if (!decodedGlossary)
        return std::nullopt;
    pack.glossary = std::move(*decodedGlossary);
    if (preset) {
        pack.preset = decodePreset(*preset);
        if (!pack.preset)
            return std::nullopt;
    }
    return pack;
}

Opened open(const QByteArray& file, const QString& publicKeyBase64)
{
    const auto fail = [](PackError error) { return Opened{std::nullopt, error}; };
    const auto box = readBox(file);
    if (!box || box->format != QLatin1String(boxFormat))
        return fail(PackError::Kind::invalidFile);
    const auto payload = decodeBase64(box->payload);
    if (!payload)
        return fail(PackError::Kind::invalidFile);
    // Empty text decodes to zero bytes, not to nullopt, hence the separate test for emptiness.
    const auto signature = decodeBase64(box->signature);
    if (!signature || signature->isEmpty())
        return fail(PackError::Kind::unsignedPack);
    const auto key = decodeBase64(publicKeyBase64);
    if (!key || !verifyEd25519(*key, *signature, *payload))
        return fail(PackError::Kind::badSignature);
    auto pack = decodePack(*payload);
    if (!pack)
        return fail(PackError::Kind::invalidFile);
    // The version is known only once the JSON has decoded, so a newer pack that lacks a field
    // decodePack() requires counts as invalidFile.
    if (pack->format > currentFormat)
        return fail(PackError::unsupportedFormat(pack->format));
    return Opened{std::move(pack), {}};
}

} // namespace PackCodec
