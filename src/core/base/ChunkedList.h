#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

// A list of values in implicitly shared chunks of at most `kChunk` values, so
// that a copy of a long list shares its chunks and a change to the copy
// copies only the chunks it touches and the table of chunks. A value list
// of tens of thousands of entries that is copied at every edit (a stored
// setting the window edits while a worker reads the previous copy) costs an
// edit about as much as a list of a few hundred.
//
// Values keep their order. Reading by index looks up the chunk first (a
// binary search among the chunks); iterating walks chunk by chunk. No chunk
// is ever empty.
template <typename T>
class ChunkedList {
public:
    static constexpr qsizetype kChunk = 256;

    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;

    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return list_->chunks_.at(chunk_).at(offset_); }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if (++offset_ == list_->chunks_.at(chunk_).size()) {
                ++chunk_;
                offset_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        const_iterator& operator--()
        {
            if (offset_ == 0) {
                --chunk_;
                offset_ = list_->chunks_.at(chunk_).size() - 1;
            } else {
                --offset_;
            }
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --*this;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.chunk_ == b.chunk_ && a.offset_ == b.offset_;
        }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return !(a == b); }

    private:
        friend class ChunkedList;
        const_iterator(const ChunkedList* list, qsizetype chunk, qsizetype offset)
            : list_(list)
            , chunk_(chunk)
            , offset_(offset)
        {
        }
        const ChunkedList* list_ = nullptr;
        qsizetype chunk_ = 0;
        qsizetype offset_ = 0;
    };
    using iterator = const_iterator;

    ChunkedList() = default;
    ChunkedList(const QList<T>& values) { append(values); }
    ChunkedList(std::initializer_list<T> values)
    {
        for (const T& value : values)
            append(value);
    }

    qsizetype size() const { return size_; }
    qsizetype count() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    const T& at(qsizetype i) const
    {
        const qsizetype c = chunkOf(i);
        return chunks_.at(c).at(i - starts_.at(c));
    }
    const T& operator[](qsizetype i) const { return at(i); }
    // Copies the value's chunk (and the table of chunks) when they are shared.
    T& operator[](qsizetype i)
    {
        const qsizetype c = chunkOf(i);
        return chunks_[c][i - starts_.at(c)];
    }
    const T& first() const { return chunks_.constFirst().constFirst(); }
    const T& last() const { return chunks_.constLast().constLast(); }
    const T& constFirst() const { return first(); }
    const T& constLast() const { return last(); }

    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, chunks_.size(), 0); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    void append(const T& value)
    {
        room();
        chunks_.last().append(value);
        ++size_;
    }
    void append(T&& value)
    {
        room();
        chunks_.last().append(std::move(value));
        ++size_;
    }
    void append(const QList<T>& values)
    {
        for (const T& value : values)
            append(value);
    }
    void append(const ChunkedList& values)
    {
        for (const T& value : values)
            append(value);
    }
    ChunkedList& operator+=(const T& value)
    {
        append(value);
        return *this;
    }
    ChunkedList& operator<<(const T& value)
    {
        append(value);
        return *this;
    }

    void clear() { *this = ChunkedList(); }

    void removeAt(qsizetype i)
    {
        const qsizetype c = chunkOf(i);
        chunks_[c].removeAt(i - starts_.at(c));
        --size_;
        settle(c);
    }

    // Removes the values `pred` holds for; how many. Only the chunks that
    // lose values are copied.
    template <typename Pred>
    qsizetype removeIf(Pred pred)
    {
        qsizetype removed = 0;
        qsizetype first = chunks_.size();
        for (qsizetype c = chunks_.size() - 1; c >= 0; --c) {
            const QList<T>& chunk = chunks_.at(c);
            if (std::none_of(chunk.cbegin(), chunk.cend(), pred))
                continue;
            const qsizetype gone = chunks_[c].removeIf(pred);
            removed += gone;
            if (chunks_.at(c).isEmpty())
                chunks_.removeAt(c);
            first = c;
        }
        size_ -= removed;
        if (removed > 0)
            restart(first);
        return removed;
    }

    // The same values in one QList.
    QList<T> toList() const
    {
        QList<T> out;
        out.reserve(size_);
        for (const QList<T>& chunk : chunks_)
            out.append(chunk);
        return out;
    }
    operator QList<T>() const { return toList(); }

    // Both are copies of one list that neither has changed since.
    bool isSharedWith(const ChunkedList& other) const { return chunks_.isSharedWith(other.chunks_); }
    // How many values at the start (at the end) both lists hold in the same
    // shared chunks: values known to be equal without reading them.
    qsizetype sharedPrefix(const ChunkedList& other) const
    {
        qsizetype n = 0;
        for (qsizetype c = 0; c < chunks_.size() && c < other.chunks_.size(); ++c) {
            if (!chunks_.at(c).isSharedWith(other.chunks_.at(c)))
                break;
            n += chunks_.at(c).size();
        }
        return n;
    }
    qsizetype sharedSuffix(const ChunkedList& other) const
    {
        qsizetype n = 0;
        for (qsizetype a = chunks_.size() - 1, b = other.chunks_.size() - 1; a >= 0 && b >= 0; --a, --b) {
            if (!chunks_.at(a).isSharedWith(other.chunks_.at(b)))
                break;
            n += chunks_.at(a).size();
        }
        return n;
    }

    friend bool operator==(const ChunkedList& a, const ChunkedList& b)
    {
        return a.isSharedWith(b) || (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
    }
    friend bool operator!=(const ChunkedList& a, const ChunkedList& b) { return !(a == b); }
    friend bool operator==(const ChunkedList& a, const QList<T>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const QList<T>& a, const ChunkedList& b) { return b == a; }
    friend bool operator!=(const ChunkedList& a, const QList<T>& b) { return !(a == b); }
    friend bool operator!=(const QList<T>& a, const ChunkedList& b) { return !(b == a); }

private:
    qsizetype chunkOf(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < size_);
        return qsizetype(std::upper_bound(starts_.cbegin(), starts_.cend(), i) - starts_.cbegin()) - 1;
    }
    // A last chunk with room for one more value.
    void room()
    {
        if (chunks_.isEmpty() || chunks_.constLast().size() >= kChunk) {
            starts_.append(size_);
            chunks_.append(QList<T>());
            chunks_.last().reserve(kChunk);
        }
    }
    // Chunk `c` has lost a value: dropped when empty, the starts after it moved.
    void settle(qsizetype c)
    {
        if (chunks_.at(c).isEmpty())
            chunks_.removeAt(c);
        restart(c);
    }
    // Counts the starts again from chunk `c` on.
    void restart(qsizetype c)
    {
        starts_.resize(chunks_.size());
        qsizetype start = c == 0 ? 0 : starts_.at(c - 1) + chunks_.at(c - 1).size();
        for (qsizetype k = c; k < chunks_.size(); ++k) {
            starts_[k] = start;
            start += chunks_.at(k).size();
        }
    }

    QList<QList<T>> chunks_;
    // The index of each chunk's first value.
    QList<qsizetype> starts_;
    qsizetype size_ = 0;
};
