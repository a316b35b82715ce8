#!/usr/bin/env python3
"""Writes the help book resources/Corvanta_Help from the command words the interpreter knows.

The words come from src/commands/RunServerHandlers.h: a handler doXxx serves the analysis
command word "xxx", scriptXxx the control-script command word "xxx". Every word gets one page
Commands/<word>.html with the anchor <word>Anchor; index.html lists them by family. Run it again
whenever a handler is added:  python3 tools/make_help_book.py
"""
import html
import pathlib
import re
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent
HANDLERS = ROOT / "src" / "commands" / "RunServerHandlers.h"
BOOK = ROOT / "resources" / "Corvanta_Help"

STYLE = "body { font-family: sans-serif; margin: 2em; max-width: 50em; } code { font-size: 110%; }"


def read_words():
    """Answers {word: {"families": [...], "modes": set()}} in the order the header lists them."""
    words = {}
    family = "Other commands"
    for line in HANDLERS.read_text().splitlines():
        heading = re.match(r"// ---- (.*?)(?: \(.*\))?$", line)
        if heading:
            family = heading.group(1)
            continue
        handler = re.match(r"RUNSERVER_HANDLER\((do|script)([A-Z][A-Za-z0-9]*)\)", line)
        if not handler:
            continue
        prefix, name = handler.groups()
        word = name.lower()
        entry = words.setdefault(word, {"families": [], "modes": set()})
        if family not in entry["families"]:
            entry["families"].append(family)
        entry["modes"].add("analysis" if prefix == "do" else "script")
    return words


def page(title, body):
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{body}</body>\n</html>\n")


def command_page(word, entry):
    modes = []
    if "analysis" in entry["modes"]:
        modes.append("an analysis command")
    if "script" in entry["modes"]:
        modes.append("a control-script command (after the Script command)")
    families = ", ".join(html.escape(f) for f in entry["families"])
    body = (f"<h1><a name=\"{word}Anchor\"></a><code>{html.escape(word)}</code></h1>\n"
            f"<p><code>{html.escape(word)}</code> is {' and '.join(modes)} of the commands language "
            f"(family: {families}). Command words are read without regard to case.</p>\n"
            "<p>A full description of its arguments has not been written yet; the example commands "
            "files of the New menu show many commands at work.</p>\n"
            "<p><a href=\"../index.html\">Back to the index of Corvanta Help</a></p>\n")
    return page(f"{word} - Corvanta Help", body)


def index_page(words):
    by_family = {}
    for word, entry in words.items():
        for family in entry["families"]:
            by_family.setdefault(family, []).append(word)
    parts = ["<h1>Corvanta Help</h1>\n",
             "<p>Corvanta writes the input of the TarvekMPM and TarvekFEA solvers from a commands file, "
             "runs them and shows their results. Each command word of the commands language has a page "
             "of its own, listed here by family. In the commands editor, help on a line opens the page "
             "of its command word.</p>\n"]
    for family, members in by_family.items():
        links = ", ".join(f"<a href=\"Commands/{w}.html\">{html.escape(w)}</a>" for w in sorted(members))
        parts.append(f"<h2>{html.escape(family)}</h2>\n<p>{links}</p>\n")
    return page("Corvanta Help", "".join(parts))


def main():
    words = read_words()
    if BOOK.exists():
        shutil.rmtree(BOOK)
    (BOOK / "Commands").mkdir(parents=True)
    (BOOK / "index.html").write_text(index_page(words))
    for word, entry in words.items():
        (BOOK / "Commands" / f"{word}.html").write_text(command_page(word, entry))
    print(f"{len(words)} command pages in {BOOK}")


if __name__ == "__main__":
    main()
