// Input from the display becomes the window's messages here (input.cpp), at two
// kinds of places only:
//
// - DOS Delay, the program's one pause, hands on what the display collected
//   while it waited (HandleDisplayEvents).
// - The input checkpoint, TakeInputThatArrivedWhileBlocked, is called by the
//   operations after which the program may have been busy or blocked for a long
//   time without pausing: AddGList (an analysis or a page was being built),
//   AslRequest (the file requester was up) and SystemTagList (a command ran).
//   Input given meanwhile meets the window as it was then: a click lands on the
//   gadgets that were attached when it came, never on the page about to appear.
//
// Internal to platform/; the front end never includes it.
#pragma once

#include <vector>

#include "platform/display.h"

namespace platform {

// Turns raw input events, in order, into the window's messages.
void HandleDisplayEvents(const std::vector<DisplayEvent>& events);

// The input checkpoint: takes the input that has already arrived at the display,
// without waiting, and turns it into messages against the window as it is now;
// nothing while no window is open.
void TakeInputThatArrivedWhileBlocked();

}  // namespace platform
