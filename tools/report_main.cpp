// tamberlisk-report: prints the analysis of a listing file.
#include "support/command_main.h"
#include "tools/report_command.h"

int main(int argc, char** argv) { return RunCommandMain("tamberlisk-report", RunReportCommand, argc, argv); }
