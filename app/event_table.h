#pragma once

struct Program;

// Wires every event of the window and its controls to its routine. One routine per command:
// a button and its menu item run the same one.
void WireEventTable(Program& p);

// Keeps the list and the tab area as wide as the window allows (left 10, width W - 30).
void RelayoutMainWindow(Program& p);
