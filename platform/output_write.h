// Writing a command's output into its redirection file, every write checked,
// so that a listing cut short (a full RAM disk) never passes for a whole one.
#pragma once

#include <cstddef>

namespace platform {

// Writes all `size` bytes to `fd`. Returns false with the error number in
// `error` (ENOSPC for a full disk) when they could not all be written.
bool WriteOutput(int fd, const char* data, std::size_t size, int& error);

// Writes `size` bytes of the file `from`, from `offset` on, to `fd`, in the
// kernel where it can. Returns false with the error number in `error` when they
// could not all be read and written.
bool CopyFileOutput(int from, long long offset, std::size_t size, int fd, int& error);

// Writes what arrives on the pipe `from`, up to its end, to `fd`. Returns false with the error number in `error` when a
// read or write fails.
bool CopyPipeOutput(int from, int fd, int& error);

// Makes what was written to `fd` durable and closes it; false with the error
// number in `error` when the file system reports that it was not all stored.
bool FinishOutput(int fd, int& error);

}  // namespace platform
