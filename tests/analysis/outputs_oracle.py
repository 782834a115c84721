#!/usr/bin/env python3
"""An independent check of tamberlisk-report's script outputs.

The listing is read again here, by the reading rules of both listing dialects,
and the frames (stwu, or stwux by a constant built in a register; dynamic when r1
moves again or by a size that is no constant), the tail calls (a jump to another
function's start taken without a frame), the call graph, the chain stacks
(strongly connected components, each member's frame counted once, a function
alone that reaches a callee by a tail call counting only the callee's chain,
summed without limit), the recursive / unbounded / indirect / reaches_indirect /
dynamic / reaches_dynamic marks and the merged calls are worked out afresh, by
other code than the program's. The program's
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
    """What a reading gives: per function its name, address, stack, frame and the
    three line facts [calls itself by name, calls through a register, dynamic]; the
    symbol lines as (caller number or None, target name, target address or None, is
    a tail call); the calls by the
    caller's own name to an address other than its start, as (caller, index in
    calls), which call themselves only when they resolve to the caller; the end
    address."""
    def __init__(self):
        self.names, self.offs, self.stack, self.facts, self.calls = [], [], [], [], []
        self.zero_fill_end = False  # the end taken from a "..." line
        self.addressed = []
        self.frame = []
        self.self_calls = []  # lines calling their own function, by function

    def self_call(self, cur, address, is_entry):
        if address is None or address == self.offs[cur] or not is_entry:
            self.facts[cur][0] = True
            self.self_calls[cur] += 1
        else:
            self.addressed.append((cur, len(self.calls) - 1))

REG = re.compile(rb'r([0-9]{1,2})')

def reg(t):
    m = REG.fullmatch(t)
    return int(m.group(1)) if m and int(m.group(1)) < 32 else None

NUMBER = re.compile(rb'([+-]?)(0[xX][0-9a-fA-F]+|0[0-7]*|[1-9][0-9]*)')

def imm(t):
    """An instruction's number as C's strtoll reads it with base 0 (0x hexadecimal, a
    leading 0 octal), the whole token, below 2^33 in magnitude."""
    m = NUMBER.fullmatch(t) if len(t) <= 20 else None
    if not m:
        return None
    digits = m.group(2)
    v = int(digits, 16) if digits[:2] in (b'0x', b'0X') else int(digits, 8) if digits[:1] == b'0' else int(digits)
    v = -v if m.group(1) == b'-' else v
    return v if -(1 << 33) < v < (1 << 33) else None

class PPCFrame:
    """One function's instructions in order: its first allocation of r1 is its
    frame; r1 lowered again, or by a register that holds no constant, makes it
    dynamic; a jump through CTR is through a pointer unless CTR came from an add;
    'b <name>' while no frame is held is a tail call."""
    def __init__(self):
        self.frame, self.allocated, self.live, self.dynamic, self.indirect = 0, False, False, False, False
        self.after_end = False
        self.regs = {}   # register -> ('c', value) or ('sum',)
        self.ctr_sum = False
        self.branched = {}  # address a branch leads to -> taken with the frame held

    def allocate(self, size):
        if self.allocated or size is None: self.dynamic = True
        if not self.allocated and size is not None: self.frame = size
        self.allocated = self.live = True

    def line(self, tk):
        """One instruction line's tokens; True when it is a tail call."""
        m = tk[5] if len(tk[5]) < 16 else b''
        m = m.rstrip(b'+-.')
        if self.after_end:
            if m == b'nop': return False
            # reached by a jump: as the branches to it held the frame, else with it
            self.after_end = False; self.regs = {}; self.ctr_sum = False
            self.live = self.branched.get(hex2dec(tk[0][:39]), self.allocated)
        ops = (tk[6] if len(tk) > 6 else b'').split(b',')[:4]
        if m.startswith(b'b') and not any(m.endswith(e) for e in (b'l', b'la', b'lr', b'ctr')) and \
                re.fullmatch(rb'[0-9a-fA-F]{1,8}', ops[-1]):
            target = int(ops[-1], 16)
            self.branched[target] = self.branched.get(target, False) or self.live
        if m in (b'b', b'ba'):
            sym = tk[7] if len(tk) > 7 else b''
            tail = is_start_symbol(sym) and not self.live
            self.after_end = True
            return tail
        if m == b'blr':
            self.after_end = True; return False
        if m.startswith(b'b') and m.endswith(b'ctr'):
            if not self.ctr_sum: self.indirect = True
            if m == b'bctr': self.after_end = True
            return False
        if m in (b'bl', b'bla') or m.endswith(b'ctrl') or m.endswith(b'lrl'):
            for r in [0] + list(range(3, 13)): self.regs.pop(r, None)
            return False
        first = reg(ops[0])
        if m == b'mtctr' and first is not None:
            self.ctr_sum = self.regs.get(first) == ('sum',); return False
        if m.startswith(b'st') and m.endswith(b'u') and len(ops) == 2:
            d = re.fullmatch(rb'(.*)\((r[0-9]{1,2})\)', ops[1])
            base = reg(d.group(2)) if d else None
            dv = imm(d.group(1)) if d else None
            if base == 1 and dv is not None:
                if dv < 0: self.allocate(-dv)
                elif self.allocated: self.dynamic = True
            elif base is not None and dv is not None:
                self.regs.pop(base, None)
            return False
        if m.startswith(b'st') and m.endswith(b'ux') and len(ops) == 3:
            if reg(ops[1]) == 1:
                v = self.regs.get(reg(ops[2]))
                self.allocate(-v[1] if v and v[0] == 'c' and v[1] < 0 else None)
            return False
        if first is None or any(m.startswith(p) for p in (b'st', b'cmp', b'b', b'mt', b'tw', b'dcb', b'icb', b'sync',
                b'isync', b'eieio', b'nop', b'sc', b'rfi', b'td', b'mcrf', b'cr')):
            return False
        if first == 1:
            src = reg(ops[1]) if len(ops) >= 2 else None
            v = imm(ops[2]) if len(ops) == 3 else None
            if m == b'addi' and v is not None and src == 1 and v < 0:
                self.allocate(-v)
            elif (m == b'addi' and v is not None and (src != 1 or v > 0)) or m in (b'mr', b'lwz') or \
                    (m == b'addis' and src == 1 and v is not None and v > 0):
                self.live = False
            elif self.allocated:
                self.dynamic = True
            return False
        if m == b'lmw':
            for r in range(first, 32): self.regs.pop(r, None)
            return False
        value = None  # the register's new value, from the old values
        def const(x):
            x &= 0xffffffff
            return ('c', x - (1 << 32) if x >= 1 << 31 else x)
        k = imm(ops[1]) if len(ops) == 2 else None
        if m in (b'li', b'lis') and len(ops) == 2 and k is not None:
            value = const(k * 65536 if m == b'lis' else k)
        elif m == b'mr' and len(ops) == 2 and reg(ops[1]) is not None:
            value = self.regs.get(reg(ops[1]))
        elif m == b'neg' and len(ops) == 2 and reg(ops[1]) is not None:
            v = self.regs.get(reg(ops[1]))
            if v and v[0] == 'c': value = const(-v[1])
        elif len(ops) == 3 and imm(ops[2]) is not None:
            k = imm(ops[2]); src = reg(ops[1]); v = self.regs.get(src) if src is not None else None
            add = k * 65536 if m in (b'addis', b'oris') else k
            if m in (b'addi', b'addis') and src == 0: value = const(add)
            elif v and v[0] == 'c' and m in (b'addi', b'addis'): value = const(v[1] + add)
            elif v and v[0] == 'c' and m in (b'ori', b'oris'): value = const((v[1] & 0xffffffff) | (add & 0xffffffff))
        if value is None and m == b'add' and len(ops) == 3 and reg(ops[2]) is not None:
            value = ('sum',)
        if value is not None: self.regs[first] = value
        else: self.regs.pop(first, None)
        return False

def is_start_symbol(sym):
    """'<name>' naming a function's start: no final '+0x...' offset before the '>'."""
    return len(sym) >= 3 and sym[:1] == b'<' and sym[-1:] == b'>' and \
        not re.search(rb'\+0x[0-9a-fA-F]+$', sym[1:-1])

def read_ppc(data):
    """An objdump -d listing: token buffers that keep what earlier lines left."""
    t = Listing(); cur = None; scan = None
    def end_scan(f):
        t.frame[f] = scan.frame
        t.facts[f][1] |= scan.indirect
        t.facts[f][2] = scan.dynamic
    offset = mnem = oper = sym = b''
    kind = 'token'  # sym holds a token, a call's name read whole or a function line's
    for line in pieces(data):
        tk = line.split()
        isfunc = len(tk) >= 2 and tk[1][:1] == b'<'
        iscall = len(line) >= 2 and line[-2:-1] == b'>'
        # a name is read whole, blanks, '>' and '+' included: to the final '>:' of a
        # function line, to the final '>' of a symbol line less a final '+0x...' offset
        text = line.rstrip(b' \t\n\v\f\r')
        starts = [m.start() for m in re.finditer(rb'[^ \t\n\v\f\r]+', line)]
        symtok = tk[7] if len(tk) >= 8 else None
        if isfunc:
            offset, sym = tk[0], tk[1]; oper = mnem = b''; kind = 'token'
            if text.endswith(b'>:') and len(text) >= starts[1] + 3:
                sym = text[starts[1]:]
                if not iscall: kind = 'function'  # the last line without its line end: a token
        else:
            f = tk[:8]
            if len(f) > 0: offset = f[0]
            if len(f) > 5: mnem = f[5]
            if len(f) > 6: oper = f[6]
            if len(f) > 7: sym = f[7]; kind = 'token'
            if len(tk) >= 8 and iscall and tk[7][:1] == b'<' and text.endswith(b'>') and len(text) >= starts[7] + 2:
                name = re.sub(rb'\+0x[0-9a-fA-F]+$', b'', text[starts[7] + 1:-1])
                symtok = text[starts[7]:]
                sym = b'<' + name; kind = 'call'
        address = None
        if not isfunc and len(tk) >= 8 and tk[7][:1] == b'<':
            address = address_of(tk[6].split(b',')[-1])
        tail = False
        if cur is not None and not isfunc and len(tk) >= 6:
            tail = scan.line(tk[:7] + [symtok] if symtok is not None else tk[:8])
        if iscall and kind != 'token':
            t.calls.append((cur, sym[1:-2] if kind == 'function' else sym[1:], address, tail))
            offset = offset.replace(b':', b' ')
        elif iscall:
            cut = len(sym)
            for ch in b'>+':
                k = sym.find(bytes([ch]))
                if k >= 0: cut = min(cut, k)
            sym = sym[:cut]
            t.calls.append((cur, sym[1:], address, tail))
            offset = offset.replace(b':', b' ')
        if isfunc:
            if cur is not None: end_scan(cur)
            cur = len(t.names); t.names.append(sym[1:-2]); t.offs.append(hex2dec(offset))
            t.stack.append(0); t.facts.append([False, False, False]); t.frame.append(0); t.self_calls.append(0); scan = PPCFrame()
        k = oper.find(b',')
        if k >= 1:
            left, right = oper[:k], oper[k+1:]; oper = left
            for p in (left, right):
                v = stack_of(p, b'(r1)')
                if cur is not None and v > t.stack[cur]: t.stack[cur] = v
        # facts from the line's own tokens
        if cur is not None and not isfunc and len(tk) >= 6:
            m = tk[5]
            if len(tk) >= 8 and m in (b'bl', b'bla') and symtok == b'<' + t.names[cur] + b'>' and is_start_symbol(symtok):
                t.self_call(cur, address, iscall)
            mm = m[:-1] if m[-1:] in (b'+', b'-') else m
            if mm.endswith(b'ctrl') or mm.endswith(b'lrl'): t.facts[cur][1] = True
    if cur is not None: end_scan(cur)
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
    allocated = live = after_end = False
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
            t.stack.append(0); t.facts.append([False, False, False]); t.frame.append(0); t.self_calls.append(0)
            allocated = live = after_end = False
        tail = False
        ft = tk[:2] if line[:1] == b' ' else tk[1:3]
        if cur is not None and ft:
            # the frame: LINK A5,#-N allocates, UNLK releases; after RTS, BRA or JMP
            # the next line runs with the frame, when there is one
            if after_end: after_end = False; live = allocated
            fm, fo = ft[0], (ft[1] if len(ft) > 1 else b'')
            if m68k_is(fm, b'link'):
                if re.match(rb'[Aa]5,#-', fo):
                    if not allocated: t.frame[cur] = disp(fo[4:]); allocated = True
                    live = True
            elif m68k_is(fm, b'unlk'): live = False
            elif m68k_is(fm, b'rts'): after_end = True
            elif m68k_is(fm, b'jmp') or m68k_is(fm, b'bra'):
                after_end = True
                tail = fo[:1] in (b'_', b'L') and b'(' not in fo and b',' not in fo and not live and \
                    b'$' in line[:-1]
        elif cur is not None and after_end:
            after_end = False; live = allocated
        if not any(mnem.startswith(p) for p in (b'CLR', b'TST', b'LEA', b'PEA', b'DC.')) \
                and b',' not in oper and oper[:1] in (b'_', b'L'):
            t.calls.append((cur, oper, address, tail))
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
    for caller, nm, address, tail in t.calls:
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
            if key in seen: edges[seen[key]][2] += 1; edges[seen[key]][3] &= tail
            else: seen[key] = len(edges); edges.append([caller, tg, 1, tail])
        else: br[caller] += 1
    for cur, k in t.addressed:
        if resolved[k] is None: t.facts[cur][0] = True; t.self_calls[cur] += 1
    size = [s32(offs[i+1] - offs[i]) for i in range(n)]
    adj = [[] for _ in range(n)]
    tails = set()
    for a, b, _, tail in edges:
        adj[a].append(b)
        if tail: tails.add((a, b))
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
    chain, rec, ind, dyn = [0]*nc, [False]*nc, [False]*nc, [False]*nc
    recf = [False]*n
    for ci, c in enumerate(comps):
        weight = sum(t.frame[v] for v in c)
        best = weight; r_ = False; i_ = False; d_ = False
        for v in c:
            recf[v] = len(c) >= 2 or t.facts[v][0]
            r_ |= recf[v]; i_ |= t.facts[v][1]; d_ |= t.facts[v][2]
            for w in adj[v]:
                cw = comp[w]
                if cw != ci:
                    through = chain[cw] if len(c) == 1 and (v, w) in tails else weight + chain[cw]
                    best = max(best, through); r_ |= rec[cw]; i_ |= ind[cw]; d_ |= dyn[cw]
        chain[ci] = best
        rec[ci], ind[ci], dyn[ci] = r_, i_, d_
    funcs = []
    for i in range(n):
        funcs.append(dict(num=i, name=t.names[i], address=t.offs[i], size=size[i], calls=callc[i],
                          called=called[i], branches=br[i], stack=t.stack[i], frame=t.frame[i],
                          dynamic=t.facts[i][2], chain_stack=chain[comp[i]],
                          recursive=recf[i], unbounded=rec[comp[i]], indirect=t.facts[i][1],
                          reaches_indirect=ind[comp[i]], reaches_dynamic=dyn[comp[i]], self_calls=t.self_calls[i]))
    # the recursive components: two or more members, or one that calls itself
    cycles = sorted(sorted(c) for c in comps if len(c) >= 2 or t.facts[c[0]][0])
    return funcs, [dict(caller=a, target=b, count=c) for a, b, c, _ in edges], cycles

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
    if not m68k:  # C++ names as objdump -dC writes them
        for _ in range(count // 20 + 1):
            names[r.randrange(count)] = 'op%d(int, char const*)' % r.randrange(count)
        for _ in range(count // 20 + 1):  # and without blanks, holding '>' and '+'
            names[r.randrange(count)] = 'v<%d>::operator++()' % r.randrange(count)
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
            kind = r.randrange(13)
            if kind >= 10:
                # frames: allocations, releases, sizes built in registers, tail calls,
                # jumps through the count register
                target = ('_' if m68k else '') + r.choice(names)
                if m68k:
                    line('  %s' % r.choice(['LINK A5,#-$%X' % r.randrange(1 << 16), 'UNLK A5', 'RTS',
                                            'BRA %s' % target, 'JMP %s' % target, 'bra.s %s' % target,
                                            'link.w a5,#-$40']))
                    continue
                if r.random() < 0.1:
                    # a large frame, its size built in a register
                    big = r.choice(['r0', 'r11'])
                    for text in ['lis     %s,-%d' % (big, r.randrange(1, 4)), 'mr      r12,r1',
                                 'ori     %s,%s,%d' % (big, big, r.randrange(1 << 16)), 'stwux   r1,r1,%s' % big]:
                        line(text)
                        addr += 4
                    addr -= 4
                    continue
                if r.random() < 0.15:
                    # a path that leaves before the frame, to a block after the
                    # frame's return (padded or not): a tail call there holds no frame
                    pad = r.randrange(2)
                    exit = addr + 4 * (4 + pad)
                    for text in ['blt     %x <%s+0x10>' % (exit, name), 'stwu    r1,-%d(r1)' % r.randrange(8, 512),
                                 'addi    r1,r1,16', 'blr'] + ['nop'] * pad + ['b       %x <%s>' % (addr, target)]:
                        line(text)
                        addr += 4
                    addr -= 4
                    continue
                reg = r.choice(['r0', 'r9', 'r11'])
                line(r.choice(['stwu    r1,-%d(r1)' % r.randrange(1 << 15), 'stwu    r9,-16(r1)',
                               'addi    r1,r1,%d' % r.randrange(1 << 15), 'addi    r1,r1,-64', 'lwz     r1,0(r1)',
                               'mr      r1,r11', 'lis     %s,-%d' % (reg, r.randrange(1, 40)),
                               'ori     %s,%s,%d' % (reg, reg, r.randrange(1 << 16)), 'li      %s,-%d' % (reg, r.randrange(1 << 15)),
                               'addi    %s,%s,-%d' % (reg, reg, r.randrange(1 << 15)), 'neg     %s,r3' % reg,
                               'stwux   r1,r1,%s' % reg, 'stwux   r10,r1,%s' % reg, 'add     %s,%s,r10' % (reg, reg),
                               'mtctr   %s' % reg, 'bctr', 'b       %x <%s>' % (addr, target), 'blr',
                               'bl      %x <%s>' % (addr, target), 'lwz     %s,8(r31)' % reg, 'nop',
                               r.choice(['b       ', 'blt     ', 'bne-    ', 'bgt     cr7,']) +
                               '%x <%s+0x%x>' % (addr + 4 * r.randrange(1, 6), name, 4 * r.randrange(1, 6))]))
                continue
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
        funcs, calls, cycles = analyse(read_68k(data) if m68k else read_ppc(data))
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
        self.check_cycles_and_paths(where, doc, cycles)
        deepest = max([f['chain_stack'] for f in funcs], default=0)
        if doc['stats']['functions'] != len(funcs) or doc['stats']['max_chain_stack'] != deepest:
            self.fault(where, 'stats %r' % doc['stats'])
        if len(funcs) < 5000:  # every path of a large listing makes a long text
            self.check_paths(where, flag, path, doc)
        self.check_stackr(where, flag, path, doc)

    def check_cycles_and_paths(self, where, doc, cycles):
        """The cycles are the recursive components, numbered in the order of their
        first members; each function names its own; its worst path runs along
        calls from it (a cycle of two or more as {"cycle": id}, a function that goes on by a tail
        call as {"tail_call": num}), and the frames of its steps (a tail call's
        not) sum to its chain stack."""
        theirs = [c['members'] for c in doc['cycles']]
        if theirs != cycles or [c['id'] for c in doc['cycles']] != list(range(len(cycles))):
            self.fault(where, 'cycles %r, expected %r' % (theirs[:5], cycles[:5]))
            return
        funcs = doc['functions']
        cycle_of = {m: i for i, c in enumerate(cycles) for m in c}
        callees = {}
        for c in doc['calls']:
            callees.setdefault(c['caller'], set()).add(c['target'])
        for f in funcs:
            if f['cycle'] != cycle_of.get(f['num']):
                self.fault(where, 'function %d: cycle %r, expected %r' % (f['num'], f['cycle'], cycle_of.get(f['num'])))
            steps, counted = [], 0
            for s in f['worst_path']:
                if isinstance(s, dict) and 'cycle' in s:
                    steps.append(cycles[s['cycle']]); counted += sum(funcs[m]['frame'] for m in cycles[s['cycle']])
                elif isinstance(s, dict):
                    steps.append([s['tail_call']])
                else:
                    steps.append([s]); counted += funcs[s]['frame']
            sound = bool(steps) and f['num'] in steps[0] and counted == f['chain_stack']
            sound = sound and all(isinstance(s, dict) and 'cycle' in s or
                                  len(cycles[cycle_of.get(s['tail_call'] if isinstance(s, dict) else s, 0)]
                                      if (s['tail_call'] if isinstance(s, dict) else s) in cycle_of else [0]) == 1
                                  for s in f['worst_path'])
            for a, b in zip(steps, steps[1:]):
                sound = sound and any(y in callees.get(x, ()) for x in a for y in b)
            if steps:
                sound = sound and not (isinstance(f['worst_path'][-1], dict) and 'tail_call' in f['worst_path'][-1])
            if not sound:
                self.fault(where, 'function %d: worst path %r' % (f['num'], f['worst_path'][:20]))

    def check_paths(self, where, flag, path, doc):
        """Every function with a chain stack above 0 is listed, deepest first; its
        path runs along calls, its components' frames add up to its figure, and it
        ends where no call leads further."""
        status, _, err = self.run(flag + ['--max-chain', '0', '--max-violations', str(len(doc['functions'])), path])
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
        text = err.decode('utf-8', 'replace').split('\n')
        # each cycle once, after the paths that name it: "  cycle #ID: a, b"
        named = {}
        for l in text:
            m = re.match(r'  cycle #(\d+): (.*)$', l)
            if m: named[int(m.group(1))] = m.group(2).split(', ')
        lines = [l for l in text if l.startswith('  ') and not l.startswith('  cycle #')]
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
            steps = []
            for s in m.group(4).split(' -> '):
                c = re.match(r'cycle #(\d+)$', s)
                steps.append(named.get(int(c.group(1)), ['?']) if c else [s])
            if any(len(by_name.get(n, [])) != 1 for s in steps for n in s + [m.group(1)]):
                continue  # a name that several functions bear: the path cannot be followed by name
            members = [[by_name[n][0] for n in s] for s in steps]
            first = by_name[m.group(1)][0]
            marks = m.group(3) or ''
            sound = first in members[0] and int(m.group(2)) == first['chain_stack']
            sound = sound and ('unbounded' in marks) == first['unbounded']
            sound = sound and ('indirect' in marks) == first['reaches_indirect']
            sound = sound and ('dynamic' in marks) == first['reaches_dynamic']
            # each step adds the frames of the component it leaves, or (a tail call
            # of a function alone) nothing
            for a, b in zip(members, members[1:]):
                sound = sound and any(y['num'] in callees.get(x['num'], ()) for x in a for y in b)
                weight = sum(f['frame'] for f in a)
                sound = sound and (a[0]['chain_stack'] == weight + b[0]['chain_stack'] or
                                   (len(a) == 1 and a[0]['chain_stack'] == b[0]['chain_stack']))
            last = sum(f['frame'] for f in members[-1])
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
    for name in ('calls', 'chains', 'frames', 'dynamic'):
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
