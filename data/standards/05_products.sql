-- Reinforcement products of the catalogue: generic products with values typical of
-- their kind, not the data sheet of any maker; replace them with certified values.
--
-- CS Rottura, CS Rott1, CS Rott2, CS Rott3: total reduction factor on the tensile
-- strength for fills of gravel, sand, silt and clay, RF = RF_ID x RF_CR x RF_D
-- (ISO/TR 20432:2007): PET geogrids RF_CR 1.45 (120 years), RF_D 1.10, RF_ID 1.25 /
-- 1.10 / 1.05 / 1.05; HDPE geogrids RF_CR 2.60, RF_D 1.00, RF_ID 1.20 / 1.10 / 1.05 /
-- 1.05; PP woven geotextiles RF_CR 4.00, RF_D 1.10, RF_ID 1.40 / 1.20 / 1.10 / 1.10;
-- galvanised double-twist steel mesh RF_CR 1.00, RF_D 1.15, RF_ID 1.00.
-- CS Sfilamento ... CS Sfila3: 1.0 (the design standard's pull-out factor applies).
-- C1-C4: direct-sliding coefficients for gravel, sand, silt, clay; C Sfilamento rr:
-- pull-out interaction coefficient. J: tensile stiffness at 2 % strain (kN/m);
-- SpostamentoE = 1 / J; SpostamentoR: displacement that mobilises pull-out (m).
-- Facing units: Tipo 1 gabion-faced units (H facing height, W depth of the gabion
-- box) and segmental (modular) concrete block units (H block height, W block depth
-- from face to tail), Tipo 2 inclined steel-mesh facing units (H height, W return of
-- the wrap, S batter of the face from the vertical, degrees).

INSERT INTO Geotessili (ID, Tipo, Costruttore, Famiglia, Modello, Ancoraggio, [C Sfilamento rr],
                        C1, C2, C3, C4, [CS Rottura], [CS Sfilamento], [CS Rott1], [CS Sfila1],
                        [CS Rott2], [CS Sfila2], [CS Rott3], [CS Sfila3], Resistenza,
                        SpostamentoE, SpostamentoR, H, W, S, J, Rinforzo, [V Sfilamento]) VALUES
    -- Gabion-faced units, double-twist mesh 8x10, wire 2.7 mm (EN 10223-3 tensile
    -- strength of the mesh 50 kN/m).
    (1, 1, 'Generic Gabion Systems', 'Gabion-faced unit GF', 'GF 1.0 x 1.0',
     1.0, 0.90, 0.90, 0.85, 0.75, 0.60, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0,
     50.0, 0.0005, 0.05, 1.0, 1.0, 0.0, 2000.0, 1, 1),
    (2, 1, 'Generic Gabion Systems', 'Gabion-faced unit GF', 'GF 0.5 x 1.0',
     1.0, 0.90, 0.90, 0.85, 0.75, 0.60, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0,
     50.0, 0.0005, 0.05, 0.5, 1.0, 0.0, 2000.0, 1, 1),
    (3, 2, 'Generic Gabion Systems', 'Inclined mesh facing IM', 'IM 70',
     1.0, 0.90, 0.90, 0.85, 0.75, 0.60, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0,
     50.0, 0.0005, 0.05, 0.73, 0.5, 20.0, 2000.0, 1, 1),
    (4, 2, 'Generic Gabion Systems', 'Inclined mesh facing IM', 'IM 60',
     1.0, 0.90, 0.90, 0.85, 0.75, 0.60, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0, 1.15, 1.0,
     50.0, 0.0005, 0.05, 0.73, 0.5, 30.0, 2000.0, 1, 1),
    -- Segmental block unit: a dry-cast modular block 8 in (0.2032 m) high and 12 in
    -- (0.3048 m) deep, the unit of the modular-block wall of FHWA-NHI-10-025
    -- (Design of MSE walls and RSS, Volume II), Appendix E, Example E1. The block
    -- carries no tensile load (strength 0, reduction factors 1): the wall's
    -- reinforcement is the geogrid of its second definition.
    (5, 1, 'Generic Segmental Blocks', 'Segmental block unit SB', 'SB 203 x 305',
     1.0, 0.90, 0.90, 0.85, 0.75, 0.60, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
     0.0, 0.0005, 0.05, 0.2032, 0.3048, 0.0, 2000.0, 1, 1),
    -- PET geogrids, knitted and coated.
    (10, 3, 'Generic Geogrids', 'PET geogrid GX', 'GX 35',
     1.0, 0.80, 0.90, 0.85, 0.75, 0.65, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0,
     35.0, 0.0023, 0.05, 0.0, 0.0, 0.0, 440.0, 1, 1),
    (11, 3, 'Generic Geogrids', 'PET geogrid GX', 'GX 55',
     1.0, 0.80, 0.90, 0.85, 0.75, 0.65, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0,
     55.0, 0.0015, 0.05, 0.0, 0.0, 0.0, 690.0, 1, 1),
    (12, 3, 'Generic Geogrids', 'PET geogrid GX', 'GX 80',
     1.0, 0.80, 0.90, 0.85, 0.75, 0.65, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0,
     80.0, 0.0010, 0.05, 0.0, 0.0, 0.0, 1000.0, 1, 1),
    (13, 3, 'Generic Geogrids', 'PET geogrid GX', 'GX 110',
     1.0, 0.80, 0.90, 0.85, 0.75, 0.65, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0,
     110.0, 0.0007, 0.05, 0.0, 0.0, 0.0, 1380.0, 1, 1),
    -- HDPE uniaxial geogrids, extruded.
    (20, 3, 'Generic Geogrids', 'HDPE uniaxial geogrid UX', 'UX 60',
     1.0, 0.85, 0.95, 0.90, 0.80, 0.70, 3.12, 1.0, 2.86, 1.0, 2.73, 1.0, 2.73, 1.0,
     60.0, 0.0008, 0.05, 0.0, 0.0, 0.0, 1200.0, 1, 1),
    (21, 3, 'Generic Geogrids', 'HDPE uniaxial geogrid UX', 'UX 90',
     1.0, 0.85, 0.95, 0.90, 0.80, 0.70, 3.12, 1.0, 2.86, 1.0, 2.73, 1.0, 2.73, 1.0,
     90.0, 0.0006, 0.05, 0.0, 0.0, 0.0, 1800.0, 1, 1),
    (22, 3, 'Generic Geogrids', 'HDPE uniaxial geogrid UX', 'UX 130',
     1.0, 0.85, 0.95, 0.90, 0.80, 0.70, 3.12, 1.0, 2.86, 1.0, 2.73, 1.0, 2.73, 1.0,
     130.0, 0.0004, 0.05, 0.0, 0.0, 0.0, 2600.0, 1, 1),
    -- PP woven geotextiles.
    (30, 4, 'Generic Geotextiles', 'PP woven geotextile WT', 'WT 40',
     1.0, 0.60, 0.80, 0.75, 0.65, 0.55, 6.16, 1.0, 5.28, 1.0, 4.84, 1.0, 4.84, 1.0,
     40.0, 0.0017, 0.05, 0.0, 0.0, 0.0, 600.0, 2, 1),
    (31, 4, 'Generic Geotextiles', 'PP woven geotextile WT', 'WT 80',
     1.0, 0.60, 0.80, 0.75, 0.65, 0.55, 6.16, 1.0, 5.28, 1.0, 4.84, 1.0, 4.84, 1.0,
     80.0, 0.0008, 0.05, 0.0, 0.0, 0.0, 1200.0, 2, 1);

-- Under AASHTO LRFD (standard 6) the geogrids keep the reduction factors above, taken
-- as documented product data (11.10.6.4); the woven geotextiles, for which no such
-- data are given here, take the default total reduction factor RF = 7.0 of
-- 11.10.6.4 (where such a default is admitted).
INSERT INTO [Moltiplicatori sui rinforzi] ([ID Normativa], [ID Modello], [CS Rottura],
                                           [CS Sfilamento], [CS Rott1], [CS Sfila1], [CS Rott2],
                                           [CS Sfila2], [CS Rott3], [CS Sfila3]) VALUES
    (6, 10, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0),
    (6, 11, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0),
    (6, 12, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0),
    (6, 13, 1.99, 1.0, 1.75, 1.0, 1.67, 1.0, 1.67, 1.0),
    (6, 20, 3.12, 1.0, 2.86, 1.0, 2.73, 1.0, 2.73, 1.0),
    (6, 21, 3.12, 1.0, 2.86, 1.0, 2.73, 1.0, 2.73, 1.0),
    (6, 22, 3.12, 1.0, 2.86, 1.0, 2.73, 1.0, 2.73, 1.0),
    (6, 30, 7.0, 1.0, 7.0, 1.0, 7.0, 1.0, 7.0, 1.0),
    (6, 31, 7.0, 1.0, 7.0, 1.0, 7.0, 1.0, 7.0, 1.0);
