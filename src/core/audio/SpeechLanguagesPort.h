#pragma once

#include "audio/ExtraRecognizer.h"
#include "audio/Recognition.h"
#include "language/SourceMode.h"
#include "language/SpeakSupport.h"
#include "language/TargetLang.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// What the controller's logic needs of the speech-language routing: the route
// of a speaking language, the extra recognisers, preparing a language's data,
// and the news that a further language has become recognisable. Lives on the
// main thread.
class SpeechLanguagesPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechLanguagesPort() override = default;

    using RecognizerCompletion = std::function<void(std::shared_ptr<ExtraRecognizer>)>;

    // The codes the built-in recogniser handles.
    static const QSet<QString>& builtInCodes()
    {
        static const QSet<QString> codes{QStringLiteral("auto"), QStringLiteral("zh"), QStringLiteral("yue"),
                                         QStringLiteral("en"),   QStringLiteral("ja"), QStringLiteral("ko")};
        return codes;
    }

    // Called after a speech pack has finished installing; set by the
    // controller.
    std::function<void()> onReady;

    // Where a finished sentence in a speaking language goes, once cloud
    // access (audio may be sent to cloud recognition now) is known.
    enum class SentencePath {
        builtIn,            // the built-in recogniser's own text
        extra,              // the language's extra recogniser
        cloud,              // cloud recognition
        cloudUnavailable,   // only the cloud could serve it, and it cannot now
        needsDownload,      // dropped until its speech data is here
    };
    // A language that still needs its speech data goes to the cloud instead
    // when the cloud offers it as a speaking language and access is on.
    static SentencePath sentencePath(const Recognition& route, const QString& code, bool cloudAccess)
    {
        switch (route.kind()) {
        case Recognition::Kind::builtIn:
            return SentencePath::builtIn;
        case Recognition::Kind::extended:
            return SentencePath::extra;
        case Recognition::Kind::needsDownload:
            return cloudAccess && SourceMode::fromRawValue(code) ? SentencePath::cloud : SentencePath::needsDownload;
        case Recognition::Kind::cloud:
            break;
        }
        return cloudAccess ? SentencePath::cloud : SentencePath::cloudUnavailable;
    }
    SentencePath sentencePath(const QString& code, bool cloudAccess) const
    {
        return sentencePath(recognition(code), code, cloudAccess);
    }

    // The route of a speaking-language code.
    virtual Recognition recognition(const QString& code) const = 0;
    // How a language could be recognised here.
    virtual SpeakSupport speak(const TargetLang& lang) const = 0;
    // The extra recogniser of a language, built and cached on first use;
    // nothing when none could be made. The completion runs later on the main
    // thread, always exactly once. Callers asking while a build is under way
    // share that build.
    virtual void recognizer(const TargetLang& lang, RecognizerCompletion completion) = 0;
    // The download of the speech pack serving it is under way.
    virtual bool isPreparing(const TargetLang& lang) const = 0;
    // Starts the download of the speech pack the language needs; nothing when
    // it needs none.
    virtual void prepare(const TargetLang& lang) = 0;
    // Drops every cached extra recogniser (after a long pause).
    virtual void clearCache() = 0;

Q_SIGNALS:
    // The routing's state changed: a speech pack arrived.
    void changed();
};
