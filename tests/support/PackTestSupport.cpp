/*
 * Makes signed term packs for tests with a fresh Ed25519 key per TestPackKey. packPayload() writes
 * a sample pack as JSON bytes, packFile() signs those bytes and box() wraps payload and signature
 * as Base64 text; publicKeyBase64() gives the key that verifies the result. OpenSSL failures
 * surface as exceptions.
 */
#include "support/PackTestSupport.h"

#include "text/Glossary.h"

#include <openssl/evp.h>

#include <stdexcept>

struct TestPackKey::Key {
    // Has to start null: EVP_PKEY_keygen then allocates the key itself.
    EVP_PKEY* pkey = nullptr;
};

TestPackKey::TestPackKey() : key_(std::make_unique<Key>())
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!ctx || EVP_PKEY_keygen_init(ctx) != 1 || EVP_PKEY_keygen(ctx, &key_->pkey) != 1)
        throw std::runtime_error("Ed25519 key generation failed");
    EVP_PKEY_CTX_free(ctx);
}

TestPackKey::~TestPackKey()
{
    EVP_PKEY_free(key_->pkey);
}

QString TestPackKey::publicKeyBase64() const
{
    unsigned char raw[32];
    // Holds the buffer's capacity going in and the number of bytes written coming out.
    size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key_->pkey, raw, &length) != 1)
        throw std::runtime_error("no raw public key");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(length)).toBase64());
}

QByteArray TestPackKey::sign(const QByteArray& message) const
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char signature[64];
    size_t length = sizeof signature;
    // No digest is named because Ed25519 does its own hashing; it also takes the message in one
    // call, not in pieces.
    const bool ok = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_->pkey) == 1
        && EVP_DigestSign(ctx, signature, &length, reinterpret_cast<const unsigned char*>(message.constData()),
                          size_t(message.size())) == 1;
    // Freed before the result is checked, so the throw below does not leak it.
    EVP_MD_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("Ed25519 signing failed");
    return QByteArray(reinterpret_cast<const char*>(signature), int(length));
}

QByteArray TestPackKey::packFile(const QByteArray& payload) const
{
    // The signature covers the raw payload bytes, not their Base64 text.
    return PackTestSupport::box(QString::fromLatin1(payload.toBase64()),
                                QString::fromLatin1(sign(payload).toBase64()));
}

namespace PackTestSupport {

QByteArray box(const QString& payloadBase64, const QString& signatureBase64, const QString& format)
{
    // Nothing is checked here, so a test can box a payload with a signature that does not belong
    // to it.
    return Json::write(Json::Value::object(
        {{"format", format}, {"payload", payloadBase64}, {"signature", signatureBase64}}));
}

Json::Value packObject(const QString& id, const QString& name)
{
    // One term and one correction that leads to it: 心店图 is corrected to 心电图, which translates to
    // "ECG" in English.
    const Glossary glossary({GlossaryTerm(QStringLiteral("心电图"), {{QStringLiteral("en"), QStringLiteral("ECG")}})},
                            {Correction(QStringLiteral("心店图"), QStringLiteral("心电图"))});
    return Json::Value::object({{"format", 1},
                                {"id", id},
                                {"name", name},
                                {"industry", "Medicine"},
                                {"version", "1.0"},
                                {"author", "Test publisher"},
                                {"description", "Terms of a test"},
                                {"glossary", glossary.toJson()}});
}

QByteArray packPayload(const QString& id, const QString& name)
{
    return Json::write(packObject(id, name));
}

} // namespace PackTestSupport
