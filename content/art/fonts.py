# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The bitmap fonts, rasterised from DejaVu for every character of code page 1252, and the check that
every falling letter's word fits the word board in one of the two word sizes."""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from kaxart import FONT_DIR, pack, save_png, write_fnt

FIRST, LAST = 32, 255
BOARD = (34, 46, 86)

# name: (font file, pixel size, top colour, bottom colour, outline colour or None, outline width,
#        background the glyphs' soft edges are blended into when there is no outline)
FONTS = {
    "GameScore": ("DejaVuSans-Bold.ttf", 27, (255, 246, 150), (255, 168, 30), (40, 24, 20), 2, None),
    "GameWordGood": ("DejaVuSerif-Bold.ttf", 25, (170, 240, 120), (40, 150, 60), (30, 40, 24), 2, None),
    "GameWordBad": ("DejaVuSerif-Bold.ttf", 25, (255, 150, 120), (200, 30, 50), (40, 20, 24), 2, None),
    # the same two for a word too wide for the board at the full size
    "GameWordGoodSmall": ("DejaVuSerif-Bold.ttf", 18, (170, 240, 120), (40, 150, 60), (30, 40, 24), 2, None),
    "GameWordBadSmall": ("DejaVuSerif-Bold.ttf", 18, (255, 150, 120), (200, 30, 50), (40, 20, 24), 2, None),
    "HiShowFont": ("DejaVuSans-Bold.ttf", 17, (252, 244, 220), (236, 220, 180), None, 0, BOARD),
    "HiEnterFont": ("DejaVuSans-Bold.ttf", 19, (255, 214, 90), (255, 150, 40), None, 0, BOARD),
    "HiInstrFont": ("DejaVuSans.ttf", 12, (240, 240, 250), (222, 226, 240), None, 0, BOARD),
}


def cp1252(code):
    try:
        return bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        return None


def glyph_picture(font, ch, top, bottom, outline, ow, bg, ascent, descent):
    l, t, r, b = font.getbbox(ch, anchor="ls", stroke_width=ow)
    w, h = r - l, b - t
    if w <= 0 or h <= 0:
        return None
    full = Image.new("L", (w, h), 0)
    ImageDraw.Draw(full).text((-l, -t), ch, font=font, anchor="ls", fill=255, stroke_width=ow, stroke_fill=255)
    inner = Image.new("L", (w, h), 0)
    ImageDraw.Draw(inner).text((-l, -t), ch, font=font, anchor="ls", fill=255)
    fa = np.asarray(full, dtype=np.float64) / 255
    ia = np.asarray(inner, dtype=np.float64) / 255
    ys = (np.arange(h) + t + ascent) / (ascent + descent)
    ys = np.clip(ys, 0, 1)[:, None]
    fill = np.array(top)[None, None, :] * (1 - ys[..., None]) + np.array(bottom)[None, None, :] * ys[..., None]
    fill = np.broadcast_to(fill, (h, w, 3))
    out = np.zeros((h, w, 4), dtype=np.uint8)
    if outline is not None:
        rgb = np.array(outline)[None, None, :] * (1 - ia[..., None]) + fill * ia[..., None]
        alpha = fa >= 0.5
    else:
        rgb = np.array(bg)[None, None, :] * (1 - ia[..., None]) + fill * ia[..., None]
        alpha = ia >= 0.14
    # quantise the soft edge into a few steps so that the palette stays small and clean
    out[..., :3] = np.clip(np.round(rgb / 8) * 8, 0, 255).astype(np.uint8)
    out[..., 3] = np.where(alpha, 255, 0)
    if not alpha.any():
        return None
    return Image.fromarray(out, "RGBA"), l, b


def build_font(name, out_dir):
    file, size, top, bottom, outline, ow, bg = FONTS[name]
    font = ImageFont.truetype(FONT_DIR + file, size)
    ascent, descent = font.getmetrics()
    space = int(round(font.getlength(" "))) + ow
    pictures, meta = [], []
    for code in range(FIRST, LAST + 1):
        ch = cp1252(code)
        if ch is None or not ch.isprintable() or ch.isspace():
            continue
        g = glyph_picture(font, ch, top, bottom, outline, ow, bg, ascent, descent)
        if g is None:
            continue
        img, l, b = g
        pictures.append(img)
        meta.append((code, l, b, int(round(font.getlength(ch))) + ow))
    sheet, places = pack(pictures, 512)
    glyphs = {}
    for img, (code, l, b, adv), (x, y) in zip(pictures, meta, places):
        w, h = img.size
        glyphs[code] = (w, h, l, b, adv, 0, x, y)
    save_png(sheet, f"{out_dir}/{name}.png")
    write_fnt(f"{out_dir}/{name}.fnt", FIRST, LAST, space, glyphs)


def build_fonts(out_dir):
    for name in FONTS:
        build_font(name, out_dir)


def advances(name):
    """The pen advance of each code page 1252 character in a font as build_font makes it."""
    file, size, _, _, _, ow, _ = FONTS[name]
    font = ImageFont.truetype(FONT_DIR + file, size)
    return lambda ch: int(round(font.getlength(ch))) + ow


def words_too_wide(word_files, board_width):
    """The words of the given word lists that fit the board in neither word size, as (file, word,
    width in the smaller size); the good and the bad fonts share their advances."""
    large, small = advances("GameWordGood"), advances("GameWordGoodSmall")
    wide = []
    for path in word_files:
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                word = line.strip()
                if not word or word.startswith(("#", "[")):
                    continue
                if sum(map(large, word)) <= board_width:
                    continue
                width = sum(map(small, word))
                if width > board_width:
                    wide.append((path, word, width))
    return wide
