#pragma once

#include <QMetaType>

// The tabs of the settings window, in their order. A hint may name the tab
// that explains it; the control panel then offers to open that tab.
enum class SettingsTab {
    recognition,
    translation,
    glossary,
    displays,
    style,
    output,
    account,
};

Q_DECLARE_METATYPE(SettingsTab)
