# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The dialogs' pictures: the program icon, the Info page's picture (cut from the archive's opening
picture) and the display test's picture (a test card that shows a depth's colour steps); the last two
in German and, as NAME-en.png, in English.

    /usr/bin/python3 dialogs/ui/pictures/make-pictures.py

writes them beside this script; unchanged sources give identical files.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "content", "art"))

from kaxart import FONT_DIR, save_png  # noqa: E402

NAVY = (34, 46, 86)
GOLD = (252, 206, 80)
WOOD = (150, 94, 50)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def icon():
    """A gold K on the sign's navy board with its wooden frame, 64 x 64."""
    s = 4
    img = Image.new("RGBA", (64 * s, 64 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((2 * s, 2 * s, 62 * s, 62 * s), radius=10 * s, fill=WOOD + (255,))
    d.rounded_rectangle((7 * s, 7 * s, 57 * s, 57 * s), radius=6 * s, fill=NAVY + (255,))
    d.text((32 * s, 34 * s), "K", font=font("DejaVuSerif-Bold.ttf", 44 * s), fill=GOLD + (255,),
           anchor="mm", stroke_width=2 * s, stroke_fill=(38, 26, 30, 255))
    return img.resize((64, 64), Image.LANCZOS)


ARCHIVES = {"de": "archive", "en": "archive-en"}
ESCAPE_NOTE = {"de": "Escape: Modus nicht verwenden", "en": "Looks wrong? Press Escape"}


def info_picture(language="de"):
    """The opening picture's sign and figures, 160 x 112, as the Info page shows it unscaled."""
    splash = Image.open(os.path.join(ROOT, "content", ARCHIVES[language], "SplashStart.png")).convert("RGBA")
    return splash.crop((100, 40, 540, 348)).resize((160, 112), Image.LANCZOS)


def test_picture(language="de"):
    """640 x 480: a grid, colour bars, red, green, blue and grey ramps of 32 steps each (16-bit
    modes show their steps, deeper ones look smooth at this palette) and the mode's size written."""
    img = Image.new("RGB", (640, 480), NAVY)
    d = ImageDraw.Draw(img)
    for x in range(0, 641, 40):
        d.line((x, 0, x, 479), fill=(90, 104, 150))
    for y in range(0, 481, 40):
        d.line((0, y, 639, y), fill=(90, 104, 150))
    d.rectangle((0, 0, 639, 479), outline=(255, 255, 255), width=3)
    bars = [(255, 255, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0), (255, 0, 255), (255, 0, 0),
            (0, 0, 255), (0, 0, 0)]
    for i, colour in enumerate(bars):
        d.rectangle((80 + i * 60, 80, 80 + i * 60 + 59, 199), fill=colour)
    ramps = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
    for r, colour in enumerate(ramps):
        for step in range(32):
            t = step / 31
            c = tuple(int(round(v * t)) for v in colour)
            d.rectangle((80 + step * 15, 240 + r * 30, 80 + step * 15 + 14, 240 + r * 30 + 29), fill=c)
    d.ellipse((270, 140, 370, 240), outline=GOLD, width=4)
    d.text((320, 395), "Kax  640 x 480", font=font("DejaVuSans-Bold.ttf", 34), fill=GOLD, anchor="mm")
    d.text((320, 440), ESCAPE_NOTE[language], font=font("DejaVuSans.ttf", 18),
           fill=(255, 250, 230), anchor="mm")
    return img.convert("RGBA")


def main():
    save_png(icon(), os.path.join(HERE, "Icon.png"))
    save_png(info_picture(), os.path.join(HERE, "InfoPicture.png"))
    save_png(test_picture(), os.path.join(HERE, "TestPicture.png"))
    save_png(info_picture("en"), os.path.join(HERE, "InfoPicture-en.png"))
    save_png(test_picture("en"), os.path.join(HERE, "TestPicture-en.png"))


if __name__ == "__main__":
    main()
