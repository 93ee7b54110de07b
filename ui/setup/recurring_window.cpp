/*
 * Shows the ledger's recurring templates in a list, with buttons to add, edit, pause or resume and
 * delete them, or to create one from the main list's current row. Each action finds the current
 * template by the id stored in its row and builds a SetupChange. It then passes the change to
 * write, which commits it through changeSetup. On success the list is rebuilt only when the
 * ledger's change channel reports a reset or a change to the templates. On failure write tells the
 * failure and rebuilds at once. The form is reached through the replaceable `edit` member.
 * followCurrent keeps the buttons in step with both this list's current row and the main list's.
 */
#include "ui/setup/recurring_window.h"

#include "ledger/book/book.h"
#include "ledger/setup/setup.h"
#include "platform/toolkit/toolkit.h"
#include "ui/window/window.h"
#include "ui/list/list.h"
#include "ui/setup/template_editor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { StateColumn, CategoryColumn, ReasonColumn, AmountColumn, RemarkColumn, ScheduleColumn, NextColumn, ColumnCount };

// NextDateOf gives nullopt once the template has no further date, and the cell then reads 已结束.
QString nextDateText(const RecurringTemplate& t) {
    const std::optional<QDate> next = NextDateOf(t);
    return next ? next->toString(QStringLiteral("yyyy-MM-dd"))
                : QCoreApplication::translate("RecurringWindow", "已结束");
}

QTreeWidgetItem* templateItem(const RecurringTemplate& t) {
    auto* item = new QTreeWidgetItem;
    // The template's id is kept on the first column; currentTemplate reads it back to look the
    // template up.
    item->setData(StateColumn, Qt::UserRole, t.id);
    item->setText(StateColumn, t.paused ? QCoreApplication::translate("RecurringWindow", "已暂停")
                                        : QCoreApplication::translate("RecurringWindow", "启用"));
    item->setText(CategoryColumn, ShownWord(t.entry.category));
    item->setText(ReasonColumn, t.entry.reason);
    item->setText(AmountColumn, t.entry.amount);
    item->setTextAlignment(AmountColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(RemarkColumn, t.entry.remark);
    item->setText(ScheduleColumn, ScheduleText(t.schedule));
    item->setText(NextColumn, nextDateText(t));
    // A paused template is greyed in every column.
    if (t.paused)
        for (int c = 0; c < ColumnCount; ++c)
            item->setForeground(c, QColor(Qt::gray));
    return item;
}

// No button becomes the default for Enter, so Enter in the list reaches itemActivated.
QPushButton* button(const QString& text, const char* name) {
    auto* b = named(new QPushButton(text), name);
    b->setAutoDefault(false);
    return b;
}

// Runs the template form modally; nullopt when it is not accepted, otherwise the template as the
// form now holds it.
std::optional<RecurringTemplate> editInForm(QWidget* parent, WindowToolkit& toolkit, const RecurringTemplate& start,
                                            const QString& title) {
    TemplateEditor editor(start, title, parent, &toolkit);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.recurringTemplate();
}

// A new template starts as a monthly one from today, with no texts yet.
RecurringTemplate blankTemplate(QDate today) {
    // A template made on the 15th of a month starts with day 15 and first set to that same day.
    RecurringTemplate t;
    t.schedule.kind = Schedule::Kind::Monthly;
    t.schedule.day = today.day();
    t.schedule.first = today;
    return t;
}

} // namespace

RecurringWindow::RecurringWindow(Program& p, QWidget* parent) : QWidget(parent, Qt::Window), m_p(p) {
    setObjectName(QStringLiteral("定期记账窗口"));
    setWindowTitle(tr("定期记账"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The default form has this window as its parent and uses the program's toolkit for its
    // discard question.
    edit = [this](const RecurringTemplate& start, const QString& title) { return editInForm(this, m_p.toolkit, start, title); };

    auto* layout = new QVBoxLayout(this);
    // Shown only while the ledger is closed or cannot hold its setup; refresh toggles it.
    m_unavailable = named(
        new QLabel(tr("这个账本仍是旧的文件格式（以只读方式打开，或未能更新），暂时无法使用定期记账。")),
        "格式说明");
    m_unavailable->setWordWrap(true);
    layout->addWidget(m_unavailable);
    auto* about = new QLabel(tr("到期的定期记账在程序启动时列出，由您选择记入或跳过（命令行 --book-due "
                                "全部记入）。分类按原因由规则决定。"));
    about->setWordWrap(true); // a longer language wraps rather than widening the window
    layout->addWidget(about);
    m_list = named(new QTreeWidget, "定期记账列表");
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels(
        {tr("状态"), tr("收支类别"), tr("原因"), tr("金额"), tr("备注"), tr("周期"), tr("下次日期")});
    layout->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    m_add = button(tr("新建…"), "新建按钮");
    m_edit = button(tr("修改…"), "修改按钮");
    m_pause = button(tr("暂停"), "暂停按钮");
    m_delete = button(tr("删除"), "删除按钮");
    m_fromRow = button(tr("从选中记录创建"), "从选中记录创建按钮");
    m_fromRow->setToolTip(tr("以账目列表中当前选中的一条记录为模板"));
    for (QPushButton* b : {m_add, m_edit, m_pause, m_delete, m_fromRow})
        buttons->addWidget(b);
    buttons->addStretch();
    QPushButton* close = button(tr("关闭"), "关闭按钮");
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &RecurringWindow::addTemplate);
    connect(m_edit, &QPushButton::clicked, this, &RecurringWindow::editCurrent);
    connect(m_pause, &QPushButton::clicked, this, &RecurringWindow::togglePause);
    connect(m_delete, &QPushButton::clicked, this, &RecurringWindow::deleteCurrent);
    connect(m_fromRow, &QPushButton::clicked, this, &RecurringWindow::createFromListRow);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Enter or a double click on a row opens it for editing.
    connect(m_list, &QTreeWidget::itemActivated, this, &RecurringWindow::editCurrent); // Enter, double click
    connect(m_list, &QTreeWidget::currentItemChanged, this, &RecurringWindow::followCurrent);
    // The Delete shortcut is limited to the list widget, so Delete typed elsewhere in the window
    // is not taken.
    connect(new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            this, &RecurringWindow::deleteCurrent);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    // The main list's current row decides whether 从选中记录创建 is enabled.
    connect(&m_p.window.list(), &LedgerListView::currentRowChanged, this, &RecurringWindow::followCurrent);
    // The list is rebuilt on a reset, or on a setup change that touches the templates; other
    // changes leave it as it is.
    m_subscription = m_p.ledger.changes().subscribe([this](const LedgerChange& change) {
        if (change.kind == LedgerChange::Kind::Reset ||
            (change.kind == LedgerChange::Kind::SetupChanged && (change.setupParts & SetupTemplates)))
            refresh();
    });
    resize(820, 380);
    refresh();
}

RecurringWindow::~RecurringWindow() {
    // Unsubscribes so the channel no longer calls into this window once it is gone.
    m_p.ledger.changes().unsubscribe(m_subscription);
}

void RecurringWindow::refresh() {
    // Remembers the current template's id before clear() destroys the rows; 0 when there is none.
    const qint64 current = currentTemplate() ? currentTemplate()->id : 0;
    m_list->clear();
    const bool available = m_p.ledger.isOpen() && m_p.ledger.setupAvailable();
    m_unavailable->setVisible(!available);
    m_add->setEnabled(available);
    for (const RecurringTemplate& t : m_p.ledger.setup().templates) {
        QTreeWidgetItem* item = templateItem(t);
        m_list->addTopLevelItem(item);
        // The template that was current stays current when it is still in the setup.
        if (t.id == current)
            m_list->setCurrentItem(item);
    }
    for (int c = 0; c < ColumnCount; ++c) {
        m_list->resizeColumnToContents(c);
        m_list->setColumnWidth(c, m_list->columnWidth(c) + 12); // room between the columns
    }
    // Otherwise the first row becomes current.
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Brings the buttons in line with the rebuilt list and the ledger's availability.
    followCurrent();
}

const RecurringTemplate* RecurringWindow::currentTemplate() const {
    const QTreeWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    // Returns null when the row's template is no longer in the setup.
    return item ? m_p.ledger.setup().recurringTemplate(item->data(StateColumn, Qt::UserRole).toLongLong()) : nullptr;
}

// The buttons that need a template, or the main list's current row, follow them.
void RecurringWindow::followCurrent() {
    const RecurringTemplate* t = currentTemplate();
    const bool available = m_p.ledger.isOpen() && m_p.ledger.setupAvailable();
    // Edit, pause and delete need a current template and a usable setup.
    for (QPushButton* b : {m_edit, m_pause, m_delete})
        b->setEnabled(available && t);
    m_pause->setText(t && t->paused ? tr("继续") : tr("暂停"));
    // Creating from a row needs a current row in the main list.
    m_fromRow->setEnabled(available && m_p.window.list().currentRow() != -1);
}

bool RecurringWindow::write(const SetupChange& change) {
    const LedgerStatus status = m_p.ledger.changeSetup(change);
    if (status == LedgerStatus::Ok)
        return true;
    TellChangeFailure(m_p, status);
    // On failure the list is rebuilt from the ledger here, since no change is reported that would
    // trigger a rebuild.
    refresh();
    return false;
}

void RecurringWindow::addTemplate() {
    addFrom(blankTemplate(m_p.toolkit.currentDateTime().date()), tr("新建定期记账"));
}

void RecurringWindow::addFrom(const RecurringTemplate& start, const QString& title) {
    std::optional<RecurringTemplate> made = edit(start, title);
    if (!made)
        return;
    // The id is taken from the ledger just before writing, whatever id the form carried.
    made->id = m_p.ledger.newSetupId(SetupTemplates);
    SetupChange change;
    change.putTemplates << *made;
    write(change);
}

void RecurringWindow::editCurrent() {
    const RecurringTemplate* t = currentTemplate();
    if (!t)
        return;
    // A copy is taken because `t` points into the ledger's setup, which may change while the form
    // is open.
    const RecurringTemplate before = *t;
    const std::optional<RecurringTemplate> changed = edit(before, tr("修改定期记账"));
    // A form cancelled or left unchanged writes nothing.
    if (!changed || *changed == before)
        return;
    SetupChange change;
    change.putTemplates << *changed;
    write(change);
}

void RecurringWindow::togglePause() {
    const RecurringTemplate* t = currentTemplate();
    if (!t)
        return;
    // The whole template is put back with only `paused` flipped.
    RecurringTemplate changed = *t;
    changed.paused = !changed.paused;
    SetupChange change;
    change.putTemplates << changed;
    write(change);
}

void RecurringWindow::deleteCurrent() {
    const RecurringTemplate* t = currentTemplate();
    if (!t)
        return;
    const QString question = tr("确定要删除定期记账“%1”吗？已记入账本的账目不会删除。").arg(t->entry.reason);
    // Only an explicit OK deletes.
    if (m_p.toolkit.messageBox(ShownText::fromTranslated(question), kBoxOkCancelQuestion, UiShown(kConfirmTitle)) != kButtonOk)
        return;
    SetupChange change;
    // Templates are dropped by id; entries already booked from the template stay in the ledger.
    change.dropTemplates << t->id;
    write(change);
}

// The current row's texts, monthly on its day from the day after it: the entry itself is
// already in the ledger and is not booked again.
void RecurringWindow::createFromListRow() {
    LedgerListView& list = m_p.window.list();
    const int row = list.currentRow();
    // There is no entry when the main list has no current row or the ledger gives none for the
    // row.
    const std::optional<LedgerEntry> entry = row == -1 ? std::nullopt : m_p.ledger.entry(list.rowData(row));
    if (!entry)
        return;
    // The date is invalid when the entry's date cannot be read, and then today is used.
    const QDate date = EntryDateTime(entry->date).date();
    // An entry on the 20th gives a monthly template on day 20, first dated the day after the
    // entry, so its first occurrence falls in the next month.
    RecurringTemplate start = blankTemplate(date.isValid() ? date.addDays(1) : m_p.toolkit.currentDateTime().date());
    if (date.isValid())
        start.schedule.day = date.day();
    start.entry = *entry;
    start.entry.date.clear(); // each occurrence brings its own
    addFrom(start, tr("从选中记录创建定期记账"));
}

void ShowRecurringWindow(Program& p) {
    // One window at a time: an existing companion is reused, and a new one is kept by the main
    // window.
    auto* window = p.window.companion<RecurringWindow>();
    if (!window) {
        window = new RecurringWindow(p, &p.window);
        p.window.keepCompanion(window);
    }
    // Shown, raised and activated, whether new or already open.
    window->show();
    window->raise();
    window->activateWindow();
}
