#pragma once

struct Program;

// Count, income, expense and balance, computed from the list's cells.
void UpdateTotalsBar(Program& p);
