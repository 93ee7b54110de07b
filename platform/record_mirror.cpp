/*
 * Holds the plaintext of every record in one byte arena, with one entry per record giving its id
 * and its slice offset; the top bit of the offset marks the record deleted. Replaced or removed
 * slices stay in the arena as garbage until compact() copies the live slices into a fresh buffer.
 * Bytes that leave the arena are zeroed with sodium_memzero first. Pointers and views into the
 * arena become invalid whenever it grows, shrinks or is compacted.
 */
#include "platform/record_mirror.h"

#include <sodium.h>

#include <algorithm>

namespace ledgerfile {

// Swapping with empty containers releases their memory, which resize or clear alone would keep.
void RecordMirror::clear() {
    if (!m_arena.empty())
        sodium_memzero(m_arena.data(), m_arena.size());
    ClearBytes().swap(m_arena);
    std::vector<Entry>().swap(m_entries);
    m_garbage = 0;
}

std::size_t RecordMirror::sliceLength(const Entry& e) const {
    return serializedLength(m_arena.data() + e.offset(), m_arena.data() + m_arena.size());
}

std::size_t RecordMirror::length(std::size_t index) const {
    return sliceLength(m_entries[index]);
}

QByteArray RecordMirror::value(std::size_t index, int field, bool& absent) const {
    return valueAt(data(index), m_arena.data() + m_arena.size(), field, absent);
}

// A record holds a varint field count and then, per field, a varint length and its bytes. Fields
// past the stored count come out as empty views. For example, a count of 2 with fields set to 4
// gives two real views and two empty ones.
void RecordMirror::valueViews(std::size_t index, int fields, QList<QByteArrayView>& views) const {
    // The slice was checked when it entered the arena, so it can be walked without bounds.
    const unsigned char* p = data(index);
    const unsigned char* end = m_arena.data() + m_arena.size();
    std::uint64_t count = 0;
    getVarint(p, end, count);
    for (int i = 0; i < fields; ++i) {
        std::uint64_t len = 0;
        if (std::uint64_t(i) < count)
            getVarint(p, end, len);
        views.append(QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(len)));
        p += len;
    }
}

// Two-step append: room() reserves bytes at the end for the caller to fill, and keepRoom() then
// trims them to the size actually used. keepRoom() keeps the record only when the bytes parse to
// exactly that size; otherwise it drops them.
unsigned char* RecordMirror::room(std::size_t size) {
    m_roomAt = m_arena.size();
    m_arena.resize(m_roomAt + size);
    return m_arena.data() + m_roomAt;
}

bool RecordMirror::keepRoom(std::int64_t id, std::size_t size) {
    m_arena.resize(m_roomAt + size);
    if (size == 0 || serializedLength(m_arena.data() + m_roomAt, m_arena.data() + m_arena.size()) != size) {
        m_arena.resize(m_roomAt);
        return false;
    }
    m_entries.push_back({id, std::uint64_t(m_roomAt)});
    return true;
}

void RecordMirror::append(std::int64_t id, const ClearBytes& plain) {
    m_entries.push_back({id, std::uint64_t(m_arena.size())});
    m_arena.insert(m_arena.end(), plain.begin(), plain.end());
}

// Zeroes the arena bytes past the given length before cutting the arena and the entry list back.
void RecordMirror::truncate(std::size_t records, std::size_t bytes) {
    if (m_arena.size() > bytes)
        sodium_memzero(m_arena.data() + bytes, m_arena.size() - bytes);
    m_arena.resize(bytes);
    m_entries.resize(records);
}

// The new slice goes at the end of the arena, the old one counts as garbage, and the deleted mark
// is kept. Compaction needs more than 1 MiB of garbage that is also over half the arena: 1.6 MiB
// of 3 MiB compacts, 1.2 MiB does not.
void RecordMirror::replace(std::size_t index, const ClearBytes& plain) {
    Entry& e = m_entries[index];
    m_garbage += sliceLength(e);
    const std::size_t offset = m_arena.size();
    m_arena.insert(m_arena.end(), plain.begin(), plain.end());
    e.offsetAndDeleted = std::uint64_t(offset) | (e.deleted() ? kDeletedBit : 0);
    if (m_garbage > (std::size_t(1) << 20) && m_garbage > m_arena.size() / 2)
        compact();
}

// Live slices are copied in entry order, so record order is kept, and the deleted marks carry
// over.
void RecordMirror::compact() {
    ClearBytes fresh;
    fresh.reserve(m_arena.size() - m_garbage);
    for (Entry& e : m_entries) {
        const std::size_t len = sliceLength(e);
        const std::size_t at = fresh.size();
        fresh.insert(fresh.end(), m_arena.begin() + e.offset(), m_arena.begin() + e.offset() + len);
        e.offsetAndDeleted = std::uint64_t(at) | (e.deleted() ? kDeletedBit : 0);
    }
    sodium_memzero(m_arena.data(), m_arena.size());
    m_arena.swap(fresh);
    m_garbage = 0;
}

void RecordMirror::unmarkAll() {
    for (Entry& e : m_entries)
        e.offsetAndDeleted &= ~kDeletedBit;
}

std::vector<std::int64_t> RecordMirror::markedIds() const {
    std::vector<std::int64_t> ids;
    for (const Entry& e : m_entries)
        if (e.deleted())
            ids.push_back(e.id);
    return ids;
}

// binary_search requires the ids to be sorted ascending. The arena is always compacted afterwards,
// whatever the amount of garbage.
void RecordMirror::remove(const std::vector<std::int64_t>& ids) {
    const auto gone = [&](const Entry& e) { return std::binary_search(ids.begin(), ids.end(), e.id); };
    for (const Entry& e : m_entries)
        if (gone(e))
            m_garbage += sliceLength(e);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), gone), m_entries.end());
    compact();
}

// Relies on the entries being in ascending id order. The result is the 1-based record number, or 0
// when the id is absent: ids 4, 9 and 12 give 2 for id 9.
int RecordMirror::numberOf(std::int64_t id) const {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry& e, std::int64_t wanted) { return e.id < wanted; });
    return it != m_entries.end() && it->id == id ? int(it - m_entries.begin()) + 1 : 0;
}

} // namespace ledgerfile
