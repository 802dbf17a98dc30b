#pragma once

#include "support/SoundServer.h"

#include <gtest/gtest.h>

#include <cstdio>

// The sound server of a whole test program. It must run before Qt Multimedia
// first looks at the devices, so a program that needs it registers this
// environment at static initialisation:
//   const auto* const environment = ::testing::AddGlobalTestEnvironment(new SoundEnvironment);
// and its tests read SoundEnvironment::server() (with error() empty once started).
class SoundEnvironment : public ::testing::Environment {
public:
    static SoundServer*& server()
    {
        static SoundServer* running = nullptr;
        return running;
    }

    void SetUp() override
    {
        server() = new SoundServer;
        if (!server()->start())
            std::fprintf(stderr, "sound server: %s\n", qPrintable(server()->error()));
    }
    void TearDown() override
    {
        delete server();
        server() = nullptr;
    }
};
