#pragma once

#include "platform/engine/field_types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

// The value conversions of the program. Text lives as QString inside the program and as
// GB18030 bytes in the ledger file (GBK-compatible, yet lossless for all of Unicode).
namespace conv {

QByteArray textToBytes(QStringView text);
QString bytesToText(const QByteArray& bytes);
// Length of the text in GB18030 bytes; a Chinese character counts 2.
int byteLength(QStringView text);
// False for text that cannot be stored as it stands (a lone surrogate).
bool isStorableText(QStringView text);

QString valueToText(qint64 value);
// Two decimals, as money is written: 30.50, 5.00, -25.50. Never an exponent, nan or inf.
QString valueToText(double value);
QString valueToText(const FieldValue& value);
// yyyy-MM-dd for a date without time of day, otherwise yyyy-MM-dd HH:mm:ss.
QString valueToText(const QDateTime& value);

// Locale-independent: leading blanks skipped, then the longest prefix of an optional sign,
// digits and an optional point with digits. Anything else gives 0.
double textToNumber(QStringView text);

// Reads yyyy-MM-dd, yyyy年M月d日 and yyyy/M/d, each with or without a time of day.
// Unreadable text yields kUnreadableDate, never an invalid value.
QDateTime textToDateTime(QStringView text);
// The same reading, but tells unreadable text apart: false leaves date untouched. Statistics and
// filters need this, so an unreadable date is never taken for 2000-01-01.
bool tryTextToDate(QStringView text, QDate& date);
QDateTime datePart(const QDateTime& value);

inline const QDate kUnreadableDate{2000, 1, 1};

} // namespace conv
