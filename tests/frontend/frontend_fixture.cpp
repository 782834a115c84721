// Shared set-up of the front-end tests.
#include "tests/frontend/frontend_fixture.h"

#include <cstdio>
#include <cstring>

#include "analysis/analysis_run.h"
#include "analysis/readers.h"
#include "platform/testing.h"
#include "tests/support/capture_stdout.h"

namespace {

// Carries the caller's function list to ReadFixture, whose parameters have no room for it;
// LoadTables sets it just for the length of one analysis run.
const std::vector<FuncSpec>* fixtureFuncs = nullptr;

// A listing reader that adds the fixture's functions and calls, with addresses
// that give each function its size.
int32_t ReadFixture(FILE*, FILE*) {
  const std::vector<FuncSpec>& funcs = *fixtureFuncs;
  // Both totals are set before AllocFuncs, which takes no arguments and so can learn them only
  // from P.
  P.numFuncs = static_cast<int32_t>(funcs.size());
  P.numCalls = 0;
  for (const FuncSpec& f : funcs) P.numCalls += static_cast<int32_t>(f.calls.size());
  if (!AllocFuncs()) return 0;
  uint32_t address = 0x100000;
  char text[20];
  for (const FuncSpec& f : funcs) {
    std::snprintf(text, sizeof text, "%08x", address);
    FuncEntry* entry = AddFunc(text, f.name.c_str());
    entry->stack = f.stack;
    for (std::size_t i = 0; i < f.calls.size(); ++i) {
      std::snprintf(text, sizeof text, "%x ", address + static_cast<uint32_t>(i));
      AddCall(text, f.calls[i].c_str(), entry);
    }
    // The next function starts where this one ends, so the gap between starts gives the size:
    // sizes 8 and 4 start at 00100000 and 00100008.
    address += static_cast<uint32_t>(f.size);
  }
  // Names the last four-byte instruction, not the end: with sizes 8 and 4, address is 10000c here
  // and the text is "100008:".
  std::snprintf(text, sizeof text, "%x:", address - 4);
  EndFuncs(text);
  return 1;
}

}  // namespace

void FrontendTest::SetUp() {
  platform::ResetState();
  display = &platform::InstallHeadlessDisplay();
  std::memset(&P, 0, sizeof P);
}

void FrontendTest::TearDown() {
  MyCloseWin();
  ReleaseTables();
  platform::ResetState();
}

void FrontendTest::LoadTables(const std::vector<FuncSpec>& funcs) {
  ReleaseTables();  // the tables are replaced
  fixtureFuncs = &funcs;
  int32_t ok = 0;
  CaptureStdout([&] { ok = ReadFuncsWith(nullptr, ReadFixture); });
  // The vector belongs to the caller and may be gone after this call, so no pointer to it is kept.
  fixtureFuncs = nullptr;
  ASSERT_EQ(ok, 1);
}

void FrontendTest::OpenWindowWithView() {
  ASSERT_EQ(MyOpenWin("Tamberlisk", 800, 600), 1);
  SetInitialViewState();
}

const platform::ModelGadget& FrontendTest::GadgetWithId(int gadgetId) const {
  for (const platform::ModelGadget& g : Model().gadgets) {
    if (g.gadgetId == gadgetId) return g;
  }
  // Marks the test failed without stopping it, so a blank gadget is returned to keep the reference
  // valid.
  ADD_FAILURE() << "no gadget with GadgetID " << gadgetId;
  static const platform::ModelGadget none;
  return none;
}

std::vector<platform::ModelGadget> FrontendTest::ViewGadgets() const {
  std::vector<platform::ModelGadget> out;
  for (const platform::ModelGadget& g : Model().gadgets) {
    // IDs 1 to 14 are the fixed boxes and paging buttons.
    if (g.gadgetId >= 15) out.push_back(g);
  }
  return out;
}

std::vector<FuncSpec> FuncsOfSizes(const std::vector<int32_t>& sizes) {
  std::vector<FuncSpec> funcs;
  for (std::size_t i = 0; i < sizes.size(); ++i) funcs.push_back({"name" + std::to_string(i), sizes[i], {}, 0});
  return funcs;
}
