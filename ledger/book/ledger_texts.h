#pragma once

#include <QCoreApplication>
#include <QString>

// The ledger's own texts that people see: the categories, why an import skips a row, the
// statistics' label for an unreadable date.

// Category texts as the file and the list hold them (combo item 0 and 1).
inline constexpr char kIncome[] = QT_TRANSLATE_NOOP("LedgerTexts", "收入");
inline constexpr char kExpense[] = QT_TRANSLATE_NOOP("LedgerTexts", "支出");
// Rows with this reason are bookkeeping notes, not money moving: they stay out of every total.
inline constexpr char kBookkeepingReason[] = "记帐";

// The reasons a row is skipped, as the preview and the command line show them.
inline constexpr char kSkipEmptyLine[] = QT_TRANSLATE_NOOP("LedgerTexts", "空行");
inline constexpr char kSkipNoDate[] = QT_TRANSLATE_NOOP("LedgerTexts", "没有可识别的日期");
inline constexpr char kSkipBadAmount[] = QT_TRANSLATE_NOOP("LedgerTexts", "金额不是数字");
inline constexpr char kSkipTooManyDigits[] = QT_TRANSLATE_NOOP("LedgerTexts", "金额位数过多");
inline constexpr char kSkipDuplicate[] = QT_TRANSLATE_NOOP("LedgerTexts", "与已有账目重复");
inline constexpr char kSkipUnstorable[] = QT_TRANSLATE_NOOP("LedgerTexts", "含有无法保存的字符");

// The row label of the entries whose date cannot be read.
inline constexpr char kUnreadableDateLabel[] = QT_TRANSLATE_NOOP("LedgerTexts", "日期无法识别");

// A text above in the interface's language. The constants themselves stay the stored and compared
// forms: the file, the export and every comparison keep the Chinese.
inline QString LedgerText(const char* source) {
    return QCoreApplication::translate("LedgerTexts", source);
}

// How a stored kind or category shows: the program's own words (收入, 支出, the import's
// 不计收支, 未分类) in the interface's language, anything else exactly as stored.
QString ShownWord(const QString& stored);

// A column title from the file's field name: the five names the program creates in the
// interface's language, any other name as the file has it.
QString ShownFieldName(const QString& stored);
