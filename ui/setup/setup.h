// The windows for categories, budgets and recurring entries, and the budget notice.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ui/setup/budget_notice.h"
#include "ui/setup/budget_tab.h"
#include "ui/setup/category_tab.h"
#include "ui/setup/category_window.h"
#include "ui/setup/due_dialog.h"
#include "ui/setup/recurring_window.h"
#include "ui/setup/template_editor.h"
