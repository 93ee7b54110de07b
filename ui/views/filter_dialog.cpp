/*
 * Builds and runs the non-modal find-and-filter window. Each control change goes to
 * controlsChanged, which starts a single-shot timer (0 ms for a small ledger, 150 ms from
 * backgroundFrom entries on). The timeout calls startMatching, which either applies the filter at
 * once or hands it to a background pass whose result comes back in matchingFinished. m_quiet keeps
 * controls that are set from code from starting this path. The dialog also subscribes to ledger
 * changes, so that the category box and the list's filter follow edits to the category tree or the
 * rules.
 */
#include "ui/views/filter_dialog.h"

#include "ui/window/window.h"

#include "ledger/book/book.h"
#include "ledger/views/views.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// This delay applies only to a large ledger; a small one restarts the timer at 0 ms, so matching
// runs on the next turn of the event loop.
constexpr int kDebounceMs = 150;

QLineEdit* amountEdit(const char* name) {
    auto* edit = named(new QLineEdit, name);
    // The validator accepts an optional minus, then digits, then an optional fraction with at
    // least one digit: "-12.5" is acceptable, while "12." or "-" is not.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")), edit));
    edit->setPlaceholderText(QCoreApplication::translate("FilterDialog", "不限"));
    return edit;
}

std::optional<MoneySum> amountBound(const QLineEdit* edit) {
    if (!edit->hasAcceptableInput())
        return std::nullopt; // empty, or still on the way to a number ("-")
    // Text that reaches this point has passed the validator, so MoneySum::fromText only ever gets
    // strings of that shape.
    return MoneySum::fromText(edit->text());
}

} // namespace

// m_matching gets the ledger and a callback into matchingFinished. The controls are connected
// before showFilter fills them, and showFilter runs with m_quiet set, so filling them starts no
// match.
FilterDialog::FilterDialog(Program& p)
    : QDialog(&p.window), m_p(p), m_debounce(new QTimer(this)),
      m_matching(p.ledger, [this](QList<int>&& numbers, bool current) { matchingFinished(std::move(numbers), current); }) {
    setObjectName(QStringLiteral("查找与筛选"));
    setWindowTitle(tr("查找与筛选"));
    setModal(false);

    关键字编辑框 = named(new QLineEdit, "关键字编辑框");
    关键字编辑框->setPlaceholderText(tr("原因、备注、日期或金额"));
    关键字编辑框->setClearButtonEnabled(true);
    类别组合框 = named(new QComboBox, "类别组合框");
    // Chosen by position (CategoryChoice), never by the text shown.
    类别组合框->addItems({tr("全部"), LedgerText(kIncome), LedgerText(kExpense), tr("其他")});
    分类组合框 = named(new QComboBox, "分类组合框");
    fillCategories();

    QHBoxLayout* dates = buildDateRow(p.toolkit.currentDateTime().date());
    QHBoxLayout* amounts = buildAmountRow();
    auto* form = new QFormLayout;
    form->addRow(tr("关键字(&K)："), 关键字编辑框);
    form->addRow(tr("类别(&C)："), 类别组合框);
    form->addRow(tr("分类(&A)："), 分类组合框);
    form->addRow(tr("日期："), dates);
    form->addRow(tr("金额："), amounts);
    QDialogButtonBox* buttons = buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connectControls();
    showFilter(p.state.listFilter);
    m_subscription = p.ledger.changes().subscribe([this](const LedgerChange& change) { followSetup(change); });
}

// Each end of the range is used only while its box is ticked.
QHBoxLayout* FilterDialog::buildDateRow(const QDate& today) {
    起始日期复选框 = named(new QCheckBox(tr("从(&F)")), "起始日期复选框");
    // The start date defaults to the first of the current month and the end date to today, both
    // taken from the toolkit's clock.
    起始日期框 = rangeDateBox("起始日期框", QDate(today.year(), today.month(), 1));
    截止日期复选框 = named(new QCheckBox(tr("到(&T)")), "截止日期复选框");
    截止日期框 = rangeDateBox("截止日期框", today);
    起始日期框->setAccessibleName(tr("起始日期"));
    截止日期框->setAccessibleName(tr("截止日期"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(起始日期复选框);
    dates->addWidget(起始日期框);
    dates->addWidget(截止日期复选框);
    dates->addWidget(截止日期框);
    return dates;
}

QHBoxLayout* FilterDialog::buildAmountRow() {
    最小金额编辑框 = amountEdit("最小金额编辑框");
    最大金额编辑框 = amountEdit("最大金额编辑框");
    最小金额编辑框->setAccessibleName(tr("最小金额"));
    最大金额编辑框->setAccessibleName(tr("最大金额"));
    auto* amounts = new QHBoxLayout;
    auto* fromLabel = new QLabel(tr("从(&L)"));
    fromLabel->setBuddy(最小金额编辑框);
    auto* toLabel = new QLabel(tr("到(&U)"));
    toLabel->setBuddy(最大金额编辑框);
    amounts->addWidget(fromLabel);
    amounts->addWidget(最小金额编辑框);
    amounts->addWidget(toLabel);
    amounts->addWidget(最大金额编辑框);
    return amounts;
}

QDialogButtonBox* FilterDialog::buildButtons() {
    auto* buttons = new QDialogButtonBox;
    清除筛选按钮 = named(buttons->addButton(tr("清除筛选(&R)"), QDialogButtonBox::ResetRole), "清除筛选按钮");
    关闭按钮 = named(buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole), "关闭按钮");
    // Enter in a field must not close the window: nothing here is a default button.
    for (QPushButton* b : {清除筛选按钮, 关闭按钮}) {
        // Both flags are cleared, because QDialog can make an auto-default button the default when
        // Enter is pressed.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    return buttons;
}

// The list follows every change of the controls.
void FilterDialog::connectControls() {
    // Because the timer is single-shot, a burst of changes restarts one pending run instead of
    // queueing several.
    m_debounce->setSingleShot(true);
    connect(m_debounce, &QTimer::timeout, this, &FilterDialog::startMatching);

    connect(关键字编辑框, &QLineEdit::textChanged, this, &FilterDialog::controlsChanged);
    connect(类别组合框, &QComboBox::currentIndexChanged, this, &FilterDialog::controlsChanged);
    connect(分类组合框, &QComboBox::currentIndexChanged, this, &FilterDialog::controlsChanged);
    for (QCheckBox* check : {起始日期复选框, 截止日期复选框})
        connect(check, &QCheckBox::toggled, this, &FilterDialog::controlsChanged);
    connect(起始日期复选框, &QCheckBox::toggled, 起始日期框, &QWidget::setEnabled);
    connect(截止日期复选框, &QCheckBox::toggled, 截止日期框, &QWidget::setEnabled);
    for (QDateEdit* box : {起始日期框, 截止日期框})
        connect(box, &QDateEdit::dateChanged, this, &FilterDialog::controlsChanged);
    for (QLineEdit* edit : {最小金额编辑框, 最大金额编辑框})
        connect(edit, &QLineEdit::textChanged, this, &FilterDialog::controlsChanged);
    connect(清除筛选按钮, &QPushButton::clicked, this, &FilterDialog::clearFilter);
    // Close only hides the dialog, which goes through hideEvent, so a pending match is applied
    // rather than lost.
    connect(关闭按钮, &QPushButton::clicked, this, &QDialog::close);
}

// A match still running is stopped and waited for (m_matching), as it reads the ledger.
FilterDialog::~FilterDialog() {
    m_p.ledger.changes().unsubscribe(m_subscription);
}

void FilterDialog::fillCategories() {
    // The chosen category is remembered by id before the box is cleared. If that id no longer
    // exists, findData gives -1 and the box falls back to index 0, 全部. Blocking signals keeps the
    // rebuild from counting as a control change.
    const QVariant chosen = 分类组合框->currentData();
    const QSignalBlocker quiet(分类组合框);
    分类组合框->clear();
    分类组合框->addItem(tr("全部"));
    // 未分类 carries id 0, while 全部 carries no data, which filter() reads as no category condition.
    分类组合框->addItem(ShownWord(QString::fromUtf8("未分类")), qint64(0));
    const LedgerSetup& setup = m_p.ledger.setup();
    for (const CategoryKind kind : {CategoryKind::Expense, CategoryKind::Income}) {
        const QString prefixed = kind == CategoryKind::Income ? tr("收入：%1") : tr("支出：%1");
        for (const Category& top : setup.childrenOf(kind, 0)) {
            分类组合框->addItem(prefixed.arg(ShownCategoryName(top)), top.id);
            // A 大类 takes its 小类 along; each 小类 is a choice of its own too.
            for (const Category& sub : setup.childrenOf(kind, top.id))
                分类组合框->addItem(prefixed.arg(setup.shownPath(sub.id)), sub.id);
        }
    }
    分类组合框->setCurrentIndex(std::max(0, 分类组合框->findData(chosen)));
    const bool available = m_p.ledger.setupAvailable();
    分类组合框->setEnabled(available);
    分类组合框->setToolTip(available ? QString() : tr("这个账本还是旧格式，升级完成前不能按分类筛选。"));
}

void FilterDialog::followSetup(const LedgerChange& change) {
    // Only a reset, or a setup change that touches categories or rules, concerns this window.
    const bool reset = change.kind == LedgerChange::Kind::Reset;
    if (!reset && !(change.kind == LedgerChange::Kind::SetupChanged &&
                    (change.setupParts & (SetupCategories | SetupRules))))
        return;
    m_quiet = true;
    fillCategories();
    m_quiet = false;
    LedgerFilter& shown = m_p.state.listFilter;
    if (!shown.treeCategory)
        return;
    // again is the list's filter with its tree category chosen anew against the changed setup, so
    // its scope reflects the new tree and rules.
    LedgerFilter again = shown;
    // A category that is gone is no choice any more (the box shows 全部 by now).
    const bool stays = ChooseTreeCategory(again, m_p.ledger, shown.treeCategory);
    // After a reset whoever made it refills the list, by the filter taken in here.
    if (reset && stays) {
        shown = again;
        return;
    }
    QList<int> touched;
    // The whole list is filtered again when the category is gone, when categories changed, when
    // there is no tree scope, or when the touched entries cannot be worked out. Otherwise only the
    // touched entries are checked.
    if (!stays || (change.setupParts & SetupCategories) || !shown.treeScope ||
        !EntriesTouchedByRuleChange(m_p.ledger, shown.treeScope->rules(), touched))
        return ApplyListFilter(m_p, again);
    // Only the entries a changed rule could reach may come or go.
    if (touched.isEmpty()) {
        // No entry could change whether it matches, so the new filter is stored without touching
        // the list.
        shown = again;
        return;
    }
    // Starts from the numbers the list shows now. Each touched entry is added if it can be read
    // and matches, and removed otherwise. For example, shown {9,5,2} with touched {5,7}, where
    // only 7 matches, gives {9,7,2}.
    QSet<int> numbers;
    const LedgerListView& list = m_p.window.list();
    for (int row = 0; row < list.rowCount(); ++row)
        numbers.insert(list.rowData(row));
    LedgerEntry entry;
    for (const int number : touched)
        if (m_p.ledger.readEntry(number, entry) && again.matches(entry))
            numbers.insert(number);
        else
            numbers.remove(number);
    // A QSet has no order, so the numbers are sorted from highest to lowest before the list is
    // shown.
    QList<int> newestFirst(numbers.cbegin(), numbers.cend());
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<int>());
    ShowFilteredList(m_p, again, newestFirst);
}

LedgerFilter FilterDialog::filter() const {
    LedgerFilter f;
    f.keyword = 关键字编辑框->text();
    // A negative index, which an empty box gives, is read as position 0.
    f.category = CategoryChoice(std::max(0, 类别组合框->currentIndex()));
    if (const QVariant chosen = 分类组合框->currentData(); chosen.isValid())
        ChooseTreeCategory(f, m_p.ledger, chosen.toLongLong());
    // An unticked box leaves that end of the range open.
    if (起始日期复选框->isChecked())
        f.fromDate = 起始日期框->date();
    if (截止日期复选框->isChecked())
        f.toDate = 截止日期框->date();
    f.minAmount = amountBound(最小金额编辑框);
    f.maxAmount = amountBound(最大金额编辑框);
    return f;
}

void FilterDialog::showFilter(const LedgerFilter& f) {
    m_quiet = true;
    关键字编辑框->setText(f.keyword);
    // The category value is used directly as the combo index, so the enum must keep the order in
    // which the constructor adds the items.
    类别组合框->setCurrentIndex(int(f.category));
    // A tree category the box no longer holds shows as 全部.
    分类组合框->setCurrentIndex(f.treeCategory ? std::max(0, 分类组合框->findData(*f.treeCategory)) : 0);
    起始日期复选框->setChecked(f.fromDate.has_value());
    if (f.fromDate)
        起始日期框->setDate(*f.fromDate);
    截止日期复选框->setChecked(f.toDate.has_value());
    if (f.toDate)
        截止日期框->setDate(*f.toDate);
    // exactText writes the bound back without rounding, so reading the controls again gives the
    // same bound.
    最小金额编辑框->setText(f.minAmount ? f.minAmount->exactText() : QString());
    最大金额编辑框->setText(f.maxAmount ? f.maxAmount->exactText() : QString());
    m_quiet = false;
}

void FilterDialog::controlsChanged() {
    if (m_quiet)
        return;
    // The size is checked on every change, so a ledger that grows past backgroundFrom switches to
    // the delayed path at once.
    const bool large = m_p.ledger.count() >= backgroundFrom;
    m_debounce->start(large ? kDebounceMs : 0);
}

void FilterDialog::startMatching() {
    const LedgerFilter wanted = filter();
    // A small ledger is matched on this thread and applied straight away, without using m_running.
    if (m_p.ledger.count() < backgroundFrom) {
        ApplyListFilter(m_p, wanted);
        return;
    }
    if (m_matching.isRunning())
        return; // matchingFinished starts the next run with what the controls say by then
    // m_running records exactly what the thread is matching, so that matchingFinished can compare
    // it with the controls afterwards.
    m_running = wanted;
    // The thread reads the ledger entry by entry; it copies no entry's texts.
    m_matching.start([wanted](const Ledger& ledger, const std::atomic<bool>& cancel, QList<int>& numbers) {
        return MatchRecordNumbers(ledger, wanted, numbers, &cancel);
    });
}

void FilterDialog::matchingFinished(QList<int>&& numbers, bool current) {
    // The controls or the ledger moved on while the thread worked: match again.
    if (!current || m_running != filter()) {
        startMatching();
        return;
    }
    // Only a result for an unchanged ledger and unchanged controls reaches the list.
    ShowFilteredList(m_p, m_running, numbers);
}

void FilterDialog::applyNow() {
    // The timer is stopped and the thread cancelled before the filter is applied through
    // ApplyListFilter on this thread, whatever the ledger's size.
    m_debounce->stop();
    m_matching.cancel();
    ApplyListFilter(m_p, filter());
}

void FilterDialog::clearFilter() {
    m_debounce->stop();
    // The controls are reset quietly first, so only the one explicit ApplyListFilter runs.
    showFilter(LedgerFilter());
    ApplyListFilter(m_p, LedgerFilter());
}

void FilterDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The filter stays on after closing.
    if (m_matching.isRunning() || m_debounce->isActive())
        applyNow();
}

void PlaceBesideWindow(QWidget* dialog, const QWidget* window) {
    // Beside the window rather than on top of the list it filters: right of it, else left of it,
    // where the screen has room; otherwise where the desktop puts it.
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect main = window->frameGeometry();
    // The larger of the size hint and the current size is used, so a dialog that has not been
    // shown yet still gets a realistic width.
    const QSize size = dialog->sizeHint().expandedTo(dialog->size());
    constexpr int gap = 8;
    // top follows the main window's top but is kept on the screen. For example, with room from 0
    // to bottom 1039 and a dialog 300 high, a top of 900 becomes 739. The max keeps the upper
    // bound from falling below room.top() when the dialog is taller than the screen.
    const int top = std::clamp(main.top(), room.top(), std::max(room.top(), room.bottom() - size.height()));
    if (main.right() + gap + size.width() <= room.right())
        dialog->move(main.right() + gap, top);
    else if (main.left() - gap - size.width() >= room.left())
        dialog->move(main.left() - gap - size.width(), top);
}

void ShowFilterDialog(Program& p) {
    // Nothing is read when the window opens: matching reads the ledger itself.
    QPointer<FilterDialog>& dialog = p.window.viewWindows().filter;
    if (!dialog) {
        dialog = new FilterDialog(p);
        PlaceBesideWindow(dialog, &p.window);
    } else if (!dialog->isVisible())
        dialog->showFilter(p.state.listFilter);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The keyword field gets the focus with its text selected, so typing replaces the old keyword.
    dialog->关键字编辑框->setFocus(Qt::ShortcutFocusReason);
    dialog->关键字编辑框->selectAll();
}
