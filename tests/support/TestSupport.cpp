#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <limits>

#include <sys/resource.h>

namespace TestSupport {

QString sourcePath(const QString& relative)
{
    return QStringLiteral(TAVRINO_SOURCE_DIR "/") + relative;
}

QString fixturePath(const QString& relative)
{
    return QStringLiteral(TAVRINO_FIXTURES_DIR "/") + relative;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

namespace {

// The marker of processPostedEvents: counts its own events and, while it
// is installed on the application, every other event delivered.
class Marker final : public QObject {
public:
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    int seen = 0;
    int others = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver != this)
            ++others;
        return QObject::eventFilter(receiver, event);
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == type())
            ++seen;
    }
};

} // namespace

bool processPostedEvents(int timeoutMs)
{
    Marker marker;
    QCoreApplication::instance()->installEventFilter(&marker);
    QDeadlineTimer deadline(timeoutMs);
    bool quiet = false;
    while (!quiet && !deadline.hasExpired()) {
        marker.others = 0;
        const int round = marker.seen + 1;
        QCoreApplication::postEvent(&marker, new QEvent(Marker::type()), std::numeric_limits<int>::min());
        if (!waitUntil([&] { return marker.seen == round; }, int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        quiet = marker.others == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&marker);
    return quiet;
}

int scaled(int ms)
{
    bool ok = false;
    const int factor = qEnvironmentVariableIntValue("TAVRINO_TEST_TIMEOUT_SCALE", &ok);
    return ok && factor > 1 ? ms * factor : ms;
}

bool haveProgram(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

DecimalCommaLocale::DecimalCommaLocale()
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    previous_ = current ? current : "C";
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    std::setlocale(LC_ALL, previous_.c_str());
    QLocale::setDefault(previousQt_);
}

std::optional<QString> screenshotFolder()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return std::nullopt;
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    return folder;
}

FileSizeLimit::FileSizeLimit(quint64 bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    savedCurrent_ = limit.rlim_cur;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(savedCurrent_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace TestSupport
