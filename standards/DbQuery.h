#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// An SQL text with "?" placeholders and the values bound to them, in order. Every
// value that comes from a project or from the user travels as a parameter; the SQL
// text itself is always a fixed text of the program.
struct DbQuery
{
    QString sql;
    std::vector<QVariant> params;
};
