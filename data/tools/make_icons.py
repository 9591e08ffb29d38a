#!/usr/bin/env python3
"""Draws the settings icons under data/sprites/ (white on transparent, 128 x 128).

Each icon is a list of shapes measured by their distance to a pixel, drawn with
4 x 4 samples per pixel so the edges are smooth at any scale the interface shows
them. Change a shape here and run
    python3 data/tools/make_icons.py
which rewrites the icons it knows (and no other file).
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "sprites"))
SIZE = 128
SAMPLES = 4


def polygon(points):
    """Inside a convex or concave polygon (even-odd rule)."""
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def arc(cx, cy, radius, width, half_angle_deg):
    """A ring segment opening to the right, round-capped."""
    half = math.radians(half_angle_deg)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (-half, half)]

    def inside(x, y):
        angle = math.atan2(y - cy, x - cx)
        if abs(angle) <= half and abs(math.hypot(x - cx, y - cy) - radius) <= width / 2:
            return True
        return any(math.hypot(x - ex, y - ey) <= width / 2 for ex, ey in ends)
    return inside


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def polyline(points, width):
    """A stroked open line, round-jointed."""
    def inside(x, y):
        return any(segment_distance(x, y, points[i], points[i + 1]) <= width / 2 for i in range(len(points) - 1))
    return inside


def rounded_rect_outline(x0, y0, x1, y1, radius, width):
    def distance(x, y):
        # Signed distance to the rounded rectangle's edge (negative inside).
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    def inside(x, y):
        return abs(distance(x, y)) <= width / 2
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def disc(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) <= width / 2


def eye_outline(cx, cy, half_width, half_height, width):
    """Two arcs meeting in points: the outline of an eye."""
    # Each lid is an arc of the circle through both corners and the lid's top.
    r = (half_width ** 2 + half_height ** 2) / (2 * half_height)

    def inside(x, y):
        if abs(x - cx) > half_width + width / 2:
            return False
        for sign in (1, -1):
            oy = cy + sign * (r - half_height)
            d = abs(math.hypot(x - cx, y - oy) - r)
            if d <= width / 2 and (y - cy) * sign <= width / 2:
                return True
        return False
    return inside


ICONS = {
    "icon_sound": [
        polygon([(10, 50), (28, 50), (50, 30), (50, 98), (28, 78), (10, 78)]),
        arc(44, 64, 26, 9, 48),
        arc(44, 64, 48, 9, 50),
    ],
    "icon_vibration": [
        rounded_rect_outline(44, 18, 84, 110, 10, 9),
        rect(56, 94, 72, 100),
        polyline([(28, 36), (18, 50), (28, 64), (18, 78), (28, 92)], 7),
        polyline([(100, 36), (110, 50), (100, 64), (110, 78), (100, 92)], 7),
    ],
    # Two eighth notes joined by a beam.
    "icon_music": [
        disc(38, 92, 15, 11),
        disc(92, 82, 15, 11),
        rect(46, 26, 54, 92),
        rect(100, 16, 108, 82),
        polygon([(46, 26), (108, 14), (108, 32), (46, 44)]),
    ],
    # A pointing hand: the index finger up, the other fingers folded, the thumb aside.
    "icon_hand": [
        lambda x, y: segment_distance(x, y, (46, 14), (46, 66)) <= 10,
        lambda x, y: segment_distance(x, y, (64, 52), (64, 70)) <= 9,
        lambda x, y: segment_distance(x, y, (80, 57), (80, 74)) <= 8.5,
        lambda x, y: segment_distance(x, y, (95, 63), (95, 80)) <= 7.5,
        lambda x, y: segment_distance(x, y, (54, 86), (86, 86)) <= 20,
        lambda x, y: segment_distance(x, y, (24, 64), (42, 86)) <= 9,
        rect(54, 96, 90, 122),
    ],
    # An eye with a half-filled iris: colours told apart another way.
    "icon_colorblind": [
        eye_outline(64, 64, 54, 30, 8),
        ring(64, 64, 17, 7),
        lambda x, y: math.hypot(x - 64, y - 64) <= 17 and x <= 64,
    ],
}


def render(shapes):
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter: none
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    if any(shape(x, y) for shape in shapes):
                        hits += 1
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row += bytes((255, 255, 255, alpha))
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(pixels, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    for name, shapes in ICONS.items():
        path = os.path.join(OUT, name + ".png")
        write_png(path, render(shapes))
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
