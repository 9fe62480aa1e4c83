-- Languages, groups of design standards, design standards and their partial-factor
-- classes.

INSERT INTO Lingua ([ID Lingua], Descrizione) VALUES
    (1, 'English'),
    (2, 'Italiano');

INSERT INTO Gruppi ([ID Gruppo], Ordine) VALUES (1, 1), (2, 2), (3, 3), (4, 4);
INSERT INTO [Gruppi Testi] ([ID Gruppo], [ID Lingua], Descrizione) VALUES
    (1, 1, 'Global safety factors'),
    (1, 2, 'Fattori di sicurezza globali'),
    (2, 1, 'Eurocode 7 (EN 1997-1:2004)'),
    (2, 2, 'Eurocodice 7 (EN 1997-1:2004)'),
    (3, 1, 'Italy - NTC 2018'),
    (3, 2, 'Italia - NTC 2018'),
    (4, 1, 'United States - AASHTO LRFD'),
    (4, 2, 'Stati Uniti - AASHTO LRFD');

-- Every standard offers combinations for all four kinds of check.
INSERT INTO Normative ([ID Normativa], [ID Gruppo], Ordine, "Stabilità", Muro, Scorrimento,
                       Cedimento) VALUES
    (1, 1, 1, 1, 1, 1, 1),
    (2, 2, 1, 1, 1, 1, 1),
    (3, 2, 2, 1, 1, 1, 1),
    (4, 2, 3, 1, 1, 1, 1),
    (5, 3, 1, 1, 1, 1, 1),
    (6, 4, 1, 1, 1, 1, 1);
INSERT INTO [Normative Testi] ([ID Normativa], [ID Lingua], Descrizione) VALUES
    (1, 1, 'No partial factors (all factors 1.0)'),
    (1, 2, 'Nessun coefficiente parziale (tutti i fattori 1.0)'),
    (2, 1, 'EN 1997-1 Design Approach 1'),
    (2, 2, 'EN 1997-1 Approccio progettuale 1'),
    (3, 1, 'EN 1997-1 Design Approach 2'),
    (3, 2, 'EN 1997-1 Approccio progettuale 2'),
    (4, 1, 'EN 1997-1 Design Approach 3'),
    (4, 2, 'EN 1997-1 Approccio progettuale 3'),
    (5, 1, 'NTC 2018 (D.M. 17 January 2018)'),
    (5, 2, 'NTC 2018 (D.M. 17 gennaio 2018)'),
    (6, 1, 'AASHTO LRFD Bridge Design Specifications, 9th ed. (2020)'),
    (6, 2, 'AASHTO LRFD Bridge Design Specifications, 9a ed. (2020)');

INSERT INTO [Tipi Moltiplicatori] ([ID Tipo], Ruolo) VALUES
    (1, 'surcharges, forces and ties: multiplies the intensity'),
    (2, 'effective cohesion of soils and base adhesion: divides the cohesion'),
    (3, 'unit weight of soils: multiplies the dry and wet unit weights'),
    (4, 'seismic coefficients: multiplies kh and kv'),
    (5, 'sliding: divides the computed safety factor'),
    (6, 'overturning: divides the computed safety factor'),
    (7, 'bearing: divides the computed safety factor'),
    (8, 'friction of soils and of the base: divides tan phi'),
    (9, 'slip surfaces: divides the computed safety factor'),
    (10, 'undrained cohesion of soils: divides the cohesion'),
    (11, 'reinforcement rupture: multiplies the product''s rupture coefficient'),
    (12, 'reinforcement pull-out: multiplies the product''s pull-out coefficient'),
    (13, 'gabion mesh shear: divides the computed safety factor'),
    (14, 'gabion mesh pressure: divides the computed safety factor'),
    (15, 'gabion mesh strength: divides the mesh value Pu');

-- The first item of a type is the class a new object gets where the program takes
-- "the first row" (surcharges of the wizards, soils of the reinforced-wall module).
INSERT INTO Voci ([ID Voce], [ID Tipo], Ordine) VALUES
    (101, 1, 1), (102, 1, 2), (103, 1, 3), (104, 1, 4),
    (201, 2, 1),
    (301, 3, 1), (302, 3, 2),
    (401, 4, 1),
    (501, 5, 1),
    (601, 6, 1),
    (701, 7, 1),
    (801, 8, 1),
    (901, 9, 1),
    (1001, 10, 1),
    (1101, 11, 1),
    (1201, 12, 1),
    (1301, 13, 1),
    (1401, 14, 1),
    (1501, 15, 1);
INSERT INTO [Voci Testi] ([ID Voce], [ID Lingua], Descrizione) VALUES
    (101, 1, 'Variable load, unfavourable'),
    (101, 2, 'Carico variabile sfavorevole'),
    (102, 1, 'Variable load, favourable'),
    (102, 2, 'Carico variabile favorevole'),
    (103, 1, 'Permanent load, unfavourable'),
    (103, 2, 'Carico permanente sfavorevole'),
    (104, 1, 'Permanent load, favourable'),
    (104, 2, 'Carico permanente favorevole'),
    (201, 1, 'Effective cohesion c'''),
    (201, 2, 'Coesione efficace c'''),
    (301, 1, 'Soil weight, unfavourable'),
    (301, 2, 'Peso del terreno sfavorevole'),
    (302, 1, 'Soil weight, favourable'),
    (302, 2, 'Peso del terreno favorevole'),
    (401, 1, 'Seismic coefficients kh, kv'),
    (401, 2, 'Coefficienti sismici kh, kv'),
    (501, 1, 'Resistance to sliding'),
    (501, 2, 'Resistenza allo scorrimento'),
    (601, 1, 'Resistance to overturning'),
    (601, 2, 'Resistenza al ribaltamento'),
    (701, 1, 'Bearing resistance'),
    (701, 2, 'Capacità portante'),
    (801, 1, 'Angle of shearing resistance (tan phi'')'),
    (801, 2, 'Angolo di resistenza al taglio (tan phi'')'),
    (901, 1, 'Overall stability (slip surfaces)'),
    (901, 2, 'Stabilità globale (superfici di scorrimento)'),
    (1001, 1, 'Undrained shear strength cu'),
    (1001, 2, 'Resistenza al taglio non drenata cu'),
    (1101, 1, 'Reinforcement rupture'),
    (1101, 2, 'Rottura dei rinforzi'),
    (1201, 1, 'Reinforcement pull-out'),
    (1201, 2, 'Sfilamento dei rinforzi'),
    (1301, 1, 'Gabion mesh shear'),
    (1301, 2, 'Taglio della rete dei gabbioni'),
    (1401, 1, 'Gabion mesh pressure'),
    (1401, 2, 'Pressione sulla rete dei gabbioni'),
    (1501, 1, 'Gabion mesh strength'),
    (1501, 2, 'Resistenza della rete dei gabbioni');

-- Every standard has one class of every item.
INSERT INTO [Classi Moltiplicatori] ([ID Classe], [ID Normativa], [ID Tipo], [ID Voce])
    SELECT n.[ID Normativa] * 10000 + v.[ID Voce], n.[ID Normativa], v.[ID Tipo], v.[ID Voce]
    FROM Normative n CROSS JOIN Voci v
    ORDER BY 1;
