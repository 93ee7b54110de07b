// The help page shipped with the program and the links of the 帮助 menu.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ui/help/help_links.h"
#include "ui/help/help_windows.h"
