// The literal reference analysis: both listing readers read with fgets and
// std::string tokens, every call entry is resolved by a search of the whole
// function table, every entry is merged by walking back over its caller's
// entries, and the report is formatted with printf. It is quadratic where the
// library uses indexes and sequential where the library runs on several threads,
// so the library can be checked against it.
#include "tests/analysis/literal_analysis.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A reader goes over the listing twice, counting on the first pass and filling the function and
// call tables on the second, then closes the function table with an end entry. Analyse relies on
// that entry to size the last function, resolves call entries by name or address, merges a
// caller's repeated entries and appends the report to the text the reader began. One RefTables
// carries all of this state, and entries refer to functions by index, so the references stay valid
// while the vectors grow.
struct RefFunc {
  char name[256];
  char offsetText[20];
  int32_t offset = 0;
  int32_t size = 0, callCount = 0, calledCount = 0, branchCount = 0, stack = 0, stackR = 0;
};

// The caller is known when the line is read, the target only once Analyse has seen the whole
// function table. An entry that resolves to no other function becomes a branch and gets its own
// caller as target. nbCalls stays 0 on an entry that was merged into an earlier one.
struct RefCall {
  int caller = -1;
  char targetName[256];
  char offsetText[20];
  int32_t offset = 0;
  int target = -1;
  int32_t isBranch = 0;
  int32_t nbCalls = 0;
  int64_t address = -1;  // the target address the line gives, or -1
};

struct RefTables {
  std::vector<RefFunc> funcs;
  std::vector<RefCall> calls;
  std::string out;
};

// The attribute makes the compiler check the arguments against the format. One call can add at
// most 2047 characters, which is enough for a report line with two names of 255.
void Print(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Print(std::string& out, const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  out += text;
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Stops after `most` tokens and leaves the rest of the line unsplit; a short line gives fewer, so
// callers check the size before they index.
std::vector<std::string> Tokens(const char* line, size_t most) {
  std::vector<std::string> tokens;
  const char* p = line;
  while (tokens.size() < most) {
    while (*p != '\0' && Space(*p)) ++p;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && !Space(*p)) ++p;
    tokens.emplace_back(start, p);
  }
  return tokens;
}

// strncpy-like: the first size - 1 characters and a NUL.
void Put(char* buffer, size_t size, const std::string& text) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Skips every character that is no hex digit instead of stopping there, so "100204:" gives
// 0x100204 and "..." gives 0. A leading '-' is dropped, not applied, and longer numbers wrap to 32
// bits.
int32_t Hex(const char* t) {
  if (*t == '-') ++t;
  if (*t == '$') ++t;
  uint32_t r = 0;
  for (; *t; ++t) {
    if (*t >= '0' && *t <= '9') r = r * 16 + (*t - '0');
    else if (*t >= 'a' && *t <= 'f') r = r * 16 + (*t - 'a' + 10);
    else if (*t >= 'A' && *t <= 'F') r = r * 16 + (*t - 'A' + 10);
  }
  return (int32_t)r;
}

// Gives the magnitude only, because the sign is skipped: "-16", "0x10" and "$10" all give 16.
// Without a prefix the digits are decimal.
int32_t Displacement(std::string t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  uint32_t base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  uint32_t r = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') r = r * base + (c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') r = r * 16 + (c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') r = r * 16 + (c - 'A' + 10);
  }
  return (int32_t)r;
}

// Reads what stands before the first `reg` in this half of the operand; 0 means that the register
// is absent or has no number in front of it.
int32_t StackIn(const char* half, const char* reg) {
  const char* at = std::strstr(half, reg);
  if (half[0] == '\0' || at == nullptr) return 0;
  return Displacement(std::string(half, at));
}

// The operand split and stack step shared by both readers.
void StackStep(RefTables& t, char* operand, const char* reg, int current) {
  // For "r31,28(r1)" the halves are "r31" and "28(r1)", and the second raises the function's stack
  // to 28 if it was lower. An operand without a comma, or starting with one, is left alone.
  const char* comma = std::strchr(operand, ',');
  if (comma == nullptr || comma == operand) return;
  size_t k = comma - operand;
  char left[40], right[40];
  Put(right, sizeof right, std::string(comma + 1));
  // This cuts the caller's own buffer. The readers keep that buffer over lines that bring no
  // operand, so such a line finds no comma and does not count the same displacement again.
  operand[k] = '\0';
  Put(left, sizeof left, std::string(operand));
  for (const char* half : {left, right}) {
    uint32_t v = (uint32_t)StackIn(half, reg);
    if (current >= 0 && v > (uint32_t)t.funcs[current].stack) t.funcs[current].stack = (int32_t)v;
  }
}

void AddFuncRef(RefTables& t, const char* offsetText, const char* name) {
  RefFunc f;
  f.offset = Hex(offsetText);
  Put(f.offsetText, sizeof f.offsetText, offsetText);
  Put(f.name, sizeof f.name, name);
  t.funcs.push_back(f);
}

// A hexadecimal address of 1 to 16 digits, wrapped to 32 bits, or -1.
int64_t AddressOf(const std::string& text) {
  if (text.empty() || text.size() > 16) return -1;
  uint32_t r = 0;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') r = r * 16 + (ch - '0');
    else if (ch >= 'a' && ch <= 'f') r = r * 16 + (ch - 'a' + 10);
    else if (ch >= 'A' && ch <= 'F') r = r * 16 + (ch - 'A' + 10);
    else return -1;
  }
  // The 64-bit result keeps a wrapped address such as 0xffffffff apart from the -1 that means no
  // address. Unlike Hex, a single foreign character refuses the whole text.
  return r;
}

void AddCallRef(RefTables& t, const char* offsetText, const char* target, int caller, int64_t address = -1) {
  RefCall c;
  c.address = address;
  c.offset = Hex(offsetText);
  Put(c.offsetText, sizeof c.offsetText, offsetText);
  Put(c.targetName, sizeof c.targetName, target);
  c.caller = caller;
  t.calls.push_back(c);
}

// The end lies 4 bytes after the last offset read: with a last line at 0x100304, a function
// starting at 0x100300 gets 8 bytes. Readers call this after printing "Readed", so the entry is
// not counted as a function.
void EndRef(RefTables& t, const char* offsetText) {
  RefFunc end;
  end.offset = (int32_t)((uint32_t)Hex(offsetText) + 4u);
  // A last function of only zero fill ends where it begins.
  if (!t.funcs.empty() && std::strncmp(offsetText, "...", 3) == 0 && (int32_t)((uint32_t)end.offset - (uint32_t)t.funcs.back().offset) < 0)
    end.offset = t.funcs.back().offset;
  Put(end.offsetText, sizeof end.offsetText, offsetText);
  std::strcpy(end.name, "code end");
  t.funcs.push_back(end);
}

// objdump's header line: ":     file format " and a name end the line.
bool IsFileFormatLine(const char* line) {
  std::string s(line);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  size_t last = s.find_last_of(" \t\n\v\f\r");
  const std::string format = ":     file format ";
  if (last == std::string::npos || last + 1 == s.size()) return false;
  return last + 1 >= format.size() && s.compare(last + 1 - format.size(), format.size(), format) == 0;
}

// Where token k (from 0) of the text begins.
size_t TokenStart(const std::string& text, int k) {
  // Gives npos when the text has fewer tokens, so callers first make sure that token k exists.
  size_t at = text.find_first_not_of(" \t\n\v\f\r");
  for (int i = 0; i < k; ++i) at = text.find_first_not_of(" \t\n\v\f\r", text.find_first_of(" \t\n\v\f\r", at));
  return at;
}

// The header test is needed because a file path with a blank before a '<' would also give a second
// token that starts with '<'.
bool IsFuncLine(const char* line) {
  std::vector<std::string> tk = Tokens(line, 2);
  return tk.size() == 2 && tk[1][0] == '<' && !IsFileFormatLine(line);
}

// fgets leaves the line end in place, so the last visible character is the second from the end. A
// function line ends in ":" there and does not match, unless it is the last line and has no line
// end.
bool IsCallLine(const char* line) {
  size_t n = std::strlen(line);
  return n >= 2 && line[n - 2] == '>';
}

void ReadObjdump(FILE* file, RefTables& t) {
  char line[512];
  long funcs = 0, calls = 0;
  bool seen = false;
  while (std::fgets(line, sizeof line, file)) {
    // Tested before `seen` is set, as the second pass adds a call entry before the function of the
    // same line; otherwise the two counts could differ.
    if (IsCallLine(line) && seen) ++calls;
    if (IsFuncLine(line)) {
      ++funcs;
      seen = true;
    }
  }
  Print(t.out, "Found: %ld Functions, %ld Calls\n", funcs, calls);
  std::rewind(file);
  // These buffers outlive the line: a line with too few tokens leaves the older values in place,
  // and the last offset read is what EndRef gets. The zeroed symbol makes symbol + 1 an empty
  // string before the first name arrives.
  char offset[40] = "", symbol[512] = {}, mnemonic[40] = "", operand[40] = "";
  // What the symbol buffer holds: a token, a call's name read whole ("<name") or a
  // function line's name read whole ("<name>:").
  enum { kToken, kWholeCall, kWholeFunction } kind = kToken;
  int current = -1;
  while (std::fgets(line, sizeof line, file)) {
    bool isFunc = IsFuncLine(line);
    // A name is read whole, blanks, '>' and '+' within included: from the '<' to the
    // final ">:" of a function line, to the final '>' of a symbol line less a final
    // "+0x..." offset.
    std::string text(line);
    while (!text.empty() && Space(text.back())) text.pop_back();
    if (isFunc) {
      std::vector<std::string> tk = Tokens(line, 3);
      Put(offset, sizeof offset, tk[0]);
      std::memcpy(symbol, tk[1].c_str(), tk[1].size() + 1);
      const size_t open = TokenStart(text, 1);
      kind = kToken;
      if (text.size() >= open + 3 && text.compare(text.size() - 2, 2, ">:") == 0) {
        Put(symbol, 510, text.substr(open));
        // the listing's last line without its line end is a symbol line too: a token
        if (!IsCallLine(line)) kind = kWholeFunction;
      }
      operand[0] = mnemonic[0] = '\0';
    }
    int64_t address = -1;
    if (!isFunc) {
      // In "100204: 48 00 00 01 bl 100300 <helper>" token 0 is the offset, 5 the mnemonic, 6 the
      // operand and 7 the symbol. The address is what follows the operand's last comma, so
      // "cr7,100320" gives 0x100320.
      std::vector<std::string> tk = Tokens(line, 8);
      if (tk.size() >= 8 && tk[7][0] == '<') address = AddressOf(tk[6].substr(tk[6].rfind(',') + 1));
      for (size_t i = 0; i < tk.size(); ++i) {
        if (i == 0) Put(offset, sizeof offset, tk[i]);
        if (i == 5) Put(mnemonic, sizeof mnemonic, tk[i]);
        if (i == 6) Put(operand, sizeof operand, tk[i]);
        // A token comes from a line of at most 511 characters, so it fits the 512 bytes of symbol
        // with its NUL.
        if (i == 7) std::memcpy(symbol, tk[i].c_str(), tk[i].size() + 1);
      }
      if (tk.size() >= 8) kind = kToken;
      if (tk.size() >= 8 && tk[7][0] == '<' && IsCallLine(line) && text.size() > TokenStart(text, 7) + 1 &&
          text.back() == '>') {
        const size_t at = TokenStart(text, 7);
        std::string name = text.substr(at + 1, text.size() - 1 - (at + 1));
        size_t plus = name.rfind('+');
        // Only a final "+0x" with nothing but hex digits after it is an offset: "helper+0x10"
        // becomes "helper", while "a+b" stays whole.
        if (plus != std::string::npos && name.size() > plus + 3 && name.compare(plus, 3, "+0x") == 0 &&
            name.find_first_not_of("0123456789abcdefABCDEF", plus + 3) == std::string::npos) {
          name.resize(plus);
        }
        Put(symbol, 510, "<" + name);
        kind = kWholeCall;
      }
    }
    if (IsCallLine(line)) {
      size_t n = kind == kToken ? std::strlen(symbol) : 0;
      for (size_t i = 0; i < n; ++i) {
        if (symbol[i] == '>' || symbol[i] == '+') symbol[i] = '\0';
      }
      // The blank in place of the colon shows up in the report's offset text; Hex skips either
      // character.
      for (char* c = offset; *c; ++c) {
        if (*c == ':') *c = ' ';
      }
      std::string target(symbol + 1);
      if (kind == kWholeFunction) target.resize(target.size() - 2);  // less its ">:"
      // Lines before the first function have no caller and add no entry, which matches the `seen`
      // test of the first pass.
      if (current >= 0) AddCallRef(t, offset, target.c_str(), current, address);
    }
    if (isFunc) {
      std::string name(symbol + 1);
      name = name.size() >= 2 ? name.substr(0, name.size() - 2) : "";
      AddFuncRef(t, offset, name.c_str());
      current = (int)t.funcs.size() - 1;
    }
    StackStep(t, operand, "(r1)", current);
  }
  Print(t.out, "Readed: %ld Functions, %ld Calls\n", (long)t.funcs.size(), (long)t.calls.size());
  EndRef(t, offset);
}

bool Starts(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Takes a lone label starting with '_' or 'L' as a target, whatever the mnemonic, unless it is one
// of the listed prefixes. "JSR _foo" counts; "MOVE _a,D0" does not, because of its comma.
bool IsCall68(const char* mnemonic, const char* operand) {
  for (const char* p : {"CLR", "TST", "LEA", "PEA", "DC."}) {
    if (Starts(mnemonic, p)) return false;
  }
  if (std::strchr(operand, ',') != nullptr) return false;
  return operand[0] == '_' || operand[0] == 'L';
}

void Read68k(FILE* file, RefTables& t) {
  char line[512];
  long funcs = 0, calls = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    char label[256] = "", mnemonic[40] = "", operand[256] = "", offset[40] = "";
    bool seen = false;
    int current = -1;
    while (std::fgets(line, sizeof line, file)) {
      size_t n = std::strlen(line);
      if (n <= 40) continue;
      label[0] = '\0';
      // A line that starts with a blank has no label, so its operand is the second token instead
      // of the third.
      std::vector<std::string> tk = Tokens(line, line[0] == ' ' ? 2 : 3);
      // A "$HEX" word right after the operand, followed by the line's own address.
      int64_t address = -1;
      const size_t operandAt = line[0] == ' ' ? 1 : 2;
      if (tk.size() > operandAt) {
        std::string rest(line);
        size_t at = 0;
        for (size_t k = 0; k <= operandAt; ++k) {
          at = rest.find_first_not_of(" \t\n\v\f\r", at);
          at = rest.find_first_of(" \t\n\v\f\r", at);
        }
        size_t word = at == std::string::npos ? at : rest.find_first_not_of(" \t\n\v\f\r", at);
        if (word != std::string::npos && rest[word] == '$') {
          size_t end = rest.find_first_of(" \t\n\v\f\r", word);
          // The second '$' is required because a lone "$HEX" word is the line's own address, not a
          // target's.
          if (end != std::string::npos && rest.find('$', end) != std::string::npos) {
            address = AddressOf(rest.substr(word + 1, end - word - 1));
          }
        }
      }
      size_t i = 0;
      if (line[0] != ' ' && i < tk.size()) Put(label, sizeof label, tk[i++]);
      if (i < tk.size()) Put(mnemonic, sizeof mnemonic, tk[i++]);
      if (i < tk.size()) Put(operand, sizeof operand, tk[i++]);
      if (pass == 2) {
        line[n - 1] = '\0';
        // Searches from the end, since the line's own address is the last '$' word; earlier ones
        // may belong to the operand or the target.
        for (size_t k = n - 1; k-- > 0;) {
          if (line[k] == '$') {
            Put(offset, sizeof offset, std::string(line + k));
            break;
          }
        }
      }
      bool isFunc = line[0] == '_';
      if (isFunc) {
        seen = true;
        if (pass == 1) ++funcs;
        else {
          AddFuncRef(t, offset, label);
          current = (int)t.funcs.size() - 1;
        }
      }
      // The function was added just above, so a call on the label's own line belongs to the new
      // function. The objdump reader does it the other way round.
      if (IsCall68(mnemonic, operand) && seen) {
        if (pass == 1) ++calls;
        else AddCallRef(t, offset, operand, current, tk.size() > operandAt ? address : -1);
      }
      // The first pass has no functions to index, hence -1, but it still needs the cut in the
      // operand: a later line without an operand then sees the same leftover in both passes.
      StackStep(t, operand, "(A5)", pass == 2 ? current : -1);
    }
    if (pass == 1) {
      Print(t.out, "Found: %ld Functions, %ld Calls\n", funcs, calls);
      std::rewind(file);
    } else {
      Print(t.out, "Readed: %ld Functions, %ld Calls\n", (long)t.funcs.size(), (long)t.calls.size());
      EndRef(t, offset);
    }
  }
}

void Analyse(RefTables& t) {
  // Leaves out the end entry, so a listing without functions gives 0, and reading entry i + 1
  // below stays within the table.
  long numFuncs = (long)t.funcs.size() - 1;
  int32_t total = 0, minSize = 0, maxSize = 0, maxStack = 0, maxStackR = 0;
  for (long i = 0; i < numFuncs; ++i) {
    RefFunc& f = t.funcs[i];
    f.size = (int32_t)((uint32_t)t.funcs[i + 1].offset - (uint32_t)f.offset);
    total = (int32_t)((uint32_t)total + (uint32_t)f.size);
    if (i == 0) minSize = maxSize = f.size;
    if (f.size > maxSize) maxSize = f.size;
    if (f.size < minSize) minSize = f.size;
    if (f.stack > maxStack) maxStack = f.stack;
    if (f.stackR > maxStackR) maxStackR = f.stackR;
  }
  for (size_t i = 0; i < t.calls.size(); ++i) {
    RefCall& c = t.calls[i];
    int found = -1;
    for (long j = 0; j < numFuncs && found < 0; ++j) {
      // The caller is passed over, so a jump within a function, such as "<main+0x10>" inside main,
      // finds nothing and becomes a branch.
      if (j != c.caller && std::strcmp(t.funcs[j].name, c.targetName) == 0) found = (int)j;
    }
    // A name borne by several functions: the one whose range holds the line's address.
    long bearers = 0;
    for (long j = 0; j < numFuncs; ++j) bearers += std::strcmp(t.funcs[j].name, c.targetName) == 0;
    // With two functions "init" at 0x100-0x200 and 0x500-0x600, address 0x510 picks the second,
    // where the name search took the first. If no range holds the address, the result of the name
    // search stands.
    if (bearers >= 2 && c.address >= 0) {
      for (long j = 0; j < numFuncs; ++j) {
        uint32_t a = (uint32_t)c.address, start = (uint32_t)t.funcs[j].offset, end = (uint32_t)t.funcs[j + 1].offset;
        if (std::strcmp(t.funcs[j].name, c.targetName) == 0 && start <= a && a < end) {
          found = j == c.caller ? -1 : (int)j;
          break;
        }
      }
    }
    if (found >= 0) {
      c.target = found;
      c.isBranch = 0;
      t.funcs[found].calledCount++;
      t.funcs[c.caller].callCount++;
    } else {
      c.target = c.caller;
      c.isBranch = 1;
      t.funcs[c.caller].branchCount++;
    }
    // The walk goes on after a match, so r ends at the caller's earliest entry for that target:
    // targets A, B, A give counts 2, 1, 0. It may stop at another caller because one caller's
    // entries are adjacent. A call never matches a branch, whose target is the caller itself.
    size_t r = i;
    for (size_t s = i + 1; s-- > 0;) {
      if (t.calls[s].caller != c.caller) break;
      if (!t.calls[r].isBranch && t.calls[s].target == t.calls[r].target) r = s;
    }
    t.calls[r].nbCalls++;
  }
  Print(t.out, "ANALYZING CODE STRUCTURE, PLEASE WAIT ...\n");
  Print(t.out, "\n<==========CALLS & BRANCHS============>\n");
  for (size_t i = 0; i < t.calls.size(); ++i) {
    const RefCall& c = t.calls[i];
    // Branches are left out but keep their place in the numbering, so the printed call numbers can
    // have gaps. Merged entries are still printed, with 0 calls.
    if (!c.isBranch) {
      Print(t.out, "Call %ld %s %ld Function %s to %s (nb calls %ld)\n", (long)i, c.offsetText, (long)c.offset,
            t.funcs[c.caller].name, c.targetName, (long)c.nbCalls);
    }
  }
  Print(t.out, "\n<==========FUNCS============>\n");
  for (long i = 0; i < numFuncs; ++i) {
    const RefFunc& f = t.funcs[i];
    Print(t.out, "Function %ld %s %ld %s %ld bytes called %ld call %ld branch %ld stack %ld (%ld)\n", i,
          f.offsetText, (long)f.offset, f.name, (long)f.size, (long)f.calledCount, (long)f.callCount,
          (long)f.branchCount, (long)f.stack, (long)f.stackR);
  }
  Print(t.out, "\n<==========STATS============>\n");
  Print(t.out, "<Functions:    %ld >\n", numFuncs);
  // The division drops the fraction and is skipped when there are no functions: sizes 256 and 8
  // give 132.
  Print(t.out, "<Average size: %ld >\n", numFuncs > 0 ? (long)(total / (int32_t)numFuncs) : 0L);
  Print(t.out, "<Max     size: %ld >\n", (long)maxSize);
  Print(t.out, "<Min     size: %ld >\n", (long)minSize);
  Print(t.out, "<Max    stack: %ld >\n", (long)maxStack);
  Print(t.out, "<Max   stackr: %ld >\n", (long)maxStackR);
}

}  // namespace

// The first pass starts wherever the stream stands and the second after a rewind, so the file must
// be seekable and at its beginning. The caller still has to close it.
std::string LiteralAnalysis(FILE* file, bool use68k) {
  RefTables t;
  t.out = "ANALYZING ASSEMBLY CODE, PLEASE WAIT ...\n";
  if (use68k) {
    Read68k(file, t);
  } else {
    ReadObjdump(file, t);
  }
  Analyse(t);
  return t.out;
}
