// Random listings for the differential test: mostly well-formed lines of each
// dialect, with duplicate and long names, stale-buffer cases and bad bytes.
#pragma once

#include <random>
#include <string>

std::string RandomObjdumpListing(std::mt19937& random, int lines);
std::string Random68kListing(std::mt19937& random, int lines);
