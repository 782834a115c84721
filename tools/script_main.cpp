// tamberlisk-script: runs the program on the headless display from a script.
#include "tools/script_runner.h"

int main(int argc, char** argv) { return RunScriptCommand(argc, argv); }
