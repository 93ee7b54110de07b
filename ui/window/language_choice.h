#pragma once

struct Program;

// 查看 → 语言 / Language: keeps the picked language for the next start in the user's settings
// and says that it takes effect then, or why it could not be kept.
void ChooseChineseInterface(Program& p);
void ChooseEnglishInterface(Program& p);
