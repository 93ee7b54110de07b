#pragma once

#include "ledger/setup/category_rules.h"

#include <span>

// The built-in rules: common reasons and merchants under the default categories, so a new
// ledger sorts most of what people type without a rule of their own. They rank below every rule
// of the user and below a category's own name; each can be switched off, and a line whose
// category the user deleted, renamed or moved does nothing.
struct DefaultRuleLine {
    const char* text; // UTF-8: the whole reason (Exact), or a word found in it (Keyword)
    CategoryRule::Match match;
    const char* identity; // the default category's identity (Category::identity)
};

// The table, one line each, in the order it ranks lines of one length.
std::span<const DefaultRuleLine> DefaultRuleLines();
// 支出 or 收入, by the line's category.
CategoryKind DefaultRuleKind(const DefaultRuleLine& line);
