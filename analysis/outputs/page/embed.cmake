# Turns the page's stylesheet and scripts into one C++ source of NUL-terminated
# character arrays, so the report pages carry them without reading any file at
# run time. Run as: cmake -DOUT=file.cpp -DASSETS="symbol=path;..." -P embed.cmake
set(text "// Made at build time from analysis/outputs/page/ by embed.cmake.\n#include \"analysis/outputs/page_assets.h\"\n")
foreach(asset IN LISTS ASSETS)
  string(REGEX MATCH "^([A-Za-z0-9_]+)=(.*)$" matched "${asset}")
  set(symbol "${CMAKE_MATCH_1}")
  file(READ "${CMAKE_MATCH_2}" hex HEX)
  # Character literals, so that bytes above 0x7F (UTF-8 text) fit a char too.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REPEAT "'[^']*'," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
  string(APPEND text "\nextern const char ${symbol}[] = {\n${bytes}0};\n")
endforeach()
file(WRITE "${OUT}.tmp" "${text}")
file(RENAME "${OUT}.tmp" "${OUT}")
