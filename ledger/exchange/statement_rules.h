#pragma once

#include "ledger/book/ledger_entry.h"
#include "ledger/exchange/import_amount.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Bank statements as the banks hand them out for download: which columns hold what, how their
// dates and numbers are written, and what each row means for the ledger. Pure functions on
// texts, so that the import, the preview, the command line and the tests agree.
namespace statement {

// A debit account (储蓄卡: money in is income) or a credit card (信用卡: a positive amount is
// spending, a negative one a refund or a repayment).
enum class CardKind { Debit, Credit };

// How a statement writes its amounts.
enum class AmountShape {
    None,
    Signed,  // one column, + for one direction and − for the other
    InOut,   // two columns, money in and money out
    Flagged, // one unsigned column beside a 借/贷 column
};

// The columns of a statement's header row, each list in order of preference.
struct Layout {
    QList<int> dates;        // transaction or booking dates
    QList<int> postingDates; // used only when no other date is filled in the row
    AmountShape shape = AmountShape::None;
    int amount = -1;  // Signed, Flagged
    // Signed: every filled amount column, `amount` first. A row whose amount is in another
    // currency is read from the next one in yuan (交易金额 "USD 10.00" beside 入账金额 "CNY 72.35").
    QList<int> amounts;
    // For each column of the header: the column naming its currency (币种, 交易币种, Currency...),
    // kYuanByName when its own name says 人民币, -1 for none.
    QList<int> currencyOf;
    // The currency the header block names for the whole statement (币种：美元); empty for the yuan.
    QString blockCurrency;
    // A minus is money out whatever the card, as English statements write it.
    bool negativeIsOut = false;
    int moneyIn = -1; // InOut
    int moneyOut = -1;
    int flag = -1; // Flagged
    QList<int> counterparties;
    QList<int> summaries; // 摘要-type cells: the only ones that can make a row a move
    QList<int> places;    // where the card was used (交易场所): the shop behind a payment company
    bool hasBalance = false;
    int balance = -1; // the account's balance after the row
    bool hasTransactionDate = false; // a date column the card was used on, beside a posting date
};

inline constexpr int kYuanByName = -2;

// A header cell as the tables compare it: blanks gone, full-width brackets made plain, Latin
// letters small ("Posting Date" is "postingdate").
QString NormalisedName(QStringView name);

// True when a header row is a bank statement's: a date column, an amount shape, no 收/支
// column, and at least one column only statements have (a balance, a counterparty, a posting
// date, a 借贷 flag, two amount columns or a bank's own amount name). Plain tables such as
// "日期, 摘要, 金额" stay with the ordinary column mapping.
bool IsStatementHeader(const QStringList& header);

// The columns of a statement header, the amount shape not yet chosen: enough to decide the kind.
Layout HeaderColumns(const QStringList& header);
// The layout of a statement header. The amount shape is the first of the tables' shapes whose
// columns hold something in `rows`: a column only ever blank or "-" is passed over for the next.
// False when no shape has a filled column.
bool FindLayout(const QStringList& header, const QList<QStringList>& rows, Layout& layout);

// The month a statement covers, from its title or preamble ("…对账单（2024年01月）").
struct StatementMonth {
    int year = 0;
    int month = 0;
    bool isValid() const { return year > 0 && month >= 1 && month <= 12; }
};
// `lines` are the preamble's lines (the cells of each line joined). A month written alone wins
// over one inside a full date ("2024年01月19日"); among several, the latest.
StatementMonth FindStatementMonth(const QStringList& lines);
// 信用卡 or "credit card" in the title.
bool TitleSaysCredit(const QStringList& lines);

// What the lines above the table say of the account (账户户名：张三, 账号：6222…1234, 币种：人民币).
struct HeaderBlock {
    QString holderName; // the account holder's name, as written
    QString cardDigits; // the last four digits of the card or account number
    QString currency;   // another currency than the yuan; empty for the yuan or none named
};
// `rows` are the preamble's rows, cell by cell. A name may follow its key in the same cell
// ("户名：张三", several to a cell) or stand in the next one ("户名", "张三").
HeaderBlock ReadHeaderBlock(const QList<QStringList>& rows);
// True for no currency at all, or the yuan however written (人民币, CNY, RMB, ¥...).
bool IsYuan(QStringView currency);

// Credit when the title says 信用卡, or a posting date stands beside a transaction date and no
// balance column is there; otherwise debit.
CardKind DecideKind(const Layout& layout, bool titleSaysCredit);

// A cell with nothing in it: blank, "-" or "/".
bool IsBlankCell(QStringView cell);
// yyyy-MM-dd, yyyy/MM/dd, yyyyMMdd (each with or without a time after a blank) and MM/dd, whose
// year comes from `month`: a month after the statement's month belongs to the year before. Also
// as English statements write them: MM/dd/yyyy (dd/MM/yyyy when the first number is past 12),
// "05 Jan 2024", "05-Jan-2024" and "Jan 5, 2024".
bool ReadDate(QStringView text, const StatementMonth& month, QDate& date);
// "1,234.00", "+12.5", "−3.00", "8,000.00(CN)", "¥5", "CNY 12.00" → a plain signed decimal
// ("-3.00"); a DR (借) written with it gives a minus ("250.00 DR" → "-250.00"). False for any
// other letters ("1.5E3").
bool ReadAmount(QStringView text, QString& amount);
// The same, the number as written and the direction apart (never both a minus and a direction).
bool ReadAmount(QStringView text, QString& amount, AmountDirection& direction);

// What one row of a statement stands for.
enum class Meaning {
    Entry,   // 收入 or 支出
    Refund,  // 支出 with a negative amount: it lowers the expense
    Move,    // between the user's own money: neither income nor expense
    Total,   // the bank's own total (合计, 人民币合计): no entry
    Skipped, // empty, no date, amount unreadable
    Foreign, // an amount in another currency only: never stored as yuan
};

struct RowMeaning {
    Meaning meaning = Meaning::Skipped;
    // Entry, Refund, Move: the amount always without a sign (a refund is stored negative, a
    // move's amount is what moved).
    LedgerEntry entry;
    QString counterparty; // from a counterparty column only, for pairing a refund with its purchase
    bool moneyIn = false; // the money came into the account (or onto the card), as the bank wrote it
    const char* skipReason = nullptr;
    QString totalText; // Total: the row's filled cells, as the bank wrote them
    // Foreign: the currency and the amount as written ("USD", "10.00"); `entry` has no amount.
    QString currency;
    QString foreignAmount;
};

// True when the row's first filled cell starts with 合计 or 人民币合计: the bank's own total
// when the row has no date.
bool IsTotalRow(const QStringList& fields);

// The words in a 摘要-type cell that make a row a move; 退款 that makes a debit row a refund.
const QStringList& MoveWords();
// The words of a transfer (转账, 汇款, 网银转入...): a move when its counterparty is the holder.
const QStringList& TransferWords();

// `holderName`, from the header block, makes a transfer to or from that name a move.
RowMeaning ReadRow(const Layout& layout, CardKind kind, const StatementMonth& month,
                   const QStringList& fields, const QString& holderName = QString());

// The category a move is stored under when the user imports it anyway.
inline constexpr char kNeutralCategory[] = "不计收支";
// What the preview and the command line call each kind.
inline constexpr char kDebitName[] = "储蓄卡";
inline constexpr char kCreditName[] = "信用卡";
const char* KindName(CardKind kind);

} // namespace statement
