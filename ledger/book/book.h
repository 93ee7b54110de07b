// The ledger itself: the one door to the file (open, read, change, password), an entry and its texts,
// the change channel, money, backups and restore.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ledger/book/app_state.h"
#include "ledger/book/gb18030_text.h"
#include "ledger/book/kept_copies.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_changes.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/book/ledger_files.h"
#include "ledger/book/ledger_location.h"
#include "ledger/book/ledger_opening.h"
#include "ledger/book/ledger_replaced.h"
#include "ledger/book/ledger_restore.h"
#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"
