#!/usr/bin/python3
"""Writes the drawings of this folder with python3-ezdxf (Debian package), and
for each drawing NAME.dxf the file NAME.expected: what ezdxf itself reads back
from it, one layer a line, "layer<TAB>x y<TAB>x y ...", for the first LINE or
LWPOLYLINE of each layer in model space, in world coordinates. Drawings that
must be refused have no .expected file.

Run from anywhere: /usr/bin/python3 make_drawings.py
"""
import os
import re

import ezdxf
from ezdxf.addons import r12writer
from ezdxf.math import OCS

HERE = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(HERE, name)


def decode_dxf_unicode(text):
    """\\U+XXXX escapes, in either case of hexadecimal digits."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def write_expected(name):
    doc = ezdxf.readfile(path(name + ".dxf"))
    seen = {}
    for e in doc.modelspace():
        if e.dxftype() not in ("LINE", "LWPOLYLINE"):
            continue
        layer = decode_dxf_unicode(e.dxf.layer)
        if layer in seen:
            continue
        if e.dxftype() == "LINE":
            pts = [e.dxf.start, e.dxf.end]
        else:
            ocs = OCS(e.dxf.extrusion)
            elevation = e.dxf.elevation
            pts = [ocs.to_wcs((x, y, elevation)) for x, y in e.get_points("xy")]
        seen[layer] = pts
    with open(path(name + ".expected"), "w", encoding="utf-8", newline="\n") as f:
        for layer in sorted(seen):
            coords = "\t".join("%.12g %.12g" % (p[0], p[1]) for p in seen[layer])
            f.write("%s\t%s\n" % (layer, coords))


def section():
    """A cross-section drawn in a current CAD version: strata as polylines and
    lines on several layers, other entities around them, a paper-space line."""
    doc = ezdxf.new("R2010")
    for name in ("Ground", "Clay", "Rock", "Water table", "Notes", "Frame"):
        doc.layers.add(name)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 10), (12.5, 10.4), (30, 14), (45, 14.2)],
                       dxfattribs={"layer": "Ground"})
    msp.add_lwpolyline([(45, 6), (20, 5.5), (0, 5)], dxfattribs={"layer": "Clay"})
    msp.add_line((0, 0), (45, -1.5), dxfattribs={"layer": "Rock"})
    msp.add_line((0, 100), (45, 100), dxfattribs={"layer": "Rock"})  # second on a layer
    msp.add_lwpolyline([(0, 8), (45, 9.25)], dxfattribs={"layer": "Water table"})
    msp.add_circle((5, 5), 1, dxfattribs={"layer": "Notes"})
    msp.add_text("Section A-A", dxfattribs={"layer": "Notes"})
    doc.layout("Layout1").add_line((0, 0), (297, 0), dxfattribs={"layer": "Frame"})
    doc.saveas(path("section.dxf"))
    write_expected("section")
    # The same drawing as other programs leave it: no line end after EOF,
    # a UTF-8 byte-order mark, CR alone as line end.
    with open(path("section.dxf"), "rb") as f:
        data = f.read()
    assert data.endswith(b"EOF\n")
    for suffix, variant in (("no_final_lf", data[:-1]),
                            ("bom", b"\xef\xbb\xbf" + data),
                            ("cr", data.replace(b"\r\n", b"\n").replace(b"\n", b"\r"))):
        with open(path("section_%s.dxf" % suffix), "wb") as f:
            f.write(variant)
    # Cut short in the middle of the entities.
    cut = data.index(b"LWPOLYLINE", data.index(b"ENTITIES")) + 200
    with open(path("section_damaged.dxf"), "wb") as f:
        f.write(data[:cut])


def entities_only():
    """A drawing of the minimal kind scripts and GIS exports write: one ENTITIES
    section of lines, no header, no tables."""
    with r12writer(path("entities_only.dxf")) as dxf:
        dxf.add_line((0, 3), (20, 4), layer="TOP")
        dxf.add_line((0, -2), (20, -2.5), layer="BASE")
        dxf.add_line((0, 1), (20, 1.5), layer="WATER")
    write_expected("entities_only")


def mirrored():
    """Polylines drawn with a downward extrusion, as mirrored drawings have."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_lwpolyline([(-30, 2), (-10, 3), (0, 4)],
                       dxfattribs={"layer": "Slope", "extrusion": (0, 0, -1)})
    msp.add_lwpolyline([(0, -1), (30, -1)], dxfattribs={"layer": "Base"})
    doc.saveas(path("mirrored.dxf"))
    write_expected("mirrored")


def code_pages():
    """Layer names typed in code pages of older versions, and characters
    outside the code page written as \\U+XXXX."""
    doc = ezdxf.new("R12")
    doc.encoding = "cp1251"  # written to $DWGCODEPAGE as ANSI_1251
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 1), dxfattribs={"layer": "Глина"})
    msp.add_line((0, -3), (10, -3), dxfattribs={"layer": "Песок"})
    doc.saveas(path("cp1251.dxf"), encoding="cp1251")
    write_expected("cp1251")

    doc = ezdxf.new("R2000")
    doc.encoding = "cp1252"
    msp = doc.modelspace()
    for name, y in (("Löss", 0), ("Argile sablée", -2), ("Schicht Ω", -4)):
        doc.layers.add(name)
        msp.add_lwpolyline([(0, y), (10, y - 0.5)], dxfattribs={"layer": name})
    doc.saveas(path("cp1252.dxf"), encoding="cp1252")
    write_expected("cp1252")


def map_coordinates():
    """A section exported in map coordinates (easting, northing), and one whose
    extent no section can hold."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_lwpolyline([(652310.25, 5012040.5), (652350.75, 5012046.0), (652390.0, 5012051.25)],
                       dxfattribs={"layer": "Ground"})
    msp.add_line((652310.25, 5012030.0), (652390.0, 5012031.0), dxfattribs={"layer": "Rock"})
    doc.saveas(path("map_coordinates.dxf"))
    write_expected("map_coordinates")

    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_line((600000, 10), (40000000, 12), dxfattribs={"layer": "Ground"})
    doc.saveas(path("too_wide.dxf"))
    write_expected("too_wide")


if __name__ == "__main__":
    section()
    entities_only()
    mirrored()
    code_pages()
    map_coordinates()
