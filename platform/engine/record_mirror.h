#pragma once

#include "platform/engine/record_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ledgerfile {

// Clear bytes that are wiped when freed or moved. Only the bytes ever written are wiped: wiping a
// whole reservation, as a wiping allocator must, would bring every page reserved for a large
// file but never used into memory at close.
class ClearArena {
public:
    ClearArena() = default;
    ~ClearArena() { release(); }
    ClearArena(const ClearArena&) = delete;
    ClearArena& operator=(const ClearArena&) = delete;

    unsigned char* data() { return m_data; }
    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void reserve(std::size_t bytes);
    // New bytes are left as they are until written; bytes dropped are wiped.
    void resize(std::size_t bytes);
    void append(const unsigned char* bytes, std::size_t count);
    void swap(ClearArena& other) noexcept;
    void release(); // wiped and freed

private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_written = 0; // bytes that may hold values: the highest size since allocation
};

// The in-memory copy of an open file: the serialized clear values of every record, in id
// order, packed in one buffer that is wiped when freed. Numbers 1..N are positions here; each entry also keeps its stable id.
class RecordMirror {
public:
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::int64_t idAt(std::size_t index) const { return m_entries[index].id; }
    std::int64_t lastId() const { return m_entries.back().id; }
    void reserve(std::size_t records) { m_entries.reserve(records); }
    // Room for this many bytes of values, so loading never grows (and copies) the buffer.
    void reserveBytes(std::size_t bytes) { m_arena.reserve(bytes); }
    void clear();

    // The serialized values of the record at index (from 0).
    const unsigned char* data(std::size_t index) const { return m_arena.data() + m_entries[index].offset(); }
    std::size_t length(std::size_t index) const;
    // Value number field (from 1) of the record at index; absent when the record has fewer.
    QByteArray value(std::size_t index, int field, bool& absent) const;
    // Views of the first `fields` values of the record at index (absent ones empty); they stay
    // valid until the mirror next changes.
    void valueViews(std::size_t index, int fields, QList<QByteArrayView>& views) const;

    // Loading: size bytes of room at the end, filled by the caller, then kept as record id if
    // they are one well-formed serialized record (true), or dropped.
    unsigned char* room(std::size_t size);
    bool keepRoom(std::int64_t id, std::size_t size);

    void append(std::int64_t id, const ClearBytes& plain);
    // Takes back everything appended after the mirror had this many records and bytes.
    std::size_t bytes() const { return m_arena.size(); }
    void truncate(std::size_t records, std::size_t bytes);
    void replace(std::size_t index, const ClearBytes& plain);

    // Removes the records with these ids (ascending); numbers close up, order stays.
    void remove(const std::vector<std::int64_t>& ids);
    void swap(RecordMirror& other) noexcept {
        m_entries.swap(other.m_entries);
        m_arena.swap(other.m_arena);
        std::swap(m_garbage, other.m_garbage);
        std::swap(m_roomAt, other.m_roomAt);
    }

private:
    struct Entry {
        std::int64_t id;
        std::uint64_t at; // offset into the arena
        std::size_t offset() const { return std::size_t(at); }
    };
    std::size_t sliceLength(const Entry& e) const;
    // Wipes an entry's values and counts them as garbage.
    void dropSlice(const Entry& e);
    // Rebuilds the arena with only the slices that entries point at, in their order.
    void compact();
    void compactIfWasteful();

    std::vector<Entry> m_entries;
    ClearArena m_arena;
    std::size_t m_garbage = 0; // arena bytes no entry points at any more
    std::size_t m_roomAt = 0;
};

} // namespace ledgerfile
