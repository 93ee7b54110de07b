/*
 * Turns a Schedule into dates by numbering its occurrences from 0. firstOccurrence finds
 * occurrence 0, the first matching day on or after the first day. OccurrenceAt steps k months,
 * weeks, years or gaps from it and ignores the end. withinEnd applies the end (lastDay, times).
 * DueOccurrences and NextOccurrence walk k upward from 0 until the end, today or kMaxSteps stops
 * them, passing over dates already settled.
 */
#include "ledger/setup/recurrence.h"

namespace {

// The day in that month, moved to the month's last day when the month is shorter.
QDate clampedDay(int year, int month, int day) {
    // Day 1 checks that the year and month exist; outside QDate's range this gives an invalid
    // date, which every caller treats as no occurrence.
    const QDate start(year, month, 1);
    if (!start.isValid())
        return {};
    return QDate(year, month, std::min(day, start.daysInMonth()));
}

// Occurrence 0 of each kind: the first matching day on or after the first date.
QDate firstOccurrence(const Schedule& s) {
    switch (s.kind) {
    case Schedule::Kind::Monthly: {
        const QDate here = clampedDay(s.first.year(), s.first.month(), s.day);
        if (here >= s.first)
            return here;
        const QDate next = s.first.addMonths(1);
        return clampedDay(next.year(), next.month(), s.day);
    }
    case Schedule::Kind::Weekly:
        // Days forward to the wanted weekday, 0 when the first day already is one: first on a
        // Wednesday (3) with weekday 1 gives (1 - 3 + 7) % 7 = 5, the next Monday.
        return s.first.addDays((s.weekday - s.first.dayOfWeek() + 7) % 7);
    case Schedule::Kind::Yearly: {
        const QDate here = clampedDay(s.first.year(), s.month, s.day);
        return here >= s.first ? here : clampedDay(s.first.year() + 1, s.month, s.day);
    }
    case Schedule::Kind::EveryNDays:
        break;
    }
    return s.first;
}

bool withinEnd(const Schedule& s, qint64 k, QDate date) {
    if (!date.isValid())
        return false;
    // k counts from 0, so times 3 lets k be 0, 1 and 2 through; times 0 lets none through.
    if (s.times && k >= *s.times)
        return false;
    return !s.lastDay || date <= *s.lastDay;
}

// Far past any sensible schedule; keeps a hostile or mistyped template from looping for ever.
constexpr qint64 kMaxSteps = 1'000'000;

} // namespace

bool Schedule::isValid() const {
    if (!first.isValid() || (times && *times < 0))
        return false;
    switch (kind) {
    case Kind::Monthly:
        return day >= 1 && day <= 31;
    case Kind::Weekly:
        return weekday >= 1 && weekday <= 7;
    case Kind::Yearly:
        // 2000 is a leap year, so 29 February passes here; clampedDay moves it to the 28th in
        // other years.
        return month >= 1 && month <= 12 && day >= 1 && day <= QDate(2000, month, 1).daysInMonth();
    case Kind::EveryNDays:
        return everyDays >= 1;
    }
    return false;
}

QDate OccurrenceAt(const Schedule& s, qint64 k) {
    if (!s.isValid() || k < 0 || k > kMaxSteps)
        return {};
    const QDate zero = firstOccurrence(s);
    if (!zero.isValid())
        return {};
    switch (s.kind) {
    case Schedule::Kind::Monthly: {
        // Stepping from day 1 of occurrence 0's month and clamping anew each time keeps the day
        // from drifting: day 31 gives the 31st of January, the 29th or 28th of February, then the
        // 31st of March.
        const QDate month = QDate(zero.year(), zero.month(), 1).addMonths(int(k));
        return month.isValid() ? clampedDay(month.year(), month.month(), s.day) : QDate();
    }
    case Schedule::Kind::Weekly:
        return zero.addDays(7 * k);
    case Schedule::Kind::Yearly:
        return clampedDay(zero.year() + int(k), s.month, s.day);
    case Schedule::Kind::EveryNDays:
        break;
    }
    return zero.addDays(qint64(s.everyDays) * k);
}

QList<QDate> DueOccurrences(const Schedule& s, QDate settledThrough, QDate today, int limit) {
    QList<QDate> due;
    if (!s.isValid() || !today.isValid())
        return due;
    // Dates rise with k, so the first date past its end or past today ends the walk; settled dates
    // are passed over and do not count toward limit.
    for (qint64 k = 0; k <= kMaxSteps && due.size() < limit; ++k) {
        const QDate date = OccurrenceAt(s, k);
        if (!withinEnd(s, k, date) || date > today)
            break;
        if (!settledThrough.isValid() || date > settledThrough)
            due.append(date);
    }
    return due;
}

std::optional<QDate> NextOccurrence(const Schedule& s, QDate settledThrough) {
    if (!s.isValid())
        return std::nullopt;
    for (qint64 k = 0; k <= kMaxSteps; ++k) {
        const QDate date = OccurrenceAt(s, k);
        if (!withinEnd(s, k, date))
            return std::nullopt;
        if (!settledThrough.isValid() || date > settledThrough)
            return date;
    }
    return std::nullopt;
}
