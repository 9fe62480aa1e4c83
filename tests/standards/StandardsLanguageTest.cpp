#include "standards/CADODatabase.h"
#include "standards/CatalogueDatabase.h"
#include "standards/LanguageCommand.h"
#include "standards/LanguageIds.h"
#include "standards/MemorySettingsStore.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Scope = SettingsStore::Scope;

// A small standards database written for the test: the tables Lingua and
// Geotessili with the columns the program reads.
QString makeDatabase(const QString& dir, const char* sql)
{
    const QString path = dir + "/standards.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return path;
}

const char* const kLanguages = R"sql(
    CREATE TABLE Lingua ("ID Lingua" INTEGER, Descrizione TEXT);
    INSERT INTO Lingua VALUES (1, 'English'), (2, 'Italiano'), (3, 'Lingo''s own');
)sql";

const char* const kProducts = R"sql(
    CREATE TABLE Geotessili (ID INTEGER, Tipo SMALLINT, Costruttore TEXT, Famiglia TEXT,
        Modello TEXT, Ancoraggio SINGLE, "C Sfilamento rr" SINGLE, C1 SINGLE, C2 SINGLE,
        C3 SINGLE, C4 SINGLE, "CS Rottura" SINGLE, "CS Sfilamento" SINGLE, "CS Rott1" SINGLE,
        "CS Sfila1" SINGLE, "CS Rott2" SINGLE, "CS Sfila2" SINGLE, "CS Rott3" SINGLE,
        "CS Sfila3" SINGLE, Resistenza SINGLE, SpostamentoE SINGLE, SpostamentoR SINGLE,
        Rinforzo SMALLINT, "V Sfilamento" SMALLINT, H SINGLE, W SINGLE, S SINGLE, J SINGLE);
    INSERT INTO Geotessili VALUES (10, 3, 'Acme', 'Grid', 'G40', 0.5, 0.8, 0.9, 0.85, 0.7, 0.6,
        1.5, 1.3, 1.51, 1.31, 1.52, 1.32, 1.53, 1.33, 40.0, 0.002, 1.5, 1, 2, 0.2, 0.3, 5.0, 400.0);
    INSERT INTO Geotessili (ID, Tipo, Costruttore, Famiglia, Modello, Resistenza)
        VALUES (11, 1, 'Brix', 'Block', 'B1', NULL);
    INSERT INTO Geotessili (ID, Tipo, Costruttore, Famiglia, Modello) VALUES (12, 4, 'Acme', 'Strip', 'S9');
)sql";

class StandardsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSettingsGlobals();
        g_ProductCatalogue.clear();
        dir = testfiles::outputDir();
    }
    void TearDown() override
    {
        database.Close();
        ResetSettingsGlobals();
        g_ProductCatalogue.clear();
    }
    void open(const char* sql)
    {
        g_DatabasePath = makeDatabase(dir, sql);
        ASSERT_TRUE(database.Open(CADODatabase::BuildConnectionString(g_DatabasePath, QString())));
    }

    QString dir;
    CADODatabase database;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
};

TEST_F(StandardsFixture, CatalogueFromTheDatabase)
{
    open(kProducts);
    ProductCatalogue catalogue;
    catalogue.insert(std::make_unique<Geotessuto>()); // ID 0, not in the table
    QString source = "before";
    ASSERT_EQ(LoadCatalogueFromDatabase(database, catalogue, source), 3);
    EXPECT_EQ(source, g_DatabasePath);
    ASSERT_EQ(catalogue.size(), 4);

    const Geotessuto* g = catalogue.find(10);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Tipo, 3);
    EXPECT_EQ(g->Costruttore, "Acme");
    EXPECT_EQ(g->Modello, "G40");
    EXPECT_FLOAT_EQ(g->CSfilamentoRr, 0.8f);
    EXPECT_FLOAT_EQ(g->CSSfila3, 1.33f);
    EXPECT_FLOAT_EQ(g->SpostamentoE, 0.002f);
    EXPECT_EQ(g->Rinforzo, 1);
    EXPECT_EQ(g->VSfilamento, 2);
    EXPECT_FLOAT_EQ(g->J, 400.0f);
    EXPECT_EQ(g->WorkCSRottura, 0.0f);
    EXPECT_EQ(catalogue.find(11)->Resistenza, 0.0f); // NULL leaves the field 0
    EXPECT_EQ(catalogue.find(12)->Famiglia, "Strip");
}

TEST_F(StandardsFixture, MissingProductTableReadsNothing)
{
    open(kLanguages);
    ProductCatalogue catalogue;
    QString source = "before";
    EXPECT_EQ(LoadCatalogueFromDatabase(database, catalogue, source), 0);
    EXPECT_EQ(source, "before");
    EXPECT_TRUE(catalogue.isEmpty());
}

TEST_F(StandardsFixture, FileOverlappingTheDatabaseProducts)
{
    open(kProducts);
    ProductCatalogue catalogue;
    QString source;
    ASSERT_EQ(LoadCatalogueFromDatabase(database, catalogue, source), 3);

    ProductCatalogue file;
    auto replacement = std::make_unique<Geotessuto>(*catalogue.find(10));
    replacement->Resistenza = 55.0f;
    file.insert(std::move(replacement));
    auto added = std::make_unique<Geotessuto>();
    added->ID = 20;
    added->Modello = "New";
    file.insert(std::move(added));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(file.SaveCatalogue(buffer).ok());
    buffer.seek(0);

    ASSERT_EQ(catalogue.LoadCatalogue(buffer).valueOr(-1), 2);
    ASSERT_EQ(catalogue.size(), 4);
    EXPECT_EQ(catalogue.find(10)->Resistenza, 55.0f);
    EXPECT_EQ(catalogue.find(11)->Costruttore, "Brix");
    EXPECT_EQ(catalogue.find(12)->Modello, "S9");
    EXPECT_EQ(catalogue.find(20)->Modello, "New");
}

TEST_F(StandardsFixture, LanguageIdsByDescription)
{
    open(kLanguages);
    store.set(Scope::User, "Settings", "Language", "Lingo's own");
    store.set(Scope::User, "Language", "Language", "Italiano");
    LoadLanguageIds(store, database);
    EXPECT_EQ(g_ReportLanguageId, 3);
    EXPECT_EQ(g_LanguageId, 2);

    // Not found, or not set: the ids stay.
    store.set(Scope::User, "Settings", "Language", "Klingon");
    store.remove(Scope::User, "Language", "Language");
    LoadLanguageIds(store, database);
    EXPECT_EQ(g_ReportLanguageId, 3);
    EXPECT_EQ(g_LanguageId, 2);
}

// A profile without language entries takes the installed language for the ids
// still unknown, and keeps the ones its entries found.
TEST_F(StandardsFixture, InstalledLanguageFillsOnlyUnknownIds)
{
    open(kLanguages);
    store.set(Scope::User, "Language", "Language", "Italiano");
    LoadLanguageIds(store, database);
    LoadInstalledLanguageIds(database, QStringLiteral("English"));
    EXPECT_EQ(g_ReportLanguageId, 1);
    EXPECT_EQ(g_LanguageId, 2);

    g_ReportLanguageId = 0;
    LoadInstalledLanguageIds(database, QStringLiteral("Klingon"));
    EXPECT_EQ(g_ReportLanguageId, 0);
}

TEST_F(StandardsFixture, LanguageIdsWithoutLanguagesStay)
{
    open("CREATE TABLE Lingua (\"ID Lingua\" INTEGER, Descrizione TEXT);");
    store.set(Scope::User, "Settings", "Language", "English");
    g_ReportLanguageId = 7;
    LoadLanguageIds(store, database);
    EXPECT_EQ(g_ReportLanguageId, 7);
}

QByteArray utf16Lines(int count, const QString& prefix)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (int i = 1; i <= count; ++i) {
        const QString line = prefix + QString::number(i) + "\r\n";
        for (QChar c : line)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    }
    return bytes;
}

TEST_F(StandardsFixture, ChoosingAReportLanguage)
{
    open(kLanguages);
    ASSERT_TRUE(testfiles::writeAll(dir + "/en.txt", utf16Lines(kWordCount, "en ")));
    ASSERT_TRUE(testfiles::writeAll(dir + "/it.txt", utf16Lines(20, "it ")));
    store.set(Scope::AllUsers, "Language/English", "Report", dir + "/en.docx");
    store.set(Scope::AllUsers, "Language/English", "Words", dir + "/en.txt");
    store.set(Scope::AllUsers, "Language/Italiano", "Words", dir + "/it.txt");
    store.set(Scope::User, "Language", "Language", "English");

    LanguageCommand command(store, database, prompter);
    ASSERT_EQ(command.installedLanguages(), (QStringList{"English", "Italiano"}));

    ASSERT_TRUE(command.choose("English"));
    EXPECT_EQ(store.readString(Scope::User, "Settings", "Language"), "English");
    EXPECT_EQ(store.readString(Scope::User, "Settings", "Report"), dir + "/en.docx");
    EXPECT_EQ(g_ReportFile, dir + "/en.docx");
    EXPECT_EQ(g_WordsFile, dir + "/en.txt");
    EXPECT_EQ(g_Words.word(47), "en 47");
    EXPECT_EQ(g_ReportLanguageId, 1);
    EXPECT_EQ(g_LanguageId, 1);

    // A language without a template: an empty text; its shorter word file keeps
    // the previous language's words beyond its last line.
    ASSERT_TRUE(command.choose("Italiano"));
    EXPECT_EQ(store.readString(Scope::User, "Settings", "Report"), "");
    EXPECT_TRUE(g_ReportFile.isEmpty());
    EXPECT_EQ(g_Words.word(20), "it 20");
    EXPECT_EQ(g_Words.word(21), "en 21");
    EXPECT_EQ(g_ReportLanguageId, 2);
    EXPECT_EQ(g_LanguageName, "Italiano");

    EXPECT_FALSE(command.choose("Klingon"));
    EXPECT_EQ(g_ReportLanguageId, 2);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(StandardsFixture, NoLanguageGroupMeansNoCommand)
{
    LanguageCommand command(store, database, prompter);
    EXPECT_EQ(command.installedLanguages(), std::nullopt);
}

} // namespace
