// View preparation under an address-space limit: a record that does not fit is
// reported on standard error and not kept, and the run can end cleanly.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/frontend.h"
#include "frontend/view_data.h"
#include "tests/support/sanitized_build.h"

namespace {

// The process's address space now, in bytes.
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Tables of `functions` functions and `calls` call entries that all qualify for
// the calls view (function 0 calls function 1), without running an analysis.
void MakeTables(int32_t functions, int32_t calls) {
  P.funcs = static_cast<FuncEntry*>(std::calloc(static_cast<std::size_t>(functions) + 1, sizeof(FuncEntry)));
  P.calls = static_cast<CallEntry*>(std::calloc(static_cast<std::size_t>(calls) + 1, sizeof(CallEntry)));
  P.numFuncs = functions;
  P.numCalls = calls;
  for (int32_t i = 0; i < calls; ++i) {
    P.calls[i].caller = &P.funcs[0];
    P.calls[i].target = &P.funcs[1];
    P.calls[i].nbCalls = 1;
  }
}

TEST(ViewMemory, ARecordThatDoesNotFitIsReportedAndNotKept) {
  if (kSanitizedBuild) {
    GTEST_SKIP() << "RLIMIT_AS cannot be used in a sanitizer build: its shadow memory alone exceeds any limit";
  }
  struct Case {
    int32_t functions, calls;
    const char* message;
  };
  const Case cases[] = {
      {200000, 0, "not enough memory for the list orders: 5.6 MB for 200 000 entries\n"},
      {2, 100000, "not enough memory for the calls index: 800.0 KB for 100 000 entries\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(fileno(errors), STDERR_FILENO);
      MakeTables(c.functions, c.calls);
      // Room for nothing the size of the record.
      const rlimit limit{AddressSpaceInUse() + 64 * 1024, RLIM_INFINITY};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(4);
      const int32_t made = PrepareViews();
      _exit(made == 0 && PreparedViews() == nullptr ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::rewind(errors);
    std::ostringstream text;
    for (int ch; (ch = std::fgetc(errors)) != EOF;) text << static_cast<char>(ch);
    std::fclose(errors);
    EXPECT_EQ(text.str(), c.message);
  }
}

}  // namespace
