/*
 * Replaces the text of a recognised sentence, requests its translation again and, when learning is
 * on, derives a glossary correction from the difference between old and new text. The hub is
 * changed first; if it refuses, neither translation nor learning happens. The span finder works on
 * grapheme lists and touches no members, so its result depends only on the two texts.
 */
#include "control/EditLearning.h"

#include "base/Graphemes.h"
#include "base/Localized.h"
#include "base/Text.h"
#include "control/SentenceRules.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "translation/TranslationManager.h"

namespace {

// The bound of 128 matters because isLetter() also holds for Han characters: without it, widening
// to a whole word could swallow a Chinese sentence.
bool asciiLetter(const QString& c)
{
    return c.size() == 1 && c.at(0).unicode() < 128 && c.at(0).isLetter();
}

// Whether any scalar of the text is something other than punctuation.
bool hasNonPunctuation(const QString& s)
{
    for (const char32_t scalar : s.toUcs4()) {
        if (!QChar::isPunct(scalar))
            return true;
    }
    return false;
}

QString join(const QStringList& chars, qsizetype from, qsizetype to)
{
    return chars.mid(from, to - from).join(QString());
}

} // namespace

EditLearning::EditLearning(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator)
    : settings_(settings)
    , hub_(hub)
    , translator_(translator)
{
}

std::optional<QString> EditLearning::correctEntry(const QUuid& id, const QString& newText)
{
    const QString text = Text::trimWhitespace(newText);
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<SubtitleEntry> entry = hub_.entry(id);
    // Canonically equivalent spellings are the same text.
    if (!entry || Text::nfc(text) == Text::nfc(entry->original))
        return std::nullopt;
    const QString oldText = entry->original;
    const QList<TargetLang> targets = settings_.targets();
    const QSet<TargetLang> active = hub_.activeLangs();
    if (!hub_.replaceOriginal(id, text, targets, active))
        return std::nullopt;
    // Uses the same targets and active languages that were passed to replaceOriginal().
    translator_.translate(id, text, entry->lang, SentenceRules::activeTargets(targets, active));

    const QString done = Localized::text("已修改并重新翻译");
    if (!settings_.learnFromEdits())
        return done;
    const std::optional<Correction> learnt = diffCorrection(oldText, text);
    if (!learnt)
        return done;
    Glossary glossary = settings_.glossary();
    for (const Correction& known : glossary.corrections) {
        // An existing correction for the same wrong text stays as it is, even if its replacement
        // differs.
        if (known.wrong == learnt->wrong)
            return done;
    }
    glossary.corrections.append(*learnt);
    settings_.setGlossary(glossary);
    return Localized::text("已修改，并加入识别纠错：「%1」→「%2」", learnt->wrong, learnt->right);
}

std::optional<Correction> EditLearning::diffCorrection(const QString& oldText, const QString& newText)
{
    const QStringList a = Graphemes::split(oldText);
    const QStringList b = Graphemes::split(newText);
    const qsizetype la = a.size();
    const qsizetype lb = b.size();
    // Characters compare by canonical equivalence.
    auto same = [&](qsizetype i, qsizetype j) { return a[i] == b[j] || Text::nfc(a[i]) == Text::nfc(b[j]); };

    qsizetype p = 0;
    while (p < la && p < lb && same(p, p))
        ++p;
    qsizetype s = 0;
    // The suffix may not overlap the prefix: for "aa" to "aaa" the prefix takes 2, so the suffix
    // stays 0.
    while (s < la - p && s < lb - p && same(la - 1 - s, lb - 1 - s))
        ++s;

    // A change inside a Latin word takes in the whole word.
    while (p > 0 && asciiLetter(a[p - 1]) && asciiLetter(b[p - 1]))
        --p;
    // For "a cat sat" to "a cut sat", p goes from 3 to 2 and s from 5 to 4, giving "cat" and
    // "cut".
    while (s > 0 && asciiLetter(a[la - s]) && asciiLetter(b[lb - s]))
        --s;

    // At least two characters of context, preferably the preceding one.
    while (la - s - p < 2) {
        // Widening moves both texts over shared characters. For 今天天汽好 to 今天天气好, p drops from 3 to
        // 2, giving 天汽 and 天气.
        if (p >= 1)
            --p;
        else if (s >= 1)
            --s;
        else
            break;
    }

    const QString wrong = Text::trimWhitespace(join(a, p, la - s));
    const QString right = Text::trimWhitespace(join(b, p, lb - s));
    // Limits are inclusive and apply after trimming, which can remove a space taken in as context.
    if (wrong.isEmpty() || Text::graphemeCount(wrong) > maxWrong || Text::graphemeCount(right) > maxRight
        || !hasNonPunctuation(wrong))
        return std::nullopt;
    return Correction(wrong, right);
}
