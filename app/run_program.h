#pragma once

// From the start of the process to the end of the message loop. Always returns exit code 0.
int RunProgram(int argc, char** argv);
