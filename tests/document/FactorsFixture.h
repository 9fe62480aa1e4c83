#pragma once

#include "standards/CADODatabase.h"
#include "document/CTolvenhartDoc.h"
#include "platform/LanguagePack.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh document with a scripted prompter, the shipped standards database and
// the English texts of the messages.
class FactorsFixture : public ::testing::Test
{
protected:
    static constexpr qint32 kEnglish = 1;

    static void SetUpTestSuite()
    {
        s_db = new CADODatabase;
        ASSERT_TRUE(s_db->Open(
            CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
        auto pack = LanguagePack::open(QStringLiteral(ENGLISH_PACK));
        ASSERT_TRUE(pack.ok());
        LanguagePack::install(std::move(pack.value()));
    }
    static void TearDownTestSuite()
    {
        LanguagePack::uninstall();
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        DocumentServices services;
        services.prompter = &prompter;
        doc = std::make_unique<CTolvenhartDoc>(services);
    }

    // The class id the shipped database gives item `item` of a standard.
    static qint32 ClassOf(qint32 standard, qint32 item) { return standard * 10000 + item; }

    OSoil& AddSoil(const QString& name)
    {
        doc->m_Soils.push_back(std::make_unique<OSoil>());
        doc->m_Soils.back()->Name = name;
        return *doc->m_Soils.back();
    }
    OForce& AddForce(const QString& name, qint32 cls, qint32 x = 0)
    {
        doc->m_Forces.push_back(std::make_unique<OForce>());
        OForce& force = *doc->m_Forces.back();
        force.Name = name;
        force.Class = cls;
        force.X = x;
        return force;
    }
    OPressure& AddPressure(const QString& name, qint32 cls)
    {
        doc->m_Pressures.push_back(std::make_unique<OPressure>());
        doc->m_Pressures.back()->Name = name;
        doc->m_Pressures.back()->Class = cls;
        return *doc->m_Pressures.back();
    }

    static inline CADODatabase* s_db = nullptr;
    ScriptedPrompter prompter;
    std::unique_ptr<CTolvenhartDoc> doc;
};
