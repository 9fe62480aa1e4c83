#include "OutlineScript.h"

#include "model/GabionOutline.h"

namespace {

bool ToDoubles(const QStringList& words, int from, std::vector<double>& numbers)
{
    for (int i = from; i < words.size(); ++i) {
        bool ok = false;
        numbers.push_back(words[i].toDouble(&ok));
        if (!ok)
            return false;
    }
    return true;
}

QString Corners(const std::array<QPoint, 4>& c)
{
    QStringList parts;
    for (const QPoint& p : c)
        parts << QString::number(p.x()) << QString::number(p.y());
    return parts.join(' ');
}

} // namespace

QString OutlineScript::Run(const QString& script)
{
    m_out.clear();
    int lineNumber = 0;
    for (const QString& raw : script.split('\n')) {
        ++lineNumber;
        const QString line = raw.section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        if (!RunLine(line, line.split(' ', Qt::SkipEmptyParts)))
            return QStringLiteral("error: line %1: %2").arg(lineNumber).arg(line);
    }
    return m_out.join('\n') + '\n';
}

bool OutlineScript::RunLine(const QString& line, const QStringList& words)
{
    const QString& command = words[0];
    std::vector<double> n;
    if (command == "gabion") {
        if (words.size() != 9 || !ToDoubles(words.mid(0, 5), 1, n))
            return false;
        m_gabion = std::make_unique<OGabionWall>();
        m_gabion->Side = static_cast<qint32>(n[0]);
        m_gabion->OriginX = static_cast<float>(n[1]);
        m_gabion->OriginY = static_cast<float>(n[2]);
        m_gabion->Tilt = static_cast<float>(n[3]);
        m_gabion->BackfillSoil = Soil(words[5]);
        m_gabion->CoverSoil = Soil(words[6]);
        m_gabion->FillSoil = Soil(words[7]);
        m_gabion->FoundationSoil = Soil(words[8]);
        return true;
    }
    if (command == "course") {
        if (!m_gabion || words.size() != 4 || !ToDoubles(words, 1, n))
            return false;
        m_gabion->Gabions.push_back(std::make_unique<OGabion>(
            static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])));
        return true;
    }
    if (command == "cover" || command == "excavation") {
        OPointList* points = Points(command);
        if (!points || words.size() != 3 || !ToDoubles(words, 1, n))
            return false;
        points->push_back(
            std::make_unique<OPoint>(static_cast<qint32>(n[0]), static_cast<qint32>(n[1])));
        return true;
    }
    if (command == "build")
        return BuildWall();
    if (command == "corners") {
        if (!m_gabion)
            return false;
        int i = 0;
        for (const auto& course : m_gabion->Gabions)
            m_out << QStringLiteral("corner %1: %2").arg(++i).arg(Corners(course->Corners));
        return true;
    }
    const QString report = m_segments.Run(line);
    if (report.startsWith("error"))
        return false;
    if (report != "\n")
        m_out << report.chopped(1);
    return true;
}

bool OutlineScript::BuildWall()
{
    if (!m_gabion || !m_gabion->ComputeCorners().ok())
        return false;
    GabionOutline::Build(m_segments.List(), *m_gabion);
    return true;
}

OPointList* OutlineScript::Points(const QString& kind)
{
    if (!m_gabion)
        return nullptr;
    return kind == "cover" ? &m_gabion->CoverPoints : &m_gabion->ExcavationPoints;
}

OSoil* OutlineScript::Soil(const QString& name)
{
    if (name == "-")
        return nullptr;
    auto& soil = m_soils[name];
    if (!soil) {
        soil = std::make_unique<OSoil>();
        soil->Name = name;
    }
    return soil.get();
}
