/*
 * Packs a list of byte strings into one caller-supplied buffer and reads them back in place. A
 * caller sizes the buffer with packedSize(), fills it with write(), then wraps its start in a
 * PackedRow. The layout is a varint count followed by a varint length and the bytes of each
 * segment. Each accessor decodes from m_data onward, so segment(i) and size() walk every segment
 * before their answer.
 */
#include "ui/packed_row.h"

#include <cstdint>
#include <cstring>

namespace {

// Bytes one value takes at seven bits per byte: 127 takes 1, 128 and 300 take 2.
qsizetype varintSize(std::uint64_t v) {
    qsizetype n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Lowest seven bits come first, and a set high bit means another byte follows: 300 becomes 0xAC
// 0x02.
char* putVarint(char* out, std::uint64_t v) {
    while (v >= 0x80) {
        *out++ = char(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    *out++ = char(std::uint8_t(v));
    return out;
}

// Only ever reads what write() produced, so no bounds are needed.
std::uint64_t getVarint(const char*& p) {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = std::uint8_t(*p++);
        v |= std::uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
    }
}

} // namespace

int PackedRow::segmentCount() const {
    const char* p = m_data;
    return int(getVarint(p));
}

// Each skipped segment is jumped over by its length, with no decoding of its bytes.
QByteArrayView PackedRow::segment(int index) const {
    const char* p = m_data;
    const int count = int(getVarint(p));
    if (index < 0 || index >= count)
        return {};
    for (int s = 0;; ++s) {
        const auto length = qsizetype(getVarint(p));
        if (s == index)
            return QByteArrayView(p, length);
        p += length;
    }
}

// The end is found by walking every length past the header.
qsizetype PackedRow::size() const {
    const char* p = m_data;
    const int count = int(getVarint(p));
    for (int s = 0; s < count; ++s)
        p += qsizetype(getVarint(p));
    return p - m_data;
}

qsizetype PackedRow::packedSize(const QByteArrayView* parts, int count) {
    qsizetype total = varintSize(std::uint64_t(count));
    for (int i = 0; i < count; ++i)
        total += varintSize(std::uint64_t(parts[i].size())) + parts[i].size();
    return total;
}

char* PackedRow::write(char* out, const QByteArrayView* parts, int count) {
    out = putVarint(out, std::uint64_t(count));
    for (int i = 0; i < count; ++i) {
        out = putVarint(out, std::uint64_t(parts[i].size()));
        if (!parts[i].isEmpty())
            std::memcpy(out, parts[i].data(), size_t(parts[i].size()));
        out += parts[i].size();
    }
    return out;
}

