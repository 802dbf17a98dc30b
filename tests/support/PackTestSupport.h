#pragma once

#include "base/Json.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A throwaway Ed25519 key pair for signing term packs in tests.
class TestPackKey {
public:
    TestPackKey();
    ~TestPackKey();
    TestPackKey(const TestPackKey&) = delete;
    TestPackKey& operator=(const TestPackKey&) = delete;

    QString publicKeyBase64() const;
    QByteArray sign(const QByteArray& message) const;
    // A pack file: `payload` signed with this key.
    QByteArray packFile(const QByteArray& payload) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
};

namespace PackTestSupport {

// A pack box of the given member texts (already base64).
QByteArray box(const QString& payloadBase64, const QString& signatureBase64,
               const QString& format = QStringLiteral("ktpack-1"));

// The JSON of a valid pack with one term and one correction; tests change
// members with Json::Value::insert.
Json::Value packObject(const QString& id, const QString& name = QStringLiteral("Pack"));
QByteArray packPayload(const QString& id, const QString& name = QStringLiteral("Pack"));

} // namespace PackTestSupport
