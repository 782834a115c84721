#!/usr/bin/env python3
"""Draws the program's icon from its 16 x 16 pixel design (packaging/icons/
tamberlisk.design, one letter a pixel: g k w b for the window's four pens; the
X11 window's own icon is made from the same file): a window with a title bar and
a little call graph (one caller, two callees). Writes the SVG and the PNGs at 48 and 128 pixels (each design pixel a
crisp square block: 3 x 3 at 48, 8 x 8 at 128).
  python3 tools/draw_icon.py OUTPUT_DIR"""
import os
import struct
import sys
import zlib

PENS = {
    "g": (0xAA, 0xAA, 0xAA),  # pen 0, background
    "k": (0x00, 0x00, 0x00),  # pen 1, text and shadow
    "w": (0xFF, 0xFF, 0xFF),  # pen 2, shine
    "b": (0x66, 0x88, 0xBB),  # pen 3, fill
}

DESIGN_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons",
                           "tamberlisk.design")
with open(DESIGN_FILE) as design_file:
    DESIGN = [line.rstrip("\n") for line in design_file if line.strip()]


def png(size):
    block = size // 16
    margin = (size - 16 * block) // 2
    rows = []
    for y in range(size):
        row = bytearray([0])  # filter: none
        for x in range(size):
            dx, dy = (x - margin) // block, (y - margin) // block
            if 0 <= dx < 16 and 0 <= dy < 16 and x >= margin and y >= margin:
                row += bytes(PENS[DESIGN[dy][dx]]) + b"\xff"
            else:
                row += b"\x00\x00\x00\x00"  # transparent border
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 16 16" '
           'shape-rendering="crispEdges">']
    for y, line in enumerate(DESIGN):
        x = 0
        while x < 16:
            end = x
            while end < 16 and line[end] == line[x]:
                end += 1
            r, g, b = PENS[line[x]]
            out.append(f'<rect x="{x}" y="{y}" width="{end - x}" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
            x = end
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "."
    assert len(DESIGN) == 16 and all(len(line) == 16 for line in DESIGN)
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "tamberlisk.svg"), "w") as f:
        f.write(svg())
    for size in (48, 128):
        with open(os.path.join(outdir, f"tamberlisk-{size}.png"), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
