// The frame scan of a function's instructions: its allocation of stack, the later
// moves of r1, its tail calls and its jumps through a function pointer.
#include "analysis/frame_scan.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "analysis/funcs.h"
#include "analysis/listing_text.h"
#include "support/text_field.h"

namespace {

constexpr int kStackPointer = 1;

// A token's text without a branch's prediction hint ('+' or '-') or a record
// form's '.', as a string of its own.
struct Mnemonic {
  char text[16] = "";
  size_t length = 0;

  explicit Mnemonic(const TokenSpan& token) {
    length = token.length < sizeof text ? token.length : 0;
    std::memcpy(text, token.start, length);
    while (length > 0 && (text[length - 1] == '+' || text[length - 1] == '-' || text[length - 1] == '.')) --length;
    text[length] = '\0';
  }
  bool Is(const char* name) const { return std::strcmp(text, name) == 0; }
  bool StartsWith(const char* prefix) const { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
  bool EndsWith(const char* suffix) const {
    const size_t n = std::strlen(suffix);
    return length >= n && std::memcmp(text + length - n, suffix, n) == 0;
  }
};

// An operand split at its commas: "r1,-48(r1)" gives "r1" and "-48(r1)".
struct Operands {
  TokenSpan part[4] = {};
  int count = 0;

  explicit Operands(const TokenSpan& operand) {
    size_t start = 0;
    for (size_t i = 0; i <= operand.length && count < 4; ++i) {
      if (i == operand.length || operand.start[i] == ',') {
        part[count++] = TokenSpan{operand.start + start, i - start};
        start = i + 1;
      }
    }
  }
};

// "rN" with N from 0 to 31, else -1.
int RegisterOf(const TokenSpan& text) {
  if (text.length < 2 || text.length > 3 || text.start[0] != 'r') return -1;
  int n = 0;
  for (size_t i = 1; i < text.length; ++i) {
    if (text.start[i] < '0' || text.start[i] > '9') return -1;
    n = n * 10 + (text.start[i] - '0');
  }
  return n < 32 ? n : -1;
}

// A signed decimal or "0x" hexadecimal number, the whole text, in `value`; none
// of 2^33 or more in magnitude (no instruction's field holds one), so that the
// arithmetic on it stays far from overflow.
bool ImmediateOf(const TokenSpan& text, int64_t& value) {
  if (text.length == 0 || text.length > 20) return false;
  char buffer[24];
  std::memcpy(buffer, text.start, text.length);
  buffer[text.length] = '\0';
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(buffer, &end, 0);
  constexpr int64_t kLimit = int64_t{1} << 33;
  return errno == 0 && end == buffer + text.length && value > -kLimit && value < kLimit;
}

// "D(rN)" of a load or store: the displacement and the base register.
bool Displacement(const TokenSpan& text, int64_t& displacement, int& base) {
  const char* open = static_cast<const char*>(std::memchr(text.start, '(', text.length));
  if (open == nullptr || text.start[text.length - 1] != ')') return false;  // a '(' found: not empty
  const TokenSpan before{text.start, static_cast<size_t>(open - text.start)};
  const TokenSpan inside{open + 1, static_cast<size_t>(text.start + text.length - 1 - (open + 1))};
  base = RegisterOf(inside);
  return base >= 0 && ImmediateOf(before, displacement);
}

// A branch's target: 1 to 8 hexadecimal digits, as objdump writes it.
bool HexAddress(const TokenSpan& text, uint32_t& address) {
  if (text.length == 0 || text.length > 8) return false;
  address = 0;
  for (size_t i = 0; i < text.length; ++i) {
    const char c = text.start[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    address = address * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

// A line's own address, read as the call entries' offsets are.
uint32_t LineAddress(const TokenSpan& token) {
  char offset[40];
  CopyBounded(offset, sizeof offset, token.start, token.length);
  return static_cast<uint32_t>(hex2dec(offset));
}

// Instructions whose first operand is not a general-purpose register they write.
bool WritesNoFirstRegister(const Mnemonic& m) {
  static const char* const kPrefixes[] = {"st", "cmp", "b", "mt", "tw", "dcb", "icb", "sync", "isync", "eieio",
                                          "nop", "sc", "rfi", "td", "mcrf", "cr"};
  for (const char* prefix : kPrefixes) {
    if (m.StartsWith(prefix)) return true;
  }
  return false;
}

RegisterValue Constant(int64_t value) {
  RegisterValue r;
  r.known = true;
  r.value = static_cast<int32_t>(static_cast<uint32_t>(value));
  return r;
}

// The register's value after an instruction that computes it from constants,
// or nothing known.
RegisterValue ComputedValue(const Mnemonic& m, const Operands& ops, const RegisterValue* regs) {
  int64_t imm = 0;
  auto source = [&](int i) -> const RegisterValue* {
    const int r = RegisterOf(ops.part[i]);
    return r >= 0 ? &regs[r] : nullptr;
  };
  if (ops.count == 2 && (m.Is("li") || m.Is("lis")) && ImmediateOf(ops.part[1], imm)) {
    return Constant(m.Is("lis") ? imm * 65536 : imm);
  }
  if (ops.count == 2 && m.Is("mr")) {
    if (const RegisterValue* s = source(1)) return *s;
  }
  if (ops.count == 2 && m.Is("neg")) {
    const RegisterValue* s = source(1);
    if (s != nullptr && s->known) return Constant(-static_cast<int64_t>(s->value));
  }
  if (ops.count == 3 && ImmediateOf(ops.part[2], imm)) {
    const int r = RegisterOf(ops.part[1]);
    const RegisterValue* s = source(1);
    const bool addi = m.Is("addi") || m.Is("addis");
    const int64_t add = m.Is("addis") || m.Is("oris") ? imm * 65536 : imm;
    if (addi && r == 0) return Constant(add);  // rA 0 reads as the number 0
    if (s != nullptr && s->known) {
      const uint32_t v = static_cast<uint32_t>(s->value);
      if (addi) return Constant(static_cast<int64_t>(static_cast<int32_t>(v)) + add);
      if (m.Is("ori") || m.Is("oris")) return Constant(v | static_cast<uint32_t>(add));
    }
  }
  RegisterValue unknown;
  unknown.sum = ops.count == 3 && m.Is("add") && RegisterOf(ops.part[2]) >= 0;
  return unknown;
}

void Allocate(FrameScanPPC& scan, bool knownSize, uint32_t size) {
  if (scan.allocated || !knownSize) scan.dynamic = true;
  if (!scan.allocated && knownSize) scan.frame = size;
  scan.allocated = true;
  scan.live = true;
}

// An instruction that writes r1 other than by a store with update.
void WriteStackPointer(FrameScanPPC& scan, const Mnemonic& m, const Operands& ops) {
  int64_t imm = 0;
  const int from = ops.count >= 2 ? RegisterOf(ops.part[1]) : -1;
  const bool addi = m.Is("addi") && ops.count == 3 && ImmediateOf(ops.part[2], imm);
  if (addi && from == kStackPointer && imm < 0) {
    Allocate(scan, true, static_cast<uint32_t>(-imm));
    return;
  }
  // The releases: r1 raised by a constant, taken back from the frame's back chain
  // (lwz r1,0(r1)) or from a register that kept its old value.
  const bool release = (addi && (from != kStackPointer || imm > 0)) || m.Is("mr") || m.Is("lwz") ||
                       (m.Is("addis") && from == kStackPointer && ops.count == 3 && ImmediateOf(ops.part[2], imm) &&
                        imm > 0);
  if (release) {
    scan.live = false;
    return;
  }
  if (scan.allocated) scan.dynamic = true;
}

}  // namespace

void StartFrameScanPPC(FrameScanPPC& scan, int32_t num) {
  scan = FrameScanPPC{};
  scan.num = num;
}

void ScanFrameLinePPC(FrameScanPPC& scan, const TokenSpan* tokens, int count, std::vector<TailCallLine>& tails) {
  if (count < 6) return;
  const Mnemonic m(tokens[5]);
  if (scan.transferred) {
    if (m.Is("nop")) return;  // padding after the end of a path
    // A line after the end of a path is reached by a jump: with the frame as the
    // branches to it so far held it, else (a loop's, or one to come) with the frame
    // when the function has one; register values are not known there.
    scan.transferred = false;
    const auto found = scan.branchedLive.find(LineAddress(tokens[0]));
    scan.live = found != scan.branchedLive.end() ? found->second : scan.allocated;
    for (RegisterValue& r : scan.regs) r = RegisterValue{};
    scan.ctrFromSum = false;
  }
  const Operands ops(count >= 7 ? tokens[6] : TokenSpan{"", 0});
  const int first = ops.count >= 1 ? RegisterOf(ops.part[0]) : -1;
  // A branch to an address (not through a register, no call): where it leads, the
  // frame is as here.
  uint32_t target = 0;
  if (m.StartsWith("b") && !m.EndsWith("l") && !m.EndsWith("la") && !m.EndsWith("lr") && !m.EndsWith("ctr") &&
      HexAddress(ops.part[ops.count - 1], target)) {
    bool& live = scan.branchedLive.try_emplace(target, false).first->second;
    live = live || scan.live;
  }

  if (m.Is("b") || m.Is("ba")) {
    const TokenSpan& symbol = tokens[7];
    const bool start = count >= 8 && IsSymbolOfStart(symbol);
    if (start && !scan.live) tails.push_back(TailCallLine{scan.num, static_cast<int32_t>(LineAddress(tokens[0]))});
    scan.transferred = true;
    return;
  }
  if (m.Is("blr")) {
    scan.transferred = true;
    return;
  }
  if (m.StartsWith("b") && m.EndsWith("ctr")) {
    if (!scan.ctrFromSum) scan.indirect = true;
    if (m.Is("bctr")) scan.transferred = true;
    return;
  }
  if (m.Is("bl") || m.Is("bla") || m.EndsWith("ctrl") || m.EndsWith("lrl")) {
    // A call leaves r0 and r3 to r12 to the callee.
    scan.regs[0] = RegisterValue{};
    for (int r = 3; r <= 12; ++r) scan.regs[r] = RegisterValue{};
    return;
  }
  if (m.Is("mtctr") && first >= 0) {
    scan.ctrFromSum = scan.regs[first].sum;
    return;
  }
  // Stores with update: r1 lowered by a constant, or by a register's value.
  if (m.StartsWith("st") && m.EndsWith("u") && ops.count == 2) {
    int64_t displacement = 0;
    int base = -1;
    if (Displacement(ops.part[1], displacement, base) && base == kStackPointer) {
      if (displacement < 0) {
        Allocate(scan, true, static_cast<uint32_t>(-displacement));
      } else if (scan.allocated) {
        scan.dynamic = true;
      }
    } else if (base >= 0) {
      scan.regs[base] = RegisterValue{};
    }
    return;
  }
  if (m.StartsWith("st") && m.EndsWith("ux") && ops.count == 3) {
    if (RegisterOf(ops.part[1]) == kStackPointer) {
      const int by = RegisterOf(ops.part[2]);
      const bool constant = by >= 0 && scan.regs[by].known && scan.regs[by].value < 0;
      Allocate(scan, constant, constant ? static_cast<uint32_t>(-static_cast<int64_t>(scan.regs[by].value)) : 0);
    }
    return;
  }
  if (first < 0 || WritesNoFirstRegister(m)) return;
  if (first == kStackPointer) {
    WriteStackPointer(scan, m, ops);
    return;
  }
  if (m.Is("lmw")) {
    for (int r = first; r < 32; ++r) scan.regs[r] = RegisterValue{};
    return;
  }
  scan.regs[first] = ComputedValue(m, ops, scan.regs);
}

void ScanFrameLine68k(FrameScan68k& scan, int32_t num, const Line68k& l, std::vector<TailCallLine>& tails) {
  if (scan.num != num) {
    scan = FrameScan68k{};
    scan.num = num;
  }
  if (scan.transferred) {
    scan.transferred = false;
    scan.live = scan.allocated;
  }
  if (l.words < 1) return;
  const TokenSpan& mnemonic = l.mnemonic;
  const TokenSpan& operand = l.operand;
  const PaddedLine line = l.line;
  if (MnemonicIs68k(mnemonic, "link")) {
    // "A5,#-N": the displacement after "#-".
    const bool a5 = operand.length >= 5 && (operand.start[0] == 'A' || operand.start[0] == 'a') &&
                    operand.start[1] == '5' && operand.start[2] == ',' && operand.start[3] == '#' &&
                    operand.start[4] == '-';
    if (a5 && !scan.allocated) {
      scan.frame = static_cast<uint32_t>(GetDisplacement(operand.start + 4, operand.length - 4));
      scan.allocated = true;
    }
    if (a5) scan.live = true;
    return;
  }
  if (MnemonicIs68k(mnemonic, "unlk")) {
    scan.live = false;
    return;
  }
  if (MnemonicIs68k(mnemonic, "rts")) {
    scan.transferred = true;
    return;
  }
  const bool jmp = MnemonicIs68k(mnemonic, "jmp");
  if (!jmp && !MnemonicIs68k(mnemonic, "bra")) return;
  scan.transferred = true;
  const bool name = operand.length > 0 && (operand.start[0] == '_' || operand.start[0] == 'L') &&
                    std::memchr(operand.start, '(', operand.length) == nullptr &&
                    std::memchr(operand.start, ',', operand.length) == nullptr;
  if (!name || scan.live) return;
  // The line's address as the reader reads it: from its last '$' up to its last
  // character, which is left out.
  const size_t last = line.size() - 1;
  for (size_t i = last; i-- > 0;) {
    if (line[i] == '$') {
      char offset[40];
      CopyBounded(offset, sizeof offset, line.data() + i, last - i);
      tails.push_back(TailCallLine{num, hex2dec(offset)});
      return;
    }
  }
}
