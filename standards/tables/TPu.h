#pragma once

#include "standards/tables/StandardsTable.h"

#include <optional>

// Gabion mesh values (table [Valori Pu]): maglia (mesh), D filo (wire), altezza (height
// class: 1 up to 0.5 m, 2 up to 1.0 m, 0 above), diaframmi, Enabled, Pu (mesh weight per
// volume of gabion, kg/m3).
class TPu : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // Without a mesh: the distinct meshes ("maglia") of the enabled rows with or
    // without diaphragms. With a mesh: the distinct wires ("D filo") of that mesh,
    // matched by LIKE without regard to case; % and _ in the designation are plain
    // characters there, not wildcards.
    const DbQuery& FormatSelectDistinct(bool diaphragms, const std::optional<QString>& mesh);
    // The "Pu" of one row: height class (1, 2 or 0), diaphragms, mesh and wire.
    const DbQuery& FormatSelectPu(qint32 heightClass, bool diaphragms, const QString& mesh,
                                  const QString& wire);
    // The height class of a course: 1 up to 0.5 m, 2 up to 1.0 m, 0 above (height in m).
    static qint32 HeightClass(double height);
    // A wire as the dialogs show it: the table's key ("2,7", "2,7/3,7") with
    // a decimal point between digits ("2.7", "2.7/3.7"), as every other number
    // of the program is shown. The key itself stays what the wall stores.
    static QString WireText(QString key);
};
