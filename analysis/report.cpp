// The console report (calls, functions, statistics) and the display texts of the
// function list.
#include "analysis/report.h"

#include <cstdio>
#include <cstring>

#include "analysis/funcs.h"

namespace {

// Collects report text in a large block and hands it to stdout a block at a time,
// so millions of report lines cost no per-line stdio work. The text is exactly what
// printf with %ld and %s would write.
class ReportWriter {
 public:
  ReportWriter() = default;
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter() { Flush(); }

  void Text(const char* text) {
    while (*text != '\0') {
      size_t room = kSize - used_;
      size_t n = strnlen(text, room);
      std::memcpy(buffer_ + used_, text, n);
      used_ += n;
      text += n;
      if (used_ == kSize) Flush();
    }
  }

  void Number(int32_t value) {
    char digits[16];
    Text(FormatNumber(value, digits));
  }

  void Flush() {
    if (used_ > 0) std::fwrite(buffer_, 1, used_, stdout);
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
  static constexpr size_t kSize = 1 << 16;
  char buffer_[kSize];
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
  ReportWriter out;
  out.Text("\n<==========CALLS & BRANCHS============>\n");
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& c = P.calls[i];
    if (P.showBranches && c.isBranch) {
      out.Text("Branch ");
      out.Number(i);
      out.Text(" ");
      out.Text(c.offsetText);
      out.Text(" ");
      out.Number(c.offset);
      out.Text(" Function ");
      out.Text(c.caller->name);
      out.Text("\n");
    }
    if (!c.isBranch) {
      out.Text("Call ");
      out.Number(i);
      out.Text(" ");
      out.Text(c.offsetText);
      out.Text(" ");
      out.Number(c.offset);
      out.Text(" Function ");
      out.Text(c.caller->name);
      out.Text(" to ");
      out.Text(c.targetName);
      out.Text(" (nb calls ");
      out.Number(c.nbCalls);
      out.Text(")\n");
    }
  }

  out.Text("\n<==========FUNCS============>\n");
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    FuncEntry& f = P.funcs[i];
    out.Text("Function ");
    out.Number(i);
    out.Text(" ");
    out.Text(f.offsetText);
    out.Text(" ");
    out.Number(f.offset);
    out.Text(" ");
    out.Text(f.name);
    out.Text(" ");
    out.Number(f.size);
    out.Text(" bytes called ");
    out.Number(f.calledCount);
    out.Text(" call ");
    out.Number(f.callCount);
    out.Text(" branch ");
    out.Number(f.branchCount);
    out.Text(" stack ");
    out.Number(f.stack);
    out.Text(" (");
    out.Number(f.stackR);
    out.Text(")\n");

    // "[%ld] %s" of num and offsetText, kept to the field's 19 characters.
    char digits[16];
    char label[4 + sizeof digits + sizeof f.offsetText];
    std::snprintf(label, sizeof label, "[%s] %s", ReportWriter::FormatNumber(f.num, digits), f.offsetText);
    SetField(f.listLabel, label);
    const int32_t columns[6] = {f.size, f.callCount, f.calledCount, f.branchCount, f.stack, f.stackR};
    for (int k = 0; k < 6; ++k) SetField(f.colText[k], ReportWriter::FormatNumber(columns[k], digits));
  }

  out.Text("\n<==========STATS============>\n");
  const struct {
    const char* text;
    int32_t value;
  } stats[] = {
      {"<Functions:    ", P.numFuncs}, {"<Average size: ", P.avgSize}, {"<Max     size: ", P.maxSize},
      {"<Min     size: ", P.minSize},  {"<Max    stack: ", P.maxStack}, {"<Max   stackr: ", P.maxStackR},
  };
  for (const auto& s : stats) {
    out.Text(s.text);
    out.Number(s.value);
    out.Text(" >\n");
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
