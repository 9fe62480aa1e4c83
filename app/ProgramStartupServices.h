#pragma once

#include "app/StartupServices.h"

// The start-up services the application itself provides: it installs the
// language pack. It also notes whether the start-up reached its language step
// (a database that is there but unreadable stops the start-up before it).
class ProgramStartupServices : public StartupServices
{
public:
    bool loadLanguagePack(const QString& file) override;
    std::optional<VersionTexts> languagePackVersion() override;
    std::optional<VersionTexts> programVersion() override;

    bool reachedLanguageStep() const { return m_reachedLanguageStep; }

private:
    bool m_reachedLanguageStep = false;
};
