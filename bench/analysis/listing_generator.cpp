// The synthetic listing writer.
#include "bench/analysis/listing_generator.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes a made-up PowerPC disassembly whose calls and branches name addresses from a plan laid
// down beforehand. WriteListing draws a length for each function and sums the lengths into start
// addresses, then prints the functions in that order and last the import stubs, which begin where
// the planned text ends. The text goes through Writer, which buffers it and keeps the counts that
// are returned. One generator, seeded from the shape, supplies lengths, instruction mix and byte
// columns, so an extra draw anywhere changes what follows it.
constexpr uint32_t kTextStart = 0x10000400;
// A name's index fixes both its stub address and its slot offset: strcmp, index 3, gets pltStart +
// 48 and 12(r11).
const char* const kImports[] = {"memcpy", "memset", "strlen", "strcmp", "printf", "malloc", "free", "puts",
                                "fopen",  "fclose", "fread",  "fwrite", "abort",  "exit",   "snprintf", "qsort"};
constexpr int kImportCount = sizeof kImports / sizeof kImports[0];

// Collects lines and counts them while writing through one large buffer.
struct Writer {
  FILE* out;
  ListingCounts counts;
  std::string buffer;

  void Line(const std::string& text) {
    buffer += text;
    buffer += '\n';
    ++counts.lines;
    if (buffer.size() > (1 << 20)) Flush();
  }
  void Flush() {
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    counts.bytes += static_cast<int64_t>(buffer.size());
    buffer.clear();
  }
};

// The width is a minimum: 0x30 gives "30" at width 0 and "00000030" at width 8.
std::string Hex(uint32_t value, int width = 0) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", width, value);
  return text;
}

// The bytes are drawn at random, high byte first, and do not encode the mnemonic printed beside
// them.
std::string Bytes(std::mt19937& random) {
  uint32_t word = random();
  char text[16];
  std::snprintf(text, sizeof text, "%02x %02x %02x %02x", word >> 24, (word >> 16) & 255, (word >> 8) & 255,
                word & 255);
  return text;
}

std::string Instruction(uint32_t address, const std::string& bytes, const char* mnemonic, const std::string& operand) {
  std::string line = Hex(address) + ":\t" + bytes + " \t" + mnemonic;
  if (!operand.empty()) {
    // Operands start 8 columns after the mnemonic does: "stwu" gets 4 spaces, and a mnemonic of 8
    // or more characters still gets one.
    line.append(std::strlen(mnemonic) < 8 ? 8 - std::strlen(mnemonic) : 1, ' ');
    line += operand;
  }
  return line;
}

}  // namespace

ListingCounts WriteListing(const ListingShape& shape, FILE* out) {
  std::mt19937 random(shape.seed);
  Writer w{out, {}, {}};
  // A negative count is taken as 0; the section headers and the import stubs are still written.
  const int32_t n = shape.functions > 0 ? shape.functions : 0;

  // Plan the functions first so calls can name their callees' addresses.
  std::vector<uint32_t> length(static_cast<size_t>(n));  // instructions
  std::vector<uint32_t> start(static_cast<size_t>(n));
  uint32_t address = kTextStart;
  for (int32_t i = 0; i < n; ++i) {
    // Between 12 and 59 instructions of 4 bytes: a first length of 12 puts the second function at
    // 0x10000430.
    length[i] = 12 + random() % 48;
    start[i] = address;
    address += length[i] * 4;
  }
  const uint32_t pltStart = address;
  auto name = [](int32_t i) { return "fn_" + std::to_string(i); };

  w.Line("");
  w.Line("bench:     file format elf32-powerpc");
  w.Line("");
  w.Line("");
  w.Line("Disassembly of section .text:");
  for (int32_t i = 0; i < n; ++i) {
    uint32_t pc = start[i];
    uint32_t frame = 16 * (1 + random() % 12);
    int saves = static_cast<int>(random() % 4);
    w.Line("");
    w.Line(Hex(pc, 8) + " <" + name(i) + ">:");
    ++w.counts.functionLines;
    // Captures pc by reference and moves it on; lines written without emit must advance pc
    // themselves.
    auto emit = [&](const char* mnemonic, const std::string& operand) {
      w.Line(Instruction(pc, Bytes(random), mnemonic, operand));
      pc += 4;
    };
    emit("stwu", "r1,-" + std::to_string(frame) + "(r1)");
    emit("mflr", "r0");
    emit("stw", "r0," + std::to_string(frame + 4) + "(r1)");
    // Saves run down from r31 at the top of the frame: with frame 32 and two saves, r31 goes to
    // 28(r1) and r30 to 24(r1). The restores below use the same offsets.
    for (int s = 0; s < saves; ++s) emit("stw", "r" + std::to_string(31 - s) + "," + std::to_string(frame - 4 * (s + 1)) + "(r1)");
    uint32_t body = length[i] - 6 - 2 * static_cast<uint32_t>(saves);
    for (uint32_t k = 0; k < body; ++k) {
      uint32_t kind = random() % 16;
      if (kind < 2 && n > 1) {  // a call: popular callees come up more often
        // One call in eight or so picks among the first 16 functions, which makes those popular;
        // the final % n keeps the index valid when there are fewer, so a draw of 13 with n = 10
        // gives 3.
        int32_t callee = static_cast<int32_t>(random() % 8 == 0 ? random() % 16 % n : random() % n);
        w.Line(Instruction(pc, Bytes(random), "bl", Hex(start[callee]) + " <" + name(callee) + ">"));
        ++w.counts.symbolLines;
        pc += 4;
      } else if (kind == 2) {  // a call to an imported function through its PLT stub
        int import = static_cast<int>(random() % kImportCount);
        w.Line(Instruction(pc, Bytes(random), "bl", Hex(pltStart + 16 * import) + " <" + kImports[import] + "@plt>"));
        ++w.counts.symbolLines;
        pc += 4;
      } else if (kind == 3) {  // an internal branch
        // The target is a whole number of instructions from the start: a length of 20 and a draw
        // of 5 print "+0x14".
        uint32_t to = start[i] + 4 * (random() % length[i]);
        w.Line(Instruction(pc, Bytes(random), random() % 2 ? "beq" : "bne",
                           "cr7," + Hex(to) + " <" + name(i) + "+0x" + Hex(to - start[i]) + ">"));
        ++w.counts.symbolLines;
        pc += 4;
      } else if (kind == 4 && random() % 8 == 0) {  // zero words elided
        w.Line("\t...");
        // The one line stands for two words, so both pc and k count a second one.
        pc += 8;
        ++k;
      } else if (kind < 8) {
        emit("lwz", "r" + std::to_string(3 + random() % 10) + "," + std::to_string(4 * (random() % 64)) + "(r9)");
      } else if (kind < 10) {
        emit("stw", "r" + std::to_string(3 + random() % 10) + "," + std::to_string(8 + 4 * (random() % 16)) + "(r1)");
      } else if (kind < 12) {
        emit("addi", "r" + std::to_string(3 + random() % 10) + ",r" + std::to_string(3 + random() % 10) + "," +
                         std::to_string(random() % 512));
      } else if (kind < 14) {
        emit("mr", "r" + std::to_string(3 + random() % 10) + ",r" + std::to_string(3 + random() % 10));
      } else {
        emit("cmpwi", "cr7,r" + std::to_string(3 + random() % 10) + "," + std::to_string(random() % 100));
      }
    }
    emit("lwz", "r0," + std::to_string(frame + 4) + "(r1)");
    emit("mtlr", "r0");
    for (int s = 0; s < saves; ++s) emit("lwz", "r" + std::to_string(31 - s) + "," + std::to_string(frame - 4 * (s + 1)) + "(r1)");
    emit("addi", "r1,r1," + std::to_string(frame));
    emit("blr", "");
  }

  w.Line("");
  w.Line("Disassembly of section .plt:");
  for (int import = 0; import < kImportCount; ++import) {
    // Must use the same 16-byte spacing as the calls above, so that their targets meet these
    // labels; four instructions fill it.
    uint32_t pc = pltStart + 16 * import;
    w.Line("");
    w.Line(Hex(pc, 8) + " <" + kImports[import] + "@plt>:");
    ++w.counts.functionLines;
    w.Line(Instruction(pc, Bytes(random), "lis", "r11,4098"));
    w.Line(Instruction(pc + 4, Bytes(random), "lwz", "r11," + std::to_string(4 * import) + "(r11)"));
    w.Line(Instruction(pc + 8, Bytes(random), "mtctr", "r11"));
    w.Line(Instruction(pc + 12, Bytes(random), "bctr", ""));
  }
  // Bytes are counted only when the buffer is flushed, so this must come before counts is
  // returned.
  w.Flush();
  return w.counts;
}
