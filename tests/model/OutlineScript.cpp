#include "OutlineScript.h"

#include "model/BlockOutline.h"
#include "model/GabionOutline.h"
#include "model/OstrelOutline.h"

#include <cmath>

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
    if (command == "block")
        return MakeBlock(words);
    if (command == "symmetricmirrored" && m_block) {
        m_block->SymmetricMirrored = 1;
        return true;
    }
    if (command == "ostrel")
        return MakeOstrel(words);
    if (command == "vertices") {
        if (!m_ostrel || words.size() != 17 || !ToDoubles(words, 1, n))
            return false;
        for (int i = 0; i < 8; ++i) {
            QPoint& c = i < 4 ? m_ostrel->CornersA[i] : m_ostrel->CornersB[i - 4];
            c = QPoint(static_cast<int>(n[2 * i]), static_cast<int>(n[2 * i + 1]));
        }
        return true;
    }
    if (command == "build")
        return BuildWall();
    if (command == "corners") {
        m_out << CornerLines();
        return true;
    }
    const QString report = m_segments.Run(line);
    if (report.startsWith("error"))
        return false;
    if (report != "\n")
        m_out << report.chopped(1);
    return true;
}

bool OutlineScript::MakeBlock(const QStringList& words)
{
    std::vector<double> n;
    if (words.size() != 14 || !ToDoubles(words.mid(0, 9), 1, n))
        return false;
    m_block = std::make_unique<OBlock>();
    OBlock& w = *m_block;
    w.Side = static_cast<qint32>(n[0]);
    w.FlapJ = static_cast<qint32>(n[6]);
    w.ProductType = static_cast<qint32>(n[7]);
    w.BackfillSoil = Soil(words[9]);
    w.CoverSoil = Soil(words[10]);
    w.CageFillSoil = Soil(words[11]);
    w.EmbankmentSoil = Soil(words[12]);
    w.FoundationSoil = Soil(words[13]);
    // Corners as the program derives them when it completes a block wall.
    const qint32 x0 = LengthToFixed(n[1]);
    const qint32 y0 = LengthToFixed(n[2]);
    const qint32 width = LengthToFixed(n[3]);
    const qint32 height = LengthToFixed(n[4]);
    qint32 lean = LengthToFixed(std::tan(n[5] * 4.0 * std::atan(1.0) / 180.0) * n[4]);
    if (lean == 0)
        lean = height / 100;
    const int s = w.Side < 0 ? -1 : 1;
    w.Corners[0] = QPoint(x0, y0);
    w.Corners[1] = QPoint(x0 + s * width, y0);
    w.Corners[2] = QPoint(x0 + s * (width + lean), y0 + height);
    if (w.Side == 0)
        w.Corners[2] = QPoint(x0 + width - lean, y0 + height);
    w.Corners[3] = QPoint(x0 + s * lean, y0 + height);
    return true;
}

bool OutlineScript::MakeOstrel(const QStringList& words)
{
    std::vector<double> n;
    if (words.size() != 6 || !ToDoubles(words.mid(0, 3), 1, n))
        return false;
    m_ostrel = std::make_unique<OOstrel>();
    m_ostrel->WallSide = static_cast<qint32>(n[0]);
    m_ostrel->NumberOfBlocks = static_cast<qint32>(n[1]);
    m_ostrel->BackfillSoil = Soil(words[3]);
    m_ostrel->StructuralSoil = Soil(words[4]);
    m_ostrel->FoundationSoil = Soil(words[5]);
    return true;
}

bool OutlineScript::BuildWall()
{
    if (m_block) {
        BlockOutline::Build(m_segments.List(), *m_block);
        return true;
    }
    if (m_ostrel) {
        OstrelOutline::Build(m_segments.List(), *m_ostrel);
        return true;
    }
    if (!m_gabion || !m_gabion->ComputeCorners().ok())
        return false;
    GabionOutline::Build(m_segments.List(), *m_gabion);
    return true;
}

QStringList OutlineScript::CornerLines() const
{
    QStringList lines;
    int i = 0;
    if (m_gabion)
        for (const auto& course : m_gabion->Gabions)
            lines << QStringLiteral("corner %1: %2").arg(++i).arg(Corners(course->Corners));
    if (m_block)
        lines << QStringLiteral("corner 1: %1").arg(Corners(m_block->Corners));
    return lines;
}

OPointList* OutlineScript::Points(const QString& kind)
{
    if (m_block)
        return kind == "cover" ? &m_block->CoverPoints : &m_block->ExcavationPoints;
    if (m_ostrel)
        return kind == "cover" ? &m_ostrel->CoverPoints : nullptr;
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
