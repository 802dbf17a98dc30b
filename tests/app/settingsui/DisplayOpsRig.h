#pragma once

#include "SettingsTestSupport.h"
#include "control/DisplayOperations.h"
#include "display/DisplayWindowManager.h"
#include "support/ControlFakes.h"
#include "support/FakeTranslationBackend.h"
#include "translation/TranslationManager.h"

#include <memory>

// The real display windows and display and template operations on a settings
// world, with the world's actions handing those operations on to them.
struct DisplayOpsRig {
    explicit DisplayOpsRig(SettingsWorld& world)
        : translator(backend, world.clock)
    {
        world.settings->setDisplays({});
        windows = std::make_unique<DisplayWindowManager>(world.hub, *world.settings, world.clock);
        ops = std::make_unique<DisplayOperations>(*world.settings, world.hub, *windows, translator, packs,
                                                  SetupEffects{}, world.clock);
        world.actions.displayOps = ops.get();
    }
    ~DisplayOpsRig()
    {
        windows->setQuitting(true);
        windows->closeAll();
        SettingsTest::flushDeletes();
    }

    FakeTranslationBackend backend;
    TranslationManager translator;
    FakePackStore packs;
    std::unique_ptr<DisplayWindowManager> windows;
    std::unique_ptr<DisplayOperations> ops;
};
