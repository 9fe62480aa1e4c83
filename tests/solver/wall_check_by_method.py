#!/usr/bin/env python3
"""The wall checks of the calculation program computed from the method alone.

    wall_check_by_method.py WALL.json ANSWER

WALL.json is the wall as the test built it: the corners of its gabion courses
or of its blocks, the ground behind it, the soils, the water level, the
surcharge, kh and kv, the wall friction of the analysis and the base strength
of its option line. ANSWER is the program's output for the deck of that wall.
Every number of the MURO, GABION and SCORRI records and the factor of every
sliding plane (CURVA records of a block's sliding check) is computed here and
compared within 1 % (an eccentricity within 1 % of the base). Exit code 1 and
one line per difference when any is found.

How the rules were derived (nothing here is taken from the program's code):

- The back is the chord from the heel to the top of the back: a gabion wall's
  top course's back corner, a block wall's ground above the back of the block
  furthest back (solver/README.md, "Thrust on the back"; for blocks the back
  plane of the reinforced zone, FHWA-NHI-10-024 section 4.3, whose lower block
  may reach behind a set-back upper one).  The thrust on it is
  Coulomb's: K from Coulomb's formula (Das, Principles of Foundation
  Engineering, Coulomb's active pressure) with the back's inclination theta
  from the vertical (positive where the soil rests on it), the wall friction
  delta (at most phi) and the backfill slope beta (within +-phi), extended to
  an earthquake by Mononobe-Okabe (Kramer 1996, eq. 11.7, psi = atan(kh /
  (1 - kv))).  The pressure K sigma'v dz is integrated in closed form piece by
  piece between the layer boundaries and the water table (three-point Gauss on
  each piece, exact for the linear stresses), with sigma'v counted from the
  level of the top of the back, plus the surcharge (Coulomb's rule: P = 1/2
  gamma H^2 K on a homogeneous backfill, whatever the slope above the top).
  The total thrust P printed is the area of the pressure diagram over the
  height, earth and water together (Das, lateral earth pressure with a water
  table).  Cohesion of the backfill is left out (safe side).  The force is inclined at
  delta + theta below the horizontal; water presses hydrostatically, normal to
  the chord.
- Blocks: the equivalent backslope I of FHWA-NHI-10-024 section 4.3 (the chord
  from the top of the face to the ground 2H behind it), delta = max(delta, I),
  beta = I, the back's height up to the ground above it.
- The wall's weight is the courses' or blocks' own outlines (unit weight of
  the fill, wet below the water), plus the soil above the wall's top in front
  of the back.  Soil standing on the steps of the back in front of the chord
  (a course or block below it, even under a battered back) loads the base in
  the bearing check only (README, "The wall from the deck"), with its weight
  and, under an earthquake, its inertia kh W (pseudo-static); soil with no part
  of the wall below it (under an overhang behind the heel) rests on the
  ground, not on the wall, and is not the wall's.  A gap below a course is
  soil where it lies behind that course's face (a back tilted or overhanging
  over the backfill: the backfill fills it up to the back), air in front of
  it; above the highest course there is soil only behind the top of the back
  (in front of it the top of the wall is open).  A strip in front of the top
  corner may still hold such soil: under the back of a tilted top course,
  on the step of the course below (six-degree tilt, courses 2, 1.5 and 1 m
  wide set back 0.5 m from the toe: the triangle course 3's back bottom
  (1.7008, 1.8323), its top corner (1.8054, 2.8268) and the chord's meeting
  with course 2's top (1.8666, 1.8148), 0.08336 m2, 1.500 kN at 18 kN/m3).
  A course check's joint carries everything above it, the soil on the steps
  of the courses above it included: it is in the record's e and edge stress
  as in the wall check's.
- Forces at the base as in Das's chapter on retaining walls, on a base of
  inclination alpha: V, H, N = V cos a - H sin a, T = H cos a + V sin a, uplift
  U = 1/2 (ut + uh) B normal to the base, sliding (N tan phi_b + c_b B) / T,
  overturning Mr / Mo about the toe (horizontal forces times their height
  above the toe and kh W at the centroid in Mo; weights and the vertical parts
  of the thrust times their arm in Mr, less the uplift's moment), e = B/2 -
  (Mr - Mo) / N, B' = B - 2|e|, p = N / B' (Meyerhof 1963), edge stress
  N/B (1 + 6e/B) or 4N / (3B').  The GABION record's V is the sliding one.
  The deck's base boxes lie 1 mm below the corners; that millimetre is not
  modelled here (0.1 % of the thrust on a 1 m course).
- Bearing: q_ult = c Nc ic + q Nq iq + 1/2 gamma B' Ngamma igamma, Nq = e^(pi
  tan phi) tan^2(45 + phi/2), Nc = (Nq - 1) cot phi, Ngamma = 2 (Nq + 1) tan phi
  (Vesic 1973), inclination factors (1 - i/90)^2 and (1 - i/phi)^2 (Meyerhof
  1963), i = atan(|T| / N); gamma buoyant where the water is above the base.
- A block's sliding check: for each exit point (read from the printed plane)
  the part of the wall in front of a vertical plane through it slides on the
  base under the thrust on that plane (Coulomb, the soil the plane cuts at
  each level, delta = max(delta, I), beta = I, the surcharge averaged over the
  plane's height behind it); everything in front of the plane up to the ground
  slides with the block.  The last plane, at the back of the block, is the
  external sliding check: the wall check's thrust and sliding weight, with
  the base strength of the option line.
"""

import json
import math
import sys

GAMMA_W = 9.81
RAD = math.pi / 180.0


# ---------------------------------------------------------------- geometry

def interp(line, x):
    """The ordinate of a polyline at x, level beyond its ends."""
    if x <= line[0][0]:
        return line[0][1]
    for (x1, y1), (x2, y2) in zip(line, line[1:]):
        if x <= x2:
            return y1 if x2 == x1 else y1 + (y2 - y1) * (x - x1) / (x2 - x1)
    return line[-1][1]


def clip(poly, keep):
    """Sutherland-Hodgman: the part of a polygon where keep(p) >= 0 (keep linear)."""
    out = []
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        fa, fb = keep(a), keep(b)
        if fa >= 0:
            out.append(a)
        if (fa >= 0) != (fb >= 0):
            t = fa / (fa - fb)
            out.append((a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])))
    return out


def area_centroid(poly):
    a = cx = cy = 0.0
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        cr = x1 * y2 - x2 * y1
        a += cr
        cx += (x1 + x2) * cr
        cy += (y1 + y2) * cr
    a *= 0.5
    if abs(a) < 1e-14:
        return 0.0, 0.0, 0.0
    return abs(a), cx / (6 * a), cy / (6 * a)


def vertical_span(poly, x):
    """(bottom, top) of a convex polygon on the vertical through x, or None."""
    ys = []
    n = len(poly)
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (x1 <= x <= x2 or x2 <= x <= x1) and x1 != x2:
            ys.append(y1 + (y2 - y1) * (x - x1) / (x2 - x1))
    if len(ys) < 2:
        return None
    return min(ys), max(ys)


# ---------------------------------------------------------------- soils

class Ground:
    def __init__(self, w):
        self.w = w
        self.soils = w["soils"]
        self.water = w["water"] if w["water"] >= 0 else None
        self.lower = w["lower_level"] if w["lower_level"] >= 0 else None
        self.front = w["ground_front"]
        self.back = [tuple(p) for p in w["ground_back"]]

    def retained(self, y):
        """The retained soil at level y behind the wall."""
        if y < self.front:
            return self.soils["foundation"]
        if self.lower is not None and y < self.lower:
            return self.soils["lower"]
        return self.soils["backfill"]

    def gamma(self, soil, y):
        return soil["wet"] if self.water is not None and y < self.water else soil["dry"]

    def u(self, y):
        return GAMMA_W * max(0.0, self.water - y) if self.water is not None else 0.0

    def breaks(self):
        b = [self.front]
        if self.lower is not None:
            b.append(self.lower)
        if self.water is not None:
            b.append(self.water)
        return b

    def column_weight(self, x, lo, hi, soil_at):
        """Weight and moment arms of the soil column [lo, hi] at x."""
        if hi <= lo:
            return 0.0, 0.0
        cuts = sorted({lo, hi} | {b for b in self.breaks() if lo < b < hi})
        w = wy = 0.0
        for y1, y2 in zip(cuts, cuts[1:]):
            ym = 0.5 * (y1 + y2)
            g = self.gamma(soil_at(ym), ym) * (y2 - y1)
            w += g
            wy += g * ym
        return w, wy


def k_ae(phi, delta, theta, beta, psi):
    """Coulomb's K_A, Mononobe-Okabe's K_AE with psi (Kramer 1996, eq. 11.7)."""
    p, d, t, b = phi * RAD, delta * RAD, theta * RAD, beta * RAD
    s = math.sin(p - b - psi)
    root = math.sqrt(max(0.0, math.sin(d + p) * max(0.0, s) /
                         (math.cos(d + t + psi) * math.cos(b - t))))
    return math.cos(p - t - psi) ** 2 / (
        math.cos(psi) * math.cos(t) ** 2 * math.cos(d + t + psi) * (1 + root) ** 2)


def bearing_factors(phi):
    """Nc, Nq, Ngamma (Vesic 1973)."""
    nq = math.exp(math.pi * math.tan(phi * RAD)) * math.tan((45 + phi / 2) * RAD) ** 2
    nc = (nq - 1) / math.tan(phi * RAD) if phi > 0 else math.pi + 2
    ng = 2 * (nq + 1) * math.tan(phi * RAD)
    return nc, nq, ng


def self_test():
    """The formulas against published values: Das's table of Coulomb's K_A
    (phi 30, vertical back, level backfill, delta 0, 10, 20: 0.3333, 0.3085,
    0.2973) and of bearing capacity factors (phi 30: 30.14, 18.40, 22.40);
    EN 1998-5 Annex E's worked K_AE 0.4856 (phi 30, delta 0, kh 0.24, kv -0.12)."""
    checks = [(k_ae(30, d, 0, 0, 0), v) for d, v in ((0, 0.3333), (10, 0.3085), (20, 0.2973))]
    checks += list(zip(bearing_factors(30), (30.14, 18.40, 22.40)))
    checks.append((k_ae(30, 0, 0, 0, math.atan2(0.24, 1.12)), 0.4856))
    return [(got, want) for got, want in checks if abs(got - want) > 5e-4 * want + 5e-5]


GAUSS = [(-math.sqrt(0.6), 5 / 9), (0.0, 8 / 9), (math.sqrt(0.6), 5 / 9)]


def thrust(g, bottom, top, soil_at, delta, beta, q, kh, kv, toe, bounds=()):
    """Coulomb's thrust on the chord bottom -> top (points), pressure from the
    level of the top down.  Returns P (earth and water), and the sums Fh, Fv (toward the
    toe, downward: earth and water) with their moments about the toe."""
    (xb, yb), (xt, yt) = bottom, top
    h = yt - yb
    tan_t = (xb - xt) / h
    theta = math.atan(tan_t) / RAD
    psi = math.atan2(kh, 1.0 - kv)
    levels = list(g.breaks()) + list(bounds)
    cuts = sorted({yb, yt} | {b for b in levels if yb < b < yt})

    def sigma_v(y):
        s = q
        pts = sorted({y, yt} | {b for b in levels if y < b < yt})
        for y1, y2 in zip(pts, pts[1:]):
            ym = 0.5 * (y1 + y2)
            s += g.gamma(soil_at(ym), ym) * (y2 - y1)
        return s

    P = fh = fv = mo = mr = 0.0
    for y1, y2 in zip(cuts, cuts[1:]):
        ym = 0.5 * (y1 + y2)
        soil = soil_at(ym)
        phi = soil["phi"]
        d = min(delta, phi)
        b = max(-phi, min(phi, beta))
        K = k_ae(phi, d, theta, b, psi)
        incl = (d + theta) * RAD
        for xi, wgt in GAUSS:
            y = ym + 0.5 * (y2 - y1) * xi
            dz = 0.5 * (y2 - y1) * wgt
            u = g.u(y)
            p = K * (sigma_v(y) - u) * (1.0 - kv)
            x = xb - (y - yb) * tan_t
            P += (p + u) * dz
            h_ = p * math.cos(incl) * dz + u * dz
            v_ = p * math.sin(incl) * dz + u * tan_t * dz
            fh += h_
            fv += v_
            mo += h_ * (y - toe[1])
            mr += v_ * (x - toe[0])
    return P, fh, fv, mo, mr, theta


def surcharge_on(w, x, width):
    """The surcharge behind x averaged over `width`."""
    s = w["surcharge"]
    if s["q"] <= 0.0 or width <= 0.0:
        return 0.0
    overlap = max(0.0, min(s["to"], x + width) - max(s["from"], x))
    return s["q"] * overlap / width


# ---------------------------------------------------------------- the wall

def strip_soil(g, x0, x1, column, n=3000):
    """Weight and centroid of the soil of columns column(x) -> [(lo, hi,
    soil_at)] between x0 and x1, by the midpoint rule on n strips."""
    w = wx = wy = 0.0
    if x1 <= x0:
        return 0.0, 0.0, 0.0
    dx = (x1 - x0) / n
    for i in range(n):
        x = x0 + (i + 0.5) * dx
        for lo, hi, soil_at in column(x):
            cw, cwy = g.column_weight(x, lo, hi, soil_at)
            w += cw * dx
            wx += cw * dx * x
            wy += cwy * dx
    if w == 0.0:
        return 0.0, 0.0, 0.0
    return w, wx / w, wy / w


def body_weight(g, polys, fill):
    """Weight and centroid of the courses or blocks, wet below the water."""
    w = wx = wy = 0.0
    for poly in polys:
        parts = [(poly, fill["dry"])]
        if g.water is not None:
            parts = [(clip(poly, lambda p: p[1] - g.water), fill["dry"]),
                     (clip(poly, lambda p: g.water - p[1]), fill["wet"])]
        for part, gamma in parts:
            if len(part) < 3:
                continue
            a, cx, cy = area_centroid(part)
            w += a * gamma
            wx += a * gamma * cx
            wy += a * gamma * cy
    return w, wx / w, wy / w


def soil_over(g, polys, x, own_top, chord):
    """The soil columns resting on the wall at x in front of the chord: (cover
    above the wall's own top, soil on the steps below it).  Soil rests on the
    wall where a course or block lies below it, overhung or not (under a
    battered back it still stands on the step); soil with nothing of the wall
    below it (behind the heel) rests on the ground, not on the wall."""
    spans = sorted((s[0], s[1], p) for p, s in ((p, vertical_span(p, x)) for p in polys) if s)
    if not spans:
        return [], []
    # A gap below a course is soil where it lies behind that course's face (under its back
    # leaning over the backfill or an overhang at the back: the backfill fills it); in front
    # of its face it is open air.  Above the highest course the ground is the backfill's
    # behind the top of the back; in front of it the top of the courses is open.
    gaps = [(a[1], b[0]) for a, b in zip(spans, spans[1:])
            if b[0] > a[1] + 1e-9 and x >= b[2][0][0] - 1e-9]
    if x >= g.back[0][0] - 1e-9:
        gaps.append((max(s[1] for s in spans), math.inf))
    ground = interp(g.back, x)
    (hx, hy), (tx, ty) = chord
    a = (tx - hx) / (ty - hy)  # x of the chord per unit rise
    cover, steps = [], []
    for lo, hi in gaps:
        hi = min(hi, ground)
        if abs(a) < 1e-12:
            if x >= hx:
                continue
        elif a > 0:
            lo = max(lo, hy + (x - hx) / a)
        else:
            hi = min(hi, hy + (x - hx) / a)
        if hi <= lo:
            continue
        if hi > own_top:
            cover.append((max(lo, own_top), hi, g.retained))
        if lo < own_top:
            steps.append((lo, min(hi, own_top), g.retained))
    return cover, steps


def wall_check(w, g, polys, fill, toe, heel, top, beta, delta, base_soil, kind):
    kh, kv = w["kh"], w["kv"]
    own_top = max(p[1] for poly in polys for p in poly)
    xs = [p[0] for poly in polys for p in poly]
    x0, x1 = min(xs), max(xs + [heel[0], top[0]])
    W, xg, yg = body_weight(g, polys, fill)
    cw, cx, cy = strip_soil(g, x0, x1, lambda x: soil_over(g, polys, x, own_top, (heel, top))[0])
    sw, sx, sy = strip_soil(g, x0, x1, lambda x: soil_over(g, polys, x, own_top, (heel, top))[1])
    if cw > 0:
        xg, yg, W = (W * xg + cw * cx) / (W + cw), (W * yg + cw * cy) / (W + cw), W + cw
    h = top[1] - heel[1]
    q = surcharge_on(w, top[0], h)
    P, fh, fv, mo_p, mr_p, theta = thrust(g, heel, top, g.retained, delta, beta, q, kh, kv, toe)
    B = math.hypot(heel[0] - toe[0], heel[1] - toe[1])
    alpha = math.atan2(heel[1] - toe[1], heel[0] - toe[0])
    ut, uh = g.u(toe[1]), g.u(heel[1])
    U = 0.5 * (ut + uh) * B
    sU = B * (ut + 2 * uh) / (3 * (ut + uh)) if U > 0 else 0.0
    V = W * (1 - kv) + fv - U * math.cos(alpha)
    H = fh + kh * W + U * math.sin(alpha)
    Mo = mo_p + kh * W * (yg - toe[1])
    Mr = W * (1 - kv) * (xg - toe[0]) + mr_p - U * sU
    N = V * math.cos(alpha) - H * math.sin(alpha)
    T = H * math.cos(alpha) + V * math.sin(alpha)
    phib, cb = base_soil
    R = N * math.tan(phib * RAD) + cb * B
    # The soil on the steps loads the base with its weight and, under an
    # earthquake, its inertia (pseudo-static: every mass of the body).
    Vb = V + sw * (1 - kv)
    Hb = H + kh * sw
    Mrb = Mr + sw * (1 - kv) * (sx - toe[0])
    Mob = Mo + kh * sw * (sy - toe[1])
    Nb = Vb * math.cos(alpha) - Hb * math.sin(alpha)
    Tb = Hb * math.cos(alpha) + Vb * math.sin(alpha)
    e = B / 2 - (Mrb - Mob) / Nb
    Bp = B - 2 * abs(e)
    p = Nb / Bp
    smax = Nb / B * (1 + 6 * abs(e) / B) if abs(e) <= B / 6 else 4 * Nb / (3 * Bp)
    # Bearing on the foundation.
    f = w["soils"]["foundation"]
    phi, c = f["phi"], f["c"]
    nc, nq, ng = bearing_factors(phi)
    i = math.atan(abs(Tb) / Nb) / RAD
    ic = (1 - i / 90) ** 2
    ig = (1 - i / phi) ** 2 if phi > 0 and i < phi else 0.0
    depth = max(0.0, g.front - toe[1])
    dry = g.water is None or g.water <= toe[1]
    qo = depth * (f["dry"] if dry else f["wet"] - GAMMA_W)
    mid = 0.5 * (toe[1] + heel[1])
    gam = f["wet"] - GAMMA_W if g.water is not None and g.water > mid else f["dry"]
    qult = c * nc * ic + qo * nq * ic + 0.5 * gam * Bp * ng * ig
    return dict(Vb=Vb, V=V, R=R, D=T, FSs=R / T, Mo=Mo, Mr=Mr, FSo=Mr / Mo, e=abs(e), qult=qult,
                p=p, FSb=qult / p, P=P, Bp=Bp, Bp_plan=Bp * math.cos(alpha), B=B, smax=smax,
                W=W, theta=theta, N=N)


# ---------------------------------------------------------------- the answer

def records(path):
    out = []
    for line in open(path):
        line = line.rstrip("\n")
        if not line.strip():
            continue
        if line[0] != " ":
            out.append((line.split()[0], []))
        elif out:
            out[-1][1].append([float(v) for v in line.split()])
    return out


def curves(recs):
    """The points and the factor of every CURVA record."""
    out = []
    for head, lines in recs:
        if head != "CURVA":
            continue
        n = int(lines[0][0])
        pts = [tuple(l[:2]) for l in lines[1:1 + n]]
        out.append((pts, lines[1 + n][-1]))
    return out


# ---------------------------------------------------------------- the checks

class Compare:
    def __init__(self, name):
        self.name, self.bad, self.rows = name, 0, []

    def __call__(self, what, program, oracle, scale=None):
        ref = abs(scale) if scale is not None else abs(oracle)
        ok = (program >= 999 and oracle >= 500) or abs(program - oracle) <= 0.01 * ref + 1e-6
        self.rows.append("%-4s %-28s program %14.6f  method %14.6f  %+7.2f %%" % (
            "" if ok else "BAD", what, program, oracle,
            0.0 if oracle == 0 else 100 * (program - oracle) / abs(oracle)))
        if not ok:
            self.bad += 1

    def at_least(self, what, program, oracle):
        ok = program >= 0.99 * oracle
        self.rows.append("%-4s %-28s program %14.6f  at least %11.6f" % (
            "" if ok else "BAD", what, program, oracle))
        if not ok:
            self.bad += 1


def gabion(w, recs, cmp):
    g = Ground(w)
    k = w["course"] if w["kind"] == 8 else 0
    polys = [[tuple(p) for p in c] for c in w["courses"]][k:]
    toe, heel, top = polys[0][0], polys[0][1], polys[-1][2]
    h = top[1] - heel[1]
    beta = math.atan((interp(g.back, top[0] + h) - interp(g.back, top[0])) / h) / RAD
    if w["kind"] == 7:
        f = w["soils"]["foundation"]
        base = (f["phi"], f["c"])
    elif w["base_phi"] > 0 or w["base_c"] > 0:
        base = (w["base_phi"], w["base_c"])
    else:
        s = w["soils"]["foundation"] if k == 0 else w["soils"]["fill"]
        base = (s["phi"], s["c"])
    r = wall_check(w, g, polys, w["soils"]["fill"], toe, heel, top, beta, w["delta"], base,
                   w["kind"])
    if w["kind"] == 7:
        muro = [l for h_, ls in recs if h_ == "MURO" for l in ls]
        cmp("V on the base", muro[0][0], r["Vb"])
        cmp("V of sliding", muro[0][1], r["V"])
        cmp("R", muro[0][2], r["R"])
        cmp("D", muro[0][3], r["D"])
        cmp("FS sliding", muro[0][4], r["FSs"])
        cmp("Mo", muro[1][0], r["Mo"])
        cmp("Mr", muro[1][1], r["Mr"])
        cmp("FS overturning", muro[1][2], r["FSo"])
        cmp("e", muro[1][3], r["e"], r["B"])
        cmp("q_ult", muro[1][4], r["qult"])
        cmp("p", muro[2][0], r["p"])
        cmp("FS bearing", muro[2][1], r["FSb"])
        cmp("P", muro[2][2], r["P"])
        cmp("B' in plan", muro[2][3], r["Bp_plan"])
    else:
        gab = [l for h_, ls in recs if h_ == "GABION" for l in ls]
        cmp("FS sliding", gab[0][0], r["FSs"])
        cmp("D", gab[0][2], r["D"])
        cmp("R", gab[0][3], r["R"])
        cmp("FS overturning", gab[1][0], r["FSo"])
        cmp("Mo", gab[1][2], r["Mo"])
        cmp("Mr", gab[1][3], r["Mr"])
        cmp("V", gab[1][4], r["V"])
        cmp("e", gab[1][5], r["e"], r["B"])
        cmp("edge stress", gab[1][6], r["smax"])
    return r


def block_parts(w):
    g = Ground(w)
    polys = [[tuple(p) for p in b] for b in w["blocks"]]
    toe, heel = polys[0][0], polys[0][1]
    # The back of the wall: the block furthest back (a back stepped toward the
    # face leaves the soil on the lower block's step in front of it, as the
    # reinforced zone's back plane in FHWA-NHI-10-024 section 4.3).
    xb = max(b[2][0] for b in polys)
    top = (xb, interp(g.back, xb))
    face = tuple(w["face_top"])
    H = face[1] - toe[1]
    I = math.atan((interp(g.back, toe[0] + 2 * H) - face[1]) / (2 * H)) / RAD
    return g, polys, toe, heel, top, I


def block_wall(w, recs, cmp):
    g, polys, toe, heel, top, I = block_parts(w)
    f = w["soils"]["foundation"]
    r = wall_check(w, g, polys, w["soils"]["fill"], toe, heel, top, I, max(w["delta"], I),
                   (f["phi"], f["c"]), 1)
    muro = [l for h_, ls in recs if h_ == "MURO" for l in ls]
    cmp("V on the base", muro[0][0], r["Vb"])
    cmp("V of sliding", muro[0][1], r["V"])
    cmp("R", muro[0][2], r["R"])
    cmp("D", muro[0][3], r["D"])
    cmp("FS sliding", muro[0][4], r["FSs"])
    cmp("Mo", muro[1][0], r["Mo"])
    cmp("Mr", muro[1][1], r["Mr"])
    cmp("FS overturning", muro[1][2], r["FSo"])
    cmp("e", muro[1][3], r["e"], r["B"])
    cmp("q_ult", muro[1][4], r["qult"])
    cmp("p", muro[2][0], r["p"])
    cmp("FS bearing", muro[2][1], r["FSb"])
    cmp("P", muro[2][2], r["P"])
    cmp("B'", muro[2][3], r["Bp"])


def sliding_plane(w, g, polys, toe, xe, I):
    """The part of the wall in front of the vertical plane through xe."""
    kh, kv = w["kh"], w["kv"]
    front = [clip(p, lambda q: xe - q[0]) for p in polys]
    front = [p for p in front if len(p) >= 3]
    W, xg, yg = body_weight(g, front, w["soils"]["fill"])

    def column(x):
        tops = [s[1] for s in (vertical_span(p, x) for p in polys) if s]
        if not tops or x < g.back[0][0]:
            return []
        return [(max(tops), interp(g.back, x), g.retained)]
    cw, _, _ = strip_soil(g, toe[0], xe, column)
    W += cw
    # The plane from the base to the ground (or the top of the block) at xe.
    tops = [s[1] for s in (vertical_span(p, xe - 1e-9) for p in polys) if s]
    ytop = interp(g.back, xe) if xe >= g.back[0][0] else max(tops)

    def soil_at(y):
        for p in polys:
            s = vertical_span(p, xe - 1e-9)
            if s and s[0] <= y <= s[1]:
                return w["soils"]["fill"]
        return g.retained(y)
    q = surcharge_on(w, xe, ytop - toe[1])
    spans = [s for s in (vertical_span(p, xe - 1e-9) for p in polys) if s]
    P, fh, fv, _, _, _ = thrust(g, (xe, toe[1]), (xe, ytop), soil_at, max(w["delta"], I), I, q,
                                kh, kv, toe, [y for s in spans for y in s])
    U = 0.5 * (g.u(toe[1]) + g.u(toe[1])) * (xe - toe[0])
    N = W * (1 - kv) + fv - U
    T = fh + kh * W
    R = N * math.tan(w["base_phi"] * RAD) + w["base_c"] * (xe - toe[0])
    return R, T


def block_sliding(w, recs, cmp):
    g, polys, toe, heel, top, I = block_parts(w)
    curv = curves(recs)
    scorri = [l for h_, ls in recs if h_ == "SCORRI" for l in ls][0]
    results = []
    for n, (pts, fs) in enumerate(curv, 1):
        base_y = pts[0][1]
        on_base = [p for p in pts if abs(p[1] - base_y) < 2e-3]
        xe = toe[0] + (max(p[0] for p in on_base) - pts[0][0])
        if xe >= heel[0] - 1e-3:
            r = wall_check(w, g, polys, w["soils"]["fill"], toe, heel, top, I,
                           max(w["delta"], I), (w["base_phi"], w["base_c"]), 2)
            R, D = r["R"], r["D"]
            what = "plane %d (the back)" % n
        else:
            R, D = sliding_plane(w, g, polys, toe, xe, I)
            what = "plane %d x %.3f" % (n, xe - toe[0])
        results.append((R / D, D, R))
        if w["layers"]:
            cmp.at_least(what + " FS", fs, R / D)
        else:
            cmp(what + " FS", fs, R / D)
    n = int(scorri[1])
    fs, D, R = results[n - 1]
    if w["layers"]:
        cmp("SCORRI D", scorri[2], D)
        cmp.at_least("SCORRI R", scorri[3], R)
    else:
        best = min(r[0] for r in results)
        cmp("SCORRI FS", scorri[0], best)
        cmp("SCORRI D", scorri[2], D)
        cmp("SCORRI R", scorri[3], R)


def main():
    wrong = self_test()
    if wrong:
        print("the formulas miss their published values:", wrong)
        return 2
    w = json.load(open(sys.argv[1]))
    recs = records(sys.argv[2])
    cmp = Compare(w["name"])
    if "courses" in w:
        gabion(w, recs, cmp)
    elif w["kind"] == 1:
        block_wall(w, recs, cmp)
    else:
        block_sliding(w, recs, cmp)
    print(w["name"])
    print("\n".join(cmp.rows))
    return 1 if cmp.bad else 0


if __name__ == "__main__":
    sys.exit(main())
