/*
 * Declares the functions that fill, clear and colour the entry panel.
 */
#pragma once

#include "ledger/book/book.h"

struct Program;


void LoadCurrentRow(Program& p);
void ResetEntryPanel(Program& p);
void ApplyCategoryColour(Program& p);
