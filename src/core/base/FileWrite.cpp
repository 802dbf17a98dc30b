#include "base/FileWrite.h"

#include <QSaveFile>

namespace FileWrite {

QString replace(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && permissions)
        file.setPermissions(*permissions);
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

} // namespace FileWrite
