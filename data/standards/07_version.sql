-- Versions of the database, newest first when read by date.
INSERT INTO Versione (FileVersion, ProductVersion) VALUES
    ('2026-12-01 00:00:00', '1.0.0');
