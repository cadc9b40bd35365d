# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""SpriteObjs (the walkers and the three penalty characters), GameLetters and GamePanel."""

import math

from PIL import Image

import figures as F
from kaxart import OUTLINE, Canvas, save_png, shade, sprite_sheet, write_spr

# The twelve letters: 0 to 5 carry things one is glad to be rid of, 6 to 11 things one likes.
LETTERS = "SLMKAR" + "BFGEHT"

WALKERS = {
    # name: (unit size, costume)
    "far": (0.52, F.Costume(shirt=(214, 58, 48), stripe=(250, 238, 220), pants=(54, 70, 130),
                            hat_colour=(40, 140, 70), stubble=False)),
    "middle": (1.0, F.Costume(shirt=(46, 96, 190), stripe=(244, 244, 236), pants=(58, 54, 70),
                              hat_colour=(36, 32, 40))),
    "near": (1.9, F.Costume(shirt=(122, 72, 150), stripe=(196, 168, 222), pants=(70, 66, 80), hat="bowler",
                            hat_colour=(50, 44, 52), moustache=True, belly=2.0)),
}


def walk_pose(phase):
    s = -1 + 2 * phase / 3
    return F.Pose(lift=(max(0.0, -s), max(0.0, s)), bob=(1 - abs(s)) * 0.8, sway=s * 0.8,
                  hands=((-12 - 2 * max(0, s), -23 - 9 * max(0, s)), (12 + 2 * max(0, -s), -23 - 9 * max(0, -s))),
                  eyes="look" if phase in (1, 2) else "open")


def walker_frames(kind):
    u, costume = WALKERS[kind]
    poses = [walk_pose(p) for p in range(4)]
    poses.append(F.Pose(net=True, eyes="wide", mouth="o", hands=((-6, -30), (6, -30)), hat=2, hat_tilt=-10))  # 4
    poses.append(F.Pose(eyes="x", mouth="wobble", stars=True, hands=((-13, -16), (13, -16)), lift=(0.3, 0.0),
                        hat=3, hat_tilt=25, angle=16))  # 5
    poses.append(F.Pose(eyes="wide", mouth="o", hands=((-14, -62), (14, -62)), hat=9, hat_tilt=18, bob=2))  # 6
    poses.append(F.Pose(eyes="x", mouth="open", hands=((-19, -46), (19, -44)), hat=15, hat_tilt=-28,
                        lift=(0.6, 0.0), bob=1))  # 7
    out = []
    for pose in poses:
        out.append(F.render(lambda c, hx, hy, p=pose: F.person(c, hx, hy, u, costume, p), (56, 96), u,
                            angle=pose.angle, hot=(0.5, 0.9)))
    return out


GRANDMA = F.Costume(dress=(128, 78, 160), stripe=(224, 200, 236), hat="bun", hair=(226, 226, 232), mask=False,
                    stubble=False, glasses=True, bag=(150, 90, 50))
GIRL = F.Costume(dress=(240, 130, 40), stripe=(255, 236, 170), hat="bow", hat_colour=(240, 100, 170),
                 hair=(150, 84, 40), mask=False, stubble=False)


def grandma_frames():
    u = 1.1
    idle = dict(hands=((-5, -28), (7, -27)), mouth="smile")
    poses = {
        16: F.Pose(**idle),
        17: F.Pose(hands=((-14, -58), (15, -50)), eyes="wide", mouth="o", hair_up=True, bob=1),
        18: F.Pose(hands=((-15, -54), (7, -27)), eyes="open", mouth="open"),
        19: F.Pose(hands=((-16, -44), (7, -27)), eyes="shut", mouth="smile"),
        20: F.Pose(hands=((-18, -57), (7, -27)), eyes="shut", mouth="grin"),
        21: F.Pose(hands=((-6, -31), (6, -31)), eyes="wide", mouth="o", net=True),
    }
    return {n: F.render(lambda c, hx, hy, p=p: F.person(c, hx, hy, u, GRANDMA, p), (56, 96), u, hot=(0.5, 0.9))
            for n, p in poses.items()}


def girl_frames():
    u = 1.45
    red = (226, 40, 56)
    def draw(c, hx, hy, pose, balloon_dy, holds=True):
        F.person(c, hx, hy, u, GIRL, pose)
        if holds:
            hxp = hx + (pose.hands[1][0] + pose.sway) * u
            hyp = hy + (pose.hands[1][1] - pose.bob) * u
            F.balloon(c, hxp, hyp - 2 * u, hx + 20 * u, hy - (78 + balloon_dy) * u, u, red, max(0.7, 0.9 * u))
    poses = {
        22: (F.Pose(hands=((-12, -24), (14, -38)), bob=-1, mouth="smile"), -2),
        23: (F.Pose(hands=((-12, -24), (14, -40)), mouth="smile"), 0),
        24: (F.Pose(hands=((-14, -30), (14, -43)), bob=3, lift=(0.4, 0.4), mouth="grin", eyes="shut"), 3),
        25: (F.Pose(hands=((-15, -56), (15, -56)), eyes="wide", mouth="open", hair_up=True), None),
        26: (F.Pose(hands=((-6, -31), (6, -31)), eyes="wide", mouth="o", net=True), None),
    }
    out = {}
    for n, (pose, dy) in poses.items():
        out[n] = F.render(lambda c, hx, hy, p=pose, d=dy: draw(c, hx, hy, p, d or 0, d is not None),
                          (70, 110), u, hot=(0.42, 0.92))
    # the balloon flies off when she is hit: drawn above her open hands
    return out


def dog_frames():
    u = 1.8
    poses = {
        27: F.DogPose(tail=40),
        28: F.DogPose(tail=75, ears=0.3, head_x=-1),
        29: F.DogPose(tail=110, ears=0.5, head_x=1, eyes="shut"),
        30: F.DogPose(net=True, eyes="wide", mouth="open", ears=0.8, tail=-20),
        31: F.DogPose(eyes="wide", mouth="open", ears=1.0, tail=150, head_y=-2, bob=1),
        32: F.DogPose(eyes="x", mouth="open", ears=-0.4, tail=-30, stars=True, head_x=2, head_y=1),
    }
    return {n: F.render(lambda c, hx, hy, p=p: F.dog(c, hx, hy, u, p), (48, 70), u, hot=(0.5, 0.92))
            for n, p in poses.items()}


def build_objs(out_dir):
    frames = [None] * 41
    for i, f in enumerate(walker_frames("middle")):
        frames[i] = f
    for i, f in enumerate(walker_frames("far")):
        frames[8 + i] = f
    for n, f in {**grandma_frames(), **girl_frames(), **dog_frames()}.items():
        frames[n] = f
    for i, f in enumerate(walker_frames("near")):
        frames[33 + i] = f
    sheet, recs = sprite_sheet(frames, 1024)
    save_png(sheet, f"{out_dir}/SpriteObjs.png")
    write_spr(f"{out_dir}/SpriteObjs.spr", recs)


def letter(ch, bad, angle):
    """A letter plaque hanging from a rope; hot spot at the rope's top."""
    w, h = 110, 196
    c = Canvas(w, h)
    hx, hy = w / 2, 2
    rope = (190, 150, 96)
    c.limb([(hx, hy), (hx, hy + 112)], rope, 2.2, ow=0.9)
    for k in range(12):
        y = hy + 6 + k * 9
        c.line([(hx - 1, y), (hx + 1, y + 3)], shade(rope, 0.7), 0.8)
    cy = hy + 146
    if bad:
        face, rim, deco = (92, 98, 150), (58, 58, 100), (250, 220, 70)
    else:
        face, rim, deco = (252, 196, 60), (210, 110, 40), (236, 60, 90)
    c.circle(hx, cy, 37, rim, width=1.6)
    c.circle(hx, cy, 31, face, width=1.2)
    c.circle(hx - 9, cy - 12, 9, shade(face, 1.3), outline=None)
    c.circle(hx, cy - 36, 5, (200, 200, 210), width=1.2)
    c.text((hx, cy + 2), ch, "DejaVuSerif-Bold.ttf", 44, (255, 255, 255) if bad else (120, 40, 20),
           stroke=2.2, stroke_fill=OUTLINE)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        px, py = hx + 34 * math.cos(a), cy + 34 * math.sin(a)
        if bad:
            F.star(c, px, py, 3.2, 0.6) if k % 2 else c.circle(px, py, 1.8, deco, width=0.6)
        else:
            heart(c, px, py, 3.4, deco)
    if angle:
        c.image = c.image.rotate(angle, resample=Image.BICUBIC, center=(hx * c.s, hy * c.s))
    return c.finish(), int(hx), int(hy)


def heart(c, x, y, r, colour):
    c.poly([(x, y + r), (x - r, y - r * 0.1), (x - r * 0.95, y - r * 0.75), (x - r * 0.45, y - r * 1.0),
            (x, y - r * 0.55), (x + r * 0.45, y - r * 1.0), (x + r * 0.95, y - r * 0.75), (x + r, y - r * 0.1)],
           colour, width=0.6)


def build_letters(out_dir):
    frames = []
    for k, ch in enumerate(LETTERS):
        for a in (-7, 0, 7):
            frames.append(letter(ch, k < 6, a))
    sheet, recs = sprite_sheet(frames, 1024)
    save_png(sheet, f"{out_dir}/GameLetters.png")
    write_spr(f"{out_dir}/GameLetters.spr", recs)


def cartridge():
    c = Canvas(24, 46)
    cx = 12
    c.rect((cx - 7, 6, cx + 7, 34), (206, 40, 40), width=1.2)
    c.rect((cx - 7, 8, cx - 3, 32), (240, 100, 90), outline=None)
    for y in (12, 16, 20, 24, 28):
        c.line([(cx - 6, y), (cx + 6, y)], (170, 30, 36), 0.7)
    c.rect((cx - 7.5, 32, cx + 7.5, 42), (232, 186, 70), width=1.2)
    c.rect((cx - 7, 33, cx - 4, 41), (252, 230, 150), outline=None)
    c.rect((cx - 8.5, 40, cx + 8.5, 43.5), (190, 140, 50), width=1.0)
    c.ellipse((cx - 7, 3.5, cx + 7, 8.5), (180, 34, 36), width=1.0)
    return c.finish(), 12, 24


def build_panel(out_dir):
    sheet, recs = sprite_sheet([cartridge()], 64)
    save_png(sheet, f"{out_dir}/GamePanel.png")
    write_spr(f"{out_dir}/GamePanel.spr", recs)
