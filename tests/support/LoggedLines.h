#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the code under test says on the program's output (qInfo, qWarning…)
// while one of these lives, in order, from any thread; the handler before it
// comes back at its end.
class LoggedLines {
public:
    LoggedLines()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
        previous_ = qInstallMessageHandler(&LoggedLines::take);
    }
    ~LoggedLines() { qInstallMessageHandler(previous_); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    QStringList all() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    QString text() const { return all().join(u'\n'); }

private:
    static void take(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        QMutexLocker lock(&mutex());
        lines() << text;
    }
    static QStringList& lines()
    {
        static QStringList said;
        return said;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }

    QtMessageHandler previous_ = nullptr;
};
