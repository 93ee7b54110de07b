/*
 * Declares the entry panel functions, each taking the Program by reference.
 */
#pragma once

#include "ledger/ledger_entry.h"

struct Program;


void LoadCurrentRow(Program& p);
void ResetEntryPanel(Program& p);
void ApplyCategoryColour(Program& p);
