#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SherpaOnnx {

// The checks that passed, remembered across starts in a small file of the
// user's cache folder: a check passes again without the checker while its
// files keep their identity (path, size, modification time, inode) and their
// contents (a digest read by a few threads beside the caller's, which is
// never the main thread). What passed in this process is also kept in memory, by the
// files' identity alone. Safe on any thread.
class ModelCheckRecord {
public:
    // The record the application uses: Tavrino/model-checks.json in the
    // user's cache folder.
    static ModelCheckRecord& shared();
    explicit ModelCheckRecord(QString file);
    ModelCheckRecord(const ModelCheckRecord&) = delete;
    ModelCheckRecord& operator=(const ModelCheckRecord&) = delete;

    // Passes when `files` passed the check before (see above) or pass it now
    // with `arguments` (ModelCheck::arguments() of the setup); the files'
    // digest is computed while the checker runs. Throws
    // EngineError(`rejectedMessage`) when the checker rejects them, and an
    // EngineError about the checker when it is missing or cannot run.
    void check(const QStringList& files, const std::vector<std::string>& arguments, const QString& rejectedMessage,
               const QString& program);

    // How often the checker was started.
    int checkerRuns() const;

    // Checks remembered in the file at most; the oldest go first.
    static constexpr int limit = 32;

private:
    // The digest of the files' contents remembered for `identity`.
    std::optional<QString> remembered(const QString& identity) const;
    void remember(const QString& identity, const QString& contents);

    const QString file_;
    mutable std::mutex mutex_;
    std::set<QString> passed_; // identities, under mutex_
    int checkerRuns_ = 0; // under mutex_
};

} // namespace SherpaOnnx
