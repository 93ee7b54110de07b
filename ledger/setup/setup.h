// What the user sets up beside the entries: categories and their rules, budgets, and recurring
// templates with their booking.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ledger/setup/budget_status.h"
#include "ledger/setup/category_edits.h"
#include "ledger/setup/category_rules.h"
#include "ledger/setup/ledger_setup.h"
#include "ledger/setup/recurrence.h"
#include "ledger/setup/recurring_booking.h"
