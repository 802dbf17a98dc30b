/*
 * Writes files whole through QSaveFile and builds file names that fit a byte limit without
 * splitting a character.
 */
#include "base/FileWrite.h"

#include "base/Graphemes.h"

#include <QSaveFile>

namespace FileWrite {

QString replace(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && permissions)
        file.setPermissions(*permissions);
    // A write may take only part of the data, so the loop goes on from there; 0 or -1 ends it, and
    // commit is then skipped.
    for (qint64 written = 0; ok && written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        ok = n > 0;
        written += n;
    }
    if (ok && file.commit())
        return {};
    QString reason = file.errorString();
    file.cancelWriting();
    return reason.isEmpty() ? QStringLiteral("write failed") : reason;
}

QString offeredName(QString title, const QString& extension)
{
    constexpr qsizetype nameMax = 255;
    title.replace(u'/', u'-');
    const QList<qsizetype> starts = Graphemes::boundaries(title);
    qsizetype bytes = extension.toUtf8().size(), kept = 0;
    // With ".png", 251 bytes are left: 83 characters of 3 bytes bring the total to 253, and an
    // 84th would make 256.
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
        bytes += title.sliced(starts[i], starts[i + 1] - starts[i]).toUtf8().size();
        if (bytes > nameMax)
            break;
        kept = starts[i + 1];
    }
    title.truncate(kept);
    return title + extension;
}

} // namespace FileWrite
