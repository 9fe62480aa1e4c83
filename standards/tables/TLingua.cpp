#include "standards/tables/TLingua.h"

QString TLingua::GetDefaultSQL() const
{
    return QStringLiteral("Lingua");
}
