#pragma once

#include "language/TargetLang.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// One recognised sentence as the subtitle hub keeps it: a plain value, copied,
// never shared. Translations and pending targets are keyed by target code.
struct SubtitleEntry {
    QUuid id;
    QDateTime time;                    // when the sentence reached the hub (UTC)
    QString lang;                      // speaking-language code ("zh", "yue", "en", …)
    QString original;                  // the sentence as recognised and cleaned
    double duration = 0;               // seconds of speech
    // Seconds by which the sentence came later than the end of its speech
    // warrants: a part of a long utterance cut while the speech went on
    // (SpeechEvent::lateBy). Its subtitle times go back by as much.
    double lateBy = 0;
    QMap<QString, QString> translations;
    QSet<QString> pending;             // targets whose translation is still awaited
    bool settled = false;              // shown as a line of its own (else part of the live line)
    bool awaitingCloud = false;        // a cloud correction reply is awaited
    bool corrected = false;            // a cloud correction changed the entry
    std::optional<QString> speaker;

    bool operator==(const SubtitleEntry&) const = default;

    std::optional<QString> translation(const TargetLang& target) const
    {
        const auto it = translations.constFind(target.rawValue());
        if (it == translations.constEnd())
            return std::nullopt;
        return *it;
    }
    bool isPending(const TargetLang& target) const { return pending.contains(target.rawValue()); }

    // The preview sentence of the style settings: one Japanese sentence with
    // the translations the preview table has for `targets`.
    static QList<SubtitleEntry> sample(const QList<TargetLang>& targets,
                                       const QDateTime& now = QDateTime::currentDateTime());
};
