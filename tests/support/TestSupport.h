#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>

// Helpers shared by the test programs.
namespace TestSupport {

QString sourcePath(const QString& relative);   // below the project root
QString fixturePath(const QString& relative);  // below tests/fixtures
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);   // the whole file, anew

// Processes Qt events until `done` is true or `timeoutMs` passes; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Delivers the events posted so far on this thread and those their handlers
// post in turn (layouts, repaints, queued calls), until a marker posted
// behind them at the lowest priority comes through with no other event
// delivered since it was posted; false when `timeoutMs` passes first.
bool processPostedEvents(int timeoutMs = 5000);

// `ms` times the factor in TAVRINO_TEST_TIMEOUT_SCALE (ctest sets it from the
// CMake option of that name; unset means 1). A test's own waits and deadlines
// for a program it starts go through this: in a build with sanitizers
// (scripts/test-sanitized) the program runs several times slower.
int scaled(int ms);

// Waits until no work is queued or running on Qt's global thread pool or on
// any pool of BackgroundWork, also work that one of them hands to another;
// false when `timeoutMs` passes first. Events are not delivered meanwhile: an
// answer the work posts to this thread comes with processPostedEvents after.
bool waitForBackgroundWork(int timeoutMs = scaled(30000));

// True when `program` is on PATH.
bool haveProgram(const QString& program);

// A port no socket is bound to on any address (127.0.0.1, ::1, the
// wildcards), kept from every other socket that asks the system for a free
// port while this process runs; a server that binds it with SO_REUSEADDR (as
// the audience server and QTcpServer do) listens on it. 0 when none is had.
quint16 freePort();

// Where screenshots are kept (TAVRINO_ARTEFACTS, else the temporary folder),
// made when missing; nullopt when the program does not run on a real X
// server (Xvfb), where screenshot tests skip themselves: see
// TAVRINO_SCREENSHOT_FOLDER.
std::optional<QString> screenshotFolder();

// While it lives, the C library (LC_ALL) and Qt's default locale are German,
// which writes numbers with a decimal comma; the previous ones come back after.
// active() is false when the system lacks the locale (scripts/setup --tests makes it).
class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    bool active() const { return active_; }

private:
    std::string previous_;
    QLocale previousQt_;
    bool active_ = false;
};

// While it lives, files this process writes cannot grow beyond `bytes`
// (RLIMIT_FSIZE), and a write past it fails instead of raising SIGXFSZ: a
// full disk as a test can make one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(quint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    quint64 savedCurrent_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

} // namespace TestSupport

// In a test (or a fixture's SetUp): `name` is the screenshot folder, or the
// test is skipped when it does not run under Xvfb.
#define TAVRINO_SCREENSHOT_FOLDER(name)                                                                  \
    const std::optional<QString> name##Found = TestSupport::screenshotFolder();                          \
    if (!name##Found)                                                                                    \
        GTEST_SKIP() << "needs a real X server (Xvfb)";                                                  \
    const QString name = *name##Found
