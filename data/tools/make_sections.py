#!/usr/bin/env python3
"""Writes the starter section files under data/sections/.

Each section is a chain of rectangular zones along +z: zone 0 (the start, with the
spawn points) has one door per character, every later zone one door fewer, so that
each zone eliminates one character; the last zone is a small podium with a
checkerboard and the win zone. Obstacles (walls, pillars, water) are given in
cells of a zone; the zone's tile grids are the free cells cut into rectangles.
A zone's need is a share of its free tiles (NEED_SHARE), large enough that rivals
must take tiles from each other: a race lasts about 40 to 90 seconds.

The files are plain data: edit them by hand, or change a layout here and run
    python3 data/tools/make_sections.py
which rewrites every file it knows (and no other).
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "sections"))

WALL_T = 0.5      # wall thickness
WALL_H = 2.5      # wall height
FLOOR_T = 0.2     # floor thickness (top at y = 0)
CORRIDOR_W = 2.0  # inside width of a door's corridor
WATER_H = 0.6     # water pools block like low walls (taller than a step, so never floor)
WATER = "#3C8DBC"
# Share of a zone's tiles each character needs, by how many characters enter it (its
# door count). Together they ask for more than the zone holds, so rivals have to take
# tiles from each other; the last zone before the podium is the hardest.
NEED_SHARE = {4: 0.32, 3: 0.38, 2: 0.46, 1: 0.5}
PILLAR = "#6B7A8F"


def r(v):
    return round(v, 3)


def vec(x, y, z):
    return [r(x), r(y), r(z)]


def box(pos, size, **extra):
    b = {"position": vec(*pos), "size": vec(*size)}
    b.update(extra)
    return b


def door(x, depth, bridge_tiles):
    """A door whose entrance is at zone-local (x, 0, depth), facing +z; returns (desc, corridor length).

    Along the corridor, from the entrance: the barrier, the door's own trigger, the bridge
    tiles with the moving blocker on the first, and the reset trigger at the far end. The
    door's object stands on the first bridge tile: an AI character walks from the approach
    point towards it and stops one unit short, which is inside the door's trigger.
    """
    n = bridge_tiles
    corridor = n + 2.25
    half = CORRIDOR_W / 2
    root = 1.75  # the first bridge tile, measured from the entrance

    def at(z):
        return z - root

    tiles = [vec(0, 0, at(1.75 + k)) for k in range(n)]
    desc = {
        "position": vec(x, 0, depth + root),
        "approach": vec(0, 0, at(-1.5)),
        "barrier": {"center": vec(0, 1, at(0.25)), "size": vec(CORRIDOR_W, 2, 0.5)},
        "trigger": {"center": vec(0, 1, at(1.0)), "size": vec(CORRIDOR_W - 0.4, 2, 0.5)},
        "bridge": {"tiles": tiles, "size": vec(1.8, 0.2, 0.9)},
        "blocker": {"center": vec(0, 1, at(1.75)), "size": vec(CORRIDOR_W, 2, 0.3)},
        "reset": {"center": vec(0, 1, at(corridor - 0.25)), "size": vec(CORRIDOR_W, 2, 0.5)},
        "parts": [
            box((-half - 0.2, 1.4, at(0.25)), (0.4, 2.8, 0.6), name="PostLeft"),
            box((half + 0.2, 1.4, at(0.25)), (0.4, 2.8, 0.6), name="PostRight"),
            box((0, 2.6, at(0.25)), (CORRIDOR_W + 0.8, 0.4, 0.6), name="Lintel"),
        ],
        "walls": [
            box((-half - WALL_T / 2, WALL_H / 2, at(corridor / 2)), (WALL_T, WALL_H, corridor)),
            box((half + WALL_T / 2, WALL_H / 2, at(corridor / 2)), (WALL_T, WALL_H, corridor)),
        ],
        "floors": [box((0, -FLOOR_T / 2, at(corridor / 2)), (CORRIDOR_W, FLOOR_T, corridor))],
    }
    return desc, corridor


def wall_with_gaps(z, x0, x1, gaps):
    """Wall boxes along x from x0 to x1 at depth z (its centre line), leaving gaps."""
    walls = []
    edges = sorted((g - CORRIDOR_W / 2, g + CORRIDOR_W / 2) for g in gaps)
    cur = x0
    for a, b in edges + [(x1, x1)]:
        if a - cur > 1e-6:
            walls.append(box(((cur + a) / 2, WALL_H / 2, z), (a - cur, WALL_H, WALL_T)))
        cur = max(cur, b)
    return walls


def free_rectangles(width, depth, blocked):
    """Cuts the free cells of a width x depth zone into rectangles (x outer, z inner)."""
    free = [[(i, j) not in blocked for j in range(depth)] for i in range(width)]
    rects = []
    for i in range(width):
        for j in range(depth):
            if not free[i][j]:
                continue
            j1 = j
            while j1 + 1 < depth and free[i][j1 + 1]:
                j1 += 1
            i1 = i
            while i1 + 1 < width and all(free[i1 + 1][k] for k in range(j, j1 + 1)):
                i1 += 1
            for a in range(i, i1 + 1):
                for b in range(j, j1 + 1):
                    free[a][b] = False
            rects.append((i, j, i1 - i + 1, j1 - j + 1))
    return rects


def cells(x0, z0, w, d):
    return {(x, z) for x in range(x0, x0 + w) for z in range(z0, z0 + d)}


def zone_obstacles(width, obstacles):
    """Obstacle boxes from cell rectangles (kind, x0, z0, w, d) in zone-local units."""
    boxes, blocked = [], set()
    for kind, x0, z0, w, d in obstacles:
        blocked |= cells(x0, z0, w, d)
        cx = -width / 2 + x0 + w / 2
        cz = z0 + d / 2
        if kind == "water":
            boxes.append(box((cx, WATER_H / 2 - 0.15, cz), (w, WATER_H, d), color=WATER, name="Water"))
        else:
            boxes.append(box((cx, WALL_H / 2, cz), (w, WALL_H, d), color=PILLAR, name="Pillar"))
    return boxes, blocked


def build(difficulty, zones, bridge, comment, spawn_z=1.5, spawns=4, ease=1.0):
    """zones: list of dicts with width, depth, doors (x list), offset (x), obstacles, and an
    optional need (otherwise NEED_SHARE x ease of the zone's tiles)."""
    section = {"comment": comment, "difficulty": difficulty, "spawnPoints": [], "zones": []}
    z = 0.0
    prev_gaps = None
    for k, zd in enumerate(zones):
        width, depth, offset = zd["width"], zd["depth"], zd.get("offset", 0.0)
        last = k == len(zones) - 1
        obstacles, blocked = zone_obstacles(width, zd.get("obstacles", []))
        free = width * depth - len(blocked)
        need = 0 if last else zd.get("need") or round(NEED_SHARE[len(zd["doors"])] * ease * free)
        zone = {"id": k, "nbrTileNeed": need, "position": vec(offset, 0, z)}
        if last:
            zone["grids"] = [{"position": vec(-width / 2 + 0.5, 0, 0.5), "xCount": width, "zCount": depth,
                              "endLevel": True}]
            zone["winZone"] = vec(0, 0, depth / 2)
        else:
            zone["grids"] = [{"position": vec(-width / 2 + 0.5 + i, 0, 0.5 + j), "xCount": w, "zCount": d}
                             for i, j, w, d in free_rectangles(width, depth, blocked)]
        half = width / 2
        walls = [box((-half - WALL_T / 2, WALL_H / 2, depth / 2), (WALL_T, WALL_H, depth + 2 * WALL_T)),
                 box((half + WALL_T / 2, WALL_H / 2, depth / 2), (WALL_T, WALL_H, depth + 2 * WALL_T))]
        back_gaps = [] if prev_gaps is None else [g - offset for g in prev_gaps]
        walls += wall_with_gaps(-WALL_T / 2, -half, half, back_gaps)
        doors_x = [] if last else zd["doors"]
        walls += wall_with_gaps(depth + WALL_T / 2, -half, half, doors_x)
        zone["floors"] = [box((0, -FLOOR_T / 2, depth / 2), (width, FLOOR_T, depth))]
        zone["walls"] = walls + obstacles
        corridor = 0.0
        if not last:
            zone["doors"] = []
            for x in doors_x:
                desc, corridor = door(x, depth, bridge)
                zone["doors"].append(desc)
            zone["nextZone"] = k + 1
        if k == 0:
            xs = [(i - (spawns - 1) / 2) * 2.0 for i in range(spawns)]
            section["spawnPoints"] = [vec(offset + x, 0, spawn_z) for x in xs]
        section["zones"].append(zone)
        prev_gaps = [offset + x for x in doors_x]
        z += depth + corridor
    return section


def evenly(count, pitch, shift=0.0):
    return [r((i - (count - 1) / 2) * pitch + shift) for i in range(count)]


PODIUM = {"width": 8, "depth": 5}

SECTIONS = {
    # ---- difficulty 0: open fields -------------------------------------------------
    "meadow": build(0, [
        {"width": 16, "depth": 14, "doors": evenly(4, 3.5)},
        {"width": 14, "depth": 12, "doors": evenly(3, 3.5)},
        {"width": 12, "depth": 12, "doors": evenly(2, 3.5)},
        PODIUM], bridge=4, comment="Three open fields, one character left behind in each."),
    "long_field": build(0, [
        {"width": 14, "depth": 16, "doors": evenly(4, 3.2)},
        {"width": 14, "depth": 14, "doors": evenly(3, 3.5)},
        {"width": 12, "depth": 13, "doors": evenly(2, 4.0)},
        PODIUM], bridge=4, comment="Deep, narrow fields: long runs, tight door rows."),
    "wide_plain": build(0, [
        {"width": 20, "depth": 11, "doors": evenly(4, 4.5)},
        {"width": 16, "depth": 11, "doors": evenly(3, 4.5)},
        {"width": 12, "depth": 11, "doors": evenly(2, 5.0)},
        PODIUM], bridge=4, comment="Wide and shallow: doors far apart, choose early."),
    # ---- difficulty 1: pillars -----------------------------------------------------
    "pillars": build(1, [
        {"width": 16, "depth": 14, "doors": evenly(4, 3.5),
         "obstacles": [("wall", 3, 4, 2, 2), ("wall", 11, 4, 2, 2), ("wall", 7, 9, 2, 2)]},
        {"width": 14, "depth": 13, "doors": evenly(3, 3.5),
         "obstacles": [("wall", 2, 5, 2, 2), ("wall", 10, 5, 2, 2)]},
        {"width": 12, "depth": 12, "doors": evenly(2, 3.5),
         "obstacles": [("wall", 5, 5, 2, 2)]},
        PODIUM], bridge=5, comment="Pillars to steer around; the AI loses time at corners."),
    "crossroads": build(1, [
        {"width": 16, "depth": 14, "doors": evenly(4, 3.5),
         "obstacles": [("wall", 6, 5, 4, 4)]},
        {"width": 14, "depth": 14, "doors": evenly(3, 3.5),
         "obstacles": [("wall", 5, 5, 4, 4)]},
        {"width": 12, "depth": 12, "doors": evenly(2, 3.5),
         "obstacles": [("wall", 4, 4, 4, 3)]},
        PODIUM], bridge=5, comment="A block in the middle of every zone: go left or right."),
    "checkers": build(1, [
        {"width": 16, "depth": 14, "doors": evenly(4, 3.5),
         "obstacles": [("wall", 2, 3, 1, 1), ("wall", 6, 4, 1, 1), ("wall", 10, 3, 1, 1), ("wall", 13, 5, 1, 1),
                       ("wall", 4, 8, 1, 1), ("wall", 8, 9, 1, 1), ("wall", 12, 8, 1, 1)]},
        {"width": 14, "depth": 13, "doors": evenly(3, 3.5),
         "obstacles": [("wall", 3, 4, 1, 1), ("wall", 7, 6, 1, 1), ("wall", 10, 4, 1, 1), ("wall", 5, 9, 1, 1),
                       ("wall", 9, 9, 1, 1)]},
        {"width": 12, "depth": 12, "doors": evenly(2, 3.5),
         "obstacles": [("wall", 3, 4, 1, 1), ("wall", 8, 4, 1, 1), ("wall", 5, 8, 2, 1)]},
        PODIUM], bridge=5, comment="Scattered posts break straight lines of tiles."),
    # ---- difficulty 2: water ---------------------------------------------------------
    "lakes": build(2, [
        {"width": 18, "depth": 14, "doors": evenly(4, 3.5),
         "obstacles": [("water", 3, 4, 4, 4), ("water", 11, 6, 4, 4)]},
        {"width": 16, "depth": 14, "doors": evenly(3, 4.0),
         "obstacles": [("water", 6, 4, 4, 5)]},
        {"width": 14, "depth": 13, "doors": evenly(2, 4.0),
         "obstacles": [("water", 2, 5, 3, 3), ("water", 9, 5, 3, 3)]},
        PODIUM], bridge=6, comment="Ponds take the middle ground; tiles are in rings around them."),
    "twin_lanes": build(2, [
        {"width": 18, "depth": 15, "doors": evenly(4, 3.5),
         "obstacles": [("water", 8, 3, 2, 10)]},
        {"width": 16, "depth": 14, "doors": evenly(3, 4.0),
         "obstacles": [("water", 5, 3, 1, 9), ("water", 10, 3, 1, 9)]},
        {"width": 14, "depth": 13, "doors": evenly(2, 4.0),
         "obstacles": [("water", 6, 2, 2, 9)]},
        PODIUM], bridge=6, comment="Long canals split the fields into lanes joined at both ends."),
    "river": build(2, [
        {"width": 18, "depth": 15, "doors": evenly(4, 3.5),
         "obstacles": [("water", 0, 7, 4, 2), ("water", 6, 7, 6, 2), ("water", 14, 7, 4, 2)]},
        {"width": 16, "depth": 14, "doors": evenly(3, 4.0),
         "obstacles": [("water", 0, 6, 7, 2), ("water", 9, 6, 7, 2)]},
        {"width": 14, "depth": 13, "doors": evenly(2, 4.0),
         "obstacles": [("water", 2, 6, 10, 2)]},
        PODIUM], bridge=6, ease=0.9, comment="A river crosses every field; a few fords are the only way over."),
    # ---- difficulty 3: walls ---------------------------------------------------------
    "maze": build(3, [
        {"width": 18, "depth": 16, "doors": evenly(4, 3.5),
         "obstacles": [("wall", 0, 5, 6, 1), ("wall", 9, 5, 9, 1), ("wall", 3, 10, 10, 1), ("wall", 16, 10, 2, 1)]},
        {"width": 16, "depth": 15, "doors": evenly(3, 4.0),
         "obstacles": [("wall", 3, 4, 13, 1), ("wall", 0, 9, 12, 1)]},
        {"width": 14, "depth": 14, "doors": evenly(2, 4.0),
         "obstacles": [("wall", 0, 5, 10, 1), ("wall", 4, 9, 10, 1)]},
        PODIUM], bridge=7, ease=0.7, comment="Long walls make every field a zigzag."),
    "fortress": build(3, [
        {"width": 18, "depth": 16, "doors": evenly(4, 3.5),
         "obstacles": [("wall", 5, 5, 8, 1), ("wall", 5, 6, 1, 5), ("wall", 12, 6, 1, 5), ("wall", 5, 11, 3, 1),
                       ("wall", 10, 11, 3, 1)]},
        {"width": 16, "depth": 15, "doors": evenly(3, 4.0),
         "obstacles": [("wall", 4, 4, 8, 1), ("wall", 4, 5, 1, 6), ("wall", 11, 5, 1, 6), ("water", 6, 7, 4, 2)]},
        {"width": 14, "depth": 14, "doors": evenly(2, 4.0),
         "obstacles": [("wall", 3, 4, 8, 1), ("wall", 3, 9, 3, 1), ("wall", 8, 9, 3, 1)]},
        PODIUM], bridge=7, ease=0.8, comment="Walled courtyards with narrow gates in the middle of each field."),
    # ---- fixed sections --------------------------------------------------------------
    "fixed/first_steps": build(0, [
        {"width": 16, "depth": 12, "doors": evenly(4, 3.5)},
        {"width": 14, "depth": 11, "doors": evenly(3, 3.5)},
        {"width": 12, "depth": 10, "doors": evenly(2, 3.5)},
        PODIUM], bridge=3, ease=0.85, comment="The first level: open fields, lower needs, short bridges."),
}


def dumps(value, indent=""):
    """JSON with objects one member a line and short lists (numbers, points) on one line."""
    inner = indent + "  "
    if isinstance(value, dict):
        if not value:
            return "{}"
        simple = all(not isinstance(v, dict) and not (isinstance(v, list) and any(isinstance(x, (dict, list)) for x in v))
                     for v in value.values())
        line = "{" + ", ".join(json.dumps(k) + ": " + dumps(v) for k, v in value.items()) + "}"
        if simple and len(line) + len(indent) <= 110:
            return line
        items = [inner + json.dumps(k) + ": " + dumps(v, inner) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list):
        flat = all(not isinstance(v, (dict, list)) for v in value)
        points = all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value)
        if flat or (points and len(value) <= 8):
            return "[" + ", ".join(dumps(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + dumps(v, inner) for v in value) + "\n" + indent + "]"
    return json.dumps(value)


def main():
    for name, section in SECTIONS.items():
        path = os.path.join(OUT, name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(dumps(section))
            f.write("\n")
        print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


if __name__ == "__main__":
    main()
