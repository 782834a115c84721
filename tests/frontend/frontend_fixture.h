// Shared set-up of the front-end tests: a fresh OS layer on the headless
// display, an empty state record, and tables made by the real analysis from a
// short description of functions and their calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/view_data.h"
#include "platform/headless/headless_display.h"
#include "platform/window_model.h"

// One function of a fixture: its name, size in bytes, the symbols its lines
// name in order (other functions, itself, or names of no function), and its
// stack figure.
struct FuncSpec {
  std::string name;
  int32_t size = 4;
  std::vector<std::string> calls;
  int32_t stack = 0;
};

class FrontendTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Fills P's tables as a listing with these functions would, through the
  // analysis run (sizes, resolution, merging, display texts); its console
  // output is swallowed.
  void LoadTables(const std::vector<FuncSpec>& funcs);
  // Opens the window and sets the view state as the driver does before the
  // first page.
  void OpenWindowWithView();

  const platform::WindowModel& Model() const { return display->Model(); }
  // The attached gadget with this GadgetID; fails the test when there is none.
  const platform::ModelGadget& GadgetWithId(int gadgetId) const;
  // The attached gadgets made by the view (GadgetID 15 and above), in list order.
  std::vector<platform::ModelGadget> ViewGadgets() const;

  platform::HeadlessDisplay* display = nullptr;
};

// The functions named name0, name1, ... with these sizes.
std::vector<FuncSpec> FuncsOfSizes(const std::vector<int32_t>& sizes);
