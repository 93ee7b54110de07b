// Ways of looking at the entries: the filter, the statistics, per-category sums and the list's other
// orders.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ledger/views/category_statistics.h"
#include "ledger/views/ledger_filter.h"
#include "ledger/views/ledger_order.h"
#include "ledger/views/ledger_statistics.h"
