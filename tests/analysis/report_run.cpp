// The report command started directly, its standard error kept in a temporary file.
#include "tests/analysis/report_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/support/read_file.h"

// Splits the arguments at whitespace, with no quoting, so no argument can hold a blank or be
// empty; the child's standard error is read back once RunProgram returns.
ReportRun RunReport(const std::string& arguments, const std::string& workDir) {
  std::vector<std::string> argv = {TAMBERLISK_REPORT};
  std::istringstream words(arguments);
  for (std::string word; words >> word;) argv.push_back(word);
  ProgramRun program;
  program.workDir = workDir.empty() ? TAMBERLISK_TEST_DIR : workDir;
  char errorPath[] = "/tmp/tamberlisk-report-stderr-XXXXXX";
  const int errorFd = mkstemp(errorPath);
  if (errorFd >= 0) {
    // RunProgram gets the path, not this descriptor.
    close(errorFd);
    program.errorPath = errorPath;
  } else {
    // With no temporary file the command still runs, but err stays empty.
    program.quietErrors = true;
  }
  ReportRun run;
  run.status = RunProgram(argv, program, run.out);
  if (errorFd >= 0) {
    run.err = ReadFile(errorPath);
    std::remove(errorPath);
  }
  return run;
}
