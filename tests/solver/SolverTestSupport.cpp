#include "SolverTestSupport.h"

#include "NumberText.h"

#include "tests/support/SolverLibraryRun.h"

#include <fstream>
#include <sstream>

namespace solvertest {

std::string f4(double v)
{
    return solver::NumberText::fixed(v, 4);
}

std::string dataFile(const char* name)
{
    return readFile(std::string(TEST_DATA_DIR) + "/solver/" + name);
}

namespace {

std::vector<double> numbers(const std::string& line)
{
    std::vector<double> values;
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string token;
    while (in >> token)
        values.push_back(solver::NumberText::parseDouble(token).value_or(-12345.0));
    return values;
}

} // namespace

double Records::minFs() const
{
    double best = 1e30;
    for (const auto& c : curves)
        best = std::min(best, c.fs());
    return best;
}

std::string soilLine(double dry, double wet, double c, double phi, double ru)
{
    return f4(dry) + " " + f4(wet) + " " + f4(c) + " " + f4(phi) + " " +
           solver::NumberText::fixed(ru, 2) + " 0.0 0 4 1 10000.0000 0.3000 0.0 0.0 0.0 0.0";
}

std::string bedrockLine()
{
    return "22.0000 22.0000 500.0000 45.0000 0.0 0.0 0 4 1 0.0000 0.0000 0.0 0.0 0.0 0.0";
}

std::string waterSoilLine()
{
    return "0.0000 9.8100 0.0000 0.0000 0.0 0.0 0 4 1 0.0000 0.0000 0.0 0.0 0.0 0.0";
}

std::string slopeDeck(const std::vector<std::pair<double, double>>& ground,
                      const std::vector<std::string>& soils, const std::string& extra,
                      const std::string& boundaries, int boundaryCount)
{
    std::string d = "$Gravolux\r\nOPTIO\r\n4 0 0\r\nPROFIL\r\n\r\n";
    int profile = static_cast<int>(ground.size()) - 1;
    d += std::to_string(profile + boundaryCount) + " " + std::to_string(profile) + "\r\n";
    for (int i = 0; i < profile; ++i)
        d += f4(ground[i].first) + " " + f4(ground[i].second) + " " + f4(ground[i + 1].first) +
             " " + f4(ground[i + 1].second) + " 2\r\n";
    d += boundaries;
    d += "SOIL\r\n" + std::to_string(soils.size() + 2) + "\r\n" + bedrockLine() + "\r\n";
    for (const auto& s : soils)
        d += s + "\r\n";
    d += waterSoilLine() + "\r\n" + extra + "END\r\n";
    return d;
}

std::string acadsDeck(const std::string& extra, const std::vector<int>& order)
{
    struct Segment
    {
        double x1, y1, x2, y2;
        int soil;
    };
    const std::vector<Segment> ground = {
        {0, 25, 30, 25, 2}, {30, 25, 50, 35, 2}, {50, 35, 90, 35, 2}};
    const std::vector<Segment> boundaries = {
        {0, 25, 30, 25, 3},  {30, 25, 50, 29, 3}, {50, 29, 54, 31, 3},
        {54, 31, 90, 31, 3}, {0, 25, 30, 25, 4},  {30, 25, 40, 27, 4},
        {40, 27, 52, 24, 4}, {52, 24, 90, 24, 4}, {0, 20, 90, 20, 1}};
    auto line = [](const Segment& s) {
        return f4(s.x1) + " " + f4(s.y1) + " " + f4(s.x2) + " " + f4(s.y2) + " " +
               std::to_string(s.soil) + "\r\n";
    };
    std::string d = "$Gravolux\r\nOPTIO\r\n4 0 0\r\nPROFIL\r\n\r\n";
    d += std::to_string(ground.size() + boundaries.size()) + " " + std::to_string(ground.size()) +
         "\r\n";
    for (const auto& s : ground)
        d += line(s);
    if (order.empty()) {
        for (const auto& s : boundaries)
            d += line(s);
    } else {
        for (int i : order)
            d += line(boundaries.at(static_cast<std::size_t>(i)));
    }
    d += "SOIL\r\n5\r\n" + bedrockLine() + "\r\n" + soilLine(19.5, 19.5, 0.0, 38.0) + "\r\n" +
         soilLine(19.5, 19.5, 5.3, 23.0) + "\r\n" + soilLine(19.5, 19.5, 7.2, 20.0) + "\r\n" +
         waterSoilLine() + "\r\n" + extra + "END\r\n";
    return d;
}

Records parseOutput(const std::string& output)
{
    Records r;
    r.text = output;
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("WAIT", 0) == 0) {
            r.progress.push_back(std::atoi(l.c_str() + 4));
        } else if (l.rfind("ERROR", 0) == 0) {
            r.error = std::atoi(l.c_str() + 5);
        } else if (l.rfind("CURVA", 0) == 0) {
            Curve c;
            c.type = std::atoi(l.c_str() + 5);
            int n = static_cast<int>(numbers(lines.at(++i)).at(0));
            for (int k = 0; k < n; ++k) {
                auto v = numbers(lines.at(++i));
                c.points.push_back({v.at(0), v.at(1)});
            }
            int pairs = c.type == 1 ? 3 : 1;
            for (int k = 0; k < pairs; ++k) {
                auto v = numbers(lines.at(++i));
                c.pairs.push_back(c.type == 0 ? std::make_pair(0.0, v.at(0))
                                              : std::make_pair(v.at(0), v.at(1)));
            }
            r.curves.push_back(c);
        } else if (l.rfind("MAX-SOLL-RIN", 0) == 0) {
            while (i + 1 < lines.size() && lines[i + 1].rfind("  ", 0) == 0)
                r.layerLines.push_back(numbers(lines[++i]));
        } else if (l == "SCORRI" || l == "GABION" || l == "MURO") {
            auto& record = r.walls[l];
            while (i + 1 < lines.size() && lines[i + 1].rfind("  ", 0) == 0)
                record.push_back(numbers(lines[++i]));
        } else if (l.rfind("CEDIM", 0) == 0) {
            r.hasSettlement = true;
            const auto values = numbers(lines.at(++i));
            r.settlement = values.at(0);
            if (values.size() > 1)
                r.settlementDepth = values[1];
        }
    }
    return r;
}

std::string runText(const std::string& deck, int workers, int* exitCode)
{
    return RunSolverLibrary(deck, workers, exitCode);
}

Records runDeck(const std::string& deck)
{
    int code = 1;
    Records r = parseOutput(runText(deck, 1, &code));
    r.exitCode = code;
    return r;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace solvertest
