// The windows of 查看: find and filter, and the statistics with their charts and printout.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "ui/views/filter_dialog.h"
#include "ui/views/statistics_categories.h"
#include "ui/views/statistics_charts.h"
#include "ui/views/statistics_print.h"
#include "ui/views/statistics_window.h"
