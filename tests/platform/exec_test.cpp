// Libraries, interfaces, tag lists, faults and the report of held resources.
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

using ExecTest = PlatformTest;

// The version asked for is a minimum: asl.library opens for 0, 37 and 50 but not for 51. Names
// must match in case too, so "ASL.library" is refused.
TEST_F(ExecTest, LibrariesOpenByNameUpToTheirVersion) {
  struct Case {
    const char* name;
    ULONG version;
    bool opens;
  } cases[] = {
      {"intuition.library", 0, true}, {"graphics.library", 0, true}, {"gadtools.library", 37, true},
      {"asl.library", 37, true},      {"exec.library", 0, true},     {"dos.library", 37, true},
      {"asl.library", 50, true},      {"asl.library", 51, false},    {"gadtools.library", 1000, false},
      {"workbench.library", 0, false}, {"ASL.library", 0, false},    {"", 0, false},
  };
  for (const Case& c : cases) {
    Library* base = IExec->OpenLibrary(c.name, c.version);
    EXPECT_EQ(base != nullptr, c.opens) << c.name << " " << c.version;
    if (base != nullptr) {
      EXPECT_STREQ(base->lib_Name, c.name);
      EXPECT_GE(base->lib_Version, 37);
      // Each successful opening is closed here, otherwise the held report at the end of the test
      // would not be empty.
      IExec->CloseLibrary(base);
    }
  }
  EXPECT_EQ(IExec->OpenLibrary(nullptr, 0), nullptr);
  EXPECT_TRUE(platform::HeldResources().libraries.empty());
}

TEST_F(ExecTest, MainInterfaceVersionOneOnly) {
  Library* gfx = IExec->OpenLibrary("graphics.library", 0);
  ASSERT_NE(gfx, nullptr);
  // Unlike a library's version, an interface's version must match exactly: with 1 on offer, both 2
  // and 0 fail.
  EXPECT_EQ(IExec->GetInterface(gfx, "main", 2, nullptr), nullptr);
  EXPECT_EQ(IExec->GetInterface(gfx, "main", 0, nullptr), nullptr);
  EXPECT_EQ(IExec->GetInterface(gfx, "private", 1, nullptr), nullptr);
  EXPECT_EQ(IExec->GetInterface(gfx, nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(IExec->GetInterface(nullptr, "main", 1, nullptr), nullptr);
  Interface* iface = IExec->GetInterface(gfx, "main", 1, nullptr);
  ASSERT_NE(iface, nullptr);
  // The interface points back to the library base it was obtained from.
  EXPECT_EQ(iface->Data_LibBase, gfx);
  EXPECT_EQ(platform::HeldResources().interfaces, std::vector<std::string>{"graphics.library"});
  IExec->DropInterface(iface);
  IExec->CloseLibrary(gfx);
  EXPECT_TRUE(platform::HeldResources().interfaces.empty());
}

TEST_F(ExecTest, InterfaceNeedsAnOpenLibraryExceptExecAndDos) {
  Library* asl = IExec->OpenLibrary("asl.library", 37);
  // This was the only opening, so the base no longer counts as open and the request below fails
  // although the pointer is not null.
  IExec->CloseLibrary(asl);
  EXPECT_EQ(IExec->GetInterface(asl, "main", 1, nullptr), nullptr);

  // The start-up has Exec and DOS ready before main.
  Library* dos = IExec->OpenLibrary("dos.library", 0);
  IExec->CloseLibrary(dos);
  // The same order of calls that failed for asl.library works for DOS after its close, and gives
  // the very interface that IDOS already holds.
  Interface* dosInterface = IExec->GetInterface(dos, "main", 1, nullptr);
  EXPECT_EQ(dosInterface, IDOS);
  IExec->DropInterface(dosInterface);
  ASSERT_NE(SysBase, nullptr);
  ASSERT_NE(IExec, nullptr);
  ASSERT_NE(IDOS, nullptr);
  Interface* exec = IExec->GetInterface(SysBase, "main", 1, nullptr);
  ASSERT_NE(exec, nullptr);
  // The calls below go through the interface just obtained, which shows that it works in place of
  // the one set up at the start.
  IExec = static_cast<ExecIFace*>(exec);  // as the program replaces it
  Library* intuition = IExec->OpenLibrary("intuition.library", 0);
  EXPECT_NE(intuition, nullptr);
  IExec->CloseLibrary(intuition);
  IExec->DropInterface(exec);
}

// The report lists one name for each opening, in the order of opening, so two openings of
// intuition.library appear as two entries. The releases below follow neither that order nor its
// reverse.
TEST_F(ExecTest, HeldReportCountsEveryOpeningUntilReleasedInAnyOrder) {
  Library* a = IExec->OpenLibrary("intuition.library", 0);
  Library* b = IExec->OpenLibrary("intuition.library", 0);
  Library* c = IExec->OpenLibrary("asl.library", 37);
  Interface* ia = IExec->GetInterface(a, "main", 1, nullptr);
  Interface* ic = IExec->GetInterface(c, "main", 1, nullptr);
  platform::Held held = platform::HeldResources();
  EXPECT_EQ(held.libraries, (std::vector<std::string>{"intuition.library", "intuition.library", "asl.library"}));
  EXPECT_EQ(held.interfaces, (std::vector<std::string>{"intuition.library", "asl.library"}));

  // The interface taken from this base is still held, and dropping it later must still work.
  IExec->CloseLibrary(a);   // libraries before their interfaces, out of order
  IExec->DropInterface(ic);
  IExec->CloseLibrary(c);
  IExec->DropInterface(ia);
  IExec->CloseLibrary(b);
  // Releasing more than was obtained, or null, changes nothing.
  IExec->CloseLibrary(b);
  // Both pointers were released before. The repeated calls must leave the lists empty and must not
  // fail.
  IExec->DropInterface(ia);
  IExec->CloseLibrary(nullptr);
  IExec->DropInterface(nullptr);
  held = platform::HeldResources();
  EXPECT_TRUE(held.libraries.empty());
  EXPECT_TRUE(held.interfaces.empty());
}

TEST_F(ExecTest, FaultsLastUntilReset) {
  platform::FailLibrary("asl.library");
  platform::FailInterface("gadtools.library");
  // A second round shows that a fault is not used up by the first failure. The gadtools library
  // itself still opens, because only its interface was made to fail.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(IExec->OpenLibrary("asl.library", 37), nullptr);
    Library* gt = IExec->OpenLibrary("gadtools.library", 37);
    ASSERT_NE(gt, nullptr);
    EXPECT_EQ(IExec->GetInterface(gt, "main", 1, nullptr), nullptr);
    IExec->CloseLibrary(gt);
  }
  // Faults go by name, so a library that was not named still gives both its base and its
  // interface.
  Library* gfx = IExec->OpenLibrary("graphics.library", 0);
  Interface* iface = IExec->GetInterface(gfx, "main", 1, nullptr);
  EXPECT_NE(iface, nullptr);
  IExec->DropInterface(iface);
  IExec->CloseLibrary(gfx);

  platform::ResetFaults();
  Library* asl = IExec->OpenLibrary("asl.library", 37);
  ASSERT_NE(asl, nullptr);
  IExec->CloseLibrary(asl);
}

// One list mixes a negative number, pointers and null, and each value must come back unchanged
// through the type it went in as. The list is built without an explicit end; MakeTagList adds it.
TEST(TagListTest, MakeTagListEndsInTagDoneAndKeepsValues) {
  int object = 0;
  auto tags = MakeTagList(TAG_USER + 1, -80, TAG_USER + 2, &object, TAG_USER + 3, "text", TAG_USER + 4, nullptr);
  EXPECT_EQ(tags.back().ti_Tag, TAG_DONE);
  // GetTagData returns an unsigned value, so the cast to LONG is needed to get -80 back.
  EXPECT_EQ(static_cast<LONG>(GetTagData(TAG_USER + 1, 0, tags.data())), -80);
  EXPECT_EQ(reinterpret_cast<int*>(GetTagData(TAG_USER + 2, 0, tags.data())), &object);
  EXPECT_STREQ(reinterpret_cast<const char*>(GetTagData(TAG_USER + 3, 0, tags.data())), "text");
  EXPECT_NE(FindTagItem(TAG_USER + 4, tags.data()), nullptr);
  // The tag is present with a null value, so the result is 0 and not the default 7. The default is
  // returned for a tag that is absent and for a null list, as the next two checks show.
  EXPECT_EQ(GetTagData(TAG_USER + 4, 7, tags.data()), 0u);
  EXPECT_EQ(GetTagData(TAG_USER + 9, 7, tags.data()), 7u);
  EXPECT_EQ(GetTagData(TAG_USER + 1, 7, nullptr), 7u);

  // Nothing after TAG_DONE is read, and the first of two equal tags counts.
  TagItem list[] = {{TAG_USER + 1, 1}, {TAG_USER + 1, 2}, {TAG_DONE, 0}, {TAG_USER + 5, 5}};
  EXPECT_EQ(GetTagData(TAG_USER + 1, 0, list), 1u);
  // The entry stands behind the end mark, so the search stops before it and returns null.
  EXPECT_EQ(FindTagItem(TAG_USER + 5, list), nullptr);
}

}  // namespace
