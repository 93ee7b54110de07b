#pragma once

#include "ledger/exchange/import_kinds.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/setup/ledger_setup.h"
#include "ledger/book/money.h"

#include <QList>
#include <QString>

#include <optional>

// The preview's groups: what the import does with each row of the file.
enum class ImportGroup {
    Import,          // 将导入
    NotPaid,         // 已关闭/失败
    RefundNetted,    // 退款已抵扣: a refund taken off its purchase, or a purchase refunded in full
    UnpairedRefund,  // 退款（原购买不在本文件）: stored as a negative 支出 when chosen
    Neutral,         // 不计收支: stored with that category when chosen
    Duplicate,       // 重复: equal in all five texts to an existing entry
    LikelyDuplicate, // 可能重复: same category and amount, date within 3 days
    Unreadable,      // 无法读取
    Foreign,         // 外币，未导入: an amount in another currency only, never stored as yuan
};
inline constexpr int kImportGroupCount = 9;
QString ImportGroupName(ImportGroup group);

// One row of the file with what the import does with it.
struct PlannedRow {
    int line = 0;
    ImportGroup group = ImportGroup::Unreadable;
    LedgerEntry entry; // what would be stored (net amount, placeholders replaced); empty when nothing
    QString reason;    // shown beside the line: the status, the duplicate's entry, why unreadable
    int matchedEntry = -1; // for a likely duplicate: the index in `existing` it matches
    ImportGroup origin = ImportGroup::Import; // for a likely duplicate: its group otherwise
    // For a row whose amount changed: the lines of the refunds taken off it.
    QList<int> refundLines;
    // The file's own category of an entry row (an index into ImportPlan::billCategories), -1 for
    // none: refunds, neutral moves and rows of files without one give none.
    int billCategory = -1;
    // A statement row its own balance column contradicts: the amount may be read wrong.
    bool offBalance = false;
    // Where the row comes from: the app ("支付宝", "微信", "京东", "美团"), the bank and card of a
    // statement ("招商银行(1234)"), empty for a plain table. The same for every row of a file.
    QString source;
    // How the row says it was paid (支付方式, 收/付款方式); empty when the file does not say.
    QString paymentMethod;
    // A plain table's row whose amount or 收/支 the mapping could not read.
    bool misread = false;
};

// The tick boxes of the preview and the options of the command line.
struct ImportChoices {
    bool neutral = false;          // import moves between the user's own money (--with-neutral)
    bool likelyDuplicates = false; // import likely duplicates (--with-likely-duplicates)
    bool unpairedRefunds = true;   // import refunds whose purchase is not in the file
};

// How a file is to be read: by its kind's rules, or as a plain table with this mapping.
struct ImportOptions {
    bool plainTable = false; // 按普通表格导入: the kind's rules off, the mapping on
    ImportMapping mapping{}; // used for Plain files and plainTable
    ImportChoices choices;
    // The kind as the user set it (储蓄卡 or 信用卡 for a statement), instead of the recognised one.
    std::optional<ImportKind> kind;
    // The ledger's categories and rules. With them the bill's own categories become rules for the
    // reasons that have none, and every row shows its category; without (a ledger whose file has
    // no room for rules yet) nothing is categorised.
    std::optional<LedgerSetup> setup;
    // Where each existing entry came from (see PlannedRow::source), parallel to the entries the
    // plan is made against; a missing or empty source is not known and matches as any would.
    QStringList existingSources;
};

struct ImportPlan {
    ImportKind kind = ImportKind::Plain; // as read (Plain when plainTable was asked)
    QList<PlannedRow> rows;              // every row after the header, in file order
    BillSummary summary;                 // the file's own, when it has one
    int rowsRead = 0;                    // transactions read (not closing lines), to check it
    // Beside each part of the summary, what the rows read give for it (count -1: not compared).
    QList<BillSummary::Part> readParts;
    // Rows whose number of fields differs from the header's: where a row was split or merged.
    QList<int> oddLines;
    // Statement rows whose balance is not the one before plus their amount, in file order.
    QList<int> offBalanceLines;
    // A plain table's rows whose amount or 收/支 could not be read, in file order: the import asks
    // before it writes the others.
    QList<int> misreadLines;
    // From the lines above the table (账户户名：张三, 卡号：…1234); empty when not given.
    QString holderName;
    QString cardDigits;

    // What the choices make of rows; refreshed by ApplyChoices without planning again.
    ImportChoices choices;
    QList<LedgerEntry> accepted; // in file order, as they will be stored
    QList<int> acceptedLines;
    QStringList acceptedSources; // parallel to accepted: where each came from
    QStringList existingSources; // as the options gave them, for planning the file again
    QList<SkippedRow> skipped; // in file order
    MoneySum income;           // what accepted adds to the totals
    MoneySum expense;

    // As the options gave it; the rules below are made against it.
    std::optional<LedgerSetup> setup;
    QStringList billCategories; // each distinct category text of the file once
    // The exact-reason rules the accepted rows bring from the bill's own categories, not yet
    // numbered (ids 0); refreshed with the choices.
    QList<CategoryRule> newRules;
};

// Reads every row by the file's rules, pairs refunds with purchases, matches exact and then
// likely duplicates against existing, and applies options.choices. Never quadratic: the ledger
// is indexed by amount and category.
ImportPlan PlanImport(const ImportSource& source, const ImportOptions& options,
                      const QList<LedgerEntry>& existing);
// A plain table with this mapping, the default choices.
ImportPlan PlanImport(const ImportSource& source, const ImportMapping& mapping,
                      const QList<LedgerEntry>& existing);
// Options for a file as found: its kind's rules when it is a bill, else the detected mapping.
ImportOptions DefaultImportOptions(const ImportSource& source);

// Fills accepted, acceptedLines, skipped, income, expense and newRules from rows and choices.
void ApplyChoices(ImportPlan& plan, const ImportChoices& choices);
// True when the choices take the row in.
bool IsChosenRow(const PlannedRow& row, const ImportChoices& choices);
// The rows skipped because the ledger has them already: exact and likely duplicates alike (a
// likely one counts only while the choices leave it out).
int SkippedDuplicateCount(const ImportPlan& plan);
// How many of the plan's rows are in the group.
int RowsInGroup(const ImportPlan& plan, ImportGroup group);
// "另有 N 条外币记录未导入。" beside the totals; empty when every row is in yuan.
QString ForeignRowsNote(const ImportPlan& plan);
