// The record-file engine: one SQLite file of records and side rows, sealed when protected, and the
// conversions of its texts, money and dates.
// The public header of this folder: the layers above, and the other folders of this layer,
// include this one and no other header of the folder.
#pragma once

#include "platform/engine/conversions.h"
#include "platform/engine/field_types.h"
#include "platform/engine/record_file_engine.h"
