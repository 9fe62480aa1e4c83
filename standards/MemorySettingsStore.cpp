/*
 * Keeps each scope as a map from group path to a map of names and values. Every entry point passes
 * the group through normalised() first, so "Language/" and "Language" reach the same entry. A
 * group exists only while it holds a value: remove() drops an emptied one. hasGroup() and
 * childGroups() derive sub-groups from the slash-separated group paths instead of storing them.
 */
#include "standards/MemorySettingsStore.h"

namespace {

QString normalised(const QString& group)
{
    QString g = group;
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

} // namespace

void MemorySettingsStore::set(Scope scope, const QString& group, const QString& name,
                              const QString& value)
{
    Groups& target = scope == Scope::User ? m_user : m_allUsers;
    target[normalised(group)][name] = value;
}

void MemorySettingsStore::remove(Scope scope, const QString& group, const QString& name)
{
    Groups& target = scope == Scope::User ? m_user : m_allUsers;
    auto it = target.find(normalised(group));
    if (it == target.end())
        return;
    it->second.erase(name);
    // Dropping the emptied group keeps hasGroup() false for it afterwards.
    if (it->second.empty())
        target.erase(it);
}

const MemorySettingsStore::Groups& MemorySettingsStore::groups(Scope scope) const
{
    return scope == Scope::User ? m_user : m_allUsers;
}

std::optional<QString> MemorySettingsStore::readString(Scope scope, const QString& group,
                                                       const QString& name) const
{
    const Groups& all = groups(scope);
    auto g = all.find(normalised(group));
    if (g == all.end())
        return std::nullopt;
    auto v = g->second.find(name);
    if (v == g->second.end())
        return std::nullopt;
    return v->second;
}

bool MemorySettingsStore::writeString(Scope scope, const QString& group, const QString& name,
                                      const QString& value)
{
    if (scope != Scope::User)
        return false;
    set(scope, group, name, value);
    return true;
}

bool MemorySettingsStore::hasGroup(Scope scope, const QString& group) const
{
    const QString g = normalised(group);
    // The trailing slash keeps a query for "Lang" from matching a group named "Language".
    const QString prefix = g + QLatin1Char('/');
    for (const auto& [name, values] : groups(scope)) {
        if (name == g || name.startsWith(prefix))
            return true;
    }
    return false;
}

QStringList MemorySettingsStore::childGroups(Scope scope, const QString& group) const
{
    const QString g = normalised(group);
    // An empty group lists the first segment of every stored group. For group "Language" with
    // stored "Language/English/Sub" and "Language/Italiano", the children are English and
    // Italiano, each once and sorted.
    const QString prefix = g.isEmpty() ? QString() : g + QLatin1Char('/');
    QStringList children;
    for (const auto& [name, values] : groups(scope)) {
        if (!name.startsWith(prefix) || name.size() == prefix.size())
            continue;
        const QString child = name.mid(prefix.size()).section(QLatin1Char('/'), 0, 0);
        if (!children.contains(child))
            children.append(child);
    }
    children.sort();
    return children;
}
