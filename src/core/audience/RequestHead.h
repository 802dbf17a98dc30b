#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The head of one audience request: read incrementally from the connection,
// then parsed into method check, headers, path and query.
struct RequestHead {
    // Heads are read in pieces of at most this many bytes …
    static constexpr qsizetype readPiece = 8192;
    // … and a buffer longer than this without a blank line is refused.
    static constexpr qsizetype maxBytes = 16384;

    struct QueryItem {
        QString name;
        std::optional<QString> value;   // nullopt when the item had no "="
    };

    bool isGet = false;                   // request line of at least two words, the first "GET"
    QHash<QString, QString> headers;      // lower-cased names; a later line replaces an earlier one
    QString path = QStringLiteral("/");   // percent-decoded; "/" when the target does not parse
    std::vector<QueryItem> query;         // in request order; empty when the target does not parse

    // The value of the first query item with this name: nullopt when there is
    // none, "" when it has no value.
    std::optional<QString> firstValue(QStringView name) const;
    // The access key offered in "k" ("" when absent).
    QString offeredKey() const { return firstValue(u"k").value_or(QString()); }
    bool hasHeader(const QString& lowerName) const { return headers.contains(lowerName); }

    // Parses the bytes before the blank line.
    static RequestHead parse(const QByteArray& head);

    // Splits a request target the way an absolute address "http://localhost"
    // followed by it parses: the percent-decoded path and the query items, or
    // nullopt when it is not a valid address (bad characters, bad
    // percent-encoding, a bad port, a path that is not UTF-8).
    struct Target {
        QString path;
        std::vector<QueryItem> query;
    };
    static std::optional<Target> parseTarget(QByteArrayView target);
};

// Collects the bytes of a request head as they arrive.
class HeadBuffer {
public:
    enum class State { NeedMore, Complete, TooLong };

    // Appends received bytes; Complete once CR LF CR LF has arrived (head()
    // then holds the bytes before it; later bytes are ignored), TooLong once
    // more than RequestHead::maxBytes arrived without it. Once the state is
    // not NeedMore, further bytes change nothing.
    State append(QByteArrayView bytes);

    State state() const { return state_; }
    const QByteArray& head() const { return head_; }
    qsizetype size() const { return buffer_.size(); }

private:
    QByteArray buffer_;
    QByteArray head_;
    State state_ = State::NeedMore;
};
