// The console report (calls, functions, statistics) and the display texts of the
// function list. The call and function lines are formatted in blocks, several
// blocks at once on the analysis's threads, and the blocks are written in order.
#include "analysis/report.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/funcs.h"
#include "support/text_field.h"
#include "support/work_pool.h"

namespace {

// The longest report line: two 255-character names, a 19-character offset text,
// four numbers and the fixed words.
constexpr size_t kLongestLine = 1024;
// More lines than one block are formatted on several threads (grain::kReportLines):
// a listing of some thousands of functions has its function lines done in parallel too.
constexpr size_t kLinesPerBlock = grain::kReportLines.parallelFrom;
constexpr size_t kNameLimit = sizeof(FuncEntry::name) - 1;
constexpr size_t kOffsetLimit = sizeof(FuncEntry::offsetText) - 1;

// Appends report text at a place that has room for it: exactly what printf with
// %ld and %s would write.
class TextCursor {
 public:
  explicit TextCursor(char* at) : at_(at) {}
  char* at() const { return at_; }

  template <size_t N>
  void Words(const char (&text)[N]) {
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
  }

  // A text field of at most `limit` characters (its buffer size - 1).
  void Field(const char* text, size_t limit) {
    size_t n = strnlen(text, limit);
    std::memcpy(at_, text, n);
    at_ += n;
  }

  void Number(int32_t value) { at_ = std::to_chars(at_, at_ + 16, static_cast<long>(value)).ptr; }

 private:
  char* at_;
};

// The opening of a report line: "WORD %ld %s %ld" of the entry's index, its
// address text and its address.
template <size_t N>
void FormatLineStart(TextCursor& out, const char (&word)[N], int32_t i, const char* offsetText, int32_t offset) {
  out.Words(word);
  out.Number(i);
  out.Words(" ");
  out.Field(offsetText, kOffsetLimit);
  out.Words(" ");
  out.Number(offset);
}

// "Call %ld %s %ld Function %s to %s (nb calls %ld)\n", or for a branch, when
// branches are shown, "Branch %ld %s %ld Function %s\n"; nothing for other branches.
void FormatCall(TextCursor& out, int32_t i) {
  const CallEntry& c = P.calls[i];
  if (c.isBranch && !P.showBranches) return;
  if (c.isBranch) {
    FormatLineStart(out, "Branch ", i, c.offsetText, c.offset);
  } else {
    FormatLineStart(out, "Call ", i, c.offsetText, c.offset);
  }
  out.Words(" Function ");
  out.Field(c.caller->name, kNameLimit);
  if (c.isBranch) {
    out.Words("\n");
    return;
  }
  out.Words(" to ");
  out.Field(c.targetName, kNameLimit);
  out.Words(" (nb calls ");
  out.Number(c.nbCalls);
  out.Words(")\n");
}

// The function's report line, and its list label and column texts.
void FormatFunction(TextCursor& out, int32_t i) {
  FuncEntry& f = P.funcs[i];
  FormatLineStart(out, "Function ", i, f.offsetText, f.offset);
  out.Words(" ");
  out.Field(f.name, kNameLimit);
  out.Words(" ");
  out.Number(f.size);
  out.Words(" bytes called ");
  out.Number(f.calledCount);
  out.Words(" call ");
  out.Number(f.callCount);
  out.Words(" branch ");
  out.Number(f.branchCount);
  out.Words(" stack ");
  out.Number(f.stack);
  out.Words(" (");
  out.Number(f.stackR);
  out.Words(")\n");

  // "[%ld] %s" of num and offsetText, kept to the field's 19 characters.
  char label[4 + 16 + sizeof f.offsetText];
  TextCursor text(label);
  text.Words("[");
  text.Number(f.num);
  text.Words("] ");
  text.Field(f.offsetText, kOffsetLimit);
  *text.at() = '\0';
  CopyBounded(f.listLabel, label);
  const int32_t columns[6] = {f.size, f.callCount, f.calledCount, f.branchCount, f.stack, f.stackR};
  for (int k = 0; k < 6; ++k) {
    char digits[16];
    *std::to_chars(digits, digits + 15, static_cast<long>(columns[k])).ptr = '\0';
    CopyBounded(f.colText[k], digits);
  }
}

// Text blocks of up to kLinesPerBlock lines each, kept from round to round and from
// section to section, so that the pages one round has touched serve the next. A
// block holds the longest text of the lines it is given, so a short report takes
// a few kilobytes, not the room of a whole block of lines.
struct TextBlock {
  char* text = nullptr;
  size_t used = 0;
  size_t capacity = 0;
};

class TextBlocks {
 public:
  TextBlocks() = default;
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;
  ~TextBlocks() {
    for (TextBlock& block : blocks_) std::free(block.text);
  }

  // At least `count` blocks of room for `lines` lines each; false when the memory
  // for them is not there.
  bool Reserve(size_t count, size_t lines) {
    const size_t bytes = lines * kLongestLine;
    for (TextBlock& block : blocks_) {
      if (block.capacity >= bytes) continue;
      std::free(block.text);
      block = TextBlock{};
      block.text = static_cast<char*>(std::malloc(bytes));
      if (block.text == nullptr) return false;
      block.capacity = bytes;
    }
    while (blocks_.size() < count) {
      char* text = static_cast<char*>(std::malloc(bytes));
      if (text == nullptr) return false;
      blocks_.push_back(TextBlock{text, 0, bytes});
    }
    return true;
  }

  TextBlock& operator[](size_t k) { return blocks_[k]; }

 private:
  std::vector<TextBlock> blocks_;
};

// Formats lines 0 to count - 1 with format(cursor, i) and writes them to console
// in order: each round formats one block per slice at once, then writes the
// round's blocks. Without memory for the blocks, line by line from the stack.
template <class Format>
void WriteLines(FILE* console, int32_t count, int threads, TextBlocks& blocks, Format format) {
  const size_t lines = static_cast<size_t>(count);
  const size_t slices = SliceCount(lines, grain::kReportLines, threads);
  size_t perBlock = (lines + slices - 1) / slices;
  if (perBlock > kLinesPerBlock) perBlock = kLinesPerBlock;
  if (perBlock == 0) perBlock = 1;
  const size_t total = (lines + perBlock - 1) / perBlock;
  const size_t perRound = total < slices ? total : slices;
  if (!blocks.Reserve(perRound, perBlock)) {
    char line[kLongestLine];
    for (int32_t i = 0; i < count; ++i) {
      TextCursor out(line);
      format(out, i);
      std::fwrite(line, 1, static_cast<size_t>(out.at() - line), console);
    }
    return;
  }
  for (size_t first = 0; first < total; first += perRound) {
    const size_t inRound = total - first < perRound ? total - first : perRound;
    ParallelFor(
        inRound, grain::kEach,
        [&](const WorkSlice& slice) {
          const size_t k = slice.index;
          const size_t from = (first + k) * perBlock;
          const size_t to = from + perBlock < lines ? from + perBlock : lines;
          TextCursor out(blocks[k].text);
          for (size_t i = from; i < to; ++i) format(out, static_cast<int32_t>(i));
          blocks[k].used = static_cast<size_t>(out.at() - blocks[k].text);
        },
        threads);
    for (size_t k = 0; k < inRound; ++k) std::fwrite(blocks[k].text, 1, blocks[k].used, console);
  }
}

}  // namespace

void PrintReport(FILE* console) {
  const int threads = AnalysisThreads();
  TextBlocks blocks;
  std::fputs("\n<==========CALLS & BRANCHS============>\n", console);
  WriteLines(console, P.numCalls, threads, blocks, FormatCall);
  std::fputs("\n<==========FUNCS============>\n", console);
  WriteLines(console, P.numFuncs, threads, blocks, FormatFunction);

  std::fputs("\n<==========STATS============>\n", console);
  const struct {
    const char* text;
    int32_t value;
  } stats[] = {
      {"<Functions:    ", P.numFuncs}, {"<Average size: ", P.avgSize}, {"<Max     size: ", P.maxSize},
      {"<Min     size: ", P.minSize},  {"<Max    stack: ", P.maxStack}, {"<Max   stackr: ", P.maxStackR},
  };
  for (const auto& s : stats) std::fprintf(console, "%s%ld >\n", s.text, static_cast<long>(s.value));
  std::fflush(console);
}

void ResizeName(char* text, int32_t n) {
  if (n < 0) return;
  size_t width = static_cast<size_t>(n);
  size_t length = std::strlen(text);
  if (length < width) std::memset(text + length, ' ', width - length);
  text[width] = '\0';
}
