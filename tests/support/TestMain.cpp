#include "support/OwnHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // The home of whoever runs the tests stays untouched: what the code under
    // test (and the programs it starts) keeps in a home goes to a home of this
    // run, removed when it ends.
    const TestSupport::OwnHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "could not make a home for the tests in the temporary folder\n");
        return 1;
    }
    // Offscreen unless a suite asks for another platform (Xvfb, several screens).
    const QByteArray platform = qgetenv("TAVRINO_TEST_QPA");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
