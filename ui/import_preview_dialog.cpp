/*
 * Shows what an import would do and lets the column mapping be changed first. The constructor
 * starts from DetectMapping over the file header and builds the source label, one combo box per
 * ledger field, the preview table, the skipped list and the buttons. It then calls replan, which
 * reruns PlanImport over the source, the mapping and the existing entries, and refreshes the
 * table, the skipped list, the summary and the Import button. Every combo box change, whether from
 * the user or from setMapping, stores the new column and replans. The dialog keeps references to
 * the source and the existing entries, so both must outlive it.
 */
#include "ui/import_preview_dialog.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

// The skipped rows can be the whole file (a bill imported twice), so they are shown through a
// model over the plan instead of one widget item per cell.
class SkippedRowsModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model does not own the list; the reset makes the view drop its rows and read them again
    // from the new pointer, or show none when it is null.
    void setRows(const QList<SkippedRow>* rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: the children of any index have no rows, and no list means no rows.
        return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || !m_rows)
            return {};
        const SkippedRow& row = (*m_rows)[index.row()];
        // Column 0 shows the file line of the skipped row, and column 1 the reason it was skipped.
        return index.column() == 0 ? QVariant(QString::fromUtf8("第 %1 行").arg(row.line))
                                   : QVariant(row.reason);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? QString::fromUtf8("行号") : QString::fromUtf8("跳过原因");
    }

private:
    const QList<SkippedRow>* m_rows = nullptr;
};

namespace {

QString separatorName(QChar separator) {
    // Any separator other than a tab is named as a comma.
    return separator == u'\t' ? QString::fromUtf8("制表符") : QString::fromUtf8("逗号");
}

// Where the rows come from: the file, its encoding, separator and header.
QLabel* sourceLabel(const ImportSource& source, QWidget* parent) {
    // Three lines: first the path with the platform's separators; then the encoding, separator and
    // header line number; then the header cells joined.
    auto* about = new QLabel(QString::fromUtf8("文件：%1\n编码：%2　分隔符：%3　标题行：第 %4 行\n%5")
                                 .arg(QDir::toNativeSeparators(source.path), source.encoding,
                                      separatorName(source.separator), QString::number(source.headerLine),
                                      source.header.join(QString::fromUtf8("，"))),
                             parent);
    // Plain text, so a file name or header cell that looks like markup is shown as written.
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    about->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return about;
}

} // namespace

// m_mapping is set in the initialiser before buildMappingGroup runs, since the boxes take their
// first selection from it.
ImportPreviewDialog::ImportPreviewDialog(const ImportSource& source, const QList<LedgerEntry>& existing,
                                         QWidget* parent)
    : QDialog(parent), m_source(source), m_existing(existing), m_mapping(DetectMapping(source.header)) {
    setObjectName(QStringLiteral("导入预览对话框"));
    setWindowTitle(QString::fromUtf8("导入预览"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceLabel(source, this));
    layout->addWidget(buildMappingGroup());

    layout->addWidget(
        new QLabel(QString::fromUtf8("将要导入的前 %1 行（按保存后的样子）：").arg(kPreviewRows), this));
    layout->addWidget(buildPreviewTable(), 2);
    layout->addWidget(new QLabel(QString::fromUtf8("将被跳过的行："), this));
    layout->addWidget(buildSkippedList(), 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("导入摘要"));
    layout->addWidget(m_summary);
    layout->addWidget(buildButtons());

    resize(760, 600);
    // replan comes last because it writes to the preview table, the skipped model, the summary
    // label and the Import button, all made above.
    replan();
}

// One combo box per ledger field, listing the file's columns; a change plans the import again.
QGroupBox* ImportPreviewDialog::buildMappingGroup() {
    auto* mappingGroup = new QGroupBox(QString::fromUtf8("各项取自文件的哪一列"), this);
    auto* form = new QFormLayout(mappingGroup);
    for (int c = 0; c < kLedgerColumnCount; ++c) {
        const auto field = static_cast<LedgerColumn>(c);
        auto* box = new QComboBox(mappingGroup);
        box->setObjectName(QString::fromUtf8("映射组合框") + QString::number(c + 1));
        // Item data is the file column: -1 for none and h for the file's column h+1, so a box's
        // index is always its file column plus one; file column 2 sits at index 3.
        box->addItem(QString::fromUtf8("（无）"), -1);
        for (qsizetype h = 0; h < m_source.header.size(); ++h)
            box->addItem(QString::fromUtf8("第 %1 列：%2").arg(h + 1).arg(m_source.header[h]), int(h));
        // Set before the connect below, so building the boxes runs no replan.
        box->setCurrentIndex(m_mapping[c] + 1);
        const QString name = LedgerFieldName(field);
        box->setAccessibleName(name);
        auto* label = new QLabel(name + QString::fromUtf8("："), mappingGroup);
        label->setBuddy(box);
        form->addRow(label, box);
        m_boxes[c] = box;
        connect(box, &QComboBox::currentIndexChanged, this, [this, c](int index) {
            // Stores the item's data rather than its index, so the none item becomes -1 and the
            // third item becomes file column 1.
            m_mapping[c] = m_boxes[c]->itemData(index).toInt();
            replan();
        });
    }
    return mappingGroup;
}

QTableWidget* ImportPreviewDialog::buildPreviewTable() {
    // One column more than the ledger fields, because column 0 holds the file line number.
    m_preview = new QTableWidget(0, kLedgerColumnCount + 1, this);
    m_preview->setObjectName(QStringLiteral("导入预览表"));
    QStringList headers{QString::fromUtf8("行号")};
    for (int c = 0; c < kLedgerColumnCount; ++c)
        headers.append(LedgerFieldName(static_cast<LedgerColumn>(c)));
    m_preview->setHorizontalHeaderLabels(headers);
    m_preview->verticalHeader()->hide();
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->setAccessibleName(QString::fromUtf8("将要导入的行"));
    return m_preview;
}

QTreeView* ImportPreviewDialog::buildSkippedList() {
    m_skippedModel = new SkippedRowsModel(this);
    m_skipped = new QTreeView(this);
    m_skipped->setObjectName(QStringLiteral("跳过列表"));
    m_skipped->setRootIsDecorated(false);
    m_skipped->setUniformRowHeights(true);
    m_skipped->setModel(m_skippedModel);
    m_skipped->setAccessibleName(QString::fromUtf8("将被跳过的行"));
    return m_skipped;
}

QDialogButtonBox* ImportPreviewDialog::buildButtons() {
    auto* buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(QString::fromUtf8("导入"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("导入按钮"));
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

ImportPreviewDialog::~ImportPreviewDialog() = default;

void ImportPreviewDialog::setMapping(LedgerColumn field, int fileColumn) {
    // Goes through the combo box so the change takes the user's path; choosing the column that is
    // already selected emits no signal and replans nothing.
    m_boxes[columnIndex(field)]->setCurrentIndex(fileColumn + 1);
}

void ImportPreviewDialog::replan() {
    // The model lets go of the old skipped list before PlanImport replaces the plan it points
    // into.
    m_skippedModel->setRows(nullptr);
    m_plan = PlanImport(m_source, m_mapping, m_existing);
    m_skippedModel->setRows(&m_plan.skipped);

    // At most kPreviewRows rows are shown: 55 accepted rows show 20, and three show three.
    const int shown = int(std::min<qsizetype>(m_plan.accepted.size(), kPreviewRows));
    m_preview->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const LedgerEntry& e = m_plan.accepted[r];
        // acceptedLines runs parallel to accepted and gives each row's line in the file.
        m_preview->setItem(r, 0, new QTableWidgetItem(QString::number(m_plan.acceptedLines[r])));
        for (int c = 0; c < kLedgerColumnCount; ++c)
            m_preview->setItem(r, c + 1, new QTableWidgetItem(e.text(static_cast<LedgerColumn>(c))));
    }
    m_preview->resizeColumnsToContents();
    m_skipped->resizeColumnToContents(0);

    qsizetype duplicates = 0;
    // Duplicates are counted by matching each skip reason against kSkipDuplicate.
    for (const SkippedRow& s : m_plan.skipped)
        duplicates += s.reason == QString::fromUtf8(kSkipDuplicate);
    QString summary = QString::fromUtf8("将导入 %1 条，跳过 %2 条（其中与已有账目重复 %3 条）。")
                          .arg(m_plan.accepted.size())
                          .arg(m_plan.skipped.size())
                          .arg(duplicates);
    // Without a column for both the date and the amount, a request to pick them replaces the
    // counts.
    if (!IsUsableMapping(m_mapping))
        summary = QString::fromUtf8("请为“发生时间”和“金额”各选一列。");
    m_summary->setText(summary);
    // Import stays disabled while no row would be accepted, whatever the summary says.
    m_import->setEnabled(!m_plan.accepted.isEmpty());
}
