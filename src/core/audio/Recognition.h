#pragma once

#include "language/TargetLang.h"

#include <QString>

// How one speaking language is recognised on this machine.
//  - builtIn: the built-in recogniser handles it; code() is its code
//    ("auto", "zh", "yue", "en", "ja", "ko").
//  - extended: an extra recogniser is ready for lang().
//  - needsDownload: an extra recogniser could serve lang() once its speech
//    pack is installed.
//  - cloud: nothing here recognises it; code() is the code that was asked for.
// Equal when the case and the payload are equal.
class Recognition {
public:
    enum class Kind { builtIn, extended, needsDownload, cloud };

    Recognition() = default;   // cloud with no code

    static Recognition builtIn(QString code) { return Recognition(Kind::builtIn, std::move(code)); }
    static Recognition extended(const TargetLang& lang) { return Recognition(Kind::extended, lang.rawValue()); }
    static Recognition needsDownload(const TargetLang& lang)
    {
        return Recognition(Kind::needsDownload, lang.rawValue());
    }
    static Recognition cloud(QString code) { return Recognition(Kind::cloud, std::move(code)); }

    Kind kind() const { return kind_; }
    bool isBuiltIn() const { return kind_ == Kind::builtIn; }
    // The code payload of builtIn and cloud (the language code for the others).
    const QString& code() const { return payload_; }
    // The language payload of extended and needsDownload.
    TargetLang lang() const { return TargetLang(payload_); }

    bool operator==(const Recognition&) const = default;

private:
    Recognition(Kind kind, QString payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_ = Kind::cloud;
    QString payload_;
};
