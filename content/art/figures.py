# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's figures, drawn facing the viewer so one walk cycle serves both directions.

Every figure is drawn in units u (a 64-unit tall person) around its hot spot, the middle of the
ground line between its feet.
"""

import math

from PIL import Image

from kaxart import OUTLINE, Canvas, shade

SKIN = (250, 204, 160)
SHOE = (70, 44, 32)
WHITE = (252, 250, 244)
BLACK = (30, 26, 30)
NET = (236, 214, 150)


class Pose:
    def __init__(self, **kw):
        self.lift = (0.0, 0.0)        # left, right foot lift 0..1
        self.hands = ((-13, -24), (13, -24))  # hand positions in units, relative to hot spot
        self.bob = 0.0                # body raise in units
        self.sway = 0.0               # body shift in units
        self.eyes = "open"            # open, wide, x, shut, look
        self.mouth = "grin"           # grin, o, wobble, smile, open
        self.hat = 0.0                # hat lift in units (struck)
        self.hat_tilt = 0.0
        self.angle = 0.0              # whole figure rotation, degrees
        self.net = False
        self.stars = False
        self.hair_up = False
        self.__dict__.update(kw)


class Costume:
    def __init__(self, **kw):
        self.shirt = (60, 110, 200)
        self.stripe = WHITE
        self.pants = (60, 60, 80)
        self.hat = "cap"             # cap, bowler, bun, bow, none
        self.hat_colour = BLACK
        self.mask = True
        self.stubble = True
        self.dress = None            # colour of a dress instead of trousers
        self.hair = None
        self.glasses = False
        self.bag = None
        self.moustache = False
        self.belly = 0.0
        self.__dict__.update(kw)


def _trap_slices(top_y, bot_y, top_hw, bot_hw, cx, y0, y1):
    """Polygon of the horizontal slice y0..y1 of a symmetric trapezoid."""
    def hw(y):
        t = (y - top_y) / (bot_y - top_y)
        return top_hw + (bot_hw - top_hw) * t
    return [(cx - hw(y0), y0), (cx + hw(y0), y0), (cx + hw(y1), y1), (cx - hw(y1), y1)]


def person(c, hx, hy, u, costume, pose, lw=None):
    """Draws a person on canvas c with the hot spot at (hx, hy)."""
    lw = lw if lw is not None else max(0.7, 0.9 * u)
    X = lambda x: hx + (x + pose.sway) * u
    Y = lambda y: hy + (y - pose.bob) * u
    Yf = lambda y: hy + y * u  # feet stay on the ground

    # legs
    if costume.dress is None:
        for side, lift in ((-1, pose.lift[0]), (1, pose.lift[1])):
            hip = (X(side * 4.5), Y(-20))
            foot = (hx + side * 5.5 * u + pose.sway * u * 0.3, Yf(-1.5 - 7 * lift))
            knee = (hx + side * (5.5 + 2.5 * lift) * u + pose.sway * u * 0.6,
                    (hip[1] + foot[1]) / 2 - 2 * lift * u)
            c.limb([hip, knee, foot], costume.pants, 6.5 * u, ow=lw)
            c.ellipse((foot[0] - 4 * u + side * 1.2 * u, foot[1] - 2 * u, foot[0] + 4 * u + side * 1.2 * u,
                       foot[1] + 2.3 * u), SHOE, width=lw)
    else:
        for side, lift in ((-1, pose.lift[0]), (1, pose.lift[1])):
            foot = (hx + side * 4.5 * u, Yf(-1.5 - 5 * lift))
            c.limb([(foot[0], Y(-14)), foot], SKIN, 3.2 * u, ow=lw)
            c.ellipse((foot[0] - 3.5 * u + side * u, foot[1] - 1.8 * u, foot[0] + 3.5 * u + side * u,
                       foot[1] + 2 * u), SHOE, width=lw)

    # torso
    sh_y, waist_y = -41, -19
    if costume.dress is not None:
        body = [(X(-8), Y(sh_y)), (X(8), Y(sh_y)), (X(10), Y(-30)), (X(15), Y(-11)),
                (X(-15), Y(-11)), (X(-10), Y(-30))]
        c.poly(body, costume.dress, width=lw)
        c.poly([(X(-14.2), Y(-13.5)), (X(14.2), Y(-13.5)), (X(15), Y(-11)), (X(-15), Y(-11))],
               shade(costume.dress, 0.78), outline=None)
        if costume.stripe:
            for k in range(3):
                yy = -28 + k * 5
                c.line([(X(-11 - k * 1.2), Y(yy)), (X(11 + k * 1.2), Y(yy))], costume.stripe, 1.1 * u)
    else:
        b = costume.belly
        body = [(X(-9), Y(sh_y)), (X(9), Y(sh_y)), (X(9.5 + b), Y(-30)), (X(7.5 + b * 0.6), Y(waist_y)),
                (X(-7.5 - b * 0.6), Y(waist_y)), (X(-9.5 - b), Y(-30))]
        c.poly(body, costume.shirt, width=lw)
        if costume.stripe:
            for k in range(4):
                y0 = sh_y + 3.5 + k * 5.5
                y1 = y0 + 2.6
                c.poly(_trap_slices(Y(sh_y), Y(waist_y), 9.6 * u + b * u * 0.5, 7.5 * u + b * u * 0.5,
                                    X(0), Y(y0), Y(y1)), costume.stripe, outline=None)
        c.rect((X(-7.6 - b * 0.6), Y(-21.5), X(7.6 + b * 0.6), Y(-19)), shade(costume.pants, 0.7), width=lw * 0.6)
    # arms
    for side, hand in ((-1, pose.hands[0]), (1, pose.hands[1])):
        sh = (X(side * 8.5), Y(sh_y + 2.5))
        hd = (X(hand[0]), Y(hand[1]))
        el = ((sh[0] + hd[0]) / 2 + side * 2.5 * u, (sh[1] + hd[1]) / 2 + 1.5 * u)
        sleeve = costume.dress if costume.dress is not None else costume.shirt
        c.limb([sh, el, hd], sleeve, 5 * u, ow=lw)
        c.circle(hd[0], hd[1], 2.8 * u, SKIN, width=lw)
    if costume.bag is not None:
        bx, by = X(pose.hands[1][0]), Y(pose.hands[1][1])
        c.line([(bx - 2.5 * u, by + 4 * u), (bx, by), (bx + 2.5 * u, by + 4 * u)], OUTLINE, 1.0 * u)
        c.rect((bx - 4.5 * u, by + 3.5 * u, bx + 4.5 * u, by + 10 * u), costume.bag, width=lw)
        c.line([(bx - 4.5 * u, by + 5.5 * u), (bx + 4.5 * u, by + 5.5 * u)], shade(costume.bag, 0.7), 0.8 * u)

    head(c, X(0), Y(-51), u, costume, pose, lw)
    if pose.stars:
        for k in range(3):
            a = k * 2.1 + 0.4
            star(c, X(math.cos(a) * 12), Y(-63 + math.sin(a) * 3), 2.6 * u, lw)
    if pose.net:
        net_over(c, X(0), Y(-34), 17 * u, 27 * u, u, lw)


def head(c, cx, cy, u, costume, pose, lw):
    r = 9 * u
    if costume.hair is not None and costume.hat == "bun":
        c.circle(cx, cy - r * 1.05, r * 0.55, costume.hair, width=lw)
    c.circle(cx, cy, r, SKIN, width=lw)
    # ears
    for side in (-1, 1):
        c.circle(cx + side * r * 0.98, cy + 0.5 * u, 2.2 * u, SKIN, width=lw * 0.8)
    c.circle(cx, cy, r - 0.1, SKIN, outline=None)
    if costume.stubble:
        c.ellipse((cx - 6.5 * u, cy + 1.5 * u, cx + 6.5 * u, cy + 8.8 * u), (214, 176, 150), outline=None)
    if costume.hair is not None:
        if costume.hat == "bun":
            c.poly([(cx - r, cy - 1 * u), (cx - r * 0.7, cy - r * 0.8), (cx, cy - r * 1.02),
                    (cx + r * 0.7, cy - r * 0.8), (cx + r, cy - 1 * u), (cx + r * 0.55, cy - r * 0.45),
                    (cx, cy - r * 0.62), (cx - r * 0.55, cy - r * 0.45)], costume.hair, width=lw * 0.7)
        else:
            c.poly([(cx - r * 1.05, cy + 2 * u), (cx - r, cy - r * 0.6), (cx, cy - r * 1.08),
                    (cx + r, cy - r * 0.6), (cx + r * 1.05, cy + 2 * u), (cx + r * 0.6, cy - r * 0.3),
                    (cx, cy - r * 0.55), (cx - r * 0.6, cy - r * 0.3)], costume.hair, width=lw * 0.7)
        if pose.hair_up:
            for k in range(-2, 3):
                c.line([(cx + k * 2.5 * u, cy - r * 0.9), (cx + k * 4 * u, cy - r * 1.6)], costume.hair, 1.4 * u)
    # eye mask
    ey = cy - 1.0 * u
    if costume.mask:
        c.poly([(cx - r * 1.0, ey - 2.4 * u), (cx + r * 1.0, ey - 2.4 * u), (cx + r * 1.0, ey + 2.6 * u),
                (cx - r * 1.0, ey + 2.6 * u)], BLACK, outline=None)
        for side in (-1, 1):
            c.line([(cx + side * r, ey), (cx + side * (r + 3.5 * u), ey + side * 0.0 + 2.5 * u)], BLACK, 1.2 * u)
    eyes(c, cx, ey, u, pose.eyes, lw)
    if costume.glasses:
        for side in (-1, 1):
            c.ellipse((cx + side * 3.4 * u - 3 * u, ey - 2.7 * u, cx + side * 3.4 * u + 3 * u, ey + 2.7 * u),
                      None, outline=None)
            c.draw.ellipse(_sbox(c, cx + side * 3.4 * u - 3.1 * u, ey - 2.8 * u, cx + side * 3.4 * u + 3.1 * u,
                                 ey + 2.8 * u), outline=OUTLINE, width=max(1, int(0.8 * u * c.s)))
        c.line([(cx - 0.6 * u, ey), (cx + 0.6 * u, ey)], OUTLINE, 0.8 * u)
    # nose
    c.ellipse((cx - 2 * u, cy + 0.5 * u, cx + 2 * u, cy + 3.8 * u), shade(SKIN, 0.88), width=lw * 0.6)
    if costume.moustache:
        c.poly([(cx - 6 * u, cy + 5.5 * u), (cx - 2.5 * u, cy + 3.6 * u), (cx, cy + 4.3 * u),
                (cx + 2.5 * u, cy + 3.6 * u), (cx + 6 * u, cy + 5.5 * u), (cx + 2.5 * u, cy + 5.2 * u),
                (cx, cy + 5.6 * u), (cx - 2.5 * u, cy + 5.2 * u)], BLACK, outline=None)
    mouth(c, cx, cy + 6.2 * u, u, pose.mouth)
    hat(c, cx, cy, r, u, costume, pose, lw)


def _sbox(c, x0, y0, x1, y1):
    s = c.s
    return (x0 * s, y0 * s, x1 * s, y1 * s)


def eyes(c, cx, ey, u, kind, lw):
    for side in (-1, 1):
        ex = cx + side * 3.4 * u
        if kind == "x":
            d = 1.7 * u
            c.line([(ex - d, ey - d), (ex + d, ey + d)], OUTLINE, 1.0 * u)
            c.line([(ex - d, ey + d), (ex + d, ey - d)], OUTLINE, 1.0 * u)
        elif kind == "shut":
            c.line([(ex - 1.8 * u, ey + 0.3 * u), (ex, ey - 0.6 * u), (ex + 1.8 * u, ey + 0.3 * u)], OUTLINE, 0.9 * u)
        else:
            rr = 2.3 * u if kind == "wide" else 1.9 * u
            c.ellipse((ex - rr * 0.85, ey - rr, ex + rr * 0.85, ey + rr), WHITE, width=max(0.35, lw * 0.5))
            px = ex + (0.6 * u * side if kind == "look" else 0)
            pr = 0.7 * u if kind == "wide" else 0.95 * u
            c.circle(px, ey + 0.2 * u, pr, BLACK, outline=None)


def mouth(c, cx, my, u, kind):
    red = (170, 50, 50)
    if kind == "grin":
        c.poly([(cx - 3.5 * u, my - 0.8 * u), (cx + 3.5 * u, my - 0.8 * u), (cx + 2 * u, my + 1.4 * u),
                (cx - 2 * u, my + 1.4 * u)], WHITE, width=0.5 * u)
    elif kind == "smile":
        c.line([(cx - 3 * u, my - 0.6 * u), (cx, my + 1 * u), (cx + 3 * u, my - 0.6 * u)], OUTLINE, 0.9 * u)
    elif kind == "o":
        c.ellipse((cx - 1.6 * u, my - 1.2 * u, cx + 1.6 * u, my + 2.2 * u), red, width=0.6 * u)
    elif kind == "open":
        c.ellipse((cx - 2.8 * u, my - 1.4 * u, cx + 2.8 * u, my + 2.6 * u), red, width=0.6 * u)
    elif kind == "wobble":
        c.line([(cx - 3 * u, my), (cx - 1.5 * u, my - 0.8 * u), (cx, my), (cx + 1.5 * u, my - 0.8 * u),
                (cx + 3 * u, my)], OUTLINE, 0.8 * u)
        c.ellipse((cx + 0.6 * u, my - 0.1 * u, cx + 2.4 * u, my + 2.8 * u), (220, 90, 110), width=0.4 * u)


def hat(c, cx, cy, r, u, costume, pose, lw):
    kind = costume.hat
    hy = cy - pose.hat * u
    col = costume.hat_colour
    t = math.radians(pose.hat_tilt)
    def rot(px, py):
        dx, dy = px - cx, py - hy
        return (cx + dx * math.cos(t) - dy * math.sin(t), hy + dx * math.sin(t) + dy * math.cos(t))
    if kind == "cap":
        c.poly([rot(cx - r * 1.02, hy - r * 0.25), rot(cx - r * 0.8, hy - r * 0.95), rot(cx, hy - r * 1.18),
                rot(cx + r * 0.8, hy - r * 0.95), rot(cx + r * 1.02, hy - r * 0.25)], col, width=lw)
        c.poly([rot(cx - r * 1.15, hy - r * 0.32), rot(cx + r * 1.15, hy - r * 0.32),
                rot(cx + r * 1.25, hy - r * 0.05), rot(cx - r * 1.25, hy - r * 0.05)], shade(col, 1.35), width=lw)
        c.circle(*rot(cx, hy - r * 1.2), 1.3 * u, shade(col, 1.6), width=lw * 0.6)
    elif kind == "bowler":
        c.poly([rot(cx - r * 1.45, hy - r * 0.42), rot(cx + r * 1.45, hy - r * 0.42), rot(cx + r * 1.3, hy - r * 0.62),
                rot(cx - r * 1.3, hy - r * 0.62)], col, width=lw)
        c.poly([rot(cx - r * 0.85, hy - r * 0.55), rot(cx - r * 0.8, hy - r * 1.3), rot(cx - r * 0.35, hy - r * 1.62),
                rot(cx + r * 0.35, hy - r * 1.62), rot(cx + r * 0.8, hy - r * 1.3), rot(cx + r * 0.85, hy - r * 0.55)],
               col, width=lw)
        c.poly([rot(cx - r * 0.84, hy - r * 0.72), rot(cx + r * 0.84, hy - r * 0.72), rot(cx + r * 0.83, hy - r * 0.88),
                rot(cx - r * 0.83, hy - r * 0.88)], (200, 60, 60), outline=None)
    elif kind == "bow":
        for side in (-1, 1):
            c.poly([rot(cx, hy - r * 0.95), rot(cx + side * r * 0.75, hy - r * 1.4),
                    rot(cx + side * r * 0.8, hy - r * 0.7)], col, width=lw * 0.8)
        c.circle(*rot(cx, hy - r * 0.98), 1.6 * u, shade(col, 0.8), width=lw * 0.6)


def star(c, cx, cy, r, lw):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.poly(pts, (255, 226, 60), width=max(0.5, lw * 0.6))


def net_over(c, cx, cy, rx, ry, u, lw, step=None):
    """A catching net thrown over a figure: a mesh of cords inside an ellipse with a knotted rim,
    open enough that the caught figure shows through."""
    s = c.s
    mesh = Canvas(c.width, c.height, scale=s)
    step = step if step is not None else max(4.5, 6.5 * u)
    k = -int(2 * ry / step) - 2
    while k <= int(2 * ry / step) + 2:
        x0 = cx + k * step
        mesh.line([(x0 - ry, cy - ry), (x0 + ry, cy + ry)], shade(NET, 0.7), max(0.8, 0.8 * u), round_ends=False)
        mesh.line([(x0 + ry, cy - ry), (x0 - ry, cy + ry)], shade(NET, 0.7), max(0.8, 0.8 * u), round_ends=False)
        k += 1
    clip = Image.new("L", mesh.image.size, 0)
    from PIL import ImageDraw
    ImageDraw.Draw(clip).ellipse(_sbox(c, cx - rx, cy - ry, cx + rx, cy + ry), fill=255)
    a = mesh.image.getchannel("A")
    from PIL import ImageChops
    mesh.image.putalpha(ImageChops.multiply(a, clip))
    c.image.alpha_composite(mesh.image)
    c.draw.ellipse(_sbox(c, cx - rx, cy - ry, cx + rx, cy + ry), outline=(120, 86, 50, 255),
                   width=max(1, int(1.6 * u * s)))
    for k in range(10):
        a = k * math.pi / 5
        c.circle(cx + rx * math.cos(a), cy + ry * math.sin(a), 1.1 * u, (200, 160, 90), width=lw * 0.5)


def dog(c, hx, hy, u, pose, lw=None):
    """A friendly spotted dog sitting and facing the viewer; hot spot under its paws."""
    lw = lw if lw is not None else max(0.7, 0.9 * u)
    body = (236, 226, 206)
    spot = (120, 80, 50)
    X = lambda x: hx + x * u
    Y = lambda y: hy + (y - pose.bob) * u
    # tail
    ta = math.radians(pose.tail)
    tx, ty = X(10), Y(-6)
    c.limb([(tx, ty), (tx + 9 * u * math.cos(ta), ty - 9 * u * math.sin(ta))], body, 3.5 * u, ow=lw)
    # body
    c.poly([(X(-8), Y(-28)), (X(8), Y(-28)), (X(13), Y(-8)), (X(12), Y(-1)), (X(-12), Y(-1)),
            (X(-13), Y(-8))], body, width=lw)
    c.ellipse((X(2), Y(-22), X(9), Y(-14)), spot, outline=None)
    # hind legs and paws
    for side in (-1, 1):
        c.ellipse((X(side * 13 - 6), Y(-12), X(side * 13 + 6), Y(0)), body, width=lw)
        c.ellipse((X(side * 4.5 - 3.5), Y(-4), X(side * 4.5 + 3.5), Y(0.5)), body, width=lw)
    c.line([(X(-7), Y(-17)), (X(-7), Y(-4))], OUTLINE, 0.8 * u)
    c.line([(X(7), Y(-17)), (X(7), Y(-4))], OUTLINE, 0.8 * u)
    # collar and tag
    c.poly([(X(-8.5), Y(-29)), (X(8.5), Y(-29)), (X(8.2), Y(-26)), (X(-8.2), Y(-26))], (210, 40, 40), width=lw * 0.7)
    c.circle(X(0), Y(-24.5), 1.8 * u, (250, 210, 60), width=lw * 0.6)
    # head
    hcx, hcy = X(pose.head_x), Y(-38 + pose.head_y)
    for side in (-1, 1):
        e = pose.ears
        c.poly([(hcx + side * 6 * u, hcy - 6 * u), (hcx + side * (13 + e * 2) * u, hcy - (3 + e * 6) * u),
                (hcx + side * 12 * u, hcy + 6 * u - e * 4 * u), (hcx + side * 7 * u, hcy + 3 * u)],
               spot, width=lw)
    c.ellipse((hcx - 9 * u, hcy - 9 * u, hcx + 9 * u, hcy + 8 * u), body, width=lw)
    c.ellipse((hcx + 1 * u, hcy - 7 * u, hcx + 7 * u, hcy - 1 * u), spot, outline=None)
    c.ellipse((hcx - 5 * u, hcy + 1 * u, hcx + 5 * u, hcy + 8.5 * u), (250, 244, 232), width=lw * 0.6)
    c.ellipse((hcx - 2.2 * u, hcy + 0.8 * u, hcx + 2.2 * u, hcy + 3.6 * u), BLACK, outline=None)
    eyes(c, hcx, hcy - 3 * u, u * 0.95, pose.eyes, lw)
    if pose.mouth == "tongue":
        c.ellipse((hcx - 1.8 * u, hcy + 5 * u, hcx + 1.8 * u, hcy + 10 * u), (230, 90, 110), width=lw * 0.5)
        c.line([(hcx - 3 * u, hcy + 5.5 * u), (hcx, hcy + 6.5 * u), (hcx + 3 * u, hcy + 5.5 * u)], OUTLINE, 0.8 * u)
    elif pose.mouth == "open":
        c.ellipse((hcx - 2.6 * u, hcy + 4.5 * u, hcx + 2.6 * u, hcy + 8.5 * u), (150, 40, 50), width=lw * 0.5)
    else:
        c.line([(hcx - 3 * u, hcy + 5.5 * u), (hcx, hcy + 6.5 * u), (hcx + 3 * u, hcy + 5.5 * u)], OUTLINE, 0.8 * u)
    if pose.stars:
        for k in range(3):
            a = k * 2.1 + 0.4
            star(c, hcx + math.cos(a) * 12 * u, hcy - 12 * u + math.sin(a) * 3 * u, 2.6 * u, lw)
    if pose.net:
        net_over(c, X(0), Y(-22), 17 * u, 22 * u, u, lw)


class DogPose:
    def __init__(self, **kw):
        self.bob = 0.0
        self.tail = 40.0
        self.head_x = 0.0
        self.head_y = 0.0
        self.ears = 0.0
        self.eyes = "open"
        self.mouth = "tongue"
        self.stars = False
        self.net = False
        self.angle = 0.0
        self.__dict__.update(kw)


def balloon(c, x, y, top_x, top_y, u, colour, lw):
    """A balloon on a string from the hand (x, y) to the balloon's knot at (top_x, top_y)."""
    c.line([(x, y), ((x + top_x) / 2 + 2 * u, (y + top_y) / 2), (top_x, top_y)], OUTLINE, 0.8 * u, round_ends=False)
    c.ellipse((top_x - 9 * u, top_y - 22 * u, top_x + 9 * u, top_y - 1 * u), colour, width=lw)
    c.poly([(top_x - 1.5 * u, top_y + 1.2 * u), (top_x + 1.5 * u, top_y + 1.2 * u), (top_x, top_y - 1.5 * u)],
           shade(colour, 0.8), width=lw * 0.6)
    c.ellipse((top_x - 5.5 * u, top_y - 18.5 * u, top_x - 2 * u, top_y - 12 * u), shade(colour, 1.55), outline=None)


def render(draw_fn, size_u, u, angle=0.0, hot=(0.5, 0.78)):
    """Draws one figure on its own canvas; returns (picture, hotX, hotY) after rotating it about the
    hot spot by angle degrees (counter-clockwise)."""
    w = int(size_u[0] * u) + 8
    h = int(size_u[1] * u) + 8
    c = Canvas(w, h)
    hx, hy = w * hot[0], h * hot[1]
    draw_fn(c, hx, hy)
    if angle:
        c.image = c.image.rotate(angle, resample=Image.BICUBIC, center=(hx * c.s, hy * c.s))
    img = c.finish()
    return img, int(round(hx)), int(round(hy))
