#include "platform/MarianBackend.h"

#include "base/SerialQueue.h"
#include "translation/LocaleLanguage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// Loads take turns: at most `parallel` at once, in the order the packs were
// first asked for. A load holds the memory of its files and the runtime's
// working copies for a moment; eight packs loading together held half as
// much again as the eight models once loaded.
class MarianBackend::LoadTurns {
public:
    explicit LoadTurns(int parallel)
        : parallel_(parallel)
    {
    }

    // Main thread: the turn of a pack asked for now.
    quint64 take() { return issued_++; }

    // Holds a turn for its scope, once every earlier turn has begun and a
    // place is free.
    class Held {
    public:
        Held(LoadTurns& turns, quint64 turn)
            : turns_(turns)
        {
            std::unique_lock lock(turns_.mutex_);
            turns_.wake_.wait(lock, [&] { return turns_.begun_ == turn && turns_.running_ < turns_.parallel_; });
            ++turns_.begun_;
            ++turns_.running_;
            turns_.wake_.notify_all();
        }
        ~Held()
        {
            const std::lock_guard lock(turns_.mutex_);
            --turns_.running_;
            turns_.wake_.notify_all();
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        LoadTurns& turns_;
    };

private:
    const int parallel_;
    quint64 issued_ = 0; // main thread
    std::mutex mutex_;
    std::condition_variable wake_;
    quint64 begun_ = 0; // under mutex_
    int running_ = 0; // under mutex_
};

// One pack's model and the thread it runs on. The backend owns every worker
// until it is destroyed itself, so tasks on the queue may use the raw pointer.
class MarianBackend::Worker {
public:
    Worker(QString folder, MarianModel::Options options, std::shared_ptr<std::atomic<quint64>> runs,
           std::shared_ptr<LoadTurns> turns)
        : folder_(std::move(folder))
        , options_(options)
        , runs_(std::move(runs))
        , turns_(std::move(turns))
        , turn_(turns_->take())
        , queue(QStringLiteral("translation ") + folder_.section(QLatin1Char('/'), -1))
    {
    }

    ~Worker()
    {
        retire();
        // The queue's destructor waits for what is still queued; every text
        // left fails at once now that the model is cancelled.
    }

    const QString& folder() const { return folder_; }

    // Loads the model on the queue ahead of the first text.
    void preload()
    {
        queue.async([this] { load(); });
    }

    // On the queue: loads the model on first use, then translates.
    TranslationOutcome translate(const QString& text, const QString& targetToken)
    {
        if (!load())
            return TranslationOutcome::failure(QStringLiteral("translation model closed"));
        if (!model_)
            return TranslationOutcome::failure(loadError_);
        // Pairs through English all start with the same pack: the sentence is
        // translated into English once and the other pairs take that.
        const QString key = targetToken + QChar(0) + text;
        for (const auto& [done, outcome] : recent_) {
            if (done == key)
                return outcome;
        }
        QString error;
        ++*runs_;
        const std::optional<QString> translated = model_->translate(text, &error, targetToken);
        if (!translated)
            return TranslationOutcome::failure(error);
        if (recent_.size() >= recentLimit)
            recent_.pop_front();
        recent_.emplace_back(key, TranslationOutcome::success(*translated));
        return recent_.back().second;
    }

    // On the queue: loads the model unless it is loaded or failed to load
    // (loadError_ says why); false once the worker is retired. The first
    // call waits for the pack's turn, and takes it even when there is
    // nothing left to load, so that the turns after it come.
    bool load()
    {
        if (turnTaken_)
            return loadNow();
        turnTaken_ = true;
        const LoadTurns::Held held(*turns_, turn_);
        return loadNow();
    }

    bool loadNow()
    {
        {
            const std::lock_guard lock(mutex_);
            if (retired_)
                return false;
        }
        if (model_ || !loadError_.isEmpty())
            return true;
        QString error;
        std::unique_ptr<MarianModel> loaded = MarianModel::load(folder_, options_, &error);
        const std::lock_guard lock(mutex_);
        if (retired_)
            return false;
        if (!loaded)
            loadError_ = error;
        else
            model_ = std::move(loaded);
        return true;
    }

    // Ends the text in flight and lets the model go on its own thread.
    void retire()
    {
        {
            const std::lock_guard lock(mutex_);
            if (retired_)
                return;
            retired_ = true;
            if (model_)
                model_->cancel();
        }
        queue.async([this] { model_.reset(); });
    }

private:
    QString folder_;
    MarianModel::Options options_;
    std::shared_ptr<std::atomic<quint64>> runs_;
    std::shared_ptr<LoadTurns> turns_;
    quint64 turn_;
    bool turnTaken_ = false; // queue only
    std::mutex mutex_;
    bool retired_ = false;                // under mutex_
    std::unique_ptr<MarianModel> model_;  // set on the queue, under mutex_; cancelled under mutex_
    QString loadError_;                   // queue only
    static constexpr size_t recentLimit = 16;
    std::deque<std::pair<QString, TranslationOutcome>> recent_;  // queue only: the latest translations

public:
    // Last, so that it is the first to go: its end waits for its tasks,
    // which still use the members above.
    SerialQueue queue;
};

namespace {

struct Step {
    MarianBackend::Worker* worker = nullptr;
    QString targetToken;
};

// Runs a text through its steps (one pack, or two through English), each on
// its pack's thread, and answers on the main thread.
class MarianSession final : public TranslationSession {
public:
    MarianSession(QObject* context, QList<Step> steps, QString error)
        : context_(context), steps_(std::move(steps)), error_(std::move(error))
    {
    }

    void translate(const QString& text, std::function<void(TranslationOutcome)> done) override
    {
        // Once the backend is gone its models are too.
        const QString error = context_ ? error_ : QStringLiteral("translation backend closed");
        if (!error.isEmpty()) {
            QObject* answerer = context_ ? context_.data() : QCoreApplication::instance();
            QMetaObject::invokeMethod(
                answerer, [done = std::move(done), error] { done(TranslationOutcome::failure(error)); },
                Qt::QueuedConnection);
            return;
        }
        run(context_, steps_, 0, text, std::move(done));
    }

private:
    static void run(QObject* context, const QList<Step>& steps, int index, const QString& text,
                    std::function<void(TranslationOutcome)> done)
    {
        const Step step = steps.at(index);
        step.worker->queue.async([context, steps, index, text, step, done = std::move(done)]() mutable {
            TranslationOutcome outcome = step.worker->translate(text, step.targetToken);
            // The backend outlives every queue, so the context is alive here;
            // once it is gone, the queued answer is dropped with it.
            QMetaObject::invokeMethod(
                context,
                [context, steps, index, outcome = std::move(outcome), done = std::move(done)]() mutable {
                    if (outcome.text && index + 1 < steps.size())
                        run(context, steps, index + 1, *outcome.text, std::move(done));
                    else
                        done(std::move(outcome));
                },
                Qt::QueuedConnection);
        });
    }

    QPointer<QObject> context_;
    QList<Step> steps_;
    QString error_;
};

} // namespace

MarianBackend::MarianBackend(TranslationPackStore& store, MarianModel::Options options, QObject* parent)
    : QObject(parent)
    , store_(store)
    , options_(options)
    , turns_(std::make_shared<LoadTurns>(parallelLoads))
{
    connect(&store_, &TranslationPackStore::statesChanged, this, &MarianBackend::dropStaleWorkers);
}

MarianBackend::~MarianBackend()
{
    // Cancel everything first so the queues empty quickly, then end them.
    for (const auto& [folder, worker] : workers_)
        worker->retire();
    workers_.clear();
    retired_.clear();
}

void MarianBackend::availability(const QString& source, const std::optional<QString>& target,
                                 std::function<void(TranslationAvailability)> done)
{
    const TranslationAvailability status = store_.availability(source, target);
    QMetaObject::invokeMethod(this, [done = std::move(done), status] { done(status); }, Qt::QueuedConnection);
}

std::shared_ptr<TranslationSession> MarianBackend::makeSession(const std::optional<QString>& source,
                                                               const std::optional<QString>& target)
{
    const QString pairName = (source ? LocaleLanguage::minimalIdentifier(*source) : QStringLiteral("?"))
        + QStringLiteral(" → ") + (target ? LocaleLanguage::minimalIdentifier(*target) : QStringLiteral("?"));
    const QString missing = QStringLiteral("没有安装这个语言对：") + pairName;
    if (!source || !target)
        return std::make_shared<MarianSession>(this, QList<Step>{}, missing);
    const QList<TranslationPackInfo> route = store_.packsFor(*source, *target);
    QList<Step> steps;
    for (const TranslationPackInfo& pack : route) {
        Worker* w = worker(pack);
        if (!w)
            return std::make_shared<MarianSession>(this, QList<Step>{}, missing);
        steps.append(Step{w, pack.targetToken});
    }
    if (steps.isEmpty())
        return std::make_shared<MarianSession>(this, QList<Step>{}, missing);
    return std::make_shared<MarianSession>(this, steps, QString());
}

MarianBackend::Worker* MarianBackend::worker(const TranslationPackInfo& pack)
{
    const QString folder = store_.directory(pack.id);
    if (folder.isEmpty())
        return nullptr;
    std::unique_ptr<Worker>& slot = workers_[folder];
    if (!slot) {
        slot = std::make_unique<Worker>(folder, options_, modelRuns_, turns_);
        // Sessions are made when a lane is set up, before its first text;
        // the lanes' packs load in the order their sessions were made.
        slot->preload();
    }
    return slot.get();
}

void MarianBackend::dropStaleWorkers()
{
    QSet<QString> installed;
    for (const TranslationPackInfo& pack : store_.packs()) {
        const QString folder = store_.directory(pack.id);
        if (!folder.isEmpty())
            installed.insert(folder);
    }
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (installed.contains(it->first)) {
            ++it;
            continue;
        }
        // Sessions may still point at it: it stays, closed, until the backend goes.
        it->second->retire();
        retired_.push_back(std::move(it->second));
        it = workers_.erase(it);
    }
}

QString MarianBackend::checkPack(const TranslationPackInfo& pack, const QString& folder)
{
    QString error;
    MarianModel::Options options;
    options.maxNewTokens = 32;
    std::unique_ptr<MarianModel> model = MarianModel::load(folder, options, &error);
    if (!model)
        return error;
    if (!model->translate(QStringLiteral("Hello."), &error, pack.targetToken))
        return error;
    return QString();
}
