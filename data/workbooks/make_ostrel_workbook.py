#!/usr/bin/env python3
"""Writes OstrelDesign.fods, the reinforced-wall workbook of Gravolux: a flat
OpenDocument spreadsheet with the input sheets the program fills, the sheets of
the design standards, the Basic procedure CalcoloDelta that lays out the layer
rows, and the formulas that compute the internal stability of every layer and
the external stability of the reinforced mass. ostrel/README.md names the
method and source of every formula.

Usage: make_ostrel_workbook.py OUTPUT.fods
"""
import sys

from flat_workbook import Sheet, col, write_document

MAX_LAYERS = 40          # layer blocks of "3_Rupture check": rows 52..211
FIRST_LAYER_ROW = 52
LAST_LAYER_ROW = FIRST_LAYER_ROW + 4 * MAX_LAYERS - 1
MAX_STRIPS = 4           # strips per facing unit and level before a stronger product


def R(sheet, ref):
    """A reference to a cell or range of another sheet, in OpenFormula form."""
    name = "'" + sheet.replace("'", "''") + "'"
    if ':' in ref:
        a, b = ref.split(':')
        return f'[${name}.{a}:.{b}]'
    return f'[${name}.{ref}]'


GEN = 'General input data'
REF = 'LINK_Reference Standard'
FAC = 'LINK_Facing Standard'
GEO = 'Geometrical data'
GEOT = 'Geotechnical data'
SEIS = 'Seismic Action'
DEPTHS = 'Determination of K'
RUP = '3_Rupture check'
MOD = 'Reinforcement Modification'
CALC = 'Calculation'

CALC_CELLS = {}


def C(name):
    return R(CALC, CALC_CELLS[name])


# Design standards: partial factors of each (rows 23..46 of its block, columns
# C..G: case 1 static with the weights at their minimum factor, case 2 static
# with every factor at its maximum, case 3 service, cases 4-5 seismic with the
# weights at their minimum factor, cases 6-7 at their maximum; numbered 1 to 7
# as the program's strip dialog and report number them). Resistance
# factors gamma_R >= 1 divide the resistance.
STANDARDS = {
    'EN1997_DA2': {
        'title': 'EN 1997-1 Design Approach 2 (A1+M1+R2), EN 1998-5, BS 8006-1',
        'sliding': [1.10, 1.10, 1.00, 1.00, 1.00],
        'overturning': [1.00, 1.00, 1.00, 1.00, 1.00],
        'bearing': [1.40, 1.40, 1.00, 1.00, 1.00],
        'rupture': [1.15, 1.15, 1.00, 1.00, 1.00],
        'pullout': [1.30, 1.30, 1.00, 1.00, 1.00],
        'connection': [1.15, 1.15, 1.00, 1.00, 1.00],
        'facing': [1.15, 1.00],
        'EV': [1.35, 1.35, 1.00, 1.00, 1.00],
        'EH': [1.35, 1.35, 1.00, 1.00, 1.00],
        'ES': [1.35, 1.35, 1.00, 1.00, 1.00],
        'LS': [1.50, 1.50, 1.00, 1.00, 1.00],
        'minmax': ['min', 'max', 'max', 'min', 'max'],
        'EVmin': [1.00, 1.00, 1.00, 1.00, 1.00],
        'psi': [1.0, 1.0, 1.0, 0.2, 0.2],
    },
    'NTC2018': {
        'title': 'NTC 2018 (A1+M1+R3), 6.5.3.1.1 and 7.11.6',
        'sliding': [1.10, 1.10, 1.00, 1.00, 1.00],
        'overturning': [1.15, 1.15, 1.00, 1.00, 1.00],
        'bearing': [1.40, 1.40, 1.00, 1.20, 1.20],
        'rupture': [1.15, 1.15, 1.00, 1.00, 1.00],
        'pullout': [1.30, 1.30, 1.00, 1.00, 1.00],
        'connection': [1.15, 1.15, 1.00, 1.00, 1.00],
        'facing': [1.15, 1.00],
        'EV': [1.30, 1.30, 1.00, 1.00, 1.00],
        'EH': [1.30, 1.30, 1.00, 1.00, 1.00],
        'ES': [1.50, 1.50, 1.00, 1.00, 1.00],
        'LS': [1.50, 1.50, 1.00, 1.00, 1.00],
        'minmax': ['min', 'max', 'max', 'min', 'max'],
        'EVmin': [1.00, 1.00, 1.00, 1.00, 1.00],
        'psi': [1.0, 1.0, 1.0, 0.2, 0.2],
    },
    # Strength I (gamma_p max and min, Tables 3.4.1-1 and 3.4.1-2), Service I,
    # Extreme Event I: the same gamma_p on the weights, gamma_EQ = 0.5 on the
    # live load, 1.0 on the total seismic thrust PAE (it holds the static
    # thrust), resistance factors of 11.5.8 (bearing, sliding 1.0, pull-out
    # 1.20) as Example E7 of FHWA-NHI-10-025 takes them.
    'AASHTO_LRFD': {
        'title': 'AASHTO LRFD 11.5 and 11.10: Strength I, Service I and Extreme Event I (1/phi)',
        'sliding': [1.00, 1.00, 1.00, 1.00, 1.00],
        'overturning': [1.00, 1.00, 1.00, 1.00, 1.00],
        'bearing': [1 / 0.65, 1 / 0.65, 1.00, 1.00, 1.00],
        'rupture': [1 / 0.75, 1 / 0.75, 1.00, 1.00, 1.00],
        'pullout': [1 / 0.90, 1 / 0.90, 1.00, 1 / 1.20, 1 / 1.20],
        'connection': [1 / 0.75, 1 / 0.75, 1.00, 1.00, 1.00],
        'facing': [1 / 0.75, 1.00],
        'EV': [1.35, 1.35, 1.00, 1.35, 1.35],
        'EH': [1.50, 1.50, 1.00, 1.00, 1.00],
        'ES': [1.50, 1.50, 1.00, 1.50, 1.50],
        'LS': [1.75, 1.75, 1.00, 0.50, 0.50],
        'minmax': ['min', 'max', 'max', 'min', 'max'],
        'EVmin': [1.00, 1.00, 1.00, 1.00, 1.00],
        'psi': [1.0, 1.0, 1.0, 1.0, 1.0],
    },
}

# Rows of a standard's block and of "LINK_Reference Standard".
FACTOR_ROWS = [('sliding', 23, 'Resistance factor, sliding'),
               ('overturning', 24, 'Resistance factor, overturning'),
               ('bearing', 25, 'Resistance factor, bearing'),
               ('rupture', 26, 'Resistance factor, reinforcement rupture'),
               ('pullout', 28, 'Resistance factor, pull-out'),
               ('connection', 29, 'Resistance factor, facing connection'),
               ('EV', 35, 'Load factor, vertical earth weight (unfavourable)'),
               ('EH', 36, 'Load factor, horizontal earth pressure'),
               ('ES', 37, 'Load factor, dead surcharge'),
               ('LS', 38, 'Load factor, live surcharge'),
               ('EVmin', 40, 'Load factor, vertical earth weight (favourable)')]
CASE_COLUMNS = ['C', 'D', 'E', 'F', 'G']
CASE_NAMES = ['Static, weights min. (case 1)', 'Static, all max. (case 2)', 'Service (case 3)',
              'Seismic, weights min. (cases 4, 5)', 'Seismic, weights max. (cases 6, 7)']
# Load cases 1..7 of the result tables: the column of their factors and the
# sign of the vertical seismic coefficient (0: no earthquake).
CASES = [('C', 0), ('D', 0), ('E', 0), ('F', 1), ('F', -1), ('G', 1), ('G', -1)]
PSI_ROW = {'C': 42, 'D': 43, 'E': 44, 'F': 45, 'G': 46}


def standard_sheet(name, s):
    sh = Sheet(name)
    sh.text('A1', s['title'])
    sh.text('A21', 'Partial factors')
    for c, h in zip(CASE_COLUMNS, CASE_NAMES):
        sh.text(f'{c}22', h)
    sh.text('A27', 'Internal stability')
    for key, row, label in FACTOR_ROWS:
        sh.text(f'A{row}', label)
        for c, v in zip(CASE_COLUMNS, s[key]):
            sh.num(f'{c}{row}', round(v, 6))
    sh.text('A31', 'Facing: material factor of the connection, factor on the connection load')
    sh.num('C31', round(s['facing'][0], 6))
    sh.num('D31', s['facing'][1])
    sh.text('A34', 'Load factors')
    sh.text('A39', 'Weight of the reinforced mass in resistance: min or max factor')
    for c, v in zip(CASE_COLUMNS, s['minmax']):
        sh.text(f'{c}39', v)
    sh.text('A41', 'Combination factor of the live surcharge')
    for i, v in enumerate(s['psi']):
        sh.text(f'A{42 + i}', CASE_NAMES[i])
        sh.num(f'C{42 + i}', v)
    sh.text('A53', 'End of block')
    sh.title_columns = 'A:A'
    sh.landscape = True
    # Only read (the exchange pastes the standard's block into the reference
    # sheet): its empty rows and columns print as nothing.
    sh.hide_empty = True
    return sh


BASIC = r'''
REM Lays out the layer rows of "3_Rupture check" from the depths of
REM "Determination of K" and recalculates the workbook.
Function LayerLength(geo As Object, fromBottom As Integer) As Double
    Dim blocks As Integer, n2 As Integer, n3 As Integer
    blocks = geo.getCellRangeByName("D29").getValue()
    n2 = geo.getCellRangeByName("D32").getValue()
    n3 = geo.getCellRangeByName("D34").getValue()
    LayerLength = geo.getCellRangeByName("D31").getValue()
    If blocks = 3 Then
        If fromBottom <= n3 Then
            LayerLength = geo.getCellRangeByName("D35").getValue()
        ElseIf fromBottom <= n3 + n2 Then
            LayerLength = geo.getCellRangeByName("D33").getValue()
        End If
    ElseIf blocks = 2 Then
        If fromBottom <= n3 + n2 Then LayerLength = geo.getCellRangeByName("D33").getValue()
    End If
End Function

Sub CalcoloDelta
    Dim doc As Object, depthSheet As Object, rup As Object, geo As Object, calc As Object
    Dim depths(@MAX@) As Double
    Dim n As Integer, i As Integer, j As Integer, k As Integer, first As Integer
    Dim extra As Double, z As Double, above As Double, below As Double
    Dim upper As Double, lower As Double, h As Double, deepest As Double, baseLength As Double
    Dim cell As Object, length As Double, dropped As Integer
    doc = ThisComponent
    depthSheet = doc.Sheets.getByName("Determination of K")
    rup = doc.Sheets.getByName("3_Rupture check")
    geo = doc.Sheets.getByName("Geometrical data")
    calc = doc.Sheets.getByName("Calculation")
    h = geo.getCellRangeByName("D25").getValue()
    n = 0
    first = 0
    extra = depthSheet.getCellRangeByName("M21").getValue()
    If extra > 0 Then
        depths(0) = extra
        n = 1
        first = 1
    End If
    dropped = 0
    For i = 0 To @MAX@ - 1
        cell = depthSheet.getCellByPosition(10, 20 + i)
        If cell.getType() = com.sun.star.table.CellContentType.EMPTY Then Exit For
        If n < @MAX@ Then
            depths(n) = cell.getValue()
            n = n + 1
        Else
            dropped = dropped + 1
        End If
    Next i
    ' Depths typed below the rows the workbook holds are not checked: counted,
    ' so that the sheets say so.
    For i = @MAX@ To @MAX@ + 200
        cell = depthSheet.getCellByPosition(10, 20 + i)
        If cell.getType() <> com.sun.star.table.CellContentType.EMPTY Then dropped = dropped + 1
    Next i
    rup.getCellRangeByName("A@FIRST@:A@LAST@").clearContents(7)
    rup.getCellRangeByName("E@FIRST@:E@LAST@").clearContents(7)
    rup.getCellRangeByName("J@FIRST@:J@LAST@").clearContents(7)
    rup.getCellRangeByName("BZ@FIRST@:BZ@LAST@").clearContents(7)
    deepest = -1
    baseLength = 0
    For k = 0 To n - 1
        z = depths(k)
        above = -1
        below = -1
        For j = 0 To n - 1
            If j <> k Then
                If depths(j) < z And (above < 0 Or depths(j) > above) Then above = depths(j)
                If depths(j) > z And (below < 0 Or depths(j) < below) Then below = depths(j)
            End If
        Next j
        If above < 0 Then
            upper = z
        Else
            upper = (z - above) / 2
        End If
        If below < 0 Then
            lower = h - z
        Else
            lower = (below - z) / 2
        End If
        If k < first Then
            length = geo.getCellRangeByName("D31").getValue()
        Else
            length = LayerLength(geo, n - k)
        End If
        rup.getCellByPosition(0, @FIRST@ - 1 + 4 * k).setValue(k + 1)
        rup.getCellByPosition(77, @FIRST@ - 1 + 4 * k).setValue(z)
        rup.getCellByPosition(4, @FIRST@ - 1 + 4 * k).setValue(length)
        rup.getCellByPosition(9, @FIRST@ - 1 + 4 * k).setValue(upper + lower)
        If z > deepest Then
            deepest = z
            baseLength = length
        End If
    Next k
    ' The blocks of the layers there print; the others are hidden.
    For k = 0 To @MAX@ - 1
        For j = 0 To 3
            rup.getRows().getByIndex(@FIRST@ - 1 + 4 * k + j).IsVisible = (k < n)
        Next j
    Next k
    calc.getCellRangeByName("B1").setValue(n)
    calc.getCellRangeByName("B2").setValue(baseLength)
    calc.getCellRangeByName("B3").setValue(dropped)
    doc.calculateAll()
End Sub
'''


def build():
    sheets = []

    # --- input sheets, as the program writes them
    gen = Sheet(GEN)
    gen.text('A1', 'Reinforced-soil wall: general input data')
    for row, label in ((7, 'Date'), (8, 'Reference standard'), (9, 'Facing'),
                       (10, 'Reinforcement type'), (11, 'Number of products'),
                       (12, 'Structure category'), (13, 'Design life (years)'),
                       (15, 'Maximum strips per facing unit and level')):
        gen.text(f'A{row}', label)
    gen.date('B7')
    gen.text('B8', 'EN1997_DA2')
    gen.text('B9', 'Discrete concrete panels')
    gen.text('B10', 'Metallic soil reinforcements')
    gen.num('B11', 1)
    gen.text('B12', 'Current structure')
    gen.num('B13', 75)
    gen.num('B15', MAX_STRIPS)
    for c, h in (('B', 'Product'), ('C', 'Design rupture resistance of a strip (kN)'),
                 ('D', 'Design connection resistance of a strip (kN)'), ('E', 'Strip width (m)'),
                 ('F', 'F* at the top of the wall'), ('G', 'Name')):
        gen.text(f'{c}17', h)
    metallic = f'({R(GEN, "B10")}="Metallic soil reinforcements")'
    es = R(REF, 'J19')
    for n in (1, 2, 3):
        row = 17 + n
        L = lambda ref: R(f'LINK_{n}_Reinforcement Standard', ref)
        present = f'{R(GEN, "B11")}>={n}'
        fs = f'({L("D2")}*{L("E2")}*{L("F2")}*{L("G2")})'
        gen.num(f'B{row}', n)
        met_c = f'{L("D12")}*{L("D7")}*MAX(0;{L("D8")}-{es})/1000'
        pol_c = f'IF({fs}>0;{L("C2")}/{fs};0)'
        met_d = f'{L("D19")}*MAX(0;{L("D15")}-{L("D20")})*MAX(0;{L("D16")}-{es})/1000'
        div = lambda x: f'IF({x}>0;{x};1)'
        gen.formula(f'C{row}', f'IF({present};IF({metallic};{met_c};{pol_c})/{div(R(REF, "C26"))};0)')
        gen.formula(f'D{row}', f'IF({present};MIN(IF({metallic};{met_d};{pol_c})/{div(R(REF, "C29"))};'
                               f'{R(FAC, "C12")}/{div(R(REF, "C31"))});0)')
        gen.formula(f'E{row}', f'IF({present};IF({metallic};{L("D7")};{L("B2")})/1000;0)')
        gen.formula(f'F{row}', f'IF({present};IF({metallic};{L("D4")};{L("I2")});0)')
        gen.text_formula(f'G{row}', f'IF({present};IF({metallic};{L("D3")};{L("A2")});"")')
    gen.title_columns = 'A:B'
    gen.landscape = True
    sheets.append(gen)

    ref = Sheet(REF)
    ref.text('I19', 'Sacrificial steel thickness over the design life, both faces (mm)')
    life = R(GEN, 'B13')
    ref.formula('J19', f'2*0.012*MAX(0;{life}-16)')
    for key, row, label in FACTOR_ROWS:
        ref.text(f'A{row}', label)
    sheets.append(ref)

    fac = Sheet(FAC)
    for row, label in ((4, 'Width of a facing unit (m)'), (5, 'Pitch of the levels (m)'),
                       (6, 'Reserved'), (7, 'Offset of the first level (m)'), (8, 'Thickness (m)'),
                       (9, 'Height of the base unit (m)'), (10, 'Height of a unit (m)'),
                       (11, 'Height of the top unit (m)'), (12, 'Strength of one connection (kN)')):
        fac.text(f'B{row}', label)
    for ref_, v in (('C4', 1.5), ('C5', 0.75), ('C7', 0.375), ('C8', 0.14), ('C9', 0.75),
                    ('C10', 1.5), ('C11', 0.75), ('C12', 40.0)):
        fac.num(ref_, v)
    sheets.append(fac)

    for n in (1, 2, 3):
        sheets.append(Sheet(f'LINK_{n}_Reinforcement Standard'))

    tpl = Sheet('Reinforces sheet')
    for i, h in enumerate(['Name', 'Width (mm)', 'Strength of a strip (kN)', 'FS manufacture',
                           'FS installation damage', 'FS durability', 'FS creep', 'Cost', 'mu',
                           'Polymeric strip']):
        tpl.text(f'{col(i)}1', h)
    # The metallic block A4:E25 lands on A1:E22: its row t + 3 is row t there.
    for target, label, unit in ((1, 'Metallic strip', ''), (3, 'Name', ''),
                                (4, 'F* at the top of the wall (mu)', '-'), (6, 'Weight', 'kg/m'),
                                (7, 'Width', 'mm'), (8, 'Thickness', 'mm'), (10, 'Width tolerance', 'mm'),
                                (11, 'Thickness tolerance', 'mm'), (12, 'Yield strength', 'MPa'),
                                (15, 'Width at the connection', 'mm'),
                                (16, 'Thickness at the connection', 'mm'),
                                (17, 'Width tolerance at the connection', 'mm'),
                                (18, 'Thickness tolerance at the connection', 'mm'),
                                (19, 'Yield strength at the connection', 'MPa'),
                                (20, 'Bolt hole', 'mm'), (21, 'Bolt hole tolerance', 'mm'),
                                (22, 'Yield strength of the bolt section', 'MPa')):
        tpl.text(f'A{target + 3}', label)
        if unit:
            tpl.text(f'E{target + 3}', unit)
    tpl.title_rows, tpl.title_columns = '1:1', 'A:A'
    tpl.landscape = True
    sheets.append(tpl)

    geo = Sheet(GEO)
    for row, label in ((25, 'Wall height (m)'), (26, 'Coping height (m)'), (28, 'Embedded depth (m)'),
                       (29, 'Number of blocks'), (30, 'Layers of block 1'), (31, 'Length in block 1 (m)'),
                       (32, 'Layers of block 2'), (33, 'Length in block 2 (m)'), (34, 'Layers of block 3'),
                       (35, 'Length in block 3 (m)'), (36, 'Height of the fill above the wall (m)'),
                       (37, 'Setback of the fill (m)'), (38, 'Slope of the fill (deg)'),
                       (39, 'Setback of the toe slope (m)'), (40, 'Slope at the toe (deg)'),
                       (42, 'Surcharge'), (43, 'Surcharge (kPa)'), (44, 'Surcharge width (m)'),
                       (45, 'Surcharge setback from the face (m)')):
        geo.text(f'B{row}', label)
    for row, v in ((25, 6.0), (26, 0.0), (28, 0.6), (29, 1), (30, 8), (31, 5.0), (32, 0), (33, 0),
                   (34, 0), (35, 0), (36, 0), (37, 0), (38, 0), (39, 0), (40, 0), (43, 0), (44, 0),
                   (45, 0)):
        geo.num(f'D{row}', v)
    geo.text('D42', 'live loads')
    sheets.append(geo)

    geot = Sheet(GEOT)
    for row, label, v in ((24, 'Reinforced fill friction (deg)', 36), (25, 'Reinforced fill minimum unit weight (kN/m3)', 19),
                          (26, 'Reinforced fill maximum unit weight (kN/m3)', 20),
                          (27, 'Reinforced fill cohesion (kPa)', 0), (28, 'Retained fill friction (deg)', 30),
                          (29, 'Retained fill unit weight (kN/m3)', 19), (30, 'Retained fill cohesion (kPa)', 0),
                          (31, 'Foundation friction (deg)', 30), (32, 'Foundation cohesion (kPa)', 0)):
        geot.text(f'B{row}', label)
        geot.num(f'D{row}', v)
    sheets.append(geot)

    seis = Sheet(SEIS)
    for row, label, v in ((4, 'Horizontal acceleration (g)', 0), (5, 'Reduction factor r', 1),
                          (6, 'Soil factor S', 1)):
        seis.text(f'B{row}', label)
        seis.num(f'D{row}', v)
    # The program sends no spectral value S1, so the wall height factor alpha
    # of the average seismic coefficient cannot be computed here: an empty cell
    # is alpha = 1 (see ostrel/README.md), a value typed in is used.
    seis.text('B7', 'Wall height factor alpha (empty: 1)')
    sheets.append(seis)

    dep = Sheet(DEPTHS)
    dep.text('K20', 'Depth of a layer below the top (m)')
    dep.text('M20', 'Depth of the extra layer (m)')
    dep.num('M21', 0)
    sheets.append(dep)

    # --- named values of the whole wall
    calc = Sheet(CALC)
    items = []

    def val(name, label, formula=None, number=None):
        row = len(items) + 1
        CALC_CELLS[name] = f'B{row}'
        items.append((row, label, formula, number))

    g = lambda ref: R(GEO, ref)
    t = lambda ref: R(GEOT, ref)
    val('N', 'Layers (the procedure)', number=0)
    val('L', 'Length of the deepest layer L (m) (the procedure)', number=0)
    val('dropped', f'Layers typed beyond the {MAX_LAYERS} the workbook holds, not checked (the procedure)',
        number=0)
    val('droppedCheck', 'Layers of the check',
        f'IF({C("dropped")}>0;"NOT ALL CHECKED: "&{C("dropped")}&" layer(s) typed beyond the '
        f'{MAX_LAYERS} rows of Determination of K are not checked";"every layer typed is checked")')
    val('H', 'Wall height H (m)', g('D25'))
    val('met', 'Metallic reinforcement (1 yes)', f'IF({metallic};1;0)')
    val('phir', 'Reinforced fill friction (deg)', t('D24'))
    val('gmin', 'Reinforced fill minimum unit weight (kN/m3)', t('D25'))
    val('gmax', 'Reinforced fill maximum unit weight (kN/m3)', t('D26'))
    val('phib', 'Retained fill friction (deg)', t('D28'))
    val('gb', 'Retained fill unit weight (kN/m3)', t('D29'))
    val('phif', 'Foundation friction (deg)', t('D31'))
    val('cf', 'Foundation cohesion (kPa)', t('D32'))
    val('Wf', 'Width of a facing unit (m)', f'IF({R(FAC, "C4")}>0;{R(FAC, "C4")};1)')
    val('tanphi', 'tan(phi) of the reinforced fill', f'TAN(RADIANS({C("phir")}))')
    val('Ka', 'Ka = tan2(45 - phi/2)', f'TAN(RADIANS(45-{C("phir")}/2))^2')
    val('hfill', 'Height of the fill above the wall Hs (m)', f'MAX(0;{g("D36")})')
    val('slope', 'Sloping fill above the wall (1 yes)', f'IF(AND({C("hfill")}>0;{g("D38")}>0);1;0)')
    val('beta', 'Slope of the fill above the wall beta (deg)', f'IF({C("slope")}=1;{g("D38")};0)')
    val('tanb', 'tan beta', f'TAN(RADIANS({C("beta")}))')
    val('Lsl', 'Horizontal length of the slope Hs / tan beta (m)',
        f'IF({C("slope")}=1;{C("hfill")}/{C("tanb")};0)')
    val('beta1', 'Equivalent slope beta1: beta, or atan(Hs/2H) when the slope ends within 2H (deg)',
        f'IF({C("slope")}=0;0;IF({C("hfill")}>=2*{C("H")}*{C("tanb")};{C("beta")};'
        f'DEGREES(ATAN({C("hfill")}/(2*{C("H")})))))')
    b1 = f'RADIANS({C("beta1")})'
    cb, cp = f'COS({b1})', f'COS(RADIANS({C("phib")}))'
    root = f'SQRT(MAX(0;{cb}^2-{cp}^2))'
    val('Kab', 'Retained fill Ka (Rankine with beta1 = Coulomb with delta = beta1, vertical back)',
        f'{cb}*({cb}-{root})/({cb}+{root})')
    val('qf', 'Weight of a level fill above the wall (kPa)', f'IF({C("slope")}=1;0;{C("gb")}*{C("hfill")})')
    val('hh', 'Height of the thrust at the back of the reinforcement h (m)',
        f'{C("H")}+IF({C("slope")}=1;MIN({C("L")}*{C("tanb")};{C("hfill")});0)')
    val('qint', 'Fill above the wall in the internal check: gb 0.5 (0.7 H) tan beta, at most gb Hs (kPa)',
        f'IF({C("slope")}=1;{C("gb")}*MIN(0.35*{C("H")}*{C("tanb")};{C("hfill")});{C("qf")})')
    val('H1', 'Height H1 of the failure line of inextensible reinforcement (m)',
        f'{C("H")}+IF({C("slope")}=1;IF(0.3*{C("tanb")}<1;MIN({C("tanb")}*0.3*{C("H")}/(1-0.3*{C("tanb")});'
        f'{C("hfill")});{C("hfill")});0)')
    dead = f'({g("D42")}="dead loads")'
    val('qd', 'Dead surcharge (kPa)', f'IF({dead};MAX(0;{g("D43")});0)')
    val('ql', 'Live surcharge (kPa)', f'IF({dead};0;MAX(0;{g("D43")}))')
    val('qin', 'Surcharge over the reinforced zone (1 yes)', f'IF(AND({g("D43")}>0;{g("D45")}<{C("L")});1;0)')
    val('qout', 'Surcharge behind the reinforced zone (1 yes)', f'IF(AND({g("D43")}>0;{g("D45")}+{g("D44")}>{C("L")});1;0)')
    val('Bq', 'Loaded width over the reinforced zone (m)',
        f'MAX(0;MIN({C("L")};{g("D45")}+{g("D44")})-{g("D45")})')
    val('xq', 'Lever of the surcharge over the reinforced zone from the toe (m)',
        f'MIN({C("L")};MAX(0;{g("D45")}))+{C("Bq")}/2')
    s4, s5, s6, s7 = R(SEIS, 'D4'), R(SEIS, 'D5'), R(SEIS, 'D6'), R(SEIS, 'D7')
    val('kh0', 'kh0 = a S, peak ground acceleration at the site', f'MAX(0;{s4})*IF({s6}>0;{s6};1)')
    val('kh', 'External kh = kh0 / r (r = 1 for a wall that cannot move, 2 for 25-50 mm)',
        f'{C("kh0")}/IF({s5}>=1;{s5};1)')
    val('alpha', 'Wall height factor alpha (1 unless typed on the seismic sheet)', f'IF({s7}>0;{s7};1)')
    val('kav', 'Average seismic coefficient of the mass kav = alpha kh', f'{C("alpha")}*{C("kh")}')
    val('kv', 'kv = 0', '0')
    val('theta', 'Seismic inertia angle theta = atan(kh) (deg)', f'DEGREES(ATAN({C("kh")}))')
    val('Wa', 'Weight of the active zone (kN/m)',
        f'{C("gmax")}*IF({C("met")}=1;0.225*{C("H")}^2;0.5*{C("H")}^2*TAN(RADIANS(45-{C("phir")}/2)))')
    val('Pi', 'Internal inertia Pi = alpha kh0 Wa, shared equally by the layers (kN/m)',
        f'{C("alpha")}*{C("kh0")}*{C("Wa")}')
    L_, tb, hs = C('L'), C('tanb'), C('hfill')
    val('V1', 'Weight of the reinforced mass V1 (kN/m)', f'{C("gmin")}*{C("H")}*{L_}')
    val('V2', 'Weight of the fill over it V2 (kN/m)',
        f'IF({C("slope")}=1;{C("gb")}*IF({C("Lsl")}>={L_};0.5*{L_}^2*{tb};'
        f'0.5*{C("Lsl")}*{hs}+({L_}-{C("Lsl")})*{hs});{C("qf")}*{L_})')
    val('x2', 'Lever of V2 from the toe (m)',
        f'IF({C("slope")}=0;{L_}/2;IF({C("Lsl")}>={L_};2*{L_}/3;'
        f'(0.5*{C("Lsl")}*{hs}*2*{C("Lsl")}/3+({L_}-{C("Lsl")})*{hs}*({C("Lsl")}+{L_})/2)'
        f'/(0.5*{C("Lsl")}*{hs}+({L_}-{C("Lsl")})*{hs})))')
    val('y2', 'Height of the centroid of V2 above the base (m)',
        f'{C("H")}+IF({C("slope")}=0;{hs}/2;IF({C("Lsl")}>={L_};{L_}*{tb}/3;'
        f'(0.5*{C("Lsl")}*{hs}*{hs}/3+({L_}-{C("Lsl")})*{hs}*{hs}/2)'
        f'/(0.5*{C("Lsl")}*{hs}+({L_}-{C("Lsl")})*{hs})))')
    val('Vd', 'Dead surcharge over it (kN/m)', f'{C("qd")}*{C("qin")}*{C("Bq")}')
    val('Vl', 'Live surcharge over it (kN/m)', f'{C("ql")}*{C("qin")}*{C("Bq")}')
    hh = C('hh')
    val('FT', 'Earth thrust F_T = 0.5 Kab (gb h2 + 2 q_level h), inclined at beta1 (kN/m)',
        f'0.5*{C("Kab")}*({C("gb")}*{hh}^2+2*{C("qf")}*{hh})')
    val('F1', 'F_T horizontal (kN/m)', f'{C("FT")}*COS({b1})')
    val('F1V', 'F_T vertical (kN/m)', f'{C("FT")}*SIN({b1})')
    val('F2d', 'Dead surcharge thrust Kab q h, horizontal (kN/m)', f'{C("Kab")}*{C("qd")}*{C("qout")}*{hh}*COS({b1})')
    val('F2dV', 'Dead surcharge thrust, vertical (kN/m)', f'{C("Kab")}*{C("qd")}*{C("qout")}*{hh}*SIN({b1})')
    val('F2l', 'Live surcharge thrust Kab q h, horizontal (kN/m)', f'{C("Kab")}*{C("ql")}*{C("qout")}*{hh}*COS({b1})')
    val('F2lV', 'Live surcharge thrust, vertical (kN/m)', f'{C("Kab")}*{C("ql")}*{C("qout")}*{hh}*SIN({b1})')
    # Mononobe-Okabe with the wall friction delta = min(phi_r, phi_b), the
    # fill's slope i = beta1 and a vertical back; without a real root
    # (phi_b - theta - i < 0) it is no number, and the check is refused.
    pb, th = f'RADIANS({C("phib")})', f'RADIANS({C("theta")})'
    val('dAE', 'Wall friction of the seismic thrust delta = min(phi_r, phi_b) (deg)',
        f'MIN({C("phir")};{C("phib")})')
    da = f'RADIANS({C("dAE")})'
    val('MOroot', 'Mononobe-Okabe: sin(phi_b + delta) sin(phi_b - theta - i), no real thrust below 0',
        f'SIN({pb}+{da})*SIN({pb}-{th}-{b1})')
    val('KAE', 'KAE (Mononobe-Okabe, kv = 0, vertical back, i = beta1, delta = min(phi_r, phi_b))',
        f'IF({C("MOroot")}<0;NA();COS({pb}-{th})^2/(COS({th})*COS({da}+{th})*(1+SQRT({C("MOroot")}'
        f'/(COS({da}+{th})*COS({b1}))))^2))')
    val('PAE', 'Total seismic thrust PAE = 0.5 KAE (gb h2 + 2 q_level h), inclined at delta, at h/2 (kN/m)',
        f'0.5*{C("KAE")}*({C("gb")}*{hh}^2+2*{C("qf")}*{hh})')
    val('PAEH', 'PAE horizontal (kN/m)', f'{C("PAE")}*COS({da})')
    val('PAEV', 'PAE vertical, at the back of the reinforcement (kN/m)', f'{C("PAE")}*SIN({da})')
    for tag, what in (('d', 'dead'), ('l', 'live')):
        val(f'F2{tag}E', f'Seismic {what} surcharge thrust KAE q h, horizontal at h/2 (kN/m)',
            f'{C("KAE")}*{C("q" + tag)}*{C("qout")}*{hh}')
    val('Wr', 'Weight of the reinforced mass and the fill on it (kN/m)', f'{C("gmax")}*{C("H")}*{L_}+{C("V2")}')
    val('PIR', 'Inertia PIR = 0.5 kav (weight of the reinforced mass and the fill on it) (kN/m)',
        f'0.5*{C("kav")}*{C("Wr")}')
    val('yIR', 'Height of PIR above the base (m)',
        f'IF({C("Wr")}>0;({C("gmax")}*{C("H")}*{L_}*{C("H")}/2+{C("V2")}*{C("y2")})/{C("Wr")};{C("H")}/2)')
    val('tanbase', 'tan of the base friction', f'TAN(RADIANS(MIN({C("phir")};{C("phif")})))')
    pf = f'RADIANS({C("phif")})'
    val('Nq', 'Nq', f'EXP(PI()*TAN({pf}))*TAN(RADIANS(45+{C("phif")}/2))^2')
    val('Nc', 'Nc', f'IF({C("phif")}>0;({C("Nq")}-1)/TAN({pf});5.14)')
    val('Ng', 'Ngamma', f'2*({C("Nq")}+1)*TAN({pf})')
    for row, label, formula, number in items:
        calc.text(f'A{row}', label)
        if number is not None:
            calc.num(f'B{row}', number)
        else:
            calc.formula(f'B{row}', formula)
    sheets.append(calc)

    # --- layers and external stability
    rup = Sheet(RUP)
    rup.text('E1', 'Internal stability of every layer (four rows: load cases 1, 2, 4, 5) and '
                   'external stability of the reinforced mass')
    rup.text('D49', 'Width of a facing unit (m)')
    rup.formula('E49', C('Wf'))
    heads = {'A': 'Layer', 'E': 'Length (m)', 'F': 'Le beyond the failure line (m)',
             'G': 'La in the active zone (m)', 'H': 'Product', 'I': 'Strips per facing unit',
             'J': 'Tributary height Sv (m)', 'K': 'Strips needed, product 1',
             'L': 'Strips needed, product 2', 'M': 'Strips needed, product 3',
             'BJ': 'sigma H (kPa)', 'BK': 'Tmax (kN/m)', 'BP': 'Tension of a strip (kN)',
             'BQ': 'Connection load of a strip (kN)', 'BT': 'Label', 'BZ': 'Depth z (m)',
             'CB': 'sigma V (kPa)', 'CC': 'Kr', 'CD': 'F*', 'CI': 'Pull-out resistance (kN/m)',
             'CJ': 'Pull-out resistance of a strip (kN)', 'CK': 'Smallest ratio of the layer'}
    for c, h in heads.items():
        rup.text(f'{c}51', h)
    for k in range(MAX_LAYERS):
        r = FIRST_LAYER_ROW + 4 * k
        blank = f'ISBLANK([.A{r}])'
        z = f'[.BZ{r}]'
        H = C('H')
        met = f'({C("met")}=1)'
        fstar = lambda n: (f'IF({met};IF({z}<6;{R(GEN, f"F{17 + n}")}+({C("tanphi")}-{R(GEN, f"F{17 + n}")})*{z}/6;'
                           f'{C("tanphi")});0.67*{C("tanphi")})')
        alpha = f'IF({met};1;0.8)'
        # Overburden over the middle of Le: the slope's height there, or the level fill.
        over = (f'IF({C("slope")}=1;{C("gb")}*MIN(([.E{r}]-[.F{r}]/2)*{C("tanb")};{C("hfill")});{C("qf")})')
        sv_res = f'({C("gmin")}*{z}+{over})'
        gpo = f'IF({R(REF, "C28")}>0;{R(REF, "C28")};1)'
        pull = lambda n: (f'{fstar(n)}*{alpha}*{sv_res}*2*{R(GEN, f"E{17 + n}")}*[.F{r}]/{gpo}')
        tmax = f'MAX([.BK{r}:.BK{r + 3}])'
        for n, c in ((1, 'K'), (2, 'L'), (3, 'M')):
            d31 = R(REF, 'D31')
            # With an earthquake the seismic pull-out (0.8 F*) may govern.
            cap = (f'MIN({R(GEN, f"C{17 + n}")};{R(GEN, f"D{17 + n}")}/IF({d31}>0;{d31};1);'
                   f'{pull(n)}*IF({C("kh")}>0;0.8;1))')
            rup.formula(f'{c}{r}', f'IF({blank};"";IF({cap}>0;MAX(2;ROUNDUP({tmax}*{C("Wf")}/{cap};0));999))')
        num = R(GEN, 'B11')
        nmax = R(GEN, 'B15')
        rup.formula(f'H{r}', f'IF({blank};"";IF(AND({num}>=1;[.K{r}]<={nmax});1;IF(AND({num}>=2;[.L{r}]<={nmax});2;'
                             f'IF(AND({num}>=3;[.M{r}]<={nmax});3;MAX(1;MIN(3;{num}))))))')
        user = R(MOD, f'E{150 + 4 * k}')
        rup.formula(f'I{r}', f'IF({blank};"";IF({user}>0;ROUND({user};0);INDEX([.K{r}:.M{r}];1;[.H{r}])))')
        rup.formula(f'G{r}', f'IF({blank};"";MAX(0;IF({met};MIN(0.3*{C("H1")};0.6*({H}-{z}));'
                             f'({H}-{z})*TAN(RADIANS(45-{C("phir")}/2)))))')
        rup.formula(f'F{r}', f'IF({blank};"";MAX(0;[.E{r}]-[.G{r}]))')
        rup.formula(f'CB{r}', f'IF({blank};"";{C("gmax")}*{z}+{C("qint")}+({C("qd")}+{C("ql")})*{C("qin")})')
        rup.formula(f'CC{r}', f'IF({blank};"";{C("Ka")}*IF({met};1.7-0.5*MIN({z};6)/6;1))')
        rup.formula(f'CD{r}', f'IF({blank};"";CHOOSE([.H{r}];{fstar(1)};{fstar(2)};{fstar(3)}))')
        name = f'INDEX({R(GEN, "G18:G20")};[.H{r}])'
        rup.text_formula(f'BT{r}', f'IF({blank};"";[.I{r}]&" x "&{name})')
        width = f'INDEX({R(GEN, "E18:E20")};[.H{r}])'
        valc = f'INDEX({R(GEN, "C18:C20")};[.H{r}])'
        vald = f'INDEX({R(GEN, "D18:D20")};[.H{r}])'
        ratios = []
        for p, case in enumerate([0, 1, 3, 4]):
            c, sign = CASES[case]
            rr = r + p
            f = lambda row: R(REF, f'{c}{row}')
            psi = R(REF, f'C{PSI_ROW[c]}')
            kv = f'{sign}*{C("kv")}' if sign else '0'
            seismic = '1' if sign else '0'
            rup.formula(f'BJ{rr}', f'IF({blank};"";[.CC{r}]*({f(35)}*(1+{kv})*({C("gmax")}*{z}+{C("qint")})'
                                   f'+({f(37)}*{C("qd")}+{f(38)}*{psi}*{C("ql")})*{C("qin")}))')
            tmd = f'IF({C("N")}>0;{C("Pi")}/{C("N")};0)'
            rup.formula(f'BK{rr}', f'IF({blank};"";[.BJ{rr}]*[.J{r}]+{seismic}*{tmd})')
            rup.formula(f'BP{rr}', f'IF({blank};"";IF([.I{r}]>0;[.BK{rr}]*{C("Wf")}/[.I{r}];0))')
            rup.formula(f'BQ{rr}', f'IF({blank};"";[.BP{rr}]*{R(REF, "D31")})')
            pullout = f'[.CD{r}]*{alpha}*{sv_res}*2*{width}*[.F{r}]/{gpo}'
            # 0.8 F* under an earthquake only (AASHTO 11.10.7.2): without one the
            # seismic rows must not ask more than the static ones.
            rup.formula(f'CJ{rr}', f'IF({blank};"";{pullout}*IF(AND({seismic}=1;{C("kh")}>0);0.8;1))')
            rup.formula(f'CI{rr}', f'IF({blank};"";[.CJ{rr}]*[.I{r}]/{C("Wf")})')
            for a, b in ((valc, f'[.BP{rr}]'), (vald, f'[.BQ{rr}]'), (f'[.CJ{rr}]', f'[.BP{rr}]')):
                ratios.append(f'IF({b}>0;{a}/{b};9999)')
        rup.formula(f'CK{r}', f'IF({blank};"";MIN({";".join(ratios)}))')

    # External stability per load case: helper values in BA..BL of rows 235..241;
    # CB..CF hold what the report prints: V, H, the resultant R, the bearing
    # pressure and the design sliding resistance S.
    rup.text('BA233', 'External stability per load case (rows 235..241: cases 1..7)')
    for c, h in (('BA', 'Case'), ('BB', 'kv sign'), ('BC', 'Favourable weight factor'),
                 ('BD', 'Moment of the driving forces (kN m/m)'), ('BE', 'Resisting moment (kN m/m)'),
                 ('BF', 'Bearing load (kN/m)'), ('BG', "Effective width B' (m)"),
                 ('BH', 'Eccentricity, live load on the reinforced zone left out (m)'),
                 ('BI', 'Design bearing resistance (kPa)'),
                 ('BK', 'Eccentricity of the bearing check, with that live load (m)'),
                 ('BL', 'Largest eccentricity allowed (m)'),
                 ('CB', 'Vertical resultant V (kN/m)'), ('CC', 'Horizontal force H (kN/m)'),
                 ('CD', 'Resultant R (kN/m)'), ('CE', 'Bearing pressure (kPa)'),
                 ('CF', 'Design sliding resistance S (kN/m)')):
        rup.text(f'{c}234', h)
    for c, h in (('CA', 'Sliding'), ('CD', 'Bearing'), ('CG', 'Overturning')):
        rup.text(f'{c}223', h + ': resistance over effect')
    L = C('L')
    quake = f'{C("kh")}>0'
    for j, (c, sign) in enumerate(CASES):
        r = 235 + j
        f = lambda row: R(REF, f'{c}{row}')
        psi = R(REF, f'C{PSI_ROW[c]}')
        kv = f'{sign}*{C("kv")}' if sign else '0'
        rup.num(f'BA{r}', j + 1)
        rup.formula(f'BC{r}', f'IF(LOWER({f(39)})="min";{f(40)};{f(35)})')
        seismic = sign != 0
        if seismic:
            # With an earthquake the total thrust PAE (static and seismic, load
            # factor 1) inclined at delta, at h/2, the surcharges' thrust with
            # KAE, and half the inertia of the mass (PIR = 0.5 kav W): AASHTO
            # 11.10.7.1, FHWA-NHI-10-025 Example E7 Steps 6 to 11. PIR follows
            # the weight's factor in the horizontal force and the unfavourable
            # one in the moment (E7 Table E7-4, the critical values). Without
            # an earthquake the case keeps the static thrust at h/3.
            thrust_h = f'IF({quake};{C("PAEH")};{C("F1")})'
            thrust_v = f'IF({quake};{C("PAEV")};{C("F1V")})'
            arm = f'IF({quake};{C("hh")}/2;{C("hh")}/3)'
            f2d, f2l = f'IF({quake};{C("F2dE")};{C("F2d")})', f'IF({quake};{C("F2lE")};{C("F2l")})'
            f2dv, f2lv = f'IF({quake};0;{C("F2dV")})', f'IF({quake};0;{C("F2lV")})'
            inertia = f'+[.BC{r}]*{C("PIR")}'
            inertia_m = f'+{f(35)}*{C("PIR")}*{C("yIR")}'
        else:
            thrust_h, thrust_v, arm = C('F1'), C('F1V'), f'{C("hh")}/3'
            f2d, f2l, f2dv, f2lv = C('F2d'), C('F2l'), C('F2dV'), C('F2lV')
            inertia = inertia_m = ''
        thrust_vf = f'({f(36)}*{thrust_v}+{f(37)}*{f2dv}+{f(38)}*{psi}*{f2lv})'
        rup.formula(f'CB{r}', f'[.BC{r}]*((1+{kv})*({C("V1")}+{C("V2")})+{C("Vd")})+{thrust_vf}')
        rup.formula(f'CC{r}', f'{f(36)}*{thrust_h}+{f(37)}*{f2d}+{f(38)}*{psi}*{f2l}{inertia}')
        rup.formula(f'BD{r}', f'{f(36)}*{thrust_h}*{arm}+({f(37)}*{f2d}+{f(38)}*{psi}*{f2l})*{C("hh")}/2'
                              f'{inertia_m}')
        rup.formula(f'BE{r}', f'[.BC{r}]*((1+{kv})*({C("V1")}*{L}/2+{C("V2")}*{C("x2")})+{C("Vd")}*{C("xq")})'
                              f'+{thrust_vf}*{L}')
        rup.formula(f'BF{r}', f'[.CB{r}]+{f(38)}*{psi}*{C("Vl")}')
        # The live load on the reinforced zone would hold the wall back: the
        # eccentricity check leaves it out, the bearing check counts it in its
        # load and in B' (AASHTO 11.10.5.5, 11.6.3.2; FHWA-NHI-10-025 Example
        # E4 Tables E4-6.2 and E4-6.3).
        rup.formula(f'BH{r}', f'IF([.CB{r}]>0;{L}/2-([.BE{r}]-[.BD{r}])/[.CB{r}];0)')
        rup.formula(f'BK{r}', f'IF([.BF{r}]>0;{L}/2-([.BE{r}]+{f(38)}*{psi}*{C("Vl")}*{C("xq")}-[.BD{r}])/[.BF{r}];0)')
        # L/4 on soil in the static cases (AASHTO 11.6.3.3 as FHWA-NHI-10-024
        # 4.4.7.b). Under an earthquake AASHTO 11.6.5.1 interpolates between
        # the middle two-thirds (L/3 either side at gamma_EQ = 0) and the
        # middle eight-tenths (0.4 L at gamma_EQ = 1) by the live load's
        # factor of the case: 0.367 L at AASHTO's gamma_EQ = 0.5, as the AASHTO
        # workbook takes it for the same wall.
        if seismic:
            geq = f'MIN(1;MAX(0;{f(38)}*{psi}))'
            rup.formula(f'BL{r}', f'{L}*(1/3+{geq}*(0.4-1/3))')
        else:
            rup.formula(f'BL{r}', f'{L}*0.25')
        rup.formula(f'CD{r}', f'SQRT([.CB{r}]^2+[.CC{r}]^2)')
        rup.formula(f'BG{r}', f'MAX(0;{L}-2*ABS([.BK{r}]))')
        rup.formula(f'CE{r}', f'IF([.BG{r}]>0;[.BF{r}]/[.BG{r}];9999)')
        rup.formula(f'BI{r}', f'({C("cf")}*{C("Nc")}+0.5*{C("gb")}*[.BG{r}]*{C("Ng")})/IF({f(25)}>0;{f(25)};1)')
        rup.formula(f'CF{r}', f'[.CB{r}]*{C("tanbase")}/IF({f(23)}>0;{f(23)};1)')
        o = 224 + j
        rup.formula(f'CA{o}', f'IF([.CC{r}]>0;[.CF{r}]/[.CC{r}];9999)')
        rup.formula(f'CD{o}', f'IF([.CE{r}]>0;[.BI{r}]/[.CE{r}];9999)')
        rup.formula(f'CG{o}', f'IF([.BD{r}]>0;[.BE{r}]/(IF({f(24)}>0;{f(24)};1)*[.BD{r}]);9999)')
    rup.text('CE215', 'Minimum embedment (m)')
    toe = g('D40')
    rup.formula('CF215', f'MAX(0.6;{C("H")}*IF({toe}<=0;1/20;IF({toe}<=18.44;1/10;1/7)))')
    rup.text('CE217', 'Every check met (1 yes)')
    used = lambda col_: ';'.join(f'[.{col_}{224 + j}]' for j in (0, 1))
    used_s = lambda col_: ';'.join(f'[.{col_}{224 + j}]' for j in (3, 4, 5, 6))
    checks = [f'MIN({used(c)})>=1' for c in ('CA', 'CD', 'CG')]
    checks += [f'OR({C("kh")}=0;MIN({used_s(c)})>=1)' for c in ('CA', 'CD', 'CG')]
    checks += [f'ABS([.BH{235 + j}])<=[.BL{235 + j}]' for j in (0, 1)]
    checks += [f'OR({C("kh")}=0;ABS([.BH{235 + j}])<=[.BL{235 + j}])' for j in (3, 4, 5, 6)]
    checks.append(f'MIN([.CK{FIRST_LAYER_ROW}:.CK{LAST_LAYER_ROW}])>=1')
    checks.append(f'{g("D28")}>=[.CF215]')
    # A layer the workbook could not hold was not checked.
    checks.append(f'{C("dropped")}=0')
    rup.formula('CF217', f'IF(AND({";".join(checks)});1;0)')
    rup.text('CE218', 'Layers of the check')
    rup.formula('CF218', C('droppedCheck'))
    # The title beside the layer's number, which a print repeats on every page
    # and so keeps narrow; within the first page's width.
    rup.span('E1', 2)
    rup.min_width('E', 2.6)
    # The layers' columns and the external stability's apart, so that no page
    # holds only the layers' numbers beside the other block's empty cells; the
    # layer's number on every page of its rows (the layers' heading row is not
    # repeated: it would head the external stability's pages too).
    rup.title_columns = 'A:A'
    rup.print_range = (f'A1:M{LAST_LAYER_ROW} BJ51:BZ{LAST_LAYER_ROW} CB51:CK{LAST_LAYER_ROW} '
                       'BA213:CK241')
    rup.hide_empty = True
    sheets.append(rup)

    mod = Sheet(MOD)
    mod.text('A1', 'Strips per facing unit chosen by the user (column E, row 150 + 4 k for layer k '
                   'from the top); an empty cell takes the computed count')
    sheets.append(mod)

    for name, s in STANDARDS.items():
        sheets.append(standard_sheet(name, s))
    return sheets


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'OstrelDesign.fods'
    sheets = build()
    basic = BASIC.replace('@MAX@', str(MAX_LAYERS)).replace('@FIRST@', str(FIRST_LAYER_ROW)) \
                 .replace('@LAST@', str(LAST_LAYER_ROW))
    write_document(out, sheets, basic, printed=True)


if __name__ == '__main__':
    main()
