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

# Data tables: the literals of the table tests, and the forms the import knows.
def tables(path):
    for s in literals(path):
        if '\n' in s and re.search(r'[0-9]', s):
            yield s
for path in sorted(glob.glob('tests/xyplot/*Table*.cpp') + glob.glob('tests/xyplot/PlotHeader*.cpp')
                   + glob.glob('tests/xyplot/PlotArray*.cpp') + glob.glob('tests/xyplot/Data*.cpp')):
    for s in tables(path):
        add('fuzz_data_table', s)
for s in ['1 2\n2 3\n3 5\n',
          '#setName\tA\t#WzXError\t#WzYError\t#WzYError\n1\t2\t0.1\t0.2\t0.3\n2\t3\t\tx\t0.1\n',
          '#setColor\tred\t"(0.25 0.5 0.75 1)"\n#setLineType\tdotted\tdash-dot\n#setSymbolType\t"inverted triangle"\tstar\n'
          '#setPatternType\tslant_down\tcheckerboard\n#setErrorBarType\t-3\t4\n#setKey:Source\tlab\tfield\n#setXTitle\tTime\n'
          '#setYTitle\tLoad\n1\t2\t3\n2\t4\t6\n',
          '#setShape\t2\n0\t0\n1\t1\n',
          'a 1\nWzLabel:b 2\n"c d" 3\n',
          '50% 1\n2024-03-01 2\nMarch 5, 1999 3\n',
          '{{1,2},{2,4*10^1},{3,6}}\n',
          '1,2,,4\r\n2,,3,5\r\n\r\n#setName\tsecond\n7 8\n',
          "1\t'a b'\t\"c\"\n",
          '#\n1 2\n2 3\n',
          '#setName' + '\t' * 40 + 'last\n1' + '\t1' * 40 + '\n']:
    add('fuzz_data_table', s)

# Print settings as their archive writes them (a QDataStream of Qt 6.0).
import base64, struct
def qstring(text):
    if text is None:
        return struct.pack('>I', 0xffffffff)
    data = text.encode('utf-16-be')
    return struct.pack('>I', len(data)) + data
def print_settings(page_id, width, height, name, orientation, margins, printer):
    data = struct.pack('>IHi', 0x43565053, 1, page_id) + struct.pack('>dd', width, height) + qstring(name)
    data += struct.pack('>i', orientation) + struct.pack('>dddd', *margins) + struct.pack('>I', len(printer))
    for key, value in printer:
        if isinstance(value, str) or value is None:
            data += qstring(key) + struct.pack('>Ib', 10, 0) + qstring(value)
        else:
            data += qstring(key) + struct.pack('>Ibi', 2, 0, value)
    return data
settings = [
    print_settings(0, 612, 792, 'Letter', 0, (36, 36, 36, 36), []),
    print_settings(7, 595.28, 841.89, 'A4', 1, (10, 20, 30, 40),
                   [('colorMode', 1), ('copies', 3), ('duplex', 0), ('printerName', 'Office')]),
    print_settings(30, 500, 700, 'My paper', 0, (0, 0, 0, 0), [('printerName', None), ('resolution', 600)]),
    print_settings(999, 612, 792, 'Unknown', 0, (36, 36, 36, 36), [('copies', 1)]),
]
for data in settings:
    add('fuzz_print_settings', data)

# Plot documents: the literals of the file tests, and documents with every block.
for path in sorted(glob.glob('tests/xyplot/PlotFile*.cpp')):
    for s in literals(path):
        if s.startswith('#BrixholtJ'):
            add('fuzz_plot_document', s)
def print_block(data):
    text = base64.b64encode(data).decode()
    return '#beginClass::NSPrintInfo\n' + ''.join(text[i:i + 64] + '\r\n' for i in range(0, len(text), 64)) + '\n'
head = '#BrixholtJ Document\n#version\t4\n#beginClass::ZVPlotComments\nA plot\n\n'
basic = ('#beginClass::ZVPlotFrame\n#setStyle\ttrue,0.000000,0.000000,false\n#setTickColor\tblack\n'
         '#setBGColor\t"(1.0000 1.0000 0.9000 0.5000)"\n#setEdgeBGColor\tgray\n#setTicks\t0.250000,1.500000,true,false\n'
         '#setPatternSpacing\t0.700000\n#setPlotSize\t600.000000,450.000000\n#setObjColor\tblack\n'
         '#beginClass::ZVPlotLabelX\n#setText\tTime (s)\n#setFont\tHelvetica,0,18.000000\n#setObjColor\tblack\n'
         '#beginClass::ZVPlotLabelY\n#setText\tLoad\n#setFont\tHelvetica,18.000000\n#setObjColor\tblue\n'
         '#beginClass::ZVXAxisLabels\n#setRange\t0.000000,10.000000,2.000000,4\n#setOptions\tfalse,false,false\n'
         '#setTickSides\ttrue,true,false,true\n#setFont\tHelvetica,0,18.000000\n#setObjColor\tblack\n'
         '#beginClass::ZVYAxisLabels\n#setRange\t1.000000,1000.000000,1.000000,8\n#setOptions\tfalse,true,false\n'
         '#setTickSides\ttrue,false,true,true\n#setFont\tHelvetica,0,18.000000\n#setObjColor\tblack\n')
objects = ('#beginClass::ZVPlotArray\n#setColor\tred\n#setSymbolType\tcircle\n#setName\tA\t#WzYError\n'
           '1\t2\t0.5\n2\t30\t0.25\n5\t300\t1\n\n'
           '#beginClass::ZVPlotText\n#setText\tnote\n#setPoint\t1.5,2.5\n#setFont\tHelvetica,0,12.000000\n#setObjColor\tblack\n'
           '#beginClass::ZVPlotArrow\n#setShape\t0\n#setName\tarrow\n0\t1\n3\t10\n\n')
add('fuzz_plot_document', head + basic)
add('fuzz_plot_document', head + basic + objects + print_block(settings[1]))
add('fuzz_plot_document', head.replace('\t4', '\t5') + objects + print_block(settings[2]))
add('fuzz_plot_document', head + '#beginClass::ZVXAxisLabels\n#setRange\t0,10,2,1000000000\n#setOptions\tfalse,false,false\n'
    + objects)

# Colour texts: the literals of the colour tests and every form the reader knows.
for path in sorted(glob.glob('tests/xyplot/ColorStrings*.cpp')):
    for s in literals(path):
        if 0 < len(s) < 80:
            add('fuzz_color_text', s)
for s in ['black', 'darkGreen', 'MAROON', '"(0.2500 0.5000 0.7500 1.0000)"', '(0_0_1_0.5)', '[1,0,0]', "'{0 1 0}'",
          '0.5', '1 2 3 4 5', 'nan inf -1 1e40', '""', "'x'"]:
    add('fuzz_color_text', s)

# Side files and the global results table, each after the byte that chooses it.
sizes_head = 'Particle sizes\nfrom the run\nn a b c\n'
for s in [sizes_head + '1 0.5 0.5 0.5\n2 1 1 1\n-1 0 0 0\n1 2 2 2\n', sizes_head + '1 2 4 6\n7 1 1 1\n-3\n1 8 8 8\n']:
    add('fuzz_results_side', b'\x00' + s.encode())
for s in [sizes_head + '1 0.5 0.5 0.5\n3 0.25 0.25 0.25\n', sizes_head + '1312 1 1 1\n0 1 1 1\n2 0.5 1 2\n']:
    add('fuzz_results_side', b'\x01' + s.encode())
for path in sorted(glob.glob('tests/results/ResultsScripting*.cpp')):
    for s in literals(path):
        if s.startswith('#set'):
            add('fuzz_results_side', b'\x02' + s.encode())
add('fuzz_results_side', b'\x02#setName\tTime\tKE\t"Work"\n0\t1\t2\n1\t3\t4\n')
crack_head = 'Crack surfaces at step 100\nCrackNum  Facets  Unused\n'
for s in [crack_head + '2 2 0\n1 3 0\n3 1 0\nVertices of the facets\n0 1 2\n1 1 1\n2 0 0\n0 1 2\n3 2 1\n1 0 1\n',
          crack_head + '1 0 0\n2 1 0\n3 1 0\nVertices of the facets\n3 0 0\n0 1 1\n']:
    add('fuzz_results_side', b'\x03' + s.encode())

# What the solvers and ps print.
for path in sorted(glob.glob('tests/app/ProcessInfo*.cpp') + glob.glob('tests/app/HelpAndNewDocument*.cpp')):
    for s in literals(path):
        if '\n' in s or ' ' in s:
            add('fuzz_child_output', s)
for s in ['TarvekMPM version 4.2 (built Jan 1 2026)\nParser: Xerces-C 3.2.4\n',
          'tester 900 3.0 0.1 3072 1536 ? S Dec20 12:01 TarvekMPM\ntester 1200 0.0 0.0 204800 0 pts/1 R 10:00 0:00 TarvekFEA\n',
          '/home/tester/bin/TarvekMPM -H /home/tester/runs/plate-XML.xml\n']:
    add('fuzz_child_output', s)
PY
for t in "$seeds"/fuzz_*; do
    printf '%-22s %s seeds\n' "$(basename "$t")" "$(ls "$t" | wc -l)"
done
