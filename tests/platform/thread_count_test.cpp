// The thread count both the analysis and the disassembler's segments take from
// TAMBERLISK_THREADS.
#include "support/thread_count.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/scratch.h"

namespace {

// Each case runs against the same CPU mask, so the one default computed up front serves them all.
TEST(WorkerThreads, TakesANumberFromOneTo64AndOtherwiseTheAllowedCpusUpTo16) {
  Scratch scratch("tamberlisk-threads");
  scratch.KeepEnv("TAMBERLISK_THREADS");
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  // The expected default is the number of CPUs in the affinity mask, held to 1 to 16: 6 allowed
  // CPUs give 6, 32 give 16.
  const int byDefault = std::clamp(CPU_COUNT(&allowed), 1, 16);
  const struct {
    const char* value;  // nullptr: not set
    int threads;
  } cases[] = {
      {nullptr, byDefault}, {"1", 1}, {"3", 3},      {"64", 64},         {"0", byDefault},
      {"65", byDefault},    {"-2", byDefault},       {"", byDefault},    {"8x", byDefault},
      {"x8", byDefault},    {"99999999999999999999", byDefault}, {" +3", 3},
  };
  // A number out of range falls back to the default and is not clamped, so 65 does not become 64.
  // Trailing text spoils a number (8x), while a leading blank and plus sign do not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(not set)");
    if (c.value != nullptr) {
      setenv("TAMBERLISK_THREADS", c.value, 1);
    } else {
      unsetenv("TAMBERLISK_THREADS");
    }
    EXPECT_EQ(platform::WorkerThreads(), c.threads);
  }
}

// A process held to fewer CPUs (taskset) counts only those.
TEST(WorkerThreads, CountsOnlyTheCpusTheProcessMayRunOn) {
  Scratch scratch("tamberlisk-threads");
  scratch.UnsetEnv("TAMBERLISK_THREADS");
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    // The lowest CPU already allowed is picked, because CPU 0 may itself be outside the mask.
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int threads = platform::WorkerThreads();
  // The full mask returns before the check, so later tests in this process are not left on one
  // CPU.
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(threads, 1);
}

}  // namespace
