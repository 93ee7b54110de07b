#pragma once

#include "ledger/exchange/import_kinds.h"

// The rules of the payment apps' bills: 支付宝 (the app's CSV and the older web download),
// 微信支付, 京东 and 美团. Each reads rows into ImportRow; pairing and duplicates are the plan's.
// A row's reason is who was paid or who paid, its remark the goods and the memo (counterparty.h).

// The statuses under which the payment did not take place: such rows cost nothing.
const QStringList& NotPaidStatuses();

bool IsAlipayBill(const QStringList& header, const QList<csv::Row>& preamble);
bool IsAlipayWebBill(const QStringList& header, const QList<csv::Row>& preamble);
bool IsWeChatBill(const QStringList& header, const QList<csv::Row>& preamble);
bool IsJingDongBill(const QStringList& header, const QList<csv::Row>& preamble);
bool IsMeituanBill(const QStringList& header, const QList<csv::Row>& preamble);

QList<ImportRow> ReadAlipayRows(const ImportSource& source);
QList<ImportRow> ReadAlipayWebRows(const ImportSource& source);
QList<ImportRow> ReadWeChatRows(const ImportSource& source);
QList<ImportRow> ReadJingDongRows(const ImportSource& source);
QList<ImportRow> ReadMeituanRows(const ImportSource& source);

// 共N笔记录 (美团: 共N笔交易) and the lines like 收入：3笔 120.00元, from the rows before the header (and,
// for the older web download, the closing lines after the data).
BillSummary ReadBillSummary(const ImportSource& source);
