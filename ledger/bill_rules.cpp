/*
 * Bill detection and reading that recognise no bill: each Is…Bill check answers false, each reader
 * returns an empty list or an empty summary, and the not-paid status list is one empty list kept
 * for the whole run.
 */
#include "ledger/bill_rules.h"

#include "ledger/ledger_import.h"

const QStringList& NotPaidStatuses() {
    static const QStringList statuses;
    return statuses;
}

bool IsAlipayBill(const QStringList&, const QList<csv::Row>&) {
    return false;
}
bool IsAlipayWebBill(const QStringList&, const QList<csv::Row>&) {
    return false;
}
bool IsWeChatBill(const QStringList&, const QList<csv::Row>&) {
    return false;
}
QList<ImportRow> ReadAlipayRows(const ImportSource&) {
    return {};
}
QList<ImportRow> ReadAlipayWebRows(const ImportSource&) {
    return {};
}
QList<ImportRow> ReadWeChatRows(const ImportSource&) {
    return {};
}
BillSummary ReadBillSummary(const ImportSource&) {
    return {};
}
