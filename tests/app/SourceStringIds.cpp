#include "tests/app/SourceStringIds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <limits>
#include <optional>

namespace SourceStringIds {

namespace {

// The calls that take a string id, and which of their arguments are ids.
struct Consumer
{
    const char* name;
    std::vector<int> arguments;
};

const Consumer kConsumers[] = {
    {"LanguagePack::text", {0}},    {"message", {0, 1}},   {"askYesNo", {0, 1}},
    {"FillComboFromResource", {0}}, {"addIndicator", {1}},
};

bool IsWord(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The code without comments, and with the insides of string and character
// literals emptied; line breaks are kept.
QString StripCode(const QString& s)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (s.mid(i, 2) == QLatin1String("//")) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('"') && i > 0 && s[i - 1] == QLatin1Char('R')) {
            // Raw string: R"delim( ... )delim"
            const qsizetype open = s.indexOf(QLatin1Char('('), i);
            if (open < 0)
                break;
            const QString close = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
            const qsizetype end = s.indexOf(close, open);
            i = end < 0 ? n : end + close.size();
            out += QLatin1String("\"\"");
            continue;
        }
        // A quote after a digit or letter is a digit separator, not a literal.
        const bool charLiteral = c == QLatin1Char('\'') && (i == 0 || !IsWord(s[i - 1]));
        if (c == QLatin1Char('"') || charLiteral) {
            qsizetype j = i + 1;
            while (j < n && s[j] != c && s[j] != QLatin1Char('\n')) {
                if (s[j] == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            out += c;
            out += c;
            i = j + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::optional<int> Number(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^(0[xX][0-9A-Fa-f]+|[0-9]+)[uUlL]*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = m.captured(1).toLongLong(&ok, 0);
    if (!ok || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

struct Constant
{
    QString name; // qualified by its scopes ("ViewString::NoResultsYet")
    int value;
    bool stringScope;
};

// The integer constants with a literal value, and the scopes they are in.
std::vector<Constant> Constants(const QString& code)
{
    static const QRegularExpression tokens(QStringLiteral(
        R"(\b(?:namespace|class|struct)(?:\s+(\w+))?[^;{}()=]*\{)"
        R"(|\b(?:constexpr|const)\s+(?:static\s+)?(?:int|qint32|quint32|int32_t|unsigned|long)\s+)"
        R"(((?:\w+\s*=\s*\w+\s*,\s*)*\w+\s*=\s*\w+)\s*;)"
        R"(|[{}])"));
    static const QRegularExpression declarator(QStringLiteral(R"(^\s*(\w+)\s*=\s*(\w+)\s*$)"));
    std::vector<Constant> found;
    std::vector<QString> scopes; // one per open brace; empty for unnamed ones
    for (auto it = tokens.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString token = m.captured(0);
        if (token == QLatin1String("}")) {
            if (!scopes.empty())
                scopes.pop_back();
        } else if (token.endsWith(QLatin1Char('{'))) {
            scopes.push_back(m.captured(1));
        } else {
            QStringList names;
            bool stringScope = false;
            for (const QString& scope : scopes) {
                if (scope.isEmpty())
                    continue;
                names.push_back(scope);
                stringScope = stringScope || scope == QLatin1String("StringId") ||
                              scope.endsWith(QLatin1String("String"));
            }
            for (const QString& part : m.captured(2).split(QLatin1Char(','))) {
                const QRegularExpressionMatch d = declarator.match(part);
                const std::optional<int> value =
                    d.hasMatch() ? Number(d.captured(2)) : std::nullopt;
                if (value)
                    found.push_back({(names + QStringList{d.captured(1)}).join(QLatin1String("::")),
                                     *value, stringScope});
            }
        }
    }
    return found;
}

QStringList Includes(const QString& text, const Sources& sources)
{
    static const QRegularExpression include(QStringLiteral(R"re(#\s*include\s+"([^"]+)")re"));
    QStringList files;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QString path = it.next().captured(1);
        if (sources.count(path))
            files.push_back(path);
    }
    return files;
}

// The arguments of the call whose "(" is just before `from`, as written.
QStringList Arguments(const QString& code, qsizetype from)
{
    QStringList args;
    QString current;
    int depth = 0;
    for (qsizetype i = from; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (depth == 0) {
                args.push_back(current.simplified());
                return args;
            }
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            args.push_back(current.simplified());
            current.clear();
            continue;
        }
        current += c;
    }
    return {};
}

// The position of the top-level `c` in `expr` ("::" does not count for ':').
qsizetype TopLevel(const QString& expr, QChar c, qsizetype from = 0)
{
    int depth = 0;
    for (qsizetype i = from; i < expr.size(); ++i) {
        const QChar x = expr[i];
        if (x == QLatin1Char('(') || x == QLatin1Char('['))
            ++depth;
        else if (x == QLatin1Char(')') || x == QLatin1Char(']'))
            --depth;
        else if (depth == 0 && x == c) {
            const bool scope =
                c == QLatin1Char(':') &&
                ((i + 1 < expr.size() && expr[i + 1] == c) || (i > 0 && expr[i - 1] == c));
            if (!scope)
                return i;
        }
    }
    return -1;
}

class Scanner
{
public:
    explicit Scanner(const Sources& sources) : m_sources(sources)
    {
        for (const auto& [file, text] : sources) {
            m_code[file] = StripCode(text);
            m_constants[file] = Constants(m_code[file]);
        }
    }

    std::vector<Use> Run() const
    {
        std::vector<Use> uses;
        for (const auto& [file, code] : m_code) {
            for (const Constant& c : m_constants.at(file))
                if (c.stringScope)
                    uses.push_back({c.value, file, c.name});
            CallArguments(file, code, uses);
        }
        return uses;
    }

private:
    using Values = QSet<int>;

    void CallArguments(const QString& file, const QString& code, std::vector<Use>& uses) const
    {
        static const QRegularExpression call(QStringLiteral(
            R"((LanguagePack::text|(?<=\.|->)message|\baskYesNo|\bFillComboFromResource|\baddIndicator)\s*\()"));
        for (auto it = call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QStringList args = Arguments(code, m.capturedEnd(0));
            for (const Consumer& consumer : kConsumers) {
                if (m.captured(1) != QLatin1String(consumer.name))
                    continue;
                for (int index : consumer.arguments) {
                    if (index >= args.size())
                        continue;
                    for (int id : Resolve(file, args[index]))
                        uses.push_back({id, file,
                                        m.captured(1) + QLatin1Char('(') +
                                            args.join(QLatin1String(", ")) + QLatin1Char(')')});
                }
            }
        }
    }

    // The ids an argument stands for; none when it is not known from the sources.
    QList<int> Resolve(const QString& file, QString expr) const
    {
        expr = expr.trimmed();
        while (expr.startsWith(QLatin1Char('(')) && expr.endsWith(QLatin1Char(')')) &&
               TopLevel(expr.mid(1, expr.size() - 2), QLatin1Char(')')) < 0)
            expr = expr.mid(1, expr.size() - 2).trimmed();
        if (const std::optional<int> n = Number(expr))
            return {*n};
        if (const qsizetype question = TopLevel(expr, QLatin1Char('?')); question >= 0) {
            const qsizetype colon = TopLevel(expr, QLatin1Char(':'), question + 1);
            if (colon < 0)
                return {};
            return Resolve(file, expr.mid(question + 1, colon - question - 1)) +
                   Resolve(file, expr.mid(colon + 1));
        }
        static const QRegularExpression name(QStringLiteral(R"(^(?:::)?(\w+(?:::\w+)*)$)"));
        const QRegularExpressionMatch m = name.match(expr);
        if (!m.hasMatch())
            return {};
        if (const std::optional<int> v = Lookup(file, m.captured(1)))
            return {*v};
        return {};
    }

    // A constant by its name as written at `file`: in the file, its header and
    // the project headers either includes; a qualified name also anywhere else.
    std::optional<int> Lookup(const QString& file, const QString& name) const
    {
        QStringList scope{file};
        const QString header = file.left(file.lastIndexOf(QLatin1Char('.'))) + QLatin1String(".h");
        if (header != file && m_sources.count(header))
            scope.push_back(header);
        for (const QString& f : QStringList(scope))
            scope += Includes(m_sources.at(f), m_sources);
        for (const QString& f : scope) {
            const Values values = ValuesOf(m_constants.at(f), name);
            if (!values.isEmpty())
                return Single(values);
        }
        if (!name.contains(QLatin1String("::")))
            return std::nullopt;
        Values values;
        for (const auto& [f, constants] : m_constants)
            values.unite(ValuesOf(constants, name));
        return Single(values);
    }

    static Values ValuesOf(const std::vector<Constant>& constants, const QString& name)
    {
        Values values;
        for (const Constant& c : constants)
            if (c.name == name || c.name.endsWith(QLatin1String("::") + name))
                values.insert(c.value);
        return values;
    }

    // The value when only one goes by the name; nothing when none or several do.
    static std::optional<int> Single(const Values& values)
    {
        if (values.size() != 1)
            return std::nullopt;
        return *values.begin();
    }

    const Sources& m_sources;
    std::map<QString, QString> m_code;
    std::map<QString, std::vector<Constant>> m_constants;
};

} // namespace

Sources Read(const QString& root)
{
    static const QSet<QString> skipped{QStringLiteral("tests"), QStringLiteral("bench"),
                                       QStringLiteral("data"), QStringLiteral("scripts"),
                                       QStringLiteral("cmake")};
    Sources sources;
    const QDir top(root);
    for (const QFileInfo& folder : top.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Build folders hold generated sources; they may go by any name.
        if (skipped.contains(folder.fileName()) ||
            QFileInfo::exists(folder.filePath() + QLatin1String("/CMakeCache.txt")))
            continue;
        QDirIterator it(folder.filePath(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                sources[top.relativeFilePath(path)] = QString::fromUtf8(file.readAll());
        }
    }
    return sources;
}

std::vector<Use> Scan(const Sources& sources)
{
    return Scanner(sources).Run();
}

} // namespace SourceStringIds
