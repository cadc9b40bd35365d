# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Regenerates every picture, sprite sheet description and font of the archive, or in another
language than German only the pictures with words drawn into them.

usage: /usr/bin/python3 build.py OUT_DIR [LANGUAGE]     (LANGUAGE: de, the default, or en)
"""

import os
import sys
import tempfile

import fonts
import layers
import objects
import splash
import ui

def worlds(out_dir):
    sky = layers.sky(out_dir)
    hills, _ = layers.far_hills(out_dir)
    middle, _ = layers.middle(out_dir)
    frame = layers.booth(out_dir)
    return [sky, hills, middle, frame]


def check_words():
    """Stops the build when a falling letter's word, in either language, is too wide for the board."""
    here = os.path.dirname(os.path.abspath(__file__))
    files = [os.path.join(here, "..", "text", name) for name in ("words.txt", "words-en.txt")]
    x0, x1 = layers.WORD_BOARD
    wide = fonts.words_too_wide(files, x1 - x0 - 2 * layers.WORD_MARGIN)
    for path, word, width in wide:
        print(f"{os.path.relpath(path)}: \"{word}\" is {width} px wide, more than the word board holds",
              file=sys.stderr)
    if wide:
        sys.exit(1)


def main(out_dir, language):
    if language != "de":
        # The layers are the German archive's; here they only form the background of the pictures.
        with tempfile.TemporaryDirectory() as scratch:
            world = worlds(scratch)
        ui.build_menu(out_dir, language)
        splash.build_start(world, out_dir, language)
        splash.build_quit(world, out_dir, language)
        return
    world = worlds(out_dir)
    objects.build_objs(out_dir)
    objects.build_letters(out_dir)
    objects.build_panel(out_dir)
    ui.build_ui(out_dir)
    ui.build_menu(out_dir)
    fonts.build_fonts(out_dir)
    check_words()
    splash.build_start(world, out_dir)
    splash.build_quit(world, out_dir)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "../archive", sys.argv[2] if len(sys.argv) > 2 else "de")
