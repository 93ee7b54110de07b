#pragma once

// From the start of the process to the end of the message loop, which always ends with exit code 0;
// a data command on the command line (--import, --export) runs without a window and returns its own.
int RunProgram(int argc, char** argv);
