-- Gabion mesh values Pu: weight of double-twist hexagonal mesh per cubic metre of
-- gabion (kg/m3), the pu of the empirical gabion checks (allowed shear stress
-- cg = 0.03 pu - 0.05 kgf/cm2, i.e. 0.3 Pu - 0.5 t/m2).
--
-- Source: the reference values for mesh type 8x10 with 2.7 mm wire in gabion
-- design handbooks for gravity walls of gabions: 8.6 kg/m3 for gabions 1.0 m high
-- and 12.0 kg/m3 for gabions 0.5 m high, with diaphragms at 1 m. Other meshes and
-- wires are scaled from those by the steel weight of the mesh, which goes with the
-- square of the wire diameter and inversely with the mesh opening D (EN 10223-3:2013,
-- mesh types 6x8 D = 60 mm, 8x10 D = 80 mm, 10x12 D = 100 mm); gabions without
-- diaphragms by the mesh area of a 2 m box: 10 / 11 m2 (1.0 m high) and 7.0 / 7.5 m2
-- (0.5 m high). Gabions higher than 1.0 m (height class 0) take the 1.0 m values.
-- The PVC-coated wire 2.7/3.7 has the steel of the 2.7 mm wire.
-- Wire designations are written as the program writes them, with a decimal comma
-- ("2,7", the wire of a new gabion wall, whose default mesh is 10x12).

CREATE TEMP TABLE Mesh (
    Ordine INTEGER PRIMARY KEY,
    maglia TEXT NOT NULL,
    filo TEXT NOT NULL,
    wire REAL NOT NULL,     -- steel wire diameter, mm
    opening REAL NOT NULL,  -- mesh opening D, mm
    Enabled BOOLEAN NOT NULL
);
INSERT INTO Mesh (Ordine, maglia, filo, wire, opening, Enabled) VALUES
    (1, '6x8', '2,2', 2.2, 60, TRUE),
    (2, '6x8', '2,7', 2.7, 60, TRUE),
    (3, '8x10', '2,7', 2.7, 80, TRUE),
    (4, '8x10', '3,0', 3.0, 80, TRUE),
    (5, '8x10', '2,7/3,7', 2.7, 80, TRUE),
    (6, '10x12', '2,7', 2.7, 100, TRUE),
    (7, '10x12', '3,0', 3.0, 100, FALSE);

CREATE TEMP TABLE Heights (
    altezza INTEGER NOT NULL,
    diaframmi BOOLEAN NOT NULL,
    reference REAL NOT NULL  -- kg/m3 of 8x10 mesh, 2.7 mm wire
);
INSERT INTO Heights (altezza, diaframmi, reference) VALUES
    (1, TRUE, 12.0), (2, TRUE, 8.6), (0, TRUE, 8.6),
    (1, FALSE, 12.0 * 7.0 / 7.5), (2, FALSE, 8.6 * 10.0 / 11.0), (0, FALSE, 8.6 * 10.0 / 11.0);

INSERT INTO [Valori Pu] (maglia, [D filo], altezza, diaframmi, Enabled, Pu)
    SELECT m.maglia, m.filo, h.altezza, h.diaframmi, m.Enabled,
           round(h.reference * (m.wire / 2.7) * (m.wire / 2.7) * (80.0 / m.opening), 2)
    FROM Mesh m CROSS JOIN Heights h
    ORDER BY m.Ordine, h.diaframmi DESC, h.altezza;

DROP TABLE Mesh;
DROP TABLE Heights;
