/*
 * Tallies the scripts in a recognised sentence and overrules a reported language code that the
 * tally contradicts. count() puts each scalar through the range tests below; refine() weighs the
 * totals, picks a code, then replaces it if the allowed set lacks it. Nothing is kept between
 * calls.
 */
#include "language/ScriptLanguage.h"

#include <QStringList>

#include <algorithm>

namespace ScriptLanguage {

namespace {

bool inRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool isHan(char32_t c)
{
    return inRange(c, 0x3400, 0x4DBF) || inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0xF900, 0xFAFF);
}

bool isKanaBlock(char32_t c)
{
    return inRange(c, 0x3040, 0x30FF) || inRange(c, 0x31F0, 0x31FF) || inRange(c, 0xFF66, 0xFF9F);
}

bool isHangul(char32_t c)
{
    return inRange(c, 0x1100, 0x11FF) || inRange(c, 0x3130, 0x318F) || inRange(c, 0xAC00, 0xD7AF);
}

bool isAsciiLetter(char32_t c) { return inRange(c, U'A', U'Z') || inRange(c, U'a', U'z'); }

} // namespace

Counts count(const QString& text)
{
    Counts counts;
    bool inWord = false;
    // toUcs4 walks scalars; a lone surrogate becomes U+FFFD and simply ends a word.
    const QList<uint> scalars = text.toUcs4();
    for (const uint u : scalars) {
        const char32_t c = char32_t(u);
        if (isHan(c)) {
            ++counts.han;
            inWord = false;
        } else if (isKanaBlock(c)) {
            // The middle dot (U+30FB) and the long-vowel mark (U+30FC) lie in the kana block but
            // are not counted, so they cannot help reach the two kana that make refine() choose
            // Japanese. They still end a Latin word.
            if (c != 0x30FB && c != 0x30FC)
                ++counts.kana;
            inWord = false;
        } else if (isHangul(c)) {
            ++counts.hangul;
            inWord = false;
        } else if (isAsciiLetter(c)) {
            if (!inWord) {
                ++counts.latinWords;
                inWord = true;
            }
        } else if (c == U'\'' || c == U'-') {
            // Keeps the word open: "don't", "e-mail".
        } else {
            inWord = false;
        }
    }
    return counts;
}

QString refine(const QString& detected, const QString& text, const QSet<QString>& allowed)
{
    const Counts n = count(text);
    const int cjk = n.han + n.kana + n.hangul;
    // A Latin word weighs as much as 1.5 CJK characters: two words and three Hangul give 3 + 3 =
    // 6, a Hangul share of 0.5, just enough for Korean.
    const double total = 1.5 * n.latinWords + cjk;
    const bool cjkCode = detected == u"zh" || detected == u"yue" || detected == u"ja" || detected == u"ko";

    QString c;
    // Order matters: text without counted scripts leaves first, so the later divisions never have
    // a zero total, and two kana win before any share is compared.
    if (total <= 0)
        c = detected;
    else if (n.kana >= 2)
        c = QStringLiteral("ja");
    else if (n.hangul / total >= 0.5)
        c = QStringLiteral("ko");
    else if (detected == u"en" && n.han / total >= 0.5)
        c = QStringLiteral("zh");
    else if (cjk == 0 && cjkCode && n.latinWords >= 2)
        c = QStringLiteral("en");
    else if (detected == u"ja" && n.kana == 0 && n.han > 3)
        c = QStringLiteral("zh");
    else if (detected == u"ko" && n.hangul == 0 && n.han > 1)
        c = QStringLiteral("zh");
    else
        c = detected;

    if (allowed.isEmpty() || allowed.contains(c))
        return c;

    // Here one kana is enough to prefer Japanese. If two kana chose "ja" but only "en" and "zh"
    // are allowed, the result is "zh".
    QStringList fallback;
    if (n.kana >= 1)
        fallback = {QStringLiteral("ja"), QStringLiteral("zh"), QStringLiteral("yue")};
    else if (n.hangul >= 1)
        fallback = {QStringLiteral("ko")};
    else if (n.han == 0)
        fallback = {QStringLiteral("en")};
    else if (c == u"yue")
        fallback = {QStringLiteral("yue"), QStringLiteral("zh"), QStringLiteral("ja")};
    else
        fallback = {QStringLiteral("zh"), QStringLiteral("yue"), QStringLiteral("ja")};
    for (const QString& code : fallback)
        if (allowed.contains(code))
            return code;

    // A QSet has no fixed order, so taking the smallest code keeps the result repeatable. The set
    // is not empty here.
    return *std::min_element(allowed.cbegin(), allowed.cend());
}

} // namespace ScriptLanguage
