// A display backend without a display, for tests and the scripted runner: the
// screen has a set size, input is queued in advance and delivered in batches,
// the file requester is answered in advance, and pauses take no time.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace platform {

class HeadlessDisplay : public Display {
 public:
  // One call of the file requester.
  struct FileRequestCall {
    std::string title;
    bool patterns = false;
    std::string initialFile;  // empty for none
  };

  // Screen size (1024 x 768 unless set); with no screen, no window opens.
  void SetScreenSize(int width, int height);
  void SetNoScreen();

  // Input. Events queued since the last EndBatch form one batch; each Pause
  // while the window is open delivers the oldest batch (events queued without
  // an EndBatch count as a batch of their own). Until a window is open, every
  // batch waits.
  // Press and release of the select button at the centre of the gadget with
  // this GadgetID, looked up in the model when the batch is delivered (nothing
  // when no such gadget is attached then).
  void QueueClickGadget(int gadgetId);
  void QueueClickAt(int x, int y);          // press and release at (x, y)
  void QueueMouseDown(int x, int y);
  void QueueMouseUp(int x, int y);
  void QueueMouseMove(int x, int y);
  // A key press that maps to this character (its raw code as given).
  void QueueKeyChar(char ch, int rawCode = 0);
  void QueueRawKey(int rawCode);            // a press of a key with no character
  void QueueKeyRelease(int rawCode);
  void QueueCloseWindow();                  // the close gadget
  void QueueWheel(int notches);             // the mouse wheel; toward the user when positive
  void EndBatch();
  bool HasQueuedInput() const;
  // When nothing is queued, a Pause with the window open delivers a click on
  // the close gadget, so that a run always ends.
  void SetCloseWhenIdle(bool on);

  // Answers of the file requester, used in turn; when none is left, cancel.
  void AnswerFileRequest(const std::string& path);
  void CancelFileRequest();
  const std::vector<FileRequestCall>& FileRequests() const { return fileRequests_; }

  // The last model shown (kept after the window closed, with open false).
  const WindowModel& Model() const { return model_; }
  // Called with the model after every RefreshGList (a page attached and drawn).
  void SetPageObserver(std::function<void(const WindowModel&)> observer);
  int WindowsOpened() const { return windowsOpened_; }
  // The message windows shown, as "title: text", in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  int Pauses() const { return pauses_; }

  bool ScreenSize(int& width, int& height) override;
  bool OpenWindow(const WindowModel& model) override;
  void CloseWindow() override;
  void ModelChanged(const WindowModel& model) override;
  void Pause(int milliseconds, std::vector<DisplayEvent>& events) override;
  // Queued input is delivered only by Pause, one batch each, so that a script
  // decides which page its input meets: nothing arrives in between.
  void TakeArrivedInput(std::vector<DisplayEvent>&) override {}
  bool RequestFile(const std::string& title, bool patterns, std::string& path) override;
  // Recorded and answered at once.
  bool ShowMessage(const std::string& title, const std::string& text) override;

 private:
  // A queued input: a raw event, or a click on a gadget resolved on delivery.
  struct Input {
    DisplayEvent event;
    int clickGadgetId = 0;
  };
  struct Answer {
    bool chosen = false;
    std::string path;
  };

  void Queue(const Input& input);
  void Deliver(const std::vector<Input>& batch, std::vector<DisplayEvent>& events) const;

  bool hasScreen_ = true;
  int screenWidth_ = 1024, screenHeight_ = 768;
  std::deque<std::vector<Input>> batches_;  // ended batches
  std::vector<Input> openBatch_;            // queued since the last EndBatch
  bool closeWhenIdle_ = false;
  std::deque<Answer> answers_;
  std::vector<FileRequestCall> fileRequests_;
  WindowModel model_;
  uint64_t lastRefresh_ = 0;
  std::function<void(const WindowModel&)> pageObserver_;
  int windowsOpened_ = 0;
  std::vector<std::string> messages_;
  int pauses_ = 0;
};

// Installs a new headless display as the active one and returns it.
HeadlessDisplay& InstallHeadlessDisplay();

}  // namespace platform
