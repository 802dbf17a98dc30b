#pragma once

#include "base/Clock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Json {
class Value;
}

// The user-defaults store: typed values under text keys, kept as one JSON
// document (by default `Tavrino/defaults.json` in the XDG config folder).
//
// Booleans, numbers, texts, lists and objects are stored as their JSON forms,
// so their types survive a round trip; bytes are stored as an object
// {"$bytes": "<base64>"}. Reads and assignments work on the values in
// memory; a value read from the file keeps the text it was read with and is
// written back with it until it is assigned a different value. The file is
// written on a thread of its own, `kWriteDelayMs` after the first assignment
// that is not yet written, with every assignment made until then (the latest
// document wins). So a burst of assignments costs one write, and a crash
// loses at most the last delay's changes. `flush()` (and the destructor)
// writes at once. Each write replaces the whole file atomically (QSaveFile;
// a path that is a symbolic link stays one, the file it leads to is
// replaced), readable by the owner only. A write whose every value has the
// text the file holds (as last read or written) leaves the file as it is.
//
// A file that cannot be read or parsed loads as an empty store and is left
// as it is until the first assignment, which moves it aside by a rename
// (`<name>.bad`, or `<name>.bad.2`, `.bad.3` … when older copies are there;
// none is ever replaced) before anything is written; one reached through a
// symbolic link is kept as the copy below instead, so the link stays. Where
// even that fails, nothing is written for the rest of the store's life, so
// the damaged file is never replaced. A file that cannot be written keeps
// its previous content; the failure is reported once through `writeFailed`,
// on the store's thread (again only after a write has succeeded in between).
//
// A symbolic link to a file that is not there yet (in a folder that is) is a
// first start: the store is empty and the first write makes the file through
// the link. A link that leads nowhere (into a folder that is not there) or
// round in a loop is no damage either; before the first write (at launch or
// later, when its file went while the store ran) the link is moved aside as
// a damaged file is, and the settings are written in a plain file.
//
// A value its reader could not make sense of (marked by keepUnread()) stays
// in the file as it was while other keys change. Before the first assignment
// or removal replaces it, the bytes of the file as it is then (the file a
// symbolic link leads to) are kept under a name of their own beside the path,
// numbered as a damaged file's copy: a second link of the file where its
// file system allows one there (the file stays where it is and no space is
// needed), else a copy written whole. That copy holds every unread value of
// the run, so one is made per run at most. It is made too before the first
// write when a loaded value kept no text of its own (a key that stands twice
// in the file), which that write encodes anew. Where the file is gone by
// then (removed, or its link leads to no file) there is nothing to keep and
// the write goes ahead. Where it cannot be made (a full disk, a folder that
// cannot be written), or a broken link cannot be moved aside, nothing is
// written (`keepError()` says why) until it can be: it is tried again at
// each write that follows a change.
class DefaultsStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kWriteDelayMs = 200;

    // Loads the file at once; `clock` times the delay before a write.
    explicit DefaultsStore(const QString& filePath, QObject* parent = nullptr, Clock& clock = Clock::system());
    // Writes what is not written yet.
    ~DefaultsStore() override;

    // `Tavrino/defaults.json` below the user's XDG config folder.
    static QString defaultFilePath();

    QString filePath() const { return path_; }
    // Why the file could not be loaded (empty when it loaded or did not exist).
    QString loadError() const { return loadError_; }
    // Where the file that could not be loaded was moved aside (at the first
    // assignment); empty when it loaded, did not exist, was not moved yet, or
    // could not be moved.
    QString keptAside() const { return keptAside_; }
    // The file that could not be loaded could not be moved aside either: it
    // stays where it is, and no assignment is written.
    bool damagedInPlace() const { return damagedInPlace_; }
    // The message of the last failed write while writes keep failing; empty
    // once one succeeds. Known once the write's result has come back (at the
    // latest after flush()).
    QString writeError() const { return writeError_; }

    // The value stored under `key` could not be read: it is not written over
    // without a copy of the file (see above).
    void keepUnread(const QString& key);
    // The keys marked by keepUnread(), in the order they were marked.
    QStringList unreadKeys() const { return unread_; }
    // Where the file holding the unread values was kept; empty until one of
    // them was first replaced.
    QString unreadKeptAside() const { return unreadKeptAside_; }
    // The file holding unread values (or values met twice) was gone when it
    // was to be kept: nothing was kept, and writes went ahead.
    bool nothingToKeep() const { return nothingToKeep_; }
    // The keys that stand more than once in the file as loaded.
    QStringList keysMetTwice() const { return twice_; }

    // What must be kept aside before the next write (the copy above, or a
    // broken link) could not be: why, and the errno of it; empty (0) when
    // nothing stands in the way. Nothing is written while it is set.
    QString keepError() const { return keepError_; }
    int keepErrno() const { return keepErrno_; }

    // A symbolic link at the path that led nowhere or looped, and where it
    // was moved before the settings were written in a plain file.
    enum class Link { sound, toMissingFile, nowhere, loop };
    Link brokenLink() const { return brokenLink_; }
    QString linkKeptAside() const { return linkKeptAside_; }

    // Writes the values now, when anything is not yet written, and waits for
    // the write (the application calls it when it quits).
    void flush();

    QStringList keys() const;
    bool contains(const QString& key) const { return values_.contains(key) || deferred(key); }

    // The stored object as it is, or nullopt when the key is absent.
    std::optional<QJsonValue> value(const QString& key) const;

    // Coercing reads, as a user-defaults store answers them: a Boolean is
    // itself, a number is true when not zero, a text is true when it starts
    // (after spaces) with Y, y, T, t or a digit 1-9; anything else, and an
    // absent key, is false.
    bool boolValue(const QString& key) const;
    // A number truncated towards zero, a Boolean as 0/1, a text that starts
    // with an integer; anything else 0.
    qint64 integerValue(const QString& key) const;
    // The bytes stored by setBytes, or nullopt for an absent key or any other value.
    std::optional<QByteArray> bytes(const QString& key) const;

    void setBool(const QString& key, bool v) { setValue(key, QJsonValue(v)); }
    void setInteger(const QString& key, qint64 v) { setValue(key, QJsonValue(v)); }
    // A number that is not finite has no stored form: the key keeps its
    // previous value and the call returns false.
    bool setDouble(const QString& key, double v);
    void setString(const QString& key, const QString& v) { setValue(key, QJsonValue(v)); }
    void setStringList(const QString& key, const QStringList& v);
    void setBytes(const QString& key, const QByteArray& v);
    // Any JSON value (lists and objects of structured settings). A value
    // holding a number that is not finite is refused like setDouble's.
    bool setValue(const QString& key, const QJsonValue& v);
    // A value whose JSON form is made only when it is needed: when the file
    // is written, on the writer's thread, or when the key is read back. So a
    // large value assigned at every keystroke costs the caller nothing but
    // the assignment. `make` must use only what it holds by value (copies of
    // implicitly shared values will do), may run on either thread, and must
    // give numbers that are finite (it is meant for values of texts).
    void setDeferred(const QString& key, std::function<Json::Value()> make);
    void remove(const QString& key);

Q_SIGNALS:
    void writeFailed(const QString& message);
    // A write succeeded after writes had failed.
    void writeRecovered();
    // A key was marked by keepUnread(), the file was kept aside before a
    // write (or could not be, or had gone), or a broken link was moved aside.
    void keptChanged();

private:
    struct Writer;
    struct Deferred;
    // A value's compact JSON text, or the deferred value that makes it.
    // `inValues`: a value kept in values_ (read from the file or assigned);
    // the text it was read with, or, for an assigned one, made where it is
    // first needed, on the writing thread, as a large glossary's takes a while.
    struct Encoded {
        QByteArray text;
        std::shared_ptr<Deferred> deferred;
        bool inValues = false;
        const QByteArray& bytes() const;
    };

    void load();
    void keepDamaged();
    void keepUnreadBefore(const QString& key);
    // Keeps the file aside, once per run, before `what`; false when that
    // copy could not be made now.
    bool keepCopyBefore(const QString& what);
    // Moves a link that leads nowhere or loops aside; false when it could not be.
    bool keepBrokenLink();
    // Notes why something could not be kept before `what`; nothing (0, empty)
    // once it could.
    void keepFailed(int error, const QString& why, const QString& what);
    void changed();
    void handOver();
    void takeResults();
    // The maker of a key set by setDeferred; null for any other key.
    const Deferred* deferred(const QString& key) const;

    QString path_;
    Clock& clock_;
    QJsonObject values_;
    // Each value's JSON text, by key; a key set by setDeferred is only here
    // (not in values_), with its maker.
    QMap<QString, Encoded> encoded_;
    QString loadError_;
    QString keptAside_;
    bool damaged_ = false;          // loaded damaged, not moved aside yet
    bool damagedInPlace_ = false;   // could not be moved aside
    QStringList unread_;
    QString unreadKeptAside_;
    bool unreadReplaced_ = false;   // an unread value was replaced or removed
    bool nothingToKeep_ = false;
    QString keepError_;
    int keepErrno_ = 0;
    Link brokenLink_ = Link::sound;
    QString linkKeptAside_;
    bool textsLost_ = false;   // a loaded value's text was not kept (a key met twice)
    QStringList twice_;
    QString writeError_;
    bool dirty_ = false;
    Clock::TimerId timer_ = 0;
    quint64 handed_ = 0;    // number of the last document handed to the writer
    quint64 applied_ = 0;   // number of the last document whose result was taken
    std::unique_ptr<Writer> writer_;
};
