// The thread count both the analysis and the disassembler's segments take from
// TAMBERLISK_THREADS.
#include "platform/thread_count.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "scratch.h"

namespace {

TEST(WorkerThreads, TakesANumberFromOneTo64AndOtherwiseTheOnlineCpusUpTo16) {
  Scratch scratch("tamberlisk-threads");
  scratch.KeepEnv("TAMBERLISK_THREADS");
  const int byDefault = static_cast<int>(std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, 16L));
  const struct {
    const char* value;  // nullptr: not set
    int threads;
  } cases[] = {
      {nullptr, byDefault}, {"1", 1}, {"3", 3},      {"64", 64},         {"0", byDefault},
      {"65", byDefault},    {"-2", byDefault},       {"", byDefault},    {"8x", byDefault},
      {"x8", byDefault},    {"99999999999999999999", byDefault}, {" +3", 3},
  };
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

}  // namespace
