#pragma once

#include "ledger/book/ledger_changes.h"
#include "ledger/setup/ledger_setup.h"
#include "ledger/book/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class Ledger;

// One calendar month's spending per category, by the entries' dates, counted as the status bar
// counts (支出 only, never a bookkeeping note, every typed digit kept).
struct MonthSpending {
    QDate month; // the first day of the month; invalid: not summed yet
    QHash<qint64, MoneySum> byCategory; // category id (0: 未分类) -> spent
    MoneySum total;                     // all expense of the month

    // Adds (sign 1) or takes out (sign -1) one entry when it is an expense of this month.
    void follow(const LedgerEntry& entry, qint64 category, int sign);
    // What a budget on `category` has spent: a 大类 takes its 小类 in, 0 means all expense.
    MoneySum spentOn(const LedgerSetup& setup, qint64 category) const;
};

QDate FirstOfMonth(const QDate& day);

// The month's spending over every entry of the ledger. False when the pass was cut short.
bool SumMonthSpending(const Ledger& ledger, const QDate& month, MonthSpending& into);

// Where a month's spending stands against a budget's amount: the one definition the status bar's
// notice and the 预算 tab both use. Compared as exact decimals, never as doubles; at the amount
// itself the budget is used 100 % and not over. A budget without a positive amount is never
// reached and never over.
// Whole percent of the amount spent, rounded down (0 below nothing spent).
int BudgetPercent(const MoneySum& spent, const MoneySum& limit);
// True once spent is at least `percent` percent of the amount.
bool BudgetReached(const MoneySum& spent, const MoneySum& limit, int percent);
// True once spent is beyond the amount: one cent past it, not at it.
bool BudgetOver(const MoneySum& spent, const MoneySum& limit);

// One budget as it stands this month.
struct BudgetState {
    Budget budget;
    QString name;    // the category's path as shown ("餐饮/三餐"), or empty for all expense
    MoneySum limit;  // the monthly amount
    MoneySum spent;
    MoneySum left;   // limit - spent; below zero once over
    int percent = 0; // spent against the limit, whole percent (0 with no limit)
    int daysLeft = 0; // days of the month after today, today included
    bool over() const { return BudgetOver(spent, limit); }
};

// The budgets of the setup against the month's spending, all expense first, then in the order
// of the category tree.
QList<BudgetState> BudgetStates(const LedgerSetup& setup, const MonthSpending& spending, const QDate& today);

// Every budget's spending in each of the `months` calendar months before today's, oldest first,
// from one pass over the ledger. rows[i] belongs to months[i]; values follow setup.budgets' order.
struct BudgetHistory {
    QList<QDate> months;
    QList<QList<MoneySum>> spent;
};
bool SumBudgetHistory(const Ledger& ledger, const QDate& today, int months, BudgetHistory& into);

// A budget's spending crossed a threshold: 80 or 100 percent of its amount, or beyond it.
struct BudgetCrossing {
    qint64 category = 0; // 0: all expense
    QString name;
    int threshold = 0; // 80 or 100: the percent reached
    MoneySum spent;
    MoneySum limit;
    bool over() const { return BudgetOver(spent, limit); } // beyond the amount, not at it
};

// Follows the ledger's changes and tells the budgets that a change pushed to 80% or 100% of
// their amount, or beyond it, each category, step and month once per run; when one change
// crossed more than one step, only the highest is told. It keeps this month's spending and brings it
// up to date with each change, so one save costs a few additions, not a pass over the ledger.
class BudgetWatch {
public:
    explicit BudgetWatch(const Ledger& ledger) : m_ledger(ledger) {}

    // The crossings the change caused, with today as the day it happened.
    QList<BudgetCrossing> after(const LedgerChange& change, const QDate& today);
    // True once the month's spending is known, so a change can be told against it.
    bool hasStartLine(const QDate& today) const { return m_spending.month.isValid() && m_spending.month == FirstOfMonth(today); }

private:
    bool resum(const QDate& month);
    QHash<qint64, MoneySum> budgetSpending() const;

    const Ledger& m_ledger;
    MonthSpending m_spending;
    QSet<QString> m_told; // "month|category|threshold"
};
