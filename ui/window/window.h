// The main window and what every window shares: the program's parts, the status bar, the words for
// ledger results, the language, the start-up ledger and the password command.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ui/window/background_pass.h"
#include "ui/window/clickable_label.h"
#include "ui/window/control_helpers.h"
#include "ui/window/language_choice.h"
#include "ui/window/ledger_messages.h"
#include "ui/window/ledger_start.h"
#include "ui/window/main_window.h"
#include "ui/window/password_settings.h"
#include "ui/window/program.h"
#include "ui/window/replaced_ledger.h"
#include "ui/window/status_bar_parts.h"
#include "ui/window/ui_language.h"
#include "ui/window/ui_texts.h"
#include "ui/window/view_windows.h"
