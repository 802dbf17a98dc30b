#pragma once

#include "packs/TranslationPackStore.h"
#include "platform/MarianModel.h"
#include "translation/TranslationBackend.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// On-device translation through the installed translation packs: Marian
// models run by onnxruntime. A pair is served by its own pack, else by two
// packs through English; availability is the pack store's.
//
// Each installed pack gets one model on a thread of its own, loaded there as
// soon as a session needs it and kept while the pack stays installed; the
// packs load two at a time, in the order they were first asked for, so that
// the first lane's pack is ready first and the loads' working memory does
// not add up; sessions of every
// pair that uses the pack share it, and texts run one after another in the
// order they came; the latest few translations of each pack are kept, so the
// English leg that pairs through English share is run once per sentence. A
// removed or replaced pack's model is cancelled and let go off the main
// thread. Main thread only.
class MarianBackend final : public QObject, public TranslationBackend {
    Q_OBJECT
public:
    explicit MarianBackend(TranslationPackStore& store, MarianModel::Options options = {}, QObject* parent = nullptr);
    ~MarianBackend() override;

    void availability(const QString& source, const std::optional<QString>& target,
                      std::function<void(TranslationAvailability)> done) override;
    std::shared_ptr<TranslationSession> makeSession(const std::optional<QString>& source,
                                                    const std::optional<QString>& target) override;

    // The check a new pack passes before it counts as installed: the folder
    // loads and one short text translates into something. Empty when it
    // passed, else the message. Safe on any thread.
    static QString checkPack(const TranslationPackInfo& pack, const QString& folder);

    // Models loaded or waiting to load (one per pack in use).
    int workerCount() const { return int(workers_.size()); }
    // Texts the models have run so far (answers taken from the recent
    // translations not counted).
    quint64 modelRuns() const { return modelRuns_->load(); }

    class Worker;
    class LoadTurns;
    // Packs loading at once.
    static constexpr int parallelLoads = 2;

private:
    Worker* worker(const TranslationPackInfo& pack);
    void dropStaleWorkers();

    TranslationPackStore& store_;
    MarianModel::Options options_;
    std::map<QString, std::unique_ptr<Worker>> workers_;  // by pack folder
    std::vector<std::unique_ptr<Worker>> retired_; // closed, kept for sessions that still point at them
    std::shared_ptr<std::atomic<quint64>> modelRuns_ = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<LoadTurns> turns_;
};
