#include "standards/ProductCatalogue.h"
#include "standards/CatalogueCommands.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<Geotessuto> product(qint32 id, const QString& maker, const QString& family,
                                    const QString& model)
{
    auto g = std::make_unique<Geotessuto>();
    g->ID = id;
    g->Tipo = 3;
    g->Costruttore = maker;
    g->Famiglia = family;
    g->Modello = model;
    return g;
}

// The product of the golden record below.
std::unique_ptr<Geotessuto> goldenProduct()
{
    auto g = product(7, "Acme", "Grid", "G40");
    g->Ancoraggio = 1.0f;
    g->Resistenza = 40.0f;
    g->Rinforzo = 1;
    g->VSfilamento = 2;
    g->WorkCSSfila3 = 0.5f;
    return g;
}

const char* const kGoldenFile = "01 00 00 00"                         // count
                                "00 00 07 00 00 00 03 00"             // schema, ID, Tipo
                                "ff fe ff 04 41 00 63 00 6d 00 65 00" // "Acme"
                                "ff fe ff 04 47 00 72 00 69 00 64 00" // "Grid"
                                "ff fe ff 03 47 00 34 00 30 00"       // "G40"
                                "00 00 80 3f"                         // Ancoraggio 1.0
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                "00 00 00 00 00 00 00 00 00 00 00 00" // 13 coefficients
                                "00 00 20 42"                         // Resistenza 40.0
                                "00 00 00 00 00 00 00 00"             // SpostamentoE, R
                                "01 00 02 00"                         // Rinforzo, VSfilamento
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                "00 00 00 00"  // H, W, S, J, 7 Work
                                "00 00 00 3f"; // WorkCSSfila3 0.5

QByteArray saved(const ProductCatalogue& catalogue)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(catalogue.SaveCatalogue(buffer).ok());
    buffer.close();
    return bytes;
}

Result<int> load(ProductCatalogue& catalogue, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return catalogue.LoadCatalogue(buffer);
}

TEST(ProductCatalogueFile, OneRecordGoldenBytes)
{
    ProductCatalogue catalogue;
    catalogue.insert(goldenProduct());
    const QByteArray bytes = saved(catalogue);
    EXPECT_EQ(testfiles::toHex(bytes), testfiles::toHex(testfiles::fromHex(kGoldenFile)));

    ProductCatalogue read;
    ASSERT_EQ(load(read, bytes).valueOr(-1), 1);
    ASSERT_NE(read.find(7), nullptr);
    EXPECT_TRUE(*read.find(7) == *goldenProduct());
}

TEST(ProductCatalogueFile, TextLengthPrefixes)
{
    struct Case
    {
        int length;
        const char* prefix; // the manufacturer text's marker and length
    };
    for (const Case c : {Case{254, "ff fe ff fe"}, Case{255, "ff fe ff ff ff 00"},
                         Case{300, "ff fe ff ff 2c 01"}}) {
        SCOPED_TRACE(c.length);
        ProductCatalogue catalogue;
        catalogue.insert(product(1, QString(c.length, QLatin1Char('A')), "", ""));
        const QByteArray bytes = saved(catalogue);
        const QByteArray prefix = testfiles::fromHex(c.prefix);
        EXPECT_EQ(testfiles::toHex(bytes.mid(12, prefix.size())), testfiles::toHex(prefix));
        EXPECT_EQ(bytes.mid(12 + prefix.size(), 4), QByteArray("A\0A\0", 4));

        ProductCatalogue read;
        ASSERT_TRUE(load(read, bytes).ok());
        EXPECT_EQ(read.find(1)->Costruttore.size(), c.length);
    }
}

TEST(ProductCatalogueFile, RoundTripThroughAFile)
{
    ProductCatalogue catalogue;
    for (qint32 id : {-5, 0, 3, 1000000}) {
        auto g = product(id, QStringLiteral("Maker %1").arg(id), "Family ü", "Model");
        g->Tipo = static_cast<qint16>(-id % 30000);
        g->C3 = 0.1f * static_cast<float>(id);
        g->SpostamentoE = 1e-6f;
        g->VSfilamento = -1;
        g->J = 1234.5f;
        g->WorkCSRott2 = 1.25f;
        catalogue.insert(std::move(g));
    }
    const QString path = testfiles::outputDir() + "/products.rnf";
    ASSERT_TRUE(catalogue.saveFile(path).ok());

    ProductCatalogue read;
    ASSERT_EQ(read.loadFile(path).valueOr(-1), 4);
    ASSERT_EQ(read.size(), 4);
    for (const auto& [id, g] : catalogue.products())
        EXPECT_TRUE(*read.find(id) == *g) << "product " << id;
    EXPECT_EQ(testfiles::readAll(path), saved(read));
}

TEST(ProductCatalogueFile, EmptyCatalogueIsTheFourByteFile)
{
    const QString path = testfiles::outputDir() + "/empty.rnf";
    ASSERT_TRUE(ProductCatalogue().saveFile(path).ok());
    EXPECT_EQ(testfiles::toHex(testfiles::readAll(path)), "00 00 00 00");

    ProductCatalogue catalogue;
    catalogue.insert(product(1, "A", "B", "C"));
    ASSERT_EQ(catalogue.loadFile(path).valueOr(-1), 0);
    EXPECT_EQ(catalogue.size(), 1);
}

// Every damaged form of the golden file is refused and merges nothing.
TEST(ProductCatalogueFile, DamagedFilesLeaveTheCatalogueUnchanged)
{
    const QByteArray good = testfiles::fromHex(kGoldenFile);
    std::vector<std::pair<std::string, QByteArray>> damaged;
    for (qsizetype n = 0; n < good.size(); ++n)
        damaged.emplace_back("truncated to " + std::to_string(n), good.left(n));
    damaged.emplace_back("one byte too many", good + QByteArray(1, '\0'));
    damaged.emplace_back("a second record cut short", good + good.mid(4, 20));
    QByteArray bigCount = good;
    bigCount[0] = '\x02';
    damaged.emplace_back("count 2, one record", bigCount);
    QByteArray hugeCount = good;
    hugeCount.replace(0, 4, testfiles::fromHex("ff ff ff 7f"));
    damaged.emplace_back("count 2^31-1", hugeCount);
    QByteArray negative = good;
    negative.replace(0, 4, testfiles::fromHex("ff ff ff ff"));
    damaged.emplace_back("count -1", negative);
    QByteArray longText = good;
    longText[15] = '\x7f'; // "Acme" claims 127 characters
    damaged.emplace_back("text longer than the file", longText);

    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        ProductCatalogue catalogue;
        catalogue.insert(product(7, "Old", "Old", "Old"));
        catalogue.insert(product(8, "Kept", "Kept", "Kept"));
        const Result<int> result = load(catalogue, bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.error().code == Error::Truncated ||
                    result.error().code == Error::BadFormat);
        EXPECT_FALSE(result.error().message.isEmpty());
        ASSERT_EQ(catalogue.size(), 2);
        EXPECT_EQ(catalogue.find(7)->Costruttore, "Old");
    }
}

TEST(ProductCatalogueFile, FileOverlappingTheDatabaseReplacesOnlyItsIds)
{
    ProductCatalogue fromDatabase;
    for (qint32 id : {1, 2, 3})
        fromDatabase.insert(product(id, "Db", "Db", QStringLiteral("Db %1").arg(id)));
    Geotessuto* second = fromDatabase.find(2);

    ProductCatalogue file;
    file.insert(product(2, "File", "File", "File 2"));
    file.insert(product(4, "File", "File", "File 4"));
    ASSERT_EQ(load(fromDatabase, saved(file)).valueOr(-1), 2);

    ASSERT_EQ(fromDatabase.size(), 4);
    EXPECT_EQ(fromDatabase.find(1)->Modello, "Db 1");
    EXPECT_EQ(fromDatabase.find(2)->Modello, "File 2");
    EXPECT_EQ(fromDatabase.find(3)->Modello, "Db 3");
    EXPECT_EQ(fromDatabase.find(4)->Modello, "File 4");
    // Replaced in place: a pointer held elsewhere sees the new values.
    EXPECT_EQ(second, fromDatabase.find(2));
}

TEST(ProductCatalogue, FindGeotessutoIgnoresCaseAndTakesTheLowestId)
{
    ProductCatalogue catalogue;
    catalogue.insert(product(9, "Acme", "Grid", "G40"));
    catalogue.insert(product(4, "ACME", "grid", "g40"));
    catalogue.insert(product(5, "Acme", "", "Strip"));

    ASSERT_NE(catalogue.FindGeotessuto("acme", "GRID", "G40"), nullptr);
    EXPECT_EQ(catalogue.FindGeotessuto("acme", "GRID", "G40")->ID, 4);
    ASSERT_NE(catalogue.FindGeotessuto("Acme", "", "strip"), nullptr);
    EXPECT_EQ(catalogue.FindGeotessuto("Acme", "", "strip")->ID, 5);
    EXPECT_EQ(catalogue.FindGeotessuto("Acme", "", "G40"), nullptr);
    EXPECT_EQ(catalogue.FindGeotessuto("Acme", "Grid", ""), nullptr);
}

TEST(ProductCatalogue, ChoiceLists)
{
    ProductCatalogue catalogue;
    catalogue.insert(product(1, "Acme", "Grid", "G40"));
    catalogue.insert(product(2, "ACME", "Strip", "S1"));
    catalogue.insert(product(3, "Acme", "Grid", "G40"));
    catalogue.insert(product(4, "Brix", "Mesh", "M"));

    EXPECT_EQ(catalogue.producers(), (QStringList{"Acme", "Brix"}));
    EXPECT_EQ(catalogue.families("Acme"), (QStringList{"Grid"}));
    const auto models = catalogue.models("Acme", "Grid");
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0], std::make_pair(QString("G40"), qint32(1)));
    EXPECT_EQ(models[1], std::make_pair(QString("G40"), qint32(3)));
}

TEST(ProductCatalogueFile, SaveIntoAMissingFolderFailsAndLeavesNothing)
{
    const QString path = testfiles::outputDir() + "/no such folder/products.rnf";
    const Result<void> result = ProductCatalogue().saveFile(path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, Error::Io);
    EXPECT_FALSE(QFile::exists(path));
}

// A save that fails part-way (here: the file-size limit of the process, which
// binds root as well) leaves the catalogue file that was there untouched.
TEST(ProductCatalogueFile, FailedSaveKeepsTheOldFile)
{
    const QString dir = testfiles::outputDir();
    const QString path = dir + "/products.rnf";
    ProductCatalogue small;
    small.insert(goldenProduct());
    ASSERT_TRUE(small.saveFile(path).ok());
    const QByteArray before = testfiles::readAll(path);

    ProductCatalogue large;
    for (qint32 id = 0; id < 2000; ++id)
        large.insert(product(id, QString(100, QLatin1Char('m')), "Family", "Model"));

    struct rlimit saved
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const Result<void> result = large.saveFile(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, Error::Io);
    EXPECT_EQ(testfiles::readAll(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"products.rnf"});
}

// A device that takes a few bytes and then refuses, like a full disk.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

TEST(ProductCatalogueFile, WriteFailureIsReportedNotSuccess)
{
    ProductCatalogue catalogue;
    catalogue.insert(goldenProduct());
    FullDevice device(10);
    const Result<void> result = catalogue.SaveCatalogue(device);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, Error::Io);
}

class CatalogueCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        catalogue.insert(product(1, "Acme", "Grid", "G40"));
        catalogue.find(1)->Resistenza = 40.0f;
        catalogue.insert(product(2, "Acme", "Grid", "G60"));
        source = "standards.sqlite";
    }

    ProductCatalogue catalogue;
    QString source;
    ScriptedPrompter prompter;
    CatalogueCommands commands{catalogue, source, prompter};
};

TEST_F(CatalogueCommandsTest, DefaultNames)
{
    EXPECT_EQ(CatalogueCommands::defaultOpenName("/home/ann/work"), "/home/ann/work.rnf");
    EXPECT_EQ(CatalogueCommands::defaultOpenName("/home/ann/site.v2/work"), "/home/ann/site.rnf");
    EXPECT_EQ(CatalogueCommands::defaultSaveName("/home/ann/work"),
              "/home/ann/work/Tolvenhart.rnf");
}

TEST_F(CatalogueCommandsTest, SaveThenOpenSetsTheSource)
{
    const QString path = testfiles::outputDir() + "/saved.rnf";
    ASSERT_TRUE(testfiles::writeAll(path, "old contents"));
    prompter.answerFile(path);
    ASSERT_TRUE(commands.OnSaveCatalogue("/tmp"));
    EXPECT_EQ(source, path);
    EXPECT_EQ(testfiles::readAll(path), saved(catalogue));

    catalogue.find(1)->Resistenza = 99.0f;
    source.clear();
    prompter.answerFile(path);
    ASSERT_TRUE(commands.OnOpenCatalogue("/tmp"));
    EXPECT_EQ(source, path);
    EXPECT_EQ(catalogue.find(1)->Resistenza, 40.0f);
    EXPECT_TRUE(prompter.messageIds().empty());
}

TEST_F(CatalogueCommandsTest, OpeningADamagedFileReportsAndKeepsEverything)
{
    const QString path = testfiles::outputDir() + "/damaged.rnf";
    ASSERT_TRUE(testfiles::writeAll(path, testfiles::fromHex(kGoldenFile).left(40)));
    prompter.answerFile(path);
    EXPECT_FALSE(commands.OnOpenCatalogue("/tmp"));
    EXPECT_EQ(source, "standards.sqlite");
    EXPECT_EQ(catalogue.size(), 2);
    EXPECT_EQ(prompter.messageIds().size(), 1u);
}

TEST_F(CatalogueCommandsTest, CancelledDialogsDoNothing)
{
    EXPECT_FALSE(commands.OnOpenCatalogue("/tmp"));
    EXPECT_FALSE(commands.OnSaveCatalogue("/tmp"));
    EXPECT_EQ(source, "standards.sqlite");
}

TEST_F(CatalogueCommandsTest, EditCancelRestoresAndOkKeeps)
{
    auto editAndEnd = [this](bool ok) {
        return [this, ok] {
            catalogue.find(1)->Resistenza = 55.0f;
            catalogue.find(2)->Modello = "renamed";
            return ok;
        };
    };
    EXPECT_EQ(commands.OnEditCatalogue(editAndEnd(false)), CatalogueCommands::EditEnd::Restored);
    EXPECT_EQ(catalogue.find(1)->Resistenza, 40.0f);
    EXPECT_EQ(catalogue.find(2)->Modello, "G60");

    EXPECT_EQ(commands.OnEditCatalogue(editAndEnd(true)), CatalogueCommands::EditEnd::Accepted);
    EXPECT_EQ(catalogue.find(1)->Resistenza, 55.0f);
    EXPECT_EQ(catalogue.find(2)->Modello, "renamed");
}

} // namespace
