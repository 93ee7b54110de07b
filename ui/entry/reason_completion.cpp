/*
 * Keeps a count of uses per reason, split into expense and income, and turns it into the list
 * shown under the reason box. The counts are built on the first lookup by reading every entry.
 * After that, follow adjusts them for each ledger change, and any change it cannot apply exactly
 * forces a recount. offer fills and places the list on each edit, handleKey and eventFilter decide
 * which keys and clicks it takes, and take writes the chosen reason into the box. The
 * application-wide filter is installed only while the list is visible.
 */
#include "ui/entry/reason_completion.h"

#include "ledger/exchange/exchange.h"
#include "ledger/book/book.h"
#include "ui/window/window.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

#include <algorithm>
#include <vector>

ReasonCompletion::ReasonCompletion(QLineEdit* box, Ledger& ledger, std::function<QString()> panelCategory)
    : QObject(box), m_box(box), m_ledger(ledger), m_panelCategory(std::move(panelCategory)) {
    // A child of the window drawn over it, not a popup window: a popup would take the keys and
    // swallow the click that closes it.
    m_list = new QTableWidget(0, 2, box->window());
    m_list->setObjectName(QStringLiteral("原因提示列表"));
    m_list->setAccessibleName(tr("用过的原因"));
    m_list->setFocusPolicy(Qt::NoFocus);
    // Neither the table nor its viewport takes focus, so a click on a row leaves the focus in the
    // box and the box's FocusOut does not hide the list before cellClicked arrives.
    m_list->viewport()->setFocusPolicy(Qt::NoFocus);
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->setShowGrid(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalHeader()->setMinimumSectionSize(1);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->hide();
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { take(row); });
    // Only what the user types is completed, not what a routine puts in the box.
    connect(m_box, &QLineEdit::textEdited, this, &ReasonCompletion::offer);
    m_box->installEventFilter(this);
    m_subscription = m_ledger.changes().subscribe([this](const LedgerChange& change) { follow(change); });
}

ReasonCompletion::~ReasonCompletion() {
    m_ledger.changes().unsubscribe(m_subscription);
}

bool ReasonCompletion::isShown() const {
    return m_list->isVisible();
}

void ReasonCompletion::count(const LedgerEntry& entry, int by) {
    if (entry.reason.isEmpty())
        return;
    // operator[] creates a zeroed Uses for a new reason, and a decrement that brings total to zero
    // or below removes it again, so m_uses keeps only reasons still in use.
    Uses& uses = m_uses[entry.reason];
    uses.total += by;
    uses.expense += entry.isExpense() ? by : 0;
    uses.income += entry.isIncome() ? by : 0;
    if (uses.total <= 0)
        m_uses.remove(entry.reason);
}

void ReasonCompletion::ensureCounted() {
    if (m_counted)
        return;
    m_uses.clear();
    LedgerEntry entry;
    // Entry numbers run from 1 to count(); an entry that readEntry cannot read is not counted.
    for (int n = 1; n <= m_ledger.count(); ++n)
        if (m_ledger.readEntry(n, entry))
            count(entry, 1);
    m_counted = true;
}

void ReasonCompletion::follow(const LedgerChange& change) {
    if (!m_counted)
        return; // counted when first needed
    switch (change.kind) {
    case LedgerChange::Kind::Appended:
        count(change.entry, 1);
        return;
    case LedgerChange::Kind::Modified:
        // Without the old entry its use cannot be taken off, so this falls through to a recount.
        if (!change.beforeKnown)
            break;
        count(change.before, -1);
        count(change.entry, 1);
        return;
    case LedgerChange::Kind::Removed:
        if (change.removedEntries.size() != change.removedNumbers.size())
            break;
        for (const LedgerEntry& entry : change.removedEntries)
            count(entry, -1);
        return;
    case LedgerChange::Kind::SetupChanged:
        return; // categories are looked up when shown
    case LedgerChange::Kind::Reset:
        break;
    }
    // Reset and the cases that cannot be applied exactly end here: the next suggestions call
    // recounts from the ledger.
    m_counted = false;
}

QStringList ReasonCompletion::suggestions(const QString& text) {
    QStringList out;
    // Empty text suggests nothing and does not start the first count.
    if (text.isEmpty())
        return out;
    ensureCounted();
    std::vector<std::pair<int, QString>> found;
    for (auto it = m_uses.cbegin(); it != m_uses.cend(); ++it)
        if (it.key().contains(text, Qt::CaseInsensitive))
            found.push_back({it->total, it.key()});
    const auto shown = std::min<size_t>(found.size(), kMaxShown);
    // Only the shown ones are ordered: most uses first, with ties in ascending text order. For
    // example, lunch 5, coffee 3 and bus 3 give lunch, bus, coffee.
    std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(shown), found.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    for (size_t i = 0; i < shown; ++i)
        out.append(found[i].second);
    return out;
}

QString ReasonCompletion::categoryText(const QString& reason, const Uses& uses) const {
    // The panel's 收支类别 picks the rules; with neither chosen, the kind the reason has most.
    const QString panel = m_panelCategory ? m_panelCategory() : QString();
    // Only what the rules read; the other fields stay empty.
    LedgerEntry probe;
    probe.category = panel;
    probe.reason = reason;
    // When the rules give no kind, the reason's history decides: Income only if it has more income
    // uses than expense uses, so 2 against 2 gives Expense.
    std::optional<CategoryKind> kind = KindOfEntry(probe);
    if (!kind && (uses.expense || uses.income))
        kind = uses.income > uses.expense ? CategoryKind::Income : CategoryKind::Expense;
    if (!kind)
        return QString();
    const QString path = m_ledger.setup().shownPath(m_ledger.categories().categoryOf(*kind, reason, QString()));
    return path.isEmpty() ? ShownWord(QString::fromUtf8(kUncategorisedName)) : path;
}

void ReasonCompletion::offer(const QString& text) {
    // Whitespace-only text counts as empty and hides the list; any other text is matched
    // untrimmed.
    const QStringList reasons = suggestions(text.trimmed().isEmpty() ? QString() : text);
    // Each edit drops the arrow-key choice, so Enter after typing goes on to save rather than
    // taking an old row.
    m_chosen = false;
    if (reasons.isEmpty())
        return hideList();
    m_list->clearSelection();
    m_list->setCurrentCell(-1, -1);
    m_list->setRowCount(int(reasons.size()));
    for (int r = 0; r < reasons.size(); ++r) {
        m_list->setItem(r, 0, new QTableWidgetItem(reasons[r]));
        auto* category = new QTableWidgetItem(categoryText(reasons[r], m_uses.value(reasons[r])));
        category->setForeground(m_list->palette().color(QPalette::PlaceholderText));
        m_list->setItem(r, 1, category);
    }
    place();
    if (!m_list->isVisible()) {
        m_list->show();
        // Installed only when the list goes from hidden to shown, which pairs it with the removal
        // in hideList.
        qApp->installEventFilter(this); // to see clicks elsewhere, without taking them
    }
    m_list->raise();
}

// Under the box, or above it when the window ends below.
void ReasonCompletion::place() {
    QWidget* window = m_list->parentWidget();
    m_list->resizeColumnsToContents();
    const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
    // The height fits every row so no scroll bar is needed: 8 rows of 20 pixels with a 1-pixel
    // frame give 162.
    const int height = m_list->rowCount() * rowHeight + 2 * m_list->frameWidth();
    const int width = std::max(m_box->width(), m_list->columnWidth(0) + m_list->columnWidth(1) + 24);
    m_list->horizontalHeader()->setStretchLastSection(true);
    QPoint at = m_box->mapTo(window, QPoint(0, m_box->height()));
    // When the list would run past the window's bottom, it goes directly above the box; y is
    // clamped to 0 if that does not fit either.
    if (at.y() + height > window->height())
        at.setY(m_box->mapTo(window, QPoint(0, 0)).y() - height);
    at.setX(std::max(0, std::min(at.x(), window->width() - width)));
    m_list->setGeometry(at.x(), std::max(0, at.y()), width, height);
}

void ReasonCompletion::hideList() {
    if (!m_list->isVisible())
        return;
    m_list->hide();
    m_chosen = false;
    qApp->removeEventFilter(this);
}

void ReasonCompletion::move(int step) {
    const int rows = m_list->rowCount();
    const int current = m_list->currentRow();
    // Wraps at both ends: with 3 rows, Up from row 0 gives (0 - 1 + 3) % 3 = 2.
    const int next = current < 0 ? (step > 0 ? 0 : rows - 1) : (current + step + rows) % rows;
    m_list->setCurrentCell(next, 0);
    m_list->selectRow(next);
    m_chosen = true;
}

void ReasonCompletion::take(int row) {
    if (QTableWidgetItem* item = m_list->item(row, 0))
        m_box->setText(item->text());
    hideList();
    m_box->setFocus(Qt::OtherFocusReason);
}

bool ReasonCompletion::handleKey(QKeyEvent* key) {
    const bool shown = m_list->isVisible();
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up or Down with the list closed opens it for the box's current text; if nothing matches,
        // the key goes on to the box.
        if (!shown)
            offer(m_box->text());
        if (!m_list->isVisible())
            return false;
        move(key->key() == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shown && m_chosen && m_list->currentRow() >= 0) {
            take(m_list->currentRow());
            return true;
        }
        hideList();
        return false; // on to the window, which saves
    case Qt::Key_Escape:
        if (!shown)
            return false;
        hideList();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        hideList();
        return false;
    default:
        return false;
    }
}

bool ReasonCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        if (event->type() == QEvent::KeyPress)
            return handleKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
            hideList();
        return false;
    }
    // The window resized: the list would no longer sit under the box.
    if (watched == m_list->parentWidget() && event->type() == QEvent::Resize)
        hideList();
    // A press anywhere but on the list closes it, and goes on to what was pressed.
    if (event->type() == QEvent::MouseButtonPress && m_list->isVisible()) {
        auto* target = qobject_cast<QWidget*>(watched);
        // The box itself is left out, so clicking in it to move the cursor keeps the list open.
        if (target && target != m_list && !m_list->isAncestorOf(target) && target != m_box)
            hideList();
    }
    return false;
}

void AttachReasonCompletion(Program& p) {
    MainWindow& window = p.window;
    // The completion is parented to the reason box, which owns it. The lambda reads the panel's
    // category afresh at each lookup.
    new ReasonCompletion(window.reasonBox(), p.ledger, [&window] { return window.categoryText(); });
}
