/*
 * The recordset's default connection is whatever path g_DatabasePath holds at the time of the
 * call.
 */
#include "standards/tables/StandardsTable.h"

#include "standards/Settings.h"

QString StandardsTable::GetDefaultConnect() const
{
    return g_DatabasePath;
}
