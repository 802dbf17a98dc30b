#pragma once

#include <QString>

#include <vector>

// What every recogniser reports.
//  - Partial: the current hypothesis for the utterance in progress (text never empty).
//  - Final: one finished segment; duration = samples / 16000 s, cost = seconds
//    spent decoding it (0 when not decoded here). Accepted (lang supported, text
//    not empty), unrecognised but kept (lang empty), or not decoded here (both empty).
//    A segment the detector ended comes once the detector has heard its
//    minimum silence after it. A part cut off by a soft split comes while the
//    utterance goes on, later than that: `lateBy` says by how many seconds
//    (the audio taken past the cut, less that silence; 0 for a segment the
//    detector ended), so that whoever times it can time it as the others.
//  - CancelPartial: the utterance of the last partial ended without an accepted final.
struct SpeechEvent {
    enum class Kind { Partial, Final, CancelPartial };

    Kind kind = Kind::CancelPartial;
    QString lang;
    QString text;
    double duration = 0;
    double cost = 0;
    std::vector<float> samples;
    double lateBy = 0;

    static SpeechEvent partial(QString lang, QString text)
    {
        SpeechEvent e;
        e.kind = Kind::Partial;
        e.lang = std::move(lang);
        e.text = std::move(text);
        return e;
    }
    static SpeechEvent final(QString lang, QString text, double duration, double cost, std::vector<float> samples)
    {
        SpeechEvent e;
        e.kind = Kind::Final;
        e.lang = std::move(lang);
        e.text = std::move(text);
        e.duration = duration;
        e.cost = cost;
        e.samples = std::move(samples);
        return e;
    }
    static SpeechEvent cancelPartial() { return SpeechEvent(); }
};
