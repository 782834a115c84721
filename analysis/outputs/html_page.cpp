// The report pages' frame: the head with the stylesheet, the data and the scripts.
#include "analysis/outputs/html_page.h"

#include <cstring>

#include "analysis/outputs/page_assets.h"

namespace {

// The data, with '<' escaped so that "</script" or "<!--" never appear in it.
void WriteScriptData(FILE* out, const char* text, size_t size) {
  const char* end = text + size;
  while (text < end) {
    const void* found = std::memchr(text, '<', end - text);
    const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
    std::fwrite(text, 1, stop - text, out);
    if (stop == end) break;
    std::fputs("\\u003c", out);
    text = stop + 1;
  }
}

}  // namespace

bool WriteHtmlPage(FILE* out, PageKind kind, const JsonBuffer& data) {
  std::fputs("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
             "<title>Tamberlisk</title>\n<style>\n",
             out);
  // The stylesheet and the scripts go out exactly as embedded, so they must not contain the
  // closing tag of their own element; only the data is escaped.
  std::fputs(kPageStyle, out);
  std::fputs("</style>\n<script>\n", out);
  std::fputs(kPageErrors, out);
  std::fputs("</script>\n</head>\n<body class=\"loading\">\n<noscript>This page needs JavaScript.</noscript>\n"
             "<script type=\"application/json\" id=\"data\">",
             out);
  WriteScriptData(out, data.GetString(), data.GetSize());
  std::fputs("</script>\n<script>\n", out);
  std::fputs(kind == PageKind::Build ? kReportScript : kDiffScript, out);
  std::fputs("</script>\n</body>\n</html>\n", out);
  // The results of the single writes are not looked at: the stream's error flag stays set after a
  // failed one, and the flush brings out what is still buffered.
  return std::fflush(out) == 0 && !std::ferror(out);
}
