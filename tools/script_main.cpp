// tamberlisk-script: runs the program on the headless display from a script.
#include "support/command_main.h"
#include "tools/script_runner.h"

int main(int argc, char** argv) { return RunCommandMain("tamberlisk-script", RunScriptCommand, argc, argv); }
