#pragma once

#include <QString>

#include <functional>
#include <vector>

// A recogniser for the languages the built-in one does not handle, used
// sentence by sentence. One object may serve several languages and tracks.
class ExtraRecognizer {
public:
    virtual ~ExtraRecognizer() = default;

    // Recognises one finished segment (mono 16 kHz floats, as a final speech
    // event carries it). The completion runs later on the main thread with
    // the text trimmed at both ends, or "" when nothing was recognised or
    // recognition failed; it is always called. Each implementation says how
    // it orders overlapping calls.
    virtual void recognize(std::vector<float> samples, std::function<void(QString)> completion) = 0;
};
