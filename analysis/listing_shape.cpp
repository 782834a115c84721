// The refusal of listings that read without error but are not what they seem.
#include "analysis/listing_shape.h"

#include "analysis/funcs.h"

ListingShape listingShape;

std::string ListingRefusal(const char* path, bool use68k) {
  if (P.numFuncs == 0) {
    return std::string("no functions found in ") + path + (use68k ? ": not a 68k listing" : ": not an objdump -d listing");
  }
  if (!use68k && listingShape.instructionLines > 0 && listingShape.byteLines * 2 < listingShape.instructionLines) {
    return std::string(path) +
           ": the instruction lines have no instruction bytes (objdump --no-show-raw-insn): make the listing with "
           "objdump -d alone";
  }
  return "";
}
