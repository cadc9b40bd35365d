"""Regenerates every picture, sprite sheet description and font of the archive.

usage: /usr/bin/python3 build.py OUT_DIR
"""

import sys

import fonts
import layers
import objects
import splash
import ui


def main(out_dir):
    sky = layers.sky(out_dir)
    hills, _ = layers.far_hills(out_dir)
    middle, _ = layers.middle(out_dir)
    frame = layers.booth(out_dir)
    objects.build_objs(out_dir)
    objects.build_letters(out_dir)
    objects.build_panel(out_dir)
    ui.build_ui(out_dir)
    ui.build_menu(out_dir)
    fonts.build_fonts(out_dir)
    splash.build_start([sky, hills, middle, frame], out_dir)
    splash.build_quit([sky, hills, middle, frame], out_dir)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "../archive")
