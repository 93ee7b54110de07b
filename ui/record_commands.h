#pragma once

struct Program;

inline constexpr char kDeleteQuestion[] = "请问您是否真的确定删除此项目并无法恢复本数据吗？";

// Before the run's first change, a copy of the ledger as it stands. Skipped while no ledger is
// open: the change itself then fails and says so, and a backup message would only add noise.
void BackUpLedgerFirst(Program& p);

void SaveRecord(Program& p);
void ModifyRecord(Program& p);
void DeleteCheckedRecords(Program& p);
