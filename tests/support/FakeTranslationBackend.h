#pragma once

#include "translation/LocaleLanguage.h"
#include "translation/TranslationBackend.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A scripted translation backend: pair availability comes from a table and
// every text waits until the test answers it (or answers at once through
// `autoReply`), so timing, hangs and failures are under the test's control.
// Texts answered through `autoReply` are counted, not kept, so that a long
// run holds no more than a short one.
class FakeTranslationBackend final : public TranslationBackend {
public:
    struct Request {
        int session = 0;
        QString text;
        std::optional<QString> source;
        std::optional<QString> target;
        std::function<void(TranslationOutcome)> done;
        bool answered = false;
    };

    // Pair key ("en>es") → status; pairs not listed are unsupported.
    QMap<QString, TranslationAvailability> pairs;
    QList<QString> availabilityQueries;   // pair keys asked, in order
    QList<Request> requests;              // every text sent while no `autoReply` was set, in order
    int autoAnswered = 0;                 // texts answered through `autoReply`
    int sessionsMade = 0;
    // When set, every text is answered with this (from the event loop).
    std::function<TranslationOutcome(const QString& text, const QString& target)> autoReply;

    static QString key(const QString& source, const std::optional<QString>& target)
    {
        return LocaleLanguage::minimalIdentifier(source) + u'>'
            + (target ? LocaleLanguage::minimalIdentifier(*target) : QString());
    }

    void availability(const QString& source, const std::optional<QString>& target,
                      std::function<void(TranslationAvailability)> done) override
    {
        const QString pair = key(source, target);
        availabilityQueries.append(pair);
        const TranslationAvailability status = pairs.value(pair, TranslationAvailability::unsupported);
        QMetaObject::invokeMethod(
            &replies_, [done = std::move(done), status] { done(status); }, Qt::QueuedConnection);
    }

    std::shared_ptr<TranslationSession> makeSession(const std::optional<QString>& source,
                                                    const std::optional<QString>& target) override
    {
        return std::make_shared<Session>(this, ++sessionsMade, source, target);
    }

    // Answers request `index` (in `requests`) with a text or an error.
    void answer(int index, const QString& text) { finish(index, TranslationOutcome::success(text)); }
    void fail(int index, const QString& error) { finish(index, TranslationOutcome::failure(error)); }

    QList<int> unanswered() const
    {
        QList<int> open;
        for (int i = 0; i < requests.size(); ++i) {
            if (!requests[i].answered)
                open.append(i);
        }
        return open;
    }

private:
    // The context of queued answers: an answer still queued when the backend
    // goes is dropped with it instead of reaching a torn-down caller.
    QObject replies_;

    class Session final : public TranslationSession {
    public:
        Session(FakeTranslationBackend* owner, int number, std::optional<QString> source, std::optional<QString> target)
            : owner_(owner), number_(number), source_(std::move(source)), target_(std::move(target))
        {
        }
        void translate(const QString& text, std::function<void(TranslationOutcome)> done) override
        {
            if (owner_->autoReply) {
                ++owner_->autoAnswered;
                const TranslationOutcome outcome = owner_->autoReply(text, target_.value_or(QString()));
                QMetaObject::invokeMethod(
                    &owner_->replies_, [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
                return;
            }
            owner_->requests.append(Request{number_, text, source_, target_, std::move(done), false});
        }

    private:
        FakeTranslationBackend* owner_;
        int number_;
        std::optional<QString> source_;
        std::optional<QString> target_;
    };

    void finish(int index, const TranslationOutcome& outcome)
    {
        Request& request = requests[index];
        if (request.answered)
            return;
        request.answered = true;
        auto done = request.done;
        done(outcome);
    }
};
