// The report pages' stylesheet and scripts (analysis/outputs/page/), embedded at build
// time: each a NUL-terminated text.
#pragma once

extern const char kPageStyle[];    // page.css: both pages
extern const char kPageErrors[];   // errors.js: runs first and shows any script error on the page
extern const char kReportScript[]; // report.js: the page of one build
extern const char kDiffScript[];   // diff.js: the page of a diff
