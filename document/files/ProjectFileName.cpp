#include "document/files/ProjectFileName.h"

#include <QRegularExpression>

#include <algorithm>

namespace ProjectFileName {

namespace {

// Position of the extension's dot, or -1 when the file name has none.
qsizetype DotPosition(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return dot > slash ? dot : -1;
}

} // namespace

QString Extension(const QString& path)
{
    const qsizetype dot = DotPosition(path);
    return dot < 0 ? QString() : path.mid(dot);
}

bool IsBinaryProject(const QString& path)
{
    const QString extension = Extension(path);
    return extension.compare(u".grx", Qt::CaseInsensitive) == 0 ||
           extension.compare(u".wdx", Qt::CaseInsensitive) == 0;
}

bool HasProjectExtension(const QString& path)
{
    return Extension(path).compare(u".grx", Qt::CaseInsensitive) == 0;
}

QString ForSave(const QString& path)
{
    const qsizetype dot = DotPosition(path);
    if (dot < 0)
        return path + QStringLiteral(".grx");
    if (path.size() - dot == 4 && !HasProjectExtension(path))
        return path.left(dot) + QStringLiteral(".grx");
    return path;
}

QString ProposedName(const QString& title)
{
    QString name = title;
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
    if (cut >= 0)
        name.truncate(cut);
    return name + QStringLiteral(".grx");
}

QString TextExportName(const QString& path, const QString& title)
{
    if (path.isEmpty())
        return title + QStringLiteral(".txt");
    const qsizetype dot = DotPosition(path);
    return (dot < 0 ? path : path.left(dot)) + QStringLiteral(".txt");
}

} // namespace ProjectFileName
