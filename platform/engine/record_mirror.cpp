/*
 * Keeps the clear serialized values of every record in one buffer that is wiped when freed.
 * ClearArena is a growable malloc'd block that records the highest size it has reached and wipes
 * up to that mark on release, and wipes bytes dropped by shrinking. RecordMirror holds id-ordered
 * entries that point at offsets in the arena; slice lengths are not stored but re-read from the
 * serialized form. Loading uses room then keepRoom; replace and remove zero old slices and count
 * them as garbage, new values go at the end, and compact rebuilds the arena once the garbage is
 * large.
 */
#include "platform/engine/record_mirror.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ledgerfile {

// Only grows; throws std::bad_alloc when the allocation fails.
void ClearArena::reserve(std::size_t bytes) {
    if (bytes <= m_capacity)
        return;
    auto* fresh = static_cast<unsigned char*>(std::malloc(bytes));
    if (!fresh)
        throw std::bad_alloc();
    if (m_size)
        std::memcpy(fresh, m_data, m_size);
    const std::size_t size = m_size;
    release();
    m_data = fresh;
    // The old block is wiped up to its mark by release; in the new block only the copied bytes
    // have been written.
    m_size = m_written = size;
    m_capacity = bytes;
}

void ClearArena::resize(std::size_t bytes) {
    if (bytes > m_capacity)
        reserve(std::max(bytes, m_capacity * 2));
    if (bytes < m_size)
        sodium_memzero(m_data + bytes, m_size - bytes);
    m_size = bytes;
    // The mark never falls on a shrink, so release still covers everything ever written.
    m_written = std::max(m_written, bytes);
}

void ClearArena::append(const unsigned char* bytes, std::size_t count) {
    const std::size_t at = m_size;
    resize(at + count);
    if (count)
        std::memcpy(m_data + at, bytes, count);
}

void ClearArena::swap(ClearArena& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_written, other.m_written);
}

void ClearArena::release() {
    if (m_data) {
        // Only the written mark is wiped, not the whole capacity.
        sodium_memzero(m_data, m_written);
        std::free(m_data);
    }
    m_data = nullptr;
    m_size = m_capacity = m_written = 0;
}

void RecordMirror::clear() {
    m_arena.release();
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<Entry>().swap(m_entries);
    m_garbage = 0;
}

// The length is read from the slice's own serialized form, bounded by the arena's end.
std::size_t RecordMirror::sliceLength(const Entry& e) const {
    return serializedLength(m_arena.data() + e.offset(), m_arena.data() + m_arena.size());
}

std::size_t RecordMirror::length(std::size_t index) const {
    return sliceLength(m_entries[index]);
}

QByteArray RecordMirror::value(std::size_t index, int field, bool& absent) const {
    return valueAt(data(index), m_arena.data() + m_arena.size(), field, absent);
}

void RecordMirror::valueViews(std::size_t index, int fields, QList<QByteArrayView>& views) const {
    // The slice was checked when it entered the arena, so it can be walked without bounds.
    const unsigned char* p = data(index);
    const unsigned char* end = m_arena.data() + m_arena.size();
    std::uint64_t count = 0;
    getVarint(p, end, count);
    for (int i = 0; i < fields; ++i) {
        std::uint64_t len = 0;
        // Fields past the record's count get length 0 and leave p in place: count 2 with fields 4
        // gives two values and two empty views.
        if (std::uint64_t(i) < count)
            getVarint(p, end, len);
        views.append(QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(len)));
        p += len;
    }
}

unsigned char* RecordMirror::room(std::size_t size) {
    // keepRoom relies on this offset, so nothing else may change the arena between room and
    // keepRoom.
    m_roomAt = m_arena.size();
    m_arena.resize(m_roomAt + size);
    return m_arena.data() + m_roomAt;
}

bool RecordMirror::keepRoom(std::int64_t id, std::size_t size) {
    // The caller may fill less than it asked for; the arena is trimmed to the bytes actually used.
    m_arena.resize(m_roomAt + size);
    if (size == 0 || serializedLength(m_arena.data() + m_roomAt, m_arena.data() + m_arena.size()) != size) {
        // An empty or malformed slice is wiped away and no entry is added.
        m_arena.resize(m_roomAt);
        return false;
    }
    m_entries.push_back({id, std::uint64_t(m_roomAt)});
    return true;
}

void RecordMirror::append(std::int64_t id, const ClearBytes& plain) {
    // The entry's offset is the arena's end before the bytes go in.
    m_entries.push_back({id, std::uint64_t(m_arena.size())});
    m_arena.append(plain.data(), plain.size());
}

void RecordMirror::truncate(std::size_t records, std::size_t bytes) {
    m_arena.resize(bytes); // wipes what it drops
    m_entries.resize(records);
}

void RecordMirror::replace(std::size_t index, const ClearBytes& plain) {
    Entry& e = m_entries[index];
    // The old values are zeroed in place; the entry then points at the new copy at the end.
    dropSlice(e);
    const std::size_t offset = m_arena.size();
    m_arena.append(plain.data(), plain.size());
    e.at = std::uint64_t(offset);
    compactIfWasteful();
}

void RecordMirror::dropSlice(const Entry& e) {
    const std::size_t len = sliceLength(e);
    sodium_memzero(m_arena.data() + e.offset(), len); // old values leave memory with the record
    m_garbage += len;
}

void RecordMirror::compactIfWasteful() {
    // Rebuilding costs the whole arena, so it waits until the garbage is as large as the rest:
    // a command on one record then costs the same at any size of the file.
    if (m_garbage > (std::size_t(1) << 20) && m_garbage > m_arena.size() / 2)
        compact();
}

void RecordMirror::compact() {
    ClearArena fresh;
    // Reserved to the exact live size so the rebuild never grows or copies.
    fresh.reserve(m_arena.size() - m_garbage);
    for (Entry& e : m_entries) {
        const std::size_t len = sliceLength(e);
        const std::size_t at = fresh.size();
        fresh.append(m_arena.data() + e.offset(), len);
        e.at = std::uint64_t(at);
    }
    m_arena.swap(fresh); // the old arena is wiped as it goes
    m_garbage = 0;
}

void RecordMirror::remove(const std::vector<std::int64_t>& ids) {
    if (ids.empty())
        return;
    // Entries run in id order, so only those from the first id to go onwards need closing up.
    const auto byId = [](const Entry& e, std::int64_t wanted) { return e.id < wanted; };
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), ids.front(), byId);
    // ids ascend, so each search starts where the last one stopped; ids not in the mirror are
    // skipped.
    for (auto it = first; const std::int64_t id : ids) {
        it = std::lower_bound(it, m_entries.end(), id, byId);
        if (it != m_entries.end() && it->id == id)
            dropSlice(*it);
    }
    // binary_search relies on ids being ascending.
    const auto gone = [&](const Entry& e) { return std::binary_search(ids.begin(), ids.end(), e.id); };
    // remove_if keeps the remaining entries in id order.
    m_entries.erase(std::remove_if(first, m_entries.end(), gone), m_entries.end());
    compactIfWasteful();
}

} // namespace ledgerfile
