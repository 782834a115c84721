#!/usr/bin/env python3
"""The report's HTML pages, loaded from file:// in a headless Chromium.

Each page is opened with a view in its URL fragment and the DOM that the page's
script built is read back (--dump-dom) and held against the --json output of the
same input: the table's rows, the sort by chain both ways, the filter on the C
library's page, a function's callers, callees and deepest chain (against
--max-chain's paths), the boxes of its call neighbourhood, and the diff page
against --diff --json. Every load must run without a script error, and no page
may refer to anything on the network.

usage: html_page_test.py REPORT_PROGRAM SOURCE_DIR WORK_DIR
"""
import html.parser, json, os, re, shutil, subprocess, sys, tempfile, unittest, urllib.parse

import devtools

REPORT = SOURCE = WORK = None
LIBC = "/usr/powerpc-linux-gnu/lib/libc.so.6"
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None, **attrs):
        """The elements below this one with the tag and attributes given (class_ for class: one of its words)."""
        found = []
        for c in self.children:
            if isinstance(c, str):
                continue
            ok = tag is None or c.tag == tag
            for k, v in attrs.items():
                if k == "class_":
                    ok = ok and v in c.attrs.get("class", "").split()
                else:
                    ok = ok and c.attrs.get(k.replace("_", "-")) == v
            if ok:
                found.append(c)
            found.extend(c.all(tag, **attrs))
        return found

    def one(self, tag=None, **attrs):
        found = self.all(tag, **attrs)
        if len(found) != 1:
            raise AssertionError("%d elements %s %s" % (len(found), tag, attrs))
        return found[0]


class TreeBuilder(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = self.at = Node("#document", {}, None)

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        node = self.at
        while node is not None and node.tag != tag:
            node = node.parent
        if node is not None and node.parent is not None:
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)


def report(*args, status=0):
    run = subprocess.run([REPORT, *args], cwd=SOURCE, capture_output=True, timeout=600)
    if run.returncode != status:
        raise AssertionError("tamberlisk-report %s: status %d\n%s" % (" ".join(args), run.returncode,
                                                                      run.stderr.decode(errors="replace")))
    return run


def page(name, *args):
    """Writes the page of `args` to WORK/name and gives its path."""
    path = os.path.join(WORK, name)
    with open(path, "wb") as out:
        out.write(report(*args).stdout)
    return path


def load(path, fragment="", height=8000):
    """The page's DOM after its script ran, with the view `fragment`; fails on any script error."""
    profile = tempfile.mkdtemp(prefix="profile-", dir=WORK)
    command = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--window-size=1280,%d" % height, "--enable-logging=stderr", "--v=0",
               "--dump-dom", "file://" + os.path.abspath(path) + ("#" + fragment if fragment else "")]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    try:
        run = subprocess.run(command, capture_output=True, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    errors = run.stderr.decode(errors="replace")
    if run.returncode != 0:
        raise AssertionError("chromium failed (%d):\n%s" % (run.returncode, errors))
    console = [line for line in errors.splitlines() if "CONSOLE" in line]
    if console:
        raise AssertionError("console messages on %s#%s:\n%s" % (path, fragment, "\n".join(console)))
    builder = TreeBuilder()
    builder.feed(run.stdout.decode())
    root = builder.root
    html_element = root.one("html")
    if "data-errors" in html_element.attrs:
        raise AssertionError("script errors on %s#%s: %s" % (path, fragment, root.one(id="errors").text()))
    return root


def rows(dom):
    return [int(r.attrs["data-num"]) for r in dom.all("a", class_="row")]


def link_targets(element):
    """(function number, count text) of each link of a list of callers or callees."""
    out = []
    for li in element.all("li"):
        a = li.one("a")
        assert a.attrs["href"] == "#f-" + a.attrs["data-num"], a.attrs
        out.append((int(a.attrs["data-num"]), li.one("span", class_="count").text()))
    return out


MARKS = ["recursive", "unbounded", "indirect", "reaches_indirect", "dynamic", "reaches_dynamic"]


class SamplePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.json = json.loads(report("--json", "samples/callgraph").stdout)
        cls.functions = cls.json["functions"]
        cls.path = page("sample.html", "--html", "samples/callgraph")

    def test_self_contained(self):
        with open(self.path, "rb") as f:
            text = f.read()
        for scheme in (b"http:", b"https:"):
            self.assertNotIn(scheme, text.lower())
        self.assertNotRegex(text, rb"<(link|img|iframe)\b|<script[^>]+src=")

    def test_written_whole_or_not_at_all(self):
        target = os.path.join(WORK, "kept.html")
        report("--html", "-o", target, "samples/callgraph")
        with open(target, "rb") as f, open(self.path, "rb") as g:
            first = f.read()
            self.assertEqual(first, g.read())
        report("--html", "-o", target, "tests/analysis/golden/missing.asm", status=1)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), first)

    def test_rows_equal_the_json_functions(self):
        dom = load(self.path)
        self.assertEqual(rows(dom), list(range(len(self.functions))))
        self.assertEqual(dom.one(id="count").text(), "%d functions" % len(self.functions))
        figures = {"num": "num", "size": "size", "calls": "calls", "called": "called", "branches": "branches",
                   "stack": "stack", "frame": "frame", "chain": "chain_stack"}
        for row, f in zip(dom.all("a", class_="row"), self.functions):
            cells = {c.attrs["data-col"]: c for c in row.all("span", class_="cell")}
            self.assertEqual(cells["name"].text(), f["name"])
            self.assertEqual(int(cells["address"].text(), 16), f["address"])
            for col, key in figures.items():
                self.assertEqual(int(cells[col].text()), f[key], (f["name"], key))
            shown = {b.attrs["class"].split()[1] for b in cells["marks"].all("span", class_="badge")}
            self.assertEqual(shown, {m for m in MARKS if f[m]}, f["name"])

    def test_header(self):
        dom = load(self.path)
        self.assertEqual(dom.one("h1").text(), self.json["input"]["path"])
        for key, value in self.json["input"].items():
            if key != "path":
                self.assertEqual(dom.one(id="input-" + key).one("span", class_="value").text(),
                                 {True: "true", False: "false"}.get(value, str(value)), key)
        self.assertEqual(dom.one(id="total-functions").one("span", class_="value").text(), str(len(self.functions)))
        self.assertEqual(dom.one(id="total-calls").one("span", class_="value").text(), str(len(self.json["calls"])))
        for record, key in (("largest-chain", "chain_stack"), ("largest-frame", "frame"), ("largest-stack", "stack")):
            shown = dom.one(id=record)
            first = max(self.functions, key=lambda f: (f[key], -f["num"]))
            self.assertEqual(shown.one("a").attrs["href"], "#f-%d" % first["num"])
            self.assertTrue(shown.text().endswith("%d in %s" % (first[key], first["name"])), shown.text())
        for m in MARKS:
            self.assertEqual(dom.one(id="count-" + m).one("span", class_="value").text(),
                             str(sum(f[m] for f in self.functions)))

    def test_sorting_by_chain_both_ways(self):
        for direction, sign in (("desc", -1), ("asc", 1)):
            with self.subTest(direction):
                dom = load(self.path, "sort=chain-" + direction)
                expected = sorted(range(len(self.functions)),
                                  key=lambda i: (sign * self.functions[i]["chain_stack"], i))
                self.assertEqual(rows(dom), expected)
                self.assertEqual(dom.one("button", data_sort="chain").attrs["aria-sort"],
                                 "descending" if sign < 0 else "ascending")

    def test_a_functions_links_lead_to_its_callers_and_callees(self):
        calls = self.json["calls"]
        # The function called from the most places, and one that calls the most.
        target = max(self.functions, key=lambda f: len([c for c in calls if c["target"] == f["num"]]))["num"]
        caller = max(self.functions, key=lambda f: len([c for c in calls if c["caller"] == f["num"]]))["num"]
        for f in (target, caller):
            dom = load(self.path, "f=%d" % f)
            detail = dom.one(id="detail")
            self.assertEqual(detail.attrs["data-num"], str(f))
            self.assertEqual(sorted(link_targets(detail.one(id="callers"))),
                             sorted((c["caller"], "\u00d7%d" % c["count"]) for c in calls if c["target"] == f))
            self.assertEqual(sorted(link_targets(detail.one(id="callees"))),
                             sorted((c["target"], "\u00d7%d" % c["count"]) for c in calls if c["caller"] == f))
        # A caller's link opens that caller's entry.
        dom = load(self.path, "f=%d" % target)
        first = link_targets(dom.one(id="callers"))[0][0]
        dom = load(self.path, "f-%d" % first)
        self.assertEqual(dom.one(id="detail").attrs["data-num"], str(first))
        self.assertIn(self.functions[first]["name"], dom.one("h2").text())
        self.assertEqual(dom.one(id="f-%d" % first).tag, "h2")

    def test_the_drawing_has_one_box_per_neighbour(self):
        calls = self.json["calls"]
        callees = {f["num"]: set() for f in self.functions}
        callers = {f["num"]: set() for f in self.functions}
        for c in calls:
            callees[c["caller"]].add(c["target"])
            callers[c["target"]].add(c["caller"])

        def within(f, graph, depth):
            seen, frontier = {f}, {f}
            for _ in range(depth):
                frontier = {g for h in frontier for g in graph[h]} - seen
                seen |= frontier
            return seen

        main = next(f["num"] for f in self.functions if f["name"] == "main")
        busiest = max(callers, key=lambda f: (len(callers[f]) + len(callees[f]), -f))
        for f, depth in ((main, 1), (main, 2), (busiest, 1), (busiest, 2)):
            with self.subTest(function=f, depth=depth):
                dom = load(self.path, "f=%d" % f + ("&depth=2" if depth == 2 else ""))
                boxes = [int(g.attrs["data-num"]) for g in dom.one(id="neighbourhood").all("g", class_="node")]
                self.assertEqual(len(boxes), len(set(boxes)))
                self.assertEqual(set(boxes), within(f, callees, depth) | within(f, callers, depth))
                self.assertEqual([int(g.attrs["data-num"]) for g in dom.all("g", class_="center")], [f])
                self.assertEqual(dom.one(id="depth").attrs["data-depth"], str(depth))

    def test_escapes_what_could_end_its_data(self):
        # The listing's path is in the page's data; this one would close the element that holds it.
        hostile = os.path.join(WORK, "a<", "script><!--<script>b.asm")
        os.makedirs(os.path.dirname(hostile), exist_ok=True)
        shutil.copyfile(os.path.join(SOURCE, "samples/callgraph.asm"), hostile)
        dom = load(page("hostile.html", "--html", hostile))
        self.assertEqual(dom.one("h1").text(), hostile)
        self.assertEqual(len(rows(dom)), len(self.functions))


class Interactions(unittest.TestCase):
    """Clicks, typing and scrolling in a live page, through the DevTools protocol."""

    ROWS = "[].map.call(document.querySelectorAll('#spacer .row'), function (r) { return +r.dataset.num; })"

    @classmethod
    def setUpClass(cls):
        cls.json = json.loads(report("--json", "samples/callgraph").stdout)
        cls.functions = cls.json["functions"]
        cls.url = "file://" + page("live.html", "--html", "samples/callgraph")
        cls.browser = devtools.Browser(WORK, height=2400)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def open(self, url):
        self.page = self.browser.open(url)
        return self.page

    def tearDown(self):
        self.assertEqual(self.page.problems, [])

    def click(self, selector):
        self.page.eval("document.querySelector(%s).click()" % json.dumps(selector))
        self.page.frames()

    def test_headers_sort_both_ways(self):
        page = self.open(self.url)
        by_chain = sorted(range(len(self.functions)), key=lambda i: (-self.functions[i]["chain_stack"], i))
        for fragment, expected in (("#sort=chain-desc", by_chain),
                                   ("#sort=chain-asc", sorted(by_chain, key=lambda i: (
                                       self.functions[i]["chain_stack"], i)))):
            self.click("button[data-sort=chain]")
            self.assertEqual(page.eval("location.hash"), fragment)
            self.assertEqual(page.eval(self.ROWS), expected)
        self.click("button[data-sort=name]")
        self.assertEqual(page.eval("location.hash"), "#sort=name-asc")
        self.assertEqual([self.functions[i]["name"] for i in page.eval(self.ROWS)],
                         sorted((f["name"] for f in self.functions), key=lambda n: n.encode("utf-16-be")))

    def test_typing_filters_and_keeps_the_sort(self):
        page = self.open(self.url + "#sort=size-desc")
        page.eval("var box = document.getElementById('find'); box.value = 'LOG_';"
                  "box.dispatchEvent(new Event('input', {bubbles: true}))")
        page.wait_for("location.hash.indexOf('find=') >= 0")
        page.frames()
        self.assertEqual(page.eval("location.hash"), "#sort=size-desc&find=LOG_")
        expected = sorted((i for i, f in enumerate(self.functions) if "log_" in f["name"].lower()),
                          key=lambda i: (-self.functions[i]["size"], i))
        self.assertGreater(len(expected), 1)
        self.assertEqual(page.eval(self.ROWS), expected)

    def test_links_move_between_functions_and_back(self):
        calls = self.json["calls"]
        target = max(self.functions, key=lambda f: len([c for c in calls if c["target"] == f["num"]]))["num"]
        page = self.open(self.url + "#sort=chain-desc&f=%d" % target)
        caller = page.eval("+document.querySelector('#callers a').dataset.num")
        self.assertIn(caller, {c["caller"] for c in calls if c["target"] == target})
        self.click("#callers a")
        page.wait_for("location.hash === '#sort=chain-desc&f=%d'" % caller)
        self.assertEqual(page.eval("document.getElementById('detail').dataset.num"), str(caller))
        self.assertIn(target, page.eval("[].map.call(document.querySelectorAll('#callees a'), "
                                        "function (a) { return +a.dataset.num; })"))
        page.eval("history.back()")
        page.wait_for("document.getElementById('detail').dataset.num === '%d'" % target)
        self.assertEqual(page.eval("location.hash"), "#sort=chain-desc&f=%d" % target)
        # A row opens its function; close leaves the table as it was.
        self.click("#spacer .row:nth-child(3)")
        third = page.eval("+document.querySelector('#spacer .row:nth-child(3)').dataset.num")
        page.wait_for("document.getElementById('detail').dataset.num === '%d'" % third)
        self.click("#close")
        self.assertEqual(page.eval("location.hash"), "#sort=chain-desc")
        self.assertTrue(page.eval("document.getElementById('detail').hidden"))

    def test_the_depth_button(self):
        main = next(f["num"] for f in self.functions if f["name"] == "main")
        page = self.open(self.url + "#f=%d" % main)
        boxes = "document.querySelectorAll('#neighbourhood g.node').length"
        one = page.eval(boxes)
        self.click("#depth")
        self.assertEqual(page.eval("location.hash"), "#f=%d&depth=2" % main)
        self.assertGreater(page.eval(boxes), one)
        self.click("#depth")
        self.assertEqual(page.eval("location.hash"), "#f=%d" % main)
        self.assertEqual(page.eval(boxes), one)

    def test_only_the_rows_in_view_are_drawn(self):
        if not os.path.exists(LIBC):
            self.fail(LIBC + " is missing (tools/setup test installs libc6-powerpc-cross)")
        count = len(json.loads(report("--json", LIBC).stdout)["functions"])
        page = self.open("file://" + page_of_libc())
        self.assertGreater(count, 1000)
        for row in (0, 1000, count - 1):
            with self.subTest(row=row):
                page.eval("var rows = document.getElementById('rows'); rows.scrollTop = %d * 22;"
                          "rows.dispatchEvent(new Event('scroll'))" % row)
                page.frames(3)
                drawn = page.eval(self.ROWS)
                in_view = page.eval("Math.ceil(document.getElementById('rows').clientHeight / 22)")
                self.assertIn(row, drawn)
                self.assertEqual(drawn, list(range(drawn[0], drawn[0] + len(drawn))))
                self.assertLessEqual(len(drawn), 2 * in_view)  # a few beyond the view, never all

    def test_worst_paths_equal_the_json(self):
        """Functions whose worst path has a tail call, a cycle, or neither."""
        if not os.path.exists(LIBC):
            self.fail(LIBC + " is missing (tools/setup test installs libc6-powerpc-cross)")
        functions = json.loads(report("--json", LIBC).stdout)["functions"]

        def step(s):
            if isinstance(s, int):
                return "f:%d" % s
            return "tail:%d" % s["tail_call"] if "tail_call" in s else "cycle:%d" % s["cycle"]
        def having(kind):
            return [f for f in functions if any(step(s).startswith(kind) for s in f["worst_path"])]
        tails, cycles = having("tail:"), having("cycle:")
        self.assertTrue(tails and cycles)
        page = self.open("file://" + page_of_libc())
        for f in tails[:100] + cycles[:100] + functions[::50]:
            page.eval("location.hash = 'f=%d'" % f["num"])
            page.wait_for("document.getElementById('detail').dataset.num === '%d'" % f["num"])
            shown = page.eval("[].map.call(document.querySelectorAll('#chain > li'), "
                              "function (li) { return li.dataset.step; })")
            self.assertEqual(shown, [step(s) for s in f["worst_path"]], f["name"])


def page_of_libc():
    path = os.path.join(WORK, "libc.html")
    if not os.path.exists(path):
        page("libc.html", "--html", LIBC)
    return path


class ChainsPage(unittest.TestCase):
    """The deepest chain as a list of links, against --max-chain's paths; a cycle shown once."""

    def test_deepest_chains(self):
        listing = "tests/analysis/fixtures/chains.asm"
        functions = json.loads(report("--json", listing).stdout)["functions"]
        told = report("--max-chain", "0", listing, status=3).stderr.decode().splitlines()[1:]
        # each cycle is told once, after the paths: "  cycle #ID: a, b"
        cycles = {m.group(1): "{" + m.group(2) + "}" for m in (re.match(r"  cycle #(\d+): (.*)", l) for l in told) if m}
        limits = [l for l in told if l.startswith("  ") and not l.startswith("  cycle #")]
        path = page("chains.html", "--html", listing)
        by_name = {f["name"]: f["num"] for f in functions}
        for line in limits:
            name, chain = re.match(r"  (\S+) \d+[^:]*: (.*)", line).groups()
            chain = re.sub(r"cycle #(\d+)", lambda m: cycles[m.group(1)], chain)
            with self.subTest(name):
                dom = load(path, "f=%d" % by_name[name])
                steps = []
                for li in dom.one(id="chain").all("li"):
                    names = [functions[int(a.attrs["data-num"])]["name"] for a in li.all("a")]
                    steps.append(names[0] if len(names) == 1 else "{" + ", ".join(names) + "}")
                    self.assertEqual("cycle" in li.attrs.get("class", ""), len(names) > 1)
                self.assertEqual(" -> ".join(steps), chain)


def found_by(f, query):
    """The window's name match: the query inside the name, an alias or the demangled name, ASCII case ignored."""
    texts = [f["name"], *f.get("aliases", []), f.get("demangled") or ""]
    return any(query.lower() in t.lower() for t in texts)


class LibraryPage(unittest.TestCase):
    """The filter on the C library's page (names, aliases) and the C++ library's (demangled names)."""

    def filtered(self, path, functions, query):
        dom = load(path, "find=%s&sort=name-asc" % urllib.parse.quote(query))
        shown = lambda f: f.get("demangled") or f["name"]
        expected = sorted((f["num"] for f in functions if found_by(f, query)),
                          key=lambda i: (shown(functions[i]).encode("utf-16-be"), i))
        self.assertTrue(expected, query)
        self.assertEqual(rows(dom), expected, query)
        self.assertEqual(dom.one(id="count").text(), "%d of %d functions match" % (len(expected), len(functions)))
        return dom

    def test_the_filter_finds_malloc(self):
        if not os.path.exists(LIBC):
            self.fail(LIBC + " is missing (tools/setup test installs libc6-powerpc-cross)")
        document = report("--json", LIBC).stdout
        path = page_of_libc()
        self.assertLessEqual(os.path.getsize(path), 3 * len(document))
        functions = json.loads(document)["functions"]
        dom = self.filtered(path, functions, "MALLOC")
        self.assertIn("malloc", [a for i in rows(dom) for a in functions[i]["aliases"]])
        # A name found only through an alias at the same address.
        alias = next(a for f in functions for a in f["aliases"] if a.lower() not in f["name"].lower()
                     and not any(a.lower() in g["name"].lower() for g in functions))
        self.filtered(path, functions, alias)

    def test_the_filter_finds_demangled_names(self):
        library = "/usr/powerpc-linux-gnu/lib/libstdc++.so.6"
        functions = json.loads(report("--json", "--demangle", library).stdout)["functions"]
        path = page("libstdc++.html", "--html", "--demangle", library)
        # A demangled name's part that no mangled name holds.
        query = next(f["demangled"].split("(")[0] for f in functions
                     if f.get("demangled") and "::" in f["demangled"]
                     and not any(f["demangled"].split("(")[0].lower() in g["name"].lower() for g in functions))
        dom = self.filtered(path, functions, query)
        for row in dom.all("a", class_="row"):
            f = functions[int(row.attrs["data-num"])]
            name = row.one("span", data_col="name")
            self.assertEqual((name.text(), name.attrs["title"]), (f["demangled"] or f["name"], f["name"]))


class DiffPage(unittest.TestCase):
    def test_lists_the_functions_the_json_diff_names(self):
        old, new = "tests/analysis/golden/diff_old.asm", "tests/analysis/golden/diff_new.asm"
        diff = json.loads(report("--diff", "--json", old, new).stdout)
        dom = load(page("diff.html", "--diff", "--html", old, new))

        def names(table):
            return [tr.attrs["data-name"] for tr in dom.one(id=table).all("tr") if "data-name" in tr.attrs]
        self.assertEqual(names("added"), [f["name"] for f in diff["added"]])
        self.assertEqual(names("removed"), [f["name"] for f in diff["removed"]])
        by_change = sorted(diff["changed"], key=lambda c: tuple(-abs(c[k][1] - c[k][0])
                                                               for k in ("chain_stack", "stack", "size")))
        self.assertEqual(names("changed"), [c["name"] for c in by_change])
        first = dom.one(id="changed").all("tr", data_name=by_change[0]["name"])[0]
        chain = first.one("td", data_delta="chain_stack")
        self.assertEqual(int(chain.text()), by_change[0]["chain_stack"][1] - by_change[0]["chain_stack"][0])

    def test_changed_marks_are_highlighted(self):
        function = "%08x <%s>:\n  %x:\t94 21 ff c0 \tstwu    r1,-16(r1)\n"
        call = "  %x:\t48 00 00 01 \tbl      100000 <%s>\n"
        old = function % (0x100000, "main", 0x100000) + call % (0x100004, "leaf") + \
            function % (0x100040, "leaf", 0x100040)
        new = old + call % (0x100044, "main")  # leaf now calls main back: both recursive
        for name, text in (("marks_old.asm", old), ("marks_new.asm", new)):
            with open(os.path.join(WORK, name), "w") as out:
                out.write("x:     file format elf32-powerpc\n\n\nDisassembly of section .text:\n\n" + text)
        dom = load(page("marks.html", "--diff", "--html", os.path.join(WORK, "marks_old.asm"),
                        os.path.join(WORK, "marks_new.asm")))
        for tr in dom.one(id="changed").all("tr", data_name="leaf") + dom.one(id="changed").all("tr", data_name="main"):
            marks = tr.one("td", class_="marks")
            self.assertIn("changed", marks.attrs["class"].split())
            self.assertIn("recursive", marks.text())


if __name__ == "__main__":
    REPORT, SOURCE, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    unittest.main(argv=sys.argv[:1], verbosity=2)
