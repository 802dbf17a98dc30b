/*
 * Shows one list of the stored glossary, terms or corrections, as an editable table. The model
 * keeps its own copy of the glossary it shows, and a sorted list of that copy's ids to notice
 * entries that share an id. Edits are made on a copy of the stored glossary, shown in the table
 * first and then handed to the settings; the change signal that comes back finds the same list and
 * does nothing. Changes from elsewhere are compared with the shown copy and reported to the view
 * as small row changes where possible. Large replaced glossaries are freed on a worker thread.
 */
#include "settingsui/GlossaryModel.h"

#include "base/BackgroundWork.h"
#include "base/Localized.h"
#include "settings/AppSettings.h"

#include <QIcon>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// More changed rows than this reach the view as one change of their span.
constexpr qsizetype kRowChangesShownOneByOne = 64;

// Drops `glossary` on a worker thread, where it is freed when it was the
// last holder of its lists (their counts are atomic).
void releaseElsewhere(Glossary glossary)
{
    // Below a thousand entries in both lists together, the glossary is simply freed here, on
    // return.
    if (glossary.terms.size() + glossary.corrections.size() < 1000)
        return;
    // Assigning an empty glossary inside the task makes the lists go on the worker, wherever the
    // task object itself is destroyed later.
    BackgroundWork::start([held = std::move(glossary)]() mutable { held = Glossary(); });
}

} // namespace

GlossaryModel::GlossaryModel(AppSettings& settings, Kind kind, QObject* parent)
    : QAbstractTableModel(parent)
    , settings_(settings)
    , kind_(kind)
{
    // A target listed twice gets one column, at its first place.
    for (const TargetLang& target : settings_.targets())
        if (!targets_.contains(target))
            targets_.append(target);
    shown_ = settings_.glossary();
    // Counting the ids must come before indexRepeats(), which reads the counted list.
    countIds(shown_, 0, size(shown_), 1);
    indexRepeats();
    connect(&settings_, &AppSettings::glossaryChanged, this, [this](const Glossary& g) { follow(g); });
    connect(&settings_, &AppSettings::targetsChanged, this, &GlossaryModel::followTargets);
}

// Column 0 is the source, so the target at index i stands in column i + 1: with targets en and ja,
// "ja" gives 2. Corrections have no such columns and give -1, as does an unknown code.
int GlossaryModel::translationColumn(const QString& code) const
{
    if (kind_ != Kind::terms)
        return -1;
    for (qsizetype i = 0; i < targets_.size(); ++i)
        if (targets_[i].rawValue() == code)
            return int(i) + 1;
    return -1;
}

int GlossaryModel::deleteColumn() const
{
    // Terms have the delete column after their targets: three targets put it at 4, five columns in
    // all. Corrections have a fixed four.
    return kind_ == Kind::terms ? int(targets_.size()) + 1 : 3;
}

// Guards the access to targets_[column - 1] in text() and setData(): a terms column that passes is
// either the source or has a target.
bool GlossaryModel::isTextColumn(int column) const
{
    if (kind_ == Kind::terms)
        return column >= 0 && column < deleteColumn();
    return column == firstColumn || column == rightColumn;
}

// Also serves as the column header and the accessible description of a cell. A column without text
// gives an empty string.
QString GlossaryModel::placeholder(int column) const
{
    if (kind_ == Kind::corrections) {
        if (column == firstColumn)
            return Localized::text("识别成");
        if (column == rightColumn)
            return Localized::text("改为");
        return QString();
    }
    if (column == firstColumn)
        return Localized::text("原文");
    if (column > 0 && column <= targets_.size())
        return targets_[column - 1].title();
    return QString();
}

qsizetype GlossaryModel::size(const Glossary& g) const
{
    return kind_ == Kind::terms ? g.terms.size() : g.corrections.size();
}

QUuid GlossaryModel::idAt(const Glossary& g, qsizetype i) const
{
    return kind_ == Kind::terms ? g.terms[i].id : g.corrections[i].id;
}

namespace {

// Equal texts, without reading them when both share one copy (as entries an
// edit did not touch do).
bool sameText(const QString& a, const QString& b)
{
    return a.isSharedWith(b) || a == b;
}

} // namespace

// Takes two indexes because an entry after an inserted or removed run stands at different places
// in the two glossaries.
bool GlossaryModel::sameEntry(const Glossary& a, qsizetype i, const Glossary& b, qsizetype j) const
{
    if (kind_ == Kind::corrections) {
        const Correction& x = a.corrections.at(i);
        const Correction& y = b.corrections.at(j);
        return x.id == y.id && sameText(x.wrong, y.wrong) && sameText(x.right, y.right);
    }
    const GlossaryTerm& x = a.terms.at(i);
    const GlossaryTerm& y = b.terms.at(j);
    return x.id == y.id && sameText(x.source, y.source)
        && (x.translations.isSharedWith(y.translations) || x.translations == y.translations);
}

// True when both hold the very same storage of this model's list, which proves them equal without
// reading an entry.
bool GlossaryModel::shares(const Glossary& a, const Glossary& b) const
{
    return kind_ == Kind::terms ? a.terms.isSharedWith(b.terms) : a.corrections.isSharedWith(b.corrections);
}

QUuid GlossaryModel::id(int row) const
{
    if (row < 0 || row >= size(shown_))
        return QUuid();
    return idAt(shown_, row);
}

// Reads from the top, so an id held by several entries gives the first row.
int GlossaryModel::row(const QUuid& id) const
{
    const qsizetype n = size(shown_);
    for (qsizetype i = 0; i < n; ++i)
        if (idAt(shown_, i) == id)
            return int(i);
    return -1;
}

namespace {

// An order by raw bytes. Its meaning does not matter, but everything that sorts, searches or
// merges ids_ has to use this same order.
bool idLess(const QUuid& a, const QUuid& b)
{
    return std::memcmp(&a, &b, sizeof(QUuid)) < 0;
}

} // namespace

void GlossaryModel::countIds(const Glossary& g, qsizetype from, qsizetype to, int delta)
{
    // A few ids (a row added or deleted) are put in or taken out in place.
    if (to - from <= 16) {
        // The range excludes `to`. With delta 1 its ids are added to ids_, with -1 one occurrence
        // of each is taken out; ids_ stays sorted and repeats_ tells whether any id is in it
        // twice.
        for (qsizetype i = from; i < to; ++i) {
            const QUuid id = idAt(g, i);
            const auto at = std::lower_bound(ids_.begin(), ids_.end(), id, idLess);
            if (delta > 0) {
                const auto put = ids_.insert(at, id);
                // Equal ids stand next to each other in the sorted list, so looking at both
                // neighbours is enough to notice a repeat.
                repeats_ = repeats_ || (put != ids_.begin() && *(put - 1) == id)
                    || (put + 1 != ids_.end() && *(put + 1) == id);
            } else if (at != ids_.end() && *at == id) {
                ids_.erase(at);
            }
        }
        // Taking an id out can end the last repeat but never start one, so the scan is needed only
        // when there was one.
        if (delta < 0 && repeats_)
            repeats_ = std::adjacent_find(ids_.cbegin(), ids_.cend()) != ids_.cend();
        return;
    }
    std::vector<QUuid> ids;
    ids.reserve(size_t(to - from));
    for (qsizetype i = from; i < to; ++i)
        ids.push_back(idAt(g, i));
    // Merging and subtracting both need sorted inputs. One pass over the two lists then replaces
    // an insertion per id, each of which would shift the tail of the list.
    std::sort(ids.begin(), ids.end(), idLess);
    std::vector<QUuid> result;
    result.reserve(delta > 0 ? ids_.size() + ids.size() : ids_.size());
    // Held as many times as before, once more (or less) for each id counted.
    if (delta > 0)
        std::merge(ids_.cbegin(), ids_.cend(), ids.cbegin(), ids.cend(), std::back_inserter(result), idLess);
    else
        std::set_difference(ids_.cbegin(), ids_.cend(), ids.cbegin(), ids.cend(), std::back_inserter(result), idLess);
    ids_ = std::move(result);
    repeats_ = std::adjacent_find(ids_.cbegin(), ids_.cend()) != ids_.cend();
}

// Maps each repeated id to the first row that holds it: rows A, B, A give A → 0. ids_ and shown_
// must describe the same glossary by now, so callers count the ids first.
void GlossaryModel::indexRepeats()
{
    repeated_.clear();
    // Without repeats the map stays empty and no entry is read.
    if (!repeats_)
        return;
    const qsizetype n = size(shown_);
    for (qsizetype i = 0; i < n; ++i) {
        const QUuid id = idAt(shown_, i);
        const auto [low, high] = std::equal_range(ids_.cbegin(), ids_.cend(), id, idLess);
        if (high - low > 1 && !repeated_.contains(id))
            repeated_.insert(id, i);
    }
}

// The entry a row displays. Rows that share an id all display the first of them: with A, B, A, row
// 2 gives entry 0. Otherwise it is the row itself.
qsizetype GlossaryModel::entryOf(int row) const
{
    if (repeated_.isEmpty())
        return row;
    return repeated_.value(idAt(shown_, row), row);
}

// The new glossary as the fewest row changes: nothing when it is the very
// list the table shows (the table's own edit), changed rows when the ids
// stayed, inserted or removed rows when one run of ids came or went, a reset
// otherwise.
void GlossaryModel::follow(const Glossary& glossary, Glossary* replacedOut)
{
    // The comparison covers this model's list alone; the other list may differ, so the whole
    // glossary is still taken over.
    if (shares(glossary, shown_)) {
        shown_ = glossary;
        return;
    }
    // Keeps the old lists alive until the function ends. From here on, each way out hands them to
    // the caller or to the worker thread.
    Glossary replaced = shown_;
    const auto release = qScopeGuard([&replaced, replacedOut] {
        if (replacedOut)
            *replacedOut = std::move(replaced);
        else
            releaseElsewhere(std::move(replaced));
    });
    const qsizetype before = size(shown_);
    const qsizetype after = size(glossary);
    const qsizetype common = std::min(before, after);
    // Entries both hold in shared chunks are equal without being read.
    const qsizetype samePrefix = std::min(kind_ == Kind::terms ? shown_.terms.sharedPrefix(glossary.terms) : 0, common);
    qsizetype prefix = samePrefix;
    // Goes on by id alone, so a row whose text changed still counts as the same row; its content
    // is compared further down.
    while (prefix < common && idAt(shown_, prefix) == idAt(glossary, prefix))
        ++prefix;
    const qsizetype sameSuffix =
        std::min(kind_ == Kind::terms ? shown_.terms.sharedSuffix(glossary.terms) : 0, common - prefix);
    qsizetype suffix = sameSuffix;
    // The suffix may not reach into the prefix. From a, b, c to a, x, b, c the prefix is 1 and the
    // suffix 2, which leaves one added row at 1 and none removed.
    while (suffix < common - prefix && idAt(shown_, before - 1 - suffix) == idAt(glossary, after - 1 - suffix))
        ++suffix;
    const qsizetype removed = before - prefix - suffix;
    const qsizetype added = after - prefix - suffix;

    // Something left and something came in the middle: a, b, c to a, x, c removes one and adds
    // one. The ids are then counted afresh from an empty list.
    if (removed > 0 && added > 0) {
        beginResetModel();
        shown_ = glossary;
        ids_.clear();
        repeats_ = false;
        countIds(shown_, 0, after, 1);
        indexRepeats();
        endResetModel();
        return;
    }
    // Rows that kept their id but show a changed entry (by their new index).
    QList<qsizetype> changed;
    // Compared before shown_ is replaced, as the old entries are needed. Rows in shared chunks are
    // skipped.
    for (qsizetype i = samePrefix; i < prefix; ++i)
        if (!sameEntry(shown_, i, glossary, i))
            changed.append(i);
    // Counted from the end, where the two lists line up; the new index is what the view will know
    // once the rows have moved.
    for (qsizetype k = sameSuffix; k < suffix; ++k)
        if (!sameEntry(shown_, before - 1 - k, glossary, after - 1 - k))
            changed.append(after - 1 - k);

    if (added > 0) {
        // Qt wants this announced before the data changes, with the last row included: one row
        // added at 1 is 1 to 1.
        beginInsertRows({}, int(prefix), int(prefix + added - 1));
        shown_ = glossary;
        countIds(shown_, prefix, prefix + added, 1);
        indexRepeats();
        endInsertRows();
    } else if (removed > 0) {
        beginRemoveRows({}, int(prefix), int(prefix + removed - 1));
        // The ids of the removed rows exist only in the old glossary, so they are taken out before
        // it is replaced.
        countIds(shown_, prefix, prefix + removed, -1);
        shown_ = glossary;
        indexRepeats();
        endRemoveRows();
    } else {
        shown_ = glossary;
    }
    if (changed.isEmpty())
        return;
    // Many changed rows (an import that updated entries in place) are one
    // change of their span: the view repaints what it shows either way.
    if (!repeated_.isEmpty() || changed.size() > kRowChangesShownOneByOne) {
        // The span needs the smallest and largest index, as the suffix rows were added in
        // descending order. With repeated ids a changed entry can also be displayed by other rows,
        // so the whole table is reported. Exactly 64 changed rows still go one by one, 65 as a
        // span.
        const auto [low, high] = std::minmax_element(changed.cbegin(), changed.cend());
        const int first = repeated_.isEmpty() ? int(*low) : 0;
        const int last = repeated_.isEmpty() ? int(*high) : rowCount() - 1;
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
        return;
    }
    for (qsizetype i : changed)
        Q_EMIT dataChanged(index(int(i), 0), index(int(i), columnCount() - 1));
}

void GlossaryModel::followTargets()
{
    if (kind_ != Kind::terms)
        return;
    QList<TargetLang> targets;
    for (const TargetLang& target : settings_.targets())
        if (!targets.contains(target))
            targets.append(target);
    // A change that leaves the distinct targets and their order as they were keeps the view's
    // state.
    if (targets == targets_)
        return;
    // Targets decide the number and meaning of the columns, so the view starts over. Entries and
    // ids are not affected.
    beginResetModel();
    targets_ = targets;
    endResetModel();
}

int GlossaryModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(size(shown_));
}

int GlossaryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : deleteColumn() + 1;
}

// Expects an entry, not a row: callers go through entryOf() first. The column must be a text
// column. A term without a translation for the target gives an empty text.
QString GlossaryModel::text(qsizetype entry, int column) const
{
    if (kind_ == Kind::corrections) {
        const Correction& c = shown_.corrections[entry];
        return column == firstColumn ? c.wrong : c.right;
    }
    const GlossaryTerm& term = shown_.terms[entry];
    if (column == firstColumn)
        return term.source;
    return term.translations.value(targets_[column - 1].rawValue());
}

QVariant GlossaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int column = index.column();
    if (isTextColumn(column)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return text(entryOf(index.row()), column);
        case Qt::ToolTipRole: {
            const QString shown = text(entryOf(index.row()), column);
            // An empty cell gives no tooltip at all.
            return shown.isEmpty() ? QVariant() : QVariant(shown);
        }
        case Qt::AccessibleDescriptionRole: return placeholder(column);
        default: return {};
        }
    }
    if (column == deleteColumn()) {
        switch (role) {
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole: return Localized::text("删除");
        case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
        default: return {};
        }
    }
    // The corrections' arrow.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant GlossaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return placeholder(section);
}

Qt::ItemFlags GlossaryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isTextColumn(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (index.column() == deleteColumn())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}

bool GlossaryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isTextColumn(index.column()) || index.row() >= rowCount())
        return false;
    // The row is turned into an id, because the stored glossary may not have the entry at the same
    // place as the table.
    const QUuid id = idAt(shown_, index.row());
    const QString text = value.toString();
    const int column = index.column();
    Glossary glossary = settings_.glossary();
    const qsizetype hint = entryOf(index.row());
    if (kind_ == Kind::terms) {
        GlossaryTerms& terms = glossary.terms;
        // The displayed position is tried first, which usually saves the search. If the id is not
        // there, the loop looks for its first holder and stops at it.
        qsizetype at = hint < terms.size() && terms.at(hint).id == id ? hint : -1;
        for (qsizetype i = 0; at < 0 && i < terms.size(); ++i)
            if (terms.at(i).id == id)
                at = i;
        if (at < 0)
            return false;
        // Read through the const accessor, so an edit that changes nothing returns before the
        // shared list has to be copied.
        const GlossaryTerm& now = terms.at(at);
        if (column == firstColumn) {
            if (now.source == text)
                return false;
            terms[at].source = text;
        } else {
            const QString code = targets_[column - 1].rawValue();
            const bool has = now.translations.contains(code);
            // An empty text stands for no translation: it is a change only when one is stored, and
            // it then removes the key instead of keeping an empty value.
            if (text.isEmpty() ? !has : (has && now.translations.value(code) == text))
                return false;
            if (text.isEmpty())
                terms[at].translations.remove(code);
            else
                terms[at].translations.insert(code, text);
        }
    } else {
        QList<Correction>& corrections = glossary.corrections;
        qsizetype at = hint < corrections.size() && corrections.at(hint).id == id ? hint : -1;
        for (qsizetype i = 0; at < 0 && i < corrections.size(); ++i)
            if (corrections.at(i).id == id)
                at = i;
        if (at < 0)
            return false;
        // Refers into the local copy, so leaving early does not touch the stored glossary.
        QString& field = column == firstColumn ? corrections[at].wrong : corrections[at].right;
        if (field == text)
            return false;
        field = text;
    }
    // Shown first, so the stored glossary reaches the table as its own edit.
    // The glossary it replaces is let go on a worker thread: freeing a large
    // one entry by entry would cost the keystroke as much as copying it.
    Glossary replaced = std::exchange(shown_, glossary);
    // The change signal this causes leads back to follow(), which sees the shared list and
    // returns. A text edit changes no id, so ids_ and repeated_ need no recount.
    settings_.setGlossary(glossary);
    releaseElsewhere(std::move(replaced));
    // Every row with this id displays the edited entry, so all rows are reported when the id is
    // repeated.
    if (repeated_.contains(id))
        Q_EMIT dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
    else
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

void GlossaryModel::store(const Glossary& glossary)
{
    // The glossary the table showed is let go once the settings hold the
    // new one, so that no other holder is left to free it here.
    Glossary replaced = shown_;
    // The table moves first, so its row signals go out before the settings announce the change,
    // and that announcement finds the list already shown. When follow() returns early it leaves
    // `replaced` as set above.
    follow(glossary, &replaced);
    settings_.setGlossary(glossary);
    releaseElsewhere(std::move(replaced));
}

int GlossaryModel::append()
{
    Glossary glossary = settings_.glossary();
    if (kind_ == Kind::terms)
        glossary.terms.append(GlossaryTerm());
    else
        glossary.corrections.append(Correction());
    store(glossary);
    // The new entry was put at the end: a table of three rows returns 3.
    return rowCount() - 1;
}

void GlossaryModel::remove(int row)
{
    removeRows(row, 1);
}

// Removes by id, so entries elsewhere that share an id with a removed row go too. With A, B, A,
// removing row 0 leaves only B, and the view sees a reset. A range that does not fit the table is
// refused as a whole.
bool GlossaryModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    QSet<QUuid> ids;
    // The ids come from the table, while the removal below works on a copy of the stored glossary.
    for (int r = row; r < row + count; ++r)
        ids.insert(idAt(shown_, r));
    Glossary glossary = settings_.glossary();
    qsizetype gone = 0;
    // One row whose id no other entry holds is removed where it stands,
    // without reading every entry.
    if (count == 1 && repeated_.isEmpty() && kind_ == Kind::terms && row < glossary.terms.size()
        && glossary.terms.at(row).id == idAt(shown_, row)) {
        // The id was checked at this position, so the row index is good for the stored list as
        // well.
        glossary.terms.removeAt(row);
        gone = 1;
    } else if (count == 1 && repeated_.isEmpty() && kind_ == Kind::corrections && row < glossary.corrections.size()
               && glossary.corrections.at(row).id == idAt(shown_, row)) {
        glossary.corrections.removeAt(row);
        gone = 1;
    } else if (kind_ == Kind::terms) {
        gone = glossary.terms.removeIf([&](const GlossaryTerm& t) { return ids.contains(t.id); });
    } else {
        gone = glossary.corrections.removeIf([&](const Correction& c) { return ids.contains(c.id); });
    }
    // The stored glossary no longer has these entries; it is left as it is.
    if (gone == 0)
        return false;
    // The row removal is announced to the view by follow() inside store(), so it must not be
    // announced here as well.
    store(glossary);
    return true;
}
