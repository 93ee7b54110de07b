#pragma once

// The ledger's own texts that people see: the categories, why an import skips a row, the
// statistics' label for an unreadable date.

// Category texts as the file and the list hold them (combo item 0 and 1).
inline constexpr char kIncome[] = "收入";
inline constexpr char kExpense[] = "支出";
// Rows with this reason are bookkeeping notes, not money moving: they stay out of every total.
inline constexpr char kBookkeepingReason[] = "记帐";

// The reasons a row is skipped, as the preview and the command line show them.
inline constexpr char kSkipEmptyLine[] = "空行";
inline constexpr char kSkipNoDate[] = "没有可识别的日期";
inline constexpr char kSkipBadAmount[] = "金额不是数字";
inline constexpr char kSkipTooManyDigits[] = "金额位数过多";
inline constexpr char kSkipDuplicate[] = "与已有账目重复";
inline constexpr char kSkipUnstorable[] = "含有无法保存的字符";

// The row label of the entries whose date cannot be read.
inline constexpr char kUnreadableDateLabel[] = "日期无法识别";
