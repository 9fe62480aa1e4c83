#!/usr/bin/env python3
"""Independent check of the wall checks of a deck (codes 1, 2, 7 and 8).

Reads the deck the document wrote and the records the calculation program
answered, and computes, from the deck alone (no project code), by the method
solver/README.md states:

- the section: every segment has below it the soil of its number; in a
  vertical strip the soil at a point is that of the nearest segment above it;
- the back: the chord from the heel box to the top of the back. A gabion wall
  (code 7) takes the back corner of its top course, the end furthest back of
  the ground over its fill; a block wall (code 1) the top of the back line, or
  the corner below its stub (a rise of at most 2 mm run, from the back line's
  highest point, with other soil on it), its pressures acting up to the
  ground at the end of the back line;
- at each level the retained soil is the first soil other than the wall's
  fill met walking back from the chord (1 cm steps); the vertical stress is
  the weight of the column behind the whole back line from the level of the
  top of the back down (dry weight above the water table, wet below), less
  the hydrostatic pore pressure;
- Coulomb's K_A (Das, Principles of Foundation Engineering) with theta the
  back's inclination, delta the wall friction (at most phi), beta the slope of
  the ground behind the top over the wall's height (gabions) or the
  equivalent slope over twice the height from the top of the face, delta =
  max(delta, beta) (blocks); P = sum of K sigma'v dz over 200 levels, inclined
  at delta + theta, plus the water normal to the back;
- the weights: the soils in front of the back line, above the base and below
  the ground, in 400 strips; the retained soil below the top of the wall's own
  soils left out of sliding and overturning (on the base only the part in
  front of a gabion wall's chord); the uplift linear from toe to heel;
- sliding (the base soil's friction and cohesion, a gabion's divided by its
  factors), overturning about the toe, e and B' (a gabion's in plan), the
  vertical force on the base, its pressure N / B' and edge stress (with the
  soil on the steps);
- the block sliding check (code 2): for each exit
  point the plane through it up to the ground, leaning as the option line's
  back angle, pushed by the soil just behind it (the reinforced fill where it
  runs through it), loaded by the equivalent backslope from the top of the
  block's face with the thrust parallel to it; the part in front slides on
  the base on the option line's friction and adhesion. With layers (the
  slope analyses' reinforcement) only the driving force is the method's
  alone; each factor and the resistance must then be at least the base's.

Prints one line per value and exits 1 when a value of the program's MURO
(codes 1, 7), CURVA and SCORRI (code 2) or GABION (code 8: the part above the course, sliding on the
option line's strength or, where it gives none, on the soil below) record
differs from this one by more than 1 % (e: 1 % of the base width).

    wall_check_by_method.py DECK ANSWER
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
        # sub-deck may come first); a sliding deck has no back line.
        surfac = lines.index("SURFAC") if "SURFAC" in lines else None
        start = max(i for i in range(surfac or len(lines)) if lines[i] == "PROFIL")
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
        self.layers = "RINFO" in lines
        self.water = None
        if lines[k] == "WATER":
            head = numbers(lines[k + 1])
            self.water_weight = head[1]
            points = int(lines[k + 2])
            self.water = [numbers(l)[:2] for l in lines[k + 3:k + 3 + points]]
        self.back_line = []
        if surfac is not None:
            n = int(lines[surfac + 1])
            self.back_line = [tuple(numbers(l)) for l in lines[surfac + 2:surfac + 2 + n]]
        block = lines.index("BLOCK")
        toe, heel = lines[block + 3], lines[block + 4]
        self.toe = tuple(numbers(toe)[:2])
        self.heel = tuple(numbers(heel)[:2])
        self.exit_count = int(numbers(lines[block + 2])[0])
        self.exit_box = numbers(heel)[:4]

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

    def pieces(self, x):
        """(top, bottom, soil) of the strip at x from the ground down."""
        c = self.crossing(x)
        out = []
        for k, (y, soil) in enumerate(c):
            bottom = c[k + 1][0] if k + 1 < len(c) else -1e9
            out.append((y, bottom, soil))
        return out

    def pore(self, p):
        wt = self.table(p[0])
        return self.water_weight * (wt - p[1]) if self.water and wt > p[1] else 0.0

    def soil_at(self, x, y, c=None):
        """The soil at (x, y); `c` is crossing(x) when the caller has it."""
        above = [s for (sy, s) in (self.crossing(x) if c is None else c) if sy > y]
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
                soil = self.soil_at(x, y, c)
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
    if deck.kind in (7, 8):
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
    if deck.kind not in (7, 8):
        top = back[-1]
    h = top[1] - heel[1]
    lean = (top[0] - heel[0]) / h
    if deck.kind in (7, 8):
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
    t = pressures(deck, heel, top, theta, beta, delta, fill, rear)
    t.update({"theta": theta, "beta": beta, "fill": fill, "top": top, "back": back,
              "corner": top if deck.kind in (7, 8) else None, "wall_top": face_top})
    return t


def pressures(deck, heel, top, theta, beta, delta, fill, rear):
    """Coulomb's pressures on the chord from heel to top in 200 levels: at each the
    first soil behind the chord other than `fill` (None: the soil just behind),
    its stress in the column at least as far back as `rear`."""
    toe = deck.toe
    h = top[1] - heel[1]
    lean = (top[0] - heel[0]) / h
    total, steps = 0.0, 200
    ph = pv = mo = ms = 0.0
    met = set()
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
        met.add(soil)
        phi = deck.soils[soil - 1][3]
        sigma, u = deck.stress(max(behind, rear), z, top[1])
        b = max(-phi, min(phi, beta))
        k_a = coulomb(phi, min(delta, phi), theta, b)
        p = k_a * max(0.0, sigma - u)
        total += (p + u * math.hypot(1.0, lean)) * dz
        slope = math.radians(max(0.0, min(delta, phi)) + theta)
        fh = (p * math.cos(slope) + u) * dz
        fv = (p * math.sin(slope) - u * lean) * dz
        ph += fh
        pv += fv
        mo += fh * (z - toe[1])
        ms += fv * (x - toe[0])
    return {"P": total, "Ph": ph, "Pv": pv, "Mo": mo, "Ms": ms, "met": met}


def outline(deck, back):
    toe, heel = deck.toe, deck.heel
    top = back[-1]
    high = max([top[1]] + [p[1] for p in back]) + 1e4
    b = math.hypot(heel[0] - toe[0], heel[1] - toe[1])
    rise, run = (heel[1] - toe[1]) / b, (heel[0] - toe[0]) / b
    face = toe
    height = top[1] - toe[1]
    if rise > 0 and run > 0 and height > 0:
        face = (toe[0] - height * rise / run, top[1])
    poly = [toe] + list(back) + [(top[0], high), (face[0], high)]
    if face[0] < toe[0]:
        poly.append(face)
    return poly


def weigh(deck, poly, leave_out=(), cap=0.0):
    """Weight and abscissa of its centre of the soils inside the polygon and
    below the ground, passing over the soils of leave_out below cap."""
    x0, x1 = min(p[0] for p in poly), max(p[0] for p in poly)
    strips = 400
    width = (x1 - x0) / strips
    weight = moment = 0.0
    for i in range(strips):
        x = x0 + (i + 0.5) * width
        ys = []
        for a, b in zip(poly, poly[1:] + poly[:1]):
            if (a[0] <= x) != (b[0] <= x):
                ys.append(a[1] + (x - a[0]) * (b[1] - a[1]) / (b[0] - a[0]))
        ys.sort()
        pieces = deck.pieces(x)
        wt = deck.table(x)
        for k in range(0, len(ys) - 1, 2):
            ya, yb = ys[k], ys[k + 1]
            for top, bottom, soil in pieces:
                lo, hi = max(ya, bottom), min(yb, top)
                if hi <= lo or not soil:
                    continue
                dry, wet = deck.soils[soil - 1][:2]
                parts = [(lo, hi)]
                if soil in leave_out:
                    parts = [(max(lo, cap), hi)] if hi > cap else []
                for a, b in parts:
                    if b <= a:
                        continue
                    w = (wet * max(0.0, min(b, wt) - a) + dry * max(0.0, b - max(a, wt))) * width
                    weight += w
                    moment += w * x
    return weight, (moment / weight if weight > 0 else 0.0)


def forces(deck, t):
    """The records' values by the stated method: sliding, overturning, e, B'."""
    toe, heel, back, fill = deck.toe, deck.heel, t["back"], t["fill"]
    b = math.hypot(heel[0] - toe[0], heel[1] - toe[1])
    ca, sa = (heel[0] - toe[0]) / b, (heel[1] - toe[1]) / b
    # The wall's own soils: the fill above the base and what lies at the middle of the
    # body at 20 levels up to the top of the back.
    top = t["corner"] or back[-1]
    wall_top = t["wall_top"]
    own = {fill}
    h = top[1] - heel[1]
    for i in range(20):
        z = heel[1] + (i + 0.5) * h / 20
        if z >= wall_top:
            break
        xb = heel[0] + (z - heel[1]) / h * (top[0] - heel[0])
        x = 0.5 * (toe[0] + xb)
        base = toe[1] + max(0.0, min(1.0, (x - toe[0]) / (heel[0] - toe[0]))) * (heel[1] - toe[1])
        g = deck.ground(x)
        if z > base and g is not None and g > z:
            s = deck.soil_at(x, z)
            if s:
                own.add(s)
    met = t["met"] - own
    height = back[-1][1] - toe[1]
    xs0, xs1 = toe[0] - max(0.0, height), max([heel[0]] + [p[0] for p in back])
    ends = [p[1] for (x1, y1, x2, y2, soil) in deck.segments if soil in own
            for p in ((x1, y1), (x2, y2)) if xs0 <= p[0] <= xs1]
    cap = max(ends) if ends else wall_top
    poly = outline(deck, back)
    if met:
        w, xw = weigh(deck, poly, met, cap)
        if t["corner"]:
            chord = outline(deck, [heel, t["corner"]])
            everything = set(range(1, len(deck.soils) + 1))
            fw, fx = weigh(deck, chord, own, cap)
            aw, ax = weigh(deck, chord, everything, cap)
            lw = w + fw - aw
            lx = (w * xw + fw * fx - aw * ax) / lw if lw > 0 else xw
        else:
            lw, lx = weigh(deck, poly)
    else:
        w, xw = weigh(deck, poly)
        lw, lx = w, xw
    ut, uh = deck.pore(toe), deck.pore(heel)
    up = 0.5 * (ut + uh) * b
    um = up * b * (ut + 2 * uh) / (3 * (ut + uh)) if ut + uh > 1e-9 else 0.0
    uv, uhz = up * ca, up * sa
    below = deck.soil_at(0.5 * (toe[0] + heel[0]), 0.5 * (toe[1] + heel[1]) - PROBE)
    if deck.kind == 2:
        friction, adhesion = math.radians(deck.options[0][0]), deck.options[0][1]
    elif deck.kind == 8:
        # The option line's strength between the courses, else the soil below.
        friction, adhesion = math.radians(deck.options[1][0]), deck.options[1][1]
        if not (friction > 0) and not (adhesion > 0):
            friction = math.radians(deck.soils[below - 1][3])
            adhesion = deck.soils[below - 1][2]
    elif deck.kind == 7:
        below = deck.soil_at(0.5 * (toe[0] + heel[0]), 0.5 * (toe[1] + heel[1]) - PROBE)
        phi, c = deck.soils[below - 1][3], deck.soils[below - 1][2]
        f1, f2 = (deck.options[2] + [1.0, 1.0])[:2]
        friction = math.atan(math.tan(math.radians(phi)) / (f1 if f1 > 0 else 1.0))
        adhesion = c / f2 if f2 > 0 else c
    else:
        below = deck.soil_at(0.5 * (toe[0] + heel[0]), 0.5 * (toe[1] + heel[1]) - PROBE)
        friction = math.radians(deck.soils[below - 1][3])
        adhesion = deck.soils[below - 1][2]

    def on(weight, xw):
        v = weight + t["Pv"] - uv
        hz = t["Ph"] + uhz
        mr = weight * (xw - toe[0]) + t["Ms"] - um
        n = v * ca - hz * sa
        e = 0.5 * b - ((mr - t["Mo"]) / n if n > 1e-9 else 0.0)
        return v, hz, mr, n, e

    v, hz, mr, n, e = on(w, xw)
    r = max(0.0, n) * math.tan(friction) + adhesion * b
    d = hz * ca + v * sa
    # The base's stresses take the soil resting on the steps as well.
    vb, nb = v, n
    if lw > w:
        vb, _, _, nb, e = on(lw, lx)
    width = max(0.0, b - 2 * abs(e))
    pressure = nb / width if width > 1e-9 else None
    edge = None
    if width > 1e-9:
        edge = nb / b * (1 + 6 * abs(e) / b) if abs(e) <= b / 6 else 4 * nb / (3 * width)
    if deck.kind == 7:
        width *= abs(heel[0] - toe[0]) / b
    return {"V": v, "R": r, "D": d, "FSs": r / d if d > 1e-9 else None, "Mo": t["Mo"],
            "Mr": mr, "FSo": mr / t["Mo"] if t["Mo"] > 1e-9 else None, "e": abs(e), "B'": width,
            "B": b, "Vb": vb, "p": pressure, "smax": edge}


def plane_height(deck, foot, lean):
    """Rise of the plane from its foot up to the ground (bisection)."""
    below = lambda t: (deck.ground(foot[0] + t * lean) or foot[1]) > foot[1] + t
    lo, hi = 0.0, 1.0
    while below(hi) and hi < 1e6:
        hi *= 2
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if below(mid) else (lo, mid)
    return lo


def sliding(deck):
    """The block sliding check (code 2) without layers: for each exit point the
    part of the block in front of the plane through it, leaning as the option
    line's back angle up to the ground, slides on the base under Coulomb's
    thrust of the soil just behind the plane, loaded by the equivalent
    backslope from the top of the block's face and parallel to it.
    Returns (exit x, FS, D, R) per plane."""
    friction, adhesion, angle, delta = deck.options[0][:4]
    toe = deck.toe
    first = deck.exit_box[0]
    back = max(deck.exit_box[2], toe[0] + 3 * (first - toe[0]))
    base_y = deck.exit_box[1]
    fill = deck.soil_at(0.5 * (toe[0] + back), 0.5 * (toe[1] + base_y) + PROBE)
    # The top of the face: the highest end of a boundary of the fill over the block.
    face_top = max(y for x1, y1, x2, y2, soil in deck.segments if soil == fill
                   for (x, y) in ((x1, y1), (x2, y2)) if toe[0] - PROBE <= x <= back + PROBE)
    height = face_top - toe[1]
    right = max(max(x1, x2) for x1, y1, x2, y2, soil in deck.segments)
    reach = min(2 * height, right - toe[0])
    beta = math.degrees(math.atan((deck.ground(toe[0] + reach) - face_top) / reach))
    delta = max(delta, beta)
    lean = math.tan(math.radians(max(-60.0, min(60.0, angle))))
    count = max(1, min(deck.exit_count, 50))
    out = []
    for k in range(count + 1):
        x = first + (back - first) * k / count
        foot = (x, toe[1] + (base_y - toe[1]) * (x - toe[0]) / (back - toe[0]))
        rise = plane_height(deck, foot, lean)
        if not (rise > 0.01) or not (x - toe[0] > 0.01):
            continue
        top = (x + rise * lean, foot[1] + rise)
        deck.heel = foot
        t = pressures(deck, foot, top, -angle, beta, delta, None, -1e9)
        t.update({"back": [foot, top], "fill": fill, "met": set(), "corner": None,
                  "wall_top": face_top})
        f = forces(deck, t)
        fs = min(f["R"] / f["D"], 999.0) if f["D"] > 1e-9 else 999.0
        out.append((x, fs, f["D"], f["R"]))
    return out


def compare(name, value, want, scale=None):
    ok = abs(value - want) <= TOLERANCE * (abs(want) if scale is None else scale) + 1e-6
    print("%-8s %s: program %.4f, by the stated method %.4f"
          % (name, "ok" if ok else "DIFFERS", value, want))
    return not ok


def check_sliding(deck, answer):
    """Every plane's factor (CURVA), and the SCORRI record's."""
    lines = answer.split("\n")
    shown, scorri = [], None
    for i, line in enumerate(lines):
        if line.startswith("CURVA"):
            n = int(lines[i + 1])
            points = [numbers(l) for l in lines[i + 2:i + 2 + n]]
            shown.append((points[1][0], numbers(lines[i + 2 + n])[0]))
        if line.startswith("SCORRI"):
            scorri = numbers(lines[i + 1])
    planes = sliding(deck)
    if len(shown) != len(planes) or scorri is None:
        print("planes: program %d, by the stated method %d" % (len(shown), len(planes)))
        return 1
    failed = 0
    for (x, fs), (want_x, want_fs, _, _) in zip(shown, planes):
        failed += compare("x", x, want_x, 1.0)
        if deck.layers:
            # What the layers hold only adds to the base's resistance.
            ok = fs >= want_fs * (1 - TOLERANCE)
            failed += not ok
            print("FS %.3f %s: program %.4f, at least the base's %.4f"
                  % (want_x, "ok" if ok else "DIFFERS", fs, want_fs))
        else:
            failed += compare("FS %.3f" % want_x, fs, want_fs)
    x, _, d, r = planes[int(scorri[1]) - 1]
    failed += compare("SCORRI D", scorri[2], d)
    if deck.layers:
        failed += compare("SCORRI FS", scorri[0], min(fs for _, fs in shown))
        ok = scorri[3] >= r * (1 - TOLERANCE)
        failed += not ok
        print("SCORRI R %s: program %.4f, at least the base's %.4f"
              % ("ok" if ok else "DIFFERS", scorri[3], r))
    else:
        least = min(range(len(planes)), key=lambda k: planes[k][1])
        failed += compare("SCORRI FS", scorri[0], planes[least][1])
        failed += compare("SCORRI R", scorri[3], r)
    return 1 if failed else 0


def program_thrust(answer):
    lines = [l for l in answer.split("\n")]
    for i, line in enumerate(lines):
        if line.startswith("MURO"):
            return numbers(lines[i + 3])[2]
    return None


def program_records(answer):
    """The record's values by name: MURO of a wall check, GABION of a course."""
    lines = answer.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("MURO"):
            m = [numbers(l) for l in lines[i + 1:i + 4]]
            return {"P": m[2][2], "Vb": m[0][0], "V": m[0][1], "R": m[0][2], "D": m[0][3],
                    "FSs": m[0][4], "Mo": m[1][0], "Mr": m[1][1], "FSo": m[1][2], "e": m[1][3],
                    "p": m[2][0], "B'": m[2][3]}
        if line.startswith("GABION"):
            g = [numbers(l) for l in lines[i + 1:i + 3]]
            return {"FSs": g[0][0], "D": g[0][2], "R": g[0][3], "FSo": g[1][0], "Mo": g[1][2],
                    "Mr": g[1][3], "V": g[1][4], "e": g[1][5], "smax": g[1][6]}
    return None


def main():
    deck = Deck(open(sys.argv[1], encoding="latin-1").read())
    answer = open(sys.argv[2], encoding="latin-1").read()
    if deck.kind == 2:
        return check_sliding(deck, answer)
    shown = program_records(answer)
    if shown is None:
        print("no MURO or GABION record")
        return 1
    t = thrust(deck)
    f = forces(deck, t)
    expected = dict(f, P=t["P"])
    failed = 0
    for key, value in shown.items():
        want = expected[key]
        if want is None:
            continue
        # e is held to 1 % of the base width, the others to 1 % of themselves.
        failed += compare(key, value, want, expected["B"] if key == "e" else None)
    print("(theta %.3f, beta %.3f)" % (t["theta"], t["beta"]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
