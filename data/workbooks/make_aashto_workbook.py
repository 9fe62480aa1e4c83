#!/usr/bin/env python3
"""Writes AashtoDesign.fods, the AASHTO design workbook of Gravolux: a flat
OpenDocument spreadsheet whose input sheets the program fills and whose formulas
compute the external stability of the reinforced mass and the internal stability
of every reinforcement layer. aashto/README.md names the method of every cell.

Usage: make_aashto_workbook.py OUTPUT.fods
"""
import sys

from flat_workbook import Sheet, col, write_document

LAYER_ROWS = 25          # rows 2..26 of "Reinforcement", rows 6..30 of "InternalStability"
INPUT_ROWS = 60          # the input sheet takes more rows than the results cover
LABEL_WIDTH = 11.0       # cm: the labels of the checks, wrapped beyond it
RESULT_WIDTH = 7.0       # cm: a value, or a text result wrapped within it


def R(sheet, ref):
    """A reference to a cell or range of another sheet, in OpenFormula form."""
    if ':' in ref:
        a, b = ref.split(':')
        return f'[${sheet}.{a}:.{b}]'
    return f'[${sheet}.{ref}]'


def D(name):
    """A named value of the Design sheet."""
    return R('Design', DESIGN[name])


DESIGN = {}

# The longest texts the formulas give (a site class of two letters, a hundred
# layers typed), for the height of their rows in a print.
SITE_CLASS_TEXT = 'NOT A CLASS A TO F: ab is not a site class; the wall height factor and every seismic ' \
                  'result are left without a value'
LAYERS_TEXT = 'NOT ALL CHECKED: 100 layers typed, the workbook checks 25; no internal result is given'
PAIRING_TEXT = 'Weights at EV 1.00 govern: their ratio is the smaller (EV 1.35 in Design)'


def build():
    sheets = []

    # --- input sheets, as the program writes them
    project = Sheet('Project')
    for ref, t in (('A1', 'Project'), ('B1', 'Section'), ('D1', 'Date')):
        project.text(ref, t)
    project.date('D2')
    project.title_rows = '1:1'
    sheets.append(project)

    load = Sheet('Load')
    load.text('A1', 'Live load surcharge (kPa)')
    load.text('B1', 'Dead load surcharge (kPa)')
    load.num('A2', 0.0)
    load.num('B2', 0.0)
    load.title_rows = '1:1'
    sheets.append(load)

    soil = Sheet('Soil')
    for ref, t in (('A1', 'Soil'), ('C1', 'Cohesion (kPa)'), ('D1', 'Friction angle (deg)'),
                   ('E1', 'Unit weight (kN/m3)')):
        soil.text(ref, t)
    for row, t, c, phi, g in ((2, 'Reinforced fill', 0, 34, 19), (3, 'Retained fill', 0, 30, 19),
                              (4, 'Foundation soil', 0, 30, 19), (5, 'Soil under the wall', 0, 30, 19)):
        soil.text(f'A{row}', t)
        soil.num(f'C{row}', c)
        soil.num(f'D{row}', phi)
        soil.num(f'E{row}', g)
    soil.title_rows, soil.title_columns = '1:1', 'A:A'
    sheets.append(soil)

    gabion = Sheet('Gabion')
    for ref, t in (('A1', 'Wall'), ('B1', 'Block height (m)'), ('C1', 'Block width (m)'),
                   ('D1', 'Unit weight of the facing fill (kN/m3)'), ('E1', 'Reinforcement length (m)'),
                   ('G1', 'Reinforcement length (m)')):
        gabion.text(ref, t)
    for row in (2, 3):
        gabion.text(f'A{row}', '')
        for c, v in (('B', 0.2), ('C', 0.3), ('D', 20), ('E', 0), ('G', 0)):
            gabion.num(f'{c}{row}', v)
    gabion.title_rows, gabion.title_columns = '1:1', 'A:A'
    gabion.landscape = True
    sheets.append(gabion)

    rtype = Sheet('ReinforcementType')
    for ref, t in (('A1', 'Type'), ('B1', 'Product'), ('E1', 'Long-term design strength (kN/m)'),
                   ('F1', 'Scale effect correction'), ('G1', 'Scale effect correction'),
                   ('H1', 'Coverage ratio'), ('I1', 'Durability factor (connection)')):
        rtype.text(ref, t)
    for row in (2, 3, 4, 5):
        rtype.num(f'A{row}', row - 1)
        rtype.text(f'B{row}', '')
        for c, v in (('E', 0), ('F', 0.8), ('G', 0.8), ('H', 1), ('I', 1.1)):
            rtype.num(f'{c}{row}', v)
    # The product's name, wrapped within its column.
    rtype.min_width('B', RESULT_WIDTH)
    rtype.title_rows, rtype.title_columns = '1:1', 'A:B'
    rtype.landscape = True
    sheets.append(rtype)

    reinf = Sheet('Reinforcement')
    for ref, t in (('A1', 'Layer'), ('B1', 'Wall (1 analysed, 2 beneath)'), ('C1', 'Type'),
                   ('D1', 'Elevation above the base (m)')):
        reinf.text(ref, t)
    # The rows of the layers the results cover; the rows beyond print blank.
    reinf.print_range = f'A1:D{LAYER_ROWS + 1}'
    reinf.title_rows, reinf.title_columns = '1:1', 'A:A'
    sheets.append(reinf)

    geo = Sheet('Geometry')
    heads = ['Exposed height (m)', 'Embedment (m)', 'Face angle (deg)', 'Backslope angle (deg)',
             'Backslope length (m)', 'Toe slope (deg)', 'Peak ground acceleration A',
             'Layers', 'Dynamic amplification', 'Damping factor', 'Anchorage length (m)',
             'Anchorage length (m)',
             'Load factors MIN/MAX (kept; each check takes the pairing that governs it)',
             'Foundation R/S', 'Embedded toe Y/N', 'Improvement Y/N', 'Importance factor',
             'Limit state (1 strength, 2 service)',
             'Spectral acceleration S1 (1 s; blank: wall height factor 1)', 'Site factor Fv',
             'Site class A to F (A or B, rock: wall height factor x 1.2; blank: no increase)']
    defaults = [3.0, 0.5, 90, 0, 0, 0, 0, 0, 1, 1, 0.9, 0.9, 'MAX', 'S', 'Y', 'N', 1, 1, None, None, None]
    for i, (h, v) in enumerate(zip(heads, defaults)):
        geo.text(f'{col(i)}1', h)
        if v is None:
            continue
        if isinstance(v, str):
            geo.text(f'{col(i)}2', v)
        else:
            geo.num(f'{col(i)}2', v)
    geo.title_rows = '1:1'
    geo.landscape = True
    sheets.append(geo)

    # The layer elevations: one layer at mid-height of each course unless typed.
    G = lambda ref: R('Gabion', ref)
    beneath = f'COUNTIF({R("Reinforcement", "B2:B200")};2)'
    for i in range(INPUT_ROWS):
        r = i + 2
        a, b = f'[.A{r}]', f'[.B{r}]'
        reinf.formula(f'D{r}',
                      f'IF(ISBLANK({a});"";IF({b}=2;({a}-0.5)*{G("B3")};'
                      f'IF({beneath}>0;{beneath}*{G("B3")}+({a}-{beneath}-0.5)*{G("B2")};'
                      f'({a}-0.5)*{G("B2")})))')

    # --- design values
    design = Sheet('Design', max_width=LABEL_WIDTH)
    items = []

    def val(name, label, formula):
        row = len(items) + 1
        DESIGN[name] = f'B{row}'
        items.append((row, label, formula))

    g2 = lambda c: R('Geometry', f'{c}2')
    s = lambda c, row: R('Soil', f'{c}{row}')
    val('H', 'Total height H (m)', f'{g2("A")}+{g2("B")}')
    val('Dt', 'Embedment (m)', g2('B'))
    val('beta', 'Backslope angle (deg)', f'MAX(0;{g2("D")})')
    val('Ls', 'Backslope length (m)', g2('E'))
    val('infinite', 'Infinite backslope (1 yes)', f'IF({g2("E")}>998;1;0)')
    val('tanb', 'tan beta', f'TAN(RADIANS({D("beta")}))')
    val('Hs', 'Backslope height Hs (m)',
        f'IF({D("infinite")}=1;1E+9;{D("Ls")}*{D("tanb")})')
    val('below', 'Wall beneath (1 yes)', f'IF({beneath}>0;1;0)')
    val('L', 'Reinforcement length of the bottom wall L (m)',
        f'IF({D("below")}=1;{G("E3")};{G("E2")})')
    val('phir', 'Reinforced fill friction (deg)', s('D', 2))
    val('gr', 'Reinforced fill unit weight (kN/m3)', s('E', 2))
    val('phib', 'Retained fill friction (deg)', s('D', 3))
    val('gb', 'Retained fill unit weight (kN/m3)', s('E', 3))
    val('cf', 'Bearing soil cohesion (kPa)', f'IF({g2("P")}="Y";{s("C", 5)};{s("C", 4)})')
    val('phif', 'Bearing soil friction (deg)', f'IF({g2("P")}="Y";{s("D", 5)};{s("D", 4)})')
    val('gf', 'Bearing soil unit weight (kN/m3)', f'IF({g2("P")}="Y";{s("E", 5)};{s("E", 4)})')
    val('phis', 'Friction under the wall (deg)', f'MIN({D("phir")};{s("D", 5)})')
    val('ql', 'Live load surcharge (kPa)', R('Load', 'A2'))
    val('qd', 'Dead load surcharge (kPa)', R('Load', 'B2'))
    val('Ka', 'Internal Ka = tan2(45-phi/2)', f'TAN(RADIANS(45-{D("phir")}/2))^2')
    val('beta1', 'Equivalent backslope angle: beta, or atan(Hs/2H) when the crest lies within 2H (deg)',
        f'IF({D("Hs")}>=2*{D("H")}*{D("tanb")};{D("beta")};DEGREES(ATAN({D("Hs")}/(2*{D("H")}))))')
    b1 = f'RADIANS({D("beta1")})'
    pb = f'RADIANS({D("phib")})'
    val('Kaf', 'External Kaf (Coulomb, vertical back, delta = beta1)',
        f'COS({pb})^2/(COS({b1})*(1+SQRT(MAX(0;SIN({pb}+{b1})*SIN({pb}-{b1}))/(COS({b1})^2)))^2)')
    val('h', 'Height of the thrust at the back h (m)',
        f'{D("H")}+MIN({D("L")}*{D("tanb")};{D("Hs")})')
    val('Savg', 'Mean backslope height over L (m)',
        f'IF({D("beta")}<=0;0;IF({D("Ls")}>={D("L")};0.5*{D("L")}*{D("tanb")};'
        f'(0.5*{D("Ls")}*{D("Hs")}+({D("L")}-{D("Ls")})*{D("Hs")})/{D("L")}))')
    val('Sint', 'Slope surcharge of the internal check S = 0.5 (0.7 H) tan beta, at most Hs (m)',
        f'IF({D("beta")}<=0;0;MIN(0.5*0.7*{D("H")}*{D("tanb")};{D("Hs")}))')
    val('qin', 'Live load over the reinforced zone (kPa)',
        f'IF(OR({D("beta")}<=0;{D("Ls")}<{D("L")});{D("ql")};0)')
    val('strength', 'Strength limit state (1 yes)', f'IF({g2("R")}=2;0;1)')
    # Each static check takes the pairing that governs it, whatever Geometry!M2
    # says: the weights resist sliding and overturning at their minimum factor;
    # bearing is checked with both factors (the thrusts at EH 1.5) and the
    # pairing of the smaller ratio governs.
    val('gEVmin', 'Load factor EV, minimum (sliding, eccentricity, bearing at EV minimum)', '1')
    val('gEVmax', 'Load factor EV, maximum (bearing at EV maximum)', f'IF({D("strength")}=1;1.35;1)')
    val('gEVi', 'Load factor EV of the internal check (maximum)', f'IF({D("strength")}=1;1.35;1)')
    val('gEH', 'Load factor EH', f'IF({D("strength")}=1;1.5;1)')
    val('gLS', 'Load factor LS', f'IF({D("strength")}=1;1.75;1)')
    val('gES', 'Load factor ES', f'IF({D("strength")}=1;1.5;1)')
    val('eta', 'Importance factor', f'IF({g2("Q")}>0;{g2("Q")};1)')
    val('gEVxmax', 'Extreme event I: load factor EV, maximum (bearing at EV maximum; the inertia in the moments)', '1.35')
    val('gEVxmin', 'Extreme event I: load factor EV, minimum (sliding, eccentricity, bearing at EV minimum)', '1')
    val('gLSx', 'Extreme event I: load factor of the live load (gamma EQ)', '0.5')
    val('gESx', 'Extreme event I: load factor ES (dead load surcharge)', '1.5')
    val('phit', 'Resistance factor, sliding', '1')
    val('phibc', 'Resistance factor, bearing', f'IF({D("strength")}=1;0.65;1)')
    val('phir_t', 'Resistance factor, rupture (static)', f'IF({D("strength")}=1;0.9;1)')
    val('phipo', 'Resistance factor, pull-out (static)', f'IF({D("strength")}=1;0.9;1)')
    val('A', 'Peak ground acceleration coefficient PGA', f'MAX(0;{g2("G")})')
    val('kh0', 'kh0 = As = Fpga PGA (Fpga: the amplification)',
        f'{D("A")}*IF({g2("I")}>0;{g2("I")};1)')
    val('xsi', 'Reduction of kh for a wall free to displace (1 none, 0.5 for 25-50 mm)',
        f'IF(AND({g2("J")}>0;{g2("J")}<=1);{g2("J")};1)')
    # Wall height factor alpha = 1 + 0.01 H(ft) (0.5 Fv S1 / kh0 - 1), 20 % more on
    # rock (site classes A and B): above 1 when Fv S1 > 2 kh0. Without S1 and Fv
    # (the program does not send them) it is 1.
    # A site class must be one of A to F (or left blank): anything else ("rock",
    # "Z", 1) is said to be no class, and no seismic result is taken from it.
    cls = f'UPPER(TRIM({g2("U")}))'
    no_class = f'LEN(TRIM({g2("U")}))=0'
    known = 'OR(' + ';'.join(f'{cls}="{c}"' for c in 'ABCDEF') + ')'
    val('siteClass', 'Site class (Geometry U2)',
        f'IF({no_class};"none given: no increase of alpha";IF({known};{cls};'
        f'"NOT A CLASS A TO F: "&{g2("U")}&" is not a site class; the wall height factor and every '
        f'seismic result are left without a value"))')
    val('rock', 'Increase of alpha on rock: 1.2 for site classes A and B, else 1',
        f'IF({no_class};1;IF(OR({cls}="A";{cls}="B");1.2;IF({known};1;NA())))')
    val('alpha', 'Wall height factor alpha (1 when S1 or Fv is blank)',
        f'IF(ISERROR({D("rock")});NA();IF(AND(N({g2("S")})>0;N({g2("T")})>0;{D("kh0")}>0);'
        f'{D("rock")}*(1+0.01*{D("H")}/0.3048*(0.5*{g2("T")}*{g2("S")}/{D("kh0")}-1));1))')
    # The thrust takes kh (the peak coefficient, reduced for a wall free to move);
    # the inertia of the reinforced mass takes the average over the wall's
    # height, kav = alpha kh.
    val('kh', 'External kh of the seismic thrust = reduction x kh0 (kv = 0)', f'{D("xsi")}*{D("kh0")}')
    val('kav', 'Average coefficient of the reinforced mass kav = alpha x kh', f'{D("alpha")}*{D("kh")}')
    val('theta', 'Seismic inertia angle theta = atan(kh) (deg)', f'DEGREES(ATAN({D("kh")}))')
    val('Fstar', 'Pull-out factor F* = 2/3 tan(phi)', f'2/3*TAN(RADIANS({D("phir")}))')
    val('C', 'Reinforcement surface factor C (sheets)', '2')
    val('tanla', 'tan(45-phi/2) of the active zone', f'TAN(RADIANS(45-{D("phir")}/2))')
    # Forces per metre of wall, unfactored.
    val('V1', 'Weight of the reinforced mass V1 (kN/m)', f'{D("gr")}*{D("H")}*{D("L")}')
    val('V2', 'Weight of the backslope over L V2 (kN/m)', f'{D("gb")}*{D("Savg")}*{D("L")}')
    val('x2', 'Lever of V2 from the toe (m)',
        f'IF({D("V2")}=0;{D("L")}/2;IF({D("Ls")}>={D("L")};2*{D("L")}/3;'
        f'(0.5*{D("Ls")}*{D("Hs")}*2*{D("Ls")}/3+({D("L")}-{D("Ls")})*{D("Hs")}*({D("Ls")}+{D("L")})/2)'
        f'/(0.5*{D("Ls")}*{D("Hs")}+({D("L")}-{D("Ls")})*{D("Hs")})))')
    val('F1', 'Earth thrust F1 = 0.5 gb h2 Kaf (kN/m)', f'0.5*{D("gb")}*{D("h")}^2*{D("Kaf")}')
    val('F1H', 'F1 horizontal', f'{D("F1")}*COS({b1})')
    val('F1V', 'F1 vertical', f'{D("F1")}*SIN({b1})')
    val('F2H', 'Live load thrust F2 = q h Kaf, horizontal', f'{D("ql")}*{D("h")}*{D("Kaf")}*COS({b1})')
    val('F2V', 'Live load thrust F2, vertical', f'{D("ql")}*{D("h")}*{D("Kaf")}*SIN({b1})')
    val('F3H', 'Dead load thrust F3 = qd h Kaf, horizontal', f'{D("qd")}*{D("h")}*{D("Kaf")}*COS({b1})')
    val('F3V', 'Dead load thrust F3, vertical', f'{D("qd")}*{D("h")}*{D("Kaf")}*SIN({b1})')
    val('FV', 'Factored vertical thrust gEH F1V + gLS F2V + gES F3V',
        f'{D("gEH")}*{D("F1V")}+{D("gLS")}*{D("F2V")}+{D("gES")}*{D("F3V")}')
    th = f'RADIANS({D("theta")})'
    val('deltae', 'Wall friction of the seismic thrust delta = min(phi reinforced, phi retained) (deg)',
        f'MIN({D("phir")};{D("phib")})')
    de = f'RADIANS({D("deltae")})'
    val('MOroot', 'Mononobe-Okabe has a solution: phi - theta - beta1 >= 0 (1 yes; else lower kh or '
        'the backslope, or take a retained fill of larger friction)',
        f'IF({D("phib")}-{D("theta")}-{D("beta1")}>=0;1;0)')
    val('KAE', 'KAE (Mononobe-Okabe, kv = 0, vertical back, i = beta1, wall friction delta)',
        f'IF({D("MOroot")}=0;NA();COS({pb}-{th})^2/(COS({th})*COS({de}+{th})*(1+SQRT(SIN({pb}+{de})'
        f'*SIN({pb}-{th}-{b1})/(COS({de}+{th})*COS({b1}))))^2))')
    val('PAE', 'Total seismic thrust PAE = 0.5 gb h2 KAE, inclined at delta (kN/m)',
        f'0.5*{D("gb")}*{D("h")}^2*{D("KAE")}')
    val('F2eH', 'Seismic live load thrust q h KAE, horizontal (inclined at beta1)',
        f'{D("ql")}*{D("h")}*{D("KAE")}*COS({b1})')
    val('F2eV', 'Seismic live load thrust, vertical', f'{D("ql")}*{D("h")}*{D("KAE")}*SIN({b1})')
    val('F3eH', 'Seismic dead load thrust qd h KAE, horizontal (inclined at beta1)',
        f'{D("qd")}*{D("h")}*{D("KAE")}*COS({b1})')
    val('F3eV', 'Seismic dead load thrust, vertical', f'{D("qd")}*{D("h")}*{D("KAE")}*SIN({b1})')
    val('y2', 'Height of the centroid of V2 above the base (m)',
        f'IF({D("V2")}=0;{D("H")};{D("H")}+IF({D("Ls")}>={D("L")};{D("L")}*{D("tanb")}/3;'
        f'(0.5*{D("Ls")}*{D("Hs")}*{D("Hs")}/3+({D("L")}-{D("Ls")})*{D("Hs")}*{D("Hs")}/2)'
        f'/(0.5*{D("Ls")}*{D("Hs")}+({D("L")}-{D("Ls")})*{D("Hs")})))')
    val('PIR', 'Inertia of the reinforced mass and the slope on it PIR = kav (V1 + V2) (kN/m)',
        f'{D("kav")}*({D("V1")}+{D("V2")})')
    val('yIR', 'Height of PIR above the base (m)',
        f'IF({D("V1")}+{D("V2")}>0;({D("V1")}*{D("H")}/2+{D("V2")}*{D("y2")})/({D("V1")}+{D("V2")});{D("H")}/2)')
    # One combination: the total thrust PAE with half the inertia of the mass.
    # Without an earthquake the seismic column carries the static thrust F1.
    val('quake', 'Earthquake (1 yes: kh > 0)', f'IF({D("kh")}>0;1;0)')
    val('Tq', 'Earth thrust of the seismic case: PAE, or F1 without an earthquake (kN/m)',
        f'IF({D("quake")}=1;{D("PAE")};{D("F1")})')
    val('dq', 'Inclination of that thrust: delta for PAE, beta1 for F1 (deg)',
        f'IF({D("quake")}=1;{D("deltae")};{D("beta1")})')
    val('yT', 'Height of that thrust above the base: h/2 for PAE, h/3 for F1 (m)',
        f'IF({D("quake")}=1;{D("h")}/2;{D("h")}/3)')
    val('fIR', 'Share of PIR combined with PAE', '0.5')
    # External stability, static (factored) and seismic (extreme event, factors 1).
    val('Vs', 'Vertical resultant without the live load on the reinforced zone, static (EV minimum)',
        f'{D("gEVmin")}*({D("V1")}+{D("V2")})+{D("FV")}')
    dq = f'RADIANS({D("dq")})'
    val('FVe', 'Vertical thrusts, seismic: Tq sin(dq) + 0.5 F2e,V + gES F3e,V',
        f'{D("Tq")}*SIN({dq})+{D("gLSx")}*{D("F2eV")}+{D("gESx")}*{D("F3eV")}')
    val('Ve', 'Vertical resultant without the live load on the reinforced zone, seismic (EV minimum)',
        f'{D("gEVxmin")}*({D("V1")}+{D("V2")})+{D("FVe")}')
    val('Vbs', 'Vertical resultant with the live load on the reinforced zone, static (EV maximum, bearing)',
        f'{D("gEVmax")}*({D("V1")}+{D("V2")})+{D("FV")}+{D("gLS")}*{D("qin")}*{D("L")}')
    val('Vbe', 'Vertical resultant of the bearing check, seismic (EV maximum, live load on the reinforced zone)',
        f'{D("gEVxmax")}*({D("V1")}+{D("V2")})+{D("FVe")}+{D("gLSx")}*{D("qin")}*{D("L")}')
    val('Hst', 'Horizontal driving force, static',
        f'{D("eta")}*({D("gEH")}*{D("F1H")}+{D("gLS")}*{D("F2H")}+{D("gES")}*{D("F3H")})')
    val('Hse', 'Horizontal driving force, seismic',
        f'{D("Tq")}*COS({dq})+{D("fIR")}*{D("gEVxmin")}*{D("PIR")}+{D("gLSx")}*{D("F2eH")}+{D("gESx")}*{D("F3eH")}')
    for name, ev, what in (('Mst', 'gEVmax', 'bearing at EV maximum: weights at EV maximum'),
                           ('Mstc', 'gEVmin', 'eccentricity, and bearing at EV minimum: weights at EV minimum')):
        val(name, f'Moment about the middle of the base, static ({what})',
            f'{D("eta")}*({D("gEH")}*{D("F1H")}*{D("h")}/3+({D("gLS")}*{D("F2H")}+{D("gES")}*{D("F3H")})*{D("h")}/2)'
            f'-{D(ev)}*{D("V2")}*({D("x2")}-{D("L")}/2)-{D("FV")}*{D("L")}/2')
    # The inertia of the mass overturns: it takes the maximum factor of the
    # weight in both moments, whichever factor the weight resists with.
    for name, ev, what in (('Mse', 'gEVxmax', 'bearing'), ('Msec', 'gEVxmin', 'eccentricity')):
        val(name, f'Moment about the middle of the base, seismic ({what}: weights at {ev}, PIR at gEVxmax)',
            f'{D("Tq")}*COS({dq})*{D("yT")}+({D("gLSx")}*{D("F2eH")}+{D("gESx")}*{D("F3eH")})*{D("h")}/2'
            f'+{D("fIR")}*{D("gEVxmax")}*{D("PIR")}*{D("yIR")}-{D(ev)}*{D("V2")}*({D("x2")}-{D("L")}/2)'
            f'-{D("FVe")}*{D("L")}/2')
    pf = f'RADIANS({D("phif")})'
    val('Nq', 'Nq', f'EXP(PI()*TAN({pf}))*TAN(RADIANS(45+{D("phif")}/2))^2')
    val('Nc', 'Nc', f'IF({D("phif")}>0;({D("Nq")}-1)/TAN({pf});5.14)')
    val('Ng', 'Ngamma', f'2*({D("Nq")}+1)*TAN({pf})')
    for case, v, m, what in (('s', 'Vbs', 'Mst', ', weights at EV maximum'), ('e', 'Vbe', 'Mse', ', weights at EV maximum')):
        val('e' + case, f'Eccentricity e ({case}){what}', f'IF({D(v)}>0;{D(m)}/{D(v)};0)')
        val('B' + case, f"Effective width B' ({case}){what}", f'MAX(0;{D("L")}-2*ABS({D("e" + case)}))')
        val('qn' + case, f'Nominal bearing resistance ({case}){what} (kPa)',
            f'{D("cf")}*{D("Nc")}+0.5*{D("gf")}*{D("B" + case)}*{D("Ng")}')
    val('eccs', 'Eccentricity of the eccentricity check, static (EV minimum): M / V without the live load on the reinforced zone',
        f'IF({D("Vs")}>0;{D("Mstc")}/{D("Vs")};0)')
    # The bearing check is made with the weights at both factors: at EV
    # maximum the base carries the most, at EV minimum the smaller load sits
    # further off the middle and B' is narrower. The pairing with the smaller
    # ratio of factored resistance to load governs and is what the exchange
    # reads back (rows 2 to 5, static column); the other is shown beside it.
    val('qsmax', "Bearing check at EV maximum: pressure on B' (kPa), the largest pressure",
        f'IF({D("Bs")}>0;{D("Vbs")}/{D("Bs")};0)')
    val('Rbs', "Bearing check at EV maximum: factored resistance phi qn B' (kN/m)",
        f'{D("phibc")}*{D("qns")}*{D("Bs")}')
    val('CDRs', 'Bearing check at EV maximum: ratio of factored resistance to load',
        f'IF({D("Vbs")}>0;{D("Rbs")}/{D("Vbs")};9999)')
    val('Vbs1', 'Bearing check at EV minimum: vertical resultant (with the live load on the reinforced zone) (kN/m)',
        f'{D("Vs")}+{D("gLS")}*{D("qin")}*{D("L")}')
    val('es1', 'Bearing check at EV minimum: eccentricity (m)',
        f'IF({D("Vbs1")}>0;{D("Mstc")}/{D("Vbs1")};0)')
    val('Bs1', "Bearing check at EV minimum: effective width B' (m)",
        f'MAX(0;{D("L")}-2*ABS({D("es1")}))')
    val('qs1', "Bearing check at EV minimum: pressure on B' (kPa)",
        f'IF({D("Bs1")}>0;{D("Vbs1")}/{D("Bs1")};0)')
    val('qns1', 'Bearing check at EV minimum: nominal bearing resistance (kPa)',
        f'{D("cf")}*{D("Nc")}+0.5*{D("gf")}*{D("Bs1")}*{D("Ng")}')
    val('Rbs1', "Bearing check at EV minimum: factored resistance phi qn B' (kN/m)",
        f'{D("phibc")}*{D("qns1")}*{D("Bs1")}')
    val('CDRs1', 'Bearing check at EV minimum: ratio of factored resistance to load',
        f'IF({D("Vbs1")}>0;{D("Rbs1")}/{D("Vbs1")};9999)')
    val('govmin', 'Bearing check: the weights at EV minimum govern (1 yes: the smaller ratio; 0: EV maximum governs)',
        f'IF({D("CDRs1")}<{D("CDRs")};1;0)')
    val('gEVb', 'Bearing check: load factor EV of the pairing that governs',
        f'IF({D("govmin")}=1;{D("gEVmin")};{D("gEVmax")})')
    val('Mb', 'Bearing check, governing pairing: moment about the middle of the base (kN m/m)',
        f'IF({D("govmin")}=1;{D("Mstc")};{D("Mst")})')
    val('Vb', 'Bearing check, governing pairing: vertical resultant = bearing load (kN/m)',
        f'IF({D("govmin")}=1;{D("Vbs1")};{D("Vbs")})')
    val('Bb', "Bearing check, governing pairing: effective width B' (m)",
        f'IF({D("govmin")}=1;{D("Bs1")};{D("Bs")})')
    val('Rb', "Bearing check, governing pairing: factored resistance phi qn B' (kN/m)",
        f'IF({D("govmin")}=1;{D("Rbs1")};{D("Rbs")})')
    # Extreme event I: the bearing check is made with the weights at both
    # factors too, and the pairing of the smaller ratio governs.
    val('qemax', "Seismic bearing check at EV maximum: pressure on B' (kPa)",
        f'IF({D("Be")}>0;{D("Vbe")}/{D("Be")};0)')
    val('Rbe', "Seismic bearing check at EV maximum: factored resistance qn B' (kN/m)",
        f'{D("qne")}*{D("Be")}')
    val('CDRe', 'Seismic bearing check at EV maximum: ratio of factored resistance to load',
        f'IF({D("Vbe")}>0;{D("Rbe")}/{D("Vbe")};9999)')
    val('Vbe1', 'Seismic bearing check at EV minimum: vertical resultant (with the live load on the reinforced zone) (kN/m)',
        f'{D("Ve")}+{D("gLSx")}*{D("qin")}*{D("L")}')
    val('ee1', 'Seismic bearing check at EV minimum: eccentricity (m)',
        f'IF({D("Vbe1")}>0;{D("Msec")}/{D("Vbe1")};0)')
    val('Be1', "Seismic bearing check at EV minimum: effective width B' (m)",
        f'MAX(0;{D("L")}-2*ABS({D("ee1")}))')
    val('qe1', "Seismic bearing check at EV minimum: pressure on B' (kPa)",
        f'IF({D("Be1")}>0;{D("Vbe1")}/{D("Be1")};0)')
    val('qne1', 'Seismic bearing check at EV minimum: nominal bearing resistance (kPa)',
        f'{D("cf")}*{D("Nc")}+0.5*{D("gf")}*{D("Be1")}*{D("Ng")}')
    val('Rbe1', "Seismic bearing check at EV minimum: factored resistance qn B' (kN/m)",
        f'{D("qne1")}*{D("Be1")}')
    val('CDRe1', 'Seismic bearing check at EV minimum: ratio of factored resistance to load',
        f'IF({D("Vbe1")}>0;{D("Rbe1")}/{D("Vbe1")};9999)')
    val('govmine', 'Seismic bearing check: the weights at EV minimum govern (1 yes: the smaller ratio; 0: EV maximum governs)',
        f'IF({D("CDRe1")}<{D("CDRe")};1;0)')
    val('gEVbe', 'Seismic bearing check: load factor EV of the pairing that governs',
        f'IF({D("govmine")}=1;{D("gEVxmin")};{D("gEVxmax")})')
    val('Mbe', 'Seismic bearing check, governing pairing: moment about the middle of the base (kN m/m)',
        f'IF({D("govmine")}=1;{D("Msec")};{D("Mse")})')
    val('Vbex', 'Seismic bearing check, governing pairing: vertical resultant = bearing load (kN/m)',
        f'IF({D("govmine")}=1;{D("Vbe1")};{D("Vbe")})')
    val('Bbe', "Seismic bearing check, governing pairing: effective width B' (m)",
        f'IF({D("govmine")}=1;{D("Be1")};{D("Be")})')
    val('Rbex', "Seismic bearing check, governing pairing: factored resistance qn B' (kN/m)",
        f'IF({D("govmine")}=1;{D("Rbe1")};{D("Rbe")})')
    val('ecce', 'Eccentricity of the eccentricity check, seismic (EV minimum)',
        f'IF({D("Ve")}>0;{D("Msec")}/{D("Ve")};0)')
    val('nLayers', 'Number of reinforcement levels', f'COUNT({R("Reinforcement", "A2:A200")})')
    # The internal check has a row for each of the first LAYER_ROWS layers; a
    # layer typed beyond them would go unchecked while sharing the inertia, so
    # then no layer's result is given.
    val('layersOver', f'Layers typed beyond the {LAYER_ROWS} the internal check holds (not checked)',
        f'MAX(0;{D("nLayers")}-{LAYER_ROWS})')
    val('layersCheck', 'Layers of the internal check',
        f'IF({D("layersOver")}>0;"NOT ALL CHECKED: "&{D("nLayers")}&" layers typed, the workbook checks '
        f'{LAYER_ROWS}; no internal result is given";"all "&{D("nLayers")}&" checked")')
    val('Wa', 'Weight of the active zone (kN/m)', f'0.5*{D("gr")}*{D("H")}^2*{D("tanla")}')
    val('kavi', 'Average coefficient of the active zone kav = alpha x kh0 (no reduction for displacement inside the wall)',
        f'{D("alpha")}*{D("kh0")}')
    val('Pi', 'Internal inertial force Pi = kav Wa (kN/m)', f'{D("kavi")}*{D("Wa")}')

    for row, label, formula in items:
        design.text(f'A{row}', label)
        design.formula(f'B{row}', formula)
    # The site class and the layers checked are told in words.
    design.min_width('B', RESULT_WIDTH)
    design.result_text(DESIGN['siteClass'], SITE_CLASS_TEXT)
    design.result_text(DESIGN['layersCheck'], LAYERS_TEXT)
    design.title_columns = 'A:A'
    sheets.append(design)

    ext = Sheet('ExternalStability')
    ext.text('A1', 'Static')
    ext.text('B1', 'Seismic')
    ext.text('C1', 'Quantity')
    rows = [
        ('Net moment about the middle of the base (kN m/m)', D('Mb'), D('Mbe')),
        ('Vertical resultant (kN/m)', D('Vb'), D('Vbex')),
        ('Bearing resistance (kN/m)', D('Rb'), D('Rbex')),
        ('Bearing load (kN/m)', D('Vb'), D('Vbex')),
        ('Horizontal driving force (kN/m)', D('Hst'), D('Hse')),
        ('Sliding resistance (kN/m)',
         f'{D("phit")}*TAN(RADIANS({D("phis")}))*{D("Vs")}',
         f'TAN(RADIANS({D("phis")}))*{D("Ve")}'),
    ]
    rows += [
        ('Eccentricity of the eccentricity check, without the live load on the reinforced zone (m)',
         D('eccs'), D('ecce')),
        ('Largest eccentricity allowed: L/4 static, 0.367 L extreme event (m)',
         f'{D("L")}/4', f'{D("L")}*(1/3+{D("gLSx")}*(0.4-1/3))'),
    ]
    for i, (label, st, se) in enumerate(rows):
        r = i + 2
        ext.formula(f'A{r}', st)
        # No seismic row stands without a wall height factor (a site class
        # that is none): the whole column is left without a value.
        ext.formula(f'B{r}', f'IF(ISERROR({D("alpha")});NA();{se})')
        ext.text(f'C{r}', label)
    # Rows 2 to 5 of the static column are the bearing check's governing pairing.
    ext.text('D1', 'Bearing check, static: the pairing that governs (rows 2 to 5)')
    ext.formula('D2', f'IF({D("strength")}=0;"Service: every load factor 1.00";'
                      f'IF({D("govmin")}=1;"Weights at EV 1.00 govern: their ratio is the smaller (EV 1.35 in Design)";'
                      f'"Weights at EV 1.35 govern: their ratio is the smaller (EV 1.00 in Design)"))')
    # The same for the seismic column.
    ext.text('E1', 'Bearing check, seismic: the pairing that governs (rows 2 to 5)')
    ext.formula('E2', f'IF({D("govmine")}=1;"Weights at EV 1.00 govern: their ratio is the smaller (EV 1.35 in Design)";'
                      f'"Weights at EV 1.35 govern: their ratio is the smaller (EV 1.00 in Design)")')
    for ref in ('D2', 'E2'):
        ext.result_text(ref, PAIRING_TEXT)
    ext.title_rows, ext.title_columns = '1:1', 'A:C'
    ext.landscape = True
    sheets.append(ext)

    # --- internal stability, one row per layer
    inn = Sheet('InternalStability')
    heads = ['Depth Z (m)', 'Tributary spacing Sv (m)', 'Rupture resistance (kN/m)',
             'Tmax (kN/m)', 'Vertical stress (kPa)', 'Horizontal stress (kPa)',
             'Pull-out resistance Pr (kN/m)', 'Overburden at Zp (kPa)',
             'Pull-out resistance per metre (kPa)', 'Zp (m)', 'Required Le (m)', 'Le (m)',
             'Connection resistance (kN/m)', 'Connection load To (kN/m)',
             'Seismic rupture resistance (kN/m)', 'Seismic total load (kN/m)',
             'Seismic pull-out resistance (kN/m)', 'Seismic required Le (m)',
             'Seismic connection resistance (kN/m)', 'Seismic connection load (kN/m)']
    # The title over the label columns a print repeats: short, as they are narrow.
    inn.text('A1', 'Internal stability of every layer')
    inn.span('A1', 2)
    inn.min_width('B', 3.8)
    inn.text('A2', 'Layers')
    inn.formula('B2', D('layersCheck'))
    inn.text('A5', 'Layer')
    inn.text('B5', 'Elevation (m)')
    for i, h in enumerate(heads):
        inn.text(f'{col(i + 2)}5', h)
    rf = lambda c, r: R('Reinforcement', f'{c}{r}')
    rt = lambda c, r: f'INDEX({R("ReinforcementType", f"{c}2:{c}5")};{rf("C", r)})'
    for i in range(LAYER_ROWS):
        r = i + 6          # this sheet's row
        k = i + 2          # the row of "Reinforcement"
        z = rf('D', k)
        blank = f'ISBLANK({rf("A", k)})'
        c = {j: f'[.{col(j + 2)}{r}]' for j in range(20)}
        above = f'IF({k}=2;{D("H")};IF(ISBLANK({rf("A", k - 1)});{D("H")};({z}+{rf("D", k - 1)})/2))'
        below = f'IF(ISBLANK({rf("A", k + 1)});0;({z}+{rf("D", k + 1)})/2)'
        Lrow = f'IF({rf("B", k)}=2;{G("E3")};{G("E2")})'
        slope_at = lambda x: f'IF({D("beta")}<=0;0;MIN(({x})*{D("tanb")};{D("Hs")}))'
        formulas = {
            0: f'{D("H")}-{z}',
            1: f'{above}-{below}',
            2: f'{D("phir_t")}*{rt("E", k)}*{rt("H", k)}',
            3: f'{D("eta")}*{D("gEVi")}*{c[5]}*{c[1]}',
            4: f'{D("gr")}*{c[0]}+{D("gb")}*{D("Sint")}+{D("qd")}+{D("qin")}',
            5: f'{D("Ka")}*{c[4]}',
            6: f'{c[8]}*{c[11]}*{rt("H", k)}',
            7: f'{D("gr")}*{c[0]}+{D("gb")}*({c[9]}-{c[0]})+{D("qd")}',
            8: f'{D("Fstar")}*{rt("F", k)}*{D("C")}*{c[7]}',
            9: f'{c[0]}+{slope_at(f"{Lrow}-{c[11]}/2")}',
            10: f'IF({c[8]}*{rt("H", k)}>0;{c[3]}/({D("phipo")}*{c[8]}*{rt("H", k)});999)',
            11: f'MAX(0;{Lrow}-{z}*{D("tanla")})',
            12: f'{D("phir_t")}*{rt("E", k)}*{rt("H", k)}/IF({rt("I", k)}>0;{rt("I", k)};1)',
            13: c[3],
            14: f'1.2*{rt("E", k)}*{rt("H", k)}',
            15: f'{D("eta")}*{D("gEVxmax")}*{c[5]}*{c[1]}+IF({D("nLayers")}>0;{D("Pi")}/{D("nLayers")};0)',
            16: f'1.2*0.8*{c[8]}*{c[11]}*{rt("H", k)}',
            17: f'IF({c[8]}*{rt("H", k)}>0;{c[15]}/(1.2*0.8*{c[8]}*{rt("H", k)});999)',
            18: f'1.2*{rt("E", k)}*{rt("H", k)}/IF({rt("I", k)}>0;{rt("I", k)};1)',
            19: c[15],
        }
        inn.formula(f'A{r}', f'IF({blank};"";{rf("A", k)})')
        inn.formula(f'B{r}', f'IF({blank};"";{z})')
        for j, f in formulas.items():
            inn.formula(f'{col(j + 2)}{r}', f'IF({blank};"";IF({D("layersOver")}>0;NA();{f}))')
    inn.title_rows, inn.title_columns = '5:5', 'A:B'
    inn.landscape = True
    sheets.append(inn)
    return sheets


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'AashtoDesign.fods'
    sheets = build()
    write_document(out, sheets, printed=True)


if __name__ == '__main__':
    main()
