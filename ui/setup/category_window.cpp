/*
 * Hosts the category and budget tabs in one modeless dialog that deletes itself on close, and
 * shows a warning and disables both tabs while the ledger's setup cannot be used. Only the visible
 * tab reads the ledger, on a tab switch or after ledger changes, which are gathered into one
 * deferred refresh. The free functions open the one shared window on a chosen tab, turn category
 * edit errors into messages, hand out setup ids that no shown row uses, and write an edit to the
 * ledger.
 */
#include "ui/setup/category_window.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/setup/budget_tab.h"
#include "ui/setup/category_tab.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Marked for translation without being translated here, so that tr() in the constructor finds it
// under the "CategoryWindow" context; it is shown only while setupAvailable() is false.
constexpr char kUnavailable[] = QT_TRANSLATE_NOOP(
    "CategoryWindow",
    "这个账本的文件还是旧格式，放不下分类、规则和预算，所以这里暂时不能使用。打开账本时的格式升级没有完成"
    "（例如磁盘已满或账本文件只读）；记账、查找和统计照常可用。请腾出磁盘空间或让账本文件可写，然后重新启动程序，"
    "升级完成后即可使用。");

} // namespace

CategoryWindow::CategoryWindow(Program& p) : QDialog(&p.window), m_p(p) {
    setObjectName(QStringLiteral("分类与预算"));
    setWindowTitle(tr("分类与预算"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // Visible only while the setup is unavailable; refresh() toggles it together with the tab
    // widget's enabled state.
    不可用说明 = named(new QLabel(tr(kUnavailable)), "不可用说明");
    不可用说明->setWordWrap(true);
    不可用说明->setStyleSheet(QStringLiteral("color: #b00000; padding: 6px;"));
    分类预算选择夹 = named(new QTabWidget, "分类预算选择夹");
    分类页 = named(new CategoryTab(m_p), "分类页");
    预算页 = named(new BudgetTab(m_p), "预算页");
    分类预算选择夹->addTab(分类页, tr("分类(&C)"));
    分类预算选择夹->addTab(预算页, tr("预算(&B)"));

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("关闭按钮"));
    // Without this, Enter pressed in a tab's edit fields could trigger the close button as the
    // dialog's default.
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(不可用说明);
    layout->addWidget(分类预算选择夹, 1);
    layout->addWidget(buttons);
    resize(980, 660);

    // Only the shown tab reads the ledger: the other does so when it is chosen.
    connect(分类预算选择夹, &QTabWidget::currentChanged, this, [this] { refresh(); });
    // The handler captures this, so the destructor must unsubscribe before the window goes away.
    m_subscription = m_p.ledger.changes().subscribe([this](const LedgerChange& change) { follow(change); });
}

CategoryWindow::~CategoryWindow() {
    m_p.ledger.changes().unsubscribe(m_subscription);
}

void CategoryWindow::showTab(Tab tab) {
    // The blocker stops currentChanged from refreshing as well, so a tab switch costs the single
    // refresh() below, not two.
    const QSignalBlocker quiet(分类预算选择夹);
    分类预算选择夹->setCurrentIndex(int(tab));
    refresh();
}

void CategoryWindow::refresh() {
    // Clearing the flag here cancels a deferred refresh still waiting in follow(), because this
    // direct call already read the ledger.
    m_refreshDue = false;
    const bool available = m_p.ledger.setupAvailable();
    不可用说明->setVisible(!available);
    分类预算选择夹->setEnabled(available);
    // Each tab is a pass or two over the ledger: only the one in view is read again.
    if (分类预算选择夹->currentIndex() == Categories)
        分类页->refresh();
    else
        预算页->refresh();
}

// Any change may move what the window shows (an entry's reason, a rule, a budget's spending): it
// reads the ledger again once the command that made the change has returned, so an import's many
// entries cost one pass, not one each.
void CategoryWindow::follow(const LedgerChange&) {
    // While a refresh is due, more changes add nothing: with 300 imported entries, the first
    // schedules the timer, the other 299 return here, and the ledger is read once.
    if (m_refreshDue)
        return;
    m_refreshDue = true;
    // A zero timeout runs after control returns to the event loop, that is after the command that
    // made the changes has finished.
    QTimer::singleShot(0, this, [this] {
        if (m_refreshDue)
            refresh();
    });
}

namespace {

void showOn(Program& p, CategoryWindow::Tab tab) {
    // At most one window is kept as the main window's companion; a new one is built only when none
    // is kept.
    auto* window = p.window.companion<CategoryWindow>();
    if (!window) {
        window = new CategoryWindow(p);
        p.window.keepCompanion(window);
    }
    // showTab() refreshes the chosen tab before the window appears, so it never shows stale rows.
    window->showTab(tab);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void ShowCategoriesWindow(Program& p) {
    showOn(p, CategoryWindow::Categories);
}

void ShowBudgetsWindow(Program& p) {
    showOn(p, CategoryWindow::Budgets);
}

QString CategoryEditErrorText(CategoryEditError error) {
    using E = CategoryEditError;
    switch (error) {
    case E::None:
        return QString();
    case E::EmptyName:
        return QCoreApplication::translate("CategoryWindow", "请填写分类名称。");
    case E::BadName:
        return QCoreApplication::translate("CategoryWindow", "分类名称不能含有“/”，也不能叫“未分类”。");
    case E::NameTaken:
        return QCoreApplication::translate("CategoryWindow", "同一层已有这个名称的分类，请换一个名称。");
    case E::NotFound:
        return QCoreApplication::translate("CategoryWindow", "这个分类或规则已不存在。");
    case E::KindsDiffer:
        return QCoreApplication::translate("CategoryWindow",
                                           "支出分类和收入分类之间不能移动、合并或套用规则。");
    case E::SameCategory:
        return QCoreApplication::translate("CategoryWindow", "不能移动或合并到它自己或它自己的小类。");
    case E::HasSubcategories:
        return QCoreApplication::translate(
            "CategoryWindow", "这个大类还有小类，不能变成小类：分类只有两层。请先移走或删除它的小类。");
    case E::EmptyText:
        return QCoreApplication::translate("CategoryWindow", "请填写规则的文字。");
    case E::BadAmount:
        return QCoreApplication::translate("CategoryWindow",
                                           "预算金额须是大于零的数字，例如 1500 或 1500.50。");
    case E::NotExpense:
        return QCoreApplication::translate("CategoryWindow", "预算只能设在支出分类上。");
    }
    // Reached only for a value outside the enum's listed cases.
    return QString();
}

namespace {

bool idInUse(const LedgerSetup& setup, SetupPart part, qint64 id) {
    const auto has = [id](const auto& rows) {
        return std::any_of(rows.begin(), rows.end(), [id](const auto& row) { return row.id == id; });
    };
    switch (part) {
    case SetupRules: // the switched-off built-in lines are rows of the rules' table too
        return has(setup.rules) || has(setup.defaultRulesOff);
    case SetupBudgets:
        return has(setup.budgets);
    case SetupTemplates:
        return has(setup.templates);
    // Categories and any part not listed above are checked against the categories table.
    default:
        return has(setup.categories);
    }
}

} // namespace

NewSetupId LedgerSetupIds(Program& p) {
    Ledger* ledger = &p.ledger;
    // A new row must never replace one the setup shows, whatever the file's id counter says.
    return [ledger](SetupPart part) {
        // The file's counter can lag behind ids already present: if it yields 7 while a rule has
        // id 7, the loop asks again and returns 8 if that is free.
        qint64 id = ledger->newSetupId(part);
        while (idInUse(ledger->setup(), part, id))
            id = ledger->newSetupId(part);
        return id;
    };
}

// Returns false after showing the edit's error or reporting a failed write; an edit with no change
// counts as success and writes nothing.
bool ApplySetupEdit(Program& p, QWidget*, const CategoryEdit& edit) {
    if (!edit.ok()) {
        p.toolkit.messageBox(ShownText::fromTranslated(CategoryEditErrorText(edit.error)), kBoxPlain, {});
        return false;
    }
    if (edit.change.isEmpty())
        return true;
    if (const LedgerStatus status = p.ledger.changeSetup(edit.change); status != LedgerStatus::Ok) {
        TellChangeFailure(p, status);
        return false;
    }
    return true;
}
