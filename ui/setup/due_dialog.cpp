/*
 * Lists the recurring-template occurrences that fell due, each with a tick box, and books the
 * ticked ones when the user accepts. OfferDueOccurrences gathers the occurrences due up to today
 * and asks LikelyBookedAlready which of them look booked. It then runs DueDialog modally over the
 * main window. The constructor drops any occurrence whose template the setup no longer holds, so
 * shown() and ticked() stay aligned row for row. These two lists, not the original due list, are
 * what settle hands to SettleOccurrences. Afterwards the focus returns to the main window's reason
 * field, whatever the answer.
 */
#include "ui/setup/due_dialog.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order here is the order of the header labels set in the constructor; ColumnCount is the
// number of columns.
enum Column { TemplateColumn, DateColumn, CategoryColumn, AmountColumn, NoteColumn, ColumnCount };

// The likely-duplicate flag is kept on the first column so it survives the user ticking the row
// again.
constexpr int kLikelyRole = Qt::UserRole;

// Builds one unparented row; the tree takes it over once it is added as a top-level item.
QTreeWidgetItem* occurrenceItem(const RecurringTemplate& t, QDate date, bool likely) {
    auto* item = new QTreeWidgetItem;
    // Shown as the reason followed by the remark in full-width parentheses.
    item->setText(TemplateColumn,
                  QCoreApplication::translate("DueDialog", "%1（%2）").arg(t.entry.reason, t.entry.remark));
    item->setText(DateColumn, date.toString(QStringLiteral("yyyy-MM-dd")));
    item->setText(CategoryColumn, ShownWord(t.entry.category));
    item->setText(AmountColumn, t.entry.amount);
    item->setTextAlignment(AmountColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The user can tick the row but cannot retype its texts.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    // Booked already, by the look of it (by hand, or by an import): not booked twice unless asked.
    item->setCheckState(TemplateColumn, likely ? Qt::Unchecked : Qt::Checked);
    item->setData(TemplateColumn, kLikelyRole, likely);
    if (likely) {
        item->setText(NoteColumn, QCoreApplication::translate("DueDialog", "可能重复"));
        item->setToolTip(NoteColumn, QCoreApplication::translate(
                                         "DueDialog", "账本里已有收支类别和金额相同、日期相差不超过 3 天的记录"));
        item->setForeground(NoteColumn, QColor(0xa0, 0x5a, 0x00));
    }
    return item;
}

} // namespace

DueDialog::DueDialog(const LedgerSetup& setup, const QList<DueOccurrence>& due, QWidget* parent, bool more,
                     const QList<bool>& likely)
    : QDialog(parent) {
    setObjectName(QStringLiteral("到期定期记账对话框"));
    setWindowTitle(tr("到期的定期记账"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("以下 %n 笔定期记账已到期。勾选的将按原日期记入账本：", nullptr, int(due.size()))));

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("到期列表"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels({tr("定期记账"), tr("日期"), tr("收支类别"), tr("金额"), tr("提示")});
    // The index i counts over `due`, because `likely` runs parallel to it. value() gives false
    // when `likely` is shorter or empty.
    for (qsizetype i = 0; i < due.size(); ++i) {
        const DueOccurrence& o = due[i];
        // An occurrence whose template is gone from the setup gets neither a row nor a place in
        // m_shown, which keeps the rows and m_shown in step.
        if (const RecurringTemplate* t = setup.recurringTemplate(o.templateId)) {
            m_list->addTopLevelItem(occurrenceItem(*t, o.date, likely.value(i, false)));
            m_shown << o;
        }
    }
    m_list->header()->setSectionResizeMode(TemplateColumn, QHeaderView::Stretch);
    // The first column takes the room left; a stretched last one would push the amounts out of view.
    m_list->header()->setStretchLastSection(false);
    // Columns from the date onward are sized to their contents plus 16 pixels; the template column
    // stretches instead.
    for (int c = DateColumn; c < ColumnCount; ++c) {
        m_list->resizeColumnToContents(c);
        m_list->setColumnWidth(c, m_list->columnWidth(c) + 16); // room between the columns
    }
    // Gives the focused list a current row from the start.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);
    if (more) {
        auto* rest = new QLabel(tr("还有更多到期的定期记账，处理完这些后，下次启动时再列出。"));
        rest->setObjectName(QStringLiteral("其余说明"));
        rest->setWordWrap(true);
        layout->addWidget(rest);
    }

    auto* buttons = new QHBoxLayout;
    auto* note = new QLabel(tr("未勾选的将跳过，不再提醒"));
    note->setObjectName(QStringLiteral("跳过说明"));
    buttons->addWidget(note);
    buttons->addStretch();
    m_book = new QPushButton(tr("记入"));
    m_book->setObjectName(QStringLiteral("记入按钮"));
    m_book->setDefault(true);
    m_later = new QPushButton(tr("稍后"));
    m_later->setObjectName(QStringLiteral("稍后按钮"));
    buttons->addWidget(m_book);
    buttons->addWidget(m_later);
    layout->addLayout(buttons);
    // Only 記入 accepts; 稍后, Esc or closing the window reject, and then nothing is settled.
    connect(m_book, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    m_list->setFocus();
    resize(620, 360);
}

int DueDialog::rowCount() const {
    return m_list->topLevelItemCount();
}

// A row out of range has no item and counts as unticked.
bool DueDialog::isTicked(int row) const {
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item && item->checkState(TemplateColumn) == Qt::Checked;
}

bool DueDialog::isLikelyDuplicate(int row) const {
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item && item->data(TemplateColumn, kLikelyRole).toBool();
}

void DueDialog::setTicked(int row, bool ticked) {
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        item->setCheckState(TemplateColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

// One value per row, in row order, which is the order of m_shown since rows and m_shown are
// appended together.
QList<bool> DueDialog::ticked() const {
    QList<bool> out;
    for (int row = 0; row < rowCount(); ++row)
        out << isTicked(row);
    return out;
}

namespace {

// Books the ticked occurrences of `due` through SettleOccurrences, collecting the written entries
// in `booked`.
void settle(Program& p, const QList<DueOccurrence>& due, const QList<bool>& ticked) {
    QList<LedgerEntry> booked;
    const LedgerStatus status = SettleOccurrences(p.ledger, due, ticked, &booked);
    // One entry is followed by the list itself; more come as a reset, which is the caller's to refill.
    if (status != LedgerStatus::Ok || booked.size() > 1)
        RefillLedgerList(p);
    // The failure is told after the list has been refilled.
    if (status != LedgerStatus::Ok)
        TellChangeFailure(p, status);
}

} // namespace

void OfferDueOccurrences(Program& p) {
    // Nothing is offered without an open ledger whose setup can be used.
    if (!p.ledger.isOpen() || !p.ledger.setupAvailable())
        return;
    bool more = false;
    // `more` comes back true when further occurrences are due beyond those returned.
    const QList<DueOccurrence> due = DueOccurrencesOf(p.ledger.setup(), p.toolkit.currentDateTime().date(), &more);
    if (due.isEmpty())
        return;
    DueDialog dialog(p.ledger.setup(), due, &p.window, more, LikelyBookedAlready(p.ledger, p.ledger.setup(), due));
    // On rejection nothing is settled.
    const bool book = dialog.exec() == QDialog::Accepted;
    if (book)
        settle(p, dialog.shown(), dialog.ticked());
    // Back to where start-up left the user, typing the next entry.
    p.window.activateWindow();
    p.window.focusField(MainWindow::Field::Reason);
}

void OfferDueOccurrencesSoon(Program& p) {
    // The Program is copied into the lambda, so the zero-delay call uses its own copy once the
    // event loop runs. With the main window as the context object, the call is dropped if that
    // window is destroyed first.
    QTimer::singleShot(0, &p.window, [own = Program(p)]() mutable { OfferDueOccurrences(own); });
}
