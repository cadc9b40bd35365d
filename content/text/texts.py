# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the archive's texts: the UTF-8 sources in src/ become code page 1252 files with CRLF line
ends, as the game and its dialogs read them.

    /usr/bin/python3 texts.py SRCDIR OUTDIR
"""

import os
import re
import sys

# The rules keep their last line end (the rules view lays out whole lines); the dialog and message
# texts end with their last character.
KEEP_FINAL_LINE_END = {"GameRules.txt"}


def convert(name, text):
    text = text.replace("\r\n", "\n").rstrip("\n")
    if name == "highscore.txt":
        directives = re.findall(r"%.", text)
        if directives != ["%d"]:
            raise ValueError(f"{name}: wants exactly one %d and no other % directive, has {directives}")
    if name in KEEP_FINAL_LINE_END:
        text += "\n"
    return text.replace("\n", "\r\n").encode("cp1252")


def main():
    src, out = sys.argv[1], sys.argv[2]
    for name in sorted(os.listdir(src)):
        with open(os.path.join(src, name), encoding="utf-8") as f:
            data = convert(name, f.read())
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
