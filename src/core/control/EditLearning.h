#pragma once

#include "text/Glossary.h"

#include <QString>
#include <QUuid>

#include <optional>

class AppSettings;
class SubtitleHub;
class TranslationManager;

// The operator's corrections of recognised sentences: the edit replaces the
// sentence's text and translates it again, and, while learning from edits is
// on, a short changed span becomes a recognition correction of the glossary.
// Main thread only.
class EditLearning {
public:
    // Longest texts a learnt correction may have, in characters.
    static constexpr int maxWrong = 12;
    static constexpr int maxRight = 20;

    EditLearning(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator);

    // Replaces the entry's text with `newText` and translates it again. The
    // message to show beside the editor, or none when nothing was done (an
    // empty or unchanged text, an entry no longer in the hub).
    std::optional<QString> correctEntry(const QUuid& id, const QString& newText);

    // The correction that turns `oldText` into `newText`: the changed span
    // with at least two characters of context and whole Latin words, when it
    // is short and more than a change of punctuation. Texts are compared as
    // user-perceived characters.
    static std::optional<Correction> diffCorrection(const QString& oldText, const QString& newText);

private:
    AppSettings& settings_;
    SubtitleHub& hub_;
    TranslationManager& translator_;
};
