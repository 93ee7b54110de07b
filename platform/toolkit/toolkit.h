// The toolkit seam: message and input boxes, progress, the browser, ending the program and the clock,
// and their Qt form.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "platform/toolkit/qt_toolkit.h"
#include "platform/toolkit/window_toolkit.h"
