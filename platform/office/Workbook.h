#pragma once

#include "platform/Result.h"

#include <QString>
#include <QVariant>

#include <vector>

// A rectangular block of cell values, rows of columns. A cell is a double, a
// QString or empty (an invalid QVariant).
using CellBlock = std::vector<std::vector<QVariant>>;

// A spreadsheet workbook open in the office suite, as the module exchanges drive
// it. Ranges are named in A1 form ("B3", "B3:D7") on a sheet named by its title.
class Workbook
{
public:
    virtual ~Workbook() = default;

    virtual Result<bool> hasSheet(const QString& sheet) = 0;
    virtual Result<CellBlock> getRange(const QString& sheet, const QString& range) = 0;
    virtual Result<void> setRange(const QString& sheet, const QString& range,
                                  const CellBlock& values) = 0;
    virtual Result<void> clearRange(const QString& sheet, const QString& range) = 0;
    virtual Result<void> copyRange(const QString& sheet, const QString& from,
                                   const QString& toSheet, const QString& to) = 0;
    // Recalculates every formula of the workbook.
    virtual Result<void> recalculate() = 0;
    // Runs a macro stored in the workbook ("Module1.Main").
    virtual Result<void> runMacro(const QString& name) = 0;
    virtual Result<void> saveAs(const QString& path, const QString& filter) = 0;
};
