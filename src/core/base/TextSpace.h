#pragma once

#include <QString>

// Horizontal white space as the text rules see it: Unicode space separators
// (general category Zs, e.g. U+0020, U+00A0, U+3000) and the tab. Line breaks
// are not horizontal space.
namespace TextSpace {

bool isHorizontal(char32_t c);

// Removes horizontal white space at both ends; line breaks stay.
QString trimHorizontal(const QString& s);

} // namespace TextSpace
