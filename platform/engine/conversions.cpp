/*
 * Converts between the program's QString text and the GB18030 bytes of the ledger file, and turns
 * numbers, field values and dates into text and back. Pure-ASCII input takes a Latin-1 shortcut,
 * and everything else goes through one thread-local encoder or decoder. Reading is lenient:
 * unreadable numbers give 0. Both date readers share one regular expression, and tryTextToDate
 * first tries a fixed-position yyyy-MM-dd check.
 */
#include "platform/engine/conversions.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <charconv>
#include <cmath>

namespace conv {
namespace {

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// GB18030 is stateless, so one converter per thread can serve every call.
QStringEncoder& encoder() {
    thread_local QStringEncoder e("GB18030", QStringConverter::Flag::Stateless);
    return e;
}

QStringDecoder& decoder() {
    thread_local QStringDecoder d("GB18030", QStringConverter::Flag::Stateless);
    return d;
}

} // namespace

QByteArray textToBytes(QStringView text) {
    // ASCII gives the same single bytes in Latin-1 and GB18030, so this path skips the converter.
    if (isAscii(text))
        return text.toLatin1();
    return encoder().encode(text);
}

QString bytesToText(const QByteArray& bytes) {
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    return decoder().decode(bytes);
}

// Encodes the whole text just to count it; for example "ab中" gives 4 (1 + 1 + 2).
int byteLength(QStringView text) {
    return int(textToBytes(text).size());
}

// A high surrogate must be followed by a low one, which is then skipped. A lone low surrogate, or
// a high one at the end, gives false. Empty text passes.
bool isStorableText(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

QString valueToText(qint64 value) {
    return QString::number(value);
}

QString valueToText(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    QString text = QString::number(value, 'f', 2);
    if (text == QLatin1String("-0.00")) // a tiny negative rounds to zero, not to "minus zero"
        text.remove(0, 1);
    return text;
}

QString valueToText(const FieldValue& value) {
    // Type 0 marks an absent value, which prints as empty text whatever its bytes hold.
    if (value.type == 0)
        return {};
    return bytesToText(value.bytes);
}

QString valueToText(const QDateTime& value) {
    if (!value.isValid())
        return {};
    const QTime t = value.time();
    // Exactly midnight is taken as having no time of day, so a time entered as 00:00:00 also
    // prints as the date alone.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0 && t.msec() == 0)
        return value.toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double textToNumber(QStringView text) {
    // For example, "  -12.5kg" skips the blanks, takes the sign, collects "12.5" and returns
    // -12.5. "7." keeps only "7", because no digit follows the point. ".5" becomes "0.5", and a
    // lone "-" gives 0.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Collect the digits, and a point only when digits follow it.
    std::string number;
    while (i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9')
        number.push_back(char(text[i++].unicode()));
    if (i + 1 < text.size() && text[i] == u'.' && text[i + 1].unicode() >= '0' &&
        text[i + 1].unicode() <= '9') {
        number.push_back('.');
        ++i;
        while (i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9')
            number.push_back(char(text[i++].unicode()));
    }
    if (number.empty())
        return 0.0;
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc())
        return 0.0; // out of range: an absurd amount counts as nothing rather than as infinity
    return negative ? -value : value;
}

namespace {

const QRegularExpression& dateForm() {
    // Each separator is chosen on its own, so "2024/3-7" matches as well. The time follows blanks
    // or a T, and its seconds are optional.
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{4})\s*(?:-|/|年)\s*(\d{1,2})\s*(?:-|/|月)\s*(\d{1,2})\s*日?)"
        R"((?:(?:\s+|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    return form;
}

// Quick test of the common stored form yyyy-MM-dd, without the regular expression.
bool readIsoDate(QStringView text, QDate& date) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < lengths[k]; ++i) {
            const char16_t c = text[starts[k] + i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            parts[k] = parts[k] * 10 + (c - u'0');
        }
    // QDate rejects a day such as 2023-02-30, and the regular expression then rejects it too.
    const QDate d(parts[0], parts[1], parts[2]);
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

} // namespace

bool tryTextToDate(QStringView text, QDate& date) {
    if (readIsoDate(text, date))
        return true;
    const QRegularExpressionMatch m = dateForm().match(text);
    if (!m.hasMatch())
        return false;
    // Any time of day the expression matched is ignored here.
    const QDate d(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

QDateTime textToDateTime(QStringView text) {
    const QRegularExpressionMatch m = dateForm().match(text);
    const QDateTime unreadable(kUnreadableDate, QTime(0, 0));
    if (!m.hasMatch())
        return unreadable;
    const QDate date(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    if (!date.isValid())
        return unreadable;
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        time = QTime(m.capturedView(4).toInt(), m.capturedView(5).toInt(),
                     m.hasCaptured(6) ? m.capturedView(6).toInt() : 0);
        // An impossible time such as 25:00 keeps the readable date at midnight rather than making
        // the whole value unreadable.
        if (!time.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    return QDateTime(date, time);
}

QDateTime datePart(const QDateTime& value) {
    return QDateTime(value.date(), QTime(0, 0));
}

} // namespace conv
