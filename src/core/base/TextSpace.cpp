/*
 * Tells horizontal white space by ICU's character category and trims it from both ends of a
 * string, reading a surrogate pair as one code point.
 */
#include "base/TextSpace.h"

#include <unicode/uchar.h>

namespace TextSpace {

bool isHorizontal(char32_t c)
{
    // The tab needs its own test, as its category is control, like that of the line feed.
    return c == U'\t' || u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
}

QString trimHorizontal(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end) {
        char32_t c = s[begin].unicode();
        qsizetype width = 1;
        if (s[begin].isHighSurrogate() && begin + 1 < end && s[begin + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[begin], s[begin + 1]);
            width = 2;
        }
        if (!isHorizontal(c))
            break;
        begin += width;
    }
    while (end > begin) {
        char32_t c = s[end - 1].unicode();
        qsizetype width = 1;
        // The bound at `begin` keeps the pair inside what the first loop left.
        if (s[end - 1].isLowSurrogate() && end - 2 >= begin && s[end - 2].isHighSurrogate()) {
            c = QChar::surrogateToUcs4(s[end - 2], s[end - 1]);
            width = 2;
        }
        if (!isHorizontal(c))
            break;
        end -= width;
    }
    return s.mid(begin, end - begin);
}

} // namespace TextSpace
