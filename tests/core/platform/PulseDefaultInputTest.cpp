// The sound server's default input against a user-mode PulseAudio of this
// test's own (see SoundServer).
#include "platform/PulseDefaultInput.h"

#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

bool follows(const QString& name)
{
    return TestSupport::waitUntil([&] { return PulseDefaultInput::name() == name; }, 10000);
}

} // namespace

// The binding follows the system's choice, also after the sound server was
// restarted (a crash, an update, a new login session).
TEST(PulseDefaultInput, FollowsTheDefaultAgainAfterTheServerRestarts)
{
    SoundServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    const QString source = QString::fromLatin1(SoundServer::sourceName);
    const QString monitor = QString::fromLatin1(SoundServer::sinkName) + QStringLiteral(".monitor");
    ASSERT_TRUE(follows(source)) << qPrintable(PulseDefaultInput::name().value_or("(none)"));
    ASSERT_TRUE(server.pactl({QStringLiteral("set-default-source"), monitor}));
    ASSERT_TRUE(follows(monitor));

    server.stop();
    EXPECT_TRUE(TestSupport::waitUntil([] { return !PulseDefaultInput::name(); }, 10000))
        << "without a server there is no default";
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    EXPECT_TRUE(follows(source)) << "the restarted server's default: "
                                 << qPrintable(PulseDefaultInput::name().value_or("(none)"));
    ASSERT_TRUE(server.pactl({QStringLiteral("set-default-source"), monitor}));
    EXPECT_TRUE(follows(monitor)) << "its changes are followed again";
}
