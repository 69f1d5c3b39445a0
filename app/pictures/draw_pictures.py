#!/usr/bin/env python3
"""Draws Brimvel's pictures: the flower emblem, the program icon, the logo, the
link arrow, the banner, the "made in" lettering, the help book and the folder
glyphs of the directory list.

Plain Python, no third-party modules: every picture is painted on a canvas four
times larger than the result and averaged down, so edges come out smooth.
Bitmaps are written as 32-bit BMP with premultiplied alpha (the window draws
them with AlphaBlend); icons as 32-bit ICO with an AND mask.

Run it from anywhere; it rewrites the files beside itself."""

import math
import os
import struct

SUPERSAMPLE = 4


class Canvas:
    """Premultiplied RGBA, supersampled; coordinates are in result pixels."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.w, self.h = width * SUPERSAMPLE, height * SUPERSAMPLE
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.w * self.h)]

    def _blend(self, i, colour, alpha):
        r, g, b = colour
        p = self.px[i]
        keep = 1.0 - alpha
        p[0] = r / 255.0 * alpha + p[0] * keep
        p[1] = g / 255.0 * alpha + p[1] * keep
        p[2] = b / 255.0 * alpha + p[2] * keep
        p[3] = alpha + p[3] * keep

    def fill(self, inside, box, colour, alpha=1.0, shade=None):
        """Paints every subpixel whose centre satisfies inside(x, y) within the box
        (x0, y0, x1, y1) in result pixels; shade(x, y) may vary the colour."""
        x0, y0, x1, y1 = box
        sx0 = max(0, int(math.floor(x0 * SUPERSAMPLE)))
        sy0 = max(0, int(math.floor(y0 * SUPERSAMPLE)))
        sx1 = min(self.w, int(math.ceil(x1 * SUPERSAMPLE)) + 1)
        sy1 = min(self.h, int(math.ceil(y1 * SUPERSAMPLE)) + 1)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / SUPERSAMPLE
            row = sy * self.w
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / SUPERSAMPLE
                if inside(x, y):
                    self._blend(row + sx, shade(x, y) if shade else colour, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, angle=0.0, alpha=1.0, shade=None):
        c, s = math.cos(angle), math.sin(angle)
        reach = max(rx, ry)

        def inside(x, y):
            dx, dy = x - cx, y - cy
            u = (dx * c + dy * s) / rx
            v = (-dx * s + dy * c) / ry
            return u * u + v * v <= 1.0

        self.fill(inside, (cx - reach, cy - reach, cx + reach, cy + reach), colour, alpha, shade)

    def polygon(self, points, colour, alpha=1.0, shade=None):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), colour, alpha, shade)

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0, shade=None):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour, alpha, shade)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour, alpha=1.0, shade=None):
        def inside(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            dx = max(x0 + radius - x, 0.0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0.0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius

        self.fill(inside, (x0, y0, x1, y1), colour, alpha, shade)

    def stroke(self, points, width, colour, alpha=1.0):
        """A polyline of the given width with round ends and joints."""
        half = width / 2.0
        segments = list(zip(points, points[1:])) or [(points[0], points[0])]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            for (ax, ay), (bx, by) in segments:
                vx, vy = bx - ax, by - ay
                length2 = vx * vx + vy * vy
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
                dx, dy = x - (ax + t * vx), y - (ay + t * vy)
                if dx * dx + dy * dy <= half * half:
                    return True
            return False

        self.fill(inside, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half), colour, alpha)

    def result(self):
        """Rows of premultiplied (r, g, b, a) bytes, top row first."""
        rows = []
        area = SUPERSAMPLE * SUPERSAMPLE
        for y in range(self.height):
            row = []
            for x in range(self.width):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(y * SUPERSAMPLE, (y + 1) * SUPERSAMPLE):
                    base = sy * self.w + x * SUPERSAMPLE
                    for p in self.px[base:base + SUPERSAMPLE]:
                        acc[0] += p[0]
                        acc[1] += p[1]
                        acc[2] += p[2]
                        acc[3] += p[3]
                row.append(tuple(min(255, int(round(v / area * 255))) for v in acc))
            rows.append(row)
        return rows


# ---------------------------------------------------------------- lettering

def arc(cx, cy, rx, ry, start, end, steps=24):
    """Points along an ellipse from angle start to end, in degrees, y pointing down."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


# Capital letters as strokes in a box 12 units high (0 at the top); value: (width, strokes).
GLYPHS = {
    'A': (8, [[(0, 12), (4, 0), (8, 12)], [(1.4, 8), (6.6, 8)]]),
    'B': (7.5, [[(0, 12), (0, 0), (4, 0)] + arc(4, 3, 3, 3, -90, 90) + [(0, 6), (4.5, 6)]
                + arc(4.5, 9, 3, 3, -90, 90) + [(0, 12)]]),
    'C': (9, [arc(5, 6, 5, 6, -40, -320)]),
    'D': (8.5, [[(0, 0), (0, 12), (3, 12)] + arc(3, 6, 5.5, 6, 90, -90) + [(0, 0)]]),
    'E': (7, [[(7, 0), (0, 0), (0, 12), (7, 12)], [(0, 6), (5.5, 6)]]),
    'F': (7, [[(7, 0), (0, 0), (0, 12)], [(0, 6), (5.5, 6)]]),
    'G': (10, [arc(5, 6, 5, 6, -40, -360) + [(6, 6)]]),
    'H': (8, [[(0, 0), (0, 12)], [(8, 0), (8, 12)], [(0, 6), (8, 6)]]),
    'I': (0, [[(0, 0), (0, 12)]]),
    'K': (7.5, [[(0, 0), (0, 12)], [(7.5, 0), (0, 7.5)], [(2.6, 5.3), (7.5, 12)]]),
    'L': (6.5, [[(0, 0), (0, 12), (6.5, 12)]]),
    'M': (10, [[(0, 12), (0, 0), (5, 9), (10, 0), (10, 12)]]),
    'N': (8, [[(0, 12), (0, 0), (8, 12), (8, 0)]]),
    'O': (10, [arc(5, 6, 5, 6, 0, 360, 40)]),
    'P': (7.5, [[(0, 12), (0, 0), (4.25, 0)] + arc(4.25, 3.25, 3.25, 3.25, -90, 90) + [(0, 6.5)]]),
    'Q': (10, [arc(5, 6, 5, 6, 0, 360, 40), [(6.5, 8.5), (10, 12.5)]]),
    'R': (7.5, [[(0, 12), (0, 0), (4.25, 0)] + arc(4.25, 3.25, 3.25, 3.25, -90, 90) + [(0, 6.5)],
                [(3.5, 6.5), (7.5, 12)]]),
    'S': (8, [arc(4, 3, 3.8, 3, -25, -270) + arc(4, 9, 4, 3, -90, 155)]),
    'T': (8, [[(0, 0), (8, 0)], [(4, 0), (4, 12)]]),
    'U': (8, [[(0, 0), (0, 8)] + arc(4, 8, 4, 4, 180, 0) + [(8, 0)]]),
    'V': (9, [[(0, 0), (4.5, 12), (9, 0)]]),
    'W': (12, [[(0, 0), (3, 12), (6, 2), (9, 12), (12, 0)]]),
    'Y': (8, [[(0, 0), (4, 6), (8, 0)], [(4, 6), (4, 12)]]),
    ' ': (3, []),
}
LETTER_GAP = 3.2


def text_width(text, size):
    scale = size / 12.0
    widths = [GLYPHS[ch][0] for ch in text]
    return (sum(widths) + LETTER_GAP * (len(text) - 1)) * scale


def lettering(canvas, text, x, y, size, weight, colour, alpha=1.0):
    """Capitals of the given cap height with their top left corner at (x, y)."""
    scale = size / 12.0
    for ch in text:
        width, strokes = GLYPHS[ch]
        for stroke in strokes:
            canvas.stroke([(x + px * scale, y + py * scale) for px, py in stroke], weight, colour, alpha)
        x += (width + LETTER_GAP) * scale


# ---------------------------------------------------------------- motifs

PETAL_COLOURS = [(226, 46, 46), (246, 146, 24), (248, 212, 32),
                 (60, 170, 70), (40, 112, 222), (146, 64, 196)]


def flower(canvas, cx, cy, radius):
    """Six round petals, each of its own colour, around a white heart with a gold eye."""
    petal_rx, petal_ry = radius * 0.36, radius * 0.25
    reach = radius - petal_rx
    outline = max(radius * 0.05, 0.6)
    for i, colour in enumerate(PETAL_COLOURS):
        angle = math.radians(-90 + 60 * i)
        px, py = cx + reach * math.cos(angle), cy + reach * math.sin(angle)
        canvas.ellipse(px, py, petal_rx + outline, petal_ry + outline, (40, 40, 60), angle)
        lighter = tuple(min(255, c + 60) for c in colour)

        def shade(x, y, px=px, py=py, colour=colour, lighter=lighter):
            t = max(0.0, min(1.0, math.hypot(x - px, y - py) / (petal_rx * 1.1)))
            return tuple(int(l + (c - l) * t) for l, c in zip(lighter, colour))

        canvas.ellipse(px, py, petal_rx, petal_ry, colour, angle, shade=shade)
    canvas.ellipse(cx, cy, radius * 0.3 + outline, radius * 0.3 + outline, (40, 40, 60))
    canvas.ellipse(cx, cy, radius * 0.3, radius * 0.3, (255, 255, 255))
    canvas.ellipse(cx, cy, radius * 0.17, radius * 0.17, (236, 176, 20))


def folder(canvas, x, y, w, h, open_front=False):
    """A yellow folder filling the box (x, y, w, h)."""
    dark = (150, 110, 10)
    tab_w = w * 0.42
    canvas.polygon([(x, y + h * 0.12), (x + tab_w * 0.8, y + h * 0.12), (x + tab_w, y + h * 0.26),
                    (x + w, y + h * 0.26), (x + w, y + h), (x, y + h)], dark)
    canvas.polygon([(x + w * 0.06, y + h * 0.2), (x + tab_w * 0.78, y + h * 0.2), (x + tab_w * 0.95, y + h * 0.33),
                    (x + w * 0.94, y + h * 0.33), (x + w * 0.94, y + h * 0.92), (x + w * 0.06, y + h * 0.92)],
                   (232, 184, 40))
    if open_front:
        canvas.polygon([(x + w * 0.2, y + h * 0.45), (x + w, y + h * 0.45), (x + w * 0.8, y + h),
                        (x, y + h)], dark)
        canvas.polygon([(x + w * 0.25, y + h * 0.52), (x + w * 0.92, y + h * 0.52), (x + w * 0.76, y + h * 0.92),
                        (x + w * 0.08, y + h * 0.92)], (255, 222, 100))
    else:
        canvas.polygon([(x, y + h * 0.4), (x + w, y + h * 0.4), (x + w, y + h), (x, y + h)], dark)
        canvas.polygon([(x + w * 0.06, y + h * 0.47), (x + w * 0.94, y + h * 0.47), (x + w * 0.94, y + h * 0.92),
                        (x + w * 0.06, y + h * 0.92)], (255, 214, 72))


def vertical_gradient(top, bottom, y0, y1):
    def shade(_x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
    return shade


# ---------------------------------------------------------------- pictures

def draw_emblem(size=32):
    c = Canvas(size, size)
    flower(c, size / 2, size / 2, size / 2 - 0.5)
    return c


def draw_program_icon(size):
    c = Canvas(size, size)
    folder(c, size * 0.02, size * 0.1, size * 0.96, size * 0.86)
    flower(c, size * 0.6, size * 0.58, size * 0.38)
    return c


def draw_book(size=16):
    c = Canvas(size, size)
    s = size / 16.0
    c.polygon([(3 * s, 1 * s), (14 * s, 1 * s), (14 * s, 13 * s), (3 * s, 13 * s)], (60, 20, 90))
    c.polygon([(3.5 * s, 1.5 * s), (13.5 * s, 1.5 * s), (13.5 * s, 12.5 * s), (3.5 * s, 12.5 * s)],
              (128, 48, 168))
    c.polygon([(2 * s, 2 * s), (3.5 * s, 1.2 * s), (3.5 * s, 15 * s), (2 * s, 15 * s)], (60, 20, 90))
    c.polygon([(3 * s, 13 * s), (14 * s, 13 * s), (14 * s, 15 * s), (3 * s, 15 * s)], (60, 20, 90))
    c.rect(3.5 * s, 13.3 * s, 13.5 * s, 14.4 * s, (240, 240, 232))
    question = arc(8.7 * s, 5 * s, 2.4 * s, 2.2 * s, -170, 80, 16) + [(8.7 * s, 8.6 * s)]
    c.stroke(question, 1.5 * s, (255, 220, 40))
    c.ellipse(8.7 * s, 10.8 * s, 0.9 * s, 0.9 * s, (255, 220, 40))
    return c


def draw_arrow():
    c = Canvas(20, 20)
    c.ellipse(10, 10, 9.5, 9.5, (16, 52, 130))
    c.ellipse(10, 10, 8.6, 8.6, (0, 0, 0), shade=vertical_gradient((90, 150, 240), (20, 70, 180), 1.5, 18.5))
    c.polygon([(7.5, 5), (15, 10), (7.5, 15)], (255, 255, 255))
    return c


def draw_logo():
    c = Canvas(302, 83)
    flower(c, 42, 41, 36)
    blue = (23, 95, 181)
    lettering(c, "BRIMVEL", 96, 13, 36, 6.5, (150, 180, 220))
    lettering(c, "BRIMVEL", 94, 11, 36, 6.5, blue)
    slogan = "BACKUP AND RESTORE FOR ICQ"
    size = 8.0
    lettering(c, slogan, 95, 61, size, 1.4, (70, 70, 80))
    return c


def draw_banner():
    c = Canvas(275, 45)
    c.rounded_rect(0.5, 0.5, 274.5, 44.5, 7, (10, 40, 90))
    c.rounded_rect(2, 2, 273, 43, 6, (0, 0, 0), shade=vertical_gradient((30, 120, 170), (12, 60, 120), 2, 43))
    flower(c, 24, 22.5, 16)
    lettering(c, "TOVEK SOFTWARE", 50, 7, 15, 2.8, (255, 255, 255))
    lettering(c, "TOOLS THAT KEEP YOUR DATA SAFE", 51, 30, 7, 1.3, (255, 226, 90))
    return c


def draw_made_in():
    c = Canvas(167, 35)
    text = "MADE IN BELGIUM"
    size = 12.0
    scale = 157.0 / text_width(text, size)
    size *= scale
    lettering(c, text, (167 - text_width(text, size)) / 2, (35 - size) / 2, size, 2.6, (0, 0, 0))
    return c


def draw_folder_glyph(open_front):
    c = Canvas(16, 16)
    folder(c, 0.5, 1, 15, 13.5, open_front)
    return c


# ---------------------------------------------------------------- file formats

def write_bmp(path, canvas):
    rows = canvas.result()
    w, h = canvas.width, canvas.height
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(pixels), 0, 0, 14 + len(header)))
        f.write(header)
        f.write(pixels)


def icon_image(canvas):
    rows = canvas.result()
    w, h = canvas.width, canvas.height
    colour = bytearray()
    mask = bytearray()
    mask_stride = ((w + 31) // 32) * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            # Icons keep straight alpha.
            if a:
                r, g, b = (min(255, round(v * 255 / a)) for v in (r, g, b))
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def write_ico(path, canvases):
    images = [icon_image(c) for c in canvases]
    offset = 6 + 16 * len(images)
    directory = struct.pack('<HHH', 0, 1, len(images))
    for canvas, image in zip(canvases, images):
        directory += struct.pack('<BBBBHHII', canvas.width % 256, canvas.height % 256, 0, 0, 1, 32,
                                 len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(directory)
        for image in images:
            f.write(image)


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def out(name):
        return os.path.join(here, name)

    write_ico(out('brimvel.ico'), [draw_program_icon(s) for s in (16, 32, 48)])
    write_ico(out('book.ico'), [draw_book(16)])
    write_bmp(out('emblem.bmp'), draw_emblem(32))
    write_bmp(out('arrow.bmp'), draw_arrow())
    write_bmp(out('logo.bmp'), draw_logo())
    write_bmp(out('banner.bmp'), draw_banner())
    write_bmp(out('madein.bmp'), draw_made_in())
    write_bmp(out('folder-closed.bmp'), draw_folder_glyph(False))
    write_bmp(out('folder-open.bmp'), draw_folder_glyph(True))


if __name__ == '__main__':
    main()
