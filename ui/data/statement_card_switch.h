#pragma once

#include "ledger/exchange/exchange.h"

#include <functional>

class QComboBox;
class QWidget;

// The preview's switch between reading a bank statement as a debit card's (储蓄卡) and as a
// credit card's (信用卡): the program decides from the title and the columns, the user may know
// better. Hidden for anything that is not a statement. `changed` gets the kind chosen.
QComboBox* MakeStatementCardSwitch(QWidget* parent, ImportKind recognised,
                                   const std::function<void(ImportKind)>& changed);
