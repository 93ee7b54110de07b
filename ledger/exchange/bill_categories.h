#pragma once

#include "ledger/setup/category_rules.h"
#include "ledger/exchange/import_kinds.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/setup/ledger_setup.h"

#include <QList>
#include <QString>

class Ledger;

// A payment app's bill names a category for every row (支付宝 and 京东 交易分类; 微信's 交易类型 says
// little more than 商户消费 or 转账). An import turns what it says into exact-reason rules for
// the reasons that have none yet, so the entries it brings arrive categorised.

// What an entry with no category shows where categories are listed.
inline constexpr char kUncategorisedName[] = "未分类";

// The identity of the default category ("expense.food") the bill's own category names for an
// entry of this kind; empty when it names none (退款, 转账红包, 投资理财, 商户消费, ...).
QString BillCategoryIdentity(ImportKind kind, const QString& billCategory, CategoryKind entryKind);

// The exact-reason rules the rows the plan's choices take in bring, against setup: per reason
// (and kind) the bill category met most often wins (the first met on a tie), and a rule is made
// only when it names a default category that still exists and no rule of setup covers the
// reason yet. Ids are 0; in the order the reasons first appear.
QList<CategoryRule> RulesFromBill(const ImportPlan& plan, const LedgerSetup& setup);

// The rules to write together with the plan's entries, numbered by the ledger and made against
// its setup as it stands; empty when the file has no room for rules yet.
SetupChange BillRulesChange(Ledger& ledger, const ImportPlan& plan);

// The plan's setup with its new rules, to tell each row's category as it will be once imported.
CategoryResolver ResolverAfterImport(const ImportPlan& plan);
// "餐饮/三餐", "未分类", or empty when the entry has no category (不计收支, an unreadable row)
// or the plan was made without the ledger's setup.
QString PlannedCategoryText(const ImportPlan& plan, const CategoryResolver& resolver, const LedgerEntry& entry);
