# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Scenery pieces shared by the layer pictures: hills, trees, houses, fences, clouds."""

import math

import numpy as np

from kaxart import OUTLINE, shade


def envelope(width, paths, slope, rounding, margin=1.0, step=2.0):
    """The crest over a set of paths: for each x the lowest y reached by any path point plus a
    rounded slope away from it, so that the paths run along the crest and hills rise under loops."""
    pts = []
    for path in paths:
        for (x0, y0), (x1, y1) in zip(path, path[1:] + path[-1:]):
            n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
            for k in range(n + 1):
                t = k / n
                pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    p = np.array(pts)
    xs = np.arange(width, dtype=np.float64)
    d = np.abs(xs[None, :] - p[:, 0:1])
    f = slope * d * d / (d + rounding)
    return (p[:, 1:2] + f).min(axis=0) + margin


def ground(c, crest, colour, line_colour, bottom=480, line=2.0, x_offset=0):
    """A filled ground from the crest to the bottom with a dark line along the crest."""
    n = len(crest)
    step = 2
    pts = [(x_offset + x, float(crest[x])) for x in range(0, n, step)] + [(x_offset + n - 1, float(crest[-1]))]
    c.poly(pts + [(x_offset + n - 1, bottom + 2), (x_offset, bottom + 2)], colour, outline=None)
    c.line(pts, line_colour, line)


def band(c, crest, depth, colour, x_offset=0, seed=0, wobble=6.0):
    """A darker or lighter band below the crest (ridge shading), following it."""
    from kaxart import smooth_noise
    n = len(crest)
    noise = smooth_noise(n, seed, 120) * wobble
    top = [(x_offset + x, float(crest[x]) + depth[0] + noise[x]) for x in range(0, n, 3)]
    bot = [(x_offset + x, float(crest[x]) + depth[1] + noise[x] * 1.5) for x in range(n - 1, -1, -3)]
    c.poly(top + bot, colour, outline=None)


def tree(c, x, base, size, leaf=(70, 150, 60), trunk=(120, 80, 50), lw=1.2, seed=0):
    """A round deciduous tree; base is the ground under its trunk."""
    rng = np.random.default_rng(seed)
    tw = size * 0.16
    c.poly([(x - tw, base), (x - tw * 0.7, base - size * 0.9), (x + tw * 0.7, base - size * 0.9), (x + tw, base)],
           trunk, width=lw)
    blobs = []
    cy = base - size * 1.15
    for k in range(7):
        a = k / 7 * 2 * math.pi + rng.uniform(-0.3, 0.3)
        r = size * rng.uniform(0.33, 0.42)
        blobs.append((x + math.cos(a) * size * 0.38, cy + math.sin(a) * size * 0.3, r))
    blobs.append((x, cy - size * 0.05, size * 0.5))
    for bx, by, r in blobs:
        c.circle(bx, by, r, leaf, width=lw)
    for bx, by, r in blobs:
        c.circle(bx, by, r - 0.2, leaf, outline=None)
    light = shade(leaf, 1.25)
    for bx, by, r in blobs[:4]:
        c.circle(bx - r * 0.25, by - r * 0.25, r * 0.45, light, outline=None)
    dark = shade(leaf, 0.8)
    c.ellipse((x - size * 0.45, cy + size * 0.2, x + size * 0.45, cy + size * 0.42), dark, outline=None)


def poplar(c, x, base, size, leaf=(60, 130, 60), trunk=(110, 74, 46), lw=1.2):
    c.poly([(x - size * 0.06, base), (x + size * 0.06, base), (x + size * 0.04, base - size * 0.5),
            (x - size * 0.04, base - size * 0.5)], trunk, width=lw)
    c.ellipse((x - size * 0.2, base - size * 1.55, x + size * 0.2, base - size * 0.28), leaf, width=lw)
    c.ellipse((x - size * 0.12, base - size * 1.45, x + size * 0.02, base - size * 0.5), shade(leaf, 1.2), outline=None)


def pine(c, x, base, size, leaf=(50, 110, 70), trunk=(100, 70, 45), lw=1.2):
    c.rect((x - size * 0.06, base - size * 0.25, x + size * 0.06, base), trunk, width=lw)
    for k in range(3):
        w = size * (0.42 - k * 0.1)
        y0 = base - size * (0.2 + k * 0.32)
        c.poly([(x - w, y0), (x, y0 - size * 0.55), (x + w, y0)], leaf, width=lw)
        c.poly([(x - w * 0.2, y0 - size * 0.05), (x, y0 - size * 0.5), (x - w * 0.6, y0 - size * 0.03)],
               shade(leaf, 1.25), outline=None)


def house(c, x, base, w, h, wall=(246, 232, 200), roof=(200, 70, 50), lw=1.4, door=True, chimney=True,
          beams=False, windows=2):
    """A village house seen from the front, gable to the viewer."""
    x0, x1 = x - w / 2, x + w / 2
    top = base - h
    rh = w * 0.55
    if chimney:
        c.rect((x1 - w * 0.28, top - rh * 0.8, x1 - w * 0.14, top - rh * 0.2), (170, 80, 60), width=lw)
    c.rect((x0, top, x1, base), wall, width=lw)
    c.rect((x0 + 1, top + 1, x0 + w * 0.12, base - 1), shade(wall, 0.9), outline=None)
    if beams:
        bc = (120, 70, 40)
        c.line([(x0, top + h * 0.45), (x1, top + h * 0.45)], bc, lw * 1.3)
        c.line([(x, top), (x, top + h * 0.45)], bc, lw * 1.3)
        c.line([(x0, top), (x, top + h * 0.45)], bc, lw)
        c.line([(x1, top), (x, top + h * 0.45)], bc, lw)
    c.poly([(x0 - w * 0.1, top + 1), (x, top - rh), (x1 + w * 0.1, top + 1)], roof, width=lw)
    c.poly([(x0 - w * 0.02, top - 1), (x, top - rh + 4), (x - w * 0.1, top - 1)], shade(roof, 1.2), outline=None)
    for k in range(1, 5):
        t = k / 5
        c.line([(x0 - w * 0.1 + (x - x0 + w * 0.1) * t, top + 1 - rh * t),
                (x1 + w * 0.1 - (x1 + w * 0.1 - x) * t, top + 1 - rh * t)], shade(roof, 0.8), lw * 0.6)
    # windows
    wy = top + h * (0.58 if beams else 0.2)
    ww = w * 0.18
    xs = [x0 + w * 0.2, x1 - w * 0.2 - ww] if windows == 2 else [x - ww / 2]
    if door:
        xs = [x0 + w * 0.12, x1 - w * 0.12 - ww]
    for wx in xs:
        c.rect((wx, wy, wx + ww, wy + ww * 1.1), (120, 180, 230), width=lw)
        c.line([(wx + ww / 2, wy), (wx + ww / 2, wy + ww * 1.1)], OUTLINE, lw * 0.6)
        c.line([(wx, wy + ww * 0.55), (wx + ww, wy + ww * 0.55)], OUTLINE, lw * 0.6)
        c.rect((wx - 1.5, wy + ww * 1.1, wx + ww + 1.5, wy + ww * 1.1 + 2.5), (90, 160, 70), width=lw * 0.6)
    c.circle(x, top - rh * 0.45, w * 0.07, (120, 180, 230), width=lw)
    if door:
        dw = w * 0.2
        c.poly([(x - dw / 2, base), (x - dw / 2, base - h * 0.5), (x, base - h * 0.58), (x + dw / 2, base - h * 0.5),
                (x + dw / 2, base)], (140, 84, 50), width=lw)


def fence(c, x0, x1, base, h, wood=(236, 224, 196), lw=1.1, spacing=9.0, crest=None):
    """A white picket fence; with crest the posts follow the ground line base(x)."""
    n = int((x1 - x0) / spacing)
    by = (lambda x: base) if crest is None else crest
    c.line([(x0, by(x0) - h * 0.35), (x1, by(x1) - h * 0.35)], OUTLINE, 2.6)
    c.line([(x0, by(x0) - h * 0.75), (x1, by(x1) - h * 0.75)], OUTLINE, 2.6)
    c.line([(x0, by(x0) - h * 0.35), (x1, by(x1) - h * 0.35)], shade(wood, 0.85), 1.3)
    c.line([(x0, by(x0) - h * 0.75), (x1, by(x1) - h * 0.75)], shade(wood, 0.85), 1.3)
    for k in range(n + 1):
        x = x0 + k * spacing
        b = by(x)
        c.poly([(x - 2, b + 1), (x - 2, b - h + 2), (x, b - h), (x + 2, b - h + 2), (x + 2, b + 1)], wood, width=lw)


def hedge(c, x0, x1, top, bottom, leaf=(60, 140, 60), lw=1.2):
    """A row of round bushes whose tops reach top."""
    n = max(2, int((x1 - x0) / 18))
    r = (x1 - x0) / n * 0.62
    centres = [(x0 + (k + 0.5) * (x1 - x0) / n, top + r * (1.0 if k % 2 else 0.8)) for k in range(n)]
    c.rect((x0 + 2, top + r, x1 - 2, bottom), leaf, width=lw)
    for x, y in centres:
        c.circle(x, y, r, leaf, width=lw)
    c.rect((x0 + 2, top + r, x1 - 2, bottom), leaf, outline=None)
    for x, y in centres:
        c.circle(x, y, r - 0.3, leaf, outline=None)
        c.circle(x - r * 0.3, y - r * 0.3, r * 0.4, shade(leaf, 1.25), outline=None)
    for k in range(n * 2):
        x = x0 + 6 + k * (x1 - x0 - 12) / (n * 2)
        c.circle(x, top + r * 2.1 + (k % 3) * 4, 1.6, (240, 240, 250) if k % 2 else (250, 210, 70), width=0.5)


def cloud(c, x, y, w, colour=(255, 255, 255), lw=1.4):
    parts = [(-0.32, 0.1, 0.22), (-0.1, -0.12, 0.27), (0.16, -0.05, 0.24), (0.34, 0.12, 0.18), (0.0, 0.15, 0.25)]
    for px, py, r in parts:
        c.circle(x + px * w, y + py * w, r * w, colour, outline=(150, 180, 214), width=lw)
    for px, py, r in parts:
        c.circle(x + px * w, y + py * w, r * w - 0.3, colour, outline=None)
    c.ellipse((x - 0.45 * w, y + 0.12 * w, x + 0.45 * w, y + 0.36 * w), (222, 234, 250), outline=None)
    c.rect((x - 0.5 * w, y + 0.26 * w, x + 0.5 * w, y + 0.5 * w), None, outline=None)


def flowers(c, x0, x1, y0, y1, count, seed, colours=((255, 255, 255), (255, 220, 60), (240, 80, 90))):
    rng = np.random.default_rng(seed)
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        col = colours[rng.integers(len(colours))]
        c.circle(x, y, 1.5, col, width=0.5, outline=shade(col, 0.6))


def tufts(c, x0, x1, ys, count, seed, colour):
    """Grass tufts: ys is a function x -> (top, bottom) of the area to scatter in."""
    rng = np.random.default_rng(seed)
    for _ in range(count):
        x = rng.uniform(x0, x1)
        t, b = ys(x)
        if b <= t:
            continue
        y = rng.uniform(t, b)
        s = rng.uniform(2.5, 4.5)
        c.line([(x - s, y - s), (x, y), (x + s * 0.2, y - s * 1.3), (x + 0.4, y), (x + s, y - s * 0.9)], colour, 1.0,
               round_ends=False)
