/*
 * Looks up interface texts in one process-wide table and fills their numbered placeholders.
 * setLanguage swaps the table held in state(); the text functions and textFor go through lookup,
 * which falls back to the source text. The translator is asked directly and is not installed in
 * the application.
 */
#include "base/Localized.h"

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>
#include <limits>
#include <memory>

namespace Localized {
namespace {

// Has to equal the context name in the tables, or lookups find nothing and show the source text.
constexpr const char* kContext = "Tavrino";

struct State {
    QString language = QStringLiteral("zh-Hans");
    std::unique_ptr<QTranslator> translator;
};

State& state()
{
    static State s;
    return s;
}

// The translation of `source` in its form for the count `n` (-1: no count).
QString lookup(const char* source, int n)
{
    const State& s = state();
    if (s.translator) {
        const QString t = s.translator->translate(kContext, source, nullptr, n);
        if (!t.isEmpty())
            return t;
    }
    return QString::fromUtf8(source);
}

} // namespace

const QStringList& languages()
{
    static const QStringList list{QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"),
                                  QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ko")};
    return list;
}

bool setLanguage(const QString& code)
{
    State& s = state();
    if (!languages().contains(code))
        return false;
    // The source language needs no table: without a translator, lookup returns the key itself.
    if (code == QStringLiteral("zh-Hans")) {
        s.translator.reset();
        s.language = code;
        return true;
    }
    auto translator = std::make_unique<QTranslator>();
    QString file = QStringLiteral(":/i18n/tavrino_") + QString(code).replace(u'-', u'_') + QStringLiteral(".qm");
    // The new table is loaded before the old one is released, so a failed load leaves language and
    // texts as they were.
    if (!translator->load(file))
        return false;
    s.translator = std::move(translator);
    s.language = code;
    return true;
}

QString language()
{
    return state().language;
}

QString text(const char* source)
{
    return lookup(source, -1);
}

QString text(const QString& source)
{
    return text(source.toUtf8().constData());
}

namespace detail {

// Fills %1…%n in one pass, so inserted values that contain "%2" stay as they are.
QString fill(const QString& pattern, const QStringList& args)
{
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            qsizetype j = i + 1;
            int n = 0;
            // Reads the whole number, so "%10" with one argument stays as it is and does not
            // become argument 1 and a "0". Stopping once n reaches 100 rules out overflow.
            while (j < pattern.size() && pattern[j].isDigit() && n < 100)
                n = n * 10 + pattern[j++].digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1];
                // The loop's ++i then lands on the first character after the digits.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString textFor(const char* source, qint64 n)
{
    // A negative count becomes 0, because -1 would mean "no count" to lookup; 5000000000 becomes
    // the largest int.
    return lookup(source, int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max())));
}

} // namespace detail
} // namespace Localized
