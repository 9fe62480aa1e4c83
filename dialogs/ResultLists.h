#pragma once

#include "model/Units.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class CADODatabase;
class OCurva;
class OSearch;
class ProductCatalogue;
class WordList;

// What the result sheet and its lists show, without windows: the rows of the
// surface and layer lists with their cell colours, the exported text files and
// the clipboard text of a grid selection. Lengths are shown in the unit system's
// length unit; safety factors as they are stored.
namespace ResultLists {

// Cell shades, 0x00BBGGRR.
inline constexpr quint32 kLightRed = 0x8080FF;
inline constexpr quint32 kLightGreen = 0x80FF80;
inline constexpr quint32 kLightBlue = 0xFF8080;
inline constexpr quint32 kLightYellow = 0x80FFFF;
// A factor of this or more was not computed: the lists show "NC".
inline constexpr float kNotComputedFs = 500.0f;
// The smallest band factor the stability page stores (the float nearest 1.00001).
inline constexpr float kMinDrawFsFactor = 1.00001f;

struct Cell
{
    QString text;
    quint32 back = 0; // 0: the grid's own background
};
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

// The surface's safety factor: position 3 of a surface with several pairs,
// position 0 otherwise.
float SurfaceFs(const OCurva& curve);
// Whether the view draws the surface: its factor is at most DrawFsFactor x MinFs.
bool InBand(const OSearch& search, const OCurva& curve);
// Light red below 1, light green otherwise (the value boxes).
quint32 FsShade(double fs);
// "%.3f", or "NC" from 500 on.
QString FsText(float fs);
// " [ft]:" in the imperial system, " [m]:" otherwise.
QString LengthSuffix(UnitSystem units);
// A fixed-point length in the system's length unit, "%.2f".
QString LengthText(qint32 fixed, UnitSystem units);

// The band limit the stability page shows, DrawFsFactor x MinFs.
double BandLimit(const OSearch& search);
// The band factor of a limit typed on the stability page: limit / MinFs, at
// least 1.00001. A minimum of 0 (no surface) keeps the factor as it is.
float BandFactorOf(double limit, const OSearch& search);

// The circular list: one row per surface with a fitted circle, in list order:
// Xc, Yc, R ("%.2f", light blue in the band) and the factor (light red below 1).
Rows CircularRows(const OSearch& search, UnitSystem units);
// The polygonal list: one row per surface: its number from 1 (light blue in the
// band, light green for the minimum surface of a version-25 result) and its factor.
Rows SegmentedRows(const OSearch& search);
// The points of a surface, X and Y "%.2f".
Rows PointRows(const OCurva& curve, UnitSystem units);

// The text files of the two lists: UTF-16 little-endian without a byte-order
// mark, lines ended by CR LF. The circular file takes the texts of the grid
// rows (Xc, Yc, R, Fs each); the polygonal one writes every point of every
// surface that has points, numbered by a counter of those surfaces only.
QByteArray CircularExport(const std::vector<QStringList>& gridRows);
QByteArray SegmentedExport(const OSearch& search, UnitSystem units);
QByteArray Utf16Le(const QString& text);
// Writes an export through a temporary file (an old file stays whole when the
// write fails). False when it could not be written.
bool WriteExport(const QString& path, const QByteArray& bytes);

// A block of cells: the cells of a row joined by tabs, rows by CR LF, no final
// line break. `cells` is row-major, rows of any length.
QString SelectionText(const std::vector<QStringList>& cells);

// One choice of the reinforcement-layer combos.
struct Choice
{
    QString text;
    qint32 data = 0;
};
using Choices = std::vector<Choice>;

// Item data of the maker list: a catalogue maker, or the Ostrel module.
inline constexpr qint32 kMakerCatalogue = 1;
inline constexpr qint32 kMakerOstrel = 2;

// Where the combos of the layer page take their names from.
struct NameSources
{
    const ProductCatalogue* catalogue = nullptr;
    const WordList* ostrelWords = nullptr;
    CADODatabase* database = nullptr; // the metallic and polymeric standards
};

// The walls with at least one checked layer, each once, in list order.
QStringList RinfoWalls(const OSearch& search);
// Makers of the wall's layers that carry a load.
Choices RinfoMakers(const OSearch& search, const QString& wall, const NameSources& names);
// Families (catalogue) or kinds (Ostrel) of the wall's checked layers of a maker.
Choices RinfoFamilies(const OSearch& search, const QString& wall, const Choice& maker,
                      const NameSources& names);
// Models (catalogue) or standards (Ostrel) of the chosen maker and family.
Choices RinfoProducts(const OSearch& search, const QString& wall, const Choice& maker,
                      const Choice& family, const NameSources& names);
// The grid columns of the layer page: Y and Fmax, and two more under the
// incremental displacement method.
QStringList RinfoHeaders(const OSearch& search, UnitSystem units);
// The layers of the chosen wall, kind and product: elevation and load ratios,
// `notComputed` on light red for a check that cannot be made.
Rows RinfoRows(const OSearch& search, const QString& wall, qint32 kind, qint32 productId,
               UnitSystem units, const QString& notComputed);

} // namespace ResultLists
