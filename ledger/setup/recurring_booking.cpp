/*
 * Lists due occurrences across templates, plans and writes their settlement, checks templates,
 * describes schedules, and flags occurrences the ledger seems to hold already. DueOccurrencesOf
 * gives a list the user ticks. PlanSettlement turns that list and its ticks into entries plus
 * template rows with a later settled date. SettleOccurrences writes both through one
 * Ledger::append, so booking and settling land together. LikelyBookedAlready marks list items
 * against existing entries in one pass over the ledger.
 */
#include "ledger/setup/recurring_booking.h"

#include "ledger/book/ledger_pass.h"
#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

QList<DueOccurrence> DueOccurrencesOf(const LedgerSetup& setup, QDate today, bool* more) {
    // One past the cap is kept, to know whether any are left for the next time; many templates
    // far behind never hold more than that many dates at once.
    constexpr qsizetype kKept = kMaxDueAtOnce + 1;
    QList<DueOccurrence> due;
    QList<DueOccurrence> merged;
    QList<DueOccurrence> own;
    const auto byDate = [](const DueOccurrence& a, const DueOccurrence& b) { return a.date < b.date; };
    for (const RecurringTemplate& t : setup.templates) {
        if (t.paused)
            continue;
        own.clear();
        // Each template gives at most kKept dates, so one template far behind cannot build a long
        // list only to have it cut afterwards.
        for (const QDate& date : DueOccurrences(t.schedule, t.settledThrough, today, int(kKept)))
            own.append({t.id, date});
        if (own.isEmpty())
            continue;
        // Stable: on the same day the earlier templates come first.
        merged.resize(due.size() + own.size());
        // std::merge takes from the first range on equal dates, so templates already merged stay
        // ahead of later ones on the same day; both inputs are date-sorted.
        std::merge(due.begin(), due.end(), own.begin(), own.end(), merged.begin(), byDate);
        // Only the kKept oldest dates can survive the final cut, so trimming after every merge
        // keeps the list small without changing the result.
        if (merged.size() > kKept)
            merged.resize(kKept);
        due.swap(merged);
    }
    if (more)
        *more = due.size() > kMaxDueAtOnce;
    if (due.size() > kMaxDueAtOnce)
        due.resize(kMaxDueAtOnce);
    return due;
}

LedgerEntry OccurrenceEntry(const RecurringTemplate& recurring, QDate date) {
    LedgerEntry entry = recurring.entry;
    // Midnight of the occurrence's day; the other four texts come unchanged from the template.
    entry.date = EntryDateText(QDateTime(date, QTime(0, 0)));
    return entry;
}

Settlement PlanSettlement(const LedgerSetup& setup, const QList<DueOccurrence>& listed, const QList<bool>& ticked) {
    Settlement out;
    QHash<qint64, RecurringTemplate> settled;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const DueOccurrence& o = listed[i];
        const RecurringTemplate* t = setup.recurringTemplate(o.templateId);
        // Settled by someone else meanwhile, gone or paused: this list no longer speaks for it.
        if (!t || t->paused || !o.date.isValid() || (t->settledThrough.isValid() && o.date <= t->settledThrough))
            continue;
        // The first listed occurrence of a template copies its row; later ones reuse that copy, so
        // one row per template goes into the change.
        auto it = settled.find(o.templateId);
        if (it == settled.end())
            it = settled.insert(o.templateId, *t);
        // Settles through the latest listed date of the template, whatever the order of the list,
        // and unticked occurrences count too, so skipped ones are settled as well.
        if (!it->settledThrough.isValid() || it->settledThrough < o.date)
            it->settledThrough = o.date;
        // A missing tick counts as unticked: shorter ticked lists skip the rest rather than book
        // them.
        if (ticked.value(i, false))
            out.booked.append(OccurrenceEntry(*t, o.date));
    }
    // Rows go out in the setup's template order, not the hash's order, so the change is the same
    // for the same input.
    for (const RecurringTemplate& t : setup.templates)
        if (settled.contains(t.id))
            out.change.putTemplates.append(settled.value(t.id));
    return out;
}

LedgerStatus SettleOccurrences(Ledger& ledger, const QList<DueOccurrence>& listed, const QList<bool>& ticked,
                               QList<LedgerEntry>* booked) {
    const Settlement plan = PlanSettlement(ledger.setup(), listed, ticked);
    if (booked)
        booked->clear();
    // No template advanced means every listed item was stale; nothing is written and booked stays
    // empty.
    if (plan.change.isEmpty())
        return LedgerStatus::Ok;
    const LedgerStatus status = ledger.append(plan.booked, plan.change);
    // On failure booked stays empty, since nothing was written.
    if (status == LedgerStatus::Ok && booked)
        *booked = plan.booked;
    return status;
}

bool IsDecimalAmount(const QString& text) {
    // "-3.50" and "12" match; "12.", ".5", "+3" and "1,000" do not.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return pattern.match(text).hasMatch();
}

TemplateProblem CheckTemplate(const RecurringTemplate& t) {
    // Checks run in this order, so a template with several problems reports the first of them.
    if (t.entry.category != QString::fromUtf8(kIncome) && t.entry.category != QString::fromUtf8(kExpense))
        return TemplateProblem::NoCategory;
    if (t.entry.reason.isEmpty())
        return TemplateProblem::NoReason;
    if (t.entry.amount.isEmpty())
        return TemplateProblem::NoAmount;
    if (!IsDecimalAmount(t.entry.amount))
        return TemplateProblem::AmountNotNumber;
    if (t.entry.remark.isEmpty())
        return TemplateProblem::NoRemark;
    if (!t.schedule.isValid())
        return TemplateProblem::BadSchedule;
    return TemplateProblem::None;
}

std::optional<QDate> NextDateOf(const RecurringTemplate& recurring) {
    return NextOccurrence(recurring.schedule, recurring.settledThrough);
}

namespace {

QString weeklyText(int weekday) {
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("RecurringBooking", "每周一"), QT_TRANSLATE_NOOP("RecurringBooking", "每周二"),
        QT_TRANSLATE_NOOP("RecurringBooking", "每周三"), QT_TRANSLATE_NOOP("RecurringBooking", "每周四"),
        QT_TRANSLATE_NOOP("RecurringBooking", "每周五"), QT_TRANSLATE_NOOP("RecurringBooking", "每周六"),
        QT_TRANSLATE_NOOP("RecurringBooking", "每周日"),
    };
    // A weekday outside 1..7 is clamped, so the index always lies inside the table.
    return QCoreApplication::translate("RecurringBooking", texts[std::clamp(weekday, 1, 7) - 1]);
}

} // namespace

QString ScheduleText(const Schedule& s) {
    QString text;
    switch (s.kind) {
    case Schedule::Kind::Monthly:
        text = QCoreApplication::translate("RecurringBooking", "每月 %1 日").arg(s.day);
        break;
    case Schedule::Kind::Weekly:
        text = weeklyText(s.weekday);
        break;
    case Schedule::Kind::Yearly:
        text = QCoreApplication::translate("RecurringBooking", "每年 %1 月 %2 日").arg(s.month).arg(s.day);
        break;
    case Schedule::Kind::EveryNDays:
        text = QCoreApplication::translate("RecurringBooking", "每 %1 天").arg(s.everyDays);
        break;
    }
    // Each end wraps the text so far, so a schedule with both ends reads base, then the last day,
    // then the count.
    if (s.lastDay)
        text = QCoreApplication::translate("RecurringBooking", "%1，到 %2 为止")
                   .arg(text, s.lastDay->toString(QStringLiteral("yyyy-MM-dd")));
    if (s.times)
        text = QCoreApplication::translate("RecurringBooking", "%1，共 %2 次")
                   .arg(text, QString::number(*s.times));
    return text;
}

QList<bool> LikelyBookedAlready(const Ledger& ledger, const LedgerSetup& setup, const QList<DueOccurrence>& due) {
    QList<bool> likely(due.size(), false);
    struct Wanted {
        qsizetype index;
        MoneySum amount;
        qint64 day;
    };
    // By category and amount rounded to cents; the exact amounts are compared after.
    QHash<QString, QList<Wanted>> wanted;
    const auto key = [](const QString& category, const MoneySum& amount) -> QString {
        // The unit separator between the two parts keeps one category and amount from forming the
        // same key as another pair.
        return category + QChar(u'\x1f') + amount.toText();
    };
    for (qsizetype i = 0; i < due.size(); ++i) {
        const RecurringTemplate* t = setup.recurringTemplate(due[i].templateId);
        if (!t || !due[i].date.isValid())
            continue;
        const MoneySum amount = MoneySum::fromText(t->entry.amount);
        wanted[key(t->entry.category, amount)].append({i, amount, due[i].date.toJulianDay()});
    }
    // No usable occurrence: the pass over the ledger is skipped and every flag stays false.
    if (wanted.isEmpty())
        return likely;
    ForEachEntry(ledger, false, nullptr, [&](int, const LedgerEntry& entry) {
        if (!entry.isIncome() && !entry.isExpense())
            return;
        const MoneySum amount = MoneySum::fromText(entry.amount);
        const auto found = wanted.constFind(key(entry.category, amount));
        QDate date;
        if (found == wanted.cend() || !entry.readDate(date))
            return;
        // Several occurrences can share a key; each within kLikelyDaysApart days and with an
        // exactly equal amount is flagged, and one entry may flag many.
        for (const Wanted& w : *found)
            if (std::abs(w.day - date.toJulianDay()) <= kLikelyDaysApart && w.amount.compare(amount) == 0)
                likely[w.index] = true;
    });
    return likely;
}
