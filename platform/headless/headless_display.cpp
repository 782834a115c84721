// The headless display backend.
#include "platform/headless/headless_display.h"

#include <memory>

namespace platform {

// Also brings the screen back after SetNoScreen. The size is stored as given; LockPubScreen does
// the clamping to what a WORD can hold.
void HeadlessDisplay::SetScreenSize(int width, int height) {
  hasScreen_ = true;
  screenWidth_ = width;
  screenHeight_ = height;
}

void HeadlessDisplay::SetNoScreen() { hasScreen_ = false; }

void HeadlessDisplay::Queue(const Input& input) { openBatch_.push_back(input); }

void HeadlessDisplay::QueueClickGadget(int gadgetId) {
  Input input;
  input.clickGadgetId = gadgetId;
  Queue(input);
}

// Both events join the open batch, so one Pause hands over the press together with its release.
void HeadlessDisplay::QueueClickAt(int x, int y) {
  QueueMouseDown(x, y);
  QueueMouseUp(x, y);
}

// Only the event is given here, so clickGadgetId stays 0, which Deliver takes as the mark of a raw
// event.
void HeadlessDisplay::QueueMouseDown(int x, int y) { Queue({MouseEvent(DisplayEvent::Type::MouseDown, x, y)}); }
void HeadlessDisplay::QueueMouseUp(int x, int y) { Queue({MouseEvent(DisplayEvent::Type::MouseUp, x, y)}); }
void HeadlessDisplay::QueueMouseMove(int x, int y) { Queue({MouseEvent(DisplayEvent::Type::MouseMove, x, y)}); }

void HeadlessDisplay::QueueKeyChar(char ch, int rawCode) {
  // Going through unsigned char keeps characters above 0x7F positive: 0xE4 arrives as 228. Where
  // char is signed it would otherwise be -28, and KeyDown in input.cpp treats negative values as
  // no character.
  Queue({KeyEvent(DisplayEvent::Type::KeyDown, rawCode, static_cast<unsigned char>(ch))});
}

void HeadlessDisplay::QueueRawKey(int rawCode) { Queue({KeyEvent(DisplayEvent::Type::KeyDown, rawCode, -1)}); }
void HeadlessDisplay::QueueKeyRelease(int rawCode) { Queue({KeyEvent(DisplayEvent::Type::KeyUp, rawCode, -1)}); }

void HeadlessDisplay::QueueCloseWindow() { Queue({CloseWindowEvent()}); }
void HeadlessDisplay::QueueWheel(int notches) { Queue({WheelEvent(notches)}); }

void HeadlessDisplay::EndBatch() {
  // An empty batch is never stored, since it would use up a Pause without delivering anything.
  if (openBatch_.empty()) return;
  batches_.push_back(std::move(openBatch_));
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the next
  // batch is collected in it.
  openBatch_.clear();
}

bool HeadlessDisplay::HasQueuedInput() const { return !batches_.empty() || !openBatch_.empty(); }

void HeadlessDisplay::SetCloseWhenIdle(bool on) { closeWhenIdle_ = on; }

void HeadlessDisplay::AnswerFileRequest(const std::string& path) { answers_.push_back({true, path}); }
void HeadlessDisplay::CancelFileRequest() { answers_.push_back({false, {}}); }

void HeadlessDisplay::SetPageObserver(std::function<void(const WindowModel&)> observer) {
  pageObserver_ = std::move(observer);
}

bool HeadlessDisplay::ScreenSize(int& width, int& height) {
  if (!hasScreen_) return false;
  width = screenWidth_;
  height = screenHeight_;
  return true;
}

bool HeadlessDisplay::OpenWindow(const WindowModel& model) {
  if (!hasScreen_) return false;
  ++windowsOpened_;
  model_ = model;
  // The count carries on from earlier windows, so it is noted here; otherwise the first change to
  // the new window could pass for a page refresh.
  lastRefresh_ = model.refreshCount;
  return true;
}

void HeadlessDisplay::CloseWindow() { model_.open = false; }

void HeadlessDisplay::ModelChanged(const WindowModel& model) {
  model_ = model;
  // Text and pressed-state changes arrive here too, but leave refreshCount alone, so they update
  // the copy without calling the observer.
  if (model.refreshCount != lastRefresh_) {
    lastRefresh_ = model.refreshCount;
    if (pageObserver_) pageObserver_(model_);
  }
}

void HeadlessDisplay::Deliver(const std::vector<Input>& batch, std::vector<DisplayEvent>& events) const {
  for (const Input& input : batch) {
    if (input.clickGadgetId == 0) {
      events.push_back(input.event);
      continue;
    }
    for (const ModelGadget& g : model_.gadgets) {
      if (g.gadgetId != input.clickGadgetId) continue;
      // The centre in whole pixels: x 10 and width 24 give 22. The first gadget with the ID wins,
      // and all clicks of a batch use the same model, because the events are handled only after
      // Pause has returned.
      int x = g.x + g.width / 2, y = g.y + g.height / 2;
      events.push_back(MouseEvent(DisplayEvent::Type::MouseDown, x, y));
      events.push_back(MouseEvent(DisplayEvent::Type::MouseUp, x, y));
      break;
    }
  }
}

void HeadlessDisplay::Pause(int, std::vector<DisplayEvent>& events) {
  ++pauses_;
  if (!model_.open) return;  // input waits for the window
  // Ended batches go first; the open one is closed off only when none is left. EndBatch may add
  // nothing, hence the second test.
  if (batches_.empty()) EndBatch();
  if (batches_.empty()) {
    if (closeWhenIdle_) events.push_back(CloseWindowEvent());
    return;
  }
  std::vector<Input> batch = std::move(batches_.front());
  batches_.pop_front();
  Deliver(batch, events);
}

bool HeadlessDisplay::RequestFile(const std::string& title, bool patterns, std::string& path) {
  // Recorded before an answer is looked up, while `path` still holds the caller's initial file. A
  // cancelled request leaves `path` unchanged.
  fileRequests_.push_back({title, patterns, path});
  if (answers_.empty()) return false;
  Answer answer = answers_.front();
  answers_.pop_front();
  if (!answer.chosen) return false;
  path = answer.path;
  return true;
}

bool HeadlessDisplay::ShowMessage(const std::string& title, const std::string& text) {
  messages_.push_back(title + ": " + text);
  return true;
}

HeadlessDisplay& InstallHeadlessDisplay() {
  auto display = std::make_unique<HeadlessDisplay>();
  HeadlessDisplay& ref = *display;
  InstallDisplay(std::move(display));
  return ref;
}

}  // namespace platform
