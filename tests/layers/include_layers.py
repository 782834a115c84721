#!/usr/bin/env python3
"""Fails when a file includes a header of a layer above its own.

The layers, lowest first: the program-wide support (support/), the OS services
(platform/), the disassembler (disasm/), the listing analysis (analysis/), the
figures and outputs beyond its report (analysis/outputs/), the disassembler
launch (launch/), the program (frontend/), the command-line drivers (tools/). A
layer may include its own headers and those of the layers below it; only the
tests and the benchmarks include the tests' and benchmarks' headers; only
platform/x11/ (and the X11 test programs) include FLTK or X11 headers. A folder that is in no layer
fails too, so that a new folder is placed in the table below when it is made.

Usage: include_layers.py SOURCE_ROOT
"""
import os
import re
import sys

# (path prefix, layer); the longest matching prefix decides.
LAYERS = [
    ("support/", 0),
    ("platform/", 1),
    ("disasm/", 2),
    ("analysis/", 3),
    ("analysis/outputs/", 4),
    ("launch/", 5),
    ("frontend/", 6),
    ("tools/", 7),
    ("bench/", 8),
    ("tests/", 8),
]
LAYER_NAMES = ["support", "platform", "disasm", "analysis", "analysis outputs", "launch", "frontend", "tools",
               "tests and benchmarks"]
SOURCE_FOLDERS = ["support", "platform", "disasm", "analysis", "launch", "frontend", "tools", "bench", "tests"]
SUFFIXES = (".h", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WINDOW_SYSTEM = re.compile(r"^(FL|X11)/")


def layer_of(path):
    best = None
    for prefix, layer in LAYERS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, layer)
    return None if best is None else best[1]


def check(root):
    faults = []
    checked = 0
    for folder in SOURCE_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                own = layer_of(path)
                checked += 1
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        kind, header = match.groups()
                        where = f"{path}:{number}: {header}"
                        if kind == "<":
                            if WINDOW_SYSTEM.match(header) and not (
                                    path.startswith("platform/x11/") or path.startswith("tests/x11/")):
                                faults.append(f"{where}: FLTK and X11 headers belong in platform/x11/ alone")
                            continue
                        # A header named alone (a test's own helper, a file the build makes
                        # beside the source's objects) or found beside the including file is
                        # its neighbour; any other is named from the root, where the build's
                        # include path starts.
                        neighbour = os.path.normpath(os.path.join(os.path.dirname(path), header))
                        alone = "/" not in header
                        target = neighbour if alone or os.path.exists(os.path.join(root, neighbour)) else header
                        theirs = layer_of(target)
                        if theirs is None:
                            faults.append(f"{where}: {target} is in no layer (add its folder to the table)")
                        elif own is None:
                            faults.append(f"{where}: {path} is in no layer (add its folder to the table)")
                        elif theirs > own:
                            faults.append(f"{where}: {LAYER_NAMES[own]} includes {LAYER_NAMES[theirs]}, "
                                          "a layer above it")
    return checked, faults


def main():
    if len(sys.argv) != 2:
        print("usage: include_layers.py SOURCE_ROOT", file=sys.stderr)
        return 2
    checked, faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if checked == 0:
        print("no source files found under", sys.argv[1])
        return 1
    if not faults:
        print(f"{checked} files checked: no include reaches a layer above its own")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
