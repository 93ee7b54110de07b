/*
 * Shows what importing a bill file would do and lets the user adjust it before accepting. It shows
 * how the file was recognised, the column mapping for plain tables, the first accepted rows, where
 * every row goes, the totals, and checks against the bill's own summary. The dialog keeps
 * ImportOptions beside the current ImportPlan. Changing the kind, plain-table mode or a mapping
 * plans again from the source, while ticking an optional group only reapplies the choices to the
 * existing plan. showPlan hands the plan to the groups model, and showTotals redraws the labels
 * and preview table from it; takePlan then gives the final plan to the caller.
 */
#include "ui/data/import_preview_dialog.h"

#include "ledger/exchange/exchange.h"
#include "ledger/book/book.h"
#include "ui/data/import_groups_model.h"
#include "ui/data/statement_card_switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString separatorName(QChar separator) {
    // Any separator other than a tab is named as a comma.
    return separator == u'\t' ? QCoreApplication::translate("ImportPreviewDialog", "制表符")
                              : QCoreApplication::translate("ImportPreviewDialog", "逗号");
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    // Plain text keeps markup in file contents from being interpreted; selection lets the user
    // copy it.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Where the rows come from: the file, its encoding, separator and header.
QLabel* sourceLabel(const ImportSource& source, QWidget* parent) {
    QStringList names;
    // Each header name is cut, and the joined line is cut again.
    for (const QString& name : source.header)
        names.append(ShownCell(name));
    return plainLabel(
        QCoreApplication::translate("ImportPreviewDialog",
                                    "文件：%1\n编码：%2　分隔符：%3　标题行：第 %4 行\n%5")
            .arg(QDir::toNativeSeparators(source.path), source.encoding, separatorName(source.separator),
                 QString::number(source.headerLine),
                 ShownCell(names.join(QCoreApplication::translate("ImportPreviewDialog", "，")))),
        parent);
}

QString partText(const QString& name, int count, const MoneySum& amount) {
    // For example, a count of 3 picks the plural form through %n, while a negative count prints
    // the amount alone.
    if (count < 0) // a bank's 合计 gives sums only
        return QCoreApplication::translate("ImportPreviewDialog", "%1 %2元")
            .arg(ShownWord(name), amount.toText());
    return QCoreApplication::translate("ImportPreviewDialog", "%1 %n笔 %2元", nullptr, count)
        .arg(ShownWord(name), amount.toText());
}

QString linesText(const QList<int>& lines) {
    QStringList shown;
    // Shows at most 20 line numbers: 25 lines give the first 20 followed by an ellipsis.
    for (qsizetype i = 0; i < lines.size() && i < 20; ++i)
        shown.append(QString::number(lines[i]));
    if (lines.size() > 20)
        shown.append(QString::fromUtf8("……"));
    return shown.join(QCoreApplication::translate("ImportPreviewDialog", "、"));
}

// The rows a statement's balance column contradicts, as a sentence; empty when there are none.
QString balanceCheckText(const ImportPlan& plan) {
    if (plan.offBalanceLines.isEmpty())
        return QString();
    return QCoreApplication::translate("ImportPreviewDialog",
                                       "有 %n 行的余额不等于上一行的余额加本行金额：第 %1 行（红色），"
                                       "金额可能读错了，请核对对账单。",
                                       nullptr, int(plan.offBalanceLines.size()))
        .arg(linesText(plan.offBalanceLines));
}

// The bill's own summary beside what was read, and the rows the balances contradict. Empty when
// the bill has no summary and the balances agree.
QString billCheckText(const ImportPlan& plan, bool& differs) {
    const QString balances = balanceCheckText(plan);
    // differs is true here only for balance lines; a count mismatch below also sets it.
    differs = !balances.isEmpty();
    if (!plan.summary.present)
        return balances;
    QStringList said;
    QStringList read;
    // A negative summary count means the bill gave none, but the count read is always shown.
    if (plan.summary.count >= 0)
        said.append(
            QCoreApplication::translate("ImportPreviewDialog", "共 %n 笔记录", nullptr, plan.summary.count));
    read.append(QCoreApplication::translate("ImportPreviewDialog", "共 %1 笔").arg(plan.rowsRead));
    for (qsizetype i = 0; i < plan.summary.parts.size(); ++i) {
        const BillSummary::Part& part = plan.summary.parts[i];
        said.append(partText(part.name, part.count, part.amount));
        // A read part is added only when a matching index exists and its count is known.
        if (i < plan.readParts.size() && plan.readParts[i].count >= 0)
            read.append(partText(part.name, plan.readParts[i].count, plan.readParts[i].amount));
    }
    QString text = QCoreApplication::translate("ImportPreviewDialog", "账单自述：%1\n本次读到：%2")
                       .arg(said.join(QCoreApplication::translate("ImportPreviewDialog", "；")),
                            read.join(QCoreApplication::translate("ImportPreviewDialog", "；")));
    // For example, the bill says 100 and 98 were read: this marks a difference and names the odd
    // lines if any were found.
    if (plan.summary.count >= 0 && plan.summary.count != plan.rowsRead) {
        differs = true;
        text += u'\n';
        text += plan.oddLines.isEmpty()
                    ? QCoreApplication::translate("ImportPreviewDialog",
                                                  "读到的笔数与账单所说的不符，请核对账单文件。")
                    : QCoreApplication::translate(
                          "ImportPreviewDialog",
                          "读到的笔数与账单所说的不符：请查看第 %1 行（列数与标题行不同或无法读取）。")
                          .arg(linesText(plan.oddLines));
    }
    if (!balances.isEmpty())
        text += u'\n' + balances;
    return text;
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const ImportSource& source, const QList<LedgerEntry>& existing,
                                         QWidget* parent)
    : ImportPreviewDialog(source, existing, PlanImport(source, DefaultImportOptions(source), existing), parent) {
}

ImportPreviewDialog::ImportPreviewDialog(const ImportSource& source, const QList<LedgerEntry>& existing,
                                         ImportPlan planned, QWidget* parent)
    : QDialog(parent), m_source(source), m_existing(existing), m_recognised(RecogniseKind(source)),
      m_options(DefaultImportOptions(source)), m_plan(std::move(planned)) {
    // Options are brought in line with the plan they came from, so the next replan starts from
    // what the plan used.
    m_options.plainTable = m_plan.kind == ImportKind::Plain;
    m_options.choices = m_plan.choices;
    m_options.setup = m_plan.setup;
    m_options.existingSources = m_plan.existingSources;
    setObjectName(QStringLiteral("导入预览对话框"));
    setWindowTitle(tr("导入预览"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceLabel(source, this));
    // The builders store widgets in members; m_groups must exist before setBuddy, and every widget
    // must exist before showPlan.
    layout->addWidget(buildKindRow());
    layout->addWidget(buildMappingGroup());

    layout->addWidget(new QLabel(tr("将要导入的前 %1 行（按保存后的样子）：").arg(kPreviewRows), this));
    layout->addWidget(buildPreviewTable(), 2);
    auto* groupsTitle = new QLabel(tr("每一行的去向（展开查看行号和原因；勾选的组也会导入）："), this);
    groupsTitle->setWordWrap(true); // whole at the dialog's width in any language, on two lines if need be
    layout->addWidget(groupsTitle);
    layout->addWidget(buildGroupList(), 2);
    groupsTitle->setBuddy(m_groups);

    m_totals = plainLabel(QString(), this);
    m_totals->setObjectName(QStringLiteral("导入金额"));
    layout->addWidget(m_totals);
    m_billCheck = plainLabel(QString(), this);
    m_billCheck->setObjectName(QStringLiteral("账单核对"));
    layout->addWidget(m_billCheck);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("导入摘要"));
    layout->addWidget(m_summary);
    m_misread = plainLabel(QString(), this);
    m_misread->setObjectName(QStringLiteral("读不出的行"));
    // The misread note uses the same red as the rows it names.
    m_misread->setStyleSheet(QStringLiteral("color: %1;").arg(OffBalanceColour().name()));
    layout->addWidget(m_misread);
    layout->addWidget(buildButtons());

    resize(880, 760);
    showPlan();
}

// What the file was recognised as, and the way back to reading it as a plain table.
QWidget* ImportPreviewDialog::buildKindRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_kind = new QLabel(row);
    m_kind->setObjectName(QStringLiteral("账单种类"));
    m_plainTable = new QCheckBox(tr("按普通表格导入(&P)"), row);
    m_plainTable->setObjectName(QStringLiteral("按普通表格导入"));
    m_plainTable->setToolTip(tr("不用账单规则，按下面选定的列逐行导入（文件被误认为账单时使用）"));
    m_plainTable->setChecked(m_options.plainTable);
    // Picking a card sets the kind and plans again.
    m_card = MakeStatementCardSwitch(row, m_plan.kind, [this](ImportKind card) {
        m_options.kind = card;
        replan();
    });
    layout->addWidget(m_kind);
    layout->addWidget(m_card);
    layout->addWidget(m_plainTable);
    layout->addStretch(1);
    // A file recognised as a plain table has no bill kind to switch away from, so the row is
    // hidden.
    row->setVisible(m_recognised != ImportKind::Plain);
    m_kind->setText(tr("识别为：%1").arg(ImportKindName(m_recognised)));
    connect(m_plainTable, &QCheckBox::toggled, this, [this](bool plain) {
        m_options.plainTable = plain;
        replan();
    });
    return row;
}

// One combo box per ledger field, listing the file's columns; a change plans the import again.
QGroupBox* ImportPreviewDialog::buildMappingGroup() {
    m_mappingGroup = new QGroupBox(tr("各项取自文件的哪一列"), this);
    auto* form = new QFormLayout(m_mappingGroup);
    for (int c = 0; c < kLedgerColumnCount; ++c) {
        const auto field = static_cast<LedgerColumn>(c);
        auto* box = new QComboBox(m_mappingGroup);
        box->setObjectName(QString::fromUtf8("映射组合框") + QString::number(c + 1));
        // Item data is -1 for none and the file's column index otherwise, so the combo index is
        // mapping + 1: mapping 2 selects the fourth item, the third column.
        box->addItem(tr("（无）"), -1);
        for (qsizetype h = 0; h < m_source.header.size(); ++h)
            box->addItem(tr("第 %1 列：%2").arg(QString::number(h + 1), ShownCell(m_source.header[h])),
                         int(h));
        box->setCurrentIndex(m_options.mapping[c] + 1);
        const QString name = ShownFieldName(LedgerFieldName(field));
        box->setAccessibleName(name);
        auto* label = new QLabel(tr("%1：").arg(name), m_mappingGroup);
        label->setBuddy(box);
        form->addRow(label, box);
        m_boxes[c] = box;
        connect(box, &QComboBox::currentIndexChanged, this, [this, c](int index) {
            // The mapping is read from the item data rather than from the combo index.
            m_options.mapping[c] = m_boxes[c]->itemData(index).toInt();
            replan();
        });
    }
    return m_mappingGroup;
}

QTableWidget* ImportPreviewDialog::buildPreviewTable() {
    // Columns: line number, one for each ledger field, then category.
    m_preview = new QTableWidget(0, kLedgerColumnCount + 2, this);
    m_preview->setObjectName(QStringLiteral("导入预览表"));
    QStringList headers{tr("行号")};
    for (int c = 0; c < kLedgerColumnCount; ++c)
        headers.append(ShownFieldName(LedgerFieldName(static_cast<LedgerColumn>(c))));
    headers.append(tr("分类"));
    m_preview->setHorizontalHeaderLabels(headers);
    m_preview->verticalHeader()->hide();
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->setAccessibleName(tr("将要导入的行"));
    return m_preview;
}

QTreeView* ImportPreviewDialog::buildGroupList() {
    m_groupModel = new ImportGroupsModel(this);
    // Tick changes from the tree come back here.
    m_groupModel->onToggle = [this](ImportGroup group, bool ticked) { setGroupTicked(group, ticked); };
    m_groups = new QTreeView(this);
    m_groups->setObjectName(QStringLiteral("分组列表"));
    m_groups->setUniformRowHeights(true);
    m_groups->setModel(m_groupModel);
    m_groups->setAccessibleName(tr("每一行的去向"));
    return m_groups;
}

QDialogButtonBox* ImportPreviewDialog::buildButtons() {
    auto* buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(tr("导入"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("导入按钮"));
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

ImportPreviewDialog::~ImportPreviewDialog() = default;

void ImportPreviewDialog::setMapping(LedgerColumn field, int fileColumn) {
    // fileColumn -1 selects none; the combo box signals only when the index actually changes, and
    // that signal replans.
    m_boxes[columnIndex(field)]->setCurrentIndex(fileColumn + 1);
}

void ImportPreviewDialog::setGroupTicked(ImportGroup group, bool ticked) {
    ImportChoices& c = m_options.choices;
    (group == ImportGroup::UnpairedRefund ? c.unpairedRefunds
     : group == ImportGroup::Neutral      ? c.neutral
                                          : c.likelyDuplicates) = ticked;
    // The groups stay as they are: only which of them is written changes.
    ApplyChoices(m_plan, c);
    const QModelIndex item = m_groupModel->groupIndex(group);
    // The group's item redraws its box from the plan's updated choices.
    if (item.isValid())
        Q_EMIT m_groupModel->dataChanged(item, item, {Qt::CheckStateRole});
    // Choices change the rules the import brings, and with them the categories.
    m_groupModel->categoriesChanged();
    showTotals();
}

ImportPlan ImportPreviewDialog::takePlan() {
    // The model is detached before the plan is moved out, so it never reads a moved-from plan.
    m_groupModel->setPlan(nullptr);
    return std::move(m_plan);
}

void ImportPreviewDialog::replan() {
    // The model is detached before m_plan is reassigned, because it reads the plan through a
    // pointer.
    m_groupModel->setPlan(nullptr);
    m_plan = PlanImport(m_source, m_options, m_existing);
    showPlan();
}

void ImportPreviewDialog::showPlan() {
    // The mapping group appears only for plain tables.
    m_mappingGroup->setVisible(m_plan.kind == ImportKind::Plain);
    m_groupModel->setPlan(&m_plan);
    // Fixed widths: measuring could mean every row of a large bill.
    m_groups->header()->resizeSection(0, 170);
    m_groups->header()->resizeSection(1, 380);
    m_groups->header()->resizeSection(2, 280);
    showTotals();
}

void ImportPreviewDialog::showTotals() {
    // At most kPreviewRows rows; setRowCount drops rows left over from a longer earlier plan.
    const int shown = int(std::min<qsizetype>(m_plan.accepted.size(), kPreviewRows));
    m_preview->setRowCount(shown);
    const CategoryResolver categories = ResolverAfterImport(m_plan);
    // A set of line numbers for lookups per row.
    const QSet<int> offBalance(m_plan.offBalanceLines.cbegin(), m_plan.offBalanceLines.cend());
    for (int r = 0; r < shown; ++r) {
        const LedgerEntry& e = m_plan.accepted[r];
        m_preview->setItem(r, 0, new QTableWidgetItem(QString::number(m_plan.acceptedLines[r])));
        for (int c = 0; c < kLedgerColumnCount; ++c) {
            const auto column = static_cast<LedgerColumn>(c);
            // The kind is the program's word (收入/支出), the other texts are the file's.
            const QString text = ShownCell(e.text(column));
            // The Category column passes through ShownWord, and the other fields are shown as
            // stored.
            m_preview->setItem(
                r, c + 1, new QTableWidgetItem(column == LedgerColumn::Category ? ShownWord(text) : text));
        }
        m_preview->setItem(r, kLedgerColumnCount + 1,
                           new QTableWidgetItem(PlannedCategoryText(m_plan, categories, e)));
        // The whole row turns red, line number and category included: c runs up to
        // kLedgerColumnCount + 1.
        if (offBalance.contains(m_plan.acceptedLines[r]))
            for (int c = 0; c <= kLedgerColumnCount + 1; ++c)
                m_preview->item(r, c)->setForeground(OffBalanceColour());
    }
    m_preview->resizeColumnsToContents();

    // Two sentences: Chinese writes them together, English with a blank between.
    m_totals->setText(tr("%1%2", "two sentences")
                          .arg(tr("这次导入将使收入增加 %1 元，支出增加 %2 元。")
                                   .arg(m_plan.income.toText(), m_plan.expense.toText()),
                               ForeignRowsNote(m_plan))
                          .trimmed());
    bool differs = false;
    const QString check = billCheckText(m_plan, differs);
    m_billCheck->setText(check);
    m_billCheck->setVisible(!check.isEmpty());
    // The same red as OffBalanceColour.
    m_billCheck->setStyleSheet(differs ? QStringLiteral("color: #c00000;") : QString());

    // Exact and likely duplicates left out alike: both are rows the ledger has already.
    QString summary = tr("将导入 %1 条，跳过 %2 条（其中与已有账目重复 %3 条）。")
                          .arg(m_plan.accepted.size())
                          .arg(m_plan.skipped.size())
                          .arg(SkippedDuplicateCount(m_plan));
    // A plain table without both required columns shows this request instead of counts.
    if (m_plan.kind == ImportKind::Plain && !IsUsableMapping(m_options.mapping))
        summary = tr("请为“发生时间”和“金额”各选一列。");
    m_summary->setText(summary);
    const int misread = int(m_plan.misreadLines.size());
    m_misread->setText(misread == 0 ? QString()
                                    : tr("有 %n 行读不出金额或收支（第 %1 行，红色），这些行不会导入；"
                                         "导入其余各行前会再问一次。",
                                         nullptr, misread)
                                          .arg(linesText(m_plan.misreadLines)));
    m_misread->setVisible(misread > 0);
    // Import is enabled only while at least one row would be written.
    m_import->setEnabled(!m_plan.accepted.isEmpty());
}
