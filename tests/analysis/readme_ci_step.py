#!/usr/bin/env python3
"""Runs the GitHub Actions step of README.md ("Scripts and CI") as written, with
bash -e as GitHub runs a step: on the sample (within the limit: status 0, no
annotation, nothing in the job summary) and on the PowerPC C library (over it:
status 3, one ::error line per function up to the cap and the count of the rest,
a Markdown table in the summary, and stack.json a whole document with its
violations).

usage: readme_ci_step.py TAMBERLISK-REPORT SOURCE-DIR WORK-DIR"""
import json, os, re, shutil, subprocess, sys

LIBC = '/usr/powerpc-linux-gnu/lib/libc.so.6'


def the_step(readme):
    """The env and the run script of the YAML block after <!-- github-step -->."""
    text = open(readme, encoding='utf-8').read()
    block = text.split('<!-- github-step -->', 1)[1].split('```yaml\n', 1)[1].split('```', 1)[0]
    env, script, lines = {}, [], block.split('\n')
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.strip() == 'env:':
            i += 1
            while i < len(lines) and re.match(r'\s{4,}\w+:', lines[i]):
                key, value = lines[i].strip().split(':', 1)
                env[key] = value.strip()
                i += 1
            continue
        if line.strip() == 'run: |':
            indent = None
            for body in lines[i + 1:]:
                if not body.strip():
                    continue
                indent = indent if indent is not None else len(body) - len(body.lstrip())
                if len(body) - len(body.lstrip()) < indent:
                    break
                script.append(body[indent:])
            break
        i += 1
    return env, '\n'.join(script) + '\n'


def main():
    report, source, work = sys.argv[1:4]
    env, script = the_step(os.path.join(source, 'README.md'))
    faults = []
    if 'FIRMWARE' not in env or 'tamberlisk-report' not in script:
        print('the step was not found in README.md')
        sys.exit(1)
    cases = [('sample', os.path.join(source, 'samples', 'callgraph'), 0)]
    if os.path.exists(LIBC):
        cases.append(('libc', LIBC, 3))
    else:
        print('skipped the C library: no %s' % LIBC)
    for name, executable, expected in cases:
        run_dir = os.path.join(work, name)
        shutil.rmtree(run_dir, ignore_errors=True)
        os.makedirs(os.path.join(run_dir, os.path.dirname(env['FIRMWARE'])), exist_ok=True)
        shutil.copy(executable, os.path.join(run_dir, env['FIRMWARE']))
        summary = os.path.join(run_dir, 'summary.md')
        open(summary, 'w').close()
        child = dict(os.environ, GITHUB_STEP_SUMMARY=summary,
                     PATH=os.path.dirname(os.path.abspath(report)) + os.pathsep + os.environ.get('PATH', ''))
        child.update(env)
        # A RAM directory of its own, so that the other tests' runs on executables
        # never make this one wait (the wait line would land in the job summary).
        runtime = os.path.join(run_dir, 'run')
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        child['XDG_RUNTIME_DIR'] = runtime
        done = subprocess.run(['bash', '-e', '-c', script], cwd=run_dir, env=child,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out = done.stdout.decode('utf-8', 'replace')
        table = open(summary, encoding='utf-8').read()
        if done.returncode != expected:
            faults.append('%s: status %d, expected %d: %s' % (name, done.returncode, expected, done.stderr[:300]))
            continue
        errors = [l for l in out.splitlines() if l.startswith('::error title=chain stack above 4096::')]
        try:
            doc = json.load(open(os.path.join(run_dir, 'stack.json'), encoding='utf-8'))
        except (OSError, ValueError) as e:
            faults.append('%s: stack.json: %s' % (name, e))
            continue
        over = [v for v in doc.get('violations', []) if v['limit'] == 'chain']
        if expected == 0:
            if errors or table.strip() or over:
                faults.append('%s: annotations or a summary within the limit' % name)
            continue
        told = min(20, len(over))
        if len(errors) != told + (1 if len(over) > told else 0):
            faults.append('%s: %d ::error lines for %d functions' % (name, len(errors), len(over)))
        if len(over) > told and errors[-1] != '::error title=chain stack above 4096::… and %d more' % (len(over) - told):
            faults.append('%s: no closing count: %r' % (name, errors[-1]))
        first = doc['functions'][over[0]['function']]
        if not errors[0].startswith('::error title=chain stack above 4096::%s %d' % (first['name'], first['chain_stack'])):
            faults.append('%s: first annotation %r' % (name, errors[0][:200]))
        # the table follows whatever the run warned of (a stripped executable)
        if '### chain stack above 4096 in %d functions\n\n| Function |' % len(over) not in table:
            faults.append('%s: summary %r' % (name, table[:200]))
    for f in faults:
        print(f)
    print('%d faults' % len(faults))
    sys.exit(1 if faults else 0)


main()
