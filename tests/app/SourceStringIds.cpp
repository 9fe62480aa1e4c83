#include "tests/app/SourceStringIds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>
#include <set>
#include <optional>

namespace SourceStringIds {

namespace {

// The calls that take a string id are the language pack's own and every
// function, constructor or named lambda of the sources with a parameter named
// as a string id: these names.
// The names a parameter that takes a string id goes by.
const QRegularExpression kIdParameter(
    QStringLiteral(R"(^(?:const\s+)?(?:int|qint32)\s+(?:\w*(?:[tT]extId|[cC]aptionId|[sS]tringId|[mM]essageId|[tT]itleId)|emptyText|text|caption|message)\b)"));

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
    // An array of literal values is kept as one constant per value, by its name
    // with "[]": an element of it may be any of them.
    static const QRegularExpression array(QStringLiteral(
        R"(\b(?:static\s+)?(?:constexpr|const)\s+(?:static\s+)?(?:int|qint32)\s+(\w+)\s*\[\s*\w*\s*\]\s*=\s*\{([^{}]*)\})"));
    std::vector<Constant> arrays;
    for (auto it = array.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (const QString& item : m.captured(2).split(QLatin1Char(',')))
            if (const std::optional<int> v = Number(item.trimmed()))
                arrays.push_back({m.captured(1) + QLatin1String("[]"), *v, false});
    }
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
                              scope == QLatin1String("runmsg") ||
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
    found.insert(found.end(), arrays.begin(), arrays.end());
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

// The position of the ")" that closes the call whose "(" is just before `from`;
// -1 when none does.
qsizetype ClosingParen(const QString& code, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (depth == 0)
                return c == QLatin1Char(')') ? i : -1;
            --depth;
        }
    }
    return -1;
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

// The position of the last binary "-" at the top level of `expr` (not "->",
// not a sign); -1 when there is none.
qsizetype LastBinaryMinus(const QString& expr)
{
    qsizetype found = -1;
    for (qsizetype i = TopLevel(expr, QLatin1Char('-')); i >= 0;
         i = TopLevel(expr, QLatin1Char('-'), i + 1)) {
        if (i + 1 < expr.size() && (expr[i + 1] == QLatin1Char('>') || expr[i + 1] == QLatin1Char('-')))
            continue;
        qsizetype before = i - 1;
        while (before >= 0 && expr[before].isSpace())
            --before;
        if (before >= 0 && (IsWord(expr[before]) || expr[before] == QLatin1Char(')')) &&
            !(before > 0 && expr[before] == QLatin1Char('-')))
            found = i;
    }
    return found;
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
        for (const auto& [file, code] : m_code)
            FindStructs(code);
        for (const auto& [file, code] : m_code)
            DeclaredInitializers(file, code);
        // The language pack's own, and the Prompter's and frame's calls by name.
        m_consumers[QStringLiteral("LanguagePack::text")] = {0};
        m_consumers[QStringLiteral("message")] = {0, 1};
        m_consumers[QStringLiteral("askYesNo")] = {0, 1};
        m_consumers[QStringLiteral("FillComboFromResource")] = {0};
        m_consumers[QStringLiteral("addIndicator")] = {1};
        // The pack's own lookup ("pack->string(id)").
        m_consumers[QStringLiteral("string")] = {0};
        for (const auto& [file, code] : m_code)
            FindConsumers(file, code);
        // A helper that hands a parameter on as an id takes an id there
        // ("QString pack(int id) { return p->string(id); }"), when every
        // function of its name does (a name of several, LanguagePack::text
        // and a dialog's text(id, value), says nothing): so on, until no
        // helper is added.
        for (bool more = true; more;) {
            more = false;
            std::map<QString, std::map<int, bool>> handedOn; // by name: every one hands it on
            for (const Definition& d : m_definitions) {
                if (d.bodyEnd < 0)
                    continue;
                for (int i = 0; i < d.parameters.size(); ++i) {
                    const bool on = HandsOn(d, i);
                    const auto [at, added] = handedOn[d.name].try_emplace(i, on);
                    if (!added)
                        at->second = at->second && on;
                }
            }
            for (const auto& [name, indices] : handedOn)
                for (const auto& [index, on] : indices)
                    if (on && !m_consumers[name].count(index)) {
                        m_consumers[name].insert(index);
                        more = true;
                    }
        }
        QStringList names;
        for (const auto& [name, arguments] : m_consumers)
            names << QRegularExpression::escape(name);
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        const QString alternatives = names.join(QLatin1Char('|'));
        // A call, a member call, a template call, an object made by its
        // constructor ("Dlg dialog(...)", "Dlg(...)", "make_unique<Dlg>(...)").
        m_call.setPattern(QStringLiteral(R"((?:\bmake_unique\s*<\s*)?(?<![\w:])(?:\w+::)*?()") +
                          alternatives + QStringLiteral(R"()(?:\s*>)?(?:\s+\w+)?\s*\()"));
        // The structures given whole to a call ("f({kText, kCaption})") are
        // initialised there.
        for (const auto& [file, code] : m_code)
            CallInitializers(file, code);
    }

    std::vector<Use> Run() const
    {
        std::vector<Use> uses;
        for (const auto& [file, code] : m_code) {
            for (const Constant& c : m_constants.at(file))
                if (c.stringScope)
                    uses.push_back({c.value, file, c.name});
            CallArguments(file, code, uses);
            ReturnedIds(file, code, uses);
        }
        DefaultIds(uses);
        return uses;
    }

private:
    using Values = QSet<int>;

    // A function as declared or defined: its parameters as written, and where
    // its body lies in its file's code (-1: a declaration).
    struct Definition
    {
        QString file;
        QString name;
        QStringList parameters;
        qsizetype bodyStart; // its "{"
        qsizetype bodyEnd;   // its "}"
    };
    std::vector<Definition> m_definitions;

    // The functions, constructors and named lambdas with a parameter named as a
    // string id, and which of their parameters those are. A lambda is local to
    // its file, where it hides a function of its name (with or without ids).
    void FindConsumers(const QString& file, const QString& code)
    {
        static const QRegularExpression function(QStringLiteral(R"(\b(\w+)\s*\()"));
        static const QRegularExpression lambda(QStringLiteral(R"(\b(\w+)\s*=\s*\[[^\]]*\]\s*\()"));
        static const QRegularExpression structParameter(
            QStringLiteral(R"(^(?:const\s+)?(?:\w+::)*(\w+)(?:\s*&\s*|\s+)\w+$)"));
        static const QRegularExpression bodyStart(
            QStringLiteral(R"(^\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?\{)"));
        for (auto it = function.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QStringList parameters = Arguments(code, m.capturedEnd(0));
            static const QSet<QString> keywords{
                QStringLiteral("if"),     QStringLiteral("for"),   QStringLiteral("while"),
                QStringLiteral("switch"), QStringLiteral("catch"), QStringLiteral("return"),
                QStringLiteral("sizeof")};
            if (const qsizetype close = ClosingParen(code, m.capturedEnd(0));
                close >= 0 && !keywords.contains(m.captured(1))) {
                // A declaration or a definition: its parameters' defaults, its body.
                Definition d{file, m.captured(1), parameters, -1, -1};
                const QRegularExpressionMatch b = bodyStart.match(
                    QStringView(code).mid(close + 1, 80).toString());
                if (b.hasMatch()) {
                    d.bodyStart = close + 1 + b.capturedEnd(0) - 1;
                    d.bodyEnd = ClosingBrace(code, d.bodyStart);
                }
                if (d.bodyEnd >= 0 || HasDefault(parameters))
                    m_definitions.push_back(std::move(d));
            }
            // "if (const int text = ...)" declares a variable, not a parameter.
            if (keywords.contains(m.captured(1)))
                continue;
            const std::set<int> ids = IdParameters(parameters);
            if (!ids.empty())
                m_consumers[m.captured(1)].insert(ids.begin(), ids.end());
            for (int i = 0; i < parameters.size(); ++i) {
                const QRegularExpressionMatch p = structParameter.match(parameters[i]);
                if (p.hasMatch() && m_structs.count(p.captured(1))) {
                    m_structParameters[m.captured(1)][i] = p.captured(1);
                    m_consumers[m.captured(1)]; // so that its calls are seen
                }
            }
        }
        for (auto it = lambda.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            m_local[file][m.captured(1)] = IdParameters(Arguments(code, m.capturedEnd(0)));
            m_consumers[m.captured(1)]; // so that its calls are seen
        }
    }

    // The name of an integer parameter as declared ("const int id = 3": id);
    // empty for any other text.
    static QString IntParameter(const QString& parameter)
    {
        static const QRegularExpression declared(
            QStringLiteral(R"(^(?:const\s+)?(?:int|qint32)\s+(\w+)\s*(?:=.*)?$)"));
        const QRegularExpressionMatch m = declared.match(parameter);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // The default value of a declared parameter ("int textId = kText": kText).
    static QString DefaultOf(const QString& parameter)
    {
        if (IntParameter(parameter).isEmpty())
            return {};
        const qsizetype equals = parameter.indexOf(QLatin1Char('='));
        return equals < 0 ? QString() : parameter.mid(equals + 1).trimmed();
    }

    static bool HasDefault(const QStringList& parameters)
    {
        return std::any_of(parameters.begin(), parameters.end(),
                           [](const QString& p) { return !DefaultOf(p).isEmpty(); });
    }

    // Whether the body of `d` hands its parameter `index` (an integer) on to
    // a call in a place that takes an id.
    bool HandsOn(const Definition& d, int index) const
    {
        static const QRegularExpression call(QStringLiteral(R"(\b((?:\w+::)*(\w+))\s*\()"));
        const QString name = IntParameter(d.parameters[index]);
        if (name.isEmpty())
            return false;
        const QString body = m_code.at(d.file).mid(d.bodyStart, d.bodyEnd - d.bodyStart);
        for (auto it = call.globalMatch(body); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const std::set<int>* indices = IdArguments(d.file, m.captured(1));
            if (!indices)
                indices = IdArguments(d.file, m.captured(2));
            if (!indices)
                continue;
            const QStringList args = Arguments(body, m.capturedEnd(0));
            if (std::any_of(indices->begin(), indices->end(),
                            [&](int k) { return k < args.size() && args[k] == name; }))
                return true;
        }
        return false;
    }

    // The defaults of parameters that take an id ("int limitTextId = kLimitText"):
    // a call that leaves the argument out asks for them.
    void DefaultIds(std::vector<Use>& uses) const
    {
        for (const Definition& d : m_definitions) {
            const std::set<int>* indices = IdArguments(d.file, d.name);
            if (!indices)
                continue;
            for (int index : *indices) {
                if (index >= d.parameters.size())
                    continue;
                const QString value = DefaultOf(d.parameters[index]);
                if (value.isEmpty())
                    continue;
                for (int id : Resolve(d.file, value))
                    if (id != 0)
                        uses.push_back({id, d.file,
                                        d.name + QLatin1Char('(') + d.parameters[index] + QLatin1Char(')')});
            }
        }
    }

    static std::set<int> IdParameters(const QStringList& parameters)
    {
        std::set<int> ids;
        for (int i = 0; i < parameters.size(); ++i)
            if (kIdParameter.match(parameters[i]).hasMatch())
                ids.insert(i);
        return ids;
    }

    // The id arguments of a call of `name` made in `file`.
    const std::set<int>* IdArguments(const QString& file, const QString& name) const
    {
        if (const auto local = m_local.find(file); local != m_local.end())
            if (const auto lambda = local->second.find(name); lambda != local->second.end())
                return &lambda->second;
        const auto consumer = m_consumers.find(name);
        return consumer == m_consumers.end() ? nullptr : &consumer->second;
    }

    // What a function that hands out a string id returns ("int
    // deleteQuestionId() const override { return kDeleteQuestion; }").
    void ReturnedIds(const QString& file, const QString& code, std::vector<Use>& uses) const
    {
        static const QRegularExpression getter(QStringLiteral(
            R"(\bint\s+(\w*(?:[Qq]uestion|[Cc]aption|[Tt]ext|[Mm]essage|[Tt]itle|[Ss]tring)Id)\s*\(\s*\)\s*)"
            R"((?:const\s*)?(?:override\s*)?\{\s*return\s+([^;]+);)"));
        for (auto it = getter.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            for (int id : Resolve(file, m.captured(2)))
                if (id != 0)
                    uses.push_back({id, file, m.captured(1) + QLatin1String("()")});
        }
    }

    void CallArguments(const QString& file, const QString& code, std::vector<Use>& uses) const
    {
        for (auto it = m_call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const std::set<int>* indices = IdArguments(file, m.captured(1));
            if (!indices)
                continue;
            const QStringList args = Arguments(code, m.capturedEnd(0));
            for (int index : *indices) {
                if (index >= args.size())
                    continue;
                // 0 is no string: the caller's default caption, no list.
                for (int id : Resolve(file, args[index], m.capturedStart(0)))
                    if (id != 0)
                        uses.push_back({id, file,
                                        m.captured(1) + QLatin1Char('(') +
                                            args.join(QLatin1String(", ")) + QLatin1Char(')')});
            }
        }
    }

    // The ids an argument stands for; none when it is not known from the sources.
    // `at` is where the argument is written in the file (-1: not in a call).
    QList<int> Resolve(const QString& file, QString expr, qsizetype at = -1, int depth = 0) const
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
            return Resolve(file, expr.mid(question + 1, colon - question - 1), at, depth) +
                   Resolve(file, expr.mid(colon + 1), at, depth);
        }
        // A sum: its values where both terms are known (an offset a loop
        // counts through gives a run of ids), else the base (the first of a
        // run of ids, asked for with an offset of 0 and more).
        if (const qsizetype plus = TopLevel(expr, QLatin1Char('+')); plus > 0) {
            const QList<int> base = Resolve(file, expr.left(plus), at, depth);
            const QList<int> offset = Resolve(file, expr.mid(plus + 1), at, depth);
            if (base.size() != 1 || offset.isEmpty())
                return base;
            QList<int> sums;
            for (int o : offset)
                sums.push_back(base[0] + o);
            return sums;
        }
        // A difference of known terms ("type - 1"), split at its last minus.
        if (const qsizetype minus = LastBinaryMinus(expr); minus > 0) {
            const QList<int> left = Resolve(file, expr.left(minus), at, depth);
            const QList<int> right = Resolve(file, expr.mid(minus + 1), at, depth);
            if (right.size() != 1)
                return {};
            QList<int> differences;
            for (int l : left)
                differences.push_back(l - right[0]);
            return differences;
        }
        // A member of a structure: the values it is given where one is initialised.
        static const QRegularExpression member(QStringLiteral(R"(^[\w\[\]:.>-]+(?:\.|->)(\w+)$)"));
        if (const QRegularExpressionMatch f = member.match(expr); f.hasMatch())
            return depth < 3 ? MemberValues(f.captured(1), depth) : QList<int>{};
        static const QRegularExpression element(QStringLiteral(R"(^(\w+)\s*\[.*\]$)"));
        if (const QRegularExpressionMatch e = element.match(expr); e.hasMatch())
            return ArrayValues(file, e.captured(1));
        static const QRegularExpression name(QStringLiteral(R"(^(?:::)?(\w+(?:::\w+)*)$)"));
        const QRegularExpressionMatch m = name.match(expr);
        if (!m.hasMatch())
            return {};
        if (const std::optional<int> v = Lookup(file, m.captured(1)))
            return {*v};
        if (depth >= 2 || m.captured(1).contains(QLatin1String("::")))
            return {};
        if (at >= 0) {
            if (const QList<int> loop = LoopValues(file, m.captured(1), at, depth); !loop.isEmpty())
                return loop;
            if (const QList<int> count = CountedValues(file, m.captured(1), at); !count.isEmpty())
                return count;
        }
        return Assigned(file, m.captured(1), depth + 1);
    }

    // The ids a variable of `file` is given ("const int question = a ? kX : kY;",
    // "method = 1081;"), where every value given is known.
    QList<int> Assigned(const QString& file, const QString& variable, int depth) const
    {
        const QRegularExpression assignment(
            QStringLiteral(R"((?<![\w.>:])%1\s*=(?!=)\s*([^;{}]+);)").arg(variable));
        QList<int> ids;
        for (auto it = assignment.globalMatch(m_code.at(file)); it.hasNext();) {
            const QList<int> values = Resolve(file, it.next().captured(1), -1, depth);
            if (values.isEmpty())
                return {};
            ids += values;
        }
        return ids;
    }

    // The files whose constants a name written in `file` may be: the file, its
    // header and the project headers either includes.
    QStringList Scope(const QString& file) const
    {
        QStringList scope{file};
        const QString header = file.left(file.lastIndexOf(QLatin1Char('.'))) + QLatin1String(".h");
        if (header != file && m_sources.count(header))
            scope.push_back(header);
        for (const QString& f : QStringList(scope))
            scope += Includes(m_sources.at(f), m_sources);
        return scope;
    }

    // A constant by its name as written at `file`: in its scope; a qualified
    // name also anywhere else.
    std::optional<int> Lookup(const QString& file, const QString& name) const
    {
        for (const QString& f : Scope(file)) {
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

    // The values of an array of ids, in the file or the headers it includes.
    QList<int> ArrayValues(const QString& file, const QString& name) const
    {
        for (const QString& f : Scope(file)) {
            QList<int> values;
            for (const Constant& c : m_constants.at(f))
                if (c.name == name + QLatin1String("[]"))
                    values.push_back(c.value);
            if (!values.isEmpty())
                return values;
        }
        return {};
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

    // A structure's members in their order ("struct Role { int r, g, b; int caption; }":
    // r, g, b, caption), from its definition; none when a member is not understood.
    static QStringList Members(const QString& body)
    {
        static const QRegularExpression access(QStringLiteral(R"(^(?:public|private|protected)\s*:)"));
        static const QRegularExpression last(QStringLiteral(R"((\w+)\s*(?:\[[^\]]*\])?$)"));
        QStringList members;
        for (QString declaration : TopLevelSplit(body, QLatin1Char(';'))) {
            declaration = declaration.trimmed().remove(access).trimmed();
            if (declaration.isEmpty() || declaration.contains(QLatin1Char('(')) ||
                declaration.startsWith(QLatin1String("static ")) ||
                declaration.startsWith(QLatin1String("using ")) ||
                declaration.startsWith(QLatin1String("enum")) ||
                declaration.startsWith(QLatin1String("friend ")))
                continue;
            for (QString declarator : TopLevelSplit(declaration, QLatin1Char(','))) {
                // Default member values go: "int x = 0", "int x{0}".
                for (QChar end : {QLatin1Char('='), QLatin1Char('{')})
                    if (const qsizetype at = declarator.indexOf(end); at >= 0)
                        declarator.truncate(at);
                const QRegularExpressionMatch m = last.match(declarator.trimmed());
                if (!m.hasMatch())
                    return {};
                members.push_back(m.captured(1));
            }
        }
        return members;
    }

    // `text` cut at its top-level `separator`s (outside brackets and braces).
    static QStringList TopLevelSplit(const QString& text, QChar separator)
    {
        QStringList parts;
        QString current;
        int depth = 0;
        for (QChar c : text) {
            if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
                ++depth;
            else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
                --depth;
            else if (depth == 0 && c == separator) {
                parts.push_back(current);
                current.clear();
                continue;
            }
            current += c;
        }
        parts.push_back(current);
        return parts;
    }

    // Where the brace opened at `open` closes; -1 when it does not.
    static qsizetype ClosingBrace(const QString& code, qsizetype open)
    {
        int depth = 0;
        for (qsizetype i = open; i < code.size(); ++i) {
            if (code[i] == QLatin1Char('{'))
                ++depth;
            else if (code[i] == QLatin1Char('}') && --depth == 0)
                return i;
        }
        return -1;
    }

    // The items of a brace list as written ("{a, b}": a, b); none for other text.
    static QStringList BraceItems(const QString& text)
    {
        const QString t = text.trimmed();
        if (!t.startsWith(QLatin1Char('{')))
            return {};
        return Arguments(t, 1);
    }

    // The structures defined in `code`, with their members.
    void FindStructs(const QString& code)
    {
        static const QRegularExpression definition(QStringLiteral(R"(\bstruct\s+(\w+)\s*\{)"));
        for (auto it = definition.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype open = m.capturedEnd(0) - 1;
            const qsizetype close = ClosingBrace(code, open);
            if (close < 0)
                continue;
            const QStringList members = Members(code.mid(open + 1, close - open - 1));
            if (!members.isEmpty())
                m_structs[m.captured(1)].push_back(members);
        }
    }

    // Objects and arrays of a known structure given their values where they are
    // declared ("constexpr Role kRoles[] = {{...}, {...}};", "Role r{...};").
    void DeclaredInitializers(const QString& file, const QString& code)
    {
        static const QRegularExpression declaration(QStringLiteral(
            R"((?<![\w:.>])(\w+)\s+(\w+)\s*(\[[^\]]*\])?\s*=?\s*\{)"));
        for (auto it = declaration.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!m_structs.count(m.captured(1)))
                continue;
            const QString list = code.mid(m.capturedEnd(0) - 1);
            if (m.captured(3).isEmpty()) {
                m_initializers[m.captured(1)].push_back({file, BraceItems(list)});
                continue;
            }
            for (const QString& element : BraceItems(list))
                m_initializers[m.captured(1)].push_back({file, BraceItems(element)});
        }
    }

    // Structures given as brace lists to the calls of functions that take them.
    void CallInitializers(const QString& file, const QString& code)
    {
        for (auto it = m_call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto taken = m_structParameters.find(m.captured(1));
            if (taken == m_structParameters.end())
                continue;
            const QStringList args = Arguments(code, m.capturedEnd(0));
            for (const auto& [index, type] : taken->second)
                if (index < args.size() && args[index].startsWith(QLatin1Char('{')))
                    m_initializers[type].push_back({file, BraceItems(args[index])});
        }
    }

    // The values a member of a structure is given wherever one is initialised
    // ("kRoles[i].caption", "info->captionId", "m_question.textId"); none when
    // one of them is not known.
    QList<int> MemberValues(const QString& member, int depth) const
    {
        QList<int> ids;
        for (const auto& [type, layouts] : m_structs) {
            if (layouts.size() != 1)
                continue; // two structures of one name: positions unknown
            const qsizetype index = layouts.front().indexOf(member);
            const auto found = m_initializers.find(type);
            if (index < 0 || found == m_initializers.end())
                continue;
            for (const Initializer& init : found->second) {
                if (index >= init.items.size())
                    continue;
                const QList<int> values = Resolve(init.file, init.items[index], -1, depth + 1);
                if (values.isEmpty())
                    return {};
                ids += values;
            }
        }
        return ids;
    }

    // The values a loop variable takes where `at` lies in the body of its
    // range-for ("for (int id : {kA, kB})", "for (int id : kIds)"); the
    // innermost such loop counts. Nothing when `at` is in no such loop.
    QList<int> LoopValues(const QString& file, const QString& variable, qsizetype at,
                          int depth) const
    {
        const QString& code = m_code.at(file);
        const QRegularExpression loop(
            QStringLiteral(R"(\bfor\s*\([^;(){}]*\b%1\s*:\s*)").arg(variable));
        QList<int> ids;
        for (auto it = loop.globalMatch(code.left(at)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The range, up to the ")" that closes the loop's head.
            const QStringList head = Arguments(code, m.capturedEnd(0));
            if (head.size() != 1)
                continue;
            qsizetype body = m.capturedEnd(0);
            for (int depth = 0; body < code.size(); ++body) {
                const QChar c = code[body];
                if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
                    ++depth;
                else if (c == QLatin1Char(']') || c == QLatin1Char('}'))
                    --depth;
                else if (c == QLatin1Char(')') && depth-- == 0)
                    break;
            }
            while (++body < code.size() && code[body].isSpace())
                ;
            if (body >= code.size())
                continue;
            const qsizetype end = code[body] == QLatin1Char('{')
                                      ? ClosingBrace(code, body)
                                      : code.indexOf(QLatin1Char(';'), body);
            if (end < at)
                continue;
            const QString range = head.front();
            QList<int> values;
            if (range.startsWith(QLatin1Char('{'))) {
                for (const QString& item : BraceItems(range)) {
                    const QList<int> v = Resolve(file, item, -1, depth + 1);
                    if (v.isEmpty()) {
                        values.clear();
                        break;
                    }
                    values += v;
                }
            } else {
                values = ArrayValues(file, range);
            }
            ids = values; // a later head in reach is an inner loop
        }
        return ids;
    }

    // The values a counter takes where `at` lies in the body of its loop
    // ("for (int i = 0; i < 3; ++i)": 0, 1, 2), its bounds numbers or constants;
    // the innermost such loop counts. Nothing when `at` is in no such loop.
    QList<int> CountedValues(const QString& file, const QString& variable, qsizetype at) const
    {
        const QString& code = m_code.at(file);
        const QRegularExpression loop(
            QStringLiteral(R"(\bfor\s*\(\s*(?:int|qint32)\s+%1\s*=\s*(\w+)\s*;\s*%1\s*(<=?)\s*(\w+)\s*;[^;()]*\))")
                .arg(variable));
        QList<int> ids;
        for (auto it = loop.globalMatch(code.left(at)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            qsizetype body = m.capturedEnd(0);
            while (body < code.size() && code[body].isSpace())
                ++body;
            if (body >= code.size())
                continue;
            const qsizetype end = code[body] == QLatin1Char('{')
                                      ? ClosingBrace(code, body)
                                      : code.indexOf(QLatin1Char(';'), body);
            if (end < at)
                continue;
            const QList<int> first = Resolve(file, m.captured(1));
            const QList<int> bound = Resolve(file, m.captured(3));
            if (first.size() != 1 || bound.size() != 1)
                continue;
            const int last = m.captured(2) == QLatin1String("<=") ? bound[0] : bound[0] - 1;
            if (last - first[0] > 100)
                continue; // a count of something else than ids
            QList<int> values;
            for (int v = first[0]; v <= last; ++v)
                values.push_back(v);
            ids = values; // a later head in reach is an inner loop
        }
        return ids;
    }

    struct Initializer
    {
        QString file;      // where it is written: its names are looked up there
        QStringList items; // the values in member order, as written
    };

    const Sources& m_sources;
    std::map<QString, std::vector<QStringList>> m_structs; // by name: the members of each definition
    std::map<QString, std::vector<Initializer>> m_initializers; // by structure name
    std::map<QString, std::map<int, QString>> m_structParameters; // by function: index, structure
    std::map<QString, std::set<int>> m_consumers; // by name: the id arguments

    std::map<QString, std::map<QString, std::set<int>>> m_local; // lambdas, by file
    QRegularExpression m_call;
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
