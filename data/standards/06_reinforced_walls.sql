-- Reinforced-wall module: facing units, metallic and polymeric strips and the design
-- standards with the sheet of their workbook. Generic values of the kind; replace
-- them with the system's certified data.

-- Facing units (m, kN). Cruciform concrete panels 1.5 m x 1.5 m with two connection
-- levels per panel (pitch 0.75 m, first level 0.375 m above the base); PNeight panel
-- height, Beight half panel at the base, Deight top panel, DeightEven top panel over an
-- even number of levels, strength of one connection (kN).
INSERT INTO Facing (ID, Name, width, thick, offset, PNeight, pitch, Beight, Deight, strength,
                    DeightEven) VALUES
    (1, 'Cruciform panel 1.5 x 1.5 m, 140 mm', 1.5, 0.14, 0.375, 1.5, 0.75, 0.75, 0.75, 40.0, 1.125),
    (2, 'Cruciform panel 1.5 x 1.5 m, 180 mm', 1.5, 0.18, 0.375, 1.5, 0.75, 0.75, 0.75, 50.0, 1.125),
    (3, 'Rectangular panel 3.0 x 1.5 m, 160 mm', 3.0, 0.16, 0.375, 1.5, 0.75, 0.75, 0.75, 50.0, 1.125),
    (4, 'Steel mesh facing 0.625 m', 3.0, 0.01, 0.3125, 0.625, 0.625, 0.625, 0.625, 30.0, 0.9375);

-- Ribbed galvanised steel strips, steel S355 (EN 10025-2), widths and thicknesses in
-- mm (tolerances of EN 10058), weight of the strip in kg/m, mu the apparent friction
-- coefficient at the top of the wall (AASHTO LRFD 11.10.6.3.2: F* = 1.2 + log Cu,
-- at most 2.0, 1.5 taken here), bolt hole of an M12 bolt.
INSERT INTO [Metallic reinforcement] (ID, Nome, mu, weight, width, thickness, widthTol, thicknessTol,
                                      strength, widthCon, thicknessCon, widthConTol,
                                      thicknessConTol, strengthCon, hole, holeTol) VALUES
    (1, 'Ribbed strip 40 x 5', 1.5, 1.57, 40.0, 5.0, 1.0, 0.2, 355.0, 40.0, 5.0, 1.0, 0.2, 355.0, 14.0, 0.5),
    (2, 'Ribbed strip 50 x 4', 1.5, 1.57, 50.0, 4.0, 1.0, 0.2, 355.0, 50.0, 4.0, 1.0, 0.2, 355.0, 14.0, 0.5),
    (3, 'Ribbed strip 60 x 5', 1.5, 2.36, 60.0, 5.0, 1.0, 0.2, 355.0, 60.0, 5.0, 1.0, 0.2, 355.0, 14.0, 0.5);

-- Polymeric strips of polyester in a polyethylene sheath, width in mm, strength
-- (strenght) of one strip in kN; reduction factors as ISO/TR 20432 for PET
-- (manufacture 1.0, installation damage 1.05, durability 1.10, creep 1.45).
INSERT INTO [Polymeric Reinforcement] (ID, Name, Enabled, mu, Width, strenght, Cost, FS_Man,
                                       FS_Damage, FS_Durability, FS_Creep) VALUES
    (1, 'Polymeric strip 37.5 kN', TRUE, 1.2, 50.0, 37.5, 1.0, 1.0, 1.05, 1.10, 1.45),
    (2, 'Polymeric strip 50 kN', TRUE, 1.2, 90.0, 50.0, 1.2, 1.0, 1.05, 1.10, 1.45),
    (3, 'Polymeric strip 75 kN', TRUE, 1.2, 90.0, 75.0, 1.5, 1.0, 1.05, 1.10, 1.45),
    (4, 'Polymeric strip 100 kN (withdrawn)', FALSE, 1.2, 90.0, 100.0, 1.9, 1.0, 1.05, 1.10, 1.45);

-- Design standards of the module: the sheet of the workbook that holds each one and
-- the design standard of this database whose classes the project takes.
INSERT INTO [Ostrel Standard] (ID, Name, xls, [ID Normativa]) VALUES
    (1, 'EN 1997-1 Design Approach 2', 'EN1997_DA2', 3),
    (2, 'NTC 2018', 'NTC2018', 5),
    (3, 'AASHTO LRFD', 'AASHTO_LRFD', 6);
