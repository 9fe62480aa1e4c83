#include "standards/tables/TPu.h"

QString TPu::GetDefaultSQL() const
{
    return QStringLiteral("Valori Pu");
}

namespace {

// A designation as a LIKE pattern that matches only itself.
QString literalLikePattern(QString text)
{
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("%"), QLatin1String("\\%"));
    text.replace(QLatin1String("_"), QLatin1String("\\_"));
    return text;
}

} // namespace

const DbQuery& TPu::FormatSelectDistinct(bool diaphragms, const std::optional<QString>& mesh)
{
    if (!mesh) {
        return setSelect(diaphragms
                             ? QStringLiteral("SELECT distinct maglia FROM [Valori Pu] "
                                              "WHERE [Enabled]=True AND [diaframmi]=True ;")
                             : QStringLiteral("SELECT distinct maglia FROM [Valori Pu] "
                                              "WHERE [Enabled]=True AND [diaframmi]=False ;"),
                         {});
    }
    return setSelect(
        QStringLiteral("SELECT distinct [D filo] FROM [Valori Pu] WHERE [maglia] LIKE ? "
                       "ESCAPE '\\' AND [Enabled]=True AND [diaframmi]=? ;"),
        {literalLikePattern(*mesh), diaphragms});
}

const DbQuery& TPu::FormatSelectPu(qint32 heightClass, bool diaphragms, const QString& mesh,
                                   const QString& wire)
{
    return setSelect(QStringLiteral("SELECT Pu FROM [Valori Pu] WHERE altezza=? AND diaframmi=? "
                                    "AND maglia=? AND [D filo]=?;"),
                     {heightClass, diaphragms, mesh, wire});
}

qint32 TPu::HeightClass(double height)
{
    if (height <= 0.5)
        return 1;
    if (height <= 1.0)
        return 2;
    return 0;
}

QString TPu::WireText(QString key)
{
    for (qsizetype i = 1; i + 1 < key.size(); ++i)
        if (key[i] == u',' && key[i - 1].isDigit() && key[i + 1].isDigit())
            key[i] = u'.';
    return key;
}
