#pragma once

#include <QString>

class DefaultsStore;
class QTranslator;

// The interface language to load at start-up: the stored choice, or for ""
// (follow the system) the interface language the system's preferred
// localisation leads to, by the same rule that names it.
namespace InterfaceLanguage {
QString startUpCode(const QString& stored);

// Makes the stored choice's interface language (startUpCode) the language of
// the texts, and returns its code. Called before the settings are built on
// the store: the defaults they make (the first screen's name) are texts.
QString startUp(const DefaultsStore& store);

// Loads into `translator` Qt's own texts (standard dialog buttons, file and
// print dialogs) for an interface language, from the system's Qt
// translations; false for English, which they are written in, and when the
// system has no table for the language.
bool loadQtTexts(QTranslator& translator, const QString& code);
}
