/*
 * Fills a product catalogue from table Geotessili of the standards database, one Geotessuto per
 * row. LoadCatalogueFromDatabase opens the table's default query and walks the rows with the
 * recordset cursor. Each row is read by readRow and passed to the catalogue. The float columns are
 * listed in a table of column names paired with pointers to members, so readRow fills all of them
 * in one loop.
 */
#include "standards/CatalogueDatabase.h"

#include "standards/ProductCatalogue.h"
#include "standards/tables/TGeotessili.h"

#include <memory>

namespace {

// Pairs a column name with the float member of Geotessuto that it fills, applied as
// (*product).*field.
struct FloatColumn
{
    const char* column;
    float Geotessuto::*field;
};

// Columns of table Geotessili and the fields they fill.
const FloatColumn kFloatColumns[] = {
    {"Ancoraggio", &Geotessuto::Ancoraggio},
    {"C Sfilamento rr", &Geotessuto::CSfilamentoRr},
    {"C1", &Geotessuto::C1},
    {"C2", &Geotessuto::C2},
    {"C3", &Geotessuto::C3},
    {"C4", &Geotessuto::C4},
    {"CS Rottura", &Geotessuto::CSRottura},
    {"CS Sfilamento", &Geotessuto::CSSfilamento},
    {"CS Rott1", &Geotessuto::CSRott1},
    {"CS Sfila1", &Geotessuto::CSSfila1},
    {"CS Rott2", &Geotessuto::CSRott2},
    {"CS Sfila2", &Geotessuto::CSSfila2},
    {"CS Rott3", &Geotessuto::CSRott3},
    {"CS Sfila3", &Geotessuto::CSSfila3},
    {"Resistenza", &Geotessuto::Resistenza},
    {"SpostamentoE", &Geotessuto::SpostamentoE},
    {"SpostamentoR", &Geotessuto::SpostamentoR},
    {"H", &Geotessuto::H},
    {"W", &Geotessuto::W},
    {"S", &Geotessuto::S},
    {"J", &Geotessuto::J},
};

std::unique_ptr<Geotessuto> readRow(TGeotessili& table)
{
    auto product = std::make_unique<Geotessuto>();
    // Return values are ignored. A column that is missing or does not convert leaves that member
    // as the new product was constructed, and the row is still inserted.
    table.GetFieldValue(QStringLiteral("Costruttore"), product->Costruttore);
    table.GetFieldValue(QStringLiteral("ID"), product->ID);
    table.GetFieldValue(QStringLiteral("Tipo"), product->Tipo);
    table.GetFieldValue(QStringLiteral("Famiglia"), product->Famiglia);
    table.GetFieldValue(QStringLiteral("Modello"), product->Modello);
    for (const FloatColumn& c : kFloatColumns)
        table.GetFieldValue(QString::fromLatin1(c.column), (*product).*c.field);
    table.GetFieldValue(QStringLiteral("Rinforzo"), product->Rinforzo);
    table.GetFieldValue(QStringLiteral("V Sfilamento"), product->VSfilamento);
    return product;
}

} // namespace

int LoadCatalogueFromDatabase(CADODatabase& database, ProductCatalogue& catalogue, QString& source)
{
    TGeotessili table(database);
    // A failed open returns 0 and leaves source unchanged.
    if (!table.OpenDefault(CADORecordset::openUnknown))
        return 0;
    source = table.GetDefaultConnect();
    int count = 0;
    // IsEof is also true on an empty recordset, so no rows means no inserts and a count of 0. The
    // count is the number of rows passed to insert.
    for (; !table.IsEof(); table.MoveNext()) {
        catalogue.insert(readRow(table));
        ++count;
    }
    table.Close();
    return count;
}
