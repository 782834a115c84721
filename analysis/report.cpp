// The console report (calls, functions, statistics) and the display texts of the
// function list.
#include "analysis/report.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "analysis/funcs.h"

namespace {

// Collects report text in a large block and hands it to stdout a block at a time,
// so millions of report lines cost no per-line stdio work. The text is exactly what
// printf with %ld and %s would write.
class ReportWriter {
 public:
  // The longest report line: two 255-character names, a 19-character offset text,
  // four numbers and the fixed words.
  static constexpr size_t kLongestLine = 1024;

  ReportWriter() : buffer_(new char[kSize]) {}
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter() { Flush(); }

  // Makes room for one report line; the appends of that line need no checks.
  void StartLine() {
    if (kSize - used_ < kLongestLine) Flush();
  }

  template <size_t N>
  void Words(const char (&text)[N]) {
    std::memcpy(buffer_.get() + used_, text, N - 1);
    used_ += N - 1;
  }

  // A text field of at most `limit` characters (its buffer size - 1).
  void Field(const char* text, size_t limit) {
    size_t n = strnlen(text, limit);
    std::memcpy(buffer_.get() + used_, text, n);
    used_ += n;
  }

  void Number(int32_t value) {
    char digits[16];
    char* start = FormatNumber(value, digits);
    size_t n = static_cast<size_t>(digits + 15 - start);
    std::memcpy(buffer_.get() + used_, start, n);
    used_ += n;
  }

  void Flush() {
    if (used_ > 0) std::fwrite(buffer_.get(), 1, used_, stdout);
    used_ = 0;
  }

  // Writes "%ld" of value into digits (16 bytes) and returns its start.
  static char* FormatNumber(int32_t value, char* digits) {
    char* p = digits + 15;
    *p = '\0';
    bool negative = value < 0;
    uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--p = '-';
    return p;
  }

 private:
  static constexpr size_t kSize = 1 << 20;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

// Copies text into a 20-byte display field, keeping at most 19 characters.
void SetField(char (&field)[20], const char* text) {
  size_t n = strnlen(text, sizeof field - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

}  // namespace

void PrintReport() {
  constexpr size_t kName = sizeof(FuncEntry::name) - 1;
  constexpr size_t kOffset = sizeof(FuncEntry::offsetText) - 1;
  ReportWriter out;
  out.StartLine();
  out.Words("\n<==========CALLS & BRANCHS============>\n");
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& c = P.calls[i];
    if (c.isBranch && !P.showBranches) continue;
    // "Branch %ld %s %ld Function %s" or "Call ..." with the same start, then a
    // call's target and merged count.
    out.StartLine();
    if (c.isBranch) {
      out.Words("Branch ");
    } else {
      out.Words("Call ");
    }
    out.Number(i);
    out.Words(" ");
    out.Field(c.offsetText, kOffset);
    out.Words(" ");
    out.Number(c.offset);
    out.Words(" Function ");
    out.Field(c.caller->name, kName);
    if (c.isBranch) {
      out.Words("\n");
    } else {
      out.Words(" to ");
      out.Field(c.targetName, kName);
      out.Words(" (nb calls ");
      out.Number(c.nbCalls);
      out.Words(")\n");
    }
  }

  out.StartLine();
  out.Words("\n<==========FUNCS============>\n");
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    FuncEntry& f = P.funcs[i];
    out.StartLine();
    out.Words("Function ");
    out.Number(i);
    out.Words(" ");
    out.Field(f.offsetText, kOffset);
    out.Words(" ");
    out.Number(f.offset);
    out.Words(" ");
    out.Field(f.name, kName);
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
    char digits[16];
    char label[4 + sizeof digits + sizeof f.offsetText];
    char* number = ReportWriter::FormatNumber(f.num, digits);
    size_t n = 0;
    label[n++] = '[';
    for (const char* d = number; *d != '\0'; ++d) label[n++] = *d;
    label[n++] = ']';
    label[n++] = ' ';
    std::strcpy(label + n, f.offsetText);
    SetField(f.listLabel, label);
    const int32_t columns[6] = {f.size, f.callCount, f.calledCount, f.branchCount, f.stack, f.stackR};
    for (int k = 0; k < 6; ++k) SetField(f.colText[k], ReportWriter::FormatNumber(columns[k], digits));
  }

  out.StartLine();
  out.Words("\n<==========STATS============>\n");
  const struct {
    const char* text;
    int32_t value;
  } stats[] = {
      {"<Functions:    ", P.numFuncs}, {"<Average size: ", P.avgSize}, {"<Max     size: ", P.maxSize},
      {"<Min     size: ", P.minSize},  {"<Max    stack: ", P.maxStack}, {"<Max   stackr: ", P.maxStackR},
  };
  for (const auto& s : stats) {
    out.StartLine();
    out.Field(s.text, 15);
    out.Number(s.value);
    out.Words(" >\n");
  }
  out.Flush();
  std::fflush(stdout);
}

void ResizeName(char* text, int32_t n) {
  if (n < 0) return;
  size_t width = static_cast<size_t>(n);
  size_t length = std::strlen(text);
  if (length < width) std::memset(text + length, ' ', width - length);
  text[width] = '\0';
}
