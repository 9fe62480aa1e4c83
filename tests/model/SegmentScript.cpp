#include "SegmentScript.h"

#include "model/OPoint.h"

#include <vector>

namespace {

bool ToNumbers(const QStringList& words, int from, std::vector<qint32>& numbers)
{
    for (int i = from; i < words.size(); ++i) {
        bool ok = false;
        numbers.push_back(words[i].toInt(&ok));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QString SegmentScript::Run(const QString& script)
{
    m_out.clear();
    int lineNumber = 0;
    for (const QString& raw : script.split('\n')) {
        ++lineNumber;
        const QString line = raw.section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        if (!RunLine(line.split(' ', Qt::SkipEmptyParts)))
            return QStringLiteral("error: line %1: %2").arg(lineNumber).arg(line);
    }
    return m_out.join('\n') + '\n';
}

bool SegmentScript::RunLine(const QStringList& words)
{
    const QString& command = words[0];
    std::vector<qint32> n;
    if (command == "strata" || command == "under") {
        if (words.size() < 2 || !ToNumbers(words, 2, n) || n.size() < 4 || n.size() % 2)
            return false;
        OSoil* soil = Soil(words[1]);
        WSegList g;
        for (std::size_t i = 0; i + 3 < n.size(); i += 2) {
            if (command == "strata")
                m_list.AddSegment(OPoint(n[i], n[i + 1]), OPoint(n[i + 2], n[i + 3]), soil, false);
            else
                g.AddUnique(
                    std::make_unique<WSegment>(n[i], n[i + 1], n[i + 2], n[i + 3], soil, 0));
        }
        if (command == "under") {
            m_list.SplitUnderAndAssignSoils(g);
            for (const auto& s : g)
                m_out << "under " + DumpSegment(*s);
        }
        return true;
    }
    if (command == "insert") {
        QStringList args = words;
        const bool takeOver = args.last() == "takeover";
        if (takeOver)
            args.removeLast();
        if (args.size() != 6 || !ToNumbers(args, 2, n))
            return false;
        auto s = std::make_unique<WSegment>(n[0], n[1], n[2], n[3], Soil(args[1]), 0);
        m_list.Insert(std::move(s), m_list, takeOver);
        return true;
    }
    if (command == "point") {
        if (words.size() != 3 || !ToNumbers(words, 1, n))
            return false;
        m_list.Insert(std::make_unique<WSegment>(n[0], n[1], n[0], n[1], nullptr, 0), m_list,
                      false);
        return true;
    }
    if (command == "clear") {
        m_list.DeleteAll();
        return true;
    }
    if (command == "removevertical") {
        m_list.RemoveVertical();
        return true;
    }
    if (command == "profile") {
        m_out << QStringLiteral("profile %1").arg(m_list.ComputeProfile());
        return true;
    }
    if (command == "query") {
        if (words.size() != 2 || !ToNumbers(words, 1, n))
            return false;
        m_out << QStringLiteral("query %1: %2 %3 %4")
                     .arg(n[0])
                     .arg(m_list.ProfileYAt(n[0]))
                     .arg(m_list.SurfaceYAt(n[0]))
                     .arg(m_list.ProfileIndexAt(n[0]));
        return true;
    }
    if (command == "extents") {
        m_out << QStringLiteral("extents %1 %2 %3 %4 %5 %6")
                     .arg(m_list.GetMinX())
                     .arg(m_list.GetMaxX())
                     .arg(m_list.GetMinY())
                     .arg(m_list.GetMaxY())
                     .arg(m_list.GetMinX(true))
                     .arg(m_list.GetMaxX(true));
        return true;
    }
    if (command == "surface") {
        if (words.size() != 7 || !ToNumbers(words.mid(0, 6), 2, n))
            return false;
        const bool ltr = words[6] == "ltr";
        const bool whole =
            m_list.AddSurfaceLine(m_list, n[0], n[1], n[2], n[3], Soil(words[1]), ltr);
        m_out << QStringLiteral("surface %1").arg(whole ? "true" : "false");
        return true;
    }
    if (command == "dump") {
        for (const auto& s : m_list)
            m_out << DumpSegment(*s);
        return true;
    }
    return false;
}

OSoil* SegmentScript::Soil(const QString& name)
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

QString SegmentScript::DumpSegment(const WSegment& s)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(s.X1)
        .arg(s.Y1)
        .arg(s.X2)
        .arg(s.Y2)
        .arg(s.Soil ? s.Soil->Name : QStringLiteral("-"))
        .arg(s.DrawFlag)
        .arg(s.IsProfile ? "P" : "-");
}
