# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The five parallax layers: SpriteLayer1 (sky and mountains), SpriteLayer2 (far hills),
SpriteLayer3 (middle ground with the village) and SpriteLayer4 (the booth's foreground frame)."""

import math

import numpy as np
from PIL import Image

import paths as P
import scenery as S
from kaxart import OUTLINE, Canvas, save_png, shade, smooth_noise, world_tiles, write_spr, lerp

LS = 2  # drawing scale of the large layer pictures


def strips(width, count, y0=0, y1=480):
    return [(round(i * width / count), round((i + 1) * width / count), y0, y1) for i in range(count)]


def write_layer(world, tiles, name, out_dir, opaque=False):
    sheet, recs = world_tiles(world, tiles, opaque)
    save_png(sheet, f"{out_dir}/{name}.png")
    write_spr(f"{out_dir}/{name}.spr", recs)


# --- layer 0: sky and far mountains --------------------------------------------------------------

def sky(out_dir):
    W = 1600
    c = Canvas(W, 480, scale=LS)
    top, mid, low = (70, 138, 222), (150, 198, 244), (214, 234, 248)
    for y in range(0, 480, 4):
        t = y / 300
        col = lerp(top, mid, min(1, t)) if t <= 1 else lerp(mid, low, min(1, (y - 300) / 120))
        c.rect((0, y, W, y + 4), col, outline=None)
    # sun with a soft ring
    c.circle(330, 86, 52, (255, 246, 200), outline=None)
    c.circle(330, 86, 40, (255, 226, 90), outline=(236, 170, 50), width=1.5)
    c.circle(318, 74, 12, (255, 244, 170), outline=None)
    for x, y, w in ((120, 60, 120), (620, 110, 160), (880, 50, 110), (1150, 95, 150), (1430, 55, 120),
                    (470, 170, 90), (1320, 180, 100)):
        S.cloud(c, x, y, w)
    # far alpine range: overlapping peaks, snow above the snow line
    rng = np.random.default_rng(17)
    xs = np.arange(W, dtype=np.float64)
    far = np.full(W, 236.0)
    peaks = []
    for px in np.linspace(-40, W + 40, 17):
        px += rng.uniform(-35, 35)
        top = rng.uniform(112, 190)
        slope = rng.uniform(0.75, 1.15)
        peaks.append((px, top, slope))
        far = np.minimum(far, top + slope * np.abs(xs - px) + 8 * smooth_noise(W, int(px) + 99, 30, 2))
    pts = [(x, float(far[x])) for x in range(0, W, 2)] + [(W - 1, float(far[-1]))]
    c.poly(pts + [(W, 482), (0, 482)], (146, 154, 204), outline=None)
    # the sunlit side of each peak
    for px, top, slope in peaks:
        face = [(x, float(far[int(x)])) for x in np.arange(max(0, px - 120), min(W - 1, px), 2)]
        if len(face) < 3:
            continue
        face = [(x, y) for x, y in face if y < 236]
        if len(face) < 3:
            continue
        c.poly(face + [(px + 6, min(240.0, top + 70)), (face[0][0] + 30, 240)], (168, 176, 220), outline=None)
    snow_line = 168.0
    zig = lambda x: snow_line + 7 * math.sin(x / 9.0) + 4 * math.sin(x / 3.7)
    run = []
    for x in range(W):
        if far[x] < zig(x) - 1:
            run.append(x)
        if run and (far[x] >= zig(x) - 1 or x == W - 1):
            if len(run) > 3:
                top_edge = [(xx, float(far[xx])) for xx in run]
                bottom = [(xx, zig(xx)) for xx in reversed(run)]
                c.poly(top_edge + bottom, (248, 250, 255), outline=None)
            run = []
    c.line(pts, (96, 100, 156), 1.6)
    near = 246 + 26 * smooth_noise(W, 11, 180, 3)
    pts = [(x, float(near[x])) for x in range(0, W, 2)] + [(W - 1, float(near[-1]))]
    c.poly(pts + [(W, 482), (0, 482)], (118, 150, 176), outline=None)
    c.line(pts, (80, 106, 140), 1.6)
    haze = 300 + 10 * smooth_noise(W, 13, 90, 2)
    pts = [(x, float(haze[x])) for x in range(0, W, 2)] + [(W - 1, float(haze[-1]))]
    c.poly(pts + [(W, 482), (0, 482)], (128, 170, 150), outline=None)
    c.line(pts, (96, 136, 118), 1.4)
    world = c.finish()
    write_layer(world, strips(W, 20), "SpriteLayer1", out_dir, opaque=True)
    return world


# --- layer 1: the far hills along walker 1's paths ------------------------------------------------

def far_hills(out_dir):
    W = 2400
    c = Canvas(W, 480, scale=LS)
    main = S.envelope(W, [P.LAYER1[0]], 4.0, 2.0, margin=1.0)
    loops = S.envelope(W, P.LAYER1[1:], 1.9, 30.0, margin=1.0)
    crest = np.minimum(main, loops)
    hill = (136, 184, 122)  # a little blue in the green: the hills lie further away
    S.ground(c, crest, hill, (64, 104, 72), line=1.8)
    # ridge shading and fields below the crest
    S.band(c, crest, (14, 60), (124, 174, 112), seed=3)
    S.band(c, np.maximum(crest, main), (40, 70), (172, 196, 122), seed=5, wobble=10)
    S.band(c, np.maximum(crest, main), (64, 100), (116, 164, 104), seed=9, wobble=12)
    S.band(c, np.maximum(crest, main), (96, 150), (152, 186, 114), seed=15, wobble=14)
    # pines on the loop hills' flanks, below the walkers' line
    for k, path in enumerate(P.LAYER1[1:]):
        xs = [p[0] for p in path]
        xm = (min(xs) + max(xs)) / 2
        for j in range(6):
            x = xm + (j - 2.5) * 22
            xi = int(np.clip(x, 0, W - 1))
            y0 = crest[xi] + 16 + (j % 3) * 6
            if y0 < main[xi] - 8:
                S.pine(c, x, y0 + 10, 12 + (j % 3) * 2, leaf=(80, 130, 94), lw=0.9)
    # hedgerows and small trees on the range, kept below the walkers' line
    rng = np.random.default_rng(21)
    for x in range(30, W - 30, 70):
        xi = x + int(rng.integers(-20, 20))
        y = float(crest[xi]) + 26 + rng.uniform(0, 40)
        if rng.uniform() < 0.6:
            S.tree(c, xi, y + 8, 12, leaf=(92, 142, 90), lw=0.9, seed=xi)
        else:
            S.pine(c, xi, y + 8, 14, leaf=(76, 124, 92), lw=0.9)
    # a far village on the range: houses and a church that stand above the crest (walls)
    for x, w, h, roof in ((380, 22, 15, (190, 80, 60)), (405, 18, 12, (170, 90, 70)), (1290, 24, 15, (196, 84, 60)),
                          (1380, 20, 13, (180, 70, 64)), (2280, 22, 14, (196, 84, 60))):
        b = float(crest[x]) + 8
        S.house(c, x, b, w, h, wall=(236, 224, 200), roof=roof, lw=0.9, door=False, chimney=False, windows=1)
    cx = 1345
    b = float(crest[cx]) + 8
    c.rect((cx - 7, b - 44, cx + 7, b), (236, 226, 206), width=0.9)
    c.poly([(cx - 8, b - 44), (cx, b - 66), (cx + 8, b - 44)], (80, 120, 140), width=0.9)
    c.circle(cx, b - 34, 3, (120, 160, 200), width=0.7)
    S.tufts(c, 0, W, lambda x: (crest[int(x)] + 6, 470), 900, 4, (104, 152, 98))
    world = c.finish()
    write_layer(world, strips(W, 30), "SpriteLayer2", out_dir)
    return world, crest


# --- layer 2: the middle ground with the village --------------------------------------------------

def middle(out_dir):
    W = 3200
    c = Canvas(W, 480, scale=LS)
    under = S.envelope(W, [P.LAYER2_UNDER], 4.0, 2.0, margin=1.0)
    main = S.envelope(W, [P.LAYER2_MAIN], 4.0, 2.0, margin=1.0)
    base = np.minimum(under, main)
    hills = S.envelope(W, [P.LAYER2_HILL], 1.25, 60.0, margin=1.0)
    knoll = S.envelope(W, [P.LAYER2_KNOLL], 1.3, 30.0, margin=1.0)
    crest = np.minimum(base, np.minimum(hills, knoll))
    grass = (112, 190, 76)
    line = (44, 94, 40)

    # the big hill and the knoll, drawn first with their own faces
    S.ground(c, crest, grass, line, line=2.0)
    for lo, hi, seed in ((1560, 2060, 31), (2740, 3060, 37)):
        seg = np.arange(lo, hi)
        top = [(x, float(crest[x]) + 6) for x in seg[::2]]
        low = [(x, float(base[x]) + 6) for x in seg[::-2]]
        c.poly(top + low, (124, 200, 86), outline=None)
        high = np.nonzero(base[lo:hi] - crest[lo:hi] > 60)[0]
        a0, a1 = lo + high[0], lo + high[-1]
        S.band(c, crest[a0:a1], (30, 70), (104, 180, 70), x_offset=a0, seed=seed, wobble=8)
    # pines and a bench on the big hill's face
    for x, dy, sz in ((1640, 60, 36), (1700, 120, 44), (1905, 100, 40), (1960, 40, 34), (1760, 190, 30)):
        S.pine(c, x, float(crest[x]) + dy, sz, leaf=(64, 140, 70))
    for x in (1620, 1850, 2000):
        S.tufts(c, x - 40, x + 40, lambda xx: (crest[int(xx)] + 10, base[int(xx)] - 10), 40, x, (80, 150, 56))
    # the meadow in front: shading bands and the lane for the near figures
    S.band(c, base, (10, 40), (104, 180, 70), seed=41, wobble=5)
    lane_top = lambda x: P.LANE_Y - 16 + 4 * math.sin(x / 210.0)
    lane = [(x, lane_top(x)) for x in range(0, W + 1, 8)]
    lane_bot = [(x, P.LANE_Y + 20 + 3 * math.sin(x / 170.0)) for x in range(W, -1, -8)]
    c.poly(lane + lane_bot, (222, 190, 132), outline=None)
    c.line(lane, (150, 118, 70), 1.6)
    c.line(lane_bot[::-1], (150, 118, 70), 1.6)
    rng = np.random.default_rng(5)
    for _ in range(260):
        x = rng.uniform(0, W)
        y = rng.uniform(lane_top(x) + 4, P.LANE_Y + 16)
        c.ellipse((x - 2.5, y - 1.2, x + 2.5, y + 1.2), (196, 162, 108), outline=None)
    S.tufts(c, 0, W, lambda x: (base[int(min(x, W - 1))] + 8, lane_top(x) - 4), 1600, 8, (80, 150, 56))
    S.flowers(c, 0, W, 350, 395, 420, 9)
    S.flowers(c, 0, W, P.LANE_Y + 22, 478, 380, 10)

    # the viaduct on the left: walkers cross its deck and pass under its arches
    deck = [(x, float(np.interp(x, [p[0] for p in P.LAYER2_BRIDGE], [p[1] for p in P.LAYER2_BRIDGE])) + 1)
            for x in range(0, 491, 5)]
    stone, dark = (206, 188, 160), (150, 130, 110)
    piers = [12, 100, 190, 280, 370]
    arch_spring = 188
    for k in range(len(piers)):
        x = piers[k]
        c.rect((x - 12, 120, x + 12, float(under[min(x, W - 1)]) + 6), stone, width=1.6)
        c.rect((x - 12, 120, x - 6, float(under[min(x, W - 1)]) + 5), shade(stone, 1.12), outline=None)
        for yy in range(135, int(under[min(x, W - 1)]), 16):
            c.line([(x - 11, yy), (x + 11, yy)], dark, 0.8)
    spandrel = deck + [(490, 128), (0, 128)]
    c.poly(spandrel, stone, width=1.6)
    for k in range(len(piers) - 1):
        a, b = piers[k] + 12, piers[k + 1] - 12
        mx, r = (a + b) / 2, (b - a) / 2
        arch = [(mx - r, 128)] + [(mx - r * math.cos(t), arch_spring - r * math.sin(t) * 1.1)
                                  for t in np.linspace(0, math.pi, 24)] + [(mx + r, 128)]
        c.poly([(a, 126), (b, 126), (b, arch_spring), *[(mx + r * math.cos(t), arch_spring - r * 1.1 * math.sin(t))
                                                         for t in np.linspace(0, math.pi, 24)], (a, arch_spring)],
               stone, outline=None)
        ring = [(mx - r * math.cos(t), arch_spring - r * 1.1 * math.sin(t)) for t in np.linspace(0, math.pi, 24)]
        c.line(ring, OUTLINE, 1.6)
        for t in np.linspace(0.15, math.pi - 0.15, 7):
            c.line([(mx - r * math.cos(t), arch_spring - r * 1.1 * math.sin(t)),
                    (mx - (r + 7) * math.cos(t), arch_spring - (r * 1.1 + 7) * math.sin(t))], dark, 0.9)
    c.line(deck, OUTLINE, 2.0)
    c.rect((0, 104, 490, 108), shade(stone, 0.8), outline=None)
    c.line([(0, 110), (490, 106)], dark, 0.8)

    # the church at the end of the viaduct hides where the walkers come and go
    cx = 470
    c.rect((cx - 34, 60, cx + 34, 360), (236, 226, 206), width=1.8)
    c.rect((cx - 34, 60, cx - 22, 358), (250, 244, 230), outline=None)
    c.poly([(cx - 40, 62), (cx, -6), (cx + 40, 62)], (80, 130, 150), width=1.8)
    c.poly([(cx - 30, 60), (cx, 4), (cx - 8, 60)], (110, 160, 176), outline=None)
    c.line([(cx, -6), (cx, -20)], OUTLINE, 1.6)
    c.circle(cx, 96, 13, (252, 250, 240), width=1.6)
    c.line([(cx, 96), (cx, 87)], OUTLINE, 1.4)
    c.line([(cx, 96), (cx + 7, 98)], OUTLINE, 1.4)
    for wy in (140, 220):
        c.poly([(cx - 9, wy + 30), (cx - 9, wy + 8), (cx, wy), (cx + 9, wy + 8), (cx + 9, wy + 30)], (110, 150, 200),
               width=1.4)
    c.poly([(cx - 14, 360), (cx - 14, 318), (cx, 304), (cx + 14, 318), (cx + 14, 360)], (130, 80, 50), width=1.6)
    # a tall poplar at the far left covers the other ends of the bridge and the lower path
    S.poplar(c, 20, 300, 190, leaf=(58, 128, 58))

    # village and trees: walls the figures pass behind
    def at(x):
        return float(base[int(x)])
    S.house(c, 640, at(640) + 34, 70, 48, roof=(196, 66, 48), beams=True)
    S.tree(c, 760, at(760) + 30, 62, seed=1)
    S.fence(c, 860, 1010, 0, 22, crest=lambda x: at(x) + 14)
    S.house(c, 1085, at(1085) + 36, 64, 46, wall=(248, 220, 180), roof=(170, 84, 60))
    S.tree(c, 1160, at(1160) + 32, 52, leaf=(84, 160, 64), seed=2)
    S.hedge(c, 1236, 1326, at(1280) - 8, at(1280) + 34)
    S.pine(c, 1450, at(1450) + 32, 70)
    S.tree(c, 1520, at(1520) + 30, 58, seed=3)
    S.house(c, 2080, at(2080) + 36, 76, 50, roof=(204, 80, 52), beams=True)
    S.fence(c, 2240, 2400, 0, 22, crest=lambda x: at(x) + 14)
    S.house(c, 2480, at(2480) + 36, 90, 54, wall=(200, 90, 70), roof=(110, 70, 60))  # the barn
    S.tree(c, 2580, at(2580) + 30, 56, seed=4)
    S.pine(c, 2660, at(2660) + 34, 64)
    # trees on the knoll where its walkers come and go
    S.tree(c, 2840, float(knoll[2840]) + 18, 56, seed=6)
    S.tree(c, 2950, float(knoll[2950]) + 18, 60, leaf=(84, 160, 64), seed=7)
    S.house(c, 3130, at(3130) + 34, 74, 50, roof=(186, 70, 56))
    S.tree(c, 3190, at(3190) + 30, 60, seed=8)
    # near bushes along the lane
    for x in (120, 860, 1380, 1900, 2600, 3050):
        for k in range(3):
            c.circle(x + k * 14 - 14, P.LANE_Y - 26 - (k % 2) * 4, 11, (84, 160, 64), width=1.3)
        for k in range(3):
            c.circle(x + k * 14 - 16, P.LANE_Y - 29 - (k % 2) * 4, 5, (120, 190, 90), outline=None)

    img = c.finish()
    write_layer(img, strips(W, 28), "SpriteLayer3", out_dir)
    return img, crest


# --- layer 4: the booth's frame -------------------------------------------------------------------

# The inside of the word board, left and right; the game centres its words on the middle, 324, and
# takes the smaller word font for a word wider than the board less 6 pixels a side (WordPlaque.h).
WORD_BOARD = (188, 460)
WORD_MARGIN = 6

def booth(out_dir):
    W, H = 640, 480
    c = Canvas(W, H)
    wood, wood_dark = (176, 112, 62), (120, 72, 40)
    # posts
    for x0, x1 in ((0, 26), (614, 640)):
        c.rect((x0 - 2, 40, x1 + 2, 482), wood, width=2)
        c.rect((x0 + 4, 42, x0 + 9, 480), shade(wood, 1.2), outline=None)
        for y in (120, 230, 340):
            c.circle((x0 + x1) / 2, y, 2.5, (90, 80, 80), width=0.8)
    # counter
    c.rect((-2, 438, 642, 482), wood, width=2)
    c.rect((-2, 438, 642, 446), (206, 146, 86), width=1.6)
    for x in range(60, 640, 110):
        c.line([(x, 447), (x, 480)], wood_dark, 1.4)
    c.line([(0, 463), (640, 463)], wood_dark, 1.0)
    # the word board in the counter's middle
    x0, x1 = WORD_BOARD
    c.rect((x0 - 6, 432, x1 + 6, 480), (250, 236, 196), width=2)
    c.rect((x0, 438, x1, 480), (244, 226, 178), outline=None)
    for x in (192, 456):
        c.circle(x, 442, 2.2, (140, 130, 130), width=0.7)
    # awning with scallops
    red, white = (214, 46, 46), (252, 246, 236)
    stripes = 16
    sw = W / stripes
    for k in range(stripes):
        col = red if k % 2 == 0 else white
        x0, x1 = k * sw, (k + 1) * sw
        c.poly([(x0, -2), (x1, -2), (x1, 30), (x0, 30)], col, outline=None)
        c.ellipse((x0, 22, x1, 44), col, outline=OUTLINE, width=1.6)
        c.rect((x0, 16, x1, 33), col, outline=None)
    for k in range(stripes + 1):
        c.line([(k * sw, 0), (k * sw, 32)], shade(red, 0.6), 1.0)
    c.rect((-2, -2, 642, 16), (234, 190, 70), width=1.8)
    for x in range(12, 640, 24):
        c.circle(x, 7, 3.2, (255, 244, 170), outline=(180, 120, 40), width=0.8)
    # plates under the time and the score
    for x0, x1 in ((4, 100), (530, 636)):
        c.rect((x0, 2, x1, 40), (86, 52, 36), outline=(230, 190, 90), width=1.6)
    world = c.finish()
    tiles = [(0, 160, 0, 50), (160, 320, 0, 50), (320, 480, 0, 50), (480, 640, 0, 50),
             (0, 40, 50, 438), (600, 640, 50, 438), (0, 320, 420, 480), (320, 640, 420, 480)]
    write_layer(world, tiles, "SpriteLayer4", out_dir)
    return world
