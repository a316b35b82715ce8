#!/usr/bin/env python3
"""Writes a plane-strain FEA results file of COUNT nodes on a 1000-column grid and COUNT 4-node
elements over its cells, for trying the results window and the reader on large files.

    tools/make_large_fea_results.py OUT.fea [COUNT]      (COUNT 1000000 gives about 122 MB)

The text is the one bench/results_parse_bench.cpp builds in memory, and the one
bench/results_window_bench.cpp opens, so figures of the reader, the window and a try by hand
are of the same file."""

import sys

COLUMNS = 1000


def number(value, width):
    text = format(value, ".8g")
    return " " * max(1, width - len(text)) + text


def integer(value, width):
    text = str(value)
    return " " * max(1, width - len(text)) + text


def write(out, count):
    rows = (count + COLUMNS - 1) // COLUMNS
    cells = (COLUMNS - 1) * (rows - 1)
    out.write("TarvekFEA version 3\n\nUnits: mm-g-ms\n\n***** 1. ANALYSIS DESCRIPTION\n\n"
              "Title: benchmark\nUser: bench\n")
    out.write("\n***** 2. NODES AND ELEMENTS\n\nNodes: %d  Elements: %d\n"
              "DOF per node: 2  2D Plane Strain FEA Analysis\n" % (count, count))
    out.write("\n***** 3. NODAL POINT COORDINATES (in mm)\n\n Node               x               y\n")
    out.write("-----------------------------------------\n")
    for start in range(0, count, 100000):
        out.write("".join(integer(n + 1, 7) + number(0.125 * (n % COLUMNS) + 1e-3, 16)
                          + number(0.125 * (n // COLUMNS) - 2e-3, 16) + "\n"
                          for n in range(start, min(count, start + 100000))))
    out.write("\n***** 4. ELEMENT DEFINITIONS\n\n  No. Type  Mat           Angle       Thickness  Nodes\n")
    out.write("-----------------------------------------------------\n")
    fixed = "    2    1" + number(0.0, 16) + number(1.0, 16)
    for start in range(0, count, 100000):
        lines = []
        for e in range(start, min(count, start + 100000)):
            cell = e % cells
            first = (cell // (COLUMNS - 1)) * COLUMNS + cell % (COLUMNS - 1) + 1
            lines.append(integer(e + 1, 7) + fixed + integer(first, 8) + integer(first + 1, 8)
                         + integer(first + 1 + COLUMNS, 8) + integer(first + COLUMNS, 8) + "\n")
        out.write("".join(lines))
    out.write("\n***** 5. DEFINED MATERIALS\n\nMaterial 1: steel\nIsotropic\nE= 200000 nu= 0.3\nalpha= 12\n")
    out.write("\n***** TarvekFEA RUN COMPLETED\n")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_large_fea_results.py OUT.fea [COUNT]")
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 1000000
    if count < 2 * COLUMNS:
        sys.exit("COUNT must be at least %d" % (2 * COLUMNS))
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        write(out, count)


if __name__ == "__main__":
    main()
