#include "app/tables/StandardsTable.h"

#include "app/Settings.h"

QString StandardsTable::GetDefaultConnect() const
{
    return g_DatabasePath;
}
