#include "standards/EngineStartupServices.h"

#include "standards/CVersionInfo.h"
#include "standards/CatalogueDatabase.h"
#include "standards/LanguageIds.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "standards/VersionStrings.h"
#include "standards/WordFiles.h"

#include "platform/BoundedRead.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::optional<VersionTexts> textsOf(const CVersionInfo& info)
{
    if (!info.m_bValid)
        return std::nullopt;
    return VersionTexts{info.m_strDate, info.m_strVersion, info.aboutLine(),
                        info.m_strLegalCopyright};
}

} // namespace

EngineStartupServices::EngineStartupServices(SettingsStore& store, CADODatabase& database,
                                             Prompter& prompter)
    : m_store(store), m_database(database), m_prompter(prompter)
{
}

void EngineStartupServices::reportFailure(const Error& error)
{
    m_prompter.messageText(error.message, QString(), Prompter::Icon::Error, Prompter::Buttons::Ok);
}

void EngineStartupServices::loadCatalogueFromDatabase()
{
    LoadCatalogueFromDatabase(m_database, g_ProductCatalogue, g_CatalogueSource);
}

std::optional<VersionTexts> EngineStartupServices::programVersion()
{
    CVersionInfo info;
    useProgramVersionFormats(info);
    info.LoadFromModule();
    return textsOf(info);
}

std::optional<VersionTexts> EngineStartupServices::fileVersion(const QString& file)
{
    CVersionInfo info;
    useProgramVersionFormats(info);
    info.LoadFromFile(file);
    return textsOf(info);
}

std::optional<VersionTexts> EngineStartupServices::blockVersion(const QByteArray& json)
{
    CVersionInfo info;
    useProgramVersionFormats(info);
    info.LoadFromBlock(json);
    return textsOf(info);
}

void EngineStartupServices::loadLogo(const QString& file)
{
    g_LogoPicture.clear();
    QFile logo(file);
    if (logo.size() > MaxLogoBytes || !logo.open(QIODevice::ReadOnly))
        return;
    g_LogoPicture = ReadAtMost(logo, MaxLogoBytes).value_or(QByteArray());
}

void EngineStartupServices::readWordFile()
{
    if (const auto read = ReadWordFile(g_WordsFile, m_prompter); !read.ok())
        reportFailure(read.error());
}

void EngineStartupServices::readOstrelWordFile()
{
    if (const auto read = ReadOstrelWordFile(g_OstrelWordsFile, m_prompter); !read.ok())
        reportFailure(read.error());
}

void EngineStartupServices::readAashtoWordFile()
{
    if (const auto read = ReadAashtoWordFile(g_AashtoWordsFile, m_prompter); !read.ok())
        reportFailure(read.error());
}

void EngineStartupServices::loadLanguageIds()
{
    LoadLanguageIds(m_store, m_database);
}

void EngineStartupServices::readInstalledWordFiles(const QString& folder)
{
    struct Installed
    {
        QString* path;
        const char* name;
        void (EngineStartupServices::*read)();
    };
    const Installed files[] = {
        {&g_WordsFile, "Words_English.txt", &EngineStartupServices::readWordFile},
        {&g_OstrelWordsFile, "OstrelWords_English.txt", &EngineStartupServices::readOstrelWordFile},
        {&g_AashtoWordsFile, "AashtoWords_English.txt", &EngineStartupServices::readAashtoWordFile},
    };
    for (const Installed& f : files) {
        const QFileInfo installed(folder + QLatin1Char('/') + QLatin1String(f.name));
        if (!f.path->isEmpty() || !installed.isFile())
            continue;
        *f.path = installed.absoluteFilePath();
        (this->*f.read)();
    }
}
