/*
 * Builds the 预算 tab and fills it from the ledger's setup. It has a notice row, a table of this
 * month's budgets with progress bars, an editor that sets a category's monthly amount, and a table
 * of past months. refresh() fills everything again in a fixed order: the notice, the category
 * choices, this month's states, then the history. setBudget() and removeBudget() both send a
 * SetBudget edit through ApplySetupEdit and refresh only when it succeeds. Each row of the budget
 * table keeps its category id in Qt::UserRole of column 0, which lets row selection drive the
 * category box and removal.
 */
#include "ui/setup/budget_tab.h"

#include "ledger/setup/setup.h"
#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/setup/budget_notice.h"
#include "ui/setup/category_window.h"
#include "ui/window/window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Used for an over budget's text and bar.
const QColor kOverColour(0xc0, 0x00, 0x00);
// Used for a bar at or above kWarningPercent but not over.
const QColor kWarningColour(0xd0, 0x80, 0x00);

// The budgets reached this share of their amount are told in the warning colour.
constexpr int kWarningPercent = 80;

// The empty path stands for the budget on all spending, which is category 0 in the category box.
QString budgetName(const QString& path) {
    return path.isEmpty() ? QCoreApplication::translate("BudgetTab", "全部支出") : path;
}

// Every cell is read-only because the flags leave out Qt::ItemIsEditable, and amounts are
// right-aligned.
QTableWidgetItem* cell(const QString& text, bool number = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QProgressBar* progressBar(const BudgetState& s) {
    auto* bar = new QProgressBar;
    bar->setRange(0, 100);
    // The percent may pass 100, so the bar is clamped while its text keeps the real figure: 130 %
    // shows a full bar labelled "130%".
    bar->setValue(std::min(100, s.percent));
    bar->setFormat(QStringLiteral("%1%").arg(s.percent));
    bar->setAccessibleName(
        QCoreApplication::translate("BudgetTab", "%1 已用 %2%").arg(budgetName(s.name)).arg(s.percent));
    // Over (one cent past the amount, BudgetOver) is red; from 80 % up to the amount itself amber.
    const bool over = s.over();
    // Below the warning share no style sheet is set, and the bar keeps the default look.
    if (over || BudgetReached(s.spent, s.limit, kWarningPercent))
        bar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #909090; text-align: center; color: white; }"
                                          "QProgressBar::chunk { background-color: %1; }")
                               .arg((over ? kOverColour : kWarningColour).name()));
    return bar;
}

// The column count comes from the headers, so a table made with no headers starts with no columns.
QTableWidget* table(const char* name, const QStringList& headers) {
    auto* t = named(new QTableWidget(0, int(headers.size())), name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

} // namespace

BudgetTab::BudgetTab(Program& p, QWidget* parent) : QWidget(parent), m_p(p) {
    本月标签 = named(new QLabel, "本月标签");
    预算提醒标签 = named(new QLabel, "预算提醒标签");
    预算提醒标签->setWordWrap(true);
    预算提醒标签->setTextFormat(Qt::PlainText);
    预算提醒标签->setStyleSheet(QStringLiteral("color: #a05a00; font-weight: bold;"));
    // Turning off auto-default keeps these buttons from taking Enter inside a dialog, so Enter in
    // the amount box reaches its own returnPressed connection.
    知道了按钮 = named(new QPushButton(tr("知道了(&K)")), "知道了按钮");
    知道了按钮->setAutoDefault(false);
    预算表 =
        table("预算表", {tr("分类"), tr("每月预算"), tr("本月已用"), tr("进度"), tr("剩余"), tr("剩余天数")});
    // The progress column takes the width left over.
    预算表->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    预算分类组合框 = named(new QComboBox, "预算分类组合框");
    预算金额编辑框 = named(new QLineEdit, "预算金额编辑框");
    // A decimal number, as the amount box takes it; blank removes the budget.
    预算金额编辑框->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*(\\.\\d*)?")), 预算金额编辑框));
    预算金额编辑框->setPlaceholderText(tr("每月金额，留空则删除"));
    设置预算按钮 = named(new QPushButton(tr("设置预算(&E)")), "设置预算按钮");
    删除预算按钮 = named(new QPushButton(tr("删除所选预算")), "删除预算按钮");
    设置预算按钮->setAutoDefault(false);
    删除预算按钮->setAutoDefault(false);
    // Its columns are set by fillHistory(), one per budget.
    往月表 = table("往月表", {});

    auto* categoryLabel = new QLabel(tr("分类(&Y)："));
    categoryLabel->setBuddy(预算分类组合框);
    auto* amountLabel = new QLabel(tr("每月金额(&N)："));
    amountLabel->setBuddy(预算金额编辑框);
    auto* edit = new QHBoxLayout;
    edit->addWidget(categoryLabel);
    edit->addWidget(预算分类组合框, 1);
    edit->addWidget(amountLabel);
    edit->addWidget(预算金额编辑框);
    edit->addWidget(设置预算按钮);
    edit->addWidget(删除预算按钮);

    // The %n takes kHistoryMonths, so the title follows that constant.
    auto* history = new QGroupBox(tr("往月结果（近 %n 个月，已用 / 预算）", nullptr, kHistoryMonths));
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addWidget(往月表);

    auto* notice = new QHBoxLayout;
    notice->addWidget(预算提醒标签, 1);
    notice->addWidget(知道了按钮, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(notice);
    layout->addWidget(本月标签);
    layout->addWidget(预算表, 3);
    layout->addLayout(edit);
    layout->addWidget(history, 2);

    connect(设置预算按钮, &QPushButton::clicked, this, [this] { setBudget(); });
    connect(预算金额编辑框, &QLineEdit::returnPressed, this, [this] { setBudget(); });
    connect(删除预算按钮, &QPushButton::clicked, this, [this] { removeBudget(); });
    connect(知道了按钮, &QPushButton::clicked, this, [this] { DismissBudgetNotice(m_p); });
    // The notice label and its button stay hidden until a notice is shown.
    showNotice(QString());
    connect(预算表, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Row -1 means that no row is current, so there is nothing to remove.
        删除预算按钮->setEnabled(row >= 0);
        if (row < 0)
            return;
        // This is the id fillStates() stored. The box follows only when that category is still
        // offered.
        const qint64 category = 预算表->item(row, 0)->data(Qt::UserRole).toLongLong();
        if (const int at = 预算分类组合框->findData(category); at >= 0)
            预算分类组合框->setCurrentIndex(at);
    });
}

void BudgetTab::showNotice(const QString& text) {
    预算提醒标签->setText(text);
    预算提醒标签->setVisible(!text.isEmpty());
    知道了按钮->setVisible(!text.isEmpty());
}

void BudgetTab::refresh() {
    // The notice is read from the status-bar notice, so the tab shows the same text as part 4.
    showNotice(CurrentBudgetNotice(m_p));
    fillCategoryChoices();
    fillStates();
    fillHistory();
}

void BudgetTab::fillCategoryChoices() {
    // The chosen id is kept so the same category can be chosen again after the box is rebuilt. The
    // blocker stops index-change signals while the box is cleared and refilled.
    const qint64 chosen = 预算分类组合框->currentData().toLongLong();
    const LedgerSetup& setup = m_p.ledger.setup();
    const QSignalBlocker quiet(预算分类组合框);
    预算分类组合框->clear();
    // "全部支出" always comes first with id 0. If the old choice is gone, the box stays on this first
    // item.
    预算分类组合框->addItem(budgetName(QString()), qint64(0));
    for (const Category& top : setup.childrenOf(CategoryKind::Expense, 0)) {
        预算分类组合框->addItem(ShownCategoryName(top), top.id);
        for (const Category& child : setup.childrenOf(CategoryKind::Expense, top.id))
            预算分类组合框->addItem(setup.shownPath(child.id), child.id);
    }
    if (const int at = 预算分类组合框->findData(chosen); at >= 0)
        预算分类组合框->setCurrentIndex(at);
}

void BudgetTab::fillStates() {
    const QDate today = m_p.toolkit.currentDateTime().date();
    MonthSpending spending;
    // Spending is summed for the calendar month of the toolkit's current date.
    SumMonthSpending(m_p.ledger, today, spending);
    const QList<BudgetState> states = BudgetStates(m_p.ledger.setup(), spending, today);
    本月标签->setText(
        states.isEmpty() ? tr("还没有预算。选一个支出分类（或“全部支出”），填上每月金额，点“设置预算”。")
                         : tr("本月：%1年%2月，按记录的日期统计支出。").arg(today.year()).arg(today.month()));
    // The current row is kept by position, not by category, and is set again only if the new table
    // is still that long.
    const int current = 预算表->currentRow();
    // Dropping to zero rows first removes the old items and progress-bar widgets before the new
    // rows are made.
    预算表->setRowCount(0);
    预算表->setRowCount(int(states.size()));
    for (int row = 0; row < states.size(); ++row) {
        const BudgetState& s = states[row];
        QTableWidgetItem* name = cell(budgetName(s.name));
        // The category id kept here lets selecting this row choose its category and removeBudget()
        // find it.
        name->setData(Qt::UserRole, s.budget.category);
        预算表->setItem(row, 0, name);
        预算表->setItem(row, 1, cell(s.limit.toText(), true));
        QTableWidgetItem* spent = cell(s.spent.toText(), true);
        if (s.over())
            spent->setForeground(kOverColour);
        预算表->setItem(row, 2, spent);
        预算表->setCellWidget(row, 3, progressBar(s));
        QTableWidgetItem* left =
            cell(s.over() ? tr("超出 %1").arg((s.spent - s.limit).toText()) : s.left.toText(), true);
        if (s.over())
            left->setForeground(kOverColour);
        预算表->setItem(row, 4, left);
        预算表->setItem(row, 5, cell(tr("%n 天", nullptr, s.daysLeft), true));
    }
    预算表->resizeColumnsToContents();
    // The stretch is set again after the sizing pass, so the progress column still fills the spare
    // width.
    预算表->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    if (current >= 0 && current < 预算表->rowCount())
        预算表->setCurrentCell(current, 0);
    // The delete button is live only while a row is current, including one that was set again
    // above.
    删除预算按钮->setEnabled(预算表->currentRow() >= 0);
}

void BudgetTab::fillHistory() {
    const LedgerSetup& setup = m_p.ledger.setup();
    BudgetHistory history;
    // history.spent is indexed by month and then by budget, in the order of setup.budgets, which
    // is also the order of the header columns.
    SumBudgetHistory(m_p.ledger, m_p.toolkit.currentDateTime().date(), kHistoryMonths, history);
    QStringList headers{tr("月份")};
    for (const Budget& b : setup.budgets)
        headers.append(budgetName(setup.shownPath(b.category)));
    // clear() drops the items and header labels, and the columns are then rebuilt for the current
    // budgets.
    往月表->clear();
    往月表->setColumnCount(int(headers.size()));
    往月表->setHorizontalHeaderLabels(headers);
    往月表->setRowCount(int(history.months.size()));
    // Newest month on top, as the ledger list shows entries.
    for (int i = 0; i < history.months.size(); ++i) {
        // Rows are filled in reverse: with 6 months, month 0 goes to row 5 and month 5 to row 0.
        const int row = int(history.months.size()) - 1 - i;
        往月表->setItem(row, 0, cell(history.months[i].toString(QStringLiteral("yyyy-MM"))));
        for (int b = 0; b < setup.budgets.size(); ++b) {
            // The limit is parsed from the budget's stored text for each cell.
            const MoneySum limit = MoneySum::fromText(setup.budgets[b].amount);
            const MoneySum& spent = history.spent[i][b];
            QTableWidgetItem* item = cell(spent.toText() + QStringLiteral(" / ") + limit.toText(), true);
            // Only a spend past the limit is red; reaching exactly the limit is not.
            if (BudgetOver(spent, limit))
                item->setForeground(kOverColour);
            往月表->setItem(row, b + 1, item);
        }
    }
    往月表->resizeColumnsToContents();
}

void BudgetTab::setBudget() {
    // Id 0 is the budget on all spending.
    const qint64 category = 预算分类组合框->currentData().toLongLong();
    // The text goes to SetBudget as typed, where an empty amount removes the budget. The box is
    // cleared and the tab filled again only if the edit was applied.
    if (ApplySetupEdit(m_p, this, SetBudget(m_p.ledger.setup(), category, 预算金额编辑框->text(), LedgerSetupIds(m_p)))) {
        预算金额编辑框->clear();
        refresh();
    }
}

void BudgetTab::removeBudget() {
    // Removal is the same SetBudget edit with an empty amount, for the current row's category.
    const int row = 预算表->currentRow();
    if (row < 0)
        return;
    const qint64 category = 预算表->item(row, 0)->data(Qt::UserRole).toLongLong();
    if (ApplySetupEdit(m_p, this, SetBudget(m_p.ledger.setup(), category, QString(), LedgerSetupIds(m_p))))
        refresh();
}
