// The command objdump as the DOS layer runs it.
#include "disasm/objdump_command.h"

#include "disasm/objdump_segments.h"
#include "platform/command_handlers.h"

namespace disasm {

// Builds the command line of a disassembly, recognises that line when it comes back, and tries to
// make its listing in segments. RegisterObjdump installs a handler whose makeOutput calls
// MakeListing, which passes the operand to DisassembleInSegments and translates the outcome for
// the DOS layer.
platform::CommandLine DisassemblyCommand(const std::string& path, const std::string& output) {
  platform::CommandLine line;
  line.words = {kObjdump, kDisassemble, path.rfind('-', 0) == 0 ? "./" + path : path};
  line.output = output;
  return line;
}

// Rebuilds the line from its own operand and output and compares the whole: "./-x" matches, but
// "-x" does not, since it is rebuilt as "./-x". The size check must come before words[2] is read.
bool IsDisassembly(const platform::CommandLine& line) {
  return line.words.size() == 3 && !line.output.empty() && line == DisassemblyCommand(line.words[2], line.output);
}

namespace {

platform::HandledOutput MakeListing(const platform::CommandLine& line, int outFd, int& writeError,
                                    const std::function<void(const std::string&)>& note) {
  if (!IsDisassembly(line)) return platform::HandledOutput::NotHandled;
  std::string why;
  const SegmentPlan plan = DefaultSegmentPlan();
  switch (DisassembleInSegments(line.words[2], outFd, plan, writeError, why)) {
    case SegmentOutcome::Written:
      if (note) note("the listing made in segments");
      return platform::HandledOutput::Written;
    case SegmentOutcome::WriteFailed:
      return platform::HandledOutput::WriteFailed;
    case SegmentOutcome::NotSplit:
      break;
  }
  // Only NotSplit gets here, and it is returned before anything is written to outFd.
  if (note) note("one objdump makes the listing: " + why);
  return platform::HandledOutput::NotHandled;
}

}  // namespace

void RegisterObjdump(std::function<void(const std::string&)> note) {
  platform::CommandHandler handler;
  handler.programs = {kPowerPcObjdump};
  handler.operandsAreFiles = true;
  handler.makeOutput = [note = std::move(note)](const platform::CommandLine& line, int outFd, int& writeError) {
    return MakeListing(line, outFd, writeError, note);
  };
  platform::RegisterCommand(kObjdump, std::move(handler));
}

}  // namespace disasm
