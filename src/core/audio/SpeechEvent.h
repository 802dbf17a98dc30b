#pragma once

#include <QString>

#include <vector>

// What every recogniser reports.
//  - Partial: the current hypothesis for the utterance in progress (text never empty).
//  - Final: one finished segment; duration = samples / 16000 s, cost = seconds
//    spent decoding it (0 when not decoded here). Accepted (lang supported, text
//    not empty), unrecognised but kept (lang empty), or not decoded here (both empty).
//  - CancelPartial: the utterance of the last partial ended without an accepted final.
struct SpeechEvent {
    enum class Kind { Partial, Final, CancelPartial };

    Kind kind = Kind::CancelPartial;
    QString lang;
    QString text;
    double duration = 0;
    double cost = 0;
    std::vector<float> samples;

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
