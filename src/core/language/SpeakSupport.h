#pragma once

#include <QString>

// How speech in one language can be recognised on this machine.
class SpeakSupport {
public:
    enum class Kind {
        pack,      // the downloadable speech pack `packId`; `installed`: the pack is installed
        builtIn,   // the built-in recogniser
        none,      // nothing here recognises it
    };

    static SpeakSupport pack(const QString& id, bool installed) { return SpeakSupport(Kind::pack, id, installed); }
    static SpeakSupport builtIn() { return SpeakSupport(Kind::builtIn, QString(), false); }
    static SpeakSupport none() { return SpeakSupport(Kind::none, QString(), false); }

    SpeakSupport() = default;   // none

    Kind kind() const { return kind_; }
    // The pack id of a `pack` value; empty otherwise.
    const QString& packId() const { return packId_; }
    // The payload flag of `pack`; false for the others.
    bool installed() const { return installed_; }

    bool canSpeak() const { return kind_ != Kind::none; }
    bool isReady() const { return kind_ == Kind::builtIn || installed_; }

    bool operator==(const SpeakSupport&) const = default;

private:
    SpeakSupport(Kind kind, QString packId, bool installed)
        : kind_(kind), packId_(std::move(packId)), installed_(installed)
    {
    }

    Kind kind_ = Kind::none;
    QString packId_;
    bool installed_ = false;
};
