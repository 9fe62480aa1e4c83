/*
 * Holds the program's reinforcement products in an ID-keyed map of owned records and moves them to
 * and from catalogue files through Archive. Loading goes through readCatalogue(), which builds a
 * separate map. That map is handed to insert() only once the whole stream has parsed, so a damaged
 * file changes nothing. Saving writes the count, then each record in ID order, and saveFile()
 * wraps that in SafeSave. Archive failures arrive as thrown ArchiveError and are turned into Error
 * results by archiveFailure().
 */
#include "standards/ProductCatalogue.h"

#include "platform/SafeSave.h"

#include <QFile>

ProductCatalogue g_ProductCatalogue;

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// End of data maps to Truncated, a failed write to Io, and every other archive error to BadFormat;
// the archive's message and byte position are kept.
Error archiveFailure(const ArchiveError& e)
{
    const Error::Code code = e.kind() == ArchiveError::EndOfFile     ? Error::Truncated
                             : e.kind() == ArchiveError::WriteFailed ? Error::Io
                                                                     : Error::BadFormat;
    return makeError(code, e.message(), e.position());
}

} // namespace

Geotessuto* ProductCatalogue::find(qint32 id) const
{
    const auto it = m_products.find(id);
    return it == m_products.end() ? nullptr : it->second.get();
}

Geotessuto* ProductCatalogue::insert(std::unique_ptr<Geotessuto> product)
{
    if (!product)
        return nullptr;
    // operator[] creates an empty slot for a new ID. An existing product is copy-assigned in
    // place, so pointers already handed out keep pointing at it, and the passed-in product is
    // freed on return.
    std::unique_ptr<Geotessuto>& slot = m_products[product->ID];
    if (slot)
        *slot = *product;
    else
        slot = std::move(product);
    return slot.get();
}

Geotessuto* ProductCatalogue::FindGeotessuto(const QString& manufacturer, const QString& family,
                                             const QString& model) const
{
    // The map iterates in ascending ID, so the lowest matching ID wins.
    for (const auto& [id, product] : m_products) {
        if (sameText(product->Costruttore, manufacturer) && sameText(product->Famiglia, family) &&
            sameText(product->Modello, model))
            return product.get();
    }
    return nullptr;
}

QStringList ProductCatalogue::producers() const
{
    QStringList list;
    for (const auto& [id, product] : m_products) {
        if (!list.contains(product->Costruttore, Qt::CaseInsensitive))
            list.append(product->Costruttore);
    }
    return list;
}

QStringList ProductCatalogue::families(const QString& manufacturer) const
{
    QStringList list;
    for (const auto& [id, product] : m_products) {
        if (product->Costruttore == manufacturer &&
            !list.contains(product->Famiglia, Qt::CaseInsensitive))
            list.append(product->Famiglia);
    }
    return list;
}

std::vector<std::pair<QString, qint32>> ProductCatalogue::models(const QString& manufacturer,
                                                                 const QString& family) const
{
    std::vector<std::pair<QString, qint32>> list;
    for (const auto& [id, product] : m_products) {
        if (product->Costruttore == manufacturer && product->Famiglia == family)
            list.emplace_back(product->Modello, id);
    }
    return list;
}

Result<ProductCatalogue::Map> ProductCatalogue::readCatalogue(QIODevice& device)
{
    Map read;
    try {
        Archive ar(&device, Archive::Mode::Load);
        const qint32 count = ar.readInt32();
        // bytesLeft() is -1 on a pipe; its reads then fail at the end of the data.
        const qint64 left = ar.bytesLeft();
        // Each record takes at least kMinRecordBytes, so a count that cannot fit the remaining
        // bytes is rejected before anything is allocated. For example, a count of 50 with 100
        // bytes left fails whenever kMinRecordBytes exceeds 2.
        if (count < 0 || (left >= 0 && count > left / Geotessuto::kMinRecordBytes))
            return makeError(Error::BadFormat,
                             QStringLiteral("This is not a catalogue file: it announces %1 "
                                            "products in %2 bytes.")
                                 .arg(count)
                                 .arg(left),
                             0);
        for (qint32 i = 0; i < count; ++i) {
            auto product = std::make_unique<Geotessuto>();
            product->serialize(ar);
            const qint32 id = product->ID;
            // A repeated ID replaces the earlier record, so the later one in the file wins.
            read[id] = std::move(product);
        }
        // Leftover bytes mean the count did not describe the whole stream.
        if (ar.bytesLeft() > 0)
            return makeError(Error::BadFormat,
                             QStringLiteral("This is not a catalogue file: %1 bytes follow "
                                            "the last product.")
                                 .arg(ar.bytesLeft()),
                             ar.position());
    } catch (const ArchiveError& e) {
        return archiveFailure(e);
    }
    return read;
}

Result<int> ProductCatalogue::LoadCatalogue(QIODevice& device)
{
    Result<Map> read = readCatalogue(device);
    if (!read.ok())
        return read.error();
    // The records are moved out, but the map keeps its entries, so size() below still counts the
    // distinct IDs read.
    for (auto& [id, product] : read.value())
        insert(std::move(product));
    return static_cast<int>(read.value().size());
}

Result<int> ProductCatalogue::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(Error::Io, QStringLiteral("The catalogue file %1 cannot be opened: %2")
                                        .arg(path, file.errorString()));
    return LoadCatalogue(file);
}

Result<void> ProductCatalogue::SaveCatalogue(QIODevice& device) const
{
    try {
        Archive ar(&device, Archive::Mode::Store);
        ar.writeInt32(static_cast<qint32>(m_products.size()));
        for (const auto& [id, product] : m_products)
            product->serialize(ar);
    } catch (const ArchiveError& e) {
        return archiveFailure(e);
    }
    return {};
}

Result<void> ProductCatalogue::saveFile(const QString& path) const
{
    bool made = false;
    Result<void> saved = SafeSave::Content(path, [&](QIODevice& device) {
        Result<void> written = SaveCatalogue(device);
        made = written.ok();
        return written;
    });
    // A SafeSave failure is reworded with the path only when SaveCatalogue itself succeeded;
    // otherwise the result is returned unchanged.
    if (!saved.ok() && made)
        return makeError(Error::Io, QStringLiteral("The catalogue file %1 cannot be written: %2")
                                        .arg(path, saved.error().message));
    return saved;
}
