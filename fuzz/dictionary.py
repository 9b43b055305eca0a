#!/usr/bin/env python3
"""Writes the libFuzzer dictionary of the compiler harness from the compiler's own tables.

usage: dictionary.py SRC_DIR > kv32.dict

Every word the lexer, the preprocessor and the vocabulary know is read from the table that
defines it, so the dictionary stays in step with the compiler: reserved words, directives,
built-in commands, configuration variables, predefined constants (written between
underscores, as sources use them), predefined symbols, key names and shift states (also as
key literals), and the operators and punctuation of the lexer's character-class table. A
table that cannot be found or comes out empty is an error: the dictionary would silently
lose its words.
"""
import os
import re
import sys

STRING = r'"((?:[^"\\]|\\.)*)"'

# (file under src/, table, pattern of one row's name). A table is the text from
# "TABLE[] = {" (or the file's start when TABLE is None) to the first "};" after it; the
# class table is the body of the function that fills it, up to its closing brace.
TABLES = {
    "reserved": ("source/lexer.cpp", "RESERVED_WORDS", r"\{\s*" + STRING),
    "defined": ("source/lexer.cpp", None, r"DEFINED_WORD\s*=\s*" + STRING),
    "directives": ("language/directives.cpp", "DIRECTIVES", r"\{\s*" + STRING),
    "commands": ("vocabulary/builtins.def", None, r"^BUILTIN\(\s*\d+\s*,\s*" + STRING),
    "config": ("vocabulary/config.cpp", "CONFIG_VARIABLE_TABLE", r"\{\s*\d+\s*,\s*" + STRING),
    "constants": ("vocabulary/constants.cpp", "PREDEFINED_CONSTANTS", r"\{\s*" + STRING),
    "symbols": ("symbols/predefined.cpp", "PREDEFINED_SYMBOLS", r"\{\s*" + STRING),
    "keys1": ("vocabulary/keys.cpp", "KEY_BLOCK_1", r"\{\s*" + STRING),
    "keys2": ("vocabulary/keys.cpp", "KEY_BLOCK_2", r"\{\s*" + STRING),
    "states": ("vocabulary/keys.cpp", "SHIFT_STATE_NAMES", STRING),
    "classes": ("source/lexer.cpp", "makeCharClasses", r"t\['(\\?.)'\]\s*=\s*CC_(?!LETTER|DIGIT|BLANK|LINE_END)"),
}

# Tokens of two characters (the lexer reads them as one character and the one after it)
# and the comment brackets; the single characters come from the class table.
PAIRS = ["==", "<>", "<=", ">=", "+=", "-=", "..", "//", "/*", "*/"]


def table_rows(src, name):
    path, table, pattern = TABLES[name]
    with open(os.path.join(src, path), encoding="utf-8") as f:
        text = f.read()
    if table is not None:
        start = re.search(r"\b" + table + r"\b[^{;]*\{", text)
        if not start:
            sys.exit("dictionary.py: no table %s in %s" % (table, path))
        end = "\n}" if table == "makeCharClasses" else "};"
        text = text[start.end():text.index(end, start.end())]
    rows = [bytes(m.group(1), "utf-8").decode("unicode_escape") for m in re.finditer(pattern, text, re.M)]
    rows = [r for r in rows if r]
    if not rows:
        sys.exit("dictionary.py: table %s of %s is empty" % (name, path))
    return rows


def quoted(word):
    out = ""
    for c in word.encode("latin-1"):
        if c in (0x22, 0x5C):
            out += "\\" + chr(c)
        elif 0x20 <= c < 0x7F:
            out += chr(c)
        else:
            out += "\\x%02X" % c
    return '"' + out + '"'


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    src = sys.argv[1]
    words = []
    words += table_rows(src, "reserved") + table_rows(src, "defined")
    words += ["#" + d for d in table_rows(src, "directives")]
    words += table_rows(src, "commands") + table_rows(src, "config") + table_rows(src, "symbols")
    words += ["_" + c + "_" for c in table_rows(src, "constants")]
    keys = table_rows(src, "keys1") + table_rows(src, "keys2")
    states = table_rows(src, "states")
    words += keys + states + ["<" + k + ">" for k in keys] + ["<" + s + " " for s in states]
    words += ["Grey", "KeyPad"]  # the key-name prefixes keys.cpp tests for
    words += table_rows(src, "classes") + PAIRS
    seen = set()
    print("# kv32 fuzz dictionary, written by fuzz/dictionary.py from the compiler's tables")
    for word in words:
        if word in seen:
            continue
        seen.add(word)
        print(quoted(word))


if __name__ == "__main__":
    main()
