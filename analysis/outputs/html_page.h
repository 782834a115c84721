// The frame of the report's pages: one self-contained HTML file with its
// stylesheet and scripts inline and its data as a JSON document in a script
// element. The page needs no other file and makes no request.
#pragma once

#include <cstdio>

#include "analysis/outputs/json_text.h"

enum class PageKind { Build, Diff };

// Writes the whole page with `data` (a finished JSON document) as its data. Every
// '<' of the data is written as \u003c, which JSON reads as the same character,
// so no text of the data (a name, a path) can end the element it stands in.
// Returns false when the file reports a write error.
bool WriteHtmlPage(FILE* out, PageKind kind, const JsonBuffer& data);
