// Standard error while the file dialog is up: the dialog's own notes are held
// back, every other line is passed on, in order, once the dialog has closed.
#include "platform/x11/chooser_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/read_file.h"

namespace platform {
namespace {

TEST(ChooserConsole, TellsTheDialogsNotesFromOtherLines) {
  const struct {
    const char* line;
    bool note;
  } cases[] = {
      {"(tamberlisk:42): Gtk-WARNING **: 10:00:00.000: Attempting to store changes into "
       "'/home/u/.local/share/recently-used.xbel', but failed: No such file or directory\n",
       true},
      {"/lib/x86_64-linux-gnu/libgtk-3.so.0: undefined symbol: gdk_x11_drawable_get_xid\n", true},
      {"objdump: prog: file format not recognized\n", false},
      {"undefined symbol in the listing\n", false},
      {"cannot open RAM:dump.asm: Permission denied\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFileDialogNote(c.line), c.note) << c.line;
}

TEST(ChooserConsole, PassesOnOtherLinesWhenTheDialogCloses) {
  char path[] = "/tmp/chooser_console_XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  {
    ChooserConsole console;
    std::fputs("first\n", stderr);
    std::fputs("x: Attempting to store changes into 'recently-used.xbel', but failed\n", stderr);
    std::fputs("last, without a line end", stderr);
    // Nothing reaches the real standard error while the dialog is up.
    EXPECT_EQ(ReadFile(path), "");
  }
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  EXPECT_EQ(ReadFile(path), "first\nlast, without a line end");
  std::remove(path);
}

}  // namespace
}  // namespace platform
