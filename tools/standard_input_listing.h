// A listing given as "-": standard input read once, whole, into a memory file that
// the reader can then read like any regular file.
#pragma once

#include <cstdio>
#include <string>

// Copies standard input into an anonymous memory file and opens it for reading at
// its start. Returns the stream, or null with `error` set (read error, no memory).
FILE* ReadStandardInputListing(std::string& error);

// True when the stream begins like an ELF file ("\x7f" "ELF"); the stream is back at
// its start afterwards.
bool BeginsLikeElf(FILE* file);
