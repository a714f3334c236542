#!/usr/bin/env python3
"""Draws the editor's four pictures and writes them as PNG files beside this script, and the
desktop icons at every size, made from the window's badge, in icons/.

Every picture is opaque: where it should be transparent it holds the mask colour
0xC0C0C0, which the button control and the window leave out when drawing. Shapes are
rasterised with supersampling; a pixel belongs to a shape when at least half of it is
covered, and then takes the mean colour of its covered part only, so the outer edge
is hard (no blend into the mask colour) while the inside stays antialiased.

Usage: draw_pictures.py [--out DIR] [--preview FILE.png]
Only the standard library is used; the output is byte-for-byte deterministic.
"""

import argparse
import math
import os
import struct
import sys
import zlib

MASK = (192, 192, 192)
LIGHT = (-0.7071, -0.7071)  # direction towards the light: top left


def hexrgb(value):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def linear(p0, c0, p1, c1):
    """Paint that runs from colour c0 at point p0 to c1 at point p1."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length2 = dx * dx + dy * dy
    c0, c1 = hexrgb(c0), hexrgb(c1)
    return lambda x, y: mix(c0, c1, ((x - p0[0]) * dx + (y - p0[1]) * dy) / length2)


def radial(centre, radius, c0, c1):
    c0, c1 = hexrgb(c0), hexrgb(c1)
    return lambda x, y: mix(c0, c1, math.hypot(x - centre[0], y - centre[1]) / radius)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside_polygon(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
        if (ya <= y < yb) or (yb <= y < ya):
            if x < xa + (y - ya) * (xb - xa) / (yb - ya):
                inside = not inside
    return inside


class Canvas:
    """A supersampled drawing surface in pixel coordinates (pixel i spans i..i+1)."""

    def __init__(self, width, height, samples=8):
        self.width, self.height, self.ss = width, height, samples
        self.sw, self.sh = width * samples, height * samples
        self.colour = [None] * (self.sw * self.sh)
        # The outline colour of the shape each sample belongs to: silhouette pixels take it
        # whole, so a slanted outline stays a solid dark staircase instead of a pale blend.
        self.edge = [None] * (self.sw * self.sh)

    def _paint(self, sx, sy, paint, alpha, edge):
        index = sy * self.sw + sx
        x, y = (sx + 0.5) / self.ss, (sy + 0.5) / self.ss
        colour = paint(x, y) if callable(paint) else paint
        if alpha >= 1.0:
            self.colour[index] = colour
            self.edge[index] = edge
        elif self.colour[index] is not None:
            # Translucent paint only tints what is already drawn, it never widens a shape.
            self.colour[index] = mix(self.colour[index], colour, alpha)

    def fill(self, inside, box, paint, alpha=1.0, edge=None):
        """Paints every sample whose centre satisfies inside(x, y) within box (x0, y0, x1, y1)."""
        if isinstance(paint, int):
            paint = hexrgb(paint)
        if isinstance(edge, int):
            edge = hexrgb(edge)
        ss = self.ss
        x0, y0 = max(0, int(box[0] * ss)), max(0, int(box[1] * ss))
        x1, y1 = min(self.sw, int(math.ceil(box[2] * ss))), min(self.sh, int(math.ceil(box[3] * ss)))
        for sy in range(y0, y1):
            y = (sy + 0.5) / ss
            for sx in range(x0, x1):
                if inside((sx + 0.5) / ss, y):
                    self._paint(sx, sy, paint, alpha, edge)

    def polygon(self, points, paint, alpha=1.0, edge=None):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(lambda x, y: inside_polygon(points, x, y), (min(xs), min(ys), max(xs), max(ys)), paint, alpha, edge)

    def circle(self, cx, cy, r, paint, alpha=1.0, edge=None):
        box = (cx - r, cy - r, cx + r, cy + r)
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, box, paint, alpha, edge)

    def rect(self, x0, y0, x1, y1, paint, alpha=1.0):
        self.fill(lambda x, y: True, (x0, y0, x1, y1), paint, alpha)

    def stroke(self, points, width, paint, closed=False, alpha=1.0, edge=None):
        """A line of the given width along the points, with round ends and joins."""
        segs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
        half = width / 2.0
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def inside(x, y):
            return any(segment_distance(x, y, a[0], a[1], b[0], b[1]) <= half for a, b in segs)

        self.fill(inside, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half), paint, alpha, edge)

    def outlined(self, points, paint, outline, width=1.0):
        self.polygon(points, paint, edge=outline)
        self.stroke(points, width, outline, closed=True, edge=outline)

    def resolve_alpha(self):
        """Reduces the samples to pixels with coverage as alpha: (r, g, b, a) tuples, for the
        desktop's icons, which have real transparency and so keep their antialiased rim."""
        ss = self.ss
        pixels = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                colours = [
                    self.colour[(y * ss + j) * self.sw + x * ss + i]
                    for j in range(ss)
                    for i in range(ss)
                ]
                colours = [c for c in colours if c is not None]
                if not colours:
                    row.append((0, 0, 0, 0))
                    continue
                mean = tuple(int(round(sum(c[i] for c in colours) / len(colours))) for i in range(3))
                row.append(mean + (int(round(255 * len(colours) / (ss * ss))),))
            pixels.append(row)
        return pixels

    def resolve(self):
        """Reduces the samples to pixels: None (mask) or an (r, g, b) tuple of ints."""
        ss = self.ss
        covered = [[[] for _ in range(self.width)] for _ in range(self.height)]
        edges = [[[] for _ in range(self.width)] for _ in range(self.height)]
        for sy in range(self.sh):
            for sx in range(self.sw):
                index = sy * self.sw + sx
                if self.colour[index] is not None:
                    covered[sy // ss][sx // ss].append(self.colour[index])
                    if self.edge[index] is not None:
                        edges[sy // ss][sx // ss].append(self.edge[index])

        def opaque(x, y):
            return 0 <= x < self.width and 0 <= y < self.height and 2 * len(covered[y][x]) >= ss * ss

        def mean(colours):
            return tuple(int(round(sum(c[i] for c in colours) / len(colours))) for i in range(3))

        pixels = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                if not opaque(x, y):
                    row.append(None)
                    continue
                rim = not all(opaque(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if rim and 2 * len(edges[y][x]) >= len(covered[y][x]):
                    row.append(mean(edges[y][x]))
                else:
                    row.append(mean(covered[y][x]))
            pixels.append(row)
        return pixels


# ---------------------------------------------------------------------------------------
# The pictures


def star_arm_facets(cx, cy, angle, length, waist, waist_at):
    """The two triangles of one bevelled kite-shaped arm, each with its outward side normal."""
    ux, uy = math.cos(angle), math.sin(angle)
    vx, vy = -uy, ux
    tip = (cx + ux * length, cy + uy * length)
    mid = (cx + ux * waist_at, cy + uy * waist_at)
    left = (mid[0] + vx * waist, mid[1] + vy * waist)
    right = (mid[0] - vx * waist, mid[1] - vy * waist)
    return [([(cx, cy), left, tip], (vx, vy)), ([(cx, cy), tip, right], (-vx, -vy))]


def facet_colour(normal, dark, light):
    lit = normal[0] * LIGHT[0] + normal[1] * LIGHT[1]  # -1 .. 1
    return mix(hexrgb(dark), hexrgb(light), (lit + 1.0) / 2.0)


def snow_star(canvas, cx, cy, length, waist, outline, dark, light, scale=1.0):
    """A six-armed crystal star: bevelled kite arms, each with a pair of small side
    branches, drawn as one outlined union (all outlines first, then all faces)."""
    kites = []
    for k in range(6):
        a = math.radians(-90 + 60 * k)
        ux, uy = math.cos(a), math.sin(a)
        kites.append(star_arm_facets(cx, cy, a, length, waist, length * 0.3))
        base = (cx + ux * length * 0.5, cy + uy * length * 0.5)
        for side in (1, -1):
            branch = a + side * math.radians(55)
            kites.append(star_arm_facets(base[0], base[1], branch, length * 0.36, 1.35 * scale, length * 0.13))
    for facets in kites:
        for pts, _ in facets:
            canvas.stroke(pts, 2.0 * scale, outline, closed=True)
    for facets in kites:
        for pts, normal in facets:
            canvas.polygon(pts, facet_colour(normal, dark, light))


def badge_canvas(size=48, samples=8):
    """The window's badge drawn on a size x size canvas; its measures are those of 48 pixels."""
    k = size / 48.0
    c = Canvas(size, size, samples)
    cx = cy = 24.0 * k
    c.circle(cx, cy, 23.45 * k, 0x061226, edge=0x061226)
    c.circle(cx, cy, 22.8 * k, linear((6 * k, 6 * k), 0xB4FAFF, (42 * k, 42 * k), 0x0E86B8), edge=0x061226)
    c.circle(cx, cy, 19.9 * k, 0x072040)
    c.circle(cx, cy, 19.0 * k, radial((19 * k, 17 * k), 24 * k, 0x2E4878, 0x0B1530))
    # Soft gloss over the upper half of the badge.
    c.fill(
        lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= (18.5 * k) ** 2
        and ((x - cx) / (17 * k)) ** 2 + ((y - 14 * k) / (10 * k)) ** 2 <= 1,
        (0, 0, size, size),
        0xFFFFFF,
        alpha=0.10,
    )
    snow_star(c, cx, cy, 16.5 * k, 3.0 * k, 0x04122C, 0x2A5ED6, 0xCCECFF, scale=k)
    c.circle(cx - 0.3 * k, cy - 0.3 * k, 1.6 * k, 0xF4FCFF)
    return c


def window_icon():
    return badge_canvas().resolve()


BADGE_16 = [
    ".....oooooo.....",
    "...oorrrrrroo...",
    "..orrddddddrro..",
    ".orddddlmddddro.",
    ".orddddLMddddro.",
    "ordlLddLMddMmdro",
    "orddLLLLMMMMddro",
    "ordddLLWWMMdddro",
    "ordddMLWMSSdddro",
    "orddMMMMSSSSddro",
    "ordmMddMSddSsdro",
    ".orddddMSddddro.",
    ".orddddmsddddro.",
    "..orrddddddrro..",
    "...oorrrrrroo...",
    ".....oooooo.....",
]


def badge_16():
    """Drawn pixel by pixel: at this size a scaled drawing turns the star into a blob.
    In BADGE_16, o is the outline, r the rim, d the badge; the rest are star tones."""
    rim = linear((3, 3), 0x9AF4FF, (13, 13), 0x168CBE)
    badge = radial((6, 5), 9, 0x2C4674, 0x0A1430)
    # Star tones: W white core, L lit, M mid, S shaded; l, m, s are the dimmed arm tips.
    fixed = {"o": 0x061226, "W": 0xF0FAFF, "L": 0x9CCEFF, "M": 0x4A88EE, "S": 0x2250B4}
    fixed.update({"l": 0x5E86C4, "m": 0x3460B0, "s": 0x1E3C84})
    pixels = []
    for y, line in enumerate(BADGE_16):
        assert len(line) == 16, line
        row = []
        for x, role in enumerate(line):
            if role == ".":
                row.append(None)
            elif role == "r":
                row.append(rim(x + 0.5, y + 0.5))
            elif role == "d":
                row.append(badge(x + 0.5, y + 0.5))
            else:
                row.append(hexrgb(fixed[role]))
        pixels.append([None if p is None else tuple(int(round(v)) for v in p) for p in row])
    return pixels


def open_folder_32():
    c = Canvas(32, 32)
    line = 0x6A4400
    back = [(2.5, 6.5), (3.5, 5.5), (10.5, 5.5), (12.5, 7.5), (24.5, 7.5), (25.5, 8.5), (25.5, 27.5), (2.5, 27.5)]
    c.outlined(back, linear((0, 6), 0xF0BE4A, (0, 27), 0xC98A14), line)
    c.stroke([(3.5, 6.5), (10.2, 6.5), (12.2, 8.5), (24.5, 8.5)], 1.0, 0xFFE49A)
    paper = [(8.5, 3.5), (22.5, 3.5), (22.5, 20.5), (8.5, 20.5)]
    c.outlined(paper, linear((8, 3), 0xFFFFFF, (22, 16), 0xDCE0E8), 0x6E7480)
    for y in (6.5, 8.5, 10.5, 12.5):
        c.stroke([(10.5, y), (20.5, y)], 1.0, 0x9AAEC8)
    flap = [(8.5, 13.5), (30.5, 13.5), (25.5, 27.5), (2.5, 27.5)]
    c.outlined(flap, linear((0, 14), 0xFFE98C, (0, 27), 0xF0AE22), line)
    c.stroke([(9.3, 14.5), (29.2, 14.5)], 1.0, 0xFFF7D2)
    return c.resolve()


def floppy_drive_32():
    c = Canvas(32, 32)
    # The drive: a beige case, its lit top face, a recessed slot, a button and a light.
    case_line = 0x3A3426
    case = [(1.5, 18.5), (30.5, 18.5), (30.5, 29.5), (1.5, 29.5)]
    c.outlined(case, linear((0, 21), 0xE4DDCD, (0, 29), 0xB8AE98), case_line)
    c.rect(2, 19, 30, 21, linear((0, 19), 0xFFFDF6, (0, 21), 0xEEE8DA))
    c.stroke([(2, 21.5), (30, 21.5)], 1.0, 0xA89E88)
    c.rect(5, 23, 27, 24, 0x8A806C)
    c.rect(5, 24, 27, 26, 0x18181E)
    c.stroke([(5, 26.5), (27, 26.5)], 1.0, 0xFAF6EC)
    c.rect(21, 27, 25, 28, 0x8E846E)
    c.rect(26, 27, 28, 28, 0x2CD046)
    # The disk: a blue square with a cut corner, a metal shutter and a white label.
    disk_line = 0x0E1E46
    disk = [(8.5, 0.5), (22.5, 0.5), (24.5, 2.5), (24.5, 16.5), (8.5, 16.5)]
    c.outlined(disk, linear((8, 0), 0x6090EA, (24, 16), 0x1F3F96), disk_line)
    shutter = [(11.5, 0.5), (20.5, 0.5), (20.5, 6.5), (11.5, 6.5)]
    c.outlined(shutter, linear((11, 0), 0xF8FAFE, (20, 7), 0x98A0B0), 0x343C4C)
    c.rect(17, 2, 19, 6, 0x283040)
    label = [(10.5, 9.5), (22.5, 9.5), (22.5, 16.5), (10.5, 16.5)]
    c.outlined(label, linear((10, 9), 0xFFFFFF, (22, 17), 0xD8DCE4), disk_line)
    for y in (11.5, 13.5):
        c.stroke([(12.5, y), (20.5, y)], 1.0, 0x94A4C8)
    return c.resolve()


# ---------------------------------------------------------------------------------------
# Colour reduction and PNG writing


def nudge(pixels):
    """Moves shape pixels off the mask colour, which would make holes in the shape."""
    return [[None if p is None else ((193, 193, 193) if p == MASK else p) for p in row] for row in pixels]


def quantise(pixels, limit):
    """Median cut of the shape's colours into at most limit - 1 entries; entry 0 is the mask."""
    counts = {}
    for row in pixels:
        for p in row:
            if p is not None:
                counts[p] = counts.get(p, 0) + 1
    colours = sorted(counts)
    if len(colours) < limit:
        palette = colours
    else:
        boxes = [colours]
        while len(boxes) < limit - 1:
            splittable = [b for b in boxes if len(b) > 1]
            if not splittable:
                break

            def spread(b):
                return max(max(c[i] for c in b) - min(c[i] for c in b) for i in range(3))

            box = max(splittable, key=lambda b: (spread(b) * sum(counts[c] for c in b), b[0]))
            channel = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
            box.sort(key=lambda c: (c[channel], c))
            half = sum(counts[c] for c in box) / 2.0
            acc, cut = 0, 1
            for k, col in enumerate(box[:-1]):
                acc += counts[col]
                cut = k + 1
                if acc >= half:
                    break
            boxes.remove(box)
            boxes += [box[:cut], box[cut:]]
        palette = []
        for b in boxes:
            n = sum(counts[c] for c in b)
            palette.append(tuple(int(round(sum(c[i] * counts[c] for c in b) / n)) for i in range(3)))
        palette = sorted(set(p if p != MASK else (193, 193, 193) for p in palette))
    palette = [MASK] + palette

    def nearest(p):
        return min(range(1, len(palette)), key=lambda k: sum((palette[k][i] - p[i]) ** 2 for i in range(3)))

    lookup = {p: nearest(p) for p in colours}
    indices = [[0 if p is None else lookup[p] for p in row] for row in pixels]
    return palette, indices


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_rgb(pixels):
    rows = [b"\x00" + bytes(v for p in row for v in (MASK if p is None else p)) for row in pixels]
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 2, 0, 0, 0)
    return png_file(header, b"", b"".join(rows))


def png_rgba(pixels):
    rows = [b"\x00" + bytes(v for p in row for v in p) for row in pixels]
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return png_file(header, b"", b"".join(rows))


def png_palette(palette, indices):
    rows = [b"\x00" + bytes(row) for row in indices]
    header = struct.pack(">IIBBBBB", len(indices[0]), len(indices), 8, 3, 0, 0, 0)
    plte = png_chunk(b"PLTE", bytes(v for c in palette for v in c))
    return png_file(header, plte, b"".join(rows))


def png_file(header, extra, raw):
    signature = b"\x89PNG\r\n\x1a\n"
    idat = png_chunk(b"IDAT", zlib.compress(raw, 9))
    return signature + png_chunk(b"IHDR", header) + extra + idat + png_chunk(b"IEND", b"")


# ---------------------------------------------------------------------------------------
# Checks and preview


def check(name, pixels, size):
    assert len(pixels) == size and all(len(r) == size for r in pixels), name + ": wrong size"
    assert all(p != MASK for r in pixels for p in r if p is not None), name + ": mask colour inside the shape"
    for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        assert pixels[y][x] is None, name + ": corner is not transparent"


def preview(pictures, path):
    """A sheet of every picture at four times its size on the mask, light and dark faces,
    in the etched disabled look, and at its real size."""
    scale, pad = 4, 8
    faces = [
        lambda x, y, h: MASK,
        lambda x, y, h: mix((255, 255, 255), (226, 226, 232), y / h),
        lambda x, y, h: mix((46, 84, 150), (12, 30, 70), y / h),
    ]
    cell = 48 * scale + pad
    width = pad + cell * 4 + 48 * 2 + pad * 2
    height = pad + cell * len(pictures)
    sheet = [[(90, 90, 96)] * width for _ in range(height)]

    def put(ox, oy, pixels, face, disabled, s):
        n = len(pixels)
        for y in range(n * s):
            for x in range(n * s):
                p = pixels[y // s][x // s]
                bg = tuple(int(round(v)) for v in face(x, y, n * s))
                sheet[oy + y][ox + x] = bg if p is None or disabled else p
        if disabled:
            # Etched look of a disabled button: dark pixels in highlight at +1, +1, then in shadow.
            for colour, d in (((255, 255, 255), 1), ((151, 151, 151), 0)):
                for y in range(n):
                    for x in range(n):
                        p = pixels[y][x]
                        if p is not None and sum(p) <= 384 and 0 <= x + d < n and 0 <= y + d < n:
                            for j in range(s):
                                for i in range(s):
                                    sheet[oy + (y + d) * s + j][ox + (x + d) * s + i] = colour

    for row, pixels in enumerate(pictures):
        oy = pad + row * cell
        for col, face in enumerate(faces):
            put(pad + col * cell, oy, pixels, face, False, scale)
        put(pad + 3 * cell, oy, pixels, lambda x, y, h: (215, 215, 215), True, scale)
        put(pad + 4 * cell, oy, pixels, faces[1], False, 1)
        put(pad + 4 * cell + 48 + pad, oy, pixels, faces[2], False, 1)
    with open(path, "wb") as f:
        f.write(png_rgb(sheet))


ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--preview")
    args = parser.parse_args()
    pictures = [
        ("window-icon.png", window_icon, 48, None),
        ("badge-16.png", badge_16, 16, None),
        ("open-folder-32.png", open_folder_32, 32, 256),
        ("floppy-drive-32.png", floppy_drive_32, 32, 256),
    ]
    drawn = []
    for name, draw, size, colours in pictures:
        pixels = nudge(draw())
        check(name, pixels, size)
        if colours is None:
            data = png_rgb(pixels)
        else:
            palette, indices = quantise(pixels, colours)
            pixels = [[None if k == 0 else palette[k] for k in row] for row in indices]
            check(name, pixels, size)
            data = png_palette(palette, indices)
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
        drawn.append(pixels)
    if args.preview:
        preview(drawn, args.preview)
    # The desktop's icons at every size its themes ask for. At 16 pixels the hand-drawn badge,
    # whose star a scaled drawing would blur away; the others drawn at their own size.
    icons = os.path.join(args.out, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_SIZES:
        if size == 16:
            pixels = [[(0, 0, 0, 0) if p is None else p + (255,) for p in row] for row in badge_16()]
        else:
            pixels = badge_canvas(size, 8 if size <= 64 else 4).resolve_alpha()
        with open(os.path.join(icons, "quillane-%d.png" % size), "wb") as f:
            f.write(png_rgba(pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
