#include "app/ProgramStartupServices.h"

#include "platform/LanguagePack.h"

bool ProgramStartupServices::loadLanguagePack(const QString& file)
{
    auto pack = LanguagePack::open(file);
    if (!pack)
        return false;
    LanguagePack::install(std::move(pack.value()));
    return true;
}

std::optional<VersionTexts> ProgramStartupServices::languagePackVersion()
{
    const LanguagePack* pack = LanguagePack::current();
    if (!pack)
        return std::nullopt;
    return blockVersion(pack->versionBlock());
}

std::optional<VersionTexts> ProgramStartupServices::programVersion()
{
    // The program's own version is read just before the language pack is loaded.
    m_reachedLanguageStep = true;
    return EngineStartupServices::programVersion();
}
