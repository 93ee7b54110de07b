/*
 * Makes the debit/credit combo box, each item carrying its ImportKind as item data, preselected
 * from the recognised kind and shown only for a bank statement.
 */
#include "ui/data/statement_card_switch.h"

#include <QComboBox>
#include <QCoreApplication>

QComboBox* MakeStatementCardSwitch(QWidget* parent, ImportKind recognised,
                                   const std::function<void(ImportKind)>& changed) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("卡的种类"));
    box->addItem(QCoreApplication::translate("StatementCardSwitch", "按储蓄卡读取：收入为正，支出为负"),
                 int(ImportKind::BankDebit));
    box->addItem(QCoreApplication::translate("StatementCardSwitch", "按信用卡读取：消费为正，退款和还款为负"),
                 int(ImportKind::BankCredit));
    box->setToolTip(QCoreApplication::translate(
        "StatementCardSwitch", "程序按标题和列名判断是储蓄卡还是信用卡；判断错了可以在这里改"));
    // Any recognised kind other than BankCredit starts on the debit item.
    box->setCurrentIndex(recognised == ImportKind::BankCredit ? 1 : 0);
    box->setVisible(recognised == ImportKind::BankDebit || recognised == ImportKind::BankCredit);
    // Connected after the preselection, so setting it does not call changed; any later index
    // change does.
    QObject::connect(box, &QComboBox::currentIndexChanged, box,
                     [box, changed](int index) { changed(ImportKind(box->itemData(index).toInt())); });
    return box;
}
