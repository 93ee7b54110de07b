/*
 * Builds Schedule values for tests from a kind, its own number and a first date written as ISO
 * text. Each helper starts from of(), which sets only kind and first, then fills the field or two
 * its kind uses; every other field stays as a default-constructed Schedule has it.
 */
#pragma once

// Schedules as tests write them: the kind, its number and the first date as text.

#include "ledger/setup/recurrence.h"

#include <QDate>
#include <QString>

namespace schedules {

// Text not in yyyy-MM-dd form gives an invalid QDate, which of() stores as first without any
// check.
inline QDate d(const char* text) {
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

inline Schedule of(Schedule::Kind kind, const char* first) {
    Schedule s;
    s.kind = kind;
    s.first = d(first);
    return s;
}

inline Schedule monthly(int day, const char* first) {
    Schedule s = of(Schedule::Kind::Monthly, first);
    s.day = day;
    return s;
}

inline Schedule weekly(int weekday, const char* first) {
    Schedule s = of(Schedule::Kind::Weekly, first);
    s.weekday = weekday;
    return s;
}

inline Schedule yearly(int month, int day, const char* first) {
    Schedule s = of(Schedule::Kind::Yearly, first);
    s.month = month;
    s.day = day;
    return s;
}

inline Schedule everyDays(int n, const char* first) {
    Schedule s = of(Schedule::Kind::EveryNDays, first);
    s.everyDays = n;
    return s;
}

} // namespace schedules
