#!/usr/bin/env python3
"""Every JSON document tamberlisk-report writes is valid against the schema files
in docs/: the report's (report.schema.json) for the sample, the fixtures, a 68k
listing, an executable with aliases, the PowerPC C library (demangled too) and a
listing from standard input, with and without limits; the diff's
(diff.schema.json) for listings and executables.

usage: json_schema_check.py TAMBERLISK-REPORT SOURCE-DIR"""
import json, os, subprocess, sys
import warnings
import jsonschema

warnings.simplefilter("ignore", DeprecationWarning)

LIBC = '/usr/powerpc-linux-gnu/lib/libc.so.6'


def main():
    report, source = sys.argv[1:3]
    docs = os.path.join(source, 'docs')
    schemas = {}
    for name in ('report', 'diff'):
        with open(os.path.join(docs, name + '.schema.json')) as f:
            schemas[name] = json.load(f)
    store = {s['$id']: s for s in schemas.values()}
    validators = {}
    for name, schema in schemas.items():
        jsonschema.Draft7Validator.check_schema(schema)
        resolver = jsonschema.RefResolver(schema['$id'], schema, store=store)
        validators[name] = jsonschema.Draft7Validator(schema, resolver=resolver)

    analysis = os.path.join(source, 'tests', 'analysis')
    fixtures = os.path.join(analysis, 'fixtures')
    runs = [('report', ['--json', os.path.join(source, 'samples', 'callgraph.asm')], None, 0),
            ('report', ['--json', '--demangle', os.path.join(source, 'samples', 'callgraph')], None, 0),
            ('report', ['--68k', '--json', os.path.join(analysis, 'golden', 'chains.68k')], None, 0),
            ('report', ['--json', '--max-stack', '100', '--max-chain', '10', os.path.join(fixtures, 'chains.asm')],
             None, 3),
            ('report', ['--json', '-'], os.path.join(fixtures, 'calls.asm'), 0),
            ('diff', ['--diff', '--json', os.path.join(analysis, 'golden', 'diff_old.asm'),
                      os.path.join(analysis, 'golden', 'diff_new.asm')], None, 0),
            ('diff', ['--diff', '--json', '--demangle', os.path.join(fixtures, 'calls'),
                      os.path.join(fixtures, 'chains')], None, 0)]
    for name in ('calls', 'chains', 'frames', 'aliases'):
        runs.append(('report', ['--json', os.path.join(fixtures, name)], None, 0))
        runs.append(('report', ['--json', os.path.join(fixtures, name + '.asm')], None, 0))
    if os.path.exists(LIBC):
        runs.append(('report', ['--json', '--demangle', '--max-chain', '4096', LIBC], None, 3))
    else:
        print('skipped: no %s' % LIBC)
    faults = 0
    for schema, args, stdin, expected in runs:
        with open(stdin, 'rb') if stdin else open(os.devnull, 'rb') as given:
            done = subprocess.run([report] + args, stdin=given, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        where = ' '.join(args)
        if done.returncode != expected:
            print('%s: status %d: %s' % (where, done.returncode, done.stderr[:300]))
            faults += 1
            continue
        try:
            doc = json.loads(done.stdout.decode('utf-8'))
        except ValueError as e:
            print('%s: not JSON: %s' % (where, e))
            faults += 1
            continue
        errors = sorted(validators[schema].iter_errors(doc), key=lambda e: list(e.path))
        for e in errors[:5]:
            print('%s: %s at %s' % (where, e.message[:200], list(e.path)))
        faults += len(errors)
    print('%d faults in %d documents' % (faults, len(runs)))
    sys.exit(1 if faults else 0)


main()
