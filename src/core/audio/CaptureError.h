#pragma once

#include <QString>

// A capture failure the capture detected itself; `message` is the localized
// text shown to the operator.
struct CaptureError {
    QString message;

    QString errorDescription() const { return message; }

    static CaptureError deviceNotFound();
    static CaptureError cannotOpenInput();
    static CaptureError cannotSwitchDevice(const QString& deviceName, int status);
    static CaptureError deviceUnavailable(const QString& deviceName);
    static CaptureError tooFewChannels(const QString& deviceName, int channelCount, int channel);
    static CaptureError deviceMismatch(const QString& requestedName, const QString& actualName);
};

// The audio engine's own start failure, passed on unchanged.
struct AudioEngineError {
    QString message;

    QString errorDescription() const { return message; }
};
