// The scripted runner: the program itself on the headless display, with the file
// requester answered, input read from an events file and every page written out.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>

#include "platform/window_model.h"

namespace platform {
class HeadlessDisplay;
}  // namespace platform

// Queues the events of a script onto the display, one event a line:
//   click ID        press and release on the centre of the gadget with GadgetID ID
//   at X Y          press and release at (X, Y) in the inner area
//   move X Y        the pointer moves to (X, Y)
//   key C | key #N  a key press giving the character C, or the character code N (0-255)
//   raw N           a press of the key with raw code N (0-127) and no character
//   release N       the release of that key
//   wheel N         N notches of the mouse wheel (1-100 down, -1 to -100 up)
//   close           the close gadget
//   drain           ends a batch: the events since the last one arrive at one pause
// Blank lines and lines whose first word begins with '#' are skipped; the events
// after the last "drain" form a batch of their own. Returns false, with a message
// naming the line, on the first line it cannot read: an unknown event, a line
// longer than 4096 bytes, or a read that failed.
bool QueueScriptEvents(FILE* script, platform::HeadlessDisplay& display, std::string& error);

// Writes one page as text: "page N", then one line per attached gadget in list
// order and one per text drawn since the last clear.
void WritePageDump(std::ostream& out, int pageNumber, const platform::WindowModel& model);

// tamberlisk-script --choose PATH|--cancel [--screen WxH] [--events FILE] [--dump FILE]
// WxH is two numbers from 1 to 65535. Exit status: the program's (0, or 1 after a
// failure), 2 for a usage error, an unreadable events file, or a dump FILE that is
// the chosen file or the events file (same device and inode), which is then left
// untouched.
int RunScriptCommand(int argc, char** argv);
