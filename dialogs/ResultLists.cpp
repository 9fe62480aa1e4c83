/*
 * Turns a search's results into table rows, choice lists and export bytes for the result dialogs.
 * It builds rows for circular and segmented surfaces with their safety factors shaded, and rows
 * for the points of one surface. It writes tab-separated exports as UTF-16LE text. It fills the
 * RinfoStrengths tables, narrowed step by step by wall, maker, family and product. Every function
 * except WriteExport only reads the values it is given and returns a new value.
 */
#include "dialogs/ResultLists.h"

#include "model/OCurva.h"
#include "model/OSearch.h"
#include "platform/CFormat.h"
#include "platform/SafeSave.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "standards/WordList.h"
#include "standards/tables/TMetallicStandard.h"
#include "standards/tables/TPolymericStandard.h"

#include <algorithm>
#include <cmath>

namespace ResultLists {

namespace {

QString Fixed2(double value)
{
    // Two decimals, the format of every length cell.
    return QString::fromLatin1(cFormat("%.2f", value));
}

void AddOnce(Choices& list, const QString& text, qint32 data)
{
    // A linear scan that keeps the first data given for a text; a later entry with the same text
    // and other data is not added.
    const bool known =
        std::any_of(list.begin(), list.end(), [&text](const Choice& c) { return c.text == text; });
    if (!known)
        list.push_back({text, data});
}

// Whether a layer's kind is the one chosen in the family list: a catalogue kind
// or metallic exactly, polymeric for every kind below -1.
bool KindMatches(qint32 kind, qint32 chosen)
{
    // So a chosen kind below the metallic one accepts every kind below metallic, not only itself.
    if (chosen < ORinfoStrength::KindOstrelMetallic)
        return kind < ORinfoStrength::KindOstrelMetallic;
    return kind == chosen;
}

bool IsCatalogue(const Choice& maker)
{
    return maker.data == kMakerCatalogue;
}

const Geotessuto* ProductOf(const ORinfoStrength& layer, const NameSources& names)
{
    // Only kinds above 0 name catalogue products; any other kind, or no catalogue, gives null.
    if (layer.Kind <= 0 || !names.catalogue)
        return nullptr;
    return names.catalogue->find(layer.ProductId);
}

QString StandardName(qint32 kind, qint32 id, CADODatabase* database)
{
    // The two standards tables name the column differently. A missing database, a failed open or
    // no matching row gives an empty name.
    if (!database)
        return {};
    QString name;
    if (kind == ORinfoStrength::KindOstrelMetallic) {
        TMetallicStandard table(*database);
        if (table.Open(table.FormatSelectById(id)) && !table.IsEof())
            table.GetFieldValue(QStringLiteral("Nome"), name);
    } else {
        TPolymericStandard table(*database);
        if (table.Open(table.FormatSelectById(id)) && !table.IsEof())
            table.GetFieldValue(QStringLiteral("Name"), name);
    }
    return name;
}

// A load ratio cell: load / design strength by the result code's rule.
Cell RatioCell(float load, float strength, qint32 code, const QString& notComputed)
{
    // Codes above 3 show the not-computed text on light red; code 2 is shaded yellow, code 3 red,
    // and other codes are plain. Example: load 12, strength 40, code 2 gives "0.300" on yellow.
    if (code > 3)
        return {notComputed, kLightRed};
    // A layer without design strength has no ratio to show.
    const double ratio = strength != 0.0f ? double(load) / double(strength) : 0.0;
    Cell cell{QString::fromLatin1(cFormat("%.3f", ratio))};
    if (code == 2)
        cell.back = kLightYellow;
    else if (code == 3)
        cell.back = kLightRed;
    return cell;
}

} // namespace

float SurfaceFs(const OCurva& curve)
{
    // Surfaces of the pairs type carry their factor in Fs[3], all others in Fs[0].
    return curve.Type == OCurva::TypePairs ? curve.Fs[3] : curve.Fs[0];
}

bool InBand(const OSearch& search, const OCurva& curve)
{
    // Example: MinFs 1.2 and DrawFsFactor 1.5 put every surface with Fs up to 1.8 in the band.
    return SurfaceFs(curve) <= search.DrawFsFactor * search.MinFs;
}

quint32 FsShade(double fs)
{
    return fs < 1.0 ? kLightRed : kLightGreen;
}

QString FsText(float fs)
{
    // Values at or above kNotComputedFs show the shared not-computed text; the rest show three
    // decimals.
    if (fs >= kNotComputedFs)
        return g_NotComputedText;
    return QString::fromLatin1(cFormat("%.3f", double(fs)));
}

QString LengthSuffix(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral(" [ft]:") : QStringLiteral(" [m]:");
}

QString LengthText(qint32 fixed, UnitSystem units)
{
    return Fixed2(FixedToLength(fixed, units));
}

double BandLimit(const OSearch& search)
{
    return double(search.DrawFsFactor) * double(search.MinFs);
}

float BandFactorOf(double limit, const OSearch& search)
{
    // Inverse of BandLimit: turns a typed limit back into a factor. A zero MinFs or a non-finite
    // limit keeps the current factor. Example: limit 1.8 with MinFs 1.2 gives 1.5.
    if (search.MinFs == 0.0f || !std::isfinite(limit))
        return search.DrawFsFactor;
    const double factor = limit / double(search.MinFs);
    // The negated test also sends NaN to the minimum factor.
    if (!(factor >= double(kMinDrawFsFactor)))
        return kMinDrawFsFactor;
    // Capped just under the float maximum, because converting a larger double to float is
    // undefined.
    return factor > 3.0e38 ? 3.0e38f : float(factor);
}

// Only curves with a circle give a row: centre X, centre Y, radius, then Fs. The first three cells
// are light blue for surfaces in the band, and an Fs below 1 is light red.
Rows CircularRows(const OSearch& search, UnitSystem units)
{
    Rows rows;
    for (const auto& curve : search.Curves) {
        if (!curve->HasCircle)
            continue;
        const quint32 band = InBand(search, *curve) ? kLightBlue : 0;
        const float fs = SurfaceFs(*curve);
        rows.push_back({{LengthText(curve->Centre.X, units), band},
                        {LengthText(curve->Centre.Y, units), band},
                        {LengthText(curve->Radius, units), band},
                        {FsText(fs), fs < 1.0f ? kLightRed : 0}});
    }
    return rows;
}

Rows SegmentedRows(const OSearch& search)
{
    Rows rows;
    int n = 0;
    for (const auto& curve : search.Curves) {
        // Numbers count every curve from 1. Only for versions after VersionNew is the minimum
        // curve green, which replaces the band's blue.
        ++n;
        quint32 shade = InBand(search, *curve) ? kLightBlue : 0;
        if (curve->Id == search.MinFsCurveId && search.Version > OSearch::VersionNew)
            shade = kLightGreen;
        const float fs = SurfaceFs(*curve);
        rows.push_back({{QString::number(n), shade}, {FsText(fs), fs < 1.0f ? kLightRed : 0}});
    }
    return rows;
}

Rows PointRows(const OCurva& curve, UnitSystem units)
{
    Rows rows;
    for (const auto& p : curve.Points)
        rows.push_back({{LengthText(p->X, units)}, {LengthText(p->Y, units)}});
    return rows;
}

// Writes each UTF-16 code unit low byte first, with no byte-order mark; surrogate pairs pass
// through as their two units.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray CircularExport(const std::vector<QStringList>& gridRows)
{
    QString text = QStringLiteral("n\u00B0\tFs\tXc\tYc\tR\r\n");
    int i = 0;
    for (const QStringList& row : gridRows) {
        ++i;
        // Rows shorter than the index give empty cells.
        const auto cell = [&row](int c) { return c < row.size() ? row[c] : QString(); };
        // The grid's column order Xc, Yc, R, Fs is rewritten in the export order: number, Fs, Xc,
        // Yc, R, with CRLF line ends.
        text += QString::number(i) + '\t' + cell(3) + '\t' + cell(0) + '\t' + cell(1) + '\t' +
                cell(2) + QStringLiteral("\r\n");
    }
    return Utf16Le(text);
}

QByteArray SegmentedExport(const OSearch& search, UnitSystem units)
{
    QString text = QStringLiteral("n\u00B0\tFs\tX\tY\r\n");
    int k = 0;
    for (const auto& curve : search.Curves) {
        // Surfaces without points are skipped and not counted, so the numbers written stay
        // consecutive.
        if (curve->Points.empty())
            continue;
        ++k;
        const double fs = SurfaceFs(*curve);
        // One line per point, each repeating its surface's number and Fs.
        for (const auto& p : curve->Points)
            text += QString::fromLatin1(cFormat("%d\t%.3f\t%.2f\t%.2f\r\n", k, fs,
                                                FixedToLength(p->X, units),
                                                FixedToLength(p->Y, units)));
    }
    return Utf16Le(text);
}

bool WriteExport(const QString& path, const QByteArray& bytes)
{
    // True only when SafeSave reports success.
    return SafeSave::Bytes(path, bytes).ok();
}

QString SelectionText(const std::vector<QStringList>& cells)
{
    QStringList lines;
    for (const QStringList& row : cells)
        lines << row.join('\t');
    return lines.join(QStringLiteral("\r\n"));
}

QStringList RinfoWalls(const OSearch& search)
{
    QStringList walls;
    // Walls in first-seen order, taken only from layers with a non-zero result code.
    for (const auto& layer : search.RinfoStrengths)
        if (layer->ResultCode != 0 && !walls.contains(layer->WallName))
            walls << layer->WallName;
    return walls;
}

Choices RinfoMakers(const OSearch& search, const QString& wall, const NameSources& names)
{
    Choices makers;
    for (const auto& layer : search.RinfoStrengths) {
        // Layers with a negative MaxLoad give no maker.
        if (layer->WallName != wall || layer->MaxLoad < 0.0f)
            continue;
        // Every negative kind falls under the single "Ostrel" entry; other layers give the maker
        // of their catalogue product, when it is found.
        if (layer->Kind < 0)
            AddOnce(makers, QStringLiteral("Ostrel"), kMakerOstrel);
        else if (const Geotessuto* product = ProductOf(*layer, names))
            AddOnce(makers, product->Costruttore, kMakerCatalogue);
    }
    return makers;
}

Choices RinfoFamilies(const OSearch& search, const QString& wall, const Choice& maker,
                      const NameSources& names)
{
    Choices families;
    for (const auto& layer : search.RinfoStrengths) {
        if (layer->WallName != wall || layer->ResultCode == 0)
            continue;
        if (IsCatalogue(maker)) {
            const Geotessuto* product = ProductOf(*layer, names);
            if (product && product->Costruttore == maker.text)
                AddOnce(families, product->Famiglia, layer->Kind);
        } else if (maker.data == kMakerOstrel && layer->Kind < 0 && names.ostrelWords) {
            // The metallic kind takes word 13 of the list and other negative kinds word 14. The
            // family's data is the layer's kind, which RinfoProducts matches with KindMatches.
            const int word = layer->Kind == ORinfoStrength::KindOstrelMetallic ? 13 : 14;
            AddOnce(families, names.ostrelWords->word(word), layer->Kind);
        }
    }
    return families;
}

Choices RinfoProducts(const OSearch& search, const QString& wall, const Choice& maker,
                      const Choice& family, const NameSources& names)
{
    Choices products;
    for (const auto& layer : search.RinfoStrengths) {
        if (layer->WallName != wall || !KindMatches(layer->Kind, family.data))
            continue;
        // Positive family data is a catalogue kind, so products are matched by maker and family
        // text and keyed by catalogue ID. Otherwise the names come from the standards tables,
        // keyed by ProductId.
        if (family.data > 0) {
            const Geotessuto* product = ProductOf(*layer, names);
            if (product && product->Costruttore == maker.text && product->Famiglia == family.text)
                AddOnce(products, product->Modello, product->ID);
        } else {
            AddOnce(products, StandardName(family.data, layer->ProductId, names.database),
                    layer->ProductId);
        }
    }
    return products;
}

QStringList RinfoHeaders(const OSearch& search, UnitSystem units)
{
    QStringList headers{QStringLiteral("Y") + LengthSuffix(units), QStringLiteral("Fmax")};
    // The incremental method adds two ratio columns, one at the increment's Fs and one at Fs=1.
    if (search.Params.DisplacementMethod == SearchParameters::MethodIncremental) {
        headers << QString::fromLatin1(
            cFormat("Fs=%.3f", double(search.Params.DisplacementIncrement)));
        headers << QStringLiteral("Fs=1.");
    }
    return headers;
}

Rows RinfoRows(const OSearch& search, const QString& wall, qint32 kind, qint32 productId,
               UnitSystem units, const QString& notComputed)
{
    const bool pairs = search.Params.DisplacementMethod == SearchParameters::MethodIncremental;
    Rows rows;
    for (const auto& layer : search.RinfoStrengths) {
        // Only layers of the given wall, kind and product with a non-zero result code give rows.
        if (layer->WallName != wall || !KindMatches(layer->Kind, kind) ||
            layer->ProductId != productId || layer->ResultCode == 0)
            continue;
        const ORinfoStrength& l = *layer;
        Row row{{LengthText(l.Elevation, units)},
                RatioCell(l.MaxLoad, l.DesignStrength, l.ResultCode, notComputed)};
        // The extra cells, PeakB then PeakA, each use their own result code, giving the same
        // column count as RinfoHeaders.
        if (pairs) {
            row.push_back(RatioCell(l.PeakB, l.DesignStrength, l.CodeB, notComputed));
            row.push_back(RatioCell(l.PeakA, l.DesignStrength, l.CodeA, notComputed));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace ResultLists
