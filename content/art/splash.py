# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""SplashStart and SplashQuit: the opening and closing pictures, drawn over the game's own world."""

import math

from PIL import Image

import figures as F
import objects
from kaxart import OUTLINE, Canvas, reduce, save_png, shade

SERIF = "DejaVuSerif-Bold.ttf"
SANS = "DejaVuSans-Bold.ttf"
GOLD = (252, 206, 80)

# The closing picture's link areas, as the intro scene tests them: (x, y, width, height, kind)
LINKS = [(230, 330, 220, 80, "homepage"), (530, 400, 90, 75, "contact"), (10, 375, 135, 100, "games")]

# The pictures' words in each language.
TEXTS = {
    "de": {"subtitle": "Die Schießbude im Grünen", "soon": "Gleich geht es los \u2026",
           "go_on": "Klick oder Taste: weiter", "bye": "Tschüss!", "bye_size": 56, "thanks": "Danke fürs Spielen und bis bald",
           "next_time": "Bis zum nächsten Mal!",
           "homepage": "Zur Homepage", "contact": "Kontakt", "games": "Mehr Spiele"},
    "en": {"subtitle": "The open-air shooting gallery", "soon": "Get ready \u2026",
           "go_on": "Click or press any key", "bye": "Bye!", "bye_size": 56, "thanks": "Thanks for playing, see you soon!",
           "next_time": "See you next time!",
           "homepage": "Website", "contact": "Contact", "games": "More games"},
}


def world_view(worlds, scroll):
    out = Image.new("RGBA", (640, 480))
    for w in worlds:
        o = (w.size[0] - 640) * scroll // 2560
        out.alpha_composite(w.crop((o, 0, o + 640, 480)))
    return out


def put(img, frame, x, y):
    pic, hx, hy = frame
    img.alpha_composite(pic, (int(x - hx), int(y - hy)))


def sign(c, box, title, sub, size=70):
    x0, y0, x1, y1 = box
    cx = (x0 + x1) / 2
    for x in (x0 + 40, x1 - 40):
        c.limb([(x, -4), (x, y0 + 6)], (190, 150, 96), 2.4, ow=1.0)
    c.rect((x0, y0, x1, y1), (150, 94, 50), width=2.4)
    c.rect((x0 + 9, y0 + 9, x1 - 9, y1 - 9), (34, 46, 86), width=1.6)
    for x, y in ((x0 + 5, y0 + 5), (x1 - 5, y0 + 5), (x0 + 5, y1 - 5), (x1 - 5, y1 - 5)):
        c.circle(x, y, 2.6, (230, 210, 160), width=0.8)
    c.text((cx, y0 + (y1 - y0) * 0.42), title, SERIF, size, GOLD, stroke=3.4)
    c.text((cx, y1 - 26), sub, SERIF, 19, (255, 250, 230), stroke=1.6)
    for x in (x0 + 36, x1 - 36):
        F.star(c, x, y0 + (y1 - y0) * 0.42, 13, 1.2)


def board_text(c, text, plates=("1:30", "0")):
    """Writes on the booth's plates (the clock and the score as a game starts) and the counter's board."""
    c.text((52, 21), plates[0], SANS, 22, (255, 220, 90), stroke=2)
    c.text((583, 21), plates[1], SANS, 22, (255, 220, 90), stroke=2)
    c.text((324, 458), text, SERIF, 17, (150, 70, 40), stroke=0)


def link_button(c, x, y, w, h, kind, label, colour):
    c.rect((x + 2, y + 5, x + w - 2, y + h - 1), shade(colour, 0.55), outline=None)
    c.rect((x + 2, y + 2, x + w - 2, y + h - 5), colour, width=1.8)
    c.rect((x + 5, y + 5, x + w - 5, y + (h - 5) * 0.45), shade(colour, 1.25), outline=None)
    c.draw.rectangle((x * c.s, y * c.s, (x + w) * c.s - 1, (y + h) * c.s - 1), outline=GOLD + (255,),
                     width=int(1.6 * c.s))
    size = 17 if w > 120 else 13
    cream = (255, 250, 230)
    if kind == "homepage":
        ix, iy = x + 30, y + (h - 5) / 2
        c.poly([(ix - 12, iy - 2), (ix, iy - 14), (ix + 12, iy - 2)], (220, 70, 50), width=1.4)
        c.rect((ix - 9, iy - 2, ix + 9, iy + 12), cream, width=1.4)
        c.rect((ix - 3, iy + 4, ix + 3, iy + 12), (140, 84, 50), width=1.0)
        c.text((x + w / 2 + 16, y + (h - 5) / 2), label, SANS, size, cream, stroke=1.6)
        return
    ix, iy = x + w / 2, y + h * 0.36
    if kind == "contact":
        c.rect((ix - 16, iy - 10, ix + 16, iy + 11), cream, width=1.4)
        c.line([(ix - 16, iy - 10), (ix, iy + 2), (ix + 16, iy - 10)], OUTLINE, 1.4)
    else:
        for r, col in ((17, (230, 50, 50)), (12, cream), (7, (230, 50, 50)), (2.5, cream)):
            c.circle(ix, iy, r, col, width=1.2)
    c.text((x + w / 2, y + h * 0.74), label, SANS, size, cream, stroke=1.6)


def build_start(worlds, out_dir, language="de"):
    t = TEXTS[language]
    img = world_view(worlds, 700)
    grandma = objects.grandma_frames()
    girl = objects.girl_frames()
    dog = objects.dog_frames()
    near = objects.walker_frames("near")
    middle = objects.walker_frames("middle")
    put(img, middle[1], 250, 330)
    put(img, middle[2], 520, 322)
    put(img, girl[23], 120, 425)
    put(img, dog[28], 560, 420)
    put(img, near[0], 330, 420)
    c = Canvas(640, 480)
    sign(c, (130, 60, 510, 230), "KAX", t["subtitle"])
    c.text((320, 258), t["soon"], SANS, 15, (255, 255, 255), stroke=2)
    board_text(c, t["go_on"])
    img.alpha_composite(c.finish())
    save_png(img.convert("RGB"), f"{out_dir}/SplashStart.png")


def build_quit(worlds, out_dir, language="de"):
    t = TEXTS[language]
    img = world_view(worlds, 1900)
    # evening light over the whole view
    tint = Image.new("RGBA", (640, 480), (250, 140, 60, 60))
    img.alpha_composite(tint)
    near = objects.walker_frames("near")
    grandma = objects.grandma_frames()
    put(img, near[6], 330, 330)
    c = Canvas(640, 480)
    sign(c, (120, 60, 520, 236), t["bye"], t["thanks"], size=t["bye_size"])
    board_text(c, t["next_time"], ("KAX", "\u2665\u2665\u2665"))
    colours = [(70, 170, 70), (60, 130, 210), (220, 120, 40)]
    for (x, y, w, h, kind), col in zip(LINKS, colours):
        link_button(c, x, y, w, h, kind, t[kind], col)
    img.alpha_composite(c.finish())
    save_png(img.convert("RGB"), f"{out_dir}/SplashQuit.png")
