/*
 * A dialog form for one recurring template, covering its texts (category, reason, amount, remark)
 * and its schedule (kind, day, month, weekday or interval, first date and end). load fills the
 * boxes from a template. recurringTemplate reads them back onto a copy of the starting template,
 * so fields the form lacks carry over unchanged. The constructor snapshots m_shown after load, and
 * isEdited compares against that snapshot. trySave runs CheckTemplate and IsStorableEntry and
 * points at the first field at fault. reject asks before discarding edits only when a toolkit was
 * given.
 */
#include "ui/setup/template_editor.h"

#include "ledger/book/book.h"
#include "ledger/setup/setup.h"
#include "platform/toolkit/toolkit.h"
#include "ui/window/window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The values match the item order of the end box.
enum EndChoice { NoEnd, EndByDate, EndByCount };

// A date box showing year-month-day, with a calendar popup.
QDateEdit* dateBox(const char* name) {
    auto* box = named(new QDateEdit, name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

// A spin box limited to low..high; values set outside that range are clamped by QSpinBox.
QSpinBox* spinBox(const char* name, int low, int high) {
    auto* box = named(new QSpinBox, name);
    box->setRange(low, high);
    return box;
}

// The category box holds 收入 then 支出.
int categoryIndex(const QString& stored) {
    // Any stored value other than the two gives -1, which leaves the box with nothing chosen.
    return stored == QString::fromUtf8(kIncome) ? 0 : stored == QString::fromUtf8(kExpense) ? 1 : -1;
}

// The inverse of categoryIndex; -1 gives an empty category.
QString storedCategory(int index) {
    return index == 0 ? QString::fromUtf8(kIncome) : index == 1 ? QString::fromUtf8(kExpense) : QString();
}

} // namespace

TemplateEditor::TemplateEditor(const RecurringTemplate& start, const QString& title, QWidget* parent,
                               WindowToolkit* toolkit)
    : QDialog(parent), m_start(start), m_toolkit(toolkit) {
    setObjectName(QStringLiteral("定期记账编辑框"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = m_form = new QFormLayout;
    buildTexts(form);
    buildSchedule(form);
    layout->addLayout(form);
    m_note = named(new QLabel, "缺少说明");
    m_note->setStyleSheet(QStringLiteral("color: #c00000"));
    layout->addWidget(m_note);
    auto* buttons = new QDialogButtonBox;
    QPushButton* save = buttons->addButton(tr("保存"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("保存按钮"));
    save->setDefault(true);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("取消按钮"));
    // The save button runs trySave, not accept, so a form with a problem stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TemplateEditor::trySave);
    // 取消 says what it does; only Esc and the window's close ask.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { QDialog::reject(); });
    layout->addWidget(buttons);
    setMinimumWidth(380); // room for a reason and a remark of a few words
    // load must run before the snapshot below, since the snapshot reads the boxes it fills.
    load(start);
    // What the form makes of the template it was given (its boxes round some values), so an
    // untouched form is not taken for an edited one.
    m_shown = recurringTemplate();
}

bool TemplateEditor::isEdited() const {
    return recurringTemplate() != m_shown;
}

void TemplateEditor::reject() {
    // Without a toolkit, or with nothing edited, the form closes without asking; otherwise only OK
    // discards.
    if (m_toolkit && isEdited() &&
        m_toolkit->messageBox(ShownText::fromTranslated(tr("放弃对这条定期记账的修改吗？")), kBoxOkCancelQuestion,
                              UiShown(kConfirmTitle)) != kButtonOk)
        return;
    QDialog::reject();
}

void TemplateEditor::buildTexts(QFormLayout* form) {
    m_category = named(new QComboBox, "类别组合框");
    // Shown in the interface's language, stored as the file holds it: by index, never by the text.
    m_category->addItems({LedgerText(kIncome), LedgerText(kExpense)});
    m_reason = named(new QLineEdit, "原因框");
    m_amount = named(new QLineEdit, "金额框");
    // The amount box's own rule: a decimal number, whatever the locale.
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")), m_amount));
    m_remark = named(new QLineEdit, "备注框");
    form->addRow(tr("收支类别："), m_category);
    form->addRow(tr("原因："), m_reason);
    form->addRow(tr("金额："), m_amount);
    form->addRow(tr("备注："), m_remark);
}

void TemplateEditor::buildSchedule(QFormLayout* form) {
    m_kind = named(new QComboBox, "周期组合框");
    // The item order must match Schedule::Kind, since load sets the index from int(s.kind) and
    // recurringTemplate casts the index back.
    m_kind->addItems({tr("每月"), tr("每周"), tr("每年"), tr("每隔几天")});
    m_day = spinBox("日框", 1, 31);
    m_day->setToolTip(tr("月份较短时记在当月最后一天；2 月 29 日在平年记在 2 月 28 日"));
    m_month = spinBox("月框", 1, 12);
    m_weekday = named(new QComboBox, "星期组合框");
    // Index 0..6 here maps to weekday 1..7 in the schedule, Monday first.
    m_weekday->addItems(
        {tr("星期一"), tr("星期二"), tr("星期三"), tr("星期四"), tr("星期五"), tr("星期六"), tr("星期日")});
    m_everyDays = spinBox("天数框", 1, 3650);
    m_first = dateBox("首次日期框");
    m_end = named(new QComboBox, "结束组合框");
    m_end->addItems({tr("不结束"), tr("到某一天为止"), tr("共几次")});
    m_lastDay = dateBox("结束日期框");
    m_times = spinBox("次数框", 1, 100000);

    form->addRow(tr("周期："), m_kind);
    form->addRow(tr("月："), m_month);
    form->addRow(tr("日："), m_day);
    form->addRow(tr("星期："), m_weekday);
    form->addRow(tr("间隔天数："), m_everyDays);
    form->addRow(tr("首次日期："), m_first);
    form->addRow(tr("结束："), m_end);
    form->addRow(tr("结束日期："), m_lastDay);
    form->addRow(tr("次数（含已跳过的）："), m_times);
    // Each kind lists the boxes it uses; showKind shows exactly these. A yearly schedule uses both
    // month and day.
    m_kindRows[int(Schedule::Kind::Monthly)] = {m_day};
    m_kindRows[int(Schedule::Kind::Weekly)] = {m_weekday};
    m_kindRows[int(Schedule::Kind::Yearly)] = {m_month, m_day};
    m_kindRows[int(Schedule::Kind::EveryNDays)] = {m_everyDays};
    // A change of either the kind or the end re-runs showKind.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TemplateEditor::showKind);
    connect(m_end, &QComboBox::currentIndexChanged, this, &TemplateEditor::showKind);
}

void TemplateEditor::load(const RecurringTemplate& t) {
    m_category->setCurrentIndex(categoryIndex(t.entry.category)); // -1: not chosen yet
    m_reason->setText(t.entry.reason);
    m_amount->setText(t.entry.amount);
    m_remark->setText(t.entry.remark);
    const Schedule& s = t.schedule;
    m_kind->setCurrentIndex(int(s.kind));
    m_day->setValue(s.day);
    m_month->setValue(s.month);
    // A weekday outside 1..7 is clamped, so 0 shows as Monday and 9 as Sunday.
    m_weekday->setCurrentIndex(std::clamp(s.weekday, 1, 7) - 1);
    m_everyDays->setValue(s.everyDays);
    m_first->setDate(s.first);
    // When both a last day and a count are set, the last day wins.
    m_end->setCurrentIndex(s.lastDay ? EndByDate : s.times ? EndByCount : NoEnd);
    // The hidden boxes get defaults (a year after the first date, 12 times) in case the user
    // switches the end.
    m_lastDay->setDate(s.lastDay.value_or(s.first.addYears(1)));
    m_times->setValue(s.times.value_or(12));
    // Called directly, because setCurrentIndex emits no change when the index is already the one
    // set.
    showKind();
}

// Only the rows the chosen kind and end use are shown.
void TemplateEditor::showKind() {
    const auto show = [this](QWidget* field, bool visible) { m_form->setRowVisible(field, visible); };
    for (QWidget* field : {static_cast<QWidget*>(m_day), static_cast<QWidget*>(m_month),
                           static_cast<QWidget*>(m_weekday), static_cast<QWidget*>(m_everyDays)})
        show(field, m_kindRows[m_kind->currentIndex()].contains(field));
    show(m_lastDay, m_end->currentIndex() == EndByDate);
    show(m_times, m_end->currentIndex() == EndByCount);
}

RecurringTemplate TemplateEditor::recurringTemplate() const {
    // Starting from m_start keeps the fields the form does not show, such as the id and the paused
    // flag.
    RecurringTemplate t = m_start;
    t.entry.category = storedCategory(m_category->currentIndex());
    t.entry.reason = m_reason->text();
    t.entry.amount = m_amount->text();
    t.entry.remark = m_remark->text();
    Schedule& s = t.schedule;
    s.kind = Schedule::Kind(m_kind->currentIndex());
    s.day = m_day->value();
    s.month = m_month->value();
    s.weekday = m_weekday->currentIndex() + 1;
    s.everyDays = m_everyDays->value();
    s.first = m_first->date();
    // Only the chosen end is kept; the other is cleared, and with 不结束 both are.
    s.lastDay = m_end->currentIndex() == EndByDate ? std::optional<QDate>(m_lastDay->date()) : std::nullopt;
    s.times = m_end->currentIndex() == EndByCount ? std::optional<int>(m_times->value()) : std::nullopt;
    return t;
}

void TemplateEditor::pointOut(QWidget* field, const QString& note) {
    m_note->setText(note);
    // Only the first problem found is shown, and the focus moves to its field.
    field->setFocus(Qt::OtherFocusReason);
}

void TemplateEditor::trySave() {
    const RecurringTemplate t = recurringTemplate();
    switch (CheckTemplate(t)) {
    case TemplateProblem::NoCategory:
        return pointOut(m_category, tr("请选择收支类别。"));
    case TemplateProblem::NoReason:
        return pointOut(m_reason, tr("请填写原因。"));
    case TemplateProblem::NoAmount:
        return pointOut(m_amount, tr("请填写金额。"));
    case TemplateProblem::AmountNotNumber:
        return pointOut(m_amount, tr("金额须是数字，例如 30 或 -12.50。"));
    case TemplateProblem::NoRemark:
        return pointOut(m_remark, tr("请填写备注。"));
    case TemplateProblem::BadSchedule:
        // A schedule problem is shown at the day box.
        return pointOut(m_day, tr("这个月没有这一天，请改选日期。"));
    case TemplateProblem::None:
        break;
    }
    // The entry is checked as it would be booked on the first date.
    if (!IsStorableEntry(OccurrenceEntry(t, t.schedule.first)))
        return pointOut(m_reason, tr("输入的内容中含有无法保存的字符，请删除后再试。"));
    accept();
}
