#pragma once

// Inside the ledger layer: the setup's rows as the file's side tables hold them.

#include "ledger/setup/ledger_setup.h"
#include "platform/engine/record_file_engine.h"

LedgerSetup ReadSetup(const RecordFileEngine& engine);
QList<SideWrite> SetupWrites(const SetupChange& change);
// The default category tree as rows of a new or moved-on file.
QList<SideWrite> DefaultSetupWrites();
