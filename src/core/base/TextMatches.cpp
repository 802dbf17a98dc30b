#include "base/TextMatches.h"

namespace TextMatches {

bool replaceEach(QString& text, const QRegularExpression& re, const Append& append)
{
    if (!re.isValid())
        return false;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    if (!it.hasNext())
        return false;
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        append(out, m);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    text = std::move(out);
    return true;
}

} // namespace TextMatches
