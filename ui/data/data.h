// The 数据 menu: export, the import preview, and restore from a backup.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ui/data/data_dialogs.h"
#include "ui/data/data_menu_commands.h"
#include "ui/data/import_groups_model.h"
#include "ui/data/import_preview_dialog.h"
#include "ui/data/restore_dialog.h"
#include "ui/data/statement_card_switch.h"
