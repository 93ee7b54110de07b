// Entries in and out: every import reader (CSV, xlsx), the recognisers and rules of bills and bank
// statements, the import plan, and the export.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ledger/exchange/bill_categories.h"
#include "ledger/exchange/bill_rules.h"
#include "ledger/exchange/csv_format.h"
#include "ledger/exchange/import_amount.h"
#include "ledger/exchange/import_kinds.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/import_reader.h"
#include "ledger/exchange/ledger_export.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/exchange/payment_source.h"
#include "ledger/exchange/statement_import.h"
#include "ledger/exchange/statement_rules.h"
#include "ledger/exchange/xlsx_reader.h"
