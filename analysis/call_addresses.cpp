// The call entries' target addresses and the readings of them from listing lines.
#include "analysis/call_addresses.h"

#include "analysis/funcs.h"
#include "support/out_of_memory.h"

std::vector<int64_t> callAddresses;

bool StartCallAddresses(size_t calls) {
  callAddresses.clear();
  return AllocateArray(callAddresses, calls, kNoCallAddress, "the call addresses");
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void ClearCallAddresses() { std::vector<int64_t>().swap(callAddresses); }

int64_t ReadHexAddress(const char* text, size_t length) {
  if (length == 0 || length > 16) return kNoCallAddress;
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else return kNoCallAddress;
    // The uint32 keeps the last eight digits: "ffffffff80001000" gives 0x80001000. The result
    // therefore cannot collide with the negative kNoCallAddress.
    value = value * 16 + digit;
  }
  return value;
}

int64_t TargetAddressPPC(const TokenSpan* tokens, int count) {
  if (count < 8 || tokens[7].start[0] != '<') return kNoCallAddress;
  const TokenSpan& operand = tokens[6];
  // Walks back to just after the last comma: "cr7,100c5d20" leaves `from` at 4 and eight digits to
  // read. Without a comma the whole operand is read.
  size_t from = operand.length;
  while (from > 0 && operand.start[from - 1] != ',') --from;
  return ReadHexAddress(operand.start + from, operand.length - from);
}

int64_t TargetAddress68k(PaddedLine line, size_t afterOperand) {
  size_t at = afterOperand;
  while (at < line.size() && IsListingSpace(static_cast<unsigned char>(line[at]))) ++at;
  if (at >= line.size() || line[at] != '$') return kNoCallAddress;
  size_t end = at + 1;
  while (end < line.size() && !IsListingSpace(static_cast<unsigned char>(line[end]))) ++end;
  bool laterDollar = false;
  for (size_t i = end; i < line.size() && !laterDollar; ++i) laterDollar = line[i] == '$';
  // A lone '$' word is taken as the line's own address, so the first counts as a target only when
  // another follows.
  if (!laterDollar) return kNoCallAddress;
  return ReadHexAddress(line.data() + at + 1, end - at - 1);
}

// An address on a boundary belongs to the later function. Negative values are refused before the
// cast, which would turn -1 into 0xffffffff.
bool FunctionHolds(int32_t num, int64_t address) {
  if (address < 0 || num < 0 || num >= P.numFuncs) return false;
  const auto start = static_cast<uint32_t>(P.funcs[num].offset);
  const auto end = static_cast<uint32_t>(P.funcs[num + 1].offset);
  const auto at = static_cast<uint32_t>(address);
  return start <= at && at < end;
}
