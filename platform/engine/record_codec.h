#pragma once

#include "platform/engine/field_types.h"

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The serialized form of one record's values: a varint count, then per value a varint length
// and the bytes. Values past the count are absent.
namespace ledgerfile {

// Clear record values live in buffers that are wiped when freed, including the old block a
// growing vector leaves behind, so no entry stays readable in freed memory.
template <typename T> struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <typename U> WipingAllocator(const WipingAllocator<U>&) {}
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) {
        sodium_memzero(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <typename U> bool operator==(const WipingAllocator<U>&) const { return true; }
};
using ClearBytes = std::vector<unsigned char, WipingAllocator<unsigned char>>;

void putVarint(ClearBytes& out, std::uint64_t v);
// Reads a varint at p (not past end); returns false on a malformed or overlong one.
bool getVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& v);
void serialize(const RecordValues& values, ClearBytes& out);
// Length of the well-formed serialized record at the start of [p, end), or 0 when malformed.
std::size_t serializedLength(const unsigned char* begin, const unsigned char* end);
// Value number index (from 1) of a well-formed serialized record; absent when past its count.
QByteArray valueAt(const unsigned char* record, const unsigned char* end, int index, bool& absent);

} // namespace ledgerfile
