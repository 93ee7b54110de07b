#pragma once

#include <QDate>
#include <QList>

#include <optional>

// When a recurring entry falls due. Pure date arithmetic: no file, no clock; the caller says
// what "today" is and up to which day a template is already settled (booked or skipped).
struct Schedule {
    enum class Kind { Monthly, Weekly, Yearly, EveryNDays };
    Kind kind = Kind::Monthly;
    // Monthly: the day of the month, 1..31; a shorter month takes its last day.
    // Yearly: the day in `month`; 29 February falls on 28 February in other years.
    int day = 1;
    int month = 1;    // Yearly: 1..12
    int weekday = 1;  // Weekly: 1 = Monday .. 7 = Sunday, as QDate counts
    int everyDays = 1; // EveryNDays: the gap, at least 1
    QDate first;       // no occurrence before this day
    // Optional ends: the last day that may hold an occurrence, and how many occurrences there
    // are at most, counted from the first (booked or skipped alike).
    std::optional<QDate> lastDay;
    std::optional<int> times;

    bool isValid() const;
    friend bool operator==(const Schedule&, const Schedule&) = default;
};

// Occurrence number k (from 0) of the schedule, without regard to its end; invalid for a
// schedule that is not valid or a k past the calendar's range.
QDate OccurrenceAt(const Schedule& schedule, qint64 k);

// The occurrences after settledThrough (an invalid date: none settled yet) and on or before
// today, oldest first, within the schedule's end; at most `limit` of them. A clock set back
// before settledThrough gives none.
QList<QDate> DueOccurrences(const Schedule& schedule, QDate settledThrough, QDate today, int limit = 10000);

// The first occurrence after settledThrough within the schedule's end; nullopt when it ended.
std::optional<QDate> NextOccurrence(const Schedule& schedule, QDate settledThrough);
