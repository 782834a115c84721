// Shared body of the reader fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Runs ReadFuncs with `reader` on the bytes as an in-memory file, report sent to
// /dev/null, then checks the table invariants (trapping when one fails) and
// releases the tables.
void AnalyseFuzzInput(const uint8_t* data, size_t size, int32_t (*reader)(FILE*));
