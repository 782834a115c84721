// Test helper: runs the report command directly (no shell) and collects its exit
// status, standard output and standard error.
#pragma once

#include <string>

#include "tests/support/run_program.h"

// A run of the report command: its exit status (-1 when it did not exit), its
// standard output and its standard error.
struct ReportRun {
  int status = -1;
  std::string out;
  std::string err;
};

// tamberlisk-report with blank-separated arguments, in `workDir` (the analysis
// tests' source folder when empty).
ReportRun RunReport(const std::string& arguments, const std::string& workDir = "");
