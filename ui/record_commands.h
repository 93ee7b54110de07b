#pragma once

struct Program;

inline constexpr char kDeleteQuestion[] = "请问您是否真的确定删除此项目并无法恢复本数据吗？";

void SaveRecord(Program& p);
void ModifyRecord(Program& p);
void DeleteCheckedRecords(Program& p);
