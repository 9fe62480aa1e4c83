#include "document/CTolvenhartDoc.h"
#include "document/files/CompoundProjectArchive.h"
#include "model/FieldRanges.h"
#include "model/ModelClasses.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OForce.h"
#include "model/OGabionWall.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/TagWriter.h"
#include "platform/Archive.h"
#include "platform/storage/CompoundFile.h"
#include "standards/ProductCatalogue.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderRights.h"
#include "tests/support/NeededTool.h"
#include "tests/support/RangeEnds.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/TestFiles.h"
#include "view/StateView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cctype>
#include <cstring>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A document with its views, which go before it does.
struct Project
{
    std::unique_ptr<CTolvenhartDoc> doc;
    std::vector<std::unique_ptr<StateView>> views;

    explicit Project(const DocumentServices& services)
        : doc(std::make_unique<CTolvenhartDoc>(services))
    {
        views.push_back(std::make_unique<StateView>(*doc, true));
    }
    ~Project() { views.clear(); }
    ViewState& view(std::size_t i) { return views.at(i)->State(); }
};

class ProjectFileTest : public ::testing::Test
{
protected:
    ProjectFileTest()
    {
        FillTestCatalogue(g_ProductCatalogue);
        services.prompter = &prompter;
        services.products = &g_ProductCatalogue;
        services.loadOstrelFacing = LoadTestFacing;
        // The class ids of a standard are not stored in project files but read
        // from the standards database on opening: here a database that knows
        // what the project texts of the tests said.
        services.loadStandardClasses = [this](CTolvenhartDoc& doc) {
            auto known = standardClasses.find(doc.m_nStandardId);
            if (known == standardClasses.end())
                standardClasses.emplace(doc.m_nStandardId, doc.m_TypeClass);
            else
                doc.m_TypeClass = known->second;
        };
        services.openAnotherView = [this](CTolvenhartDoc& doc) {
            for (auto& project : projects)
                if (project->doc.get() == &doc) {
                    project->views.push_back(std::make_unique<StateView>(doc, true));
                    return true;
                }
            return false;
        };
    }
    ~ProjectFileTest() override
    {
        projects.clear();
        g_ProductCatalogue.clear();
    }

    // A new project read from `path` (text or project file); null when it did not open.
    Project* Open(const QString& path)
    {
        projects.push_back(std::make_unique<Project>(services));
        if (!projects.back()->doc->OnOpenDocument(path)) {
            projects.pop_back();
            return nullptr;
        }
        return projects.back().get();
    }
    QString Path(const QString& name) const { return QDir(dir).filePath(name); }
    QString Sample(const QString& name) const
    {
        return testfiles::dataPath(QStringLiteral("document/") + name);
    }
    QByteArray ExportText(Project& project, const QString& name)
    {
        const QString path = Path(name);
        EXPECT_TRUE(project.doc->WriteTextFile(path).ok());
        return testfiles::readAll(path);
    }
    // The messages shown so far, one a line.
    QString Messages() const
    {
        QStringList texts;
        for (const auto& call : prompter.calls())
            texts << call.text;
        return texts.join(QLatin1Char('\n'));
    }

    ScriptedPrompter prompter;
    DocumentServices services;
    std::map<int, std::array<qint32, 12>> standardClasses;
    std::vector<std::unique_ptr<Project>> projects;
    QString dir = testfiles::outputDir();
};

// A sample's text with its view part replaced by `views` view records.
QByteArray WithViews(const QByteArray& sample, const std::vector<const ViewState*>& views)
{
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(sample.constData() + 2),
                                      (sample.size() - 2) / 2);
    text = text.left(text.indexOf(QStringLiteral("@NVIEWS")));
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::Append);
    TagWriter out(buffer);
    out.Write(QByteArray("@NVIEWS\t") + QByteArray::number(int(views.size())) + "\r\n");
    for (const ViewState* view : views)
        view->WriteText(out);
    return bytes;
}

class SampleRoundTrip : public ProjectFileTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SampleRoundTrip, TextThroughTheProjectFileExportsTheSameText)
{
    const QString name = QString::fromLatin1(GetParam());
    Project* fromText = Open(Sample(name));
    ASSERT_NE(fromText, nullptr) << qPrintable(Messages());
    standardClasses.emplace(fromText->doc->m_nStandardId, fromText->doc->m_TypeClass);
    const QByteArray first = ExportText(*fromText, QStringLiteral("first.txt"));

    const QString grx = Path(QStringLiteral("saved.grx"));
    ASSERT_TRUE(fromText->doc->OnSaveDocument(grx)) << qPrintable(Messages());
    Project* reopened = Open(grx);
    ASSERT_NE(reopened, nullptr) << qPrintable(Messages());
    EXPECT_FALSE(reopened->doc->IsModified());
    EXPECT_EQ(reopened->doc->GetPathName(), grx);
    EXPECT_EQ(ExportText(*reopened, QStringLiteral("second.txt")), first);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRoundTrip,
                         ::testing::Values("block.txt", "gabion.txt", "ostrel.txt", "slope.txt",
                                           "rebuild/crossing.txt"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(ProjectFileTest, ViewsAndTheirSetUpComeBackFromTheProjectFile)
{
    ViewState wallCheck;
    wallCheck.m_strViewName = QStringLiteral("Wall check");
    wallCheck.m_bBlockTable = true;
    wallCheck.m_bSoilTable = false;
    OSearch& s = *wallCheck.m_Search;
    s.BlockWallName = QStringLiteral("B1");
    s.CombinationName = QStringLiteral("A1+M1+R1");
    s.Params.Kind = SearchParameters::KindBlockWallCheck;
    s.Params.DisplacementIncrement = 0.05f;
    s.Params.FixedDisplacement = 0.02f;
    ViewState global;
    global.m_strViewName = QStringLiteral("Global");
    global.m_Search->Params.Kind = SearchParameters::KindGlobalStability;
    global.m_Search->SearchPoints.push_back(std::make_unique<OPoint>(-50000, 10000, INT_MIN, 0));
    global.m_Search->SearchPoints.push_back(std::make_unique<OPoint>(80000, 30000, INT_MIN, 0));
    ViewState aashto;
    aashto.m_Search->Params.Kind = SearchParameters::KindAashtoCheck;
    aashto.m_Search->AashtoWallName = QStringLiteral("B2");

    const QString text = Path(QStringLiteral("views.txt"));
    testfiles::writeAll(text, WithViews(testfiles::readAll(Sample(QStringLiteral("block.txt"))),
                                        {&wallCheck, &global, &aashto}));
    Project* fromText = Open(text);
    ASSERT_NE(fromText, nullptr) << qPrintable(Messages());
    standardClasses.emplace(fromText->doc->m_nStandardId, fromText->doc->m_TypeClass);
    ASSERT_EQ(fromText->views.size(), 3u);
    const QByteArray first = ExportText(*fromText, QStringLiteral("first.txt"));
    fromText->view(1).m_nZoom = 75;
    fromText->views[1]->SetFrameTitle(QStringLiteral("block:2"));

    const QString grx = Path(QStringLiteral("views.grx"));
    ASSERT_TRUE(fromText->doc->OnSaveDocument(grx)) << qPrintable(Messages());
    Project* reopened = Open(grx);
    ASSERT_NE(reopened, nullptr) << qPrintable(Messages());
    ASSERT_EQ(reopened->views.size(), 3u);
    EXPECT_EQ(ExportText(*reopened, QStringLiteral("second.txt")), first);
    EXPECT_EQ(reopened->view(1).m_nZoom, 75);
    EXPECT_EQ(reopened->views[1]->FrameTitle(), QStringLiteral("block:2"));
    EXPECT_TRUE(reopened->view(0).m_bLayoutLoaded);
    OSearch& loaded = *reopened->view(0).m_Search;
    EXPECT_EQ(loaded.Params.FixedDisplacement, 0.02f);
    EXPECT_EQ(loaded.BlockWall.get(), reopened->doc->FindBlockWall(QStringLiteral("B1")));
    EXPECT_NE(loaded.BlockWall.get(), nullptr);
    EXPECT_NE(reopened->view(2).m_Search->Aashto, nullptr);
}

// --- the document record

// The bytes of a project file whose "Contents" stream is `contents`, with
// further root entries.
QByteArray ProjectFile(const QByteArray& contents, std::vector<StorageEntry> more = {})
{
    StorageEntry root;
    root.IsStorage = true;
    StorageEntry stream;
    stream.Name = QStringLiteral("Contents");
    stream.Data = contents;
    root.Children.push_back(stream);
    for (StorageEntry& entry : more)
        root.Children.push_back(std::move(entry));
    return CompoundFile::Write(root).value();
}

QByteArray ContentsOf(const QString& path)
{
    const StorageEntry root = CompoundFile::Read(testfiles::readAll(path)).value();
    const StorageEntry* contents = root.Child(QStringLiteral("Contents"));
    return contents ? contents->Data : QByteArray();
}

// A document record of an older schema: the items it had, empty lists, no
// embedded objects; views only with `views` set (as the store-views flag says).
QByteArray OlderRecord(quint16 schema, qint32 storeViews)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    ar.writeWord(schema);
    ar.writeString(QStringLiteral("Old project"));
    if (schema >= 1)
        ar.writeString(QStringLiteral("Section 1"));
    if (schema >= 2)
        ar.writeDate(ArchiveDate{0, 45000.0});
    ar.writeString(QStringLiteral("Site"));
    ar.writeString(QStringLiteral("File"));
    ar.writeInt32(0);          // mirrored
    ar.writeInt32(2);          // units
    ar.writeInt32(storeViews); // store views
    ar.writeFloat(0.1f);
    ar.writeFloat(0.05f);
    ar.writeFloat(0.0f);
    if (schema >= 3) {
        ar.writeInt32(4);
        ar.writeInt32(9);
    }
    if (schema >= 4)
        for (int i = 0; i < 4; ++i)
            ar.writeInt32(0);
    if (schema >= 5)
        ar.writeInt32(0);
    if (schema >= 7)
        ar.writeInt32(1);
    const int lists = 6 + (schema >= 6 ? 1 : 0) + (schema >= 8 ? 1 : 0);
    for (int i = 0; i < lists; ++i)
        ar.writeCount(0);
    ar.writeDWord(0);
    return bytes;
}

struct SchemaCase
{
    const char* name;
    quint16 schema;
    bool hasSection, hasDate, hasStandard, hasChecksOff, hasWallsOff, hasCritical;
};

class OlderSchema : public ProjectFileTest, public ::testing::WithParamInterface<SchemaCase>
{
};

TEST_P(OlderSchema, ItemsTheSchemaLacksKeepTheirDefaults)
{
    const SchemaCase& c = GetParam();
    const QString path = Path(QStringLiteral("old.grx"));
    testfiles::writeAll(path, ProjectFile(OlderRecord(c.schema, 0)));
    Project* project = Open(path);
    ASSERT_NE(project, nullptr) << qPrintable(Messages());
    const CTolvenhartDoc& doc = *project->doc;
    EXPECT_EQ(doc.m_strProject, QStringLiteral("Old project"));
    EXPECT_EQ(doc.m_strSection, c.hasSection ? QStringLiteral("Section 1") : QString());
    EXPECT_EQ(doc.m_Date.Value == QDate(1899, 12, 30).addDays(45000), c.hasDate);
    EXPECT_EQ(doc.m_nStandardId, c.hasStandard ? 4 : 0);
    EXPECT_EQ(doc.m_bCheckWall, c.hasChecksOff ? 0 : 1);
    EXPECT_EQ(doc.m_bWallsInSection, c.hasWallsOff ? 0 : 1);
    EXPECT_EQ(doc.m_bCriticalAcceleration, c.hasCritical ? 1 : 0);
    EXPECT_EQ(doc.m_nUnitSystem, kUnitsTonne);
    EXPECT_EQ(project->views.size(), 1u);
    EXPECT_FALSE(project->view(0).m_bLayoutLoaded);
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, OlderSchema,
    ::testing::Values(SchemaCase{"schema0", 0, false, false, false, false, false, false},
                      SchemaCase{"schema2", 2, true, true, false, false, false, false},
                      SchemaCase{"schema4", 4, true, true, true, true, false, false},
                      SchemaCase{"schema6", 6, true, true, true, true, true, false},
                      SchemaCase{"schema8", 8, true, true, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase
{
    const char* name;
    QByteArray file;
    const char* says;
};

class RefusedFile : public ProjectFileTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedFile, OpensWithAClearMessageAndNoDocument)
{
    const QString path = Path(QStringLiteral("refused.grx"));
    testfiles::writeAll(path, GetParam().file);
    EXPECT_EQ(Open(path), nullptr);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains(path)) << qPrintable(Messages());
    EXPECT_TRUE(prompter.calls()[0].text.contains(QString::fromLatin1(GetParam().says)))
        << qPrintable(Messages());
    EXPECT_EQ(prompter.calls()[0].icon, Prompter::Icon::Error);
}

QByteArray WithEmbeddedItems()
{
    QByteArray record = OlderRecord(8, 0);
    record[record.size() - 4] = 1;
    return ProjectFile(record);
}

QByteArray WithoutContents()
{
    StorageEntry root;
    root.IsStorage = true;
    StorageEntry stream;
    stream.Name = QStringLiteral("Inhalt");
    stream.Data = OlderRecord(8, 0);
    root.Children.push_back(stream);
    return CompoundFile::Write(root).value();
}

QByteArray NewerSchema()
{
    QByteArray record = OlderRecord(8, 0);
    record[0] = 9;
    return ProjectFile(record);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(
        RefusedCase{"newer_schema", NewerSchema(), "newer program"},
        RefusedCase{"embedded_object", WithEmbeddedItems(), "embedded object"},
        RefusedCase{"no_contents", WithoutContents(), "Contents"},
        RefusedCase{"not_compound", QByteArray("@Project\tplain text"), "not a project file"},
        RefusedCase{"empty", QByteArray(), "not a project file"},
        RefusedCase{"views_count_beyond_file",
                    ProjectFile(OlderRecord(8, 1) + QByteArray("\x01\x00\xff\x00\x00\x00", 6)),
                    "views"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFileTest, SoilLinksSurviveDeletionAndRenumbering)
{
    Project* project = Open(Sample(QStringLiteral("block.txt")));
    ASSERT_NE(project, nullptr);
    CTolvenhartDoc& doc = *project->doc;
    ASSERT_GE(doc.m_Soils.size(), 3u);
    OBlock& block = *doc.m_BlockWalls.front();
    const QString foundation = block.FoundationSoil ? block.FoundationSoil->Name : QString();
    ASSERT_FALSE(foundation.isEmpty());
    block.CageFillSoil = doc.BedrockSoil();
    // The first soil goes: the others move up a number.
    for (auto& b : doc.m_BlockWalls)
        for (auto* link : {&b->BackfillSoil, &b->CoverSoil, &b->EmbankmentSoil})
            if (link->get() == doc.m_Soils.front().get())
                *link = nullptr;
    doc.m_Soils.erase(doc.m_Soils.begin());
    const QString grx = Path(QStringLiteral("renumbered.grx"));
    ASSERT_TRUE(doc.OnSaveDocument(grx)) << qPrintable(Messages());

    Project* reopened = Open(grx);
    ASSERT_NE(reopened, nullptr) << qPrintable(Messages());
    const OBlock& loaded = *reopened->doc->m_BlockWalls.front();
    ASSERT_NE(loaded.FoundationSoil.get(), nullptr);
    EXPECT_EQ(loaded.FoundationSoil->Name, foundation);
    EXPECT_EQ(loaded.CageFillSoil.get(), reopened->doc->BedrockSoil());
    for (const auto& stratum : reopened->doc->m_Strata) {
        if (stratum->Soil) {
            EXPECT_NE(stratum->Soil->Name, QString());
        }
    }
}

// --- compound file seen from outside

TEST_F(ProjectFileTest, AnIndependentReaderListsContentsAndKeptStorages)
{
    const QString python = QStringLiteral(DEBIAN_PYTHON);
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import olefile")});
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        SKIP_WITHOUT_TOOL("python3-olefile");

    StorageEntry item;
    item.Name = QStringLiteral("Embedding 1");
    item.IsStorage = true;
    StorageEntry native;
    native.Name = QStringLiteral("CONTENTS");
    native.Data = QByteArray(5000, '\x5a');
    item.Children.push_back(native);
    const QString original = Path(QStringLiteral("with-item.grx"));
    testfiles::writeAll(original, ProjectFile(OlderRecord(8, 0), {item}));
    Project* project = Open(original);
    ASSERT_NE(project, nullptr) << qPrintable(Messages());
    const QString saved = Path(QStringLiteral("saved.grx"));
    ASSERT_TRUE(project->doc->OnSaveDocument(saved)) << qPrintable(Messages());

    QProcess reader;
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sys, olefile\n"
                                         "ole = olefile.OleFileIO(sys.argv[1])\n"
                                         "for e in ole.listdir(streams=True, storages=True):\n"
                                         "    print('/'.join(e), ole.get_size('/'.join(e)) "
                                         "if ole.get_type('/'.join(e)) == olefile.STGTY_STREAM "
                                         "else 'storage')\n"),
                          saved});
    ASSERT_TRUE(reader.waitForFinished(-1));
    const QString listing = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_EQ(reader.exitCode(), 0) << qPrintable(QString::fromUtf8(reader.readAllStandardError()));
    EXPECT_TRUE(listing.contains(QStringLiteral("Contents %1\n").arg(ContentsOf(saved).size())))
        << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("Embedding 1 storage\n"))) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("Embedding 1/CONTENTS 5000\n")))
        << qPrintable(listing);
    const StorageEntry root = CompoundFile::Read(testfiles::readAll(saved)).value();
    ASSERT_NE(root.Child(QStringLiteral("Embedding 1")), nullptr);
    EXPECT_EQ(*root.Child(QStringLiteral("Embedding 1")), item);
}

// --- damaged files

// A small project's file: two soils, a stratum, one view.
QByteArray SmallProjectFile(const DocumentServices& services)
{
    Project project(services);
    CTolvenhartDoc& doc = *project.doc;
    for (const char* name : {"Sand", "Clay"}) {
        doc.m_Soils.push_back(std::make_unique<OSoil>());
        doc.m_Soils.back()->Name = QString::fromLatin1(name);
    }
    doc.m_Strata.push_back(std::make_unique<OStrata>());
    doc.m_Strata.back()->Name = QStringLiteral("Top");
    doc.m_Strata.back()->Soil = doc.m_Soils.back().get();
    doc.m_Strata.back()->Points.push_back(std::make_unique<OPoint>(-100000, 0));
    doc.m_Strata.back()->Points.push_back(std::make_unique<OPoint>(100000, 20000));
    project.view(0).m_Search->SearchPoints.push_back(std::make_unique<OPoint>(1, 2));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CompoundProjectArchive archive;
    EXPECT_TRUE(archive.Save(buffer, doc).ok());
    return buffer.data();
}

class DamagedFile : public ProjectFileTest
{
protected:
    // Loads `bytes`; true when the document took it. Never crashes or hangs.
    bool Loads(const QByteArray& bytes)
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        Project project(services);
        CompoundProjectArchive archive;
        Result<void> loaded = archive.Load(buffer, *project.doc);
        if (!loaded.ok()) {
            EXPECT_FALSE(loaded.error().message.isEmpty());
        }
        return loaded.ok();
    }
    // Reads `contents` as the record of a project file's "Contents" stream;
    // true when the document took it.
    bool LoadsRecord(const QByteArray& contents)
    {
        QByteArray copy = contents;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        Project project(services);
        ArchiveClassRegistry registry;
        registerModelClasses(registry);
        try {
            Archive ar(&buffer, Archive::Mode::Load, &registry);
            project.doc->Serialize(ar);
        } catch (const ArchiveError& error) {
            EXPECT_FALSE(error.message().isEmpty());
            return false;
        }
        return true;
    }
};

TEST_F(DamagedFile, FileCutAtEveryByteIsRefused)
{
    const QByteArray file = SmallProjectFile(services);
    ASSERT_TRUE(Loads(file));
    for (qsizetype cut = 0; cut < file.size(); ++cut)
        EXPECT_FALSE(Loads(file.left(cut))) << "file cut at " << cut;
}

TEST_F(DamagedFile, ContentsCutAtEveryByteIsRefused)
{
    const QByteArray contents = CompoundFile::Read(SmallProjectFile(services))
                                    .value()
                                    .Child(QStringLiteral("Contents"))
                                    ->Data;
    for (qsizetype cut = 0; cut < contents.size(); ++cut)
        EXPECT_FALSE(LoadsRecord(contents.left(cut))) << "contents cut at " << cut;
}

TEST_F(DamagedFile, MutatedCountsAndLengthsNeverCrash)
{
    const QByteArray contents = CompoundFile::Read(SmallProjectFile(services))
                                    .value()
                                    .Child(QStringLiteral("Contents"))
                                    ->Data;
    int refused = 0;
    for (qsizetype at = 0; at + 4 <= contents.size(); ++at) {
        for (const char* pattern : {"\xff\xff", "\xff\xff\xff\x7f", "\xfe\xff\xff\xff"}) {
            QByteArray mutated = contents;
            const qsizetype n = qsizetype(std::strlen(pattern));
            mutated.replace(at, n, QByteArray(pattern, n));
            if (!LoadsRecord(mutated))
                ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

// --- saves that fail

TEST_F(ProjectFileTest, SaveOverTheSizeLimitSaysSoAndKeepsTheOldFile)
{
    Project* project = Open(Sample(QStringLiteral("ostrel.txt")));
    ASSERT_NE(project, nullptr);
    const QString grx = Path(QStringLiteral("kept.grx"));
    const QByteArray old("old project bytes");
    ASSERT_TRUE(testfiles::writeAll(grx, old));
    prompter.clear();
    {
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(project->doc->OnSaveDocument(grx));
    }
    EXPECT_EQ(testfiles::readAll(grx), old);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains(QStringLiteral("not saved")))
        << qPrintable(Messages());
    EXPECT_TRUE(project->doc->IsModified());
}

TEST_F(ProjectFileTest, SaveIntoAReadOnlyFolderSaysSoAndKeepsTheOldFile)
{
    Project* project = Open(Sample(QStringLiteral("slope.txt")));
    ASSERT_NE(project, nullptr);
    const QString folder = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString grx = QDir(folder).filePath(QStringLiteral("kept.grx"));
    ASSERT_TRUE(testfiles::writeAll(grx, "old"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    prompter.clear();
    {
        const FolderRightsBind rights; // also when the tests run as root
        ASSERT_TRUE(rights.ok());
        EXPECT_FALSE(project->doc->OnSaveDocument(grx));
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(testfiles::readAll(grx), QByteArray("old"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains(grx)) << qPrintable(Messages());
}

} // namespace

// What the program writes it reads back: the samples with their fields at
// either end of the range the windows and the text reader share, saved as a
// project text and as a project file, open again without a word and write the
// same text.
namespace {

struct RangeEnd
{
    const char* sample;
    bool most;
};

void PrintTo(const RangeEnd& e, std::ostream* os)
{
    *os << e.sample << (e.most ? " most" : " least");
}

class RangeEndRoundTrip : public ProjectFileTest, public ::testing::WithParamInterface<RangeEnd>
{
};

TEST_P(RangeEndRoundTrip, ReadsBackWithoutAWordAndWritesTheSameText)
{
    const RangeEnd& end = GetParam();
    Project* project = Open(Sample(QString::fromLatin1(end.sample)));
    ASSERT_NE(project, nullptr) << qPrintable(Messages());
    standardClasses.emplace(project->doc->m_nStandardId, project->doc->m_TypeClass);
    rangeends::SetRangeEnds(*project->doc, end.most);
    const QByteArray first = ExportText(*project, QStringLiteral("ends.txt"));
    ASSERT_TRUE(prompter.calls().empty()) << qPrintable(Messages());

    Project* fromText = Open(Path(QStringLiteral("ends.txt")));
    ASSERT_NE(fromText, nullptr) << qPrintable(Messages());
    EXPECT_TRUE(prompter.calls().empty()) << qPrintable(Messages());
    EXPECT_EQ(ExportText(*fromText, QStringLiteral("again.txt")), first);

    const QString grx = Path(QStringLiteral("ends.grx"));
    ASSERT_TRUE(fromText->doc->OnSaveDocument(grx)) << qPrintable(Messages());
    Project* fromFile = Open(grx);
    ASSERT_NE(fromFile, nullptr) << qPrintable(Messages());
    EXPECT_TRUE(prompter.calls().empty()) << qPrintable(Messages());
    EXPECT_EQ(ExportText(*fromFile, QStringLiteral("fromfile.txt")), first);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, RangeEndRoundTrip,
    ::testing::Values(RangeEnd{"slope.txt", false}, RangeEnd{"slope.txt", true},
                      RangeEnd{"block.txt", false}, RangeEnd{"block.txt", true},
                      RangeEnd{"gabion.txt", false}, RangeEnd{"gabion.txt", true},
                      RangeEnd{"ostrel.txt", false}, RangeEnd{"ostrel.txt", true}),
    [](const auto& info) {
        std::string name = info.param.sample;
        name = name.substr(0, name.find('.'));
        return name + (info.param.most ? "_Most" : "_Least");
    });

} // namespace
