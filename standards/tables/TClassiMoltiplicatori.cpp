/*
 * Builds the filtered SELECTs on the query Classi Moltiplicatori through setSelect, so the last
 * one made stays readable by GetSelect.
 */
#include "standards/tables/TClassiMoltiplicatori.h"

QString TClassiMoltiplicatori::GetDefaultSQL() const
{
    return QStringLiteral("Query Classi Moltiplicatori");
}

const DbQuery& TClassiMoltiplicatori::FormatSelect(qint32 language, qint32 standard, qint32 type)
{
    // Type 0 leaves out the [ID Tipo] filter, so every type of the language and standard is
    // selected; any other value filters on it as a third parameter.
    if (type == 0)
        return setSelect(QStringLiteral("SELECT * FROM [Query Classi Moltiplicatori] WHERE "
                                        "[ID Lingua]=? AND [ID Normativa]=?"),
                         {language, standard});
    return setSelect(QStringLiteral("SELECT * FROM [Query Classi Moltiplicatori] WHERE "
                                    "[ID Lingua]=? AND [ID Normativa]=? AND [ID Tipo]=?"),
                     {language, standard, type});
}
