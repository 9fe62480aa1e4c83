-- Partial factors and load combinations.
--
-- Items: 101 variable load unfavourable, 102 variable load favourable, 103 permanent
-- load unfavourable, 104 permanent load favourable, 301 soil weight unfavourable,
-- 302 soil weight favourable, 401 seismic coefficients; 201 c', 801 tan phi',
-- 1001 cu; 501 sliding, 601 overturning, 701 bearing, 901 slip surfaces,
-- 1101 reinforcement rupture, 1201 reinforcement pull-out, 1301 mesh shear,
-- 1401 mesh pressure, 1501 mesh strength.
-- Seismic coefficients carry 0 in every static combination, so that kh and kv act
-- only in the seismic combination of a standard.

-- Sets without factors: characteristic values.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('UNIT-A', 101, 1.0), ('UNIT-A', 102, 1.0), ('UNIT-A', 103, 1.0), ('UNIT-A', 104, 1.0),
    ('UNIT-A', 301, 1.0), ('UNIT-A', 302, 1.0), ('UNIT-A', 401, 1.0),
    ('UNIT-M', 201, 1.0), ('UNIT-M', 801, 1.0), ('UNIT-M', 1001, 1.0),
    ('UNIT-R', 501, 1.0), ('UNIT-R', 601, 1.0), ('UNIT-R', 701, 1.0), ('UNIT-R', 901, 1.0),
    ('UNIT-R', 1101, 1.0), ('UNIT-R', 1201, 1.0), ('UNIT-R', 1301, 1.0), ('UNIT-R', 1401, 1.0),
    ('UNIT-R', 1501, 1.0);

-- Serviceability (settlement): characteristic combination, favourable variable loads
-- left out (EN 1990 6.5.3, EN 1997-1 2.4.8(2)).
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('SLS-A', 101, 1.0), ('SLS-A', 102, 0.0), ('SLS-A', 103, 1.0), ('SLS-A', 104, 1.0),
    ('SLS-A', 301, 1.0), ('SLS-A', 302, 1.0), ('SLS-A', 401, 0.0);

-- EN 1997-1:2004, Annex A, recommended values.
--   Actions, Table A.3 (STR/GEO) and Table A.1 (EQU): A1 gammaG 1.35 / 1.0,
--   gammaQ 1.5 / 0; A2 gammaG 1.0 / 1.0, gammaQ 1.3 / 0; EQU gammaG,dst 1.1,
--   gammaG,stb 0.9, gammaQ,dst 1.5. The soil weight is a permanent action.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('EC7-A1', 101, 1.5), ('EC7-A1', 102, 0.0), ('EC7-A1', 103, 1.35), ('EC7-A1', 104, 1.0),
    ('EC7-A1', 301, 1.35), ('EC7-A1', 302, 1.0), ('EC7-A1', 401, 0.0),
    ('EC7-A2', 101, 1.3), ('EC7-A2', 102, 0.0), ('EC7-A2', 103, 1.0), ('EC7-A2', 104, 1.0),
    ('EC7-A2', 301, 1.0), ('EC7-A2', 302, 1.0), ('EC7-A2', 401, 0.0),
    ('EC7-EQU', 101, 1.5), ('EC7-EQU', 102, 0.0), ('EC7-EQU', 103, 1.1), ('EC7-EQU', 104, 0.9),
    ('EC7-EQU', 301, 1.1), ('EC7-EQU', 302, 0.9), ('EC7-EQU', 401, 0.0);
--   Soil parameters, Table A.4 (M1, M2) and Table A.2 (EQU, same values as M2):
--   gammaphi' 1.0 / 1.25, gammac' 1.0 / 1.25, gammacu 1.0 / 1.4.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('EC7-M1', 201, 1.0), ('EC7-M1', 801, 1.0), ('EC7-M1', 1001, 1.0),
    ('EC7-M2', 201, 1.25), ('EC7-M2', 801, 1.25), ('EC7-M2', 1001, 1.4);
--   Resistances, Table A.13 (retaining structures: R1 1.0; R2 gammaR;v 1.4,
--   gammaR;h 1.1; R3 1.0) and Table A.14 (slopes and overall stability: R1 1.0,
--   R2 gammaR;e 1.1, R3 1.0). EN 1997-1 gives no resistance factor for reinforcements
--   or for the internal checks of gabion courses: 1.0 (the products carry their own
--   reduction factors). Gabion mesh strength: gammaM2 = 1.25 of EN 1993-1-1 6.1(1)
--   (steel in tension to fracture).
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('EC7-R1', 501, 1.0), ('EC7-R1', 601, 1.0), ('EC7-R1', 701, 1.0), ('EC7-R1', 901, 1.0),
    ('EC7-R1', 1101, 1.0), ('EC7-R1', 1201, 1.0), ('EC7-R1', 1301, 1.0), ('EC7-R1', 1401, 1.0),
    ('EC7-R1', 1501, 1.25),
    ('EC7-R2', 501, 1.1), ('EC7-R2', 601, 1.0), ('EC7-R2', 701, 1.4), ('EC7-R2', 901, 1.1),
    ('EC7-R2', 1101, 1.0), ('EC7-R2', 1201, 1.0), ('EC7-R2', 1301, 1.0), ('EC7-R2', 1401, 1.0),
    ('EC7-R2', 1501, 1.25),
    ('EC7-R3', 501, 1.0), ('EC7-R3', 601, 1.0), ('EC7-R3', 701, 1.0), ('EC7-R3', 901, 1.0),
    ('EC7-R3', 1101, 1.0), ('EC7-R3', 1201, 1.0), ('EC7-R3', 1301, 1.0), ('EC7-R3', 1401, 1.0),
    ('EC7-R3', 1501, 1.25);

-- Seismic design situation, EN 1998-5:2004 and EN 1990 6.4.3.4: actions with factor
-- 1.0 (kh, kv being design values, EN 1998-5 7.3.2.2); variable loads with their
-- quasi-permanent share psi2 = 0.2, the value EN 1998-2 4.1.2(4) recommends for road
-- traffic (change it for other kinds of surcharge, EN 1990 Table A1.1); soil
-- parameters with the factors of EN 1998-5 3.1(3) Note: gammacu 1.4, gammatanphi'
-- 1.25, and 1.25 on c' as on tan phi'; resistances 1.0.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('EC8-A', 101, 0.2), ('EC8-A', 102, 0.0), ('EC8-A', 103, 1.0), ('EC8-A', 104, 1.0),
    ('EC8-A', 301, 1.0), ('EC8-A', 302, 1.0), ('EC8-A', 401, 1.0),
    ('EC8-M', 201, 1.25), ('EC8-M', 801, 1.25), ('EC8-M', 1001, 1.4),
    ('EC8-R', 501, 1.0), ('EC8-R', 601, 1.0), ('EC8-R', 701, 1.0), ('EC8-R', 901, 1.0),
    ('EC8-R', 1101, 1.0), ('EC8-R', 1201, 1.0), ('EC8-R', 1301, 1.0), ('EC8-R', 1401, 1.0),
    ('EC8-R', 1501, 1.25);

-- NTC 2018, D.M. 17 gennaio 2018 (Norme tecniche per le costruzioni).
--   Actions, Tab. 6.2.I: EQU gammaG1 1.1 / 0.9, gammaG2 1.5 / 0.8, gammaQ 1.5 / 0;
--   A1 gammaG1 1.3 / 1.0, gammaG2 1.5 / 0.8, gammaQ 1.5 / 0; A2 gammaG1 1.0 / 1.0,
--   gammaG2 1.3 / 0.8, gammaQ 1.3 / 0. Soil weight is G1; permanent surcharges are
--   taken as non-structural permanent loads G2.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('NTC-A1', 101, 1.5), ('NTC-A1', 102, 0.0), ('NTC-A1', 103, 1.5), ('NTC-A1', 104, 0.8),
    ('NTC-A1', 301, 1.3), ('NTC-A1', 302, 1.0), ('NTC-A1', 401, 0.0),
    ('NTC-A2', 101, 1.3), ('NTC-A2', 102, 0.0), ('NTC-A2', 103, 1.3), ('NTC-A2', 104, 0.8),
    ('NTC-A2', 301, 1.0), ('NTC-A2', 302, 1.0), ('NTC-A2', 401, 0.0),
    ('NTC-EQU', 101, 1.5), ('NTC-EQU', 102, 0.0), ('NTC-EQU', 103, 1.5), ('NTC-EQU', 104, 0.8),
    ('NTC-EQU', 301, 1.1), ('NTC-EQU', 302, 0.9), ('NTC-EQU', 401, 0.0);
--   Soil parameters, Tab. 6.2.II: M1 all 1.0; M2 gammaphi' 1.25, gammac' 1.25,
--   gammacu 1.4.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('NTC-M1', 201, 1.0), ('NTC-M1', 801, 1.0), ('NTC-M1', 1001, 1.0),
    ('NTC-M2', 201, 1.25), ('NTC-M2', 801, 1.25), ('NTC-M2', 1001, 1.4);
--   Resistances: retaining walls Tab. 6.5.I (R3: bearing 1.4, sliding 1.1), slopes
--   and overall stability Tab. 6.8.I (R2: 1.1); overturning is an EQU check without
--   a resistance factor; reinforcements and gabion internal checks 1.0; mesh strength
--   1.25 as gammaM2 of NTC 2018 Tab. 4.2.VII.
--   Seismic (SLV): retaining walls Tab. 7.11.III (bearing 1.2, sliding 1.0), slopes
--   7.11.4 (1.2), soil parameters M1 (7.11.1), actions 1.0 with psi2 = 0.2 on the
--   variable surcharge as in the Eurocode set above.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('NTC-R', 501, 1.1), ('NTC-R', 601, 1.0), ('NTC-R', 701, 1.4), ('NTC-R', 901, 1.1),
    ('NTC-R', 1101, 1.0), ('NTC-R', 1201, 1.0), ('NTC-R', 1301, 1.0), ('NTC-R', 1401, 1.0),
    ('NTC-R', 1501, 1.25),
    ('NTC-SIS-A', 101, 0.2), ('NTC-SIS-A', 102, 0.0), ('NTC-SIS-A', 103, 1.0),
    ('NTC-SIS-A', 104, 1.0), ('NTC-SIS-A', 301, 1.0), ('NTC-SIS-A', 302, 1.0),
    ('NTC-SIS-A', 401, 1.0),
    ('NTC-SIS-R', 501, 1.0), ('NTC-SIS-R', 601, 1.0), ('NTC-SIS-R', 701, 1.2),
    ('NTC-SIS-R', 901, 1.2), ('NTC-SIS-R', 1101, 1.0), ('NTC-SIS-R', 1201, 1.0),
    ('NTC-SIS-R', 1301, 1.0), ('NTC-SIS-R', 1401, 1.0), ('NTC-SIS-R', 1501, 1.25);

-- AASHTO LRFD Bridge Design Specifications, 9th edition (2020).
--   Load factors, Tables 3.4.1-1 and 3.4.1-2: Strength I LS 1.75, ES 1.50 / 0.75
--   (permanent surcharges), EV retaining walls 1.35 / 1.00 (soil weight); Extreme
--   Event I EQ 1.0, gammaEQ 0.5 on the live-load surcharge (3.4.1), permanent loads
--   as Strength I; Service I all 1.0. Soil strength is not factored.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('AASHTO-STR1', 101, 1.75), ('AASHTO-STR1', 102, 0.0), ('AASHTO-STR1', 103, 1.5),
    ('AASHTO-STR1', 104, 0.75), ('AASHTO-STR1', 301, 1.35), ('AASHTO-STR1', 302, 1.0),
    ('AASHTO-STR1', 401, 0.0),
    ('AASHTO-EXT1', 101, 0.5), ('AASHTO-EXT1', 102, 0.0), ('AASHTO-EXT1', 103, 1.5),
    ('AASHTO-EXT1', 104, 0.75), ('AASHTO-EXT1', 301, 1.35), ('AASHTO-EXT1', 302, 1.0),
    ('AASHTO-EXT1', 401, 1.0),
    ('AASHTO-SRV1', 101, 1.0), ('AASHTO-SRV1', 102, 0.0), ('AASHTO-SRV1', 103, 1.0),
    ('AASHTO-SRV1', 104, 1.0), ('AASHTO-SRV1', 301, 1.0), ('AASHTO-SRV1', 302, 1.0),
    ('AASHTO-SRV1', 401, 0.0);
--   Resistance factors phi, Table 11.5.7-1 (MSE walls): bearing 0.65, sliding 1.0,
--   geosynthetic tension 0.90, pull-out 0.90; overall stability 0.75 (11.6.3.7).
--   Extreme event (11.5.8): bearing and sliding 1.0, geosynthetic tension and pull-out
--   1.20, overall stability 0.90. A resistance factor phi divides the safety factor as
--   1/phi (4 decimals) and multiplies the product coefficients as 1/phi.
INSERT INTO [Insiemi Fattori] (Insieme, [ID Voce], Valore) VALUES
    ('AASHTO-R', 501, 1.0), ('AASHTO-R', 601, 1.0), ('AASHTO-R', 701, 1.5385),
    ('AASHTO-R', 901, 1.3333), ('AASHTO-R', 1101, 1.1111), ('AASHTO-R', 1201, 1.1111),
    ('AASHTO-R', 1301, 1.0), ('AASHTO-R', 1401, 1.0), ('AASHTO-R', 1501, 1.0),
    ('AASHTO-R-EXT', 501, 1.0), ('AASHTO-R-EXT', 601, 1.0), ('AASHTO-R-EXT', 701, 1.0),
    ('AASHTO-R-EXT', 901, 1.1111), ('AASHTO-R-EXT', 1101, 0.8333),
    ('AASHTO-R-EXT', 1201, 0.8333), ('AASHTO-R-EXT', 1301, 1.0), ('AASHTO-R-EXT', 1401, 1.0),
    ('AASHTO-R-EXT', 1501, 1.0),
    ('AASHTO-M', 201, 1.0), ('AASHTO-M', 801, 1.0), ('AASHTO-M', 1001, 1.0);

-- Resistance types by kind of combination. A wall combination of the GEO limit
-- state carries sliding and bearing, an EQU one overturning only: the analysis
-- options offer the checks a combination carries.
INSERT INTO [Tipi per Verifica] (Verifica, [ID Tipo]) VALUES
    ('STAB', 9), ('STAB', 11), ('STAB', 12),
    ('WALL', 5), ('WALL', 7), ('WALL', 11), ('WALL', 12), ('WALL', 13), ('WALL', 14),
    ('WALL', 15),
    ('WALL-ALL', 5), ('WALL-ALL', 6), ('WALL-ALL', 7), ('WALL-ALL', 11), ('WALL-ALL', 12),
    ('WALL-ALL', 13), ('WALL-ALL', 14), ('WALL-ALL', 15),
    ('EQU', 6),
    ('SLIDE', 5), ('SLIDE', 11), ('SLIDE', 12),
    ('SLS', 11), ('SLS', 12);

-- Combinations: id = standard * 100 + number.
INSERT INTO [Combinazioni di carico] ([ID Combinazione], [ID Normativa], [ID Tipo Verifica],
                                      Ordine, Verifica, Azioni, Materiali, Resistenze) VALUES
    (101, 1, 1, 1, 'STAB', 'UNIT-A', 'UNIT-M', 'UNIT-R'),
    (102, 1, 2, 1, 'WALL-ALL', 'UNIT-A', 'UNIT-M', 'UNIT-R'),
    (103, 1, 3, 1, 'SLIDE', 'UNIT-A', 'UNIT-M', 'UNIT-R'),
    (104, 1, 4, 1, 'SLS', 'UNIT-A', 'UNIT-M', 'UNIT-R'),
    -- EN 1997-1 Design Approach 1 (2.4.7.3.4.2): C1 = A1+M1+R1, C2 = A2+M2+R1.
    (201, 2, 1, 1, 'STAB', 'EC7-A1', 'EC7-M1', 'EC7-R1'),
    (202, 2, 1, 2, 'STAB', 'EC7-A2', 'EC7-M2', 'EC7-R1'),
    (203, 2, 1, 3, 'STAB', 'EC8-A', 'EC8-M', 'EC8-R'),
    (204, 2, 2, 1, 'WALL', 'EC7-A1', 'EC7-M1', 'EC7-R1'),
    (205, 2, 2, 2, 'WALL', 'EC7-A2', 'EC7-M2', 'EC7-R1'),
    (206, 2, 2, 3, 'EQU', 'EC7-EQU', 'EC7-M2', 'EC7-R1'),
    (207, 2, 2, 4, 'WALL-ALL', 'EC8-A', 'EC8-M', 'EC8-R'),
    (208, 2, 3, 1, 'SLIDE', 'EC7-A1', 'EC7-M1', 'EC7-R1'),
    (209, 2, 3, 2, 'SLIDE', 'EC7-A2', 'EC7-M2', 'EC7-R1'),
    (210, 2, 3, 3, 'SLIDE', 'EC8-A', 'EC8-M', 'EC8-R'),
    (211, 2, 4, 1, 'SLS', 'SLS-A', 'EC7-M1', 'UNIT-R'),
    -- Design Approach 2 (2.4.7.3.4.3): A1+M1+R2.
    (301, 3, 1, 1, 'STAB', 'EC7-A1', 'EC7-M1', 'EC7-R2'),
    (302, 3, 1, 2, 'STAB', 'EC8-A', 'EC8-M', 'EC8-R'),
    (303, 3, 2, 1, 'WALL', 'EC7-A1', 'EC7-M1', 'EC7-R2'),
    (304, 3, 2, 2, 'EQU', 'EC7-EQU', 'EC7-M2', 'EC7-R1'),
    (305, 3, 2, 3, 'WALL-ALL', 'EC8-A', 'EC8-M', 'EC8-R'),
    (306, 3, 3, 1, 'SLIDE', 'EC7-A1', 'EC7-M1', 'EC7-R2'),
    (307, 3, 3, 2, 'SLIDE', 'EC8-A', 'EC8-M', 'EC8-R'),
    (308, 3, 4, 1, 'SLS', 'SLS-A', 'EC7-M1', 'UNIT-R'),
    -- Design Approach 3 (2.4.7.3.4.4): A2 on the geotechnical actions + M2 + R3.
    (401, 4, 1, 1, 'STAB', 'EC7-A2', 'EC7-M2', 'EC7-R3'),
    (402, 4, 1, 2, 'STAB', 'EC8-A', 'EC8-M', 'EC8-R'),
    (403, 4, 2, 1, 'WALL', 'EC7-A2', 'EC7-M2', 'EC7-R3'),
    (404, 4, 2, 2, 'EQU', 'EC7-EQU', 'EC7-M2', 'EC7-R1'),
    (405, 4, 2, 3, 'WALL-ALL', 'EC8-A', 'EC8-M', 'EC8-R'),
    (406, 4, 3, 1, 'SLIDE', 'EC7-A2', 'EC7-M2', 'EC7-R3'),
    (407, 4, 3, 2, 'SLIDE', 'EC8-A', 'EC8-M', 'EC8-R'),
    (408, 4, 4, 1, 'SLS', 'SLS-A', 'EC7-M1', 'UNIT-R'),
    -- NTC 2018: slopes A2+M2+R2 (6.8.2), walls Approach 2 A1+M1+R3 (6.5.3.1.1),
    -- overturning EQU+M2, seismic SLV (7.11).
    (501, 5, 1, 1, 'STAB', 'NTC-A2', 'NTC-M2', 'NTC-R'),
    (502, 5, 1, 2, 'STAB', 'NTC-SIS-A', 'NTC-M1', 'NTC-SIS-R'),
    (503, 5, 2, 1, 'WALL', 'NTC-A1', 'NTC-M1', 'NTC-R'),
    (504, 5, 2, 2, 'EQU', 'NTC-EQU', 'NTC-M2', 'NTC-R'),
    (505, 5, 2, 3, 'WALL-ALL', 'NTC-SIS-A', 'NTC-M1', 'NTC-SIS-R'),
    (506, 5, 3, 1, 'SLIDE', 'NTC-A1', 'NTC-M1', 'NTC-R'),
    (507, 5, 3, 2, 'SLIDE', 'NTC-SIS-A', 'NTC-M1', 'NTC-SIS-R'),
    (508, 5, 4, 1, 'SLS', 'SLS-A', 'NTC-M1', 'UNIT-R'),
    -- AASHTO LRFD: overall stability under Service I (11.6.3.7), internal and
    -- external checks under Strength I, seismic under Extreme Event I, settlement
    -- under Service I.
    (601, 6, 1, 1, 'STAB', 'AASHTO-SRV1', 'AASHTO-M', 'AASHTO-R'),
    (602, 6, 1, 2, 'STAB', 'AASHTO-STR1', 'AASHTO-M', 'AASHTO-R'),
    (603, 6, 1, 3, 'STAB', 'AASHTO-EXT1', 'AASHTO-M', 'AASHTO-R-EXT'),
    (604, 6, 2, 1, 'WALL-ALL', 'AASHTO-STR1', 'AASHTO-M', 'AASHTO-R'),
    (605, 6, 2, 2, 'WALL-ALL', 'AASHTO-EXT1', 'AASHTO-M', 'AASHTO-R-EXT'),
    (606, 6, 3, 1, 'SLIDE', 'AASHTO-STR1', 'AASHTO-M', 'AASHTO-R'),
    (607, 6, 3, 2, 'SLIDE', 'AASHTO-EXT1', 'AASHTO-M', 'AASHTO-R-EXT'),
    (608, 6, 4, 1, 'SLS', 'AASHTO-SRV1', 'AASHTO-M', 'UNIT-R');

INSERT INTO [Combinazioni Testi] ([ID Combinazione], [ID Lingua], Descrizione) VALUES
    (101, 1, 'Characteristic values'), (101, 2, 'Valori caratteristici'),
    (102, 1, 'Characteristic values'), (102, 2, 'Valori caratteristici'),
    (103, 1, 'Characteristic values'), (103, 2, 'Valori caratteristici'),
    (104, 1, 'Characteristic values'), (104, 2, 'Valori caratteristici'),
    (201, 1, 'DA1 Combination 1 (A1+M1+R1)'), (201, 2, 'DA1 Combinazione 1 (A1+M1+R1)'),
    (202, 1, 'DA1 Combination 2 (A2+M2+R1)'), (202, 2, 'DA1 Combinazione 2 (A2+M2+R1)'),
    (203, 1, 'Seismic (EN 1998-5)'), (203, 2, 'Sismica (EN 1998-5)'),
    (204, 1, 'DA1 Combination 1 (A1+M1+R1)'), (204, 2, 'DA1 Combinazione 1 (A1+M1+R1)'),
    (205, 1, 'DA1 Combination 2 (A2+M2+R1)'), (205, 2, 'DA1 Combinazione 2 (A2+M2+R1)'),
    (206, 1, 'EQU (overturning)'), (206, 2, 'EQU (ribaltamento)'),
    (207, 1, 'Seismic (EN 1998-5)'), (207, 2, 'Sismica (EN 1998-5)'),
    (208, 1, 'DA1 Combination 1 (A1+M1+R1)'), (208, 2, 'DA1 Combinazione 1 (A1+M1+R1)'),
    (209, 1, 'DA1 Combination 2 (A2+M2+R1)'), (209, 2, 'DA1 Combinazione 2 (A2+M2+R1)'),
    (210, 1, 'Seismic (EN 1998-5)'), (210, 2, 'Sismica (EN 1998-5)'),
    (211, 1, 'Serviceability (characteristic)'), (211, 2, 'Esercizio (caratteristica)'),
    (301, 1, 'DA2 (A1+M1+R2)'), (301, 2, 'DA2 (A1+M1+R2)'),
    (302, 1, 'Seismic (EN 1998-5)'), (302, 2, 'Sismica (EN 1998-5)'),
    (303, 1, 'DA2 (A1+M1+R2)'), (303, 2, 'DA2 (A1+M1+R2)'),
    (304, 1, 'EQU (overturning)'), (304, 2, 'EQU (ribaltamento)'),
    (305, 1, 'Seismic (EN 1998-5)'), (305, 2, 'Sismica (EN 1998-5)'),
    (306, 1, 'DA2 (A1+M1+R2)'), (306, 2, 'DA2 (A1+M1+R2)'),
    (307, 1, 'Seismic (EN 1998-5)'), (307, 2, 'Sismica (EN 1998-5)'),
    (308, 1, 'Serviceability (characteristic)'), (308, 2, 'Esercizio (caratteristica)'),
    (401, 1, 'DA3 (A2+M2+R3)'), (401, 2, 'DA3 (A2+M2+R3)'),
    (402, 1, 'Seismic (EN 1998-5)'), (402, 2, 'Sismica (EN 1998-5)'),
    (403, 1, 'DA3 (A2+M2+R3)'), (403, 2, 'DA3 (A2+M2+R3)'),
    (404, 1, 'EQU (overturning)'), (404, 2, 'EQU (ribaltamento)'),
    (405, 1, 'Seismic (EN 1998-5)'), (405, 2, 'Sismica (EN 1998-5)'),
    (406, 1, 'DA3 (A2+M2+R3)'), (406, 2, 'DA3 (A2+M2+R3)'),
    (407, 1, 'Seismic (EN 1998-5)'), (407, 2, 'Sismica (EN 1998-5)'),
    (408, 1, 'Serviceability (characteristic)'), (408, 2, 'Esercizio (caratteristica)'),
    (501, 1, 'Approach 1 Combination 2 (A2+M2+R2)'),
    (501, 2, 'Approccio 1 Combinazione 2 (A2+M2+R2)'),
    (502, 1, 'Seismic SLV (M1)'), (502, 2, 'Sismica SLV (M1)'),
    (503, 1, 'Approach 2 (A1+M1+R3)'), (503, 2, 'Approccio 2 (A1+M1+R3)'),
    (504, 1, 'EQU+M2 (overturning)'), (504, 2, 'EQU+M2 (ribaltamento)'),
    (505, 1, 'Seismic SLV (M1)'), (505, 2, 'Sismica SLV (M1)'),
    (506, 1, 'Approach 2 (A1+M1+R3)'), (506, 2, 'Approccio 2 (A1+M1+R3)'),
    (507, 1, 'Seismic SLV (M1)'), (507, 2, 'Sismica SLV (M1)'),
    (508, 1, 'Serviceability SLE (characteristic)'), (508, 2, 'Esercizio SLE (caratteristica)'),
    (601, 1, 'Service I (overall stability)'), (601, 2, 'Service I (stabilità globale)'),
    (602, 1, 'Strength I'), (602, 2, 'Strength I'),
    (603, 1, 'Extreme Event I (seismic)'), (603, 2, 'Extreme Event I (sismica)'),
    (604, 1, 'Strength I'), (604, 2, 'Strength I'),
    (605, 1, 'Extreme Event I (seismic)'), (605, 2, 'Extreme Event I (sismica)'),
    (606, 1, 'Strength I'), (606, 2, 'Strength I'),
    (607, 1, 'Extreme Event I (seismic)'), (607, 2, 'Extreme Event I (sismica)'),
    (608, 1, 'Service I'), (608, 2, 'Service I');

-- The factor of every class of the combination's standard whose type the combination
-- carries, taken from whichever of its three sets holds the item (an item in two sets
-- of one combination breaks the build on the primary key).
INSERT INTO Moltiplicatori ([ID Combinazione], [ID Classe], Moltiplicatore)
    SELECT c.[ID Combinazione], k.[ID Classe], f.Valore
    FROM [Combinazioni di carico] c
    JOIN [Classi Moltiplicatori] k ON k.[ID Normativa] = c.[ID Normativa]
    JOIN [Insiemi Fattori] f
        ON f.[ID Voce] = k.[ID Voce] AND f.Insieme IN (c.Azioni, c.Materiali, c.Resistenze)
    WHERE k.[ID Tipo] IN (1, 2, 3, 4, 8, 10)
       OR k.[ID Tipo] IN (SELECT v.[ID Tipo] FROM [Tipi per Verifica] v
                          WHERE v.Verifica = c.Verifica)
    ORDER BY 1, 2;
