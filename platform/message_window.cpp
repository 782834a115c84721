// The message window, shown by the display backend.
#include "platform/message_window.h"

#include "platform/display.h"

namespace platform {

bool ShowMessageWindow(const std::string& title, const std::string& text) {
  return ActiveDisplay().ShowMessage(title, text);
}

}  // namespace platform
