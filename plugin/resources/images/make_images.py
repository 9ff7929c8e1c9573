#!/usr/bin/env python3
"""Draws the plug-in's pictures: the about picture and the three message-box icons.

Run it from anywhere; it writes the PNG files next to itself. Needs nothing but
Python 3: shapes are described as distance functions, rendered with 4 x 4
supersampling, and written as 8-bit RGBA PNG with zlib. The output is
deterministic, so running it again reproduces the committed files byte for byte.
"""

import math
import os
import struct
import zlib

SUBSAMPLES = 4
# Farther than this from a pixel's centre, no subsample of the pixel can be.
EDGE = 0.75

# ---------------------------------------------------------------------------
# Shapes: each one answers the signed distance of a point from its outline
# (negative inside), so strokes and outlines come from the same description.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    """A thick line with round ends: every point within r of segment a-b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def distance(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) - r

    return distance


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return distance


def polygon(points, rounding=0.0):
    """A convex polygon, its corners rounded by `rounding` (the outline grows by it)."""
    edges = []
    n = len(points)
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        edges.append((ax, ay, bx, by))
    area = sum(ax * by - bx * ay for ax, ay, bx, by in edges)
    sign = 1.0 if area > 0 else -1.0

    def distance(x, y):
        inside = True
        best = float("inf")
        for ax, ay, bx, by in edges:
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(x - (ax + t * dx), y - (ay + t * dy)))
            if sign * (dx * (y - ay) - dy * (x - ax)) < 0:
                inside = False
        return (-best if inside else best) - rounding

    return distance


def arc(cx, cy, r, start_degrees, end_degrees, width):
    """A stroked arc, drawn clockwise on screen from start to end (0 degrees = right)."""
    start, end = math.radians(start_degrees), math.radians(end_degrees)
    span = (end - start) % (2 * math.pi)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (start, end)]

    def distance(x, y):
        angle = math.atan2(y - cy, x - cx)
        if (angle - start) % (2 * math.pi) <= span:
            d = abs(math.hypot(x - cx, y - cy) - r)
        else:
            d = min(math.hypot(x - ex, y - ey) for ex, ey in ends)
        return d - width / 2

    return distance


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def outline(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


# ---------------------------------------------------------------------------
# Paints: a colour per point, so that gradients need no special case.


def solid(rgba):
    return lambda x, y: rgba


def vertical_gradient(y0, top, y1, bottom):
    def paint(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))

    return paint


def hex_colour(value, alpha=255):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255, alpha)


# ---------------------------------------------------------------------------


def render(width, height, layers):
    """Composites (shape, paint) layers, back to front, over a transparent canvas."""
    pixels = bytearray(width * height * 4)
    offsets = [(i + 0.5) / SUBSAMPLES for i in range(SUBSAMPLES)]
    samples = SUBSAMPLES * SUBSAMPLES

    for py in range(height):
        for px in range(width):
            r = g = b = a = 0.0  # premultiplied, 0..1
            for shape, paint in layers:
                # Distances are true distances, so the centre alone settles pixels
                # that lie clearly inside or outside; only the edges are supersampled.
                centre = shape(px + 0.5, py + 0.5)
                if centre > EDGE:
                    continue
                if centre < -EDGE:
                    hits = samples
                else:
                    hits = sum(1 for oy in offsets for ox in offsets if shape(px + ox, py + oy) <= 0)
                if hits == 0:
                    continue
                cr, cg, cb, ca = paint(px + 0.5, py + 0.5)
                coverage = hits / samples * ca / 255
                r = cr / 255 * coverage + r * (1 - coverage)
                g = cg / 255 * coverage + g * (1 - coverage)
                b = cb / 255 * coverage + b * (1 - coverage)
                a = coverage + a * (1 - coverage)
            i = (py * width + px) * 4
            if a > 0:
                pixels[i:i + 4] = bytes((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
    return width, height, bytes(pixels)


def write_png(path, image):
    width, height, pixels = image
    raw = b"".join(b"\x00" + pixels[y * width * 4:(y + 1) * width * 4] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, not interlaced
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# The pictures. Icons are 70 x 70 and share one badge shape and shading.

ICON_SIZE = 70
WHITE = (255, 255, 255, 255)


def badge(colour_top, colour_bottom, rim):
    disc = circle(35, 35, 31)
    return [(disc, vertical_gradient(4, colour_top, 66, colour_bottom)),
            (outline(disc, 2.0), solid(rim))]


def information_icon():
    letter = union(circle(35, 19.5, 4.5), rounded_rect(30.5, 28, 39.5, 53, 2.5))
    return render(ICON_SIZE, ICON_SIZE,
                  badge(hex_colour(0x6FA3F7), hex_colour(0x1F56C8), hex_colour(0x173F94)) + [(letter, solid(WHITE))])


def question_icon():
    mark = union(arc(35, 25, 9.5, 180, 80, 7.5),
                 capsule(36.6, 34.4, 35, 39, 3.75),
                 capsule(35, 39, 35, 42.5, 3.75),
                 circle(35, 52, 4.5))
    return render(ICON_SIZE, ICON_SIZE,
                  badge(hex_colour(0x7FD36B), hex_colour(0x2E8F22), hex_colour(0x226B19)) + [(mark, solid(WHITE))])


def warning_icon():
    triangle = polygon([(35, 7), (64, 60), (6, 60)], rounding=3.0)
    mark = union(polygon([(31, 22), (39, 22), (37, 45), (33, 45)], rounding=1.0), circle(35, 52, 4))
    return render(ICON_SIZE, ICON_SIZE,
                  [(triangle, vertical_gradient(4, hex_colour(0xFFE45C), 63, hex_colour(0xF2B705))),
                   (outline(triangle, 2.0), solid(hex_colour(0xB07F00))),
                   (mark, solid(hex_colour(0x000000)))])


def about_picture():
    """The maker's mark: a sine wave and its requantised staircase inside a badge,
    with three bars of falling length beside it, the bit depths going down."""
    width, height = 300, 200
    blue, red = hex_colour(0x306CF5), hex_colour(0xE03931)
    frame = rounded_rect(20, 30, 160, 170, 18)

    steps = []
    levels = 8
    for i in range(12):
        x0 = 32 + i * 10
        phase = (i + 0.5) / 12 * 2 * math.pi
        level = round(math.sin(phase) * (levels / 2 - 0.5))
        y = 100 - level * 12
        steps.append(capsule(x0 + 1.5, y, x0 + 8.5, y, 2.0))

    wave = []
    previous = None
    for i in range(121):
        x = 32 + i
        y = 100 - math.sin(i / 120 * 2 * math.pi) * 42
        if previous is not None:
            wave.append(capsule(previous[0], previous[1], x, y, 1.6))
        previous = (x, y)

    bars = [rounded_rect(185, 62 + k * 28, 185 + length, 80 + k * 28, 6)
            for k, length in enumerate((95, 70, 45))]

    layers = [(frame, vertical_gradient(30, hex_colour(0xF6F3F2), 170, hex_colour(0xE4E2EA))),
              (outline(frame, 2.5), solid(hex_colour(0x404040)))]
    layers += [(s, solid(blue)) for s in steps]
    layers += [(union(*wave), solid(red))]
    layers += [(bar, vertical_gradient(62 + k * 28, hex_colour(0x98B6FA), 80 + k * 28, blue))
               for k, bar in enumerate(bars)]
    return render(width, height, layers)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in (("about.png", about_picture),
                       ("information.png", information_icon),
                       ("question.png", question_icon),
                       ("warning.png", warning_icon)):
        write_png(os.path.join(here, name), draw())


if __name__ == "__main__":
    main()
