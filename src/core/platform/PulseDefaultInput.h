#pragma once

#include <QString>

#include <optional>

// The sound server's current default input (its default source name), kept
// current through the server's change events on one process-wide connection.
// Qt 6.4's device layer reads the default once and never follows a change.
namespace PulseDefaultInput {

// The default source's name; nothing when no sound server answers (the first
// call waits up to two seconds for it).
std::optional<QString> name();

} // namespace PulseDefaultInput
