#include "base/TextMatches.h"

namespace TextMatches {
namespace {

// Builds a new `Text` from the text between the matches of `re` in `plain`
// (the characters of `text`), copied by `copyPart(out, start, end)`, and what
// `append` adds for each match.
template <class Text, class CopyPart, class AppendMatch>
bool rebuild(Text& text, const QString& plain, const QRegularExpression& re, const CopyPart& copyPart,
             const AppendMatch& append)
{
    if (!re.isValid())
        return false;
    QRegularExpressionMatchIterator it = re.globalMatch(plain);
    if (!it.hasNext())
        return false;
    Text out;
    out.reserve(plain.size());
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        copyPart(out, last, m.capturedStart());
        append(out, m);
        last = m.capturedEnd();
    }
    copyPart(out, last, plain.size());
    text = std::move(out);
    return true;
}

} // namespace

bool replaceEach(QString& text, const QRegularExpression& re, const Append& append)
{
    return rebuild(
        text, text, re,
        [&text](QString& out, qsizetype start, qsizetype end) { out += QStringView(text).sliced(start, end - start); },
        append);
}

bool replaceEach(MarkedText& text, const QRegularExpression& re, const AppendMarked& append)
{
    return rebuild(
        text, text.text(), re,
        [&text](MarkedText& out, qsizetype start, qsizetype end) { out.append(text, start, end); }, append);
}

} // namespace TextMatches
