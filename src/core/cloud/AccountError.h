#pragma once

#include <QString>

#include <optional>

// The error of every operation of the account service.
struct AccountError {
    enum class Kind { unauthorized, server, network, notConfigured };
    Kind kind = Kind::server;
    QString text;   // unused for notConfigured

    static AccountError unauthorized(const QString& text = {}) { return {Kind::unauthorized, text}; }
    static AccountError server(const QString& text = {}) { return {Kind::server, text}; }
    static AccountError network(const QString& text) { return {Kind::network, text}; }
    static AccountError notConfigured() { return {Kind::notConfigured, {}}; }

    // What the views show: a non-empty text of unauthorized and server as it
    // stands, else the localized default of the case.
    QString description() const;

    // The fixed, localized text of a known error code (exact match), or none.
    static std::optional<QString> textForCode(const std::optional<QString>& code);

    bool operator==(const AccountError& other) const
    {
        return kind == other.kind && (kind == Kind::notConfigured || text == other.text);
    }
};
