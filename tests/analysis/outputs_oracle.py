#!/usr/bin/env python3
"""An independent check of tamberlisk-report's script outputs.

The listing is read again here, by the reading rules of both listing dialects,
and the call graph, the chain stacks (strongly connected components, each
member's stack counted once, summed as unsigned 32-bit values without limit),
the recursive / unbounded / indirect / reaches_indirect marks and the merged
calls are worked out afresh, by other code than the program's. The program's
--json document must hold exactly these figures, on the sample, the fixtures,
random listings of both dialects (cycles, repeated names, self-calls by name,
calls through registers, displacements up to 2^32 - 1) and a listing large
enough to be read in several ranges, where the bytes must not depend on the
thread count. The chain paths of --max-chain are checked step by step, and
--stackr must show the chain stack capped at 2^31 - 1.

usage: outputs_oracle.py REPORT_PROGRAM SOURCE_DIR WORK_DIR
"""
import json, os, random, re, subprocess, sys

def pieces(data):
    """The lines as the readers take them: at most 511 bytes, a longer line in pieces."""
    out, i, n = [], 0, len(data)
    while i < n:
        j = data.find(b'\n', i, i + 511)
        end = j + 1 if j >= 0 else min(i + 511, n)
        out.append(data[i:end]); i = end
    return out

def hex2dec(t):
    """Addresses: hexadecimal digits, everything else passed over, 32 bits."""
    i = 0
    if t[i:i+1] == b'-': i += 1
    if t[i:i+1] == b'$': i += 1
    r = 0
    for c in t[i:]:
        if 48 <= c <= 57: r = r * 16 + c - 48
        elif 97 <= c <= 102: r = r * 16 + c - 87
        elif 65 <= c <= 70: r = r * 16 + c - 55
        else: continue
        r &= 0xffffffff
    return r

def s32(v):
    v &= 0xffffffff
    return v - (1 << 32) if v >= 1 << 31 else v

def disp(t):
    # objdump writes displacements in decimal; '$' or '0x' marks hexadecimal
    if t[:1] == b'-': t = t[1:]
    base = 10
    if t[:1] == b'$': base, t = 16, t[1:]
    elif t[:2] in (b'0x', b'0X'): base, t = 16, t[2:]
    r = 0
    for c in t:
        d = int(chr(c), 16) if chr(c) in '0123456789abcdefABCDEF' else None
        if d is None or (base == 10 and d > 9): continue
        r = (r * base + d) & 0xffffffff
    return r

def stack_of(field, reg):
    field = field[:39]
    k = field.find(reg)
    return disp(field[:k]) if field and k >= 0 else 0

def address_of(t):
    """A target address: 1 to 16 hexadecimal digits and nothing else, 32 bits; or None."""
    if not 1 <= len(t) <= 16 or any(chr(c) not in '0123456789abcdefABCDEF' for c in t):
        return None
    return int(t, 16) & 0xffffffff

class Listing:
    """What a reading gives: per function its name, address, stack and the two line
    facts [calls itself by name, calls through a register]; the symbol lines as
    (caller number or None, target name, target address or None); the calls by the
    caller's own name to an address other than its start, as (caller, index in
    calls), which call themselves only when they resolve to the caller; the end
    address."""
    def __init__(self):
        self.names, self.offs, self.stack, self.facts, self.calls = [], [], [], [], []
        self.zero_fill_end = False  # the end taken from a "..." line
        self.addressed = []

    def self_call(self, cur, address, is_entry):
        if address is None or address == self.offs[cur] or not is_entry:
            self.facts[cur][0] = True
        else:
            self.addressed.append((cur, len(self.calls) - 1))

def read_ppc(data):
    """An objdump -d listing: token buffers that keep what earlier lines left."""
    t = Listing(); cur = None
    offset = mnem = oper = sym = b''
    whole = False  # sym holds a name read whole
    for line in pieces(data):
        tk = line.split()
        isfunc = len(tk) >= 2 and tk[1][:1] == b'<'
        iscall = len(line) >= 2 and line[-2:-1] == b'>'
        # a name with blanks is read whole: to the final '>:' of a function line,
        # to the final '>' of a symbol line less a final '+0x...' offset
        text = line.rstrip(b' \t\n\v\f\r')
        starts = [m.start() for m in re.finditer(rb'[^ \t\n\v\f\r]+', line)]
        symtok = tk[7] if len(tk) >= 8 else None
        if isfunc:
            offset, sym = tk[0], tk[1]; oper = mnem = b''; whole = False
            if len(tk) >= 3 and text.endswith(b'>:') and len(text) >= starts[1] + 3:
                sym = text[starts[1]:]
        else:
            f = tk[:8]
            if len(f) > 0: offset = f[0]
            if len(f) > 5: mnem = f[5]
            if len(f) > 6: oper = f[6]
            if len(f) > 7: sym = f[7]; whole = False
            if len(tk) >= 9 and iscall and tk[7][:1] == b'<' and text.endswith(b'>'):
                name = re.sub(rb'\+0x[0-9a-fA-F]+$', b'', text[starts[7] + 1:-1])
                symtok = text[starts[7]:starts[7] + 1 + len(name) + 1]
                sym = b'<' + name; whole = True
        address = None
        if not isfunc and len(tk) >= 8 and tk[7][:1] == b'<':
            address = address_of(tk[6].split(b',')[-1])
        if iscall and whole:
            t.calls.append((cur, sym[1:], address))
            offset = offset.replace(b':', b' ')
        elif iscall:
            cut = len(sym)
            for ch in b'>+':
                k = sym.find(bytes([ch]))
                if k >= 0: cut = min(cut, k)
            sym = sym[:cut]
            t.calls.append((cur, sym[1:], address))
            offset = offset.replace(b':', b' ')
        if isfunc:
            cur = len(t.names); t.names.append(sym[1:-2]); t.offs.append(hex2dec(offset))
            t.stack.append(0); t.facts.append([False, False])
        k = oper.find(b',')
        if k >= 1:
            left, right = oper[:k], oper[k+1:]; oper = left
            for p in (left, right):
                v = stack_of(p, b'(r1)')
                if cur is not None and v > t.stack[cur]: t.stack[cur] = v
        # facts from the line's own tokens
        if cur is not None and not isfunc and len(tk) >= 6:
            m = tk[5]
            if len(tk) >= 8 and m in (b'bl', b'bla') and symtok == b'<' + t.names[cur] + b'>':
                t.self_call(cur, address, iscall)
            mm = m[:-1] if m[-1:] in (b'+', b'-') else m
            if mm.endswith(b'ctrl') or mm.endswith(b'lrl'): t.facts[cur][1] = True
    t.end = (hex2dec(offset) + 4) & 0xffffffff
    t.zero_fill_end = offset.startswith(b'...')
    return t

def m68k_is(m, base):
    m = m.lower()
    return m == base or m.startswith(base + b'.')

def read_68k(data):
    """A 68k assembly listing: lines of 41 bytes or more, address after the last '$'."""
    t = Listing(); cur = None
    label = mnem = oper = offset = b''
    for line in pieces(data):
        if len(line) <= 40: continue
        label = b''
        tk = line.split()
        if line[:1] == b' ':
            if len(tk) > 0: mnem = tk[0]
            if len(tk) > 1: oper = tk[1]
            own = tk[:2] if len(tk) >= 2 else None
            oi = 1
        else:
            if len(tk) > 0: label = tk[0]
            if len(tk) > 1: mnem = tk[1]
            if len(tk) > 2: oper = tk[2]
            own = tk[1:3] if len(tk) >= 3 else None
            oi = 2
        # a "$HEX" word right after the operand, with the line's own address after it
        address = None
        if len(tk) > oi + 1 and tk[oi + 1][:1] == b'$' and b'$' in b''.join(tk[oi + 2:]):
            address = address_of(tk[oi + 1][1:])
        body = line[:-1]
        k = body.rfind(b'$')
        if k >= 0: offset = body[k:]
        if line[:1] == b'_':
            cur = len(t.names); t.names.append(label); t.offs.append(hex2dec(offset))
            t.stack.append(0); t.facts.append([False, False])
        if not any(mnem.startswith(p) for p in (b'CLR', b'TST', b'LEA', b'PEA', b'DC.')) \
                and b',' not in oper and oper[:1] in (b'_', b'L'):
            t.calls.append((cur, oper, address))
            entry = cur is not None
        else:
            entry = False
        k = oper.find(b',')
        if k >= 1:
            left, right = oper[:k], oper[k+1:]; oper = left
            for p in (left, right):
                v = stack_of(p, b'(A5)')
                if cur is not None and v > t.stack[cur]: t.stack[cur] = v
        if cur is not None and own:
            m, o = own
            if (m68k_is(m, b'jsr') or m68k_is(m, b'bsr')) and o == t.names[cur]: t.self_call(cur, address, entry)
            if (m68k_is(m, b'jsr') or m68k_is(m, b'jmp')) and b'(' in o: t.facts[cur][1] = True
    t.end = (hex2dec(offset) + 4) & 0xffffffff
    return t

def analyse(t):
    """The JSON's functions and merged calls: names resolved to the first other
    function of that name (of a name several functions bear, to the one whose range
    holds the line's address, none when that is the caller), then the components of
    the call graph, callees first."""
    n = len(t.names)
    byname = {}
    for i, nm in enumerate(t.names): byname.setdefault(nm, []).append(i)
    end = t.end
    # a last function of only zero fill ends where it begins, never before
    if n and t.zero_fill_end and s32(end - t.offs[-1]) < 0: end = t.offs[-1]
    offs = t.offs + [end]
    callc, called, br = [0]*n, [0]*n, [0]*n
    edges, seen = [], {}
    resolved = []
    for caller, nm, address in t.calls:
        resolved.append(None)
        if caller is None: continue
        bearers = byname.get(nm, [])
        cand = [i for i in bearers[:2] if i != caller]
        if len(bearers) >= 2 and address is not None:
            holders = [i for i in bearers if offs[i] <= address < offs[i + 1]]
            if holders:
                cand = [holders[0]] if holders[0] != caller else []
        if cand:
            tg = cand[0]; callc[caller] += 1; called[tg] += 1; resolved[-1] = tg
            key = (caller, tg)
            if key in seen: edges[seen[key]][2] += 1
            else: seen[key] = len(edges); edges.append([caller, tg, 1])
        else: br[caller] += 1
    for cur, k in t.addressed:
        if resolved[k] is None: t.facts[cur][0] = True
    size = [s32(offs[i+1] - offs[i]) for i in range(n)]
    adj = [[] for _ in range(n)]
    for a, b, _ in edges: adj[a].append(b)
    # iterative Tarjan
    index, low, onst, comp = [-1]*n, [0]*n, [False]*n, [-1]*n
    st, comps, idx = [], [], 0
    for r in range(n):
        if index[r] >= 0: continue
        work = [(r, 0)]
        while work:
            v, pi = work.pop()
            if pi == 0:
                index[v] = low[v] = idx; idx += 1; st.append(v); onst[v] = True
            recurse = False
            while pi < len(adj[v]):
                w = adj[v][pi]; pi += 1
                if index[w] < 0:
                    work.append((v, pi)); work.append((w, 0)); recurse = True; break
                elif onst[w]: low[v] = min(low[v], index[w])
            if recurse: continue
            if low[v] == index[v]:
                c = []
                while True:
                    w = st.pop(); onst[w] = False; comp[w] = len(comps); c.append(w)
                    if w == v: break
                comps.append(c)
            if work:
                u = work[-1][0]; low[u] = min(low[u], low[v])
    # comps are in reverse topological order (callees first)
    nc = len(comps)
    chain, rec, ind = [0]*nc, [False]*nc, [False]*nc
    recf = [False]*n
    for ci, c in enumerate(comps):
        best = 0; r_ = False; i_ = False
        for v in c:
            recf[v] = len(c) >= 2 or t.facts[v][0]
            r_ |= recf[v]; i_ |= t.facts[v][1]
            for w in adj[v]:
                cw = comp[w]
                if cw != ci:
                    best = max(best, chain[cw]); r_ |= rec[cw]; i_ |= ind[cw]
        chain[ci] = sum(t.stack[v] for v in c) + best
        rec[ci], ind[ci] = r_, i_
    funcs = []
    for i in range(n):
        funcs.append(dict(num=i, name=t.names[i], address=t.offs[i], size=size[i], calls=callc[i],
                          called=called[i], branches=br[i], stack=t.stack[i], chain_stack=chain[comp[i]],
                          recursive=recf[i], unbounded=rec[comp[i]], indirect=t.facts[i][1],
                          reaches_indirect=ind[comp[i]]))
    return funcs, [dict(caller=a, target=b, count=c) for a, b, c in edges]

def jname(b):
    # bytes -> the JSON string value the report must write: valid UTF-8 kept, other bytes as U+00XX
    out, i = [], 0
    while i < len(b):
        for L in (4, 3, 2, 1):
            try:
                s = b[i:i+L].decode('utf-8')
                if len(s) == 1: out.append(s); i += L; break
            except UnicodeDecodeError: pass
        else:
            out.append(chr(b[i])); i += 1
    return ''.join(out)


def random_listing(seed, count, m68k):
    """A listing of `count` functions with calls among them (some by names that
    several functions bear, some to the caller's own name, some with an offset),
    calls through registers and stack references up to 2^32 - 1."""
    r = random.Random(seed)
    names = ['f%d' % i for i in range(count)]
    if not m68k:  # names with blanks, as objdump -dC writes C++ names
        for _ in range(count // 20 + 1):
            names[r.randrange(count)] = 'op%d(int, char const*)' % r.randrange(count)
    for _ in range(count // 10 + 1):
        names[r.randrange(count)] = names[r.randrange(count)]
    def figure():
        return r.choice([r.randrange(300), r.randrange(1 << 32), (1 << 32) - 1, (1 << 31) - 1, 1 << 31])
    out, addr = [], 0x1000
    starts = {}  # the start addresses of the functions written so far, by name
    def aimed(target, default):
        # the line's target address: often the start of a function of that name
        known = starts.get(target)
        return r.choice(known) if known and r.random() < 0.7 else default
    if not m68k:
        out.append('\nx:     file format elf32-powerpc\n\n\nDisassembly of section .text:\n\n')
    for name in names:
        if m68k:
            name = '_' + name
        def line(text):
            out.append(text.ljust(50) + '$%08X\n' % addr if m68k else ' %x:\t00 00 00 00 \t%s\n' % (addr, text))
        starts.setdefault(name, []).append(addr)
        if m68k:
            line('%s LINK A5,#-$10' % name)
        else:
            out.append('%08x <%s>:\n' % (addr, name))
        for _ in range(r.randrange(8)):
            addr += 4
            kind = r.randrange(10)
            target = ('_' if m68k else '') + r.choice(names) if r.random() < 0.8 else name
            if kind < 4 and m68k:
                given = ' $%08X' % aimed(target, addr) if r.random() < 0.5 else ''
                line('  %s %s%s' % (r.choice(['JSR', 'BSR', 'BSR.S', 'bsr.w', 'JMP', 'BRA', 'jsr.l']), target, given))
            elif kind < 4:
                line('%s %x <%s%s>' % (r.choice(['bl', 'bl', 'bla', 'b', 'bne', 'bl+']), aimed(target, addr), target,
                                        r.choice(['', '', '', '+0x8'])))
            elif kind < 6 and m68k:
                line('  %s %s' % (r.choice(['JSR', 'JMP', 'jsr', 'JSR.L', 'BSR']),
                                  r.choice(['(A0)', '_vec(A4)', '4(A1)', 'A0'])))
            elif kind < 6:
                line(r.choice(['bctrl', 'bcctrl', 'blrl', 'beqctrl+', 'bnelrl-', 'bctr', 'blr', 'mtctrl', 'bctrlx']))
            elif m68k:
                line('  MOVE.L D0,%s(A5)' % r.choice(['-$%X' % figure(), '%d' % r.randrange(1000)]))
            elif kind < 9:
                line('stw     r0,%s%d(r1)' % (r.choice(['', '-']), figure()))
            else:
                line('stw     r0,0x%x(r1)' % figure())
        addr += 4
    return ''.join(out).encode()


class Checker:
    def __init__(self, report, work):
        self.report, self.work, self.faults = report, work, 0

    def fault(self, where, text):
        self.faults += 1
        if self.faults <= 40:
            print('%s: %s' % (where, text))

    def run(self, args, threads=None):
        env = dict(os.environ)
        if threads:
            env['TAMBERLISK_THREADS'] = str(threads)
        done = subprocess.run([self.report] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        return done.returncode, done.stdout, done.stderr

    def check(self, where, path, m68k=False, threads=(None,)):
        flag = ['--68k'] if m68k else []
        outputs = set()
        for n in threads:
            status, out, err = self.run(flag + ['--json', path], n)
            if status != 0:
                self.fault(where, 'status %d: %s' % (status, err[:200]))
                return
            outputs.add(out)
        if len(outputs) != 1:
            self.fault(where, 'the JSON differs between thread counts %s' % (threads,))
        doc = json.loads(out.decode('utf-8'))
        data = open(path, 'rb').read()
        funcs, calls = analyse(read_68k(data) if m68k else read_ppc(data))
        if len(funcs) != len(doc['functions']):
            self.fault(where, '%d functions, the JSON has %d' % (len(funcs), len(doc['functions'])))
            return
        for mine, theirs in zip(funcs, doc['functions']):
            mine = dict(mine, name=jname(mine['name']))
            for key, value in mine.items():
                if theirs.get(key) != value:
                    self.fault(where, 'function %d %r: %s is %r, expected %r' %
                               (mine['num'], mine['name'][:40], key, theirs.get(key), value))
        if calls != doc['calls']:
            self.fault(where, 'the merged calls differ')
        deepest = max([f['chain_stack'] for f in funcs], default=0)
        if doc['stats']['functions'] != len(funcs) or doc['stats']['max_chain_stack'] != deepest:
            self.fault(where, 'stats %r' % doc['stats'])
        if len(funcs) < 5000:  # every path of a large listing makes a long text
            self.check_paths(where, flag, path, doc)
        self.check_stackr(where, flag, path, doc)

    def check_paths(self, where, flag, path, doc):
        """Every function with a chain stack above 0 is listed, deepest first; its
        path runs along calls, its members' stacks add up to its figure, and it
        ends where no call leads further."""
        status, _, err = self.run(flag + ['--max-chain', '0', path])
        funcs = doc['functions']
        listed = [f for f in funcs if f['chain_stack'] > 0]
        if status != (3 if listed else 0):
            self.fault(where, '--max-chain 0: status %d' % status)
        by_name = {}
        for f in funcs:
            by_name.setdefault(f['name'], []).append(f)
        callees = {}
        for c in doc['calls']:
            callees.setdefault(c['caller'], set()).add(c['target'])
        lines = [l for l in err.decode('utf-8', 'replace').split('\n') if l.startswith('  ')]
        if len(lines) != len(listed):
            self.fault(where, '--max-chain 0 lists %d functions, expected %d' % (len(lines), len(listed)))
            return
        figures = []
        blank_names = {f['name'] for f in funcs if ' ' in f['name']}
        for text in lines:
            m = re.match(r'  (.+?) (\d+)(?: \(([^)]*)\))?: (.*)$', text)
            if not m:
                self.fault(where, 'unreadable limit line %r' % text)
                continue
            figures.append(int(m.group(2)))
            if any(n in text for n in blank_names):
                continue  # names with blanks: the path cannot be split into names
            steps = [s.strip('{}').split(', ') for s in m.group(4).split(' -> ')]
            if any(len(by_name.get(n, [])) != 1 for s in steps for n in s + [m.group(1)]):
                continue  # a name that several functions bear: the path cannot be followed by name
            members = [[by_name[n][0] for n in s] for s in steps]
            first = by_name[m.group(1)][0]
            marks = m.group(3) or ''
            sound = first in members[0] and sum(f['stack'] for s in members for f in s) == int(m.group(2))
            sound = sound and int(m.group(2)) == first['chain_stack']
            sound = sound and ('unbounded' in marks) == first['unbounded']
            sound = sound and ('indirect' in marks) == first['reaches_indirect']
            for a, b in zip(members, members[1:]):
                sound = sound and any(y['num'] in callees.get(x['num'], ()) for x in a for y in b)
            last = sum(f['stack'] for f in members[-1])
            sound = sound and all(f['chain_stack'] == last for f in members[-1])
            if not sound:
                self.fault(where, 'chain path %r' % text[:200])
        if figures != sorted(figures, reverse=True):
            self.fault(where, 'the functions over the limit are not listed deepest first')

    def check_stackr(self, where, flag, path, doc):
        status, out, _ = self.run(flag + ['--stackr', path])
        shown = [int(v) for v in re.findall(rb'^Function .* \((-?\d+)\)$', out, re.M)]
        capped = [min(f['chain_stack'], (1 << 31) - 1) for f in doc['functions']]
        if status != 0 or shown != capped:
            self.fault(where, '--stackr does not show the capped chain stacks')
        elif capped and b'<Max   stackr: %d >' % max(capped) not in out:
            self.fault(where, '--stackr: the largest StackR is not in the statistics')


def main():
    report, source, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    c = Checker(report, work)
    analysis = os.path.join(source, 'tests', 'analysis')
    c.check('sample', os.path.join(source, 'samples', 'callgraph.asm'))
    for name in ('calls', 'chains', 'frames'):
        c.check(name, os.path.join(analysis, 'fixtures', name + '.asm'))
    for name in ('basic', 'chains', 'early'):
        c.check(name + '.68k', os.path.join(analysis, 'golden', name + '.68k'), m68k=True)
    for seed in range(1, 25):
        for m68k in (False, True):
            path = os.path.join(work, 'random%d.%s' % (seed, '68k' if m68k else 'asm'))
            open(path, 'wb').write(random_listing(seed, 6 * seed, m68k))
            c.check('random listing %d%s' % (seed, ' (68k)' if m68k else ''), path, m68k)
    # Large enough to be read in ranges on several threads: lines before a range's
    # first function line belong to a function another thread reads.
    for m68k in (False, True):
        path = os.path.join(work, 'large.' + ('68k' if m68k else 'asm'))
        open(path, 'wb').write(random_listing(99, 40000, m68k))
        c.check('large listing' + (' (68k)' if m68k else ''), path, m68k, threads=(1, 3, 8))
    print('%d faults' % c.faults)
    sys.exit(1 if c.faults else 0)


main()
