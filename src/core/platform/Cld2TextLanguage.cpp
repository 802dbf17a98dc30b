/*
 * Turns cld2's summary of a text, up to three languages with their percentages, into a probability
 * for one given language or a guess at the top one. Both methods map cld2's codes through
 * currentCode() first, and empty text gives 0 or no guess without asking cld2.
 */
#include "platform/Cld2TextLanguage.h"

#include <cld2/public/compact_lang_det.h>

#include <algorithm>

namespace {

// cld2 keeps a few older codes.
QString currentCode(CLD2::Language language)
{
    QString code = QString::fromLatin1(CLD2::LanguageCode(language));
    if (code == u"zh")
        return QStringLiteral("zh-Hans");
    if (code == u"iw")
        return QStringLiteral("he");
    if (code == u"jw")
        return QStringLiteral("jv");
    return code;
}

bool isUnknown(CLD2::Language language)
{
    return language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE;
}

} // namespace

double Cld2TextLanguage::probability(const QString& text, const QString& code) const
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return 0;
    CLD2::Language languages[3];
    int percents[3] = {0, 0, 0};
    int textBytes = 0;
    bool reliable = false;
    CLD2::DetectLanguageSummary(utf8.constData(), int(utf8.size()), true, languages, percents, &textBytes,
                                &reliable);
    const QString key = TextLanguage::languageKey(code);
    int percent = 0;
    for (int i = 0; i < 3; ++i)
        if (!isUnknown(languages[i]) && TextLanguage::languageKey(currentCode(languages[i])) == key)
            percent += percents[i];  // Simplified and Traditional Chinese both count for "zh"
    // Shares with the same key add up, so 60 and 30 percent give 0.9, or 0.45 when unreliable. The
    // cap keeps the result within 1.
    double result = std::min(percent, 100) / 100.0;
    return reliable ? result : result / 2;
}

std::optional<LanguageGuess> Cld2TextLanguage::dominantLanguage(const QString& text) const
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return std::nullopt;
    CLD2::Language languages[3];
    int percents[3] = {0, 0, 0};
    int textBytes = 0;
    bool reliable = false;
    const CLD2::Language top = CLD2::DetectLanguageSummary(
        utf8.constData(), int(utf8.size()), true, languages, percents, &textBytes, &reliable);
    if (isUnknown(top))
        return std::nullopt;
    const QString code = currentCode(top);
    // The language cld2 returns as its summary need not be the one in the first slot. When they
    // differ, the guess keeps its code but has probability 0, as the first share belongs to
    // another language.
    const int percent = languages[0] == top ? percents[0] : 0;
    double probability = percent / 100.0;
    if (!reliable)
        probability /= 2;
    return LanguageGuess{code, probability};
}
