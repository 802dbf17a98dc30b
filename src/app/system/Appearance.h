#pragma once

#include <QString>

// Applies the appearance setting ("light", "dark", anything else = follow the
// system) to the whole application: the Fusion style with a light or dark palette.
namespace Appearance {
void apply(const QString& appearance);
}
