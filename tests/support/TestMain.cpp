#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The user's cache folder stays untouched: what the code under test (and
    // the programs it starts, which inherit the environment) keeps there goes
    // to a folder of this run, removed when it ends.
    QTemporaryDir cache;
    if (!cache.isValid())
        return 1;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // Offscreen unless a suite asks for another platform (Xvfb, several screens).
    const QByteArray platform = qgetenv("TAVRINO_TEST_QPA");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
