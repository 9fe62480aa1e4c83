#!/usr/bin/env python3
"""Independent check of the earth thrust of a wall deck (codes 1 and 7).

Reads the deck the document wrote and the records the calculation program
answered, and computes the thrust on the back by the method
solver/README.md states, from the deck alone (no project code):

- the section: every segment has below it the soil of its number; in a
  vertical strip the soil at a point is that of the nearest segment above it;
- the back: the chord from the heel box to the top of the back. A gabion wall
  (code 7) takes the back corner of its top course, the end furthest back of
  the ground over its fill; a block wall (code 1) the top of the back line, or
  the corner below its stub (a rise of at most 2 mm run, from the back line's
  highest point, with other soil on it);
- at each level the retained soil is the first soil other than the wall's
  fill met walking back from the chord (1 cm steps); the vertical stress is
  the weight of the column behind the whole back line from the level of the
  top of the back down (dry weight above the water table, wet below), less
  the hydrostatic pore pressure;
- Coulomb's K_A (Das, Principles of Foundation Engineering) with theta the
  back's inclination, delta the wall friction (at most phi), beta the slope of
  the ground behind the top over the wall's height (gabions) or the
  equivalent slope over twice the height from the top of the face, delta =
  max(delta, beta) (blocks);
- P = sum of K (sigma'v) dz over 200 levels, plus the water u dz / cos(theta).

Prints one line per check and exits 1 when the program's thrust differs from
this one by more than the tolerance (1 %).

    wall_thrust_check.py DECK ANSWER
"""

import math
import sys

TOLERANCE = 0.01
PROBE = 0.05


def numbers(line):
    return [float(v) for v in line.split()]


class Deck:
    def __init__(self, text):
        lines = [l.rstrip("\r") for l in text.split("\n")]
        self.kind = int(lines[lines.index("OPTIO") + 1].split()[0])
        self.options = []
        k = lines.index("OPTIO") + 2
        while lines[k] not in ("PROFIL",):
            self.options.append(numbers(lines[k]))
            k += 1
        # The main section is the last PROFIL before SURFAC (a foundation
        # sub-deck may come first).
        surfac = lines.index("SURFAC")
        start = max(i for i in range(surfac) if lines[i] == "PROFIL")
        count, self.profile = (int(v) for v in lines[start + 2].split())
        self.segments = []
        for line in lines[start + 3:start + 3 + count]:
            x1, y1, x2, y2, soil = numbers(line)
            self.segments.append((x1, y1, x2, y2, int(soil)))
        k = start + 3 + count
        assert lines[k] == "SOIL"
        n = int(lines[k + 1])
        self.soils = [numbers(l)[:4] for l in lines[k + 2:k + 2 + n]]
        k = k + 2 + n
        self.water = None
        if lines[k] == "WATER":
            head = numbers(lines[k + 1])
            self.water_weight = head[1]
            points = int(lines[k + 2])
            self.water = [numbers(l)[:2] for l in lines[k + 3:k + 3 + points]]
        n = int(lines[surfac + 1])
        self.back_line = [tuple(numbers(l)) for l in lines[surfac + 2:surfac + 2 + n]]
        block = lines.index("BLOCK")
        toe, heel = lines[block + 3], lines[block + 4]
        self.toe = tuple(numbers(toe)[:2])
        self.heel = tuple(numbers(heel)[:2])

    def crossing(self, x):
        """(y, soil) of the segments over the strip at x, from the top down."""
        out = []
        for x1, y1, x2, y2, soil in self.segments:
            lo, hi = min(x1, x2), max(x1, x2)
            if lo <= x < hi and hi - lo > 1e-9:
                out.append((y1 + (x - x1) * (y2 - y1) / (x2 - x1), soil))
        out.sort(reverse=True)
        return out

    def ground(self, x):
        c = self.crossing(x)
        return c[0][0] if c else None

    def soil_at(self, x, y):
        above = [s for (sy, s) in self.crossing(x) if sy > y]
        return above[-1] if above else 0

    def table(self, x):
        if not self.water:
            return -1e9
        pts = self.water
        if x <= pts[0][0]:
            return pts[0][1]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            if xa <= x <= xb and xb > xa:
                return ya + (x - xa) * (yb - ya) / (xb - xa)
        return pts[-1][1]

    def stress(self, x, z, top):
        """Total vertical stress at (x, z) from the level `top` down, and u."""
        c = self.crossing(x)
        surface = min(c[0][0], top) if c else z
        wt = self.table(x)
        total, steps = 0.0, 400
        if surface > z:
            dz = (surface - z) / steps
            for i in range(steps):
                y = z + (i + 0.5) * dz
                soil = self.soil_at(x, y)
                if soil:
                    dry, wet = self.soils[soil - 1][:2]
                    total += (wet if y < wt else dry) * dz
        u = self.water_weight * (wt - z) if self.water and wt > z else 0.0
        return total, u


def coulomb(phi, delta, theta, beta):
    p, d, t, b = (math.radians(v) for v in (phi, delta, theta, beta))
    root = math.sqrt(max(0.0, math.sin(d + p) * math.sin(p - b)) /
                     (math.cos(d + t) * math.cos(b - t)))
    return math.cos(p - t) ** 2 / (math.cos(t) ** 2 * math.cos(d + t) * (1 + root) ** 2)


def back_of(deck):
    heel = deck.heel
    pts = list(deck.back_line)
    dist = lambda p: math.hypot(p[0] - heel[0], p[1] - heel[1])
    if len(pts) > 1 and dist(pts[-1]) < dist(pts[0]):
        pts.reverse()
    start = 0
    for k in range(1, len(pts)):
        if dist(pts[k]) <= dist(pts[start]) + 1e-9:
            start = k
    return [heel] + pts[start + 1:]


def thrust(deck):
    toe, heel = deck.toe, deck.heel
    back = back_of(deck)
    mid = ((toe[0] + heel[0]) / 2, (toe[1] + heel[1]) / 2)
    fill = deck.soil_at(mid[0], mid[1] + PROBE)
    top = back[-1]
    if deck.kind == 7:
        ends = []
        for x1, y1, x2, y2, soil in deck.segments[:deck.profile]:
            if soil == fill:
                ends += [(x1, y1), (x2, y2)]
        ends = [p for p in ends if toe[0] - 10 <= p[0] <= max(q[0] for q in back) + PROBE
                and p[1] > heel[1] + PROBE]
        corner = max(ends)
        g = deck.ground(corner[0] + PROBE)
        if deck.soil_at(corner[0] + PROBE, g - PROBE) != fill:
            top = corner
    elif len(back) >= 3:
        last, corner = back[-1], back[-2]
        highest = corner[1] > heel[1] and all(p[1] <= corner[1] for p in back[:-1])
        if (highest and abs(last[0] - corner[0]) <= 0.002 and last[1] > corner[1]
                and deck.soil_at(corner[0] - PROBE, corner[1] + PROBE) != fill):
            top = corner
    # A block's pressures act from the ground at the end of its back line (the
    # height of the back up to the ground), leaning as the chord to its top.
    theta = -math.degrees(math.atan((top[0] - heel[0]) / (top[1] - heel[1])))
    face_top = top[1]
    if deck.kind != 7:
        top = back[-1]
    h = top[1] - heel[1]
    lean = (top[0] - heel[0]) / h
    if deck.kind == 7:
        delta = deck.options[1][3]
        g1, g2 = deck.ground(top[0] + PROBE), deck.ground(top[0] + max(h, 0.1))
        beta = math.degrees(math.atan((g2 - g1) / (max(h, 0.1) - PROBE)))
    else:
        delta = deck.options[0][3]
        height = face_top - toe[1]
        reach = 2 * height
        beta = math.degrees(math.atan((deck.ground(toe[0] + reach) - face_top) / reach))
        delta = max(delta, beta)
    rear = max([top[0]] + [p[0] for p in back]) + PROBE
    total, steps = 0.0, 200
    dz = h / steps
    for i in range(steps):
        z = heel[1] + (i + 0.5) * dz
        x = heel[0] + (z - heel[1]) * lean
        soil = 0
        for k in range(1000):
            at = x + PROBE + 0.01 * k
            s = deck.soil_at(at, z)
            if s and s != fill:
                soil, behind = s, at
                break
        if not soil:
            continue
        phi = deck.soils[soil - 1][3]
        sigma, u = deck.stress(max(behind, rear), z, top[1])
        b = max(-phi, min(phi, beta))
        k_a = coulomb(phi, min(delta, phi), theta, b)
        total += (k_a * max(0.0, sigma - u) + u * math.hypot(1.0, lean)) * dz
    return total, theta, beta


def program_thrust(answer):
    lines = [l for l in answer.split("\n")]
    for i, line in enumerate(lines):
        if line.startswith("MURO"):
            return numbers(lines[i + 3])[2]
    return None


def main():
    deck = Deck(open(sys.argv[1], encoding="latin-1").read())
    shown = program_thrust(open(sys.argv[2], encoding="latin-1").read())
    expected, theta, beta = thrust(deck)
    ok = shown is not None and abs(shown - expected) <= TOLERANCE * abs(expected)
    print("thrust %s: program %s, by the stated method %.4f (theta %.3f, beta %.3f)"
          % ("ok" if ok else "DIFFERS", shown, expected, theta, beta))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
