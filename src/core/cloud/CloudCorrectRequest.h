#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The body of one cloud correction: a finished sentence with what helps the
// service correct and translate it.
struct CloudCorrectRequest {
    // A glossary term relevant to the sentence.
    struct Term {
        QString source;
        QMap<QString, QString> translations;   // target code → the term's text

        bool operator==(const Term&) const = default;
    };

    // The sentence's audio for cloud recognition.
    struct Audio {
        QString format;     // "m4a" or "wav"
        QString data;       // the encoded bytes in standard base64
        QString language;   // speech language code for recognition

        Audio() = default;
        Audio(const QString& format, const QByteArray& bytes, const QString& language)
            : format(format), data(QString::fromLatin1(bytes.toBase64())), language(language) {}

        bool operator==(const Audio&) const = default;
    };

    QString source;             // language of the sentence as recognised here
    QString text;               // empty when the audio carries the speech
    double duration = 0;        // seconds
    QStringList targets;        // target codes wanted back
    QStringList context;        // earlier sentences, oldest first
    QList<Term> glossary;
    std::optional<Audio> audio;

    bool operator==(const CloudCorrectRequest&) const = default;
};
