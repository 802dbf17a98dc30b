#pragma once

#include "base/MarkedText.h"

#include <QRegularExpression>
#include <QString>

#include <functional>

// Rebuilding a text around the matches of a regular expression. Safe to call
// from any thread (as safe as the expression itself).
namespace TextMatches {

// Appends what stands in the rebuilt text for one match.
using Append = std::function<void(QString& out, const QRegularExpressionMatch& match)>;

// Rebuilds `text` with every match of `re` (left to right, non-overlapping)
// replaced by what `append` adds for it; the text between the matches stays
// as it is. Returns false, leaving the text alone, when nothing matched or
// the expression cannot be used.
bool replaceEach(QString& text, const QRegularExpression& re, const Append& append);

// The same for a marked text: the text between the matches keeps its marks,
// and `append` says how what it adds for a match is marked.
using AppendMarked = std::function<void(MarkedText& out, const QRegularExpressionMatch& match)>;
bool replaceEach(MarkedText& text, const QRegularExpression& re, const AppendMarked& append);

} // namespace TextMatches
