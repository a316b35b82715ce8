#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets in SEEDS from the examples, the test fixtures and
# the stand-ins' output (a run of the MPM and FEA examples with the solver stand-ins of BUILD).
#   fuzz/seeds.sh BUILD SEEDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seeds=$2
rm -rf "$seeds"
mkdir -p "$seeds"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache

# The stand-ins' results: the examples interpreted in batch mode and solved, the MPM run
# archiving under data/run. as the results and archive targets expect.
standin=$seeds/standin
mkdir -p "$standin/data"
sed 's|^Archive ".*"|Archive "data/run."|' resources/examples/MPMExample.kvcmd > "$scratch/mpm.kvcmd"
"$build/bin/corvanta" --batch "$scratch/mpm.kvcmd" > "$standin/mpm-input.xml"
(cd "$standin" && "$build/bin/binaries/TarvekMPM" mpm-input.xml > run.mpm)
"$build/bin/corvanta" --batch resources/examples/FEAExample.kvcmd > "$scratch/fea-input.xml"
"$build/bin/binaries/TarvekFEA" "$scratch/fea-input.xml" > "$standin/run.fea"

python3 - "$seeds" <<'PY'
import glob, hashlib, os, re, sys
seeds = sys.argv[1]

def add(target, data):
    if isinstance(data, str):
        data = data.encode('utf-8')
    folder = os.path.join(seeds, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()[:16]), 'wb') as f:
        f.write(data)

def read(path):
    with open(path, 'rb') as f:
        return f.read()

def literals(path):
    """The C string literals of a source file, unescaped as far as seeds need."""
    text = open(path, encoding='utf-8', errors='replace').read()
    for m in re.finditer(r'"((?:[^"\\\n]|\\.)*)"', text):
        s = m.group(1)
        s = s.replace('\\"', '"').replace('\\n', '\n').replace('\\t', '\t').replace('\\\\', '\\')
        yield s

commands = sorted(glob.glob('resources/examples/*.kvcmd') + glob.glob('tests/**/*.kvcmd', recursive=True))
for path in commands:
    add('fuzz_interpreter', read(path))
    add('fuzz_commands_decode', read(path))
# Lines of commands from the interpreter tests, a few to a seed.
for path in sorted(glob.glob('tests/commands/*Test.cpp')):
    lines = [s for s in literals(path) if re.match(r'^[A-Za-z#!@]', s) and ' ' in s]
    for i in range(0, len(lines), 6):
        add('fuzz_interpreter', '\n'.join(lines[i:i + 6]) + '\n')
add('fuzz_commands_decode', 'Title "caf\xe9"\n'.encode('latin-1'))
add('fuzz_commands_decode', b'Title "\x93quoted\x94"\r\n')
add('fuzz_commands_decode', b'\xef\xbb\xbfTitle "bom"\n')

for path in sorted(glob.glob('tests/language/Expression*')):
    for s in literals(path):
        if 0 < len(s) < 200:
            add('fuzz_expression', s)

for path in sorted(glob.glob('tests/dates/*.cpp')):
    for s in literals(path):
        if 0 < len(s) < 80 and re.search(r'[0-9]', s):
            add('fuzz_date_phrase', b'\x00' + s.encode('latin-1', 'replace'))
            add('fuzz_date_phrase', b'\x81' + s.encode('latin-1', 'replace'))

for path in sorted(glob.glob('resources/*.plist') + glob.glob('resources/**/*.plist', recursive=True)):
    add('fuzz_property_list', read(path))
# The keyed archives of the archive reader tests: plots, colours, fonts, print settings.
for path in sorted(glob.glob('tests/xyplot/archives/*') + glob.glob('tests/platform/archives/*')):
    add('fuzz_keyed_archive', read(path))
for path in sorted(glob.glob('tests/platform/PropertyList*.cpp')):
    for s in literals(path):
        if '<' in s:
            add('fuzz_property_list', s)

standin = os.path.join(seeds, 'standin')
mpm = read(os.path.join(standin, 'run.mpm'))
add('fuzz_results_text', mpm)
add('fuzz_results_text', read(os.path.join(standin, 'run.fea')))
add('fuzz_results_text', mpm + b'\n#@side _PtSizes.txt\n1 0.5 0.5 0.5\n3 0.25 0.25 0.25\n')
add('fuzz_results_text', mpm + b'\n#@side _PtDims.txt\n1 0.5 0.5 0.5\n2 1 1 1\n-1 0 0 0\n1 2 2 2\n')
# The archives cut to a few records: the reader takes the records a file holds, and small
# inputs mutate faster.
for path in sorted(glob.glob(os.path.join(standin, 'data', '*'))):
    if re.search(r'\.[0-9]+$', path):
        archive = read(path)
        for length in (1024, 4096):
            add('fuzz_archive_step', archive[:length])
PY
for t in "$seeds"/fuzz_*; do
    printf '%-22s %s seeds\n' "$(basename "$t")" "$(ls "$t" | wc -l)"
done
