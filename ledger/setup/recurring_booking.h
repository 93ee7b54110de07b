#pragma once

#include "ledger/book/ledger.h"
#include "ledger/setup/ledger_setup.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Booking recurring templates: which occurrences are due, and settling them. An occurrence is
// settled once, booked or skipped, together with its template's settled date in one transaction,
// so no second run, kill or clock set back ever books it twice.

struct DueOccurrence {
    qint64 templateId = 0;
    QDate date;
    friend bool operator==(const DueOccurrence&, const DueOccurrence&) = default;
};

// At most this many occurrences are offered at one start, all templates together: the oldest
// ones. Each template is settled only through the last of its dates listed, so the rest stay due
// and come the next time.
inline constexpr int kMaxDueAtOnce = 10000;

// The occurrences of every template that is not paused, due on or before today and not yet
// settled; oldest first, templates in their order on the same day; at most kMaxDueAtOnce of
// them, `more` (when given) told whether others are due beyond those.
QList<DueOccurrence> DueOccurrencesOf(const LedgerSetup& setup, QDate today, bool* more = nullptr);

// The entry an occurrence books: its date and the template's four texts.
LedgerEntry OccurrenceEntry(const RecurringTemplate& recurring, QDate date);

// What settling the listed occurrences writes: the ticked ones as entries (oldest first), and
// each template settled through the last of its listed dates. An occurrence settled meanwhile,
// or whose template is gone or paused, is left out.
struct Settlement {
    QList<LedgerEntry> booked;
    SetupChange change;
};
Settlement PlanSettlement(const LedgerSetup& setup, const QList<DueOccurrence>& listed, const QList<bool>& ticked);

// Writes a settlement in one transaction; booked (when given) receives the entries written.
LedgerStatus SettleOccurrences(Ledger& ledger, const QList<DueOccurrence>& listed, const QList<bool>& ticked,
                               QList<LedgerEntry>* booked = nullptr);

// For each occurrence, whether the ledger already holds an entry it would repeat: the same
// 收支类别 and amount (as a number), dated at most kLikelyDaysApart days away, as an import
// tells a likely duplicate. One pass over the ledger, each entry costing a hash look-up.
inline constexpr int kLikelyDaysApart = 3;
QList<bool> LikelyBookedAlready(const Ledger& ledger, const LedgerSetup& setup, const QList<DueOccurrence>& due);

// What keeps a template from being stored: the texts 保存记录 needs, a decimal amount, a schedule.
enum class TemplateProblem { None, NoCategory, NoReason, NoAmount, AmountNotNumber, NoRemark, BadSchedule };
TemplateProblem CheckTemplate(const RecurringTemplate& recurring);
// An optional minus sign, digits, and an optional point followed by digits: what the amount box takes.
bool IsDecimalAmount(const QString& text);

// The next occurrence not yet settled; nullopt once the schedule has ended.
std::optional<QDate> NextDateOf(const RecurringTemplate& recurring);

// The schedule in words: "每月 15 日", "每周一", "每年 2 月 29 日", "每 10 天", with its end.
QString ScheduleText(const Schedule& schedule);
