#include "ledger/book/gb18030_text.h"

#include "platform/engine/conversions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kTrailCount = 0xFE - 0x40 + 1;

// The BMP character of every valid two-byte GB18030 sequence, 0 where the codec must decide.
const std::vector<char16_t>& twoByteTable() {
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(size_t(0xFE - 0x81 + 1) * kTrailCount, 0);
        QByteArray all;
        all.reserve(qsizetype(t.size()) * 2);
        std::vector<size_t> slots;
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                all.append(char(lead));
                all.append(char(trail));
                slots.push_back(size_t(lead - 0x81) * kTrailCount + size_t(trail - 0x40));
            }
        const QString decoded = conv::bytesToText(all);
        if (size_t(decoded.size()) == slots.size()) {
            for (size_t i = 0; i < slots.size(); ++i) {
                const char16_t ch = decoded[qsizetype(i)].unicode();
                if (ch != 0xFFFD && !QChar::isSurrogate(ch))
                    t[slots[i]] = ch;
            }
        }
        return t;
    }();
    return table;
}

// Whether bytes left over past a cut hold any text. Only an unfinished sequence at the very end
// (at most three bytes) decodes to nothing; every other byte gives at least a character.
bool holdsText(QByteArrayView rest) {
    if (rest.size() > 3)
        return true;
    return !rest.isEmpty() && !conv::bytesToText(rest.toByteArray()).isEmpty();
}

} // namespace

bool DecodeGb18030(QByteArrayView bytes, qsizetype maxChars, QString& out) {
    out.resize(0); // keeps the room a reused string already has
    const qsizetype limit = maxChars < 0 ? bytes.size() : std::min(maxChars, bytes.size());
    const std::vector<char16_t>& table = twoByteTable();
    out.resize(limit);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    qsizetype i = 0;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    while (i < size && n < limit) {
        const std::uint8_t c = b[i];
        if (c < 0x80) {
            o[n++] = c;
            ++i;
            continue;
        }
        if (c >= 0x81 && c <= 0xFE && i + 1 < size && b[i + 1] >= 0x40 && b[i + 1] <= 0xFE && b[i + 1] != 0x7F) {
            const char16_t ch = table[size_t(c - 0x81) * kTrailCount + size_t(b[i + 1] - 0x40)];
            if (ch) {
                o[n++] = ch;
                i += 2;
                continue;
            }
        }
        break; // four-byte or malformed: the codec takes the rest
    }
    if (i >= size) {
        out.truncate(n);
        return false;
    }
    if (n >= limit) {
        out.truncate(n);
        return holdsText(bytes.sliced(i));
    }
    // A character takes at most four bytes, so this slice holds every character that can still
    // be shown, whole.
    const qsizetype room = maxChars < 0 ? -1 : maxChars - n;
    const qsizetype take = room < 0 ? size - i : std::min(size - i, room * 4 + 4);
    const QString rest = conv::bytesToText(QByteArray::fromRawData(bytes.data() + i, take));
    out.truncate(n);
    if (room >= 0 && rest.size() > room) {
        out.append(QStringView(rest).first(room));
        return true;
    }
    out.append(rest);
    return holdsText(bytes.sliced(i + take));
}


int Gb18030Length(QStringView text) {
    return conv::byteLength(text);
}
