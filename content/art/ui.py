# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""GameUi (the mouse pointers and the area shot's net) and SpriteMenu (the highscore hub)."""

import math

import numpy as np

import figures as F
from kaxart import OUTLINE, Canvas, save_png, shade, sprite_sheet, write_spr

# --- pointers ------------------------------------------------------------------------------------


def arrow():
    c = Canvas(26, 32)
    hx, hy = 2, 2
    pts = [(0, 0), (0, 21), (5, 16.5), (9, 25), (13, 23.5), (9, 15), (16, 15)]
    c.poly([(hx + x, hy + y) for x, y in pts], (255, 250, 230), width=1.4)
    c.poly([(hx + 1.5, hy + 4), (hx + 1.5, hy + 16), (hx + 5, hy + 12.5)], (255, 214, 90), outline=None)
    return c.finish(), hx, hy


# The crosshair's colours in the order of the setting (settings/Settings.h, CrosshairColour): red, yellow,
# white, cyan. Each keeps the black outline and the white ring under the colour.
CROSSHAIR_COLOURS = [(236, 40, 40), (255, 230, 0), (255, 255, 255), (0, 230, 255)]


def crosshair(red=CROSSHAIR_COLOURS[0]):
    c = Canvas(40, 40)
    h = 20
    s = c.s
    for col, w in ((OUTLINE, 4.2), ((255, 255, 255), 2.2)):
        c.draw.ellipse(((h - 12) * s, (h - 12) * s, (h + 12) * s, (h + 12) * s), outline=col + (255,) if len(col) == 3 else col,
                       width=int(w * s))
    c.draw.ellipse(((h - 12) * s, (h - 12) * s, (h + 12) * s, (h + 12) * s), outline=red + (255,), width=int(1.4 * s))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        a, b = (h + dx * 5, h + dy * 5), (h + dx * 18, h + dy * 18)
        c.line([a, b], OUTLINE, 3.6)
        c.line([a, b], red, 1.6)
    c.circle(h, h, 1.2, red, width=0.8)
    return c.finish(), h, h


def net():
    """The area shot: a round catching net. Its opaque pixels are the shot's footprint."""
    c = Canvas(72, 72)
    h = 36
    r = 31
    F.net_over(c, h, h, r, r, 1.9, 1.0, step=8.0)
    s = c.s
    c.draw.ellipse(((h - r) * s, (h - r) * s, (h + r) * s, (h + r) * s), outline=(90, 60, 30, 255), width=int(3.2 * s))
    c.draw.ellipse(((h - r) * s, (h - r) * s, (h + r) * s, (h + r) * s), outline=(214, 170, 96, 255), width=int(1.6 * s))
    c.circle(h, h, 2, (255, 80, 60), width=0.8)
    return c.finish(), h, h


def hand():
    """The pointer over a link: a gloved hand pointing up-left; hot spot at the fingertip."""
    c = Canvas(30, 34)
    hx, hy = 8, 2
    glove = (255, 252, 244)
    c.limb([(hx, hy + 2), (hx, hy + 15)], glove, 5.5, ow=1.2)
    c.poly([(hx - 3.5, hy + 12), (hx + 13, hy + 11), (hx + 16, hy + 16), (hx + 15, hy + 26), (hx + 4, hy + 28),
            (hx - 4, hy + 20)], glove, width=1.2)
    for k in range(3):
        c.ellipse((hx + 2 + k * 4, hy + 10, hx + 7 + k * 4, hy + 17), glove, width=1.0)
    c.limb([(hx, hy + 2), (hx, hy + 15)], glove, 5.5, outline=None)
    c.poly([(hx - 4, hy + 20), (hx - 7, hy + 15), (hx - 5, hy + 13), (hx - 1, hy + 17)], glove, width=1.0)
    c.rect((hx - 1, hy + 27, hx + 14, hy + 31), (80, 120, 220), width=1.0)
    return c.finish(), hx, hy - 1


def build_ui(out_dir):
    # frame 1 is the red crosshair; 4, 5 and 6 are the other colours
    others = [crosshair(colour) for colour in CROSSHAIR_COLOURS[1:]]
    sheet, recs = sprite_sheet([arrow(), crosshair(), net(), hand()] + others, 256)
    save_png(sheet, f"{out_dir}/GameUi.png")
    write_spr(f"{out_dir}/GameUi.spr", recs)


# --- the highscore hub ---------------------------------------------------------------------------

SANS = "DejaVuSans-Bold.ttf"
SERIF = "DejaVuSerif-Bold.ttf"
BOARD = (34, 46, 86)       # the boards the table and the rules are written on
GOLD = (252, 206, 80)

# screen rectangles of the buttons: (x0, y0, x1, y1)
BUTTONS = {
    "new": (16, 416, 168, 464), "scores": (178, 416, 314, 464), "rules": (324, 416, 440, 464),
    "sound": (450, 416, 540, 464), "quit": (550, 416, 624, 464),
    "up": (592, 86, 620, 114), "down": (592, 386, 620, 414),
    "options": (500, 12, 624, 52), "plaque": (0, 0, 220, 36),
}
BUTTON_COLOURS = {"new": (70, 170, 70), "scores": (220, 120, 40), "rules": (60, 130, 210),
                  "sound": (160, 90, 190), "quit": (200, 60, 60), "up": (220, 120, 40), "down": (220, 120, 40),
                  "options": (40, 150, 150), "plaque": (40, 150, 150)}


def screen_frame(draw_fn, box):
    """A frame placed on the screen by its rectangle: hot spot (0, 0), left and up negative."""
    x0, y0, x1, y1 = box
    c = Canvas(x1 - x0, y1 - y0)
    draw_fn(c, x1 - x0, y1 - y0)
    img = c.finish()
    # keep the full rectangle: buttons are hit by their frame rectangle
    return img, -x0, -y0, (x1 - x0, y1 - y0)


def speaker(c, x, y, on, colour):
    c.poly([(x - 7, y - 4), (x - 3, y - 4), (x + 3, y - 9), (x + 3, y + 9), (x - 3, y + 4), (x - 7, y + 4)],
           colour, width=1.2)
    if on:
        for r in (6, 10):
            c.draw.arc(((x + 1) * c.s - r * c.s, y * c.s - r * c.s, (x + 1) * c.s + r * c.s, y * c.s + r * c.s),
                       -45, 45, fill=OUTLINE, width=int(1.8 * c.s))
    else:
        c.line([(x + 6, y - 5), (x + 14, y + 5)], (220, 40, 40), 2.4)
        c.line([(x + 6, y + 5), (x + 14, y - 5)], (220, 40, 40), 2.4)


# The hub's words in each language.
TEXTS = {
    "de": {"new": "Neues Spiel", "scores": "Bestenliste", "rules": "Regeln", "quit": "Ende", "on": "an",
           "off": "aus", "table": "Bestenliste", "rules_board": "Spielregeln",
           "subtitle": "Die Schießbude im Grünen",
           "welcome": ["90 Sekunden, zwei Waffen, ein ganzes Dorf voller Ganoven.",
                       "Aber Vorsicht: Oma, Lisa und Bello sind tabu!"],
           "start": "Klick auf \u201eNeues Spiel\u201c!",
           "not_placed": "Leider nicht platziert!", "again": "Noch ein Spiel? Dann klappt es bestimmt.",
           "options": "Optionen", "options_board": "Optionen", "pause_board": "Pause"},
    "en": {"new": "New game", "scores": "High scores", "rules": "Rules", "quit": "Quit", "on": "on",
           "off": "off", "table": "High scores", "rules_board": "How to play",
           "subtitle": "The open-air shooting gallery",
           "welcome": ["90 seconds, two weapons and a whole village of crooks.",
                       "But watch out: Grandma, Lisa and Bello are off limits!"],
           "start": "Click \u201cNew game\u201d to start!",
           "not_placed": "Not quite a high score!", "again": "One more go? You'll make it this time!",
           "options": "Options", "options_board": "Options", "pause_board": "Paused"},
}


def button(kind, lit, label=None, sound_on=True, words=TEXTS["de"]):
    box = BUTTONS[kind]
    base = BUTTON_COLOURS[kind]
    def draw(c, w, h):
        col = shade(base, 1.3) if lit else base
        c.rect((2, 4, w - 2, h - 1), shade(base, 0.55), outline=None)
        c.rect((2, 1, w - 2, h - 4), col, width=1.6)
        c.rect((4, 3, w - 4, h * 0.42), shade(col, 1.25), outline=None)
        if lit:
            c.draw.rectangle((0, 0, w * c.s - 1, h * c.s - 1), outline=GOLD + (255,), width=int(2 * c.s))
        if kind in ("up", "down"):
            d = -1 if kind == "up" else 1
            cx, cy = w / 2, h / 2 - 1
            c.poly([(cx - 7, cy - 4 * d), (cx + 7, cy - 4 * d), (cx, cy + 5 * d)], (255, 250, 230), width=1.2)
            return
        if kind == "sound":
            speaker(c, 22, h / 2 - 1, sound_on, (255, 250, 230))
            c.text((w / 2 + 14, h / 2 - 1), words["on"] if sound_on else words["off"], SANS, 15, (255, 250, 230),
                   stroke=1.6)
            return
        if label:
            c.text((w / 2, h / 2 - 1), label, SANS, 15 if len(label) > 6 else 16, (255, 250, 230), stroke=1.6)
    img, l, u, _ = screen_frame(draw, box)
    return img, l, u, True


def backdrop():
    """Frame 21: the hub's whole background, a fairground sunburst under bunting."""
    c = Canvas(640, 480)
    cx, cy = 320, 250
    for k in range(24):
        a0 = k * 2 * math.pi / 24
        a1 = (k + 1) * 2 * math.pi / 24
        col = (92, 176, 232) if k % 2 == 0 else (120, 196, 240)
        c.poly([(cx, cy), (cx + 900 * math.cos(a0), cy + 900 * math.sin(a0)),
                (cx + 900 * math.cos(a1), cy + 900 * math.sin(a1))], col, outline=None)
    c.circle(cx, cy, 60, (255, 232, 120), outline=None)
    # grass and floor boards
    c.poly([(0, 380)] + [(x, 372 + 6 * math.sin(x / 40)) for x in range(0, 641, 10)] + [(640, 480), (0, 480)],
           (110, 186, 76), width=1.6)
    c.rect((-2, 404, 642, 482), (176, 112, 62), width=2)
    c.rect((-2, 404, 642, 410), (206, 146, 86), width=1.4)
    for x in range(0, 640, 80):
        c.line([(x, 411), (x, 480)], (120, 72, 40), 1.2)
    # bunting
    cols = [(230, 50, 50), (250, 200, 50), (70, 160, 230), (80, 180, 80), (240, 120, 200)]
    span = 160
    swag = lambda x: 2 + 22 * math.sin(math.pi * ((x % span) / span))
    pts = [(x, swag(x)) for x in range(0, 641, 4)]
    c.line(pts, OUTLINE, 1.6)
    for k, x in enumerate(range(12, 640, 22)):
        if x % span < 8 or x % span > span - 8:
            continue
        y = swag(x)
        c.poly([(x - 8, y - 1), (x + 8, y + 1), (x + 1, y + 18)], cols[k % len(cols)], width=1.2)
    img = c.finish()
    return img, 0, 0


def board(box, title=None):
    x0, y0, x1, y1 = box
    def draw(c, w, h):
        c.rect((3, 3, w - 3, h - 3), (150, 94, 50), width=2)
        c.rect((11, 11, w - 11, h - 11), BOARD, width=1.6)
        for x, y in ((7, 7), (w - 7, 7), (7, h - 7), (w - 7, h - 7)):
            c.circle(x, y, 2.4, (230, 210, 160), width=0.8)
        if title:
            c.rect((w / 2 - 90, -1, w / 2 + 90, 26), (214, 60, 50), width=1.8)
            c.text((w / 2, 12), title, SERIF, 17, GOLD, stroke=1.6)
    img, l, u, _ = screen_frame(draw, (x0, y0 - (14 if title else 0), x1, y1))
    return img, l, u


def title_banner():
    def draw(c, w, h):
        c.poly([(0, 16), (30, 12), (22, 30), (30, 48), (0, 44)], (170, 40, 40), width=1.6)
        c.poly([(w, 16), (w - 30, 12), (w - 22, 30), (w - 30, 48), (w, 44)], (170, 40, 40), width=1.6)
        c.poly([(24, 4), (w - 24, 4), (w - 24, 48), (24, 48)], (220, 56, 50), width=1.8)
        c.rect((26, 6, w - 26, 16), (236, 96, 80), outline=None)
        c.text((w / 2, 27), "KAX", SERIF, 30, GOLD, stroke=2.2)
        for x in (48, w - 48):
            F.star(c, x, 26, 8, 1.0)
    img, l, u, _ = screen_frame(draw, (200, 8, 440, 60))
    return img, l, u


def start_panel(words):
    """Frame 20: the welcome sign of the start state, with a bandit and Lisa standing by it."""
    import objects
    def draw(c, w, h):
        c.rect((50, 70, w - 50, h - 30), (150, 94, 50), width=2)
        c.rect((60, 80, w - 60, h - 40), BOARD, width=1.6)
        c.text((w / 2, 124), "KAX", SERIF, 64, GOLD, stroke=3.2)
        c.text((w / 2, 176), words["subtitle"], SERIF, 20, (255, 250, 230), stroke=1.6)
        for k, t in enumerate(words["welcome"]):
            c.text((w / 2, 214 + k * 22), t, "DejaVuSans.ttf", 13.5, (230, 236, 250), stroke=0)
        c.text((w / 2, 282), words["start"], SANS, 17, (120, 230, 120), stroke=1.4)
        for x in (120, w - 120):
            F.star(c, x, 124, 14, 1.2)
        u, costume = objects.WALKERS["near"]
        F.person(c, w - 40, h - 4, 1.55, costume, F.Pose(hands=((-15, -52), (13, -22)), eyes="look", mouth="grin"))
        lisa = F.Pose(hands=((-12, -24), (14, -40)), mouth="smile")
        F.person(c, 44, h - 4, 1.3, objects.GIRL, lisa)
        F.balloon(c, 44 + 14 * 1.3, h - 4 - 42 * 1.3, 44 + 20 * 1.3, h - 4 - 78 * 1.3, 1.3, (226, 40, 56), 1.2)
    img, l, u, _ = screen_frame(draw, (40, 52, 600, 402))
    return img, l, u


def not_placed(words):
    def draw(c, w, h):
        c.rect((4, 6, w - 4, h - 4), (214, 60, 50), width=2)
        c.rect((10, 12, w - 10, h - 10), (236, 90, 74), outline=None)
        c.text((w / 2, h / 2 - 12), words["not_placed"], SERIF, 19, GOLD, stroke=1.6)
        c.text((w / 2, h / 2 + 14), words["again"], "DejaVuSans.ttf", 12.5,
               (255, 250, 230), stroke=1.0)
    img, l, u, _ = screen_frame(draw, (160, 206, 480, 286))
    return img, l, u


def build_menu(out_dir, language="de"):
    t = TEXTS[language]
    frames = [None] * 28
    frames[0] = button("scores", True, t["scores"])
    frames[1] = button("scores", False, t["scores"])
    frames[2] = button("down", True)
    frames[3] = button("down", False)
    frames[4] = button("up", True)
    frames[5] = button("up", False)
    frames[6] = button("rules", True, t["rules"])
    frames[7] = button("rules", False, t["rules"])
    frames[8] = button("quit", True, t["quit"])
    frames[9] = button("quit", False, t["quit"])
    frames[10] = button("sound", True, sound_on=False, words=t)
    frames[11] = button("sound", False, sound_on=False, words=t)
    frames[12] = button("sound", True, sound_on=True, words=t)
    frames[13] = button("sound", False, sound_on=True, words=t)
    frames[14] = button("new", True, t["new"])
    frames[15] = button("new", False, t["new"])
    frames[16] = title_banner()
    frames[17] = board((128, 84, 512, 396), t["table"])
    frames[18] = not_placed(t)
    frames[19] = board((36, 80, 628, 404), t["rules_board"])
    frames[20] = start_panel(t)
    frames[21] = backdrop()
    # The options button, the options board, the pause panel's board and an empty button for the
    # labels the game writes itself.
    frames[22] = button("options", True, t["options"])
    frames[23] = button("options", False, t["options"])
    frames[24] = board((36, 80, 628, 404), t["options_board"])
    frames[25] = board((180, 112, 460, 340), t["pause_board"])
    frames[26] = button("plaque", False, "")
    frames[27] = button("plaque", True, "")
    sheet, recs = sprite_sheet(frames, 1024)
    save_png(sheet, f"{out_dir}/SpriteMenu.png")
    write_spr(f"{out_dir}/SpriteMenu.spr", recs)
