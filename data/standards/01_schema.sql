-- Standards database of Gravolux: the schema.
--
-- The program reads these tables and saved queries (views) by name and column, and
-- finds its rows with the filters of its table classes. Rules kept throughout:
--   * texts compare without regard to case (COLLATE NOCASE), as the program expects;
--   * every view has an ORDER BY, so that "the first row" of a filtered read is always
--     the same row;
--   * the ids the program keeps in project files (standards, classes, combinations,
--     products) are written out explicitly and never change once shipped;
--   * factors of a class are multipliers of actions (loads, weights, seismic
--     coefficients) or divisors of soil strength parameters and of computed safety
--     factors, as the role of the type says (table [Tipi Moltiplicatori]).
-- The files of this folder are run in name order into one fresh file at build time.

PRAGMA foreign_keys = ON;

CREATE TABLE Versione (
    FileVersion DATETIME NOT NULL,
    ProductVersion TEXT NOT NULL
);

CREATE TABLE Lingua (
    [ID Lingua] INTEGER PRIMARY KEY,
    Descrizione TEXT NOT NULL COLLATE NOCASE UNIQUE
);

-- Groups of design standards and the standards themselves. The four check flags
-- say which kinds of check a standard offers combinations for.
CREATE TABLE Gruppi (
    [ID Gruppo] INTEGER PRIMARY KEY,
    Ordine INTEGER NOT NULL
);
CREATE TABLE [Gruppi Testi] (
    [ID Gruppo] INTEGER NOT NULL REFERENCES Gruppi,
    [ID Lingua] INTEGER NOT NULL REFERENCES Lingua,
    Descrizione TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY ([ID Gruppo], [ID Lingua])
) WITHOUT ROWID;

CREATE TABLE Normative (
    [ID Normativa] INTEGER PRIMARY KEY,
    [ID Gruppo] INTEGER NOT NULL REFERENCES Gruppi,
    Ordine INTEGER NOT NULL,
    "Stabilità" INTEGER,
    Muro INTEGER,
    Scorrimento INTEGER,
    Cedimento INTEGER
);
CREATE TABLE [Normative Testi] (
    [ID Normativa] INTEGER NOT NULL REFERENCES Normative,
    [ID Lingua] INTEGER NOT NULL REFERENCES Lingua,
    Descrizione TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY ([ID Normativa], [ID Lingua])
) WITHOUT ROWID;

-- The kinds of multiplier ([ID Tipo]) and how the program applies their factors.
CREATE TABLE [Tipi Moltiplicatori] (
    [ID Tipo] INTEGER PRIMARY KEY,
    Ruolo TEXT NOT NULL
);

-- The partial-factor classes one standard offers for a type ("Voci"), shared by all
-- standards; each standard has one class of every item, with the id
-- [ID Normativa] * 10000 + [ID Voce].
CREATE TABLE Voci (
    [ID Voce] INTEGER PRIMARY KEY,
    [ID Tipo] INTEGER NOT NULL REFERENCES [Tipi Moltiplicatori],
    Ordine INTEGER NOT NULL
);
CREATE TABLE [Voci Testi] (
    [ID Voce] INTEGER NOT NULL REFERENCES Voci,
    [ID Lingua] INTEGER NOT NULL REFERENCES Lingua,
    Descrizione TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY ([ID Voce], [ID Lingua])
) WITHOUT ROWID;

CREATE TABLE [Classi Moltiplicatori] (
    [ID Classe] INTEGER PRIMARY KEY,
    [ID Normativa] INTEGER NOT NULL REFERENCES Normative,
    [ID Tipo] INTEGER NOT NULL REFERENCES [Tipi Moltiplicatori],
    [ID Voce] INTEGER NOT NULL REFERENCES Voci,
    UNIQUE ([ID Normativa], [ID Voce])
);

-- Published sets of partial factors (A1, M2, R2 ...), one value per item.
CREATE TABLE [Insiemi Fattori] (
    Insieme TEXT NOT NULL,
    [ID Voce] INTEGER NOT NULL REFERENCES Voci,
    Valore REAL NOT NULL,
    PRIMARY KEY (Insieme, [ID Voce])
) WITHOUT ROWID;

-- The resistance types a combination of each kind of check carries; actions and
-- soil parameters (types 1, 2, 3, 4, 8, 10) are in every combination.
CREATE TABLE [Tipi per Verifica] (
    Verifica TEXT NOT NULL,
    [ID Tipo] INTEGER NOT NULL REFERENCES [Tipi Moltiplicatori],
    PRIMARY KEY (Verifica, [ID Tipo])
) WITHOUT ROWID;

-- Load combinations: kind of check ([ID Tipo Verifica] 1 stability, 2 wall checks,
-- 3 block sliding, 4 settlement) and the sets of factors on actions, materials and
-- resistances it is made of.
CREATE TABLE [Combinazioni di carico] (
    [ID Combinazione] INTEGER PRIMARY KEY,
    [ID Normativa] INTEGER NOT NULL REFERENCES Normative,
    [ID Tipo Verifica] INTEGER NOT NULL CHECK ([ID Tipo Verifica] BETWEEN 1 AND 4),
    Ordine INTEGER NOT NULL,
    Verifica TEXT NOT NULL,
    Azioni TEXT NOT NULL,
    Materiali TEXT NOT NULL,
    Resistenze TEXT NOT NULL
);
CREATE TABLE [Combinazioni Testi] (
    [ID Combinazione] INTEGER NOT NULL REFERENCES [Combinazioni di carico],
    [ID Lingua] INTEGER NOT NULL REFERENCES Lingua,
    Descrizione TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY ([ID Combinazione], [ID Lingua])
) WITHOUT ROWID;

-- The factor of every class in every combination, built from the sets (file 03).
CREATE TABLE Moltiplicatori (
    [ID Combinazione] INTEGER NOT NULL REFERENCES [Combinazioni di carico],
    [ID Classe] INTEGER NOT NULL REFERENCES [Classi Moltiplicatori],
    Moltiplicatore REAL NOT NULL,
    PRIMARY KEY ([ID Combinazione], [ID Classe])
) WITHOUT ROWID;

-- Reinforcement products. Tipo: 1 facing unit with vertical face, 2 facing unit with
-- a batter (S, degrees), 3 geogrid, 4 geotextile, 5 steel strip. Lengths in m,
-- strengths and J in kN/m, SpostamentoE in m3/kN, SpostamentoR in m. C1-C4 and the
-- CS pairs by the soil class of the fill: 1 gravel, 2 sand, 3 silt, 4 clay.
CREATE TABLE Geotessili (
    ID INTEGER PRIMARY KEY,
    Tipo SMALLINT NOT NULL,
    Costruttore TEXT NOT NULL COLLATE NOCASE,
    Famiglia TEXT NOT NULL COLLATE NOCASE,
    Modello TEXT NOT NULL COLLATE NOCASE,
    Ancoraggio REAL NOT NULL,
    [C Sfilamento rr] REAL NOT NULL,
    C1 REAL NOT NULL, C2 REAL NOT NULL, C3 REAL NOT NULL, C4 REAL NOT NULL,
    [CS Rottura] REAL NOT NULL, [CS Sfilamento] REAL NOT NULL,
    [CS Rott1] REAL NOT NULL, [CS Sfila1] REAL NOT NULL,
    [CS Rott2] REAL NOT NULL, [CS Sfila2] REAL NOT NULL,
    [CS Rott3] REAL NOT NULL, [CS Sfila3] REAL NOT NULL,
    Resistenza REAL NOT NULL,
    SpostamentoE REAL NOT NULL,
    SpostamentoR REAL NOT NULL,
    H REAL NOT NULL, W REAL NOT NULL, S REAL NOT NULL, J REAL NOT NULL,
    Rinforzo SMALLINT NOT NULL,
    [V Sfilamento] SMALLINT NOT NULL,
    UNIQUE (Costruttore, Famiglia, Modello)
);

-- Safety coefficients of products as a design standard sets them ([ID Modello] is the
-- product ID), replacing the product's own while a project uses that standard.
CREATE TABLE [Moltiplicatori sui rinforzi] (
    [ID Normativa] INTEGER NOT NULL REFERENCES Normative,
    [ID Modello] INTEGER NOT NULL REFERENCES Geotessili,
    [CS Rottura] REAL NOT NULL, [CS Sfilamento] REAL NOT NULL,
    [CS Rott1] REAL NOT NULL, [CS Sfila1] REAL NOT NULL,
    [CS Rott2] REAL NOT NULL, [CS Sfila2] REAL NOT NULL,
    [CS Rott3] REAL NOT NULL, [CS Sfila3] REAL NOT NULL,
    PRIMARY KEY ([ID Normativa], [ID Modello])
) WITHOUT ROWID;

-- Gabion mesh: the weight of mesh per cubic metre of gabion (kg/m3) by mesh type,
-- wire, height class of the gabion (1 up to 0.5 m, 2 up to 1.0 m, 0 above) and
-- diaphragms. The row id gives the order the program lists meshes and wires in; no
-- index covers maglia or [D filo], so that their distinct lists keep that order.
CREATE TABLE [Valori Pu] (
    ID INTEGER PRIMARY KEY,
    maglia TEXT NOT NULL COLLATE NOCASE,
    [D filo] TEXT NOT NULL COLLATE NOCASE,
    altezza INTEGER NOT NULL CHECK (altezza IN (0, 1, 2)),
    diaframmi BOOLEAN NOT NULL,
    Enabled BOOLEAN NOT NULL,
    Pu REAL NOT NULL
);

-- Reinforced-wall module: facing units (m, kN), metallic strips (mm, MPa, kg/m),
-- polymeric strips (mm, kN) and its design standards with their workbook sheets.
CREATE TABLE Facing (
    ID INTEGER PRIMARY KEY,
    Name TEXT NOT NULL COLLATE NOCASE,
    width REAL NOT NULL, thick REAL NOT NULL, offset REAL NOT NULL, PNeight REAL NOT NULL,
    pitch REAL NOT NULL, Beight REAL NOT NULL, Deight REAL NOT NULL, strength REAL NOT NULL,
    DeightEven REAL NOT NULL
);
CREATE TABLE [Metallic reinforcement] (
    ID INTEGER PRIMARY KEY,
    Nome TEXT NOT NULL COLLATE NOCASE,
    mu REAL NOT NULL, weight REAL NOT NULL, width REAL NOT NULL, thickness REAL NOT NULL,
    widthTol REAL NOT NULL, thicknessTol REAL NOT NULL, strength REAL NOT NULL,
    widthCon REAL NOT NULL, thicknessCon REAL NOT NULL, widthConTol REAL NOT NULL,
    thicknessConTol REAL NOT NULL, strengthCon REAL NOT NULL, hole REAL NOT NULL,
    holeTol REAL NOT NULL
);
CREATE TABLE [Polymeric Reinforcement] (
    ID INTEGER PRIMARY KEY,
    Name TEXT NOT NULL COLLATE NOCASE,
    Enabled BOOLEAN NOT NULL,
    mu REAL NOT NULL, Width REAL NOT NULL, strenght REAL NOT NULL, Cost REAL NOT NULL,
    FS_Man REAL NOT NULL, FS_Damage REAL NOT NULL, FS_Durability REAL NOT NULL,
    FS_Creep REAL NOT NULL
);
CREATE TABLE [Ostrel Standard] (
    ID INTEGER PRIMARY KEY,
    Name TEXT NOT NULL COLLATE NOCASE,
    xls TEXT NOT NULL,
    [ID Normativa] INTEGER NOT NULL
);

-- Saved queries.
CREATE VIEW [Query Gruppi] AS
    SELECT t.[ID Lingua] AS [ID Lingua], g.[ID Gruppo] AS [ID Gruppo],
           t.Descrizione AS Descrizione
    FROM Gruppi g JOIN [Gruppi Testi] t ON t.[ID Gruppo] = g.[ID Gruppo]
    ORDER BY t.[ID Lingua], g.Ordine, g.[ID Gruppo];

CREATE VIEW [Query Normative] AS
    SELECT t.[ID Lingua] AS [ID Lingua], n.[ID Gruppo] AS [ID Gruppo],
           n.[ID Normativa] AS [ID Normativa], t.Descrizione AS Descrizione,
           n."Stabilità" AS "Stabilità", n.Muro AS Muro, n.Scorrimento AS Scorrimento,
           n.Cedimento AS Cedimento
    FROM Normative n JOIN [Normative Testi] t ON t.[ID Normativa] = n.[ID Normativa]
    ORDER BY t.[ID Lingua], n.[ID Gruppo], n.Ordine, n.[ID Normativa];

CREATE VIEW [Query Classi Moltiplicatori] AS
    SELECT t.[ID Lingua] AS [ID Lingua], k.[ID Normativa] AS [ID Normativa],
           k.[ID Tipo] AS [ID Tipo], k.[ID Classe] AS [ID Classe], t.Descrizione AS Descrizione
    FROM [Classi Moltiplicatori] k
    JOIN Voci v ON v.[ID Voce] = k.[ID Voce]
    JOIN [Voci Testi] t ON t.[ID Voce] = k.[ID Voce]
    ORDER BY t.[ID Lingua], k.[ID Normativa], k.[ID Tipo], v.Ordine, k.[ID Classe];

CREATE VIEW [Query Combinazioni di carico] AS
    SELECT t.[ID Lingua] AS [ID Lingua], c.[ID Normativa] AS [ID Normativa],
           c.[ID Tipo Verifica] AS [ID Tipo Verifica], c.[ID Combinazione] AS [ID Combinazione],
           t.Descrizione AS Descrizione
    FROM [Combinazioni di carico] c
    JOIN [Combinazioni Testi] t ON t.[ID Combinazione] = c.[ID Combinazione]
    ORDER BY t.[ID Lingua], c.[ID Normativa], c.[ID Tipo Verifica], c.Ordine,
             c.[ID Combinazione];

CREATE VIEW [Query Moltiplicatori] AS
    SELECT m.[ID Combinazione] AS [ID Combinazione], m.[ID Classe] AS [ID Classe],
           k.[ID Tipo] AS [ID Tipo], m.Moltiplicatore AS Moltiplicatore
    FROM Moltiplicatori m JOIN [Classi Moltiplicatori] k ON k.[ID Classe] = m.[ID Classe]
    ORDER BY m.[ID Combinazione], k.[ID Tipo], m.[ID Classe];
