// Shared body of the reader fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "analysis/analysis_run.h"

// Runs ReadFuncs with `reader` on the bytes as an in-memory file, then checks that
// its console text equals the literal analysis's and that the table invariants
// hold (trapping when one fails), and releases the tables.
void AnalyseFuzzInput(const uint8_t* data, size_t size, ListingReader reader);
