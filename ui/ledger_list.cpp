#include "ui/ledger_list.h"

#include <QAbstractTableModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVarLengthArray>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// One row's texts packed into a single string, so 100,000 rows cost 100,000 small allocations
// rather than half a million. Layout: a segment count, then per segment its length followed by
// its characters. A length of 0xFFFF or more is written as the escape 0xFFFF plus two halves.
// Segment 0 is the row's title, segments 1.. are the cells.
class PackedRow {
public:
    int segmentCount() const { return m_text.isEmpty() ? 0 : int(m_text.at(0).unicode()); }

    QStringView segment(int index) const {
        qsizetype pos = 1;
        const int count = segmentCount();
        for (int s = 0; s < count; ++s) {
            const qsizetype length = readLength(pos);
            if (s == index)
                return QStringView(m_text).sliced(pos, length);
            pos += length;
        }
        return {};
    }

    using Parts = QVarLengthArray<QStringView, 8>;

    // Packs the segments with one exact allocation.
    void assign(const Parts& parts) {
        if (parts.size() > kMaxSegments)
            return;
        qsizetype total = 1;
        for (QStringView part : parts)
            total += lengthWidth(part.size()) + part.size();
        QString packed(total, Qt::Uninitialized);
        QChar* out = packed.data();
        *out++ = QChar(char16_t(parts.size()));
        for (QStringView part : parts) {
            out = writeLength(out, part.size());
            out = std::copy(part.begin(), part.end(), out);
        }
        m_text = std::move(packed);
    }

    // Segments that did not exist yet become empty.
    void setSegment(int index, QStringView text) {
        const int count = std::max(segmentCount(), index + 1);
        Parts parts(count);
        for (int s = 0; s < count; ++s)
            parts[s] = s == index ? text : segment(s);
        assign(parts);
    }

    // Keeps the title and drops every cell.
    void dropCells() {
        if (segmentCount() <= 1)
            return;
        const QString title = segment(0).toString();
        m_text.clear();
        setSegment(0, title);
    }

    static constexpr int kMaxSegments = 0xFFFE;

private:
    static constexpr char16_t kLongLength = 0xFFFF;

    static int lengthWidth(qsizetype length) { return length < kLongLength ? 1 : 3; }

    qsizetype readLength(qsizetype& pos) const {
        const char16_t first = m_text.at(pos++).unicode();
        if (first != kLongLength)
            return first;
        const qsizetype high = m_text.at(pos).unicode();
        const qsizetype low = m_text.at(pos + 1).unicode();
        pos += 2;
        return (high << 16) | low;
    }

    static QChar* writeLength(QChar* out, qsizetype length) {
        if (length < kLongLength) {
            *out++ = QChar(char16_t(length));
            return out;
        }
        *out++ = QChar(kLongLength);
        *out++ = QChar(char16_t(length >> 16));
        *out++ = QChar(char16_t(length & 0xFFFF));
        return out;
    }

    QString m_text;
};

} // namespace

// The rows of the ledger list. Row texts live packed (see PackedRow); the title shares cell 0's
// text when the two are equal, as they are for every ledger row.
class LedgerListModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Row {
        PackedRow texts;
        int dataValue = 0;
        bool checked = false;
        bool titleIsCell0 = false;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_titles.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !validRow(index.row()))
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return storedCell(index.row(), index.column()).toString();
        if (role == Qt::CheckStateRole && index.column() == 0)
            return m_rows[size_t(index.row())].checked ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0)
            return false;
        setChecked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_titles.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Bulk changes: inside one, row changes are not announced one by one.
    void beginBulk() {
        if (m_bulkDepth++ == 0)
            beginResetModel();
    }
    void endBulk() {
        if (m_bulkDepth == 1)
            commitPending();
        if (--m_bulkDepth == 0)
            endResetModel();
    }

    void removeAllColumns() {
        if (m_titles.isEmpty())
            return;
        commitPending();
        if (!inBulk())
            beginResetModel();
        m_titles.clear();
        for (Row& row : m_rows) {
            materialiseTitle(row);
            row.texts.dropCells();
        }
        if (!inBulk())
            endResetModel();
    }

    int appendColumn(const QString& title) {
        const int column = int(m_titles.size());
        if (column >= PackedRow::kMaxSegments - 1)
            return -1;
        if (!inBulk())
            beginInsertColumns(QModelIndex(), column, column);
        m_titles.append(title);
        if (!inBulk())
            endInsertColumns();
        return column;
    }

    QString columnTitle(int column) const { return m_titles.value(column); }

    void deleteAllRows() {
        m_pending.clear();
        if (m_rows.empty())
            return;
        if (!inBulk())
            beginResetModel();
        m_rows.clear();
        m_rows.shrink_to_fit();
        if (!inBulk())
            endResetModel();
    }

    int appendRow(const QString& title, int dataValue) {
        commitPending();
        const int row = int(m_rows.size());
        if (!inBulk())
            beginInsertRows(QModelIndex(), row, row);
        Row& added = m_rows.emplace_back();
        added.dataValue = dataValue;
        if (inBulk()) {
            m_pending.row = row;
            m_pending.title = title;
        } else {
            added.texts.setSegment(0, title);
            endInsertRows();
        }
        return row;
    }

    void removeRow(int row) {
        if (!validRow(row))
            return;
        commitPending();
        if (!inBulk())
            beginRemoveRows(QModelIndex(), row, row);
        m_rows.erase(m_rows.begin() + row);
        if (!inBulk())
            endRemoveRows();
    }

    QString rowTitle(int row) {
        if (!validRow(row))
            return {};
        commitPending();
        const Row& r = m_rows[size_t(row)];
        return r.texts.segment(r.titleIsCell0 ? 1 : 0).toString();
    }

    void setCell(int row, int column, const QString& text) {
        if (!validRow(row) || column < 0 || column >= int(m_titles.size()))
            return;
        if (row == m_pending.row) {
            if (m_pending.cells.size() <= column)
                m_pending.cells.resize(column + 1);
            m_pending.cells[column] = text;
            return;
        }
        commitPending();
        Row& r = m_rows[size_t(row)];
        if (column == 0) {
            materialiseTitle(r);
            if (r.texts.segment(0) == text) {
                r.texts.setSegment(0, QStringView());
                r.titleIsCell0 = true;
            }
        }
        r.texts.setSegment(column + 1, text);
        if (!inBulk())
            Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
    }

    QStringView cellView(int row, int column) {
        commitPending();
        return storedCell(row, column);
    }

    bool isChecked(int row) const { return validRow(row) && m_rows[size_t(row)].checked; }

    void setChecked(int row, bool checked) {
        if (!validRow(row) || m_rows[size_t(row)].checked == checked)
            return;
        m_rows[size_t(row)].checked = checked;
        if (!inBulk())
            Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    }

    int rowData(int row) const { return validRow(row) ? m_rows[size_t(row)].dataValue : 0; }

    const std::vector<Row>& rows() {
        commitPending();
        return m_rows;
    }

private:
    // The row appended last during a bulk update. Its texts stay the caller's shared strings
    // until the row is complete and are then packed once, rather than once per cell.
    struct PendingRow {
        int row = -1;
        QString title;
        QList<QString> cells;
        void clear() {
            row = -1;
            title.clear();
            cells.clear(); // keeps the capacity for the next row
        }
    };

    bool validRow(int row) const { return row >= 0 && size_t(row) < m_rows.size(); }
    bool inBulk() const { return m_bulkDepth > 0; }

    QStringView storedCell(int row, int column) const {
        if (!validRow(row) || column < 0 || column >= int(m_titles.size()))
            return {};
        if (row == m_pending.row)
            return column < m_pending.cells.size() ? QStringView(m_pending.cells[column]) : QStringView();
        return m_rows[size_t(row)].texts.segment(column + 1);
    }

    void commitPending() {
        if (m_pending.row < 0)
            return;
        Row& r = m_rows[size_t(m_pending.row)];
        r.titleIsCell0 = !m_pending.cells.isEmpty() && m_pending.cells[0] == m_pending.title;
        PackedRow::Parts parts;
        parts.append(r.titleIsCell0 ? QStringView() : QStringView(m_pending.title));
        for (const QString& cell : std::as_const(m_pending.cells))
            parts.append(cell);
        r.texts.assign(parts);
        m_pending.clear();
    }

    // Gives the title its own text again before cell 0 changes underneath it.
    static void materialiseTitle(Row& r) {
        if (!r.titleIsCell0)
            return;
        r.texts.setSegment(0, r.texts.segment(1).toString());
        r.titleIsCell0 = false;
    }

    QStringList m_titles;
    std::vector<Row> m_rows;
    PendingRow m_pending;
    int m_bulkDepth = 0;
};

LedgerListView::LedgerListView(QWidget* parent) : QTreeView(parent), m_model(new LedgerListModel(this)) {
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths are the program's to set: the last column is stretched once per fit, as the
    // window list control does, not on every resize.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // A one-byte title asks for 10 px; the style's minimum would widen it.
    header()->setMinimumSectionSize(0);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { announceCurrentRow(); });
    // A reset or a removal can drop the current row without the selection model saying so.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { announceCurrentRow(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { announceCurrentRow(); });
}

LedgerListView::~LedgerListView() = default;

void LedgerListView::removeAllColumns() {
    m_model->removeAllColumns();
    m_lastColumnFit = 0;
}

int LedgerListView::appendColumn(const QString& title, int width) {
    const int column = m_model->appendColumn(title);
    if (column >= 0)
        header()->resizeSection(column, std::max(0, width));
    return column;
}

int LedgerListView::columnCount() const {
    return m_model->columnCount();
}

QString LedgerListView::columnTitle(int column) const {
    return m_model->columnTitle(column);
}

int LedgerListView::columnWidthAt(int column) const {
    return header()->sectionSize(column);
}

void LedgerListView::deleteAllRows() {
    m_model->deleteAllRows();
}

int LedgerListView::appendRow(const QString& title, int dataValue) {
    return m_model->appendRow(title, dataValue);
}

int LedgerListView::rowCount() const {
    return m_model->rowCount();
}

void LedgerListView::removeListRow(int row) {
    m_model->removeRow(row);
}

QString LedgerListView::rowTitle(int row) const {
    return m_model->rowTitle(row);
}

void LedgerListView::setCell(int row, int column, const QString& text) {
    m_model->setCell(row, column, text);
}

QString LedgerListView::cell(int row, int column) const {
    return m_model->cellView(row, column).toString();
}

QStringView LedgerListView::cellView(int row, int column) const {
    return m_model->cellView(row, column);
}

bool LedgerListView::isChecked(int row) const {
    return m_model->isChecked(row);
}

void LedgerListView::setChecked(int row, bool checked) {
    m_model->setChecked(row, checked);
}

int LedgerListView::rowData(int row) const {
    return m_model->rowData(row);
}

int LedgerListView::currentRow() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LedgerListView::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clear();
        announceCurrentRow();
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void LedgerListView::announceCurrentRow() {
    if (m_quietCurrent)
        return;
    const int row = currentRow();
    if (row == m_announcedRow)
        return;
    m_announcedRow = row;
    Q_EMIT currentRowChanged(row);
}

void LedgerListView::keyPressEvent(QKeyEvent* event) {
    // Space ticks the current row whichever of its cells has the focus frame.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentRow() >= 0) {
        const int row = currentRow();
        setChecked(row, !isChecked(row));
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void LedgerListView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when the list gains the focus without one. That would load
    // the row into the entry panel over what the user has typed there, just for tabbing past.
    // The arrow keys still pick a row.
    const bool hadCurrent = currentRow() >= 0;
    m_quietCurrent = true;
    QTreeView::focusInEvent(event);
    m_quietCurrent = false;
    if (!hadCurrent && currentRow() >= 0)
        selectionModel()->clearCurrentIndex();
}

void LedgerListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        m_advances.clear();
    QTreeView::changeEvent(event);
}

double LedgerListView::textAdvance(QStringView text) {
    if (m_advances.empty())
        m_advances.assign(0x10000, -1.0f);
    // Metrics are made only when a character is new: building them costs more than the sum.
    std::optional<QFontMetricsF> metrics;
    const auto measure = [&](QStringView chars) {
        if (!metrics)
            metrics.emplace(font());
        return metrics->horizontalAdvance(chars.toString());
    };
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            sum += measure(text.sliced(i, 2));
            ++i;
            continue;
        }
        float& advance = m_advances[ch];
        if (advance < 0)
            advance = float(measure(text.sliced(i, 1)));
        sum += advance;
    }
    return sum;
}

void LedgerListView::autoSizeColumn(int column) {
    if (column < 0 || column >= columnCount())
        return;
    // Find the widest cell over all rows by summing cached character advances, then let the
    // item delegate measure just that one cell, check box and margins included.
    int widestRow = -1;
    double widest = -1;
    const auto& rows = m_model->rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const double advance = textAdvance(rows[r].texts.segment(column + 1));
        if (advance > widest) {
            widest = advance;
            widestRow = int(r);
        }
    }
    int width = header()->sectionSizeHint(column);
    if (widestRow >= 0)
        width = std::max(width, sizeHintForIndex(m_model->index(widestRow, column)).width());
    if (column == columnCount() - 1) {
        m_lastColumnFit = width;
        width = std::max(width, availableWidth() - header()->sectionPosition(column));
    }
    header()->resizeSection(column, width);
}

void LedgerListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The last column keeps filling the list as the window grows or shrinks, but never gets
    // narrower than its contents.
    if (const int last = columnCount() - 1; last >= 0 && m_lastColumnFit > 0)
        header()->resizeSection(last, std::max(m_lastColumnFit, availableWidth() - header()->sectionPosition(last)));
}

int LedgerListView::availableWidth() const {
    // The viewport lags behind while the widget is hidden or a reset is pending, so reckon from
    // the frame and whether the rows will need the vertical scroll bar.
    int width = contentsRect().width();
    const int rowHeight = rowCount() > 0 ? std::max(1, sizeHintForRow(0)) : 0;
    const int rowsHeight = contentsRect().height() - header()->sizeHint().height();
    const bool needsScrollBar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                                (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                                 qint64(rowCount()) * rowHeight > rowsHeight);
    if (needsScrollBar)
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return width;
}

long LedgerListView::sendMessage(unsigned message, long wParam, long lParam) {
    if (message == kListSetColumnWidth && lParam == kAutoSizeUseHeader) {
        autoSizeColumn(int(wParam));
        return 1;
    }
    return 0;
}

LedgerListView::BulkUpdate::BulkUpdate(LedgerListView& list) : m_list(list) {
    m_list.m_model->beginBulk();
}

LedgerListView::BulkUpdate::~BulkUpdate() {
    m_list.m_model->endBulk();
}
