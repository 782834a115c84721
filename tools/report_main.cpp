// tamberlisk-report: prints the analysis of a listing file.
#include "tools/report_command.h"

int main(int argc, char** argv) { return RunReportCommand(argc, argv); }
