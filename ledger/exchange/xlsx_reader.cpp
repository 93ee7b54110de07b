/*
 * Reads the first sheet of an .xlsx workbook, a zip archive of XML parts, into rows of cell texts.
 * A Workbook is driven through open, findParts, readStyles, readStrings and readSheet in that
 * order: findParts names the parts that the later steps read, and styles and shared strings must
 * be loaded before the sheet's cells can be turned into text. Every part is streamed through a
 * PartDevice that draws on one inflation budget held by the Workbook, so all parts together cost
 * at most that many inflated bytes. Numbers in a date style are written by SerialToDateText, and
 * other numbers by NumberText. The format classifiers BuiltInFormatKind and CustomFormatKind are
 * also used by the .xls reader.
 */
#include "ledger/exchange/xlsx_reader.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

namespace xlsx {

namespace {

// One part of the archive, inflated as the XML reader asks for it and never past what is left
// of the workbook's budget, so a zip bomb costs no more than the budget's worth of work.
class PartDevice : public QIODevice {
public:
    // Opens itself at once so QXmlStreamReader can read from it. The budget is a reference to the
    // Workbook's counter, so every part opened draws down the same total.
    PartDevice(zip_file_t* file, qint64& budget) : m_file(file), m_budget(budget) { open(ReadOnly); }
    // The device owns the zip file handle and closes it, so a part is closed whenever its parse
    // returns, on any path.
    ~PartDevice() override { zip_fclose(m_file); }
    bool isSequential() const override { return true; }
    bool overBudget() const { return m_overBudget; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_failed || m_overBudget || maxSize <= 0)
            return -1;
        // One byte past the budget tells a part that goes on from one that ends right there.
        const qint64 want = std::min(maxSize, m_budget + 1);
        // Example: with 100 bytes of budget left and 16384 asked for, 101 are requested. If 101
        // arrive, the part runs past the budget. If exactly 100 arrive, the next call asks for 1
        // byte, and a result of 0 means the part ended right at the limit.
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(want));
        if (got < 0) {
            // The flag sticks, so every later read also fails and the XML reader stops with an
            // error.
            m_failed = true;
            return -1;
        }
        if (got > m_budget) {
            // parsePart reads this flag to report TooLarge rather than Broken.
            m_overBudget = true;
            return -1;
        }
        m_budget -= got;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_file;
    qint64& m_budget;
    bool m_failed = false;
    bool m_overBudget = false;
};

} // namespace

// Ids outside these ranges, including every custom format id, count as plain numbers. For example,
// 14 gives Date, 22 gives DateTime and 0 gives Number.
StyleKind BuiltInFormatKind(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return StyleKind::Date;
    if ((id >= 18 && id <= 22) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return StyleKind::DateTime;
    return StyleKind::Number;
}

// Only the first section of the code counts, up to the first ';'. Quoted literals and bracketed
// parts are skipped, and so is the character after a backslash, '_' or '*'. Any 'h' or 's' makes
// the result DateTime, even when a date letter is also present. For example, "yyyy-mm-dd" gives
// Date, "\"m\"0" gives Number, and "[h]:mm" gives Date because the bracketed h is skipped.
StyleKind CustomFormatKind(const QString& code) {
    bool date = false, time = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            // A quote with no closing quote ends the scan.
            i = close < 0 ? code.size() : close;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'y' || c == u'd' || c == u'm') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        }
    }
    return time ? StyleKind::DateTime : date ? StyleKind::Date : StyleKind::Number;
}

namespace {

struct Relation {
    QString type;
    QString target; // the part's name inside the archive
};

// The relations part of a part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
QString relationsPartOf(const QString& part) {
    // With an empty part (the package itself), slash is -1 and the result is "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
}

// A relative target is joined to the folder of its source part, and cleanPath folds away "..". For
// example, "xl/workbook.xml" with "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml". A
// leading '/' makes the target relative to the archive root instead.
QString resolveTarget(const QString& sourcePart, const QString& target) {
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(sourcePart.left(sourcePart.lastIndexOf(u'/') + 1) + target);
}

// The column of a cell reference such as "AB12" (from 0); -1 when it has no letters.
int columnOf(QStringView ref) {
    int column = 0;
    qsizetype i = 0;
    // At most four leading capital letters are read, and lowercase letters stop the scan. For
    // example, "AB12" gives A=1, then 1*26+2=28, and returns 27.
    for (; i < ref.size() && i < 4; ++i) {
        const char16_t c = ref[i].unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
    }
    return i == 0 ? -1 : column - 1;
}

// The text of a rich-text element (<si>, <is>): its <t> parts, phonetic guides left out.
QString richText(QXmlStreamReader& xml) {
    QString text;
    // The depth counts elements opened inside the rich-text element, such as <r>. The end tag met
    // at depth 0 is the element's own end, so the reader stops just past it.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh" || xml.name() == u"phoneticPr")
                xml.skipCurrentElement();
            else if (xml.name() == u"t")
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 0)
                break;
        }
    }
    return text;
}

// A cell's type attribute: shared string, inline string, boolean, ISO date, number, other text.
enum class CellType : quint8 { Shared, Inline, Boolean, IsoDate, Number, Text };

CellType cellTypeOf(QStringView t) {
    // An empty type or "n" is a number. Any type not named here, such as "str" or "e", is kept as
    // text.
    if (t.isEmpty() || t == u"n")
        return CellType::Number;
    if (t == u"s")
        return CellType::Shared;
    if (t == u"inlineStr")
        return CellType::Inline;
    if (t == u"b")
        return CellType::Boolean;
    return t == u"d" ? CellType::IsoDate : CellType::Text;
}

// A cell as read from the sheet, before it is turned into text.
struct Cell {
    // A column of -1 means the cell had no reference. placeCell then puts it just after the row's
    // current last field.
    int column = -1;
    CellType type = CellType::Number;
    int style = 0;
    QString value;   // <v>
    QString inlined; // <is>
};

class Workbook {
public:
    // The budget is the total number of inflated bytes allowed across all parts read by this
    // Workbook.
    Workbook(const csv::Limits& limits, qint64 budget) : m_limits(limits), m_budget(budget) {}
    ReadResult result = ReadResult::Done;
    csv::ParseError error;

    bool open(const QByteArray& bytes);
    bool findParts();
    bool readStyles();
    bool readStrings();
    bool readSheet(QList<csv::Row>& rows);

    ~Workbook() {
        if (m_zip)
            zip_discard(m_zip);
    }

private:
    bool fail(ReadResult why) {
        result = why;
        return false;
    }
    bool tooMany(csv::ParseFault fault, int line, qsizetype limit) {
        error = {fault, line, limit};
        return fail(ReadResult::TooMany);
    }
    bool hasPart(const QString& name) const;
    std::unique_ptr<PartDevice> openPart(const QString& name);
    template <typename Element> bool parsePart(const QString& name, Element&& element);
    bool readRelations(const QString& part, QHash<QString, Relation>& relations);
    bool readCell(QXmlStreamReader& xml, Cell& cell);
    bool cellText(const Cell& cell, QString& text);
    bool placeCell(const Cell& cell, csv::Row& row);

    const csv::Limits& m_limits;
    zip_t* m_zip = nullptr;
    qint64 m_budget;
    bool m_date1904 = false;
    QString m_workbookPart, m_sheetPart, m_stringsPart, m_stylesPart;
    QList<StyleKind> m_styles;
    QStringList m_strings;
    qsizetype m_cells = 0;
    qsizetype m_text = 0;
};

bool Workbook::open(const QByteArray& bytes) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zipError);
    // If zip_open_from_source fails, the source is still ours and is freed here. Once the open
    // succeeds, the archive holds the source, and zip_discard in the destructor releases it.
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (source && !m_zip)
        zip_source_free(source);
    zip_error_fini(&zipError);
    return m_zip || fail(ReadResult::Broken);
}

bool Workbook::hasPart(const QString& name) const {
    // Part names are matched without regard to case, both here and in openPart.
    return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::unique_ptr<PartDevice> Workbook::openPart(const QString& name) {
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_file_t* file = index < 0 ? nullptr : zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    return file ? std::make_unique<PartDevice>(file, m_budget) : nullptr;
}

// Runs through a part, handing each element's start to `element`, which may read on inside it.
// False, with the result set, when the part is missing, malformed, inflates past the budget or
// `element` refuses. Workbooks have no document types; one is refused rather than expanded.
template <typename Element> bool Workbook::parsePart(const QString& name, Element&& element) {
    // Each parse opens a fresh device, but all devices draw on the same m_budget.
    const std::unique_ptr<PartDevice> device = openPart(name);
    if (!device)
        return fail(ReadResult::Broken);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A document type declaration could declare entities to expand, so any DTD breaks the
        // workbook.
        if (token == QXmlStreamReader::DTD)
            return fail(ReadResult::Broken);
        if (token == QXmlStreamReader::StartElement && !element(xml))
            return false;
    }
    if (xml.hasError())
        return fail(device->overBudget() ? ReadResult::TooLarge : ReadResult::Broken);
    return true;
}

bool Workbook::readRelations(const QString& part, QHash<QString, Relation>& relations) {
    return parsePart(relationsPartOf(part), [&](QXmlStreamReader& xml) {
        if (xml.name() != u"Relationship")
            return true;
        const QXmlStreamAttributes a = xml.attributes();
        // External targets lie outside the archive, so they are skipped. Relations are keyed by
        // their Id, and each target is resolved against the part that names it.
        if (a.value(QLatin1String("TargetMode")) != u"External")
            relations.insert(a.value(QLatin1String("Id")).toString(),
                             {a.value(QLatin1String("Type")).toString(),
                              resolveTarget(part, a.value(QLatin1String("Target")).toString())});
        return true;
    });
}

// The workbook part (named by the package's relations), its first sheet, shared strings and
// styles. A zip without a workbook is not one; a workbook without its parts is broken.
bool Workbook::findParts() {
    // This default stands when the package has no relations part, when that part fails to parse,
    // or when it names no officeDocument.
    m_workbookPart = QStringLiteral("xl/workbook.xml");
    QHash<QString, Relation> package;
    if (hasPart(QStringLiteral("_rels/.rels")) && readRelations(QString(), package)) {
        for (const Relation& r : std::as_const(package))
            if (r.type.endsWith(QLatin1String("/officeDocument")))
                m_workbookPart = r.target;
    }
    // A failed read of the package relations set the result; clearing it here keeps that stale
    // failure from being reported later.
    result = ReadResult::Done;
    if (!hasPart(m_workbookPart))
        return fail(ReadResult::NotWorkbook);
    bool isWorkbook = false;
    QString firstSheet;
    // The sheet's id attribute is matched by its local name, so any namespace prefix works. Only
    // the first <sheet> element is taken.
    const bool read = parsePart(m_workbookPart, [&](QXmlStreamReader& xml) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"workbook")
            isWorkbook = true;
        else if (xml.name() == u"workbookPr")
            m_date1904 =
                a.value(QLatin1String("date1904")) == u"1" || a.value(QLatin1String("date1904")) == u"true";
        else if (xml.name() == u"sheet" && firstSheet.isEmpty())
            for (const QXmlStreamAttribute& attribute : a)
                if (attribute.name() == u"id")
                    firstSheet = attribute.value().toString();
        return true;
    });
    if (!read)
        return false;
    QHash<QString, Relation> relations;
    if (!isWorkbook)
        return fail(ReadResult::NotWorkbook);
    if (firstSheet.isEmpty() || !readRelations(m_workbookPart, relations))
        return fail(result == ReadResult::TooLarge ? result : ReadResult::Broken);
    m_sheetPart = relations.value(firstSheet).target;
    for (const Relation& r : std::as_const(relations)) {
        if (r.type.endsWith(QLatin1String("/sharedStrings")))
            m_stringsPart = r.target;
        else if (r.type.endsWith(QLatin1String("/styles")))
            m_stylesPart = r.target;
    }
    return !m_sheetPart.isEmpty() || fail(ReadResult::Broken);
}

bool Workbook::readStyles() {
    // Without a styles part, m_styles stays empty and every number cell is written as a plain
    // number.
    if (m_stylesPart.isEmpty() || !hasPart(m_stylesPart))
        return true;
    QHash<int, StyleKind> custom;
    bool inCellFormats = false;
    // Only <xf> elements inside <cellXfs> are appended, and their order is the index that a cell's
    // s attribute uses. Custom formats are looked up when each xf is met, so a numFmt that appears
    // later in the part is not applied.
    return parsePart(m_stylesPart, [&](QXmlStreamReader& xml) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"numFmt") {
            custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                          CustomFormatKind(a.value(QLatin1String("formatCode")).toString()));
        } else if (xml.name() == u"cellXfs") {
            inCellFormats = true;
        } else if (xml.name() == u"cellStyles" || xml.name() == u"dxfs") {
            inCellFormats = false;
        } else if (xml.name() == u"xf" && inCellFormats) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            m_styles.append(custom.value(id, BuiltInFormatKind(id)));
        }
        return true;
    });
}

// Shared strings, however many the part claims to hold: only what it really holds takes memory,
// and a claim past the cell limit is refused at once.
bool Workbook::readStrings() {
    if (m_stringsPart.isEmpty() || !hasPart(m_stringsPart))
        return true;
    return parsePart(m_stringsPart, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"sst") {
            const QXmlStreamAttributes a = xml.attributes();
            // The claimed counts are checked before any string is read, so an inflated claim fails
            // at once. Memory grows only with the <si> elements actually present.
            if (a.value(QLatin1String("count")).toULongLong() > quint64(m_limits.cells) ||
                a.value(QLatin1String("uniqueCount")).toULongLong() > quint64(m_limits.cells))
                return fail(ReadResult::TooManyStrings);
        } else if (xml.name() == u"si") {
            if (m_strings.size() >= m_limits.cells)
                return fail(ReadResult::TooManyStrings);
            QString text = richText(xml);
            if (text.size() > m_limits.fieldChars)
                return tooMany(csv::ParseFault::FieldTooLong, 0, m_limits.fieldChars);
            m_strings.append(std::move(text));
        }
        return true;
    });
}

// Reads a <c> element up to its end.
bool Workbook::readCell(QXmlStreamReader& xml, Cell& cell) {
    const QXmlStreamAttributes a = xml.attributes();
    // A cell without an r attribute keeps column -1. A missing s attribute gives style 0.
    const QStringView ref = a.value(QLatin1String("r"));
    if (!ref.isEmpty())
        cell.column = columnOf(ref);
    cell.type = cellTypeOf(a.value(QLatin1String("t")));
    cell.style = a.value(QLatin1String("s")).toInt();
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return true;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Only the direct text of <v> is kept; any child elements are skipped.
        if (xml.name() == u"v")
            cell.value = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (xml.name() == u"is")
            cell.inlined = richText(xml);
        else
            xml.skipCurrentElement();
    }
    // Reaching the end of the input without the cell's end tag leaves the error on the reader, and
    // parsePart reports it.
    return true;
}

bool Workbook::cellText(const Cell& cell, QString& text) {
    switch (cell.type) {
    case CellType::Shared: {
        bool ok = false;
        const qlonglong index = cell.value.toLongLong(&ok);
        // A shared index that is not a number, or that falls outside the strings read, breaks the
        // workbook.
        if (!ok || index < 0 || index >= m_strings.size())
            return fail(ReadResult::Broken);
        text = m_strings[qsizetype(index)];
        break;
    }
    case CellType::Inline:
        text = cell.inlined;
        break;
    case CellType::Boolean:
        text = cell.value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        break;
    case CellType::IsoDate: {
        const QDateTime when = QDateTime::fromString(cell.value, Qt::ISODate);
        // A value that does not parse as an ISO date is kept as written.
        text = when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : cell.value;
        break;
    }
    case CellType::Number: {
        bool ok = false;
        const double number = cell.value.toDouble(&ok);
        // A style index outside the loaded styles counts as a plain number.
        const StyleKind kind =
            cell.style >= 0 && cell.style < m_styles.size() ? m_styles[cell.style] : StyleKind::Number;
        if (ok && kind != StyleKind::Number)
            text = SerialToDateText(number, m_date1904, kind == StyleKind::DateTime);
        // SerialToDateText returns empty for serials it cannot place, and those fall back to the
        // number. A value that is not numeric at all is kept raw.
        if (ok && text.isEmpty())
            text = NumberText(number);
        else if (!ok)
            text = cell.value;
        break;
    }
    case CellType::Text: // a formula's text result, or an error such as #N/A
        text = cell.value;
        break;
    }
    return true;
}

bool Workbook::placeCell(const Cell& cell, csv::Row& row) {
    // A cell without a reference goes just after the row's last field.
    const int column = cell.column >= 0 ? cell.column : int(row.fields.size());
    if (column >= m_limits.fieldsPerRow)
        return tooMany(csv::ParseFault::TooManyFields, row.line, m_limits.fieldsPerRow);
    QString text;
    if (!cellText(cell, text))
        return false;
    if (text.size() > m_limits.fieldChars)
        return tooMany(csv::ParseFault::FieldTooLong, row.line, m_limits.fieldChars);
    // A shared string costs nothing more to use again here, but every use is a text of its own
    // in the ledger.
    m_text += text.size();
    if (m_text > m_limits.textChars)
        return tooMany(csv::ParseFault::TooMuchText, row.line, m_limits.textChars);
    if (column >= row.fields.size()) {
        // Gaps count as cells. For example, a first cell at column 5 adds 6 to m_cells.
        m_cells += column + 1 - row.fields.size();
        if (m_cells > m_limits.cells)
            return tooMany(csv::ParseFault::TooManyCells, row.line, m_limits.cells);
        row.fields.resize(column + 1);
    }
    row.fields[column] = std::move(text);
    return true;
}

bool Workbook::readSheet(QList<csv::Row>& rows) {
    static const QStringList emptyRow{QString()};
    // A <row> that held no cells still becomes a row, with one empty field, so every kept row has
    // at least one field.
    auto endRow = [&] {
        if (!rows.isEmpty() && rows.last().fields.isEmpty())
            rows.last().fields = emptyRow;
    };
    const bool read = parsePart(m_sheetPart, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"row") {
            endRow();
            if (rows.size() >= m_limits.rows)
                return tooMany(csv::ParseFault::TooManyRows, rows.last().line + 1, m_limits.rows);
            // Counted on in 64 bits and held to the sheet's last row, so no number wraps round.
            const qint64 previous = rows.isEmpty() ? 0 : rows.last().line;
            const QStringView given = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            // A row without r follows the previous one. For example, r="3" followed by a row with
            // no r gives row 4.
            const qint64 number = given.isEmpty() ? previous + 1 : given.toLongLong(&ok);
            // Row numbers outside 1 to kMaxRowNumber break the workbook, so the int cast below
            // never wraps.
            if (!ok || number < 1 || number > kMaxRowNumber)
                return fail(ReadResult::Broken);
            rows.append(csv::Row{int(number), {}});
        } else if (xml.name() == u"c" && !rows.isEmpty()) {
            Cell cell;
            return readCell(xml, cell) && placeCell(cell, rows.last());
        }
        return true;
    });
    // The last row gets no following <row> element, so it is closed here.
    endRow();
    return read;
}

} // namespace

ReadResult ReadFirstSheet(const QByteArray& bytes, QList<csv::Row>& rows, csv::ParseError& error,
                          const csv::Limits& limits, qint64 maxInflatedBytes) {
    rows.clear();
    error = csv::ParseError();
    try {
        Workbook book(limits, maxInflatedBytes);
        // The steps short-circuit in this order: each one needs the parts or tables that the
        // earlier steps set up.
        const bool ok = book.open(bytes) && book.findParts() && book.readStyles() && book.readStrings() &&
                        book.readSheet(rows);
        error = book.error;
        // On any failure no partial rows are returned. The error is copied either way and is empty
        // on success.
        if (!ok)
            rows.clear();
        return ok ? ReadResult::Done : book.result;
    } catch (const std::bad_alloc&) {
        // Reading a workbook must never end the program: what was read goes back.
        rows = QList<csv::Row>();
        return ReadResult::OutOfMemory;
    }
}

QString NumberText(double value) {
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    char buffer[40];
    // Fifteen significant digits in scientific form: one before the point and fourteen after it.
    std::snprintf(buffer, sizeof buffer, "%.14e", value); // -d.dddddddddddddde+XX
    const QByteArray formatted(buffer);
    const bool negative = formatted.startsWith('-');
    const qsizetype e = formatted.indexOf('e');
    QByteArray digits = formatted.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(1, 1); // the point
    // For example, 1234.5 formats as "1.23450000000000e+03", which leaves digits "12345" with
    // exponent 3 and gives "1234.5". Likewise 0.05 gives digits "5" with exponent -2, which gives
    // "0.05".
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    const int exponent = formatted.mid(e + 1).toInt();
    QByteArray out;
    if (exponent < 0) {
        out = "0." + QByteArray(-exponent - 1, '0') + digits;
    } else if (exponent + 1 >= digits.size()) {
        out = digits + QByteArray(exponent + 1 - digits.size(), '0');
    } else {
        out = digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
    }
    return QString::fromLatin1(negative ? "-" + out : out);
}

QString SerialToDateText(double serial, bool date1904, bool withTime) {
    // Serials outside 0 up to 2958466 give empty text, and the caller then writes the number
    // instead.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return QString();
    // The serial is rounded to the nearest second first, so a fraction just short of midnight
    // moves to the next day.
    const qint64 seconds = std::llround(serial * 86400.0);
    const qint64 days = seconds / 86400;
    QDate date;
    // In the 1900 system, serial 1 gives 1900-01-01 and serial 61 gives 1900-03-01. Serials 0 and
    // 60 leave the date invalid, which yields empty text. In the 1904 system, serial 0 gives
    // 1904-01-01.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61) // Excel counts a 29 February 1900 that never was
        date = QDate(1899, 12, 30).addDays(days);
    else if (days >= 1 && days < 60)
        date = QDate(1899, 12, 31).addDays(days);
    if (!date.isValid() || date.year() > 9999)
        return QString();
    // Written out by hand: a date format string parsed for every cell of a long sheet costs more
    // than reading the cell.
    const int rest = int(seconds % 86400);
    char buffer[24];
    // The time is shown for a date-time style, or whenever the serial has a part of a day. For
    // example, 45000.5 in a date style still shows 12:00:00.
    const bool timeShown = withTime || rest != 0;
    std::snprintf(buffer, sizeof buffer, timeShown ? "%04d-%02d-%02d %02d:%02d:%02d" : "%04d-%02d-%02d",
                  date.year(), date.month(), date.day(), rest / 3600, rest / 60 % 60, rest % 60);
    return QString::fromLatin1(buffer);
}

} // namespace xlsx
