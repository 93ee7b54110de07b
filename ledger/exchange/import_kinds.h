#pragma once

#include "ledger/exchange/csv_format.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/book/money.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ImportSource;

// What kind of file an import reads. Plain is any table read through the column mapping; the
// others are files a payment app or a bank writes, read by their own rules.
enum class ImportKind { Plain, Alipay, AlipayWeb, WeChat, BankDebit, BankCredit, JingDong, Meituan };

// What one row of a file means before it is matched against the ledger and the other rows.
enum class RowMeaning {
    Entry,      // money that came in or went out: `entry` is what would be stored
    Refund,     // money back for a purchase; paired with it by the plan (`entry` is positive)
    Neutral,    // a move between the user's own money: neither income nor expense
    NotPaid,    // closed, failed or withdrawn: nothing moved (`status` says why)
    Refunded,   // a purchase whose own row says it was refunded in full: nothing moved
    Total,      // a summary or closing line of the file itself, not a transaction
    Unreadable, // no date, no amount...: `note` says why
    Foreign,    // an amount in another currency only: never stored (`note` says which)
};

// The payment apps' order numbers run to 64 characters at most; a longer one is no order
// number, and would only make pairing slow.
inline constexpr int kMaxOrderNumberChars = 128;

// One data row of a file as its kind's rules read it.
struct ImportRow {
    int line = 0; // line in the file (from 1)
    RowMeaning meaning = RowMeaning::Unreadable;
    LedgerEntry entry; // date yyyy-MM-dd, category 收入/支出, amount a positive plain number
    QString note;      // why a row is unreadable; shown as the reason
    QString status;    // the row's own status text, shown in the preview
    QString direction; // the file's own 收/支 text, to check the rows against the file's summary
    QString time;      // date and time as the file writes them, sortable: orders a refund after its purchase
    // For pairing a refund with its purchase; empty when the file has none ("/" counts as none)
    // or one longer than kMaxOrderNumberChars.
    QString orderNumber;    // 支付宝 交易订单号, 微信 交易单号
    QString merchantNumber; // 商家订单号 / 商户单号
    QString counterparty;   // 交易对方
    // The text a refund and its purchase share (支付宝: the purchase's 商品说明, a refund's without
    // its "退款-"); empty where the kind does not compare it.
    QString goods;
    // The file's own category of the row (支付宝 交易分类, 微信 交易类型); empty where it has none.
    QString billCategory;
    // How the row was paid as the file says (支付方式, 收/付款方式): which card or app.
    QString paymentMethod;
    // The amount as the file writes it, where the rules changed it (京东's 131.77(已退款89.84) is
    // stored as 41.93): what the file's own summary counts. Empty when it is the entry's amount.
    QString writtenAmount;
    // A row the file's row brings beside itself (a withdrawal's 服务费): not one of the file's
    // rows, so neither counted against its summary nor checked for its shape.
    bool derived = false;
    // A statement row whose balance is not the one before it plus its amount.
    bool offBalance = false;
    // A plain table's row whose amount or 收/支 could not be read: the mapping may be wrong.
    bool misread = false;
};

// The file's own count and sums from its preamble or closing lines, where it has them.
struct BillSummary {
    bool present = false;
    int count = -1; // 共N笔记录; -1 when not given
    struct Part {
        QString name; // 收入, 支出, 不计收支, 中性交易, 已收入...
        int count = 0;
        MoneySum amount;
    };
    QList<Part> parts;
};

// The rules of one kind of file. Adding a kind is one line in the table of import_kinds.cpp.
struct ImportKindRules {
    ImportKind kind;
    const char* name; // as the preview shows it: "支付宝账单"
    // True when the trimmed header (and the rows before it) are this kind's.
    bool (*recognise)(const QStringList& header, const QList<csv::Row>& preamble);
    // Every row after the header, in file order, one ImportRow each.
    QList<ImportRow> (*interpret)(const ImportSource& source);
    // The file's own summary; nullptr when the kind has none.
    BillSummary (*summary)(const ImportSource& source);
};

// The rules for a kind; nullptr for Plain.
const ImportKindRules* RulesForKind(ImportKind kind);
// The first kind whose rules recognise the file, Plain when none does.
ImportKind RecogniseKind(const ImportSource& source);
// True when some kind's rules know this header row (whatever stands above it): a bill whose
// columns the plain mapping does not know (美团's 实付金额) still has its header found.
bool IsKnownKindHeader(const QStringList& header);
// "支付宝账单", "微信支付账单", ...; empty for Plain.
QString ImportKindName(ImportKind kind);

// Helpers the rules share. A cell as the apps mean it: blanks and tabs around it dropped (both
// apps pad order numbers with a tab so that spreadsheets keep them as text).
QString TrimmedCell(const csv::Row& row, int column);
// The cell, or the empty text when it is only a placeholder ("/" or "-").
QString CellOrEmpty(const csv::Row& row, int column);
// Column positions by name in a trimmed header; -1 for a missing one.
QList<int> ColumnsNamed(const QStringList& header, const QStringList& names);
// True when every name is in the header.
bool HeaderHasAll(const QStringList& header, const QStringList& names);
