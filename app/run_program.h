#pragma once

// From the start of the process to the end of the message loop. The window's run always returns
// exit code 0; --help and --version print and return 0 without a display, and a command line
// that is not understood returns kCommandLineErrorExit after one line on standard error. --import
// and --export run without a window too and return their own code (0 on success).
int RunProgram(int argc, char** argv);
