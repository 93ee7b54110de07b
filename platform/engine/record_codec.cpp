/*
 * Varint-framed encoding of one record's values, and the readers that check and walk it. serialize
 * writes a count and then a length and the bytes of each value. serializedLength checks a stored
 * record once. valueAt then relies on that check and walks it without bounds tests.
 */
#include "platform/engine/record_codec.h"

namespace ledgerfile {

// Seven bits at a time, low bits first, with the high bit set on every byte but the last: 300
// becomes 0xAC then 0x02.
void putVarint(ClearBytes& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<unsigned char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

bool getVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& v) {
    v = 0;
    // Shifts 0 to 63 allow at most ten bytes; a tenth byte that still has its continuation bit set
    // makes the varint overlong and returns false.
    for (int shift = 0; shift < 64; shift += 7) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        v |= std::uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

void serialize(const RecordValues& values, ClearBytes& out) {
    out.clear();
    putVarint(out, std::uint64_t(values.size()));
    for (const QByteArray& v : values) {
        putVarint(out, std::uint64_t(v.size()));
        out.insert(out.end(), v.constData(), v.constData() + v.size());
    }
}

// Even an empty value list takes one byte (the count 0), so a result of 0 can only mean malformed.
std::size_t serializedLength(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
    std::uint64_t count = 0;
    if (!getVarint(p, end, count))
        return 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t len = 0;
        // The length is checked against the bytes left before p moves, so p never passes end.
        if (!getVarint(p, end, len) || len > std::uint64_t(end - p))
            return 0;
        p += len;
    }
    return std::size_t(p - begin);
}

QByteArray valueAt(const unsigned char* record, const unsigned char* end, int index, bool& absent) {
    // The record was checked when it was stored, so it can be walked without bounds.
    const unsigned char* p = record;
    std::uint64_t count = 0;
    getVarint(p, end, count);
    absent = index < 1 || std::uint64_t(index) > count;
    if (absent)
        return QByteArray();
    std::uint64_t len = 0;
    for (int i = 1; i < index; ++i) {
        getVarint(p, end, len);
        p += len;
    }
    getVarint(p, end, len);
    return QByteArray(reinterpret_cast<const char*>(p), qsizetype(len));
}

} // namespace ledgerfile
