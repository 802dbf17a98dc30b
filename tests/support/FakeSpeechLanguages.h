#pragma once

#include "audio/ExtraRecognizer.h"
#include "audio/SpeechLanguagesPort.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

// An extra recogniser whose answers the test gives: each call waits until
// answer() (or answers from the event loop through `autoText`).
class FakeExtraRecognizer final : public ExtraRecognizer {
public:
    struct Call {
        std::vector<float> samples;
        std::function<void(QString)> completion;
        bool answered = false;
    };

    QList<Call> calls;
    std::function<QString(const std::vector<float>&)> autoText;

    void recognize(std::vector<float> samples, std::function<void(QString)> completion) override
    {
        if (autoText) {
            QString text = autoText(samples);
            QMetaObject::invokeMethod(
                qApp, [completion = std::move(completion), text] { completion(text); }, Qt::QueuedConnection);
            calls.append({std::move(samples), {}, true});
            return;
        }
        calls.append({std::move(samples), std::move(completion), false});
    }

    // Answers call `index` now.
    void answer(int index, const QString& text)
    {
        Call& call = calls[index];
        call.answered = true;
        auto completion = std::move(call.completion);
        completion(text);
    }
};

// A scripted speech-language routing. Routes come from `routes` (codes not
// listed: builtIn for the built-in codes, cloud otherwise); recogniser
// requests wait until the test answers them, or are answered from the event
// loop through `autoRecognizer`.
class FakeSpeechLanguages final : public SpeechLanguagesPort {
public:
    struct RecognizerRequest {
        TargetLang lang;
        RecognizerCompletion completion;
        bool answered = false;
    };

    QHash<QString, Recognition> routes;
    QHash<QString, SpeakSupport> support;
    QSet<QString> preparingCodes;
    QList<TargetLang> prepared;           // every prepare() call, in order
    mutable QList<QString> routeQueries;  // every recognition() code, in order
    QList<RecognizerRequest> recognizerRequests;
    int cacheClears = 0;
    std::function<std::shared_ptr<ExtraRecognizer>(const TargetLang&)> autoRecognizer;

    Recognition recognition(const QString& code) const override
    {
        routeQueries.append(code);
        if (routes.contains(code))
            return routes.value(code);
        if (builtInCodes().contains(code))
            return Recognition::builtIn(code);
        return Recognition::cloud(code);
    }

    SpeakSupport speak(const TargetLang& lang) const override { return support.value(lang.rawValue()); }

    void recognizer(const TargetLang& lang, RecognizerCompletion completion) override
    {
        if (autoRecognizer) {
            auto made = autoRecognizer(lang);
            QMetaObject::invokeMethod(
                this, [completion = std::move(completion), made] { completion(made); }, Qt::QueuedConnection);
            recognizerRequests.append({lang, {}, true});
            return;
        }
        recognizerRequests.append({lang, std::move(completion), false});
    }

    // Answers request `index` now.
    void answerRecognizer(int index, std::shared_ptr<ExtraRecognizer> made)
    {
        RecognizerRequest& request = recognizerRequests[index];
        request.answered = true;
        auto completion = std::move(request.completion);
        completion(std::move(made));
    }

    bool isPreparing(const TargetLang& lang) const override { return preparingCodes.contains(lang.rawValue()); }
    void prepare(const TargetLang& lang) override { prepared.append(lang); }
    void clearCache() override { ++cacheClears; }

    // A language became recognisable: publishes the change, then onReady.
    void becomeReady()
    {
        Q_EMIT changed();
        if (onReady)
            onReady();
    }
};
