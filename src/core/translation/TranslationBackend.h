#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// How far a language pair is usable on this machine.
enum class TranslationAvailability {
    installed,    // translation works offline now
    supported,    // possible once the pair's language pack is installed
    unsupported,  // no pack provides this pair
};

// What one translation gave: the text, or the description of the error.
struct TranslationOutcome {
    std::optional<QString> text;
    QString error;

    static TranslationOutcome success(QString text) { return {std::move(text), {}}; }
    static TranslationOutcome failure(QString error) { return {std::nullopt, std::move(error)}; }
};

// One session between a fixed source and target language. Languages are
// locale language identifiers ("en", "zh-Hans", "pt-BR").
class TranslationSession {
public:
    virtual ~TranslationSession() = default;

    // Translates one text. `done` runs exactly once on the main thread, never
    // from inside this call; it may run much later or, for a session that
    // hangs, never (the lane's stuck guard deals with that).
    virtual void translate(const QString& text, std::function<void(TranslationOutcome)> done) = 0;
};

// The engine behind the translation lanes: pair availability and sessions.
// Used on the main thread only.
class TranslationBackend {
public:
    virtual ~TranslationBackend() = default;

    // Asks how usable the pair is; `done` runs once on the main thread, never
    // from inside this call. A nil target asks about the source alone.
    virtual void availability(const QString& source, const std::optional<QString>& target,
                              std::function<void(TranslationAvailability)> done) = 0;

    // A fresh session for the pair. Never nil: a session for a pair that
    // cannot be translated fails each text with an error.
    virtual std::shared_ptr<TranslationSession> makeSession(const std::optional<QString>& source,
                                                            const std::optional<QString>& target) = 0;
};
