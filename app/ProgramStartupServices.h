#pragma once

#include "standards/EngineStartupServices.h"

// The start-up services of the program: those of the engine, and the language
// pack, which the program installs and whose version block it reads. It also
// notes whether the start-up reached its language step (a database that is
// there but unreadable stops the start-up before it).
class ProgramStartupServices : public EngineStartupServices
{
public:
    using EngineStartupServices::EngineStartupServices;

    bool loadLanguagePack(const QString& file) override;
    std::optional<VersionTexts> languagePackVersion() override;
    std::optional<VersionTexts> programVersion() override;

    bool reachedLanguageStep() const { return m_reachedLanguageStep; }

private:
    bool m_reachedLanguageStep = false;
};
