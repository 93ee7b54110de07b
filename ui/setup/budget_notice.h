#pragma once

#include "ledger/setup/setup.h"

#include <QString>

struct Program;

// After a save, modify or import pushed a budget to 80% or 100% of its monthly amount, or beyond
// it (BudgetOver: at the amount itself is not over), status-bar part 4 says so, the category
// first (each category, step and month once per run), until the user dismisses it or the ledger
// changes again; then the part shows again what it showed. A click on the part opens the 预算
// tab, which shows the whole notice. No box: the commands keep their dialogs as they are. With no
// budget set nothing is ever said.
void BudgetNoticeFollowsLedger(Program& p);

// The sentence for crossings told together.
QString BudgetNoticeText(const QList<BudgetCrossing>& crossings);

// The notice standing now; empty when there is none.
QString CurrentBudgetNotice(Program& p);
// Takes the notice away (知道了 in the 预算 tab).
void DismissBudgetNotice(Program& p);
