// The common end of every command's main: whatever went wrong reaches the user as
// a message on standard error and a nonzero exit status.
#pragma once

// Runs body(argc, argv) and gives its exit status. A standard descriptor (0, 1, 2)
// that the process was started without is first opened on /dev/null, so that no
// file the run opens takes its number. Then two guarantees:
// - an allocation failure that no caller handled (std::bad_alloc) does not abort
//   the process: standard output is flushed, "NAME: not enough memory" goes to
//   standard error and the status is 1;
// - standard output is flushed and closed, and when any write to it failed (a
//   full device) "NAME: cannot write standard output: REASON" goes to standard
//   error (the reason of the write that failed, or of the close) and a status of
//   0 becomes 1. For this, standard output is a stream of the same buffering over
//   descriptor 1 that keeps the reason of a failed write.
int RunCommandMain(const char* name, int (*body)(int, char**), int argc, char** argv);
