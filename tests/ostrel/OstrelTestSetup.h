#pragma once

#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

// The standards database and the Ostrel words that the Ostrel pages read,
// opened for a test suite.
inline void OpenOstrelStandards()
{
    ASSERT_TRUE(g_StandardsDb.Open(
        CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    ScriptedPrompter quiet;
    ASSERT_TRUE(ReadOstrelWordFile(QStringLiteral(OSTREL_WORDS), quiet).ok());
}
