#pragma once

class QDateTimeEdit;

// Lets typed digits overwrite the date box's text from wherever the cursor stands, as on a paper
// form: "2026-|12-14" and 0, 3 gives 2026-03-14. Qt's own box takes digits only into a selected
// section. A digit that would make no date falls back to Qt's way for the section under the cursor.
void TypeDigitsOverwrite(QDateTimeEdit* box);
