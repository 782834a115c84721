// Standard error while the desktop's file dialog is up. The GTK dialog (loaded
// by FLTK) prints notes of its own there: the loader's probe for the other GTK
// version, and warnings about its list of recently used files. On the console
// they would stand among the report's lines, so they are held back; every other
// line is passed on when the dialog has closed.
#pragma once

#include <string_view>

namespace platform {

// True for a line that the file dialog's libraries print about themselves.
bool IsFileDialogNote(std::string_view line);

// For its lifetime, standard error goes to a memory file; at its end what came
// is written to the real standard error, without the file dialog's notes.
class ChooserConsole {
 public:
  ChooserConsole();
  ~ChooserConsole();
  ChooserConsole(const ChooserConsole&) = delete;
  ChooserConsole& operator=(const ChooserConsole&) = delete;

 private:
  int savedError_ = -1;  // the real standard error, while held
  int held_ = -1;        // the memory file standing in for it
};

}  // namespace platform
