# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared drawing and writing helpers for the game's pictures.

Pictures are drawn at SCALE times their size with PIL, reduced with premultiplied averaging (smooth
inner edges), cut to binary transparency at half coverage and reduced to one palette per picture
without dithering. Sprite and font descriptions are written from plain Python records.
"""

import math
import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFont

SCALE = 3
OUTLINE = (38, 26, 30, 255)
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"


def rgba(colour, alpha=255):
    if len(colour) == 4:
        return tuple(colour)
    return (colour[0], colour[1], colour[2], alpha)


def shade(colour, factor):
    """A darker (factor < 1) or lighter (factor > 1) tone of a colour."""
    c = colour[:3]
    if factor <= 1.0:
        out = tuple(int(v * factor) for v in c)
    else:
        t = factor - 1.0
        out = tuple(int(v + (255 - v) * t) for v in c)
    return rgba(out)


class Canvas:
    """An RGBA drawing surface addressed in final pixels, drawn at SCALE times the size."""

    def __init__(self, width, height, background=(0, 0, 0, 0), scale=SCALE):
        self.width, self.height, self.s = width, height, scale
        self.image = Image.new("RGBA", (width * scale, height * scale), rgba(background))
        self.draw = ImageDraw.Draw(self.image)

    def _p(self, points):
        s = self.s
        return [(x * s, y * s) for x, y in points]

    def poly(self, points, fill, outline=OUTLINE, width=1.0):
        pts = self._p(points)
        if outline is not None and width > 0:
            w = max(1, int(round(width * self.s * 2)))
            self.draw.line(pts + [pts[0]], fill=rgba(outline), width=w, joint="curve")
            r = w / 2
            for x, y in pts:
                self.draw.ellipse((x - r, y - r, x + r, y + r), fill=rgba(outline))
        if fill is not None:
            self.draw.polygon(pts, fill=rgba(fill))

    def ellipse(self, box, fill, outline=OUTLINE, width=1.0):
        s = self.s
        x0, y0, x1, y1 = box
        if outline is not None and width > 0:
            self.draw.ellipse((x0 * s - width * s, y0 * s - width * s, x1 * s + width * s,
                               y1 * s + width * s), fill=rgba(outline))
        if fill is not None:
            self.draw.ellipse((x0 * s, y0 * s, x1 * s, y1 * s), fill=rgba(fill))

    def circle(self, cx, cy, r, fill, outline=OUTLINE, width=1.0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def rect(self, box, fill, outline=OUTLINE, width=1.0):
        x0, y0, x1, y1 = box
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline, width)

    def line(self, points, colour, width=1.0, round_ends=True):
        pts = self._p(points)
        w = max(1, int(round(width * self.s)))
        self.draw.line(pts, fill=rgba(colour), width=w, joint="curve")
        if round_ends:
            r = w / 2
            for x, y in (pts[0], pts[-1]):
                self.draw.ellipse((x - r, y - r, x + r, y + r), fill=rgba(colour))

    def limb(self, points, colour, width, outline=OUTLINE, ow=1.0):
        """A rounded stroke with a dark outline: arms, legs, ropes."""
        if outline is not None:
            self.line(points, outline, width + 2 * ow)
        self.line(points, colour, width)

    def text(self, xy, text, font_file, size, fill, stroke=0, stroke_fill=OUTLINE, anchor="mm"):
        font = ImageFont.truetype(FONT_DIR + font_file, int(size * self.s))
        self.draw.text((xy[0] * self.s, xy[1] * self.s), text, font=font, fill=rgba(fill),
                       anchor=anchor, stroke_width=int(round(stroke * self.s)),
                       stroke_fill=rgba(stroke_fill))

    def paste(self, other, x, y):
        """Composites another canvas of the same scale at (x, y) final pixels."""
        self.image.alpha_composite(other.image, (int(x * self.s), int(y * self.s)))

    def finish(self):
        return reduce(self.image, self.s)


def reduce(image, s):
    """Averages s x s blocks with premultiplied alpha; pixels under half coverage become clear."""
    a = np.asarray(image, dtype=np.float64) / 255.0
    h, w = a.shape[0] // s, a.shape[1] // s
    a = a[:h * s, :w * s]
    alpha = a[..., 3:4]
    pre = a[..., :3] * alpha
    pre = pre.reshape(h, s, w, s, 3).mean(axis=(1, 3))
    al = alpha.reshape(h, s, w, s, 1).mean(axis=(1, 3))
    rgb = np.where(al > 0, pre / np.maximum(al, 1e-9), 0)
    out = np.zeros((h, w, 4), dtype=np.uint8)
    out[..., :3] = np.clip(np.round(rgb * 255), 0, 255).astype(np.uint8)
    out[..., 3] = np.where(al[..., 0] >= 0.5, 255, 0)
    return Image.fromarray(out, "RGBA")


def to_palette(image, colours=255):
    """A mode "P" picture: index 0 transparent (when any pixel is), the rest an exact palette of
    the opaque pixels when they fit, otherwise a median-cut palette without dithering."""
    arr = np.asarray(image.convert("RGBA"))
    opaque = arr[..., 3] >= 128
    has_clear = not opaque.all()
    base = 1 if has_clear else 0
    limit = min(colours, 256 - base)
    rgb = arr[..., :3].copy()
    rgb[~opaque] = rgb[opaque][0] if opaque.any() else 0
    flat = rgb.reshape(-1, 3)
    keys = (flat[:, 0].astype(np.uint32) << 16) | (flat[:, 1].astype(np.uint32) << 8) | flat[:, 2]
    uniq, inverse = np.unique(keys[opaque.reshape(-1)], return_inverse=True)
    idx = np.zeros(flat.shape[0], dtype=np.uint8)
    if len(uniq) <= limit:
        pal = [((k >> 16) & 255, (k >> 8) & 255, k & 255) for k in uniq.tolist()]
        idx[opaque.reshape(-1)] = inverse.astype(np.uint8) + base
    else:
        src = Image.fromarray(rgb, "RGB")
        q = src.quantize(colors=limit, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        qpal = q.getpalette()[:limit * 3]
        pal = [tuple(qpal[i * 3:i * 3 + 3]) for i in range(limit)]
        qi = np.asarray(q).reshape(-1)
        idx[opaque.reshape(-1)] = (qi[opaque.reshape(-1)] + base).astype(np.uint8)
    out = Image.fromarray(idx.reshape(arr.shape[:2]), "P")
    full = ([(255, 0, 255)] if has_clear else []) + pal
    flatpal = [v for c in full for v in c]
    out.putpalette(flatpal)
    info = {}
    if has_clear:
        info["transparency"] = bytes([0] + [255] * (len(full) - 1))
    return out, info


def save_png(image, path, colours=255):
    pimg, info = to_palette(image, colours)
    bits = 8
    n = len(pimg.getpalette()) // 3
    pimg.save(path, optimize=True, bits=bits, **info)
    return n


def write_spr(path, frames):
    """frames: (left, right, up, down, sheetX, sheetY) per frame, in frame order."""
    data = bytearray(b"KAXSPR01")
    for f in frames:
        data += struct.pack("<hhhhHH", *[int(v) for v in f])
    with open(path, "wb") as out:
        out.write(data)


def write_fnt(path, first, last, default_advance, glyphs):
    """glyphs: dict code -> (width, height, offsetX, offsetY, advanceX, advanceY, sx, sy), signed
    values unbiased; codes without an entry get an empty glyph with the default advance."""
    b = 127
    data = bytearray(b"KAXFNT01")
    data += bytes([first, last, default_advance + b, b])
    for code in range(first, last + 1):
        g = glyphs.get(code)
        if g is None:
            data += struct.pack("<BBBBBBHH", 0, 0, b, b, default_advance + b, b, 0, 0)
        else:
            w, h, ox, oy, ax, ay, sx, sy = g
            data += struct.pack("<BBBBBBHH", w, h, ox + b, oy + b, ax + b, ay + b, sx, sy)
    with open(path, "wb") as out:
        out.write(data)


def pack(images, sheet_width, gap=1):
    """Shelf packing, tallest first: returns (sheet image, list of (x, y) per input image)."""
    order = sorted(range(len(images)), key=lambda i: -images[i].size[1])
    places = [None] * len(images)
    x = y = shelf = 0
    for i in order:
        w, h = images[i].size
        if x + w > sheet_width and x > 0:
            y += shelf + gap
            x = shelf = 0
        places[i] = (x, y)
        x += w + gap
        shelf = max(shelf, h)
    height = y + shelf
    sheet = Image.new("RGBA", (sheet_width, max(1, height)), (0, 0, 0, 0))
    for i, img in enumerate(images):
        sheet.alpha_composite(img, places[i])
    return sheet, places


def crop_opaque(image):
    """The opaque bounding box's picture and its offset; a 1 x 1 clear pixel when empty."""
    box = image.getchannel("A").getbbox()
    if box is None:
        return Image.new("RGBA", (1, 1), (0, 0, 0, 0)), (0, 0)
    return image.crop(box), (box[0], box[1])


def sprite_sheet(sprites, sheet_width):
    """sprites: (picture, hotX, hotY) per frame, hot spot in picture pixels. Crops, packs and
    returns (sheet, frame records)."""
    crops = []
    for sprite in sprites:
        img, hx, hy = sprite[:3]
        if len(sprite) > 3 and sprite[3]:
            crops.append((img, hx, hy))  # kept whole: its rectangle is its hit area
            continue
        c, (ox, oy) = crop_opaque(img)
        crops.append((c, hx - ox, hy - oy))
    sheet, places = pack([c for c, _, _ in crops], sheet_width)
    frames = []
    for (c, hx, hy), (px, py) in zip(crops, places):
        w, h = c.size
        frames.append((hx, w - hx, hy, h - hy, px, py))
    return sheet, frames


def world_tiles(world, strips, opaque=False):
    """Cuts a layer picture into tiles placed in the layer's world by their frame rectangles.
    strips: (x0, x1, y0, y1) per tile. Returns (sheet, frame records)."""
    crops = []
    for x0, x1, y0, y1 in strips:
        c, (ox, oy) = crop_opaque(world.crop((x0, y0, x1, y1)))
        crops.append((c, x0 + ox, y0 + oy))
    # an opaque layer keeps its world as the sheet, so the sheet has no transparent gaps
    sheet_width = world.size[0] if opaque else 2048
    sheet, places = pack([c for c, _, _ in crops], sheet_width, gap=0 if opaque else 1)
    frames = []
    for (c, wx, wy), (px, py) in zip(crops, places):
        w, h = c.size
        frames.append((-wx, wx + w, -wy, wy + h, px, py))
    return sheet, frames


def smooth_noise(n, seed, scale, octaves=3):
    """Deterministic 1-D value noise of length n in -1..1."""
    rng = np.random.default_rng(seed)
    out = np.zeros(n)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        step = max(2, int(scale / (2 ** o)))
        pts = rng.uniform(-1, 1, n // step + 3)
        xs = np.arange(n) / step
        i = xs.astype(int)
        t = xs - i
        t = t * t * (3 - 2 * t)
        out += amp * (pts[i] * (1 - t) + pts[i + 1] * t)
        total += amp
        amp *= 0.5
    return out / total


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))
