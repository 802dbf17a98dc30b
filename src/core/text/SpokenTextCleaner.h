#pragma once

#include "base/MarkedText.h"

#include <QString>

// Turns a final recognised sentence into subtitle text: removes hesitation
// fillers, Chinese lead-in words, repeated English words, stuttered characters
// and doubled phrases, and tidies commas, spaces and leading punctuation.
//
// Pure; the expressions are compiled once, on first use, and shared, so it may
// be called from any thread.
namespace SpokenTextCleaner {

// `lang` is the speaking-language code of the sentence ("zh", "yue", "en",
// "ja", "ko", ...). Returns "" when nothing but punctuation and spaces is left.
QString clean(const QString& text, const QString& lang);

// The same for a text whose marked parts were written on purpose (by the
// glossary's corrections): the English filler and repeated-word rules leave
// every match that takes in a marked part as it stands, and an English text
// that begins with a marked word written in mixed case that starts in lower
// case (iPhone, eBay) keeps that first letter.
QString clean(const MarkedText& text, const QString& lang);

// Runs of three or more equal CJK characters (kana, CJK symbols and
// ideographs, Hangul syllables) shrink to one, or to two for the characters
// that may stand twice (哈哈, 对对, ...). Other runs stay.
QString collapseCharRuns(const QString& text);

} // namespace SpokenTextCleaner
