#pragma once

struct Program;

inline constexpr char kIncome[] = "收入";
inline constexpr char kExpense[] = "支出";

void LoadCurrentRow(Program& p);
void ResetEntryPanel(Program& p);
void ApplyCategoryColour(Program& p);
