// Runs of the installation tool over temporary folders: a tool folder with the
// delivered files and the manifest, a library folder, and the log the payload
// libraries' registration entry points write.
#include "installer/Manifest.h"
#include "installer/SharedFileInstaller.h"

#include "tests/support/FolderRights.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace dorrinkale;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string payload(const std::string& variant)
{
    const std::string bytes = readFile(fs::path(PAYLOAD_DIR) / (variant + ".so"));
    EXPECT_FALSE(bytes.empty()) << "payload " << variant << " was not built";
    return bytes;
}

// The same library built for other machine code.
std::string otherMachine(std::string bytes)
{
    bytes[18] = static_cast<char>(bytes[18] ^ 0x40);
    return bytes;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One fresh set of folders for a test.
struct Folders
{
    fs::path root;
    fs::path tool;
    fs::path library;
    fs::path log;

    Folders()
        : root(testfiles::outputDir().toStdString())
        , tool(root / "tool")
        , library(root / "lib")
        , log(root / "registered.log")
    {
        fs::create_directories(tool);
        ::setenv("DORRINKALE_TEST_LOG", log.c_str(), 1);
    }

    ~Folders()
    {
        // Leave nothing read-only behind for the next run to trip over.
        std::error_code ignored;
        fs::permissions(library, fs::perms::owner_all, fs::perm_options::add, ignored);
        ::unsetenv("DORRINKALE_TEST_LOG");
    }

    std::string registered() const { return readFile(log); }

    // Delivers payload variants beside the tool under the given names, all listed.
    void ship(const std::vector<std::pair<std::string, std::string>>& files) const
    {
        std::string manifest;
        for (const auto& [name, variant] : files) {
            writeFile(tool / name, payload(variant));
            manifest += Manifest::lineFor(name, payload(variant));
        }
        writeFile(tool / Manifest::kFileName, manifest);
    }

    int run(std::string* errors = nullptr, std::string* output = nullptr) const
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = InstallSharedFiles({tool.string(), library.string(), true}, out, err);
        if (errors)
            *errors = err.str();
        if (output)
            *output = out.str();
        return status;
    }
};

// --- one file, every situation ----------------------------------------------

enum class Setup {
    Plain,
    InstalledReadOnly, // the installed copy has no write permission
    InstalledOtherMachine, // the installed copy holds other machine code
    LibraryFolderIsAFile,
    LibraryFolderReadOnly,
    Planted, // the delivered file is not in the manifest
    Tampered, // the manifest lists another checksum for it
    NotDelivered, // the manifest lists it, the folder lacks it
};

enum class Afterwards {
    Delivered, // the library folder holds the delivered bytes
    AsBefore, // it holds what it held before
    Nothing, // it holds no such file
};

struct InstallCase
{
    const char* name;
    const char* fileName;
    const char* delivered; // payload variant beside the tool
    const char* installed; // payload variant in the library folder; nullptr: none
    Setup setup;
    int exitStatus;
    Afterwards afterwards;
    const char* message; // what the error output holds; "" for none
    const char* registered; // the log of registration entry points
};

void PrintTo(const InstallCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstallSharedFilesTest : public testing::TestWithParam<InstallCase>
{
};

TEST_P(InstallSharedFilesTest, InstallsRegistersAndReports)
{
    const InstallCase& c = GetParam();
    Folders f;
    const std::string delivered = payload(c.delivered);
    const fs::path source = f.tool / c.fileName;
    const fs::path destination = f.library / c.fileName;

    if (c.setup != Setup::NotDelivered)
        writeFile(source, delivered);
    std::string manifest = "# test\n";
    if (c.setup == Setup::Tampered)
        manifest += Manifest::lineFor(c.fileName, payload("v2_0_0_0"));
    else if (c.setup != Setup::Planted)
        manifest += Manifest::lineFor(c.fileName, delivered);
    writeFile(f.tool / Manifest::kFileName, manifest);

    std::string before;
    if (c.setup == Setup::LibraryFolderIsAFile) {
        writeFile(f.library, "a file where the folder should be");
    } else {
        fs::create_directories(f.library);
    }
    if (c.installed) {
        before = payload(c.installed);
        if (c.setup == Setup::InstalledOtherMachine)
            before = otherMachine(before);
        writeFile(destination, before);
        if (c.setup == Setup::InstalledReadOnly)
            fs::permissions(destination, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    if (c.setup == Setup::LibraryFolderReadOnly)
        fs::permissions(f.library, fs::perms::owner_read | fs::perms::owner_exec);

    std::string errors;
    std::string output;
    {
        // Folder rights bind also when the tests run as root.
        const FolderRightsBind rights;
        ASSERT_TRUE(rights.ok());
        EXPECT_EQ(f.run(&errors, &output), c.exitStatus) << errors;
    }

    if (*c.message)
        EXPECT_NE(errors.find(std::string(c.fileName) + ": " + c.message), std::string::npos) << errors;
    else
        EXPECT_EQ(errors, "");
    EXPECT_EQ(f.registered(), c.registered) << output;

    if (c.setup == Setup::LibraryFolderIsAFile)
        return;
    switch (c.afterwards) {
    case Afterwards::Delivered:
        EXPECT_TRUE(readFile(destination) == delivered) << "the delivered copy is not installed";
        break;
    case Afterwards::AsBefore:
        EXPECT_TRUE(readFile(destination) == before) << "the installed copy changed";
        break;
    case Afterwards::Nothing:
        EXPECT_FALSE(fs::exists(destination));
        break;
    }
    // No temporary file is left behind, whatever happened.
    const std::vector<std::string> expected =
        fs::exists(destination) ? std::vector<std::string>{c.fileName} : std::vector<std::string>{};
    EXPECT_EQ(namesIn(f.library), expected);
}

constexpr const char* kPluginName = "viewer.plugin";
constexpr const char* kLibraryName = "libshared.so";

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallSharedFilesTest,
    testing::Values(
        // versions
        InstallCase{"FreshInstall", kPluginName, "v2_0_0_0", nullptr, Setup::Plain, 0,
                    Afterwards::Delivered, "", "v2_0_0_0\n"},
        InstallCase{"NewerReplacesOlder", kPluginName, "v3_0_0_0", "v2_0_0_0", Setup::Plain, 0,
                    Afterwards::Delivered, "", "v3_0_0_0\n"},
        InstallCase{"HigherBuildOfSameMajorMinorReplaces", kPluginName, "v2_0_5_0", "v2_0_0_0",
                    Setup::Plain, 0, Afterwards::Delivered, "", "v2_0_5_0\n"},
        InstallCase{"TwoDigitMajorIsNewer", kPluginName, "v10_0_0_0", "v3_0_0_0", Setup::Plain, 0,
                    Afterwards::Delivered, "", "v10_0_0_0\n"},
        InstallCase{"OlderKeepsAndRegistersInstalled", kPluginName, "v2_0_0_0", "v3_0_0_0",
                    Setup::Plain, 0, Afterwards::AsBefore, "", "v3_0_0_0\n"},
        InstallCase{"LowerBuildKeepsInstalled", kPluginName, "v2_0_0_0", "v2_0_5_0", Setup::Plain,
                    0, Afterwards::AsBefore, "", "v2_0_5_0\n"},
        InstallCase{"EqualVersionKeepsInstalled", kPluginName, "v2_0_0_0_rebuilt", "v2_0_0_0",
                    Setup::Plain, 0, Afterwards::AsBefore, "", "v2_0_0_0\n"},
        InstallCase{"IdenticalCopyIsUpToDate", kPluginName, "v2_0_0_0", "v2_0_0_0", Setup::Plain, 0,
                    Afterwards::AsBefore, "", "v2_0_0_0\n"},
        // no version
        InstallCase{"UnversionedKeepsVersionedInstalled", kPluginName, "unversioned", "v2_0_0_0",
                    Setup::Plain, 0, Afterwards::AsBefore, "", "v2_0_0_0\n"},
        InstallCase{"VersionedReplacesUnversionedInstalled", kPluginName, "v2_0_0_0", "unversioned",
                    Setup::Plain, 0, Afterwards::Delivered, "", "v2_0_0_0\n"},
        InstallCase{"UnversionedKeepsUnversionedInstalled", kPluginName, "unversioned_rebuilt",
                    "unversioned", Setup::Plain, 0, Afterwards::AsBefore, "", "unversioned\n"},
        InstallCase{"UnversionedFreshInstall", kPluginName, "unversioned", nullptr, Setup::Plain, 0,
                    Afterwards::Delivered, "", "unversioned\n"},
        // libraries are installed, never loaded
        InstallCase{"LibraryIsInstalledNotRegistered", kLibraryName, "v3_0_0_0", "v2_0_0_0",
                    Setup::Plain, 0, Afterwards::Delivered, "", ""},
        InstallCase{"VersionedNameOfLibrary", "libshared.so.2", "v3_0_0_0", nullptr, Setup::Plain,
                    0, Afterwards::Delivered, "", ""},
        // destinations that cannot take the file: reported, old copy kept, nothing registered
        InstallCase{"ReadOnlyInstalledCopyIsProtected", kPluginName, "v3_0_0_0", "v2_0_0_0",
                    Setup::InstalledReadOnly, 1, Afterwards::AsBefore, "File protected", ""},
        InstallCase{"ReadOnlyNewerCopyIsSimplyKept", kPluginName, "v2_0_0_0", "v3_0_0_0",
                    Setup::InstalledReadOnly, 0, Afterwards::AsBefore, "", "v3_0_0_0\n"},
        InstallCase{"ReadOnlyLibraryFolder", kPluginName, "v3_0_0_0", "v2_0_0_0",
                    Setup::LibraryFolderReadOnly, 1, Afterwards::AsBefore, "Access violation", ""},
        InstallCase{"LibraryFolderIsAFile", kPluginName, "v2_0_0_0", nullptr,
                    Setup::LibraryFolderIsAFile, 1, Afterwards::Nothing, "Cannot create", ""},
        InstallCase{"OtherMachineCodeIsRefused", kPluginName, "v3_0_0_0", "v2_0_0_0",
                    Setup::InstalledOtherMachine, 1, Afterwards::AsBefore, "Different type", ""},
        // only what the tool ships
        InstallCase{"PlantedFileIsNeitherCopiedNorLoaded", kPluginName, "v2_0_0_0", nullptr,
                    Setup::Planted, 0, Afterwards::Nothing, "Not shipped with this tool", ""},
        InstallCase{"PlantedFileLeavesInstalledCopyAlone", kPluginName, "v3_0_0_0", "v2_0_0_0",
                    Setup::Planted, 0, Afterwards::AsBefore, "Not shipped with this tool", ""},
        InstallCase{"TamperedFileIsNeitherCopiedNorLoaded", kPluginName, "v3_0_0_0", nullptr,
                    Setup::Tampered, 1, Afterwards::Nothing, "Not shipped with this tool", ""},
        InstallCase{"ShippedFileMissing", kPluginName, "v2_0_0_0", nullptr, Setup::NotDelivered, 1,
                    Afterwards::Nothing, "Cannot read source", ""},
        // registration
        InstallCase{"FailingRegistrationIsReported", kPluginName, "register_fails", nullptr,
                    Setup::Plain, 1, Afterwards::Delivered, "Registration failed",
                    "register_fails\n"},
        InstallCase{"MissingEntryPointIsReported", kPluginName, "no_entry", nullptr, Setup::Plain,
                    1, Afterwards::Delivered, "Registration failed", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- whole runs -------------------------------------------------------------

TEST(InstallRunTest, OneFailureDoesNotStopTheOthers)
{
    Folders f;
    f.ship({{"a.plugin", "register_fails"}, {"b.plugin", "v2_0_0_0"}, {"libc.so", "v3_0_0_0"}});
    // Files of other kinds and sub-folders are left alone.
    writeFile(f.tool / "readme.txt", "text");
    fs::create_directories(f.tool / "sub.plugin");

    std::string errors;
    EXPECT_EQ(f.run(&errors), kExitFileFailed);
    EXPECT_EQ(errors.find("b.plugin"), std::string::npos) << errors;
    EXPECT_EQ(f.registered(), "register_fails\nv2_0_0_0\n");
    EXPECT_EQ(namesIn(f.library), (std::vector<std::string>{"a.plugin", "b.plugin", "libc.so"}));
}

TEST(InstallRunTest, VerboseOutputTellsVersions)
{
    Folders f;
    f.ship({{"a.plugin", "v3_0_0_0"}, {"libb.so", "v2_0_0_0"}, {"libc.so", "unversioned"}});
    fs::create_directories(f.library);
    writeFile(f.library / "a.plugin", payload("v2_0_5_0"));
    writeFile(f.library / "libb.so", payload("v3_0_0_0"));

    std::string output;
    EXPECT_EQ(f.run(nullptr, &output), kExitOk);
    const std::string in = " in " + f.library.string() + "\n";
    // Plug-ins are registered after every library is installed: they may need them.
    EXPECT_EQ(output, "a.plugin: installed version 3.0.0.0 over version 2.0.5.0" + in
                          + "libb.so: kept the installed version 3.0.0.0, delivered was version 2.0.0.0"
                          + in + "libc.so: installed a copy without version" + in + "a.plugin: registered\n");
}

struct ManifestFailure
{
    const char* name;
    const char* manifest; // nullptr: none
    const char* message;
};

void PrintTo(const ManifestFailure& c, std::ostream* os)
{
    *os << c.name;
}

class InstallWithoutManifestTest : public testing::TestWithParam<ManifestFailure>
{
};

TEST_P(InstallWithoutManifestTest, DoesNothing)
{
    Folders f;
    writeFile(f.tool / "viewer.plugin", payload("v2_0_0_0"));
    if (GetParam().manifest)
        writeFile(f.tool / Manifest::kFileName, GetParam().manifest);
    std::string errors;
    EXPECT_EQ(f.run(&errors), kExitCannotRun);
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(f.library));
    EXPECT_EQ(f.registered(), "");
}

INSTANTIATE_TEST_SUITE_P(Manifests, InstallWithoutManifestTest,
                         testing::Values(ManifestFailure{"Missing", nullptr, "dorrinkale.manifest: Cannot read source"},
                                         ManifestFailure{"Damaged", "not a manifest\n",
                                                         "dorrinkale.manifest: Damaged list of shipped files"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the program ------------------------------------------------------------

// Runs a copy of the tool placed in the tool folder; returns its exit status.
int runProgram(const Folders& f, const std::string& arguments, std::string* errors)
{
    const fs::path program = f.tool / "dorrinkale";
    fs::copy_file(DORRINKALE_PROGRAM, program, fs::copy_options::overwrite_existing);
    const fs::path errorFile = f.root / "stderr.txt";
    const std::string command =
        "'" + program.string() + "' " + arguments + " >/dev/null 2>'" + errorFile.string() + "'";
    const int status = std::system(command.c_str());
    *errors = readFile(errorFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstallProgramTest, ExitStatusTellsFailure)
{
    Folders f;
    f.ship({{"good.plugin", "v2_0_0_0"}});
    writeFile(f.tool / "bad.plugin", payload("register_fails"));

    std::string errors;
    // bad.plugin is not shipped: left alone, and the run still succeeds.
    EXPECT_EQ(runProgram(f, "--library-dir '" + f.library.string() + "'", &errors), 0) << errors;
    EXPECT_EQ(errors, "bad.plugin: Not shipped with this tool (left alone)\n");
    EXPECT_EQ(f.registered(), "v2_0_0_0\n");

    f.ship({{"good.plugin", "v2_0_0_0"}, {"bad.plugin", "register_fails"}});
    EXPECT_EQ(runProgram(f, "--library-dir '" + f.library.string() + "'", &errors), 1);
    EXPECT_NE(errors.find("bad.plugin: Registration failed"), std::string::npos) << errors;

    EXPECT_EQ(runProgram(f, "--no-such-option", &errors), 2);
}

TEST(InstallProgramTest, DefaultLibraryFolderIsBesideTheToolFolder)
{
    Folders f;
    f.ship({{"libshared.so", "v2_0_0_0"}});
    std::string errors;
    EXPECT_EQ(runProgram(f, "", &errors), 0) << errors;
    EXPECT_TRUE(fs::exists(f.root / "lib" / "gravolux" / "libshared.so"));
}

} // namespace
