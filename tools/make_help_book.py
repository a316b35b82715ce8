#!/usr/bin/env python3
"""Writes the help book Corvanta_Help from the table of command pages in tools/help/.

The build runs it (the target corvanta_help) into build/bin/resources/Corvanta_Help:
    python3 tools/make_help_book.py OUTPUT_FOLDER

Every table file tools/help/*.txt (read in the order of their names, which is the order of the
index) holds the pages of one or more families of commands:

    @family Archiving                     family of the entries that follow
    @msg The message | when               a message of every entry that follows in the family ('...'
                                          in it, as in any message, becomes the entry's command word)
    == ArchiveTime                        a page; "== EndRegion, EndHole" gives one page to several words
    mode: script                          optional: "analysis" (the default), "script", "both",
                                          "control" (a word of the language), "reserved" or "topic"
    syntax: ArchiveTime interval [, first time [, maximum properties]]
    Free lines are the description, one paragraph a line.
    arg: interval | what it is, with units | default (or "required")
    msg: The message text | when it appears
    example:                              the lines up to an empty line or the next key
    ArchiveTime 0.5
    see: archive, toarchive

In the texts `code` is set as code, **words** in bold, and [[word]] links to the page of a word ([[expression]]
to the page on expressions). A link to a page that does not exist, a word with two pages or
an entry without a syntax line stops the build with a message.
"""
import html
import pathlib
import re
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "tools" / "help"

STYLE = ("body { font-family: sans-serif; margin: 2em; max-width: 52em; line-height: 1.4; } "
         "code, pre { font-family: monospace; } pre { background: #f4f4f4; padding: 0.6em; } "
         "table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 0.3em 0.6em; "
         "vertical-align: top; text-align: left; } .syntax { font-size: 110%; }")

KEYS = ("mode", "syntax", "arg", "msg", "example", "see")


class Entry:
    def __init__(self, words, family, where):
        self.words = words          # as written, the first is the title
        self.family = family
        self.where = where
        self.mode = "analysis"
        self.syntax = []
        self.paragraphs = [[]]
        self.args = []
        self.messages = []
        self.family_messages = []
        self.example = []
        self.see = []

    @property
    def files(self):
        return [w.lower() for w in self.words]

    def summary(self):
        text = " ".join(self.paragraphs[0]) if self.paragraphs and self.paragraphs[0] else ""
        end = text.find(". ")
        return text if end < 0 else text[:end + 1]


def fail(message):
    sys.stderr.write(f"make_help_book: {message}\n")
    sys.exit(1)


def read_table():
    entries = []
    for path in sorted(TABLE.glob("*.txt")):
        family = None
        family_messages = []
        entry = None
        in_example = False
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"{path.name}:{number}"
            if in_example:
                # The example runs to an empty line, a key line or the next entry.
                ends = not line.strip() or line.startswith("== ") or re.match(r"(%s):(\s|$)" % "|".join(KEYS), line)
                if not ends:
                    entry.example.append(line)
                    continue
                in_example = False
            if line.startswith("#") and not line.startswith("#!"):
                continue
            if line.startswith("@family "):
                family = line[len("@family "):].strip()
                family_messages = []
                continue
            if line.startswith("@msg "):
                parts = [p.strip() for p in line[len("@msg "):].split("|")]
                family_messages.append((parts + [""])[:2])
                continue
            if line.startswith("== "):
                if family is None:
                    fail(f"{where}: an entry before any @family line")
                words = [w.strip() for w in line[3:].split(",") if w.strip()]
                entry = Entry(words, family, where)
                entry.family_messages = list(family_messages)
                entries.append(entry)
                continue
            if entry is None:
                if line.strip():
                    fail(f"{where}: text outside an entry")
                continue
            key = re.match(r"(\w+):(?:\s(.*))?$", line)
            if key and key.group(1) in KEYS:
                name, value = key.group(1), (key.group(2) or "").strip()
                if name == "mode":
                    entry.mode = value
                elif name == "syntax":
                    entry.syntax.append(value)
                elif name == "arg":
                    parts = [p.strip() for p in value.split("|")]
                    entry.args.append((parts + ["", ""])[:3])
                elif name == "msg":
                    parts = [p.strip() for p in value.split("|")]
                    entry.messages.append((parts + [""])[:2])
                elif name == "example":
                    in_example = True
                elif name == "see":
                    entry.see += [w.strip() for w in value.split(",") if w.strip()]
                continue
            if not line.strip():
                continue
            # Each line of the description is a paragraph of its own.
            if entry.paragraphs[-1]:
                entry.paragraphs.append([])
            entry.paragraphs[-1].append(line.strip())
        if entry is not None and not entry.paragraphs[-1]:
            entry.paragraphs.pop()
    for e in entries:
        if e.paragraphs and not e.paragraphs[-1]:
            e.paragraphs.pop()
    return entries


def inline(text, pages, where):
    """Escapes a text and sets its `code` and [[links]]."""
    out = []
    for piece in re.split(r"(`[^`]*`|\[\[[^\]]+\]\]|\*\*[^*]+\*\*)", text):
        if piece.startswith("**") and piece.endswith("**") and len(piece) > 4:
            out.append(f"<b>{html.escape(piece[2:-2])}</b>")
        elif piece.startswith("`") and piece.endswith("`") and len(piece) > 1:
            out.append(f"<code>{html.escape(piece[1:-1])}</code>")
        elif piece.startswith("[[") and piece.endswith("]]"):
            out.append(link(piece[2:-2], pages, where))
        else:
            out.append(html.escape(piece))
    return "".join(out)


def link(word, pages, where, prefix=""):
    target = word.lower()
    if target not in pages:
        fail(f"{where}: no page for the link [[{word}]]")
    return f"<a href=\"{prefix}{target}.html\">{html.escape(word)}</a>"


def page(title, body, back):
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{body}"
            f"<p><a href=\"{back}\">Index of Corvanta Help</a></p>\n</body>\n</html>\n")


MODES = {
    "analysis": "A command of analyses (commands files that describe a TarvekMPM or TarvekFEA problem).",
    "script": "A command of control scripts (commands files whose first command is [[Script]]).",
    "both": "A command of analyses and of control scripts (after [[Script]]).",
    "control": "A word of the commands language itself: it works the same in analyses and in control scripts.",
    "reserved": "A word the commands editor colours as a word of the language; no command of this name runs.",
    "topic": "How the commands language writes values, in analyses and control scripts alike.",
}


def command_page(entry, pages):
    w = entry.where
    anchors = "".join(f"<a name=\"{f}Anchor\"></a>" for f in entry.files)
    parts = [f"<h1>{anchors}{' / '.join(html.escape(x) for x in entry.words)}</h1>\n"]
    if entry.mode not in MODES:
        fail(f"{w}: unknown mode {entry.mode}")
    parts.append(f"<p><em>{inline(MODES[entry.mode], pages, w)} Family: {html.escape(entry.family)}.</em></p>\n")
    parts.append("".join(f"<p class=\"syntax\"><code>{html.escape(s)}</code></p>\n" for s in entry.syntax))
    for paragraph in entry.paragraphs:
        parts.append(f"<p>{inline(' '.join(paragraph), pages, w)}</p>\n")
    if entry.args:
        rows = "".join(f"<tr><td><code>{html.escape(n)}</code></td><td>{inline(d, pages, w)}</td>"
                       f"<td>{inline(v, pages, w)}</td></tr>\n" for n, d, v in entry.args)
        parts.append("<h2>Arguments</h2>\n<table>\n<tr><th>argument</th><th>meaning</th><th>default</th></tr>\n"
                     f"{rows}</table>\n")
    # A message names the command where the table says '...'.
    messages = [(m.replace("'...'", f"'{entry.words[0]}'"), c) for m, c in entry.messages + entry.family_messages]
    if messages:
        rows = "".join(f"<tr><td>{inline(m, pages, w)}</td><td>{inline(c, pages, w)}</td></tr>\n"
                       for m, c in messages)
        parts.append(f"<h2>Messages</h2>\n<table>\n<tr><th>message</th><th>when</th></tr>\n{rows}</table>\n")
    if entry.example:
        parts.append(f"<h2>Example</h2>\n<pre>{html.escape(chr(10).join(entry.example))}</pre>\n")
    if entry.see:
        parts.append("<p>See also: " + ", ".join(link(s, pages, w) for s in entry.see) + ".</p>\n")
    return page(f"{entry.words[0]} - Corvanta Help", "".join(parts), "../index.html")


def index_page(entries, pages):
    parts = ["<h1>Corvanta Help</h1>\n",
             "<p>Corvanta writes the input of the TarvekMPM and TarvekFEA solvers from a commands file, "
             "runs them and shows their results. A commands file holds one command a line: a command word "
             "followed by its arguments, separated by blanks, tabs or commas; <code>!</code> starts a comment. "
             "Each word of the commands language has a page, listed here by family; in the commands editor, "
             "<em>Help on Command in clicked line</em> opens the page of the line's command.</p>\n",
             "<p>Every argument is an expression: see <a href=\"Commands/expression.html\">Expressions</a> for "
             "numbers, texts, variables, operators, functions and \"@\" words. In legacy units (without "
             "<a href=\"Commands/consistentunits.html\">ConsistentUnits</a>) lengths are in mm, times in ms, "
             "velocities in mm/s and stresses in MPa.</p>\n"]
    families = {}
    for e in entries:
        if e.files[0] == "expression":
            continue
        families.setdefault(e.family, []).append(e)
    for family, members in families.items():
        rows = []
        for e in members:
            words = ", ".join(link(word, pages, e.where, "Commands/") for word in e.words)
            summary = inline(e.summary(), pages, e.where).replace('href="', 'href="Commands/')
            rows.append(f"<tr><td>{words}</td><td>{summary}</td></tr>\n")
        rows = "".join(rows)
        parts.append(f"<h2>{html.escape(family)}</h2>\n<table>\n{rows}</table>\n")
    return page("Corvanta Help", "".join(parts), "index.html")


def main():
    if len(sys.argv) != 2:
        fail("usage: make_help_book.py OUTPUT_FOLDER")
    book = pathlib.Path(sys.argv[1])
    entries = read_table()
    pages = {}
    for e in entries:
        if not e.syntax:
            fail(f"{e.where}: {e.words[0]} has no syntax line")
        for f in e.files:
            if f in pages:
                fail(f"{e.where}: {f} already has a page ({pages[f].where})")
            pages[f] = e
    if book.exists():
        shutil.rmtree(book)
    (book / "Commands").mkdir(parents=True)
    (book / "index.html").write_text(index_page(entries, pages), encoding="utf-8")
    for e in entries:
        text = command_page(e, pages)
        for f in e.files:
            (book / "Commands" / f"{f}.html").write_text(text, encoding="utf-8")
    print(f"{len(pages)} pages in {book}")


if __name__ == "__main__":
    main()
