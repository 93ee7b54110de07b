/*
 * Implements a Qt table model that stores rows compactly and keeps the totals and column widths
 * that depend on them up to date. Ordinary rows pack the bytes of their cells into shared chunks,
 * as file-encoding bytes or, when some text cannot be encoded, as UTF-16. Record rows hold only a
 * record number and fetch their cells through the reader callback on every access. Each change to
 * a row goes through account: the row's old share of the income and expense sums and of the
 * per-column width histograms is subtracted first and the new share added after, so nothing is
 * rescanned. Bytes freed by rewritten or removed rows count as garbage until compactIfWasteful
 * copies the live rows into fresh chunks. Outside a bulk section each change emits its own
 * begin/end or dataChanged signal; inside one, only the outermost endBulk resets the view.
 */
#include "ui/ledger_list_model.h"

#include "ledger/ledger_entry.h"
#include "platform/conversions.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// 1 MiB per shared block; a row over a quarter of this gets a block of exactly its own size
// instead.
constexpr std::size_t kChunkSize = std::size_t(1) << 20;
// Width histograms have kMaxWidthKey + 1 buckets, and any wider text falls into the last one.
constexpr int kMaxWidthKey = 1 << 15; // widths count up to this many pixels
// Bits of Row::flags; a row may carry several at once.
constexpr std::uint8_t kChecked = 1;
constexpr std::uint8_t kOwnTitle = 2; // segment 0 is a title of its own; otherwise cell 0 is it
constexpr std::uint8_t kWide = 4;     // segments hold UTF-16 for text the file encoding cannot carry
constexpr std::uint8_t kRecord = 8;   // cells are a record's, read by number (kept in offset)
constexpr std::uint8_t kWithdrawn = 16; // a record row out of the totals and widths while rewritten

// Fixed cell positions that the totals read; contribution ignores every row until the model has at
// least kAmountColumn + 1 columns.
constexpr int kCategoryColumn = columnIndex(LedgerColumn::Category);
constexpr int kReasonColumn = columnIndex(LedgerColumn::Reason);
constexpr int kAmountColumn = columnIndex(LedgerColumn::Amount);

// Raw UTF-16 code units in host byte order, 2 bytes per unit; the wide branch of segmentText
// copies them back with memcpy.
QByteArray wideBytes(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

} // namespace

struct LedgerListModel::Contribution {
    int kind = 0; // 0 none, 1 income, 2 expense
    QStringView amount; // valid until the next reading of a row's amount
};

// The three marker texts are encoded once here, so totals for non-wide rows compare bytes without
// decoding.
LedgerListModel::LedgerListModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_incomeBytes(conv::textToBytes(QString::fromUtf8(kIncome))),
      m_expenseBytes(conv::textToBytes(QString::fromUtf8(kExpense))),
      m_bookkeepingBytes(conv::textToBytes(QString::fromUtf8(kBookkeepingReason))) {}

LedgerListModel::~LedgerListModel() = default;

int LedgerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LedgerListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant LedgerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(index.row()) || index.column() >= columnCount())
        return {};
    // The tooltip also gets the cut text, so a cell longer than kShownChars is never shown whole
    // through the view.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shownCell(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == 0)
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool LedgerListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0 || !validRow(index.row()))
        return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags LedgerListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant LedgerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Nesting counter: only the outermost beginBulk resets, and only the matching outermost endBulk
// ends the reset and may compact, which stays blocked while inside a bulk section.
void LedgerListModel::beginBulk() {
    if (m_bulkDepth++ == 0)
        beginResetModel();
}

void LedgerListModel::endBulk() {
    if (--m_bulkDepth == 0) {
        endResetModel();
        compactIfWasteful();
    }
}

// Each row is repacked with no cells, so it keeps only its title as its own segment; this also
// turns record rows into packed rows.
void LedgerListModel::removeAllColumns() {
    if (m_titles.isEmpty())
        return;
    if (!inBulk())
        beginResetModel();
    // Rows keep only their titles.
    for (int row = 0; row < int(m_rows.size()); ++row)
        repackRow(row, nullptr, {});
    m_titles.clear();
    m_widthsValid = false;
    if (!inBulk())
        endResetModel();
}

int LedgerListModel::appendColumn(const QString& title) {
    const int column = int(m_titles.size());
    if (!inBulk())
        beginInsertColumns(QModelIndex(), column, column);
    m_titles.append(title);
    m_widthsValid = false;
    // Totals read cells by column; a column that just appeared may complete a row's reading.
    if (column <= kAmountColumn) {
        m_income = MoneySum();
        m_expense = MoneySum();
        Cells cells;
        for (const Row& r : m_rows) {
            cellsOf(r, cells);
            if (const Contribution c = contribution(r, cells); c.kind)
                (c.kind == 1 ? m_income : m_expense).add(c.amount);
        }
    }
    if (!inBulk())
        endInsertColumns();
    return column;
}

QString LedgerListModel::columnTitle(int column) const {
    return m_titles.value(column);
}

void LedgerListModel::deleteAllRows() {
    if (m_rows.empty())
        return;
    if (!inBulk())
        beginResetModel();
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<Row>().swap(m_rows);
    m_chunks.clear();
    m_openChunk = -1;
    m_garbage = 0;
    m_live = 0;
    m_checkedCount = 0;
    m_income = MoneySum();
    m_expense = MoneySum();
    m_widthsValid = false;
    if (!inBulk())
        endResetModel();
}

void LedgerListModel::reserveRows(int count) {
    m_rows.reserve(size_t(std::max(0, count)));
}

PackedRow LedgerListModel::packed(const Row& r) const {
    return PackedRow(m_chunks[r.chunk]->data.get() + r.offset);
}

QByteArrayView LedgerListModel::cellBytes(const Row& r, int column) const {
    // A record row reads the whole record on every call; the returned view points into
    // m_recordCells and stays valid only until the next record read. A missing reader, a failed
    // read or a column past the record's values all give an empty view.
    if (r.flags & kRecord) {
        if (!m_reader || !m_reader(int(r.offset), m_recordCells))
            return {};
        return m_recordCells.value(column);
    }
    // When the title is stored separately it occupies segment 0, so cell c is segment c + 1.
    return packed(r).segment(column + ((r.flags & kOwnTitle) ? 1 : 0));
}

void LedgerListModel::cellsOf(const Row& r, Cells& cells) const {
    cells.clear();
    if (r.flags & kRecord) {
        if (m_reader && m_reader(int(r.offset), m_recordCells))
            cells.append(m_recordCells.constData(), m_recordCells.size());
        return;
    }
    const PackedRow row = packed(r);
    const int count = row.segmentCount();
    for (int s = (r.flags & kOwnTitle) ? 1 : 0; s < count; ++s)
        cells.append(row.segment(s));
}

int LedgerListModel::cellCount(const Row& r) const {
    if (r.flags & kRecord)
        return m_reader && m_reader(int(r.offset), m_recordCells) ? int(m_recordCells.size()) : 0;
    // The separate title segment is not a cell and is not counted.
    return packed(r).segmentCount() - ((r.flags & kOwnTitle) ? 1 : 0);
}

QString LedgerListModel::segmentText(const Row& r, QByteArrayView bytes, qsizetype maxChars, bool* cut) const {
    QString text;
    bool longer = false;
    // Wide rows truncate by UTF-16 units and may end on a lone high surrogate, which shownCell
    // removes. Narrow rows get the truncation flag from DecodeGb18030.
    if (r.flags & kWide) {
        const qsizetype units = bytes.size() / qsizetype(sizeof(char16_t));
        const qsizetype take = maxChars < 0 ? units : std::min(units, maxChars);
        longer = take < units;
        text.resize(take);
        std::memcpy(text.data(), bytes.data(), size_t(take) * sizeof(char16_t));
    } else {
        longer = DecodeGb18030(bytes, maxChars, text);
    }
    if (cut)
        *cut = longer;
    return text;
}

// Appends the packed row to the open chunk if it fits. Otherwise a new 1 MiB chunk becomes the
// open one, and the unused tail of the previous chunk is never filled. Example: with kChunkSize 1
// MiB, a 300 KiB row exceeds the 256 KiB limit and gets a 300 KiB block that is never made open.
// It is freed whole by releaseRow once its row goes.
LedgerListModel::Row LedgerListModel::makeRow(int dataValue, bool ownTitle, bool wide,
                                              const QVarLengthArray<QByteArrayView, 8>& parts) {
    const auto size = std::size_t(PackedRow::packedSize(parts.data(), int(parts.size())));
    int target = m_openChunk;
    if (size > kChunkSize / 4 || target < 0 || m_chunks[size_t(target)]->capacity - m_chunks[size_t(target)]->used < size) {
        auto chunk = std::make_unique<Chunk>();
        chunk->capacity = std::max(size, kChunkSize);
        if (size > kChunkSize / 4)
            chunk->capacity = size; // a big row gets a block of its own, freed with it
        chunk->data.reset(new char[chunk->capacity]);
        m_chunks.push_back(std::move(chunk));
        target = int(m_chunks.size()) - 1;
        if (size <= kChunkSize / 4)
            m_openChunk = target;
    }
    Chunk& c = *m_chunks[size_t(target)];
    Row r;
    r.chunk = std::uint32_t(target);
    r.offset = std::uint32_t(c.used);
    r.dataValue = dataValue;
    r.flags = std::uint8_t((ownTitle ? kOwnTitle : 0) | (wide ? kWide : 0));
    PackedRow::write(c.data.get() + c.used, parts.data(), int(parts.size()));
    c.used += size;
    c.live += size;
    m_live += size;
    return r;
}

// Record rows own no bytes. A chunk that drops to zero live bytes, and is not the open one, is
// freed. The garbage that was counted for its other rows (used minus this row) is taken back off,
// clamped so the unsigned value cannot wrap.
void LedgerListModel::releaseRow(const Row& r) {
    if (r.flags & kRecord)
        return;
    Chunk& c = *m_chunks[r.chunk];
    const auto size = std::size_t(packed(r).size());
    c.live -= size;
    m_live -= size;
    if (c.live == 0 && int(r.chunk) != m_openChunk) {
        m_garbage -= std::min(m_garbage, c.used - size);
        c.data.reset();
        c.capacity = c.used = 0;
    } else {
        m_garbage += size;
    }
}

void LedgerListModel::compactIfWasteful() {
    // Compacts only when at least 8 MiB is garbage and garbage is at least as large as the live
    // bytes, so small or mostly-live models are never copied.
    if (inBulk() || m_garbage < (std::size_t(8) << 20) || m_garbage < m_live)
        return;
    std::vector<std::unique_ptr<Chunk>> old;
    old.swap(m_chunks);
    m_openChunk = -1;
    m_garbage = 0;
    m_live = 0;
    QVarLengthArray<QByteArrayView, 8> parts;
    // Every segment, title included, is copied unchanged. ownTitle and wide are passed as false
    // only because the fresh flags are discarded; each row keeps its own flags.
    for (Row& r : m_rows) {
        if (r.flags & kRecord)
            continue;
        const PackedRow source(old[r.chunk]->data.get() + r.offset);
        parts.clear();
        for (int s = 0; s < source.segmentCount(); ++s)
            parts.append(source.segment(s));
        const Row fresh = makeRow(r.dataValue, false, false, parts);
        r.chunk = fresh.chunk;
        r.offset = fresh.offset;
    }
}

// Repacks a row from texts; title nullptr keeps the row's title.
void LedgerListModel::repackRow(int row, const QString* title, const QStringList& cells) {
    Row& r = m_rows[size_t(row)];
    // The title is read before any bytes are released, because rowTitle reads the row's current
    // storage.
    const QString keptTitle = title ? *title : rowTitle(row);
    // When the title equals the first cell it is not stored twice; rowTitle then reads cell 0 as
    // segment 0.
    const bool ownTitle = cells.isEmpty() || keptTitle != cells.first();
    // A single text that the file encoding cannot carry makes every segment of the row UTF-16,
    // since kWide is one flag per row.
    bool wide = !conv::isStorableText(keptTitle);
    for (const QString& cell : cells)
        wide = wide || !conv::isStorableText(cell);
    // storage owns the encoded bytes that the views in parts point to, so it must outlive the
    // makeRow call.
    QList<QByteArray> storage;
    const auto encode = [&](const QString& text) {
        storage.append(wide ? wideBytes(text) : conv::textToBytes(text));
    };
    if (ownTitle)
        encode(keptTitle);
    for (const QString& cell : cells)
        encode(cell);
    QVarLengthArray<QByteArrayView, 8> parts;
    for (const QByteArray& bytes : std::as_const(storage))
        parts.append(bytes);
    // The old share has to be removed while the old bytes are still readable, so this comes before
    // releaseRow. Only kChecked survives; kRecord and kWithdrawn are dropped, so a repacked record
    // row becomes an ordinary packed row.
    account(r, -1);
    releaseRow(r);
    const Row fresh = makeRow(r.dataValue, ownTitle, wide, parts);
    r.chunk = fresh.chunk;
    r.offset = fresh.offset;
    r.flags = std::uint8_t((r.flags & kChecked) | fresh.flags);
    account(r, +1);
}

int LedgerListModel::appendRow(const QString& title, int dataValue) {
    const int row = int(m_rows.size());
    if (!inBulk())
        beginInsertRows(QModelIndex(), row, row);
    // A title the file encoding cannot carry makes the new row wide; it has no cells yet, only its
    // own title segment.
    const bool wide = !conv::isStorableText(title);
    const QByteArray bytes = wide ? wideBytes(title) : conv::textToBytes(title);
    QVarLengthArray<QByteArrayView, 8> parts;
    parts.append(bytes);
    m_rows.push_back(makeRow(dataValue, true, wide, parts));
    account(m_rows.back(), +1);
    if (!inBulk())
        endInsertRows();
    return row;
}

int LedgerListModel::appendRowBytes(int dataValue, const QList<QByteArrayView>& cells) {
    const int row = int(m_rows.size());
    insertRowBytes(row, dataValue, cells);
    return row;
}

void LedgerListModel::insertRowBytes(int row, int dataValue, const QList<QByteArrayView>& cells) {
    row = std::clamp(row, 0, int(m_rows.size()));
    if (!inBulk())
        beginInsertRows(QModelIndex(), row, row);
    // ownTitle is false, so the first cell doubles as the title.
    QVarLengthArray<QByteArrayView, 8> parts(cells.begin(), cells.end());
    const Row r = makeRow(dataValue, false, false, parts);
    m_rows.insert(m_rows.begin() + row, r);
    account(r, +1);
    if (!inBulk())
        endInsertRows();
}

void LedgerListModel::replaceRowBytes(int row, const QList<QByteArrayView>& cells) {
    if (!validRow(row))
        return;
    Row& r = m_rows[size_t(row)];
    // As in repackRow, the old share is removed before its bytes are released. The new row is
    // narrow and unowned-title, and a record row replaced this way becomes a packed row.
    account(r, -1);
    releaseRow(r);
    QVarLengthArray<QByteArrayView, 8> parts(cells.begin(), cells.end());
    const Row fresh = makeRow(r.dataValue, false, false, parts);
    r.chunk = fresh.chunk;
    r.offset = fresh.offset;
    r.flags = std::uint8_t((r.flags & kChecked) | fresh.flags);
    account(r, +1);
    if (!inBulk() && columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
    compactIfWasteful();
}

void LedgerListModel::insertRecordRow(int row, int number) {
    row = std::clamp(row, 0, int(m_rows.size()));
    if (!inBulk())
        beginInsertRows(QModelIndex(), row, row);
    Row r;
    // offset holds the record number rather than a byte position, and chunk is unused; releaseRow
    // and compaction skip such rows.
    r.offset = std::uint32_t(number);
    r.dataValue = number;
    r.flags = kRecord;
    m_rows.insert(m_rows.begin() + row, r);
    account(r, +1);
    if (!inBulk())
        endInsertRows();
}

void LedgerListModel::appendRecordRow(int number) {
    insertRecordRow(int(m_rows.size()), number);
}

bool LedgerListModel::showsRecord(int row) const {
    return validRow(row) && (m_rows[size_t(row)].flags & kRecord);
}

void LedgerListModel::withdrawRecordShare(int row) {
    if (!showsRecord(row) || (m_rows[size_t(row)].flags & kWithdrawn))
        return;
    // Order matters: account ignores withdrawn rows, so the share is subtracted before the flag is
    // set. restoreRecordShare clears the flag before adding for the same reason.
    account(m_rows[size_t(row)], -1);
    m_rows[size_t(row)].flags |= kWithdrawn;
}

bool LedgerListModel::recordShareWithdrawn(int row) const {
    return validRow(row) && (m_rows[size_t(row)].flags & kWithdrawn);
}

void LedgerListModel::restoreRecordShare(int row) {
    if (!showsRecord(row) || !(m_rows[size_t(row)].flags & kWithdrawn))
        return;
    m_rows[size_t(row)].flags &= std::uint8_t(~kWithdrawn);
    account(m_rows[size_t(row)], +1);
    if (!inBulk() && columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

void LedgerListModel::removeRow(int row) {
    if (!validRow(row))
        return;
    if (!inBulk())
        beginRemoveRows(QModelIndex(), row, row);
    // A copy, because erase below would invalidate a reference to the element.
    const Row r = m_rows[size_t(row)];
    account(r, -1);
    releaseRow(r);
    if (r.flags & kChecked)
        --m_checkedCount;
    m_rows.erase(m_rows.begin() + row);
    if (!inBulk())
        endRemoveRows();
    compactIfWasteful();
}

QString LedgerListModel::rowTitle(int row) const {
    if (!validRow(row))
        return {};
    const Row& r = m_rows[size_t(row)];
    // A record row's title is its first value; a packed row's is segment 0, whether that is its
    // own title or cell 0.
    return segmentText(r, (r.flags & kRecord) ? cellBytes(r, 0) : packed(r).segment(0), -1, nullptr);
}

void LedgerListModel::setCell(int row, int column, const QString& text) {
    if (!validRow(row) || column < 0 || column >= columnCount())
        return;
    const Row& r = m_rows[size_t(row)];
    const int have = cellCount(r);
    QStringList cells;
    // The packed layout cannot be edited in place, so the whole row is rebuilt from texts,
    // extended to reach the edited column. This re-reads record rows and turns them into packed
    // rows.
    for (int c = 0; c < std::max(have, column + 1); ++c)
        cells.append(c == column ? text : cell(row, c));
    const QString title = rowTitle(row);
    repackRow(row, &title, cells);
    if (!inBulk())
        Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::DisplayRole, Qt::ToolTipRole});
    compactIfWasteful();
}

QString LedgerListModel::cell(int row, int column) const {
    if (!validRow(row) || column < 0 || column >= columnCount())
        return {};
    const Row& r = m_rows[size_t(row)];
    return segmentText(r, cellBytes(r, column), -1, nullptr);
}

QString LedgerListModel::shownCell(int row, int column) const {
    if (!validRow(row) || column < 0 || column >= columnCount())
        return {};
    const Row& r = m_rows[size_t(row)];
    bool cut = false;
    QString text = segmentText(r, cellBytes(r, column), kShownChars, &cut);
    if (cut) {
        // Dropping a trailing high surrogate keeps the ellipsis from following half of a surrogate
        // pair.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        text.append(QChar(0x2026));
    }
    return text;
}

bool LedgerListModel::isChecked(int row) const {
    return validRow(row) && (m_rows[size_t(row)].flags & kChecked);
}

void LedgerListModel::setChecked(int row, bool checked) {
    if (!validRow(row) || isChecked(row) == checked)
        return;
    // XOR is enough because the early return guarantees the state actually changes.
    m_rows[size_t(row)].flags ^= kChecked;
    m_checkedCount += checked ? 1 : -1;
    if (!inBulk())
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void LedgerListModel::uncheckAll() {
    // Each step searches from the row after the one just cleared; nextCheckedRow returns -1 at
    // once when the count reaches zero.
    for (int row = nextCheckedRow(0); row >= 0; row = nextCheckedRow(row + 1))
        setChecked(row, false);
}

int LedgerListModel::nextCheckedRow(int from) const {
    if (m_checkedCount == 0)
        return -1;
    for (size_t r = size_t(std::max(0, from)); r < m_rows.size(); ++r)
        if (m_rows[r].flags & kChecked)
            return int(r);
    return -1;
}

int LedgerListModel::rowData(int row) const {
    return validRow(row) ? m_rows[size_t(row)].dataValue : 0;
}

void LedgerListModel::setRowData(int row, int dataValue) {
    if (validRow(row))
        m_rows[size_t(row)].dataValue = dataValue;
}

void LedgerListModel::renumberAfterPurge(const std::vector<int>& purged) {
    if (purged.empty())
        return;
    // Counts purged numbers strictly below the given one. Example: with purged {2, 5}, number 7
    // becomes 5 and number 3 becomes 2. Record rows also shift the record number they read by.
    const auto below = [&](int number) {
        return int(std::lower_bound(purged.begin(), purged.end(), number) - purged.begin());
    };
    for (Row& r : m_rows) {
        r.dataValue -= below(r.dataValue);
        if (r.flags & kRecord)
            r.offset -= std::uint32_t(below(int(r.offset)));
    }
}

LedgerListModel::Contribution LedgerListModel::contribution(const Row& r, const Cells& cells) const {
    Contribution c;
    // A withdrawn row, and any row while the amount column is missing, contributes nothing.
    if (columnCount() <= kAmountColumn || (r.flags & kWithdrawn))
        return c;
    const QByteArrayView reason = cells.value(kReasonColumn);
    const QByteArrayView category = cells.value(kCategoryColumn);
    if (r.flags & kWide) {
        if (segmentText(r, reason, -1, nullptr) == QString::fromUtf8(kBookkeepingReason))
            return c;
        const QString text = segmentText(r, category, -1, nullptr);
        c.kind = text == QString::fromUtf8(kIncome) ? 1 : text == QString::fromUtf8(kExpense) ? 2 : 0;
    } else {
        // Equal bytes and equal texts are the same test: the encoding is one to one.
        if (reason == m_bookkeepingBytes)
            return c;
        c.kind = category == m_incomeBytes ? 1 : category == m_expenseBytes ? 2 : 0;
    }
    if (c.kind) {
        const QByteArrayView amount = cells.value(kAmountColumn);
        if (r.flags & kWide)
            m_amountScratch = segmentText(r, amount, -1, nullptr);
        else
            DecodeGb18030(amount, -1, m_amountScratch);
        // The view points into m_amountScratch, so the next contribution call overwrites it;
        // callers use the amount before calling again.
        c.amount = m_amountScratch;
    }
    return c;
}

void LedgerListModel::account(const Row& r, int sign) {
    if (r.flags & kWithdrawn)
        return;
    Cells cells;
    cellsOf(r, cells);
    if (const Contribution c = contribution(r, cells); c.kind) {
        MoneySum& sum = c.kind == 1 ? m_income : m_expense;
        if (sign > 0)
            sum.add(c.amount);
        else
            sum.subtract(c.amount);
    }
    // Widths are kept incrementally only after rebuildWidths has built them; until then only the
    // sums are updated.
    if (!m_widthsValid)
        return;
    for (int column = 0; column < columnCount(); ++column) {
        const int key = widthKey(r, cells.value(column));
        std::vector<std::int32_t>& counts = m_widthCounts[size_t(column)];
        counts[size_t(key)] += sign;
        int& widest = m_widest[size_t(column)];
        if (sign > 0) {
            widest = std::max(widest, key);
        } else if (key == widest && counts[size_t(key)] == 0) {
            while (widest >= 0 && counts[size_t(widest)] == 0)
                --widest;
        }
    }
}

void LedgerListModel::setMeasuringFont(const QFont& font) {
    m_font = font;
    // Cached advances belong to the old font, so they are dropped along with the widths measured
    // in it.
    m_advances.clear();
    m_widthsValid = false;
}

double LedgerListModel::textPixels(QStringView text) {
    // One entry per BMP code unit in 1/64 px, where -1 means not yet measured. Surrogate pairs are
    // measured on each call and never cached.
    if (m_advances.empty())
        m_advances.assign(0x10000, -1);
    // Metrics are made only when a character is new: building them costs more than the sum.
    std::optional<QFontMetricsF> metrics;
    const auto measure = [&](QStringView chars) {
        if (!metrics)
            metrics.emplace(m_font);
        return std::int64_t(std::lround(metrics->horizontalAdvance(chars.toString()) * 64));
    };
    // The width is a sum of per-character advances in 1/64 px, so it is the width of the
    // characters taken one at a time, not of the shaped string.
    std::int64_t sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            sum += measure(text.sliced(i, 2));
            ++i;
            continue;
        }
        std::int32_t& advance = m_advances[ch];
        if (advance < 0)
            advance = std::int32_t(measure(text.sliced(i, 1)));
        sum += advance;
    }
    return double(sum) / 64;
}

int LedgerListModel::widthKey(const Row& r, QByteArrayView bytes) {
    bool cut = false;
    if (r.flags & kWide)
        m_widthScratch = segmentText(r, bytes, kShownChars, &cut);
    else
        cut = DecodeGb18030(bytes, kShownChars, m_widthScratch);
    double pixels = textPixels(m_widthScratch);
    if (cut)
        pixels += textPixels(QStringView(u"\u2026"));
    // Rounded up to whole pixels and capped at kMaxWidthKey so that it always indexes a histogram
    // bucket. Example: 120.3 px is stored as key 121.
    return std::min(kMaxWidthKey, int(std::ceil(pixels)));
}

void LedgerListModel::rebuildWidths() {
    const auto columns = size_t(columnCount());
    // Each column gets kMaxWidthKey + 1 counters; withdrawn rows are left out, as account leaves
    // them out.
    m_widthCounts.assign(columns, std::vector<std::int32_t>(size_t(kMaxWidthKey) + 1, 0));
    m_widest.assign(columns, -1);
    m_widthsValid = true;
    Cells cells;
    for (const Row& r : m_rows) {
        if (r.flags & kWithdrawn)
            continue;
        cellsOf(r, cells);
        for (size_t column = 0; column < columns; ++column) {
            const int key = widthKey(r, cells.value(qsizetype(column)));
            ++m_widthCounts[column][size_t(key)];
            m_widest[column] = std::max(m_widest[column], key);
        }
    }
}

int LedgerListModel::widestTextPixels(int column) {
    if (column < 0 || column >= columnCount())
        return -1;
    // Built on first demand, after any column or font change, or after removeAllColumns or
    // deleteAllRows.
    if (!m_widthsValid)
        rebuildWidths();
    return m_widest[size_t(column)];
}
