// Test helper: runs a program directly (no shell) and collects its exit status and
// standard output.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  std::string workDir;     // the child's working directory; empty: the test's own
  std::string outputPath;  // when set, the child's standard output goes to this file
  bool quietErrors = false;  // send the child's standard error to /dev/null
  std::string errorPath;     // when set, the child's standard error goes to this file
};

// Starts arguments[0] (looked up on PATH when it has no '/') with the given
// arguments and waits for it. Unless run.outputPath is set, its standard output is
// returned in `output`. Returns the exit status, or -1 when the program could not
// be started or did not exit normally.
int RunProgram(const std::vector<std::string>& arguments, const ProgramRun& run, std::string& output);
