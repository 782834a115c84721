// How many threads or processes a job may use at once on this machine.
#pragma once

namespace platform {

// The most that TAMBERLISK_THREADS may ask for.
constexpr int kMostWorkerThreads = 64;

// TAMBERLISK_THREADS when it holds a decimal number from 1 to kMostWorkerThreads
// with nothing after it (read by strtol, so white space and a sign may stand
// before it: " +3" is 3), otherwise the CPUs this process may run on (its
// affinity mask), at most 16. Any other value of TAMBERLISK_THREADS gives one
// warning line on standard error (once per value and process) before the default
// is used. The analysis's threads and the disassembler's segments both take their
// number from here.
int WorkerThreads();

}  // namespace platform
