// The message of a failed allocation, and the array helper that gives it instead
// of letting the failure escape.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/out_of_memory.h"

namespace {

// Checks the wording of the out-of-memory message for sizes from bytes to exabytes, then drives
// AllocateArray into a failure and back to success on one vector. The message goes to standard
// error, which the second test captures.
TEST(OutOfMemory, MessageNamesWhatAndHowMuch) {
  struct Case {
    uint64_t bytes, entries;
    const char* text;
  };
  // Units are powers of 1000 with one decimal. 999960 bytes would round to 1000.0 KB, so the
  // message has to move on to 1.0 MB.
  const Case cases[] = {
      {28000000000ull, 50000000, "not enough memory for the call table: 28.0 GB for 50 000 000 entries"},
      {560, 1, "not enough memory for the call table: 560 bytes for 1 entry"},
      {999, 0, "not enough memory for the call table: 999 bytes for 0 entries"},
      {1500, 123456, "not enough memory for the call table: 1.5 KB for 123 456 entries"},
      {999960, 1000, "not enough memory for the call table: 1.0 MB for 1 000 entries"},
      {std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max(),
       "not enough memory for the call table: 18.4 EB for 18 446 744 073 709 551 615 entries"},
  };
  for (const Case& c : cases) {
    char text[256];
    FormatOutOfMemory(text, sizeof text, "the call table", c.bytes, c.entries);
    EXPECT_EQ(std::string(text), c.text);
  }
  char text[256];
  FormatOutOfMemory(text, sizeof text, "the listing", 1234567890);
  EXPECT_EQ(std::string(text), "not enough memory for the listing: 1.2 GB");
  // The product does not fit 64 bits, so BytesFor must give the largest value instead of a
  // wrapped, small one.
  EXPECT_EQ(BytesFor(std::numeric_limits<uint64_t>::max() / 2, 560), std::numeric_limits<uint64_t>::max());
}

TEST(OutOfMemory, AnArrayThatCannotBeHadIsReportedNotThrown) {
  std::vector<int64_t> array{1, 2, 3};
  // One element more than max_size() can never be granted, so the failure does not depend on the
  // machine's memory.
  const std::size_t tooMany = array.max_size() + 1;
  testing::internal::CaptureStderr();
  const bool made = AllocateArray(array, tooMany, int64_t{0}, "the call counts");
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(made);
  EXPECT_TRUE(array.empty());
  EXPECT_EQ(error.rfind("not enough memory for the call counts: ", 0), 0u) << error;
  // The same vector must be usable again after the failure.
  EXPECT_TRUE(AllocateArray(array, 4, int64_t{7}, "the call counts"));
  EXPECT_EQ(array, (std::vector<int64_t>{7, 7, 7, 7}));
}

}  // namespace
