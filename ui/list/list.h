// The ledger list: its model, its routines, the filter applied to it, the totals bar and the printout
// of what it shows.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_model.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/list/ledger_list_shares.h"
#include "ui/list/ledger_print.h"
#include "ui/list/list_filter.h"
#include "ui/list/print_sheet.h"
#include "ui/list/totals_bar.h"
