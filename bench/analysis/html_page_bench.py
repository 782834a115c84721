#!/usr/bin/env python3
"""The report's HTML page beside the JSON document, and a large page in Chromium.

1. The C library's listing (objdump -d of /usr/powerpc-linux-gnu/lib/libc.so.6,
   made once) analysed by `tamberlisk-report --json` and `--html`, the two runs
   taking turns, RUNS times each: the median wall time of each and the sizes of
   the two outputs; then the same two runs on the executable itself, which the
   command disassembles first.
2. A generated listing of FUNCTIONS functions (tamberlisk-genlisting) written as
   a page, and that page loaded from file:// by headless Chromium (--dump-dom)
   RUNS times: the time from the start of navigation until the table was drawn
   (the page's own data-shown-ms), and the wall time of the whole Chromium run
   (start, load, draw, the DOM written, exit), in file order, sorted by chain
   and by name, and filtered with a function's neighbourhood drawn.

usage: html_page_bench.py BUILD_DIR [FUNCTIONS [RUNS]]
"""
import os, re, statistics, shutil, subprocess, sys, tempfile, time

LIBC = "/usr/powerpc-linux-gnu/lib/libc.so.6"


def timed(command, out):
    start = time.perf_counter()
    with open(out, "wb") as f:
        subprocess.run(command, stdout=f, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def chromium(page, work, fragment=""):
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    command = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--window-size=1280,1000", "--dump-dom", "file://" + page + fragment]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    start = time.perf_counter()
    run = subprocess.run(command, capture_output=True, check=True)
    wall = time.perf_counter() - start
    shutil.rmtree(profile, ignore_errors=True)
    shown = re.search(rb'data-shown-ms="(\d+)"', run.stdout)
    if shown is None or b"data-errors" in run.stdout[:2000]:
        raise SystemExit("the page did not draw its table")
    return int(shown.group(1)) / 1000, wall


def main():
    build = os.path.abspath(sys.argv[1])
    functions = int(sys.argv[2]) if len(sys.argv) > 2 else 120000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    report = os.path.join(build, "tamberlisk-report")
    work = tempfile.mkdtemp(prefix="html-bench-")
    try:
        listing = os.path.join(work, "libc.asm")
        with open(listing, "wb") as f:
            subprocess.run(["powerpc-linux-gnu-objdump", "-d", LIBC], stdout=f, check=True)
        times = {"json": [], "html": []}
        for _ in range(runs):
            for kind in times:
                times[kind].append(timed([report, "--" + kind, listing], os.path.join(work, "libc." + kind)))
        sizes = {kind: os.path.getsize(os.path.join(work, "libc." + kind)) for kind in times}
        print("C library listing (%d bytes), median of %d runs:" % (os.path.getsize(listing), runs))
        for kind in times:
            print("  --%-5s %7.3f s  %10d bytes" % (kind, statistics.median(times[kind]), sizes[kind]))
        print("  page / JSON: %.2f" % (sizes["html"] / sizes["json"]))
        whole = {"json": [], "html": []}
        for _ in range(runs):
            for kind in whole:
                whole[kind].append(timed([report, "--" + kind, LIBC], os.path.join(work, "libc-elf." + kind)))
        print("The executable itself (disassembled by objdump first), median of %d runs:" % runs)
        for kind in whole:
            print("  --%-5s %7.3f s" % (kind, statistics.median(whole[kind])))

        generated = os.path.join(work, "generated.asm")
        with open(generated, "wb") as f:
            subprocess.run([os.path.join(build, "tamberlisk-genlisting"), str(functions)], stdout=f,
                           stderr=subprocess.DEVNULL, check=True)
        page = os.path.join(work, "generated.html")
        made = timed([report, "--html", generated], page)
        json_made = timed([report, "--json", generated], os.path.join(work, "generated.json"))
        print("Generated listing of %d functions: page %d bytes (JSON %d), written in %.3f s (--json %.3f s)" %
              (functions, os.path.getsize(page), os.path.getsize(os.path.join(work, "generated.json")), made,
               json_made))
        print("  Chromium, median of %d loads: the table drawn after navigation began; the whole run" % runs)
        for fragment in ("", "#sort=chain-desc", "#sort=name-asc", "#find=fn_1&f=5000&depth=2"):
            loads = [chromium(page, work, fragment) for _ in range(runs)]
            print("  %-28s %7.3f s %7.3f s" % (fragment or "(file order)", statistics.median(l[0] for l in loads),
                                                statistics.median(l[1] for l in loads)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
