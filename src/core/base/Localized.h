#pragma once

#include <QString>
#include <QStringList>

#include <concepts>

// User-visible texts are written in Simplified Chinese and used as keys into
// the string tables (resources/i18n/tavrino_<lang>.ts). Inserted values are
// placeholders %1, %2, … inside the key, looked up as a whole.
//
// A text that states a count is looked up with that count (counted()), so that
// a table whose language has plural forms (English: one, other) picks the
// right one; such a text is a numerus message in those tables.
//
// Every key the code uses must appear in every table: mark a literal that is
// looked up later with LOCALIZED_KEY("…") so the table check finds it.
#define LOCALIZED_KEY(text) text

namespace Localized {

// Interface languages: "zh-Hans" (the source language), "zh-Hant", "en", "ja", "ko".
const QStringList& languages();

// Loads the table of an interface language; false for an unknown code (the
// source texts are then shown). Not thread-safe against concurrent lookups:
// call once at start-up.
bool setLanguage(const QString& code);
QString language();

// Looks up a source text (UTF-8) in the current table.
QString text(const char* source);
QString text(const QString& source);

namespace detail {
inline QString toArg(const QString& s) { return s; }
inline QString toArg(const char* s) { return QString::fromUtf8(s); }
template <std::integral T> QString toArg(T n) { return QString::number(n); }
QString fill(const QString& pattern, const QStringList& args);
// Looks up a source text in the form its table gives for the count `n`.
QString textFor(const char* source, qint64 n);
} // namespace detail

// Looks up a source text with placeholders and fills them in order.
template <typename... Args>
QString text(const char* source, const Args&... args)
{
    return detail::fill(text(source), QStringList{detail::toArg(args)...});
}

// Looks up a text that states the count `n` in its form for `n`, then fills
// its placeholders in order (the count among them where the text shows it):
// counted("%1 · %2 人请求", n, title, n).
template <typename... Args>
QString counted(const char* source, qint64 n, const Args&... args)
{
    return detail::fill(detail::textFor(source, n), QStringList{detail::toArg(args)...});
}

} // namespace Localized
