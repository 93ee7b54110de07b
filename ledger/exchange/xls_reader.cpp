#include "ledger/exchange/xls_reader.h"

#include "ledger/exchange/xlsx_reader.h"

#include <QHash>
#include <QString>
#include <QTemporaryFile>

#include <freexl.h>

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace xls {

namespace {

quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// FreeXL reads a workbook whole, and some of what it does is bounded only by what the file
// claims: it makes room for every cell a sheet's DIMENSION record declares, in every sheet, and
// takes lengths inside the file on trust. So the compound file is looked through first, and a
// workbook that would cost more than its limits, or that does not hold together, is refused
// before FreeXL sees it.
// FreeXL also writes out a date by counting its days from 1900 one by one, which for a sheet of
// dates takes seconds, and decides what a date is its own way. So the copy it reads has every
// cell format made plain (two bytes in each XF and FORMAT record), and the survey notes which
// cells of the first sheet show dates, to write them as the .xlsx reader does.
class Survey {
public:
    Survey(const QByteArray& bytes, const csv::Limits& limits) : m_bytes(bytes), m_limits(limits) {}
    ReadResult result = ReadResult::Done;
    csv::ParseError error;
    QList<std::pair<qint64, char>> patches;    // bytes of the file to change, and their values
    QHash<quint32, xlsx::StyleKind> dateCells; // row << 16 | column of the first sheet
    bool date1904 = false;

    bool run() { return readContainer() && readRecords(); }

private:
    static constexpr quint32 kEnd = 0xFFFFFFFE;
    static constexpr quint32 kFree = 0xFFFFFFFF;

    bool fail(ReadResult why) {
        result = why;
        return false;
    }
    bool sector(quint32 n, QByteArray& out) const {
        const qint64 at = qint64(n + 1) << m_shift;
        if (n >= kFree - 5 || at + (qint64(1) << m_shift) > m_bytes.size())
            return false;
        out.append(m_bytes.constData() + at, qsizetype(1) << m_shift);
        return true;
    }
    // A chain of sectors through `fat`, each sector taken from `read`; a loop or a sector
    // outside the file breaks the file.
    template <typename Read> bool chain(quint32 start, const QList<quint32>& fat, qint64 size, Read&& read) {
        qsizetype steps = 0;
        for (quint32 n = start; n != kEnd; n = fat[n]) {
            if (n >= quint32(fat.size()) || ++steps > fat.size() || !read(n))
                return false;
            if (size >= 0 && m_stream.size() >= size)
                return true;
        }
        return size < 0 || m_stream.size() >= size;
    }
    bool readContainer();
    bool readRecords();
    // Where a byte of the workbook stream lies in the file.
    qint64 fileOffset(qsizetype at) const { return m_pieces[at / m_pieceSize] + at % m_pieceSize; }
    void patch16(qsizetype at, quint16 value) {
        patches.append({fileOffset(at), char(value & 0xFF)});
        patches.append({fileOffset(at + 1), char(value >> 8)});
    }

    const QByteArray& m_bytes;
    const csv::Limits& m_limits;
    int m_shift = 9;
    QByteArray m_stream;
    QList<qint64> m_pieces; // the file offset of each sector (or mini sector) of the stream
    qsizetype m_pieceSize = 512;
};

bool Survey::readContainer() {
    if (m_bytes.size() < 512)
        return fail(ReadResult::Broken);
    const quint16 shift = u16(m_bytes, 0x1E);
    if (shift != 9 && shift != 12)
        return fail(ReadResult::Broken);
    m_shift = shift;
    const qint64 sectors = ((m_bytes.size() + (qint64(1) << m_shift) - 1) >> m_shift) - 1;
    // The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
    QList<quint32> fatSectors;
    const quint32 fatCount = u32(m_bytes, 0x2C);
    if (fatCount > sectors)
        return fail(ReadResult::Broken);
    for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors.append(u32(m_bytes, 0x4C + 4 * i));
    const int perSector = (1 << m_shift) / 4;
    quint32 difat = u32(m_bytes, 0x44);
    for (qint64 steps = 0; quint32(fatSectors.size()) < fatCount && difat != kEnd; ++steps) {
        QByteArray d;
        if (steps > sectors || !sector(difat, d))
            return fail(ReadResult::Broken);
        for (int i = 0; i < perSector - 1 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors.append(u32(d, 4 * i));
        difat = u32(d, 4 * (perSector - 1));
    }
    QByteArray fatBytes;
    for (const quint32 n : std::as_const(fatSectors))
        if (!sector(n, fatBytes))
            return fail(ReadResult::Broken);
    QList<quint32> fat(fatBytes.size() / 4);
    for (qsizetype i = 0; i < fat.size(); ++i)
        fat[i] = u32(fatBytes, 4 * i);

    QByteArray directory;
    if (!chain(u32(m_bytes, 0x30), fat, -1, [&](quint32 n) { return sector(n, directory); }))
        return fail(ReadResult::Broken);
    qint64 workbookAt = -1;
    bool encryptedPackage = false;
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        // FreeXL converts every entry's name by the length the entry gives, wherever that ends.
        const quint8 type = quint8(directory[at + 66]);
        if (u16(directory, at + 64) > 64 || u16(directory, at + 64) % 2 || (type > 2 && type != 5))
            return fail(ReadResult::Broken);
        const int nameBytes = qBound(0, int(u16(directory, at + 64)) - 2, 62);
        const QString name =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at), nameBytes / 2);
        if (type != 2)
            continue;
        if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 ||
            (workbookAt < 0 && name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0))
            workbookAt = at;
        else if (name == QLatin1String("EncryptedPackage") || name == QLatin1String("EncryptionInfo"))
            encryptedPackage = true;
    }
    if (workbookAt < 0)
        return fail(encryptedPackage ? ReadResult::Encrypted : ReadResult::NotWorkbook);

    const quint32 start = u32(directory, workbookAt + 116);
    const qint64 size = u32(directory, workbookAt + 120);
    if (size > m_bytes.size())
        return fail(ReadResult::Broken);
    if (size >= u32(m_bytes, 0x38)) {
        m_pieceSize = qsizetype(1) << m_shift;
        const bool read = chain(start, fat, size, [&](quint32 n) {
            m_pieces.append(qint64(n + 1) << m_shift);
            return sector(n, m_stream);
        });
        if (!read)
            return fail(ReadResult::Broken);
    } else {
        // A small stream lies in the mini stream (the root entry's chain), in 64-byte pieces
        // chained by the mini FAT.
        QByteArray miniFatBytes, ministream;
        QList<qint64> ministreamSectors;
        if (!chain(u32(m_bytes, 0x3C), fat, -1, [&](quint32 n) { return sector(n, miniFatBytes); }) ||
            !chain(u32(directory, 116), fat, -1, [&](quint32 n) {
                ministreamSectors.append(qint64(n + 1) << m_shift);
                return sector(n, ministream);
            }))
            return fail(ReadResult::Broken);
        m_pieceSize = 64;
        QList<quint32> miniFat(miniFatBytes.size() / 4);
        for (qsizetype i = 0; i < miniFat.size(); ++i)
            miniFat[i] = u32(miniFatBytes, 4 * i);
        const bool read = chain(start, miniFat, size, [&](quint32 n) {
            if (qint64(n + 1) * 64 > ministream.size())
                return false;
            m_stream.append(ministream.constData() + qsizetype(n) * 64, 64);
            m_pieces.append(ministreamSectors[(qint64(n) * 64) >> m_shift] +
                            (qint64(n) * 64) % (qint64(1) << m_shift));
            return true;
        });
        if (!read)
            return fail(ReadResult::Broken);
    }
    m_stream.truncate(size);
    return true;
}

// Walks the workbook stream's records: a password record, the cells every sheet declares or
// holds, the cell formats and which cells of the first sheet show dates.
bool Survey::readRecords() {
    const QByteArray& s = m_stream;
    if (s.size() < 8 || u16(s, 0) != 0x0809)
        return fail(ReadResult::Broken);
    QList<quint16> xfFormats;
    QHash<quint16, xlsx::StyleKind> customFormats;
    qint64 firstSheetAt = -1;
    bool inFirstSheet = false;
    // FreeXL loses the cells it made room for when a sheet has no DIMENSION record or several:
    // every sheet has one, as Excel writes them.
    int sheets = 0, dimensions = 0, sheetDimensions = 0;
    qint64 declared = 0;
    qint64 sheetRows = -1, sheetColumns = -1; // the current sheet's DIMENSION, -1 before one
    qint64 maxRow = -1, maxColumn = -1;
    int overAt = 0; // the row by which the sheet that passes the cell limit passes it
    const auto endSheet = [&] {
        const qint64 rows = sheetRows >= 0 ? sheetRows : maxRow + 1;
        const qint64 columns = sheetRows >= 0 ? sheetColumns : maxColumn + 1;
        if (overAt == 0 && declared + rows * columns > m_limits.cells)
            overAt = int(qMin<qint64>((m_limits.cells - declared) / qMax<qint64>(columns, 1) + 1, rows));
        declared += rows * columns;
        sheetRows = sheetColumns = -1;
        maxRow = maxColumn = -1;
    };
    const auto noteCell = [&](quint16 row, quint16 column, quint16 xf) {
        if (!inFirstSheet || xf >= xfFormats.size())
            return;
        const quint16 format = xfFormats[xf];
        const xlsx::StyleKind kind = customFormats.value(format, xlsx::BuiltInFormatKind(format));
        if (kind != xlsx::StyleKind::Number)
            dateCells.insert(quint32(row) << 16 | column, kind);
    };
    const bool biff8 = u16(s, 4) == 0x0600;
    for (qsizetype at = 0; at + 4 <= s.size();) {
        const qsizetype start = at;
        const quint16 type = u16(s, at);
        const qsizetype length = u16(s, at + 2);
        const qsizetype data = at + 4;
        at = data + length;
        // FreeXL reads on past a stream's end into whatever sectors follow, and takes the
        // lengths inside a record on trust: a record that does not fit, or a string that does
        // not fit its record, breaks the workbook here.
        if (at > s.size() || length > 8224)
            return fail(ReadResult::Broken);
        const auto has = [&](qsizetype bytes) { return length >= bytes; };
        const auto stringFits = [&](qsizetype from, qsizetype count, bool wide) {
            return count > 0 && from + count * (wide ? 2 : 1) <= at;
        };
        switch (type) {
        case 0x002F: // FILEPASS
            return fail(ReadResult::Encrypted);
        case 0x0809: // BOF
            endSheet();
            sheetDimensions = 0;
            inFirstSheet = start == firstSheetAt;
            break;
        case 0x0022: // DATEMODE
            date1904 = has(2) && u16(s, data) == 1;
            break;
        case 0x0085: // BOUNDSHEET: the sheet's name
            if (!has(8) || !stringFits(data + 8, quint8(s[data + 6]), biff8 && (s[data + 7] & 1)))
                return fail(ReadResult::Broken);
            if (firstSheetAt < 0)
                firstSheetAt = u32(s, data);
            ++sheets;
            break;
        case 0x0204: // LABEL
            if (biff8 && (!has(9) || !stringFits(data + 9, u16(s, data + 6), s[data + 8] & 1)))
                return fail(ReadResult::Broken);
            break;
        case 0x041E: // FORMAT
            if (!has(5))
                return fail(ReadResult::Broken);
            {
                const quint16 index = u16(s, data);
                QString code;
                if (biff8) {
                    const qsizetype count = u16(s, data + 2);
                    const quint8 flags = quint8(s[data + 4]);
                    qsizetype from = data + 5 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
                    if (!stringFits(from, count, flags & 1))
                        return fail(ReadResult::Broken);
                    for (qsizetype i = 0; i < count; ++i)
                        code +=
                            QChar((flags & 1) ? u16(s, std::exchange(from, from + 2)) : quint8(s[from++]));
                } else {
                    code = QString::fromLatin1(s.constData() + data + 3,
                                               qMin<qsizetype>(quint8(s[data + 2]), length - 3));
                }
                customFormats.insert(index, xlsx::CustomFormatKind(code));
                patch16(data, 0xFFFF); // a format no cell uses
            }
            break;
        case 0x00E0: // XF
            if (has(4)) {
                xfFormats.append(u16(s, data + 2));
                patch16(data + 2, 0); // General
            }
            break;
        case 0x0200: // DIMENSION
            ++dimensions;
            if (++sheetDimensions > 1)
                return fail(ReadResult::Broken);
            if (biff8 && has(12)) {
                sheetRows = u32(s, data + 4);
                sheetColumns = u16(s, data + 10);
            } else if (has(8)) {
                sheetRows = u16(s, data + 2);
                sheetColumns = u16(s, data + 6);
            }
            break;
        case 0x0203: // NUMBER
        case 0x0006: // FORMULA, its cached result
        case 0x027E: // RK: each begins with row, column and format
            if (has(6))
                noteCell(u16(s, data), u16(s, data + 2), u16(s, data + 4));
            break;
        case 0x00BD: // MULRK
            if (has(6))
                for (qsizetype p = data + 4, column = u16(s, data + 2); p + 6 <= at - 2 && column <= 0xFFFF;
                     p += 6, ++column)
                    noteCell(u16(s, data), quint16(column), u16(s, p));
            break;
        default:
            break;
        }
        // Every cell record begins with its row and column; MULRK and MULBLANK end with their
        // last column.
        switch (type) {
        case 0x0006:
        case 0x00BD:
        case 0x00BE:
        case 0x00FD:
        case 0x0201:
        case 0x0203:
        case 0x0204:
        case 0x0205:
        case 0x027E:
            if (has(4)) {
                maxRow = qMax<qint64>(maxRow, u16(s, data));
                maxColumn =
                    qMax<qint64>(maxColumn, (type == 0x00BD || type == 0x00BE) && has(6) ? u16(s, at - 2)
                                                                                         : u16(s, data + 2));
            }
            break;
        default:
            break;
        }
        if (overAt > 0)
            break;
    }
    endSheet();
    if (overAt == 0 && dimensions != sheets)
        return fail(ReadResult::Broken);
    if (overAt > 0) {
        error = {csv::ParseFault::TooManyCells, qMax(overAt, 1), m_limits.cells};
        return fail(ReadResult::TooMany);
    }
    return true;
}

// FreeXL opens a path; the bytes, with the survey's changes, are handed to it as a file that
// lives in memory where the system has such files, otherwise as a private temporary file,
// removed when done.
class FileForFreeXL {
public:
    FileForFreeXL(const QByteArray& bytes, const QList<std::pair<qint64, char>>& patches) {
#ifdef Q_OS_LINUX
        m_fd = memfd_create("orvandel-xls", MFD_CLOEXEC);
        if (m_fd >= 0) {
            qsizetype written = 0;
            while (written < bytes.size()) {
                const ssize_t n = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
                if (n <= 0)
                    return;
                written += n;
            }
            for (const auto& [at, value] : patches)
                if (::pwrite(m_fd, &value, 1, off_t(at)) != 1)
                    return;
            m_path = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
            return;
        }
#endif
        if (!m_temporary.open() || m_temporary.write(bytes) != bytes.size())
            return;
        for (const auto& [at, value] : patches)
            if (!m_temporary.seek(at) || m_temporary.write(&value, 1) != 1)
                return;
        if (m_temporary.flush())
            m_path = QFile::encodeName(m_temporary.fileName());
    }
    ~FileForFreeXL() {
#ifdef Q_OS_LINUX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    FileForFreeXL(const FileForFreeXL&) = delete;
    FileForFreeXL& operator=(const FileForFreeXL&) = delete;
    const QByteArray& path() const {
        return m_path;
    }

private:
    int m_fd = -1;
    QTemporaryFile m_temporary;
    QByteArray m_path;
};

class Handle {
public:
    Handle() = default;
    ~Handle() {
        if (m_handle)
            freexl_close(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

// A number in a date format as the .xlsx reader writes it: the date, else the number.
QString numberText(double value, xlsx::StyleKind kind, bool date1904) {
    QString text;
    if (kind != xlsx::StyleKind::Number)
        text = xlsx::SerialToDateText(value, date1904, kind == xlsx::StyleKind::DateTime);
    return text.isEmpty() ? xlsx::NumberText(value) : text;
}

QString cellText(const FreeXL_CellValue& value, xlsx::StyleKind kind, bool date1904) {
    switch (value.type) {
    case FREEXL_CELL_INT:
        return numberText(value.value.int_value, kind, date1904);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value, kind, date1904);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
    default:
        return QString();
    }
}

struct SheetReader {
    const csv::Limits& limits;
    const QHash<quint32, xlsx::StyleKind>& dateCells;
    bool date1904 = false;
    csv::ParseError error;
    qsizetype cells = 0;
    qsizetype text = 0;

    bool tooMany(csv::ParseFault fault, int line, qsizetype limit) {
        error = {fault, line, limit};
        return false;
    }

    bool read(const void* book, QList<csv::Row>& rows) {
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        if (freexl_worksheet_dimensions(book, &rowCount, &columnCount) != FREEXL_OK)
            return false;
        QList<QString> texts;
        for (unsigned int r = 0; r < rowCount; ++r) {
            texts.clear();
            int last = -1;
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(book, r, c, &value) != FREEXL_OK)
                    return false;
                if (value.type == FREEXL_CELL_NULL)
                    continue;
                if (c >= limits.fieldsPerRow)
                    return tooMany(csv::ParseFault::TooManyFields, int(r + 1), limits.fieldsPerRow);
                texts.resize(c + 1);
                texts[c] = cellText(value, dateCells.value(r << 16 | c, xlsx::StyleKind::Number), date1904);
                last = c;
            }
            if (last < 0)
                continue;
            if (rows.size() >= limits.rows)
                return tooMany(csv::ParseFault::TooManyRows, rows.last().line + 1, limits.rows);
            const int line = int(r + 1);
            for (const QString& t : std::as_const(texts)) {
                if (t.size() > limits.fieldChars)
                    return tooMany(csv::ParseFault::FieldTooLong, line, limits.fieldChars);
                text += t.size();
                if (text > limits.textChars)
                    return tooMany(csv::ParseFault::TooMuchText, line, limits.textChars);
            }
            cells += texts.size();
            if (cells > limits.cells)
                return tooMany(csv::ParseFault::TooManyCells, line, limits.cells);
            rows.append(csv::Row{line, texts});
        }
        return true;
    }
};

ReadResult readBook(const QByteArray& bytes, QList<csv::Row>& rows, csv::ParseError& error,
                    const csv::Limits& limits) {
    Survey survey(bytes, limits);
    if (!survey.run()) {
        error = survey.error;
        return survey.result;
    }
    const FileForFreeXL file(bytes, survey.patches);
    if (file.path().isEmpty())
        return ReadResult::Broken;
    Handle book;
    const int opened = freexl_open(file.path().constData(), book.out());
    if (opened == FREEXL_INSUFFICIENT_MEMORY)
        return ReadResult::OutOfMemory;
    if (opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
        return ReadResult::NotWorkbook;
    if (opened != FREEXL_OK)
        return ReadResult::Broken;
    unsigned int password = 0;
    if (freexl_get_info(book.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        return ReadResult::Encrypted;
    if (freexl_select_active_worksheet(book.get(), 0) != FREEXL_OK)
        return ReadResult::Broken;
    SheetReader sheet{limits, survey.dateCells, survey.date1904, {}};
    if (!sheet.read(book.get(), rows)) {
        error = sheet.error;
        return error.fault == csv::ParseFault::None ? ReadResult::Broken : ReadResult::TooMany;
    }
    return ReadResult::Done;
}

} // namespace

ReadResult ReadFirstSheet(const QByteArray& bytes, QList<csv::Row>& rows, csv::ParseError& error,
                          const csv::Limits& limits) {
    rows.clear();
    error = csv::ParseError();
    try {
        const ReadResult result = readBook(bytes, rows, error, limits);
        if (result != ReadResult::Done)
            rows = QList<csv::Row>();
        return result;
    } catch (const std::bad_alloc&) {
        // Reading a workbook must never end the program: what was read goes back.
        rows = QList<csv::Row>();
        return ReadResult::OutOfMemory;
    }
}

} // namespace xls
