#pragma once

#include "walls/WallEditing.h"

#include <QString>

#include <vector>

class CFlexGrid;

// A gabion wall's table of courses (rows from the base up; columns width, height
// and backing), as the wall editor and the new-project wizard show it.
namespace CourseTable {

// The rows as typed: an empty cell is no number, text that is none reads 0.
std::vector<WallEditing::CourseRow> Rows(const CFlexGrid& grid);

// Writes the courses as they will be built into the table where a course stands
// out beyond the course below and is cut, and tells the user which and to what
// (lengths in feet when `feet`), naming the page's button that takes them
// (`buttonId`, a string id: Next or Finish). False when one was cut: the first
// cut cell is current and the table has the focus, so that the page stays open
// to change it.
bool TellCuts(CFlexGrid& grid, bool feet, const QString& caption, int buttonId);

} // namespace CourseTable
