// The entry panel and the record commands: typing, completing, saving, modifying and deleting entries.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ui/entry/date_typing.h"
#include "ui/entry/entry_panel.h"
#include "ui/entry/reason_completion.h"
#include "ui/entry/record_commands.h"
