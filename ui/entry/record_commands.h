/*
 * Declares three commands, each acting on the Program passed by reference.
 */
#pragma once

struct Program;

void SaveRecord(Program& p);
void ModifyRecord(Program& p);
void DeleteCheckedRecords(Program& p);
