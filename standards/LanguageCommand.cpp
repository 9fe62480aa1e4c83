#include "standards/LanguageCommand.h"

#include "standards/LanguageIds.h"
#include "standards/Settings.h"
#include "standards/SettingsStore.h"
#include "standards/WordFiles.h"
#include "platform/Prompter.h"

namespace {
using Scope = SettingsStore::Scope;
} // namespace

LanguageCommand::LanguageCommand(SettingsStore& store, CADODatabase& database, Prompter& prompter)
    : m_store(store), m_database(database), m_prompter(prompter)
{
}

std::optional<QStringList> LanguageCommand::installedLanguages() const
{
    const QString group = registryKeyToGroup(g_LanguageKey);
    if (!m_store.hasGroup(Scope::AllUsers, group))
        return std::nullopt;
    return m_store.childGroups(Scope::AllUsers, group);
}

bool LanguageCommand::choose(const QString& language)
{
    const QString languageGroup = registryKeyToGroup(g_LanguageKey);
    // A name holding the group separator would address another group.
    if (language.isEmpty() || language.contains(QLatin1Char('/')) ||
        !m_store.childGroups(Scope::AllUsers, languageGroup).contains(language))
        return false;
    const QString group = languageGroup + QLatin1Char('/') + language;
    const QString settings = profileSectionToGroup(QStringLiteral("Gravolux\\Settings"));

    const QString report =
        m_store.readString(Scope::AllUsers, group, QStringLiteral("Report")).value_or(QString());
    const QString words =
        m_store.readString(Scope::AllUsers, group, QStringLiteral("Words")).value_or(QString());
    m_store.writeString(Scope::User, settings, QStringLiteral("Language"), language);
    m_store.writeString(Scope::User, settings, QStringLiteral("Report"), report);
    m_store.writeString(Scope::User, settings, QStringLiteral("Words"), words);
    g_LanguageName = language;
    g_ReportFile = report;
    g_WordsFile = words;

    if (!g_WordsFile.isEmpty()) {
        const Result<WordFileOutcome> read = ReadWordFile(g_WordsFile, m_prompter);
        if (!read.ok())
            m_prompter.messageText(read.error().message, QString(), Prompter::Icon::Error,
                                   Prompter::Buttons::Ok);
    }
    LoadLanguageIds(m_store, m_database);
    return true;
}
