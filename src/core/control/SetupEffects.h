#pragma once

#include "language/TargetLang.h"
#include "settings/ProTemplate.h"

#include <functional>

// What applying a set-up (a pack's preset, a template, a room) asks of the
// other coordinators. Filled in by the application where the coordinators
// are wired together.
struct SetupEffects {
    // Reapplies the recognition settings after the speaking language changed.
    std::function<void()> engineSettingsChanged;
    // Switches a translation target on or off; may refuse (with a hint).
    std::function<void(const TargetLang& target, bool enabled, bool addToDisplays)> setTarget;
    // Applies a saved set-up template.
    std::function<void(const ProTemplate& templ)> applyTemplate;
};
