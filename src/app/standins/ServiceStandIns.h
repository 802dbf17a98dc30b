#pragma once

// Stand-ins for services this application does not have yet: each behaves as
// the service would with nothing configured (nobody signed in, no cloud, no
// term packs, only the built-in recogniser, no extra-track runner). The
// composition root hands them to the coordinators until the real services
// replace them.

#include "control/ports/AccountServicePort.h"
#include "control/ports/CloudCorrectorPort.h"
#include "control/ports/PackStorePort.h"
#include "control/ports/SpeechLanguagesPort.h"
#include "control/ports/TrackRunnerPort.h"

class SignedOutAccount final : public AccountServicePort {
public:
    using AccountServicePort::AccountServicePort;
    bool isSignedIn() const override { return false; }
    std::optional<QString> userID() const override { return std::nullopt; }
    void validAccessToken(std::function<void(const std::optional<QString>&)> done) override { done(std::nullopt); }
    void invalidateAccessToken() override {}
    void refresh(std::function<void()> done) override { done(); }
    void setOverrideBaseURL(const std::optional<QString>&) override {}
};

class OfflineCloudCorrector final : public CloudCorrectorPort {
public:
    using CloudCorrectorPort::CloudCorrectorPort;
    void configure(const CloudConfig&) override {}
    void refreshAccount(std::function<void()> done) override { done(); }
    bool canSend() override { return false; }
    bool shouldSendAudio() override { return false; }
    void correct(const CloudCorrectRequest&,
                 std::function<void(const std::optional<CloudCorrection>&)> done) override
    {
        done(std::nullopt);
    }
    void setTokenProvider(TokenProvider) override {}
    void setOnUnauthorized(std::function<void()>) override {}
};

class NoTermPacks final : public PackStorePort {
public:
    using PackStorePort::PackStorePort;
    QList<TermPack> packs() const override { return {}; }
};

// Routes the built-in recogniser's languages to it and every other language
// to the cloud; no extra recogniser can be made.
class BuiltInSpeechOnly final : public SpeechLanguagesPort {
public:
    using SpeechLanguagesPort::SpeechLanguagesPort;
    Recognition recognition(const QString& code) const override
    {
        return builtInCodes().contains(code) ? Recognition::builtIn(code) : Recognition::cloud(code);
    }
    SpeakSupport speak(const TargetLang& lang) const override
    {
        return builtInCodes().contains(lang.rawValue()) ? SpeakSupport::builtIn() : SpeakSupport::none();
    }
    void recognizer(const TargetLang&, RecognizerCompletion completion) override { completion(nullptr); }
    bool isPreparing(const TargetLang&) const override { return false; }
    void prepare(const TargetLang&) override {}
    void clearCache() override {}
};

// An extra-track runner that captures nothing: the track stays silent.
class SilentTrackRunner final : public TrackRunnerPort {
public:
    SilentTrackRunner(InputTrack track, Recognition recognition)
        : track_(std::move(track)), recognition_(std::move(recognition)) {}
    const InputTrack& track() const override { return track_; }
    const Recognition& recognition() const override { return recognition_; }
    std::optional<QString> deviceName() const override { return std::nullopt; }
    void start(const SpeechOptions&, const ASRModelPaths&) override {}
    void stop() override {}
    float level() const override { return 0; }

private:
    InputTrack track_;
    Recognition recognition_;
};
