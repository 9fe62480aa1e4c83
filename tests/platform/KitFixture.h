#pragma once

#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

// Widget tests of the kit: the test pack is the current pack and every message
// goes to a scripted prompter.
class KitFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto pack = LanguagePack::open(QStringLiteral(TEST_KIT_PACK));
        ASSERT_TRUE(pack.ok());
        LanguagePack::install(std::move(pack.value()));
        QtPrompter::setCurrent(&prompter);
    }
    void TearDown() override
    {
        QtPrompter::setCurrent(nullptr);
        LanguagePack::uninstall();
    }

    ScriptedPrompter prompter;
};
