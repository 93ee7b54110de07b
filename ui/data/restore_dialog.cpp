/*
 * Builds one row per backup copy, in the order given, and makes the first row current so 恢复 works
 * at once. Activating a row and pressing 恢复 both go through acceptCurrent, which maps the current
 * row back to m_copies by index. The other-file button asks pickOtherFile instead. m_chosen is set
 * only just before accept, so a rejected dialog leaves chosenPath empty.
 */
#include "ui/data/restore_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One backup: when it was taken, how many entries it holds (if that can be seen without its
// password), and whether it has one.
void addCopyRow(QTreeWidget* list, const BackupCopy& copy) {
    // One of three texts: 已损坏 for an unreadable copy, the number when entryCount is zero or more,
    // and otherwise a note that the password is needed; a negative count is read as unknown.
    QString count;
    if (!copy.readable)
        count = QCoreApplication::translate("RestoreDialog", "已损坏");
    else if (copy.entryCount >= 0)
        count = QString::number(copy.entryCount);
    else
        count = QCoreApplication::translate("RestoreDialog", "输入密码后可见");
    // The ledger a restore replaced is told apart: restoring it is how a restore is undone.
    auto* item = new QTreeWidgetItem(
        list, {copy.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), count,
               copy.isProtected ? QCoreApplication::translate("RestoreDialog", "有密码")
                                : QCoreApplication::translate("RestoreDialog", "无密码"),
               copy.beforeRestore ? QCoreApplication::translate("RestoreDialog", "恢复前的账本")
                                  : QCoreApplication::translate("RestoreDialog", "自动备份")});
    // The count column is right-aligned so numbers line up; the full path appears only as the
    // tooltip of the time column.
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(0, copy.path);
}

} // namespace

RestoreDialog::RestoreDialog(const QList<BackupCopy>& copies, QWidget* parent)
    : QDialog(parent), m_copies(copies) {
    setObjectName(QStringLiteral("恢复对话框"));
    setWindowTitle(tr("从备份恢复"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(copies.isEmpty() ? tr("还没有自动备份。可以选择其他账本文件来恢复。")
                                    : tr("选择一份备份，用它替换当前账本（替换前会先备份当前账本）："),
                   this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("备份列表"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("备份时间"), tr("账目条数"), tr("密码"), tr("说明")});
    m_list->setAccessibleName(tr("备份列表"));
    for (const BackupCopy& copy : copies)
        addCopyRow(m_list, copy);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With no copies, nothing is current and 恢复 stays disabled, leaving the other-file button and
    // 取消.
    if (!copies.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { acceptCurrent(); });
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(tr("恢复"), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("恢复按钮"));
    m_restore->setEnabled(!copies.isEmpty());
    m_other = buttons->addButton(tr("选择其他账本文件…"), QDialogButtonBox::ActionRole);
    m_other->setObjectName(QStringLiteral("其他账本按钮"));
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(m_restore, &QPushButton::clicked, this, [this] { acceptCurrent(); });
    connect(m_other, &QPushButton::clicked, this, [this] {
        // An unset pickOtherFile and a cancelled picker both give an empty path, which leaves the
        // dialog open.
        const QString path = pickOtherFile ? pickOtherFile() : QString();
        if (path.isEmpty())
            return;
        m_chosen = path;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(600, 320);
}

void RestoreDialog::acceptCurrent() {
    // Rows were added in m_copies order and nothing here sorts them, so a row's index is its
    // copy's index; with no current item this gives -1 and nothing happens.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_copies.size())
        return;
    m_chosen = m_copies[row].path;
    accept();
}
