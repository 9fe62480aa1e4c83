#pragma once

#include <QString>

class CADODatabase;
class ProductCatalogue;

// Fills the catalogue from table Geotessili of the standards database: one
// product per row, stored under its "ID" (a product already held with that ID is
// overwritten). The working safety coefficients are not in the table and stay 0.
// A column that is missing or empty in a row leaves its field 0. Sets source to
// the database file. Returns the number of rows read; an unreadable table reads
// nothing and leaves catalogue and source as they were.
int LoadCatalogueFromDatabase(CADODatabase& database, ProductCatalogue& catalogue, QString& source);
