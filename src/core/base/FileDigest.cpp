/*
 * Computes SHA-256 based digests of files as lower-case hexadecimal text. sha256 streams the file
 * through one OpenSSL context on the calling thread. pieceDigest has digestPiece hash fixed-size
 * pieces on several threads into one shared array of raw digests, then hashes that array. The
 * array is ordered by piece, not by completion, so the thread count does not affect the result.
 */
#include "base/FileDigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace FileDigest {

namespace {
constexpr unsigned int sha256Bytes = 32;
}

std::optional<QString> sha256(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0) {
            if (error)
                *error = file.errorString();
            return std::nullopt;
        }
        if (n == 0)
            break;
        EVP_DigestUpdate(ctx.get(), chunk.constData(), size_t(n));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

namespace {

// The SHA-256 of bytes [from, from + length) of the open `file`, appended to `out`.
bool digestPiece(QFile& file, qint64 from, qint64 length, QByteArray& chunk, unsigned char* out)
{
    if (!file.seek(from))
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
    while (length > 0) {
        const qint64 n = file.read(chunk.data(), std::min<qint64>(chunk.size(), length));
        // Reading 0 bytes is a failure here, unlike in sha256: bytes of the piece are still due,
        // so the file is shorter than when its size was taken.
        if (n <= 0)
            return false;
        EVP_DigestUpdate(ctx.get(), chunk.constData(), size_t(n));
        length -= n;
    }
    unsigned int size = 0;
    return EVP_DigestFinal_ex(ctx.get(), out, &size) == 1 && size == sha256Bytes;
}

} // namespace

std::optional<QString> pieceDigest(const QString& path, int threads)
{
    const qint64 size = QFileInfo(path).size();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    // Rounds up: 40 MiB gives 3 pieces, the last of 8 MiB. An empty file still counts as one
    // piece, of length 0.
    const qint64 pieces = std::max<qint64>(1, (size + pieceBytes - 1) / pieceBytes);
    QByteArray digests(int(pieces * sha256Bytes), Qt::Uninitialized);
    std::atomic<qint64> next{0};
    std::atomic<bool> failed{false};
    // Each thread takes the next piece until none is left.
    const auto work = [&] {
        // Each thread opens the file itself, since seek and read move a position held by the
        // QFile.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            failed = true;
            return;
        }
        QByteArray chunk(int(std::min<qint64>(chunkBytes, pieceBytes)), Qt::Uninitialized);
        // The atomic next++ hands out each index once, and piece i fills only its own 32 bytes of
        // digests, so no lock is needed.
        for (qint64 i = next++; i < pieces && !failed; i = next++) {
            const qint64 from = i * pieceBytes;
            if (!digestPiece(file, from, std::min(pieceBytes, size - from), chunk,
                             reinterpret_cast<unsigned char*>(digests.data()) + i * sha256Bytes))
                failed = true;
        }
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because the caller works too: 4 threads and 3 pieces make 2 helpers.
    for (int t = 1; t < std::min<qint64>(threads, pieces); ++t)
        helpers.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so they must end before the digests are
    // read or the function returns.
    for (std::thread& helper : helpers)
        helper.join();
    if (failed)
        return std::nullopt;
    return QString::fromLatin1(QCryptographicHash::hash(digests, QCryptographicHash::Sha256).toHex());
}

} // namespace FileDigest
