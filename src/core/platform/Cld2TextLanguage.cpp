#include "platform/Cld2TextLanguage.h"

#include <cld2/public/compact_lang_det.h>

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
    if (top == CLD2::UNKNOWN_LANGUAGE || top == CLD2::TG_UNKNOWN_LANGUAGE)
        return std::nullopt;
    QString code = QString::fromLatin1(CLD2::LanguageCode(top));
    // cld2 keeps a few older codes.
    if (code == u"zh")
        code = QStringLiteral("zh-Hans");
    else if (code == u"iw")
        code = QStringLiteral("he");
    else if (code == u"jw")
        code = QStringLiteral("jv");
    const int percent = languages[0] == top ? percents[0] : 0;
    double probability = percent / 100.0;
    if (!reliable)
        probability /= 2;
    return LanguageGuess{code, probability};
}
