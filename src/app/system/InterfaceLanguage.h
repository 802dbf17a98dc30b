#pragma once

#include <QString>

// The interface language to load at start-up: the stored choice, or for ""
// (follow the system) the interface language the system's preferred
// localisation leads to, by the same rule that names it.
namespace InterfaceLanguage {
QString startUpCode(const QString& stored);
}
