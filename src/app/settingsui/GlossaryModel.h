#pragma once

#include "language/TargetLang.h"
#include "text/Glossary.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QUuid>

#include <vector>

class AppSettings;

// The private glossary's terms or its corrections as a table over the stored
// glossary: one row per entry, in stored order. Terms have the source column,
// one column per translation target (in order) and the delete column;
// corrections have "识别成", an arrow, "改为" and the delete column.
//
// A row keeps no copy of its entry: it reads and writes the first entry of
// its id in `AppSettings::glossary`, and every edit stores the whole
// glossary at once. An edit whose entry is gone changes nothing. Changes
// made elsewhere reach the table as the smallest change of rows that
// explains them (a changed entry, rows added or removed), else as a reset.
class GlossaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { terms, corrections };

    GlossaryModel(AppSettings& settings, Kind kind, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    // The column of the source (terms) or of "识别成" (corrections).
    static constexpr int firstColumn = 0;
    // Corrections: the arrow and "改为".
    static constexpr int arrowColumn = 1;
    static constexpr int rightColumn = 2;
    // The translation column of a target's code; -1 when it is not a target.
    int translationColumn(const QString& code) const;
    int deleteColumn() const;
    bool isTextColumn(int column) const;
    // What an empty cell of the column shows in place of a text (the
    // placeholder of its field).
    QString placeholder(int column) const;
    // The id of the entry a row shows.
    QUuid id(int row) const;
    // The row of the first entry with `id`; -1 when none has it.
    int row(const QUuid& id) const;

    // Appends an empty entry with a new id and stores the glossary; its row.
    int append();
    // Removes every entry with the row's id and stores the glossary.
    void remove(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    qsizetype size(const Glossary& g) const;
    QUuid idAt(const Glossary& g, qsizetype i) const;
    bool sameEntry(const Glossary& a, qsizetype i, const Glossary& b, qsizetype j) const;
    bool shares(const Glossary& a, const Glossary& b) const;
    // `replaced` receives the glossary the table showed before, to be let go
    // by the caller; without it, it is let go on a worker thread here.
    void follow(const Glossary& glossary, Glossary* replaced = nullptr);
    void followTargets();
    // Counts the ids of entries [from, to) of `g` in or (delta -1) out.
    void countIds(const Glossary& g, qsizetype from, qsizetype to, int delta);
    // Finds the first entry of every id held more than once.
    void indexRepeats();
    // The entry a row reads: the first one of the row's id.
    qsizetype entryOf(int row) const;
    QString text(qsizetype entry, int column) const;
    // Stores `glossary` as what the table shows, then in the settings.
    void store(const Glossary& glossary);

    AppSettings& settings_;
    Kind kind_;
    Glossary shown_;
    QList<TargetLang> targets_;
    // The id of every entry, sorted (one block, however long the glossary),
    // and whether an id is held more than once.
    std::vector<QUuid> ids_;
    bool repeats_ = false;
    // Ids held by more than one entry, with the index of their first.
    QHash<QUuid, qsizetype> repeated_;
};
