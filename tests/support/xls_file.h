#pragma once

// Writes legacy Excel workbooks (.xls, BIFF8 in an OLE compound file) for the tests, the
// benchmark and the fuzzer's seeds, since no library at hand writes them. Only what a bank's
// statement holds: one or more sheets of text, number and date cells, shared strings, and, on
// request, the record that says the workbook is encrypted.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstring>
#include <utility>

namespace xlsfile {

namespace detail {

inline void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xFF)).append(char(v >> 8));
}
inline void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}
inline void set32(QByteArray& out, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline void putDouble(QByteArray& out, double v) {
    char bytes[8];
    std::memcpy(bytes, &v, 8); // BIFF is little-endian, as the machines the tests run on
    out.append(bytes, 8);
}
inline void putUtf16(QByteArray& out, QStringView text) {
    for (const QChar c : text)
        put16(out, c.unicode());
}
inline void record(QByteArray& out, quint16 type, const QByteArray& data) {
    put16(out, type);
    put16(out, quint16(data.size()));
    out += data;
}

constexpr qsizetype kMaxRecordData = 8224;

// The shared strings: an SST record and as many CONTINUE records as it needs. A string that
// does not fit where a record ends goes on in the next one behind a new option byte.
inline QByteArray sharedStrings(const QStringList& strings, quint32 uses) {
    QList<QByteArray> parts{QByteArray()};
    put32(parts[0], uses);
    put32(parts[0], quint32(strings.size()));
    for (const QString& s : strings) {
        if (kMaxRecordData - parts.last().size() < 5) // the header and one character
            parts.append(QByteArray());
        put16(parts.last(), quint16(s.size()));
        parts.last().append('\x01'); // UTF-16
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (kMaxRecordData - parts.last().size() < 2) {
                parts.append(QByteArray(1, '\x01'));
            }
            put16(parts.last(), s[i].unicode());
        }
    }
    QByteArray out;
    for (qsizetype i = 0; i < parts.size(); ++i)
        record(out, i == 0 ? 0x00FC : 0x003C, parts[i]);
    return out;
}

inline QByteArray bof(quint16 kind) {
    QByteArray d;
    put16(d, 0x0600); // BIFF8
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

// Cell formats: 0 general, 1 a date, 2 a date and time.
inline QByteArray formats() {
    QByteArray out;
    const std::pair<quint16, QString> custom[] = {{164, QStringLiteral("yyyy-mm-dd")},
                                                  {165, QStringLiteral("yyyy-mm-dd hh:mm:ss")}};
    for (const auto& [index, code] : custom) {
        QByteArray d;
        put16(d, index);
        put16(d, quint16(code.size()));
        d.append('\x01');
        putUtf16(d, code);
        record(out, 0x041E, d);
    }
    for (const quint16 format : {quint16(0), quint16(164), quint16(165)}) {
        QByteArray d(20, '\0');
        d[2] = char(format & 0xFF);
        d[3] = char(format >> 8);
        record(out, 0x00E0, d);
    }
    return out;
}

// The sectors of a compound file: a chain per stream, then the directory, then the FAT and,
// past 109 FAT sectors, the DIFAT that lists the rest of them.
inline QByteArray compoundFile(const QList<std::pair<QString, QByteArray>>& streams) {
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD,
                      kDifatSector = 0xFFFFFFFC;
    constexpr qsizetype kSector = 512;
    QList<quint32> firstSectors;
    quint32 used = 0;
    for (const auto& stream : streams) {
        firstSectors.append(used);
        used += quint32((stream.second.size() + kSector - 1) / kSector);
    }
    const quint32 directorySectors = quint32((streams.size() + 1 + 3) / 4);
    const quint32 directoryStart = used;
    used += directorySectors;
    quint32 fatSectors = 0, difatSectors = 0;
    for (;;) { // the FAT also maps its own sectors and the DIFAT's
        const quint32 needFat = (used + fatSectors + difatSectors + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 fatStart = used, difatStart = used + fatSectors;
    QList<quint32> fat(fatSectors * 128, kFree);
    for (qsizetype s = 0; s < streams.size(); ++s) {
        const quint32 count = quint32((streams[s].second.size() + kSector - 1) / kSector);
        for (quint32 i = 0; i < count; ++i)
            fat[firstSectors[s] + i] = i + 1 == count ? kEnd : firstSectors[s] + i + 1;
    }
    for (quint32 i = 0; i < directorySectors; ++i)
        fat[directoryStart + i] = i + 1 == directorySectors ? kEnd : directoryStart + i + 1;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[fatStart + i] = kFatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[difatStart + i] = kDifatSector;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8).append(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(6, '\0');
    put32(header, 0);
    put32(header, fatSectors);
    put32(header, directoryStart);
    put32(header, 0);
    put32(header, 4096);
    put32(header, kEnd);
    put32(header, 0);
    put32(header, difatSectors ? difatStart : kEnd);
    put32(header, difatSectors);
    for (quint32 i = 0; i < 109; ++i)
        put32(header, i < fatSectors ? fatStart + i : kFree);

    QByteArray out = header;
    for (const auto& stream : streams) {
        out += stream.second;
        out.append((kSector - stream.second.size() % kSector) % kSector, '\0');
    }
    QByteArray directory;
    const auto entry = [&](const QString& name, quint8 type, quint32 right, quint32 child, quint32 start,
                           quint32 size) {
        QByteArray e;
        putUtf16(e, name);
        e.append(64 - e.size(), '\0');
        put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type)).append(char(1)); // black
        put32(e, kFree);
        put32(e, right);
        put32(e, child);
        e.append(36, '\0'); // class, state, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        directory += e;
    };
    entry(QStringLiteral("Root Entry"), 5, kFree, streams.isEmpty() ? kFree : 1, kEnd, 0);
    for (qsizetype s = 0; s < streams.size(); ++s)
        entry(streams[s].first, 2, s + 1 < streams.size() ? quint32(s + 2) : kFree, kFree, firstSectors[s],
              quint32(streams[s].second.size()));
    while (directory.size() < directorySectors * kSector)
        entry(QString(), 0, kFree, kFree, 0, 0);
    out += directory;
    for (const quint32 next : std::as_const(fat))
        put32(out, next);
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 n = 109 + d * 127 + i;
            put32(out, n < fatSectors ? fatStart + n : kFree);
        }
        put32(out, d + 1 < difatSectors ? difatStart + d + 1 : kEnd);
    }
    return out;
}

} // namespace detail

// A cell: a QString is text, a double or int a number, a QDate a date cell and a QDateTime a
// date-and-time cell (both numbers under a date format, as Excel keeps them); an invalid
// QVariant leaves the cell out.
using Row = QList<QVariant>;

struct Sheet {
    QString name = QStringLiteral("Sheet1");
    QList<Row> rows;
};

// Excel's serial day (1900 system) of a moment.
inline double Serial(const QDateTime& when) {
    return double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

// The workbook stream: globals (with a FILEPASS record when `encrypted`), then each sheet.
inline QByteArray WorkbookStream(const QList<Sheet>& sheets, bool encrypted = false) {
    using namespace detail;
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    quint32 uses = 0;
    QList<QByteArray> sheetStreams;
    for (const Sheet& sheet : sheets) {
        QByteArray s;
        record(s, 0x0809, bof(0x0010));
        quint16 lastColumn = 0;
        for (const Row& row : sheet.rows)
            lastColumn = qMax(lastColumn, quint16(row.size()));
        QByteArray dimension;
        put32(dimension, 0);
        put32(dimension, quint32(sheet.rows.size()));
        put16(dimension, 0);
        put16(dimension, lastColumn);
        put16(dimension, 0);
        record(s, 0x0200, dimension);
        for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
            for (qsizetype c = 0; c < sheet.rows[r].size(); ++c) {
                const QVariant& v = sheet.rows[r][c];
                if (!v.isValid())
                    continue;
                QByteArray d;
                put16(d, quint16(r));
                put16(d, quint16(c));
                if (v.typeId() == QMetaType::QString) {
                    const QString text = v.toString();
                    auto found = stringIndex.constFind(text);
                    if (found == stringIndex.cend()) {
                        found = stringIndex.insert(text, quint32(strings.size()));
                        strings.append(text);
                    }
                    ++uses;
                    put16(d, 0);
                    put32(d, *found);
                    record(s, 0x00FD, d);
                } else if (v.typeId() == QMetaType::QDate) {
                    put16(d, 1);
                    putDouble(d, Serial(v.toDate().startOfDay()));
                    record(s, 0x0203, d);
                } else if (v.typeId() == QMetaType::QDateTime) {
                    put16(d, 2);
                    putDouble(d, Serial(v.toDateTime()));
                    record(s, 0x0203, d);
                } else {
                    put16(d, 0);
                    putDouble(d, v.toDouble());
                    record(s, 0x0203, d);
                }
            }
        }
        record(s, 0x000A, QByteArray());
        sheetStreams.append(s);
    }

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    if (encrypted) {
        QByteArray pass;
        put16(pass, 0); // XOR obfuscation, key and verifier
        put16(pass, 0x1234);
        put16(pass, 0x5678);
        record(globals, 0x002F, pass);
    }
    QByteArray codepage;
    put16(codepage, 1200);
    record(globals, 0x0042, codepage);
    globals += formats();
    QList<qsizetype> offsetAt;
    for (const Sheet& sheet : sheets) {
        QByteArray d;
        offsetAt.append(globals.size() + 4);
        put32(d, 0);
        d.append('\0').append('\0'); // visible worksheet
        d.append(char(sheet.name.size())).append('\x01');
        putUtf16(d, sheet.name);
        record(globals, 0x0085, d);
    }
    globals += sharedStrings(strings, uses);
    // A stream shorter than 4096 bytes would belong in the mini stream, which this writer does
    // not make: a WRITEACCESS record (which readers pass over) fills it up.
    qsizetype total = globals.size() + 4;
    for (const QByteArray& s : std::as_const(sheetStreams))
        total += s.size();
    if (total < 4096) {
        QByteArray fill(qMax<qsizetype>(4096 - total - 4, 0), ' ');
        record(globals, 0x005C, fill);
    }
    record(globals, 0x000A, QByteArray());
    QByteArray stream = globals;
    for (qsizetype i = 0; i < sheetStreams.size(); ++i) {
        set32(stream, offsetAt[i], quint32(stream.size()));
        stream += sheetStreams[i];
    }
    return stream;
}

// A whole .xls file.
inline QByteArray Workbook(const QList<Sheet>& sheets, bool encrypted = false) {
    return detail::compoundFile({{QStringLiteral("Workbook"), WorkbookStream(sheets, encrypted)}});
}
inline QByteArray Workbook(const QList<Row>& rows) {
    return Workbook(QList<Sheet>{Sheet{QStringLiteral("Sheet1"), rows}});
}
// A compound file of the streams given (each at least 4096 bytes long), for files that are no
// workbook: a password-protected .xlsx holds "EncryptionInfo" and "EncryptedPackage".
inline QByteArray CompoundFile(const QList<std::pair<QString, QByteArray>>& streams) {
    return detail::compoundFile(streams);
}

} // namespace xlsfile
