#pragma once

#include "standards/Geotessuto.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

// The reinforcement products held while the program runs, keyed by product ID
// and kept in ascending ID order (which is also the order of the combo lists and
// the tie-break of FindGeotessuto). The catalogue owns its products; a product
// stored under an ID already present overwrites the existing product in place, so
// pointers to products stay valid until the catalogue is cleared.
//
// Catalogue files (*.rnf): an int32 count, then the records of Geotessuto, with
// no header. Reading validates the whole file before anything is merged.
class ProductCatalogue
{
public:
    using Map = std::map<qint32, std::unique_ptr<Geotessuto>>;

    const Map& products() const { return m_products; }
    int size() const { return static_cast<int>(m_products.size()); }
    bool isEmpty() const { return m_products.empty(); }

    // The product with that ID, or null.
    Geotessuto* find(qint32 id) const;

    // Stores a product under its ID, overwriting the product with the same ID.
    // Returns the stored product.
    Geotessuto* insert(std::unique_ptr<Geotessuto> product);

    void clear() { m_products.clear(); }

    // The first product, in ID order, whose manufacturer, family and model equal
    // the given texts ignoring case (an empty text matches only an empty one);
    // null when none does.
    Geotessuto* FindGeotessuto(const QString& manufacturer, const QString& family,
                               const QString& model) const;

    // Lists for the manufacturer, family and model choices of the catalogue
    // sheet and the block-wall pages. Manufacturers are listed once, ignoring
    // case (the first spelling met); families of products whose manufacturer
    // equals the text exactly, each once; models (with their IDs) of products
    // whose manufacturer and family equal the texts exactly, not de-duplicated.
    QStringList producers() const;
    QStringList families(const QString& manufacturer) const;
    std::vector<std::pair<QString, qint32>> models(const QString& manufacturer,
                                                   const QString& family) const;

    // Reads a whole catalogue file into a map of its own. Every count and text
    // length is checked against the bytes that are there; a short record, bytes
    // after the last record or a negative count is an error (BadFormat or
    // Truncated, with the byte offset).
    static Result<Map> readCatalogue(QIODevice& device);

    // Merges a catalogue file: its products replace those with the same IDs and
    // all other products stay; of two records with one ID in the file the later
    // wins. A damaged file merges nothing. Returns the number of distinct IDs read.
    Result<int> LoadCatalogue(QIODevice& device);
    Result<int> loadFile(const QString& path);

    // Writes the whole catalogue in ID order: the count, then every record. An
    // empty catalogue gives the 4-byte file of count 0.
    Result<void> SaveCatalogue(QIODevice& device) const;

    // Writes through a temporary file renamed over path only when everything was
    // written: a failed save leaves an existing file as it was.
    Result<void> saveFile(const QString& path) const;

private:
    Map m_products;
};

// The catalogue of the program, filled at start-up and emptied at exit. Where
// it came from is g_CatalogueSource (app/Settings.h).
extern ProductCatalogue g_ProductCatalogue;
