// A message window of its own, with one OK button, for a line the user must see
// when there is no terminal to read it on.
#pragma once

#include <string>

namespace platform {

// Shows `text` under the title `title` and waits until the user has answered it
// (OK, Return, Escape or the close gadget). False, having shown nothing, when the
// display cannot show one.
bool ShowMessageWindow(const std::string& title, const std::string& text);

}  // namespace platform
