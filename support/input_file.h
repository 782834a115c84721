// Opening the files a run reads (a listing, a chosen executable): only regular
// files, opened so that nothing can block, and a stamp that tells whether a file
// changed while it was read.
#pragma once

#include <cstdint>
#include <cstdio>

enum class InputOpen {
  Opened,      // `file` holds the open stream
  Missing,     // it cannot be opened (absent, no permission, ...)
  NotRegular,  // it is a directory, FIFO, device, socket: never read
};

// 1 when hostPath, symlinks followed, names a regular file. Looks only; opens nothing.
int32_t IsRegularFile(const char* hostPath);
// 1 when hostPath, symlinks followed, names something that exists but is not a
// regular file; 0 for a regular file and for a path that names nothing.
int32_t IsNonRegularFile(const char* hostPath);

// 1 when both host paths name one existing file (the same device and inode, after
// symlinks), so that writing one would destroy the other: an output path is
// checked against the run's inputs with it before it is truncated.
int32_t IsSameFile(const char* hostA, const char* hostB);

// Opens hostPath for reading, symlinks followed. The open itself never waits (a
// FIFO without a writer would), and anything that is not a regular file is closed
// again and refused. On Opened, `file` is a normal blocking stream.
InputOpen OpenRegularFile(const char* hostPath, FILE*& file);

// What identifies a file's content cheaply: its size and modification time.
struct FileStamp {
  bool known = false;  // false for a stream with no file behind it (memory, pipe)
  int64_t size = 0;
  int64_t mtimeSeconds = 0;
  int64_t mtimeNanoseconds = 0;
};

FileStamp StampOf(FILE* file);

// True when the file behind `file` no longer has the size or modification time
// of `before` (false when either stamp is unknown).
bool ChangedSince(const FileStamp& before, FILE* file);
