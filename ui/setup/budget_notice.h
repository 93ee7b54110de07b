#pragma once

#include "ledger/setup/setup.h"

#include <QString>

struct Program;

// After a save, modify or import pushed a budget to 80% or 100% of its monthly amount, or beyond
// it (BudgetOver: at the amount itself is not over), status-bar part 4 says so for a few seconds
// (each category, step and month once per run),
// then shows again what it showed. No box: the commands keep their dialogs as they are. With no
// budget set nothing is ever said.
void BudgetNoticeFollowsLedger(Program& p);

// The sentence for crossings told together.
QString BudgetNoticeText(const QList<BudgetCrossing>& crossings);

// How long the notice stays, in milliseconds.
inline constexpr int kBudgetNoticeMs = 6000;
