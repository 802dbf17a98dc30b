#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The error of the recognisers and the WAV reader: one user-facing message.
class EngineError : public std::exception {
public:
    explicit EngineError(QString message) : message(std::move(message)), utf8_(this->message.toUtf8()) {}

    const char* what() const noexcept override { return utf8_.constData(); }

    QString message;

private:
    QByteArray utf8_;
};
