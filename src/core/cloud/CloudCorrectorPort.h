#pragma once

#include "cloud/CloudConfig.h"
#include "cloud/CloudCorrectRequest.h"
#include "cloud/CloudCorrection.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What the controller's logic needs of the cloud corrector: its configuration,
// the per-sentence checks and the correction request. The corrector
// implements it; tests use a fake. Main thread only; every callback is called
// on the main thread, later or at once.
class CloudCorrectorPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CloudCorrectorPort() override = default;

    // Seconds a correction may take without audio, and with it.
    static constexpr double requestTimeout = 4;
    static constexpr double audioRequestTimeout = 7;

    // The current access token, or none when none can be had.
    using TokenCallback = std::function<void(const std::optional<QString>&)>;
    using TokenProvider = std::function<void(TokenCallback)>;

    // Applies a configuration; returns at once, the region choice finishes later.
    virtual void configure(const CloudConfig& config) = 0;
    // Reads the account's balance and recognition allowance; `done` after it.
    virtual void refreshAccount(std::function<void()> done) = 0;

    // Whether a sentence may be sent now (reading it may end an expired pause).
    virtual bool canSend() = 0;
    // Whether a sentence's audio should go with it (cloud speech recognition).
    virtual bool shouldSendAudio() = 0;
    // One correction; `done` receives the reply, or none when nothing was sent
    // or the request failed.
    virtual void correct(const CloudCorrectRequest& request,
                         std::function<void(const std::optional<CloudCorrection>&)> done) = 0;

    // Set while somebody is signed in, cleared (empty functions) otherwise.
    virtual void setTokenProvider(TokenProvider provider) = 0;
    virtual void setOnUnauthorized(std::function<void()> callback) = 0;

Q_SIGNALS:
    // After any change of the published status, balance or region.
    void changed();
};
