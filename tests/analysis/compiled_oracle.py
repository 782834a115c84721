#!/usr/bin/env python3
"""tamberlisk-report --json held against the compiler's own figures.

The C programs of tests/analysis/compiled are built for 32-bit PowerPC at -O0, -O2
and -Os, each as position-dependent code and as a PIE, with -fstack-usage
-fcallgraph-info=su (and the assembly kept), and each
executable's report is compared with what GCC wrote beside it:
- frame: the .su figure of every function that allocates a frame (GCC writes 16,
  the ABI's minimum, for one that allocates nothing, where the report has 0); a
  dynamic function's frame is at most GCC's (GCC adds its dynamic area's bound);
- dynamic: exactly the functions GCC calls dynamic;
- indirect: exactly the functions with an edge to GCC's indirect-call placeholder;
- the calls among the programs' functions: exactly the .ci edges, the two static
  functions of one name told apart by their files;
- recursive: the functions on a cycle of .ci edges or calling themselves;
- chain_stack: worked out here from the .su frames on the .ci edges: chain(f) is
  the larger of frame(f) plus the largest chain of a function f calls with a link
  and the largest chain of a function f reaches by a tail call (a 'b' in GCC's
  assembly, no 'bl' to it); the functions of a cycle count once, their frames
  summed with the largest chain the cycle's edges reach.

usage: compiled_oracle.py REPORT_PROGRAM COMPILER SOURCE_DIR WORK_DIR
Exits 77 (skipped) when the compiler cannot be run.
"""
import json, os, re, shutil, subprocess, sys

# Optimisation levels, each as position-dependent code (where GCC makes sibling
# calls) and as the position-independent executable the compiler makes by default.
BUILDS = [(level, pie) for level in ('-O0', '-O2', '-Os') for pie in (False, True)]
INDIRECT = '__indirect_call'


def compile_programs(compiler, sources, work, level, pie):
    out = os.path.join(work, level.lstrip('-') + ('-pie' if pie else ''))
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    files = sorted(f for f in os.listdir(sources) if f.endswith('.c'))
    subprocess.run([compiler, level] + (['-fpie', '-pie'] if pie else ['-fno-pie', '-no-pie']) +
                   ['-fstack-usage', '-fcallgraph-info=su',
                    '-save-temps', '-I', sources, '-o', 'prog'] + [os.path.join(sources, f) for f in files],
                   cwd=out, check=True)
    return out, [f[:-2] for f in files]


def read_su(path):
    """name -> (frame, kind) of one translation unit."""
    found = {}
    for line in open(path):
        where, frame, kind = line.rstrip('\n').split('\t')
        found[where.rsplit(':', 1)[1]] = (int(frame), kind.split(',')[0])
    return found


def read_ci(path):
    """The names the unit defines (a node with its frame) and its edges (caller,
    callee) as node titles; GCC titles a static function "FILE:name"."""
    text = open(path).read()
    defined = set(re.findall(r'node: \{ title: "([^"]+)" label: "[^"]*\\n\d+ bytes', text))
    edges = re.findall(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"', text)
    return defined, edges


def read_branches(path):
    """(function, callee) of every 'b NAME' and 'bl NAME' in GCC's assembly."""
    tail, link, current = set(), set(), None
    for line in open(path):
        label = re.match(r'([A-Za-z_][\w.]*):$', line)
        if label and not label.group(1).startswith('.'):
            current = label.group(1)
            continue
        # position-independent code writes "b name@local", "bl name+32768@plt"
        jump = re.match(r'\t(bl?)\s+([A-Za-z_]\w*)(?:\+\d+)?(?:@\w+)?\s*$', line)
        if jump and current:
            (link if jump.group(1) == 'bl' else tail).add((current, jump.group(2)))
    return tail, link


def local_files(executable):
    """address -> file of the executable's local functions (after their FILE symbol)."""
    out = subprocess.run(['powerpc-linux-gnu-readelf', '-sW', executable], stdout=subprocess.PIPE, check=True,
                         universal_newlines=True).stdout
    files, current = {}, None
    for line in out.split('\n'):
        f = line.split()
        if len(f) >= 8 and f[3] == 'FILE':
            current = f[7][:-2] if f[7].endswith('.c') else None
        elif len(f) >= 8 and f[3] == 'FUNC' and f[4] == 'LOCAL' and current:
            files[int(f[1], 16)] = current
    return files


def components(nodes, edges):
    """Strongly connected components, callees first (iterative Tarjan)."""
    index, low, on, stack, comps, comp = {}, {}, set(), [], [], {}
    counter = 0
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(sorted(edges.get(root, ()))))]
        index[root] = low[root] = counter; counter += 1; stack.append(root); on.add(root)
        while work:
            v, it = work[-1]
            w = next(it, None)
            if w is not None:
                if w not in index:
                    index[w] = low[w] = counter; counter += 1; stack.append(w); on.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                elif w in on:
                    low[v] = min(low[v], index[w])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                c = []
                while True:
                    w = stack.pop(); on.discard(w); comp[w] = len(comps); c.append(w)
                    if w == v:
                        break
                comps.append(c)
    return comps, comp


def check_level(report, compiler, sources, work, build, faults):
    out, units = compile_programs(compiler, sources, work, *build)
    level = build[0] + (' PIE' if build[1] else '')
    prog = os.path.join(out, 'prog')
    su, defined, ci_edges, tail, link = {}, {}, [], set(), set()
    for unit in units:
        for name, figure in read_su(os.path.join(out, 'prog-%s.su' % unit)).items():
            su[(unit, name)] = figure
        names, edges = read_ci(os.path.join(out, 'prog-%s.ci' % unit))
        defined[unit] = names
        ci_edges += [(unit, a, b) for a, b in edges]
        t, l = read_branches(os.path.join(out, 'prog-%s.s' % unit))
        tail |= {(unit, a, b) for a, b in t}
        link |= {(unit, a, b) for a, b in l}
    # A name refers to the unit's own definition, else to the one unit that defines it.
    home = {}
    for unit, name in su:
        home.setdefault(name, []).append(unit)

    def ident(unit, title):
        if ':' in title:  # a static function: "FILE:name"
            path, name = title.rsplit(':', 1)
            return (os.path.basename(path)[:-2], name)
        if title in defined[unit]:
            return (unit, title)
        units_of = home.get(title, [])
        return (units_of[0], title) if len(units_of) == 1 else None

    calls, indirect, kind = {}, set(), {}
    for unit, a, b in ci_edges:
        caller = ident(unit, a)
        if b == INDIRECT:
            indirect.add(caller)
            continue
        callee = ident(unit, b)
        if callee is None:
            continue
        calls.setdefault(caller, set()).add(callee)
        jump = (unit, caller[1], callee[1])
        is_tail = jump in tail and jump not in link
        kind[(caller, callee)] = 'tail' if is_tail else 'link'

    status = subprocess.run([report, '--json', prog], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if status.returncode != 0:
        faults.append('%s: report status %d: %s' % (level, status.returncode, status.stderr[:300]))
        return
    doc = json.loads(status.stdout.decode('utf-8'))
    locals_ = local_files(prog)
    by_ident, ours = {}, {}
    for f in doc['functions']:
        unit = locals_.get(f['address'])
        key = (unit, f['name']) if unit else None
        if key is None and len(home.get(f['name'], [])) == 1:
            key = (home[f['name']][0], f['name'])
        if key in su:
            by_ident[key] = f
            ours[f['num']] = key

    def fault(key, text):
        faults.append('%s %s:%s: %s' % (level, key[0], key[1], text))

    for key, (frame, how) in sorted(su.items()):
        f = by_ident.get(key)
        if f is None:
            fault(key, 'not in the report')
            continue
        dynamic = how != 'static'
        if f['dynamic'] != dynamic:
            fault(key, 'dynamic is %s, GCC says %s' % (f['dynamic'], how))
        if dynamic and not f['frame'] <= frame:
            fault(key, 'frame %d above GCC\'s %d' % (f['frame'], frame))
        if not dynamic and f['frame'] != frame and not (f['frame'] == 0 and frame == 16):
            fault(key, 'frame %d, GCC says %d' % (f['frame'], frame))
        if f['indirect'] != (key in indirect):
            fault(key, 'indirect is %s, GCC says %s' % (f['indirect'], key in indirect))

    found = {}
    for c in doc['calls']:
        a, b = ours.get(c['caller']), ours.get(c['target'])
        if a and b:
            found.setdefault(a, set()).add(b)
    for key in sorted(su):
        # A call of itself is no call entry of the report but its recursive mark.
        if found.get(key, set()) != calls.get(key, set()) - {key}:
            fault(key, 'calls %s, GCC says %s' % (sorted(found.get(key, ())), sorted(calls.get(key, ()))))

    # The expected chains, callees first.
    nodes = sorted(su)
    comps, comp = components(nodes, calls)

    def frame_of(key):
        frame, how = su[key]
        f = by_ident.get(key)
        if how != 'static':
            return f['frame'] if f else 0  # checked above to be at most GCC's
        return 0 if frame == 16 and f and f['frame'] == 0 else frame

    chain = []
    for c in comps:
        weight = sum(frame_of(v) for v in c)
        deepest = weight
        for v in c:
            for w in calls.get(v, ()):
                if comp[w] == comp[v]:
                    continue
                alone_tail = len(c) == 1 and kind[(v, w)] == 'tail'
                deepest = max(deepest, chain[comp[w]] if alone_tail else weight + chain[comp[w]])
        chain.append(deepest)
    for key in nodes:
        f = by_ident.get(key)
        if f is None:
            continue
        c = comps[comp[key]]
        recursive = len(c) >= 2 or key in calls.get(key, ())
        if f['recursive'] != recursive:
            fault(key, 'recursive is %s, GCC\'s graph says %s' % (f['recursive'], recursive))
        if f['chain_stack'] != chain[comp[key]]:
            fault(key, 'chain_stack %d, expected %d' % (f['chain_stack'], chain[comp[key]]))
    print('%s: %d functions, %d calls (%d tail calls), %d dynamic, %d indirect, deepest chain %d' %
          (level, len(su), sum(len(v) for v in calls.values()), list(kind.values()).count('tail'),
           sum(1 for v in su.values() if v[1] != 'static'), len(indirect), max(chain, default=0)))


def main():
    report, compiler, source, work = sys.argv[1:5]
    if shutil.which(compiler) is None or shutil.which('powerpc-linux-gnu-readelf') is None:
        print('skipped: %s or powerpc-linux-gnu-readelf not found' % compiler)
        sys.exit(77)
    sources = os.path.abspath(os.path.join(source, 'tests', 'analysis', 'compiled'))
    os.makedirs(work, exist_ok=True)
    faults = []
    for build in BUILDS:
        check_level(report, compiler, sources, work, build, faults)
    for text in faults[:60]:
        print(text)
    print('%d faults' % len(faults))
    sys.exit(1 if faults else 0)


main()
