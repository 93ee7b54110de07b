#include "ui/list/ledger_list.h"

#include "ui/list/ledger_list_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>

LedgerListView::LedgerListView(QWidget* parent) : QTableView(parent), m_model(new LedgerListModel(this)) {
    setModel(m_model);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list, as it does any list; the arrow keys move within it.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    // A click on a title sorts by that column and selects nothing; the arrow shows the order.
    header()->setSectionsClickable(true);
    header()->setHighlightSections(false);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths are the program's to set: the last column is stretched once per fit, as the
    // window list control does, not on every resize.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // A one-byte title asks for 10 px; the style's minimum would widen it.
    header()->setMinimumSectionSize(0);

    fontChanged();

    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { titleClicked(column); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { announceCurrentRow(); });
    // A reset or a removal can drop the current row without the selection model saying so.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { announceCurrentRow(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { announceCurrentRow(); });
}

LedgerListView::~LedgerListView() = default;

QHeaderView* LedgerListView::header() const {
    return horizontalHeader();
}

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

int LedgerListView::appendRow(int recordNumber) {
    m_model->appendRecordRow(recordNumber);
    return m_model->rowCount() - 1;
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

QString LedgerListView::cell(int row, int column) const {
    return m_model->cell(row, column);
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

void LedgerListView::uncheckAll() {
    m_model->uncheckAll();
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

void LedgerListView::sortRowsBy(int column, Qt::SortOrder order) {
    m_model->sortByColumn(column, order);
    header()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

int LedgerListView::sortColumn() const {
    return m_model->sortColumn();
}

Qt::SortOrder LedgerListView::sortOrder() const {
    return m_model->sortOrder();
}

void LedgerListView::titleClicked(int column) {
    // Ascending, then descending, then the described order again.
    if (column != sortColumn())
        sortRowsBy(column, Qt::AscendingOrder);
    else if (sortOrder() == Qt::AscendingOrder)
        sortRowsBy(column, Qt::DescendingOrder);
    else
        restoreDescribedOrder();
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
    QTableView::keyPressEvent(event);
}

void LedgerListView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when the list gains the focus without one. That would load
    // the row into the entry panel over what the user has typed there, just for tabbing past.
    // The arrow keys still pick a row.
    const bool hadCurrent = currentRow() >= 0;
    m_quietCurrent = true;
    QTableView::focusInEvent(event);
    m_quietCurrent = false;
    if (!hadCurrent && currentRow() >= 0)
        selectionModel()->clearCurrentIndex();
}

void LedgerListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fontChanged();
}

void LedgerListView::fontChanged() {
    m_model->setMeasuringFont(font());
    // Every row as high as one with a check box and a line of text, as the report list has.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
    option.text = QStringLiteral("Ag\u6536");
    option.checkState = Qt::Unchecked;
    const QSize cellSize = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    verticalHeader()->setDefaultSectionSize(std::max(1, cellSize.height()));
}

int LedgerListView::cellPadding(int column) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (column == 0) {
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = Qt::Unchecked;
    }
    option.text = QStringLiteral("0");
    const int probe = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    return probe - int(std::ceil(m_model->textPixels(option.text)));
}

void LedgerListView::autoSizeColumn(int column) {
    if (column < 0 || column >= columnCount())
        return;
    // The model keeps every column's widest text, measured from cached character advances, so
    // fitting costs the same for ten rows or a million. One pixel spare covers the rounding of
    // the item's own text layout.
    int width = header()->sectionSizeHint(column);
    if (const int text = m_model->widestTextPixels(column); text >= 0 && rowCount() > 0)
        width = std::max(width, text + cellPadding(column) + 1);
    if (column == columnCount() - 1) {
        m_lastColumnFit = width;
        width = std::max(width, availableWidth() - header()->sectionPosition(column));
    }
    header()->resizeSection(column, width);
}

void LedgerListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // The last column keeps filling the list as the window grows or shrinks, but never gets
    // narrower than its contents.
    if (const int last = columnCount() - 1; last >= 0 && m_lastColumnFit > 0)
        header()->resizeSection(last, std::max(m_lastColumnFit, availableWidth() - header()->sectionPosition(last)));
}

int LedgerListView::availableWidth() const {
    // The viewport lags behind while the widget is hidden or a reset is pending, so reckon from
    // the frame and whether the rows will need the vertical scroll bar.
    int width = contentsRect().width();
    const int rowHeight = verticalHeader()->defaultSectionSize();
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
