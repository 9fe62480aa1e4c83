/*
 * Tests the settings store layer. It covers turning registry keys and profile sections into group
 * names, the INI-backed QSettingsStore and the XDG folders that pick its default files. It also
 * covers DWord parsing and ReadRegistryString's length limit. QSettingsStore pairs a writable
 * per-user file with read-only installation files, where a system file wins value by value over an
 * installed one. MemorySettingsStore stands in where no file is needed.
 */
#include "standards/MemorySettingsStore.h"
#include "standards/QSettingsStore.h"
#include "standards/SettingsLoader.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Scope = SettingsStore::Scope;

// Writes an INI file the way an installation would.
void writeIni(const QString& path, const QByteArray& text)
{
    // ASSERT_TRUE in a void helper only returns from the helper, so the calling test keeps running
    // after a failed write.
    ASSERT_TRUE(testfiles::writeAll(path, text));
}

TEST(SettingsStoreTest, RegistryKeysBecomeGroups)
{
    // The first two keys lose their vendor and program prefix, matched case-insensitively, and
    // their backslashes become slashes. The third keeps its whole path and drops only the trailing
    // backslash.
    const std::pair<const char*, const char*> keys[] = {
        {"Software\\Tolvenhart\\Gravolux\\Settings", "Settings"},
        {"software\\tolvenhart\\gravolux\\Language\\English", "Language/English"},
        {"Software\\Other\\Key\\", "Software/Other/Key"},
    };
    for (const auto& [key, group] : keys)
        EXPECT_EQ(registryKeyToGroup(QString::fromLatin1(key)), QString::fromLatin1(group)) << key;
    EXPECT_EQ(profileSectionToGroup(QStringLiteral("Gravolux\\Help")), QStringLiteral("Help"));
}

TEST(SettingsStoreTest, UserFileIsWrittenAllUsersFileOnlyRead)
{
    const QString dir = testfiles::outputDir();
    const QString user = dir + QStringLiteral("/user.ini");
    const QString all = dir + QStringLiteral("/all.ini");
    // The quoted OSTREL value contains a comma, and the read below expects it back as one unquoted
    // string.
    writeIni(all, "[Settings]\nBMP=/usr/share/gravolux/pictures\nOSTREL=\"/opt/a, b.xls\"\n"
                  "[Language/English]\nReport=/r.rtf\n[Language/Italiano]\nWords=/w.txt\n");
    const QByteArray allBefore = testfiles::readAll(all);
    {
        QSettingsStore store(user, all);
        EXPECT_FALSE(store.hasGroup(Scope::User, QStringLiteral("Settings")));
        EXPECT_TRUE(
            store.writeDWord(Scope::User, QStringLiteral("Settings"), QStringLiteral("Units"), -1));
        EXPECT_TRUE(store.writeString(Scope::User, QStringLiteral("Settings"),
                                      QStringLiteral("Report"), QStringLiteral("/a, b;c.rtf")));
        // Writing to the all-users scope is refused with false, and the file keeps its original
        // bytes, as checked at the end.
        EXPECT_FALSE(store.writeString(Scope::AllUsers, QStringLiteral("Settings"),
                                       QStringLiteral("BMP"), QStringLiteral("x")));
        EXPECT_EQ(
            store.readString(Scope::AllUsers, QStringLiteral("Settings"), QStringLiteral("BMP")),
            QStringLiteral("/usr/share/gravolux/pictures"));
        EXPECT_EQ(
            store.readString(Scope::AllUsers, QStringLiteral("Settings"), QStringLiteral("OSTREL")),
            QStringLiteral("/opt/a, b.xls"));
        EXPECT_EQ(store.childGroups(Scope::AllUsers, QStringLiteral("Language")),
                  QStringList({QStringLiteral("English"), QStringLiteral("Italiano")}));
    }
    QSettingsStore reopened(user, all);
    EXPECT_EQ(reopened.readDWord(Scope::User, QStringLiteral("Settings"), QStringLiteral("Units")),
              -1);
    EXPECT_EQ(
        reopened.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Report")),
        QStringLiteral("/a, b;c.rtf"));
    // A missing value reads as an empty result that converts to false, not as an empty string.
    EXPECT_FALSE(
        reopened.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Words")));
    // Group and key in lower case still find the values, so all-users lookups ignore case.
    EXPECT_EQ(
        reopened.readString(Scope::AllUsers, QStringLiteral("settings"), QStringLiteral("bmp")),
        QStringLiteral("/usr/share/gravolux/pictures"));
    EXPECT_EQ(testfiles::readAll(all), allBefore);
}

TEST(SettingsStoreTest, TheInstalledFileGivesWhatTheSystemFileLacks)
{
    const QString dir = testfiles::outputDir();
    const QString user = dir + QStringLiteral("/user.ini");
    const QString system = dir + QStringLiteral("/system.ini");
    const QString installed = dir + QStringLiteral("/installed.ini");
    writeIni(system, "[Language/Italiano]\nReport=/it.rtf\n[Language/English]\nWords=/sys/w.txt\n");
    // The installed file keeps backslash-joined keys under one [Language] section. The reads show
    // they are found as the group "Language/English".
    writeIni(installed, "[Language]\n"
                        "English\\Report=\"/inst/r.rtf\"\n"
                        "English\\Words=\"/inst/w.txt\"\n");
    const QString english = QStringLiteral("Language/English");

    QSettingsStore both(user, system, installed);
    EXPECT_EQ(both.childGroups(Scope::AllUsers, QStringLiteral("Language")),
              QStringList({QStringLiteral("English"), QStringLiteral("Italiano")}));
    // Value by value, the system's file wins.
    EXPECT_EQ(both.readString(Scope::AllUsers, english, QStringLiteral("Words")),
              QStringLiteral("/sys/w.txt"));
    // The system file has no English report entry, so this one falls through to the installed
    // file, found under a lower-case key.
    EXPECT_EQ(both.readString(Scope::AllUsers, english, QStringLiteral("report")),
              QStringLiteral("/inst/r.rtf"));
    // Installation values never show through the user scope.
    EXPECT_FALSE(both.readString(Scope::User, english, QStringLiteral("Report")));
    EXPECT_FALSE(both.hasGroup(Scope::User, QStringLiteral("Language")));

    // Without a system file the installed one alone is the installation's.
    QSettingsStore installedOnly(user, dir + QStringLiteral("/missing.ini"), installed);
    EXPECT_TRUE(installedOnly.hasGroup(Scope::AllUsers, QStringLiteral("Language")));
    EXPECT_EQ(installedOnly.childGroups(Scope::AllUsers, QStringLiteral("Language")),
              QStringList({QStringLiteral("English")}));
    EXPECT_EQ(installedOnly.readString(Scope::AllUsers, english, QStringLiteral("Words")),
              QStringLiteral("/inst/w.txt"));
    // And without either there is no installation.
    QSettingsStore none(user, dir + QStringLiteral("/missing.ini"), QString());
    EXPECT_FALSE(none.hasGroup(Scope::AllUsers, QStringLiteral("Language")));
}

TEST(SettingsStoreTest, DefaultFilesFollowTheXdgFolders)
{
    const QString dir = testfiles::outputDir();
    // The variables are saved so they can be put back after the test changes them.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_DIRS",
            (dir + QStringLiteral("/first:") + dir + QStringLiteral("/second")).toUtf8());
    EXPECT_EQ(QSettingsStore::defaultUserFile(),
              dir + QStringLiteral("/home/Tolvenhart/Gravolux.ini"));
    // While no listed folder holds the file, the first XDG_CONFIG_DIRS entry is chosen.
    EXPECT_EQ(QSettingsStore::defaultAllUsersFile(),
              dir + QStringLiteral("/first/Tolvenhart/Gravolux.ini"));
    // The first folder that holds the file wins.
    QDir().mkpath(dir + QStringLiteral("/second/Tolvenhart"));
    writeIni(dir + QStringLiteral("/second/Tolvenhart/Gravolux.ini"), "[Settings]\nBMP=/p\n");
    EXPECT_EQ(QSettingsStore::defaultAllUsersFile(),
              dir + QStringLiteral("/second/Tolvenhart/Gravolux.ini"));
    // A default-constructed store reads from the default files, so it finds the value just written
    // in the second folder.
    QSettingsStore store;
    EXPECT_EQ(store.readString(Scope::AllUsers, QStringLiteral("Settings"), QStringLiteral("BMP")),
              QStringLiteral("/p"));
    qputenv("XDG_CONFIG_HOME", home);
    qputenv("XDG_CONFIG_DIRS", dirs);
}

TEST(SettingsStoreTest, DWordsAreNumbersOrMissing)
{
    MemorySettingsStore store;
    // Surrounding spaces are trimmed. "4294967295" fits 32 bits unsigned and comes back as -1,
    // while "4294967296" does not fit and reads as missing. Decimals, letters and empty text read
    // as missing.
    const std::pair<const char*, std::optional<qint32>> cases[] = {{"1", 1},
                                                                   {"-1", -1},
                                                                   {" 2 ", 2},
                                                                   {"4294967295", -1},
                                                                   {"abc", std::nullopt},
                                                                   {"1.5", std::nullopt},
                                                                   {"4294967296", std::nullopt},
                                                                   {"", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        store.set(Scope::User, QStringLiteral("Settings"), QStringLiteral("Units"),
                  QString::fromLatin1(text));
        EXPECT_EQ(store.readDWord(Scope::User, QStringLiteral("Settings"), QStringLiteral("Units")),
                  expected)
            << text;
    }
}

TEST(SettingsStoreTest, RegistryStringsLongerThanTheReadLimitCountAsMissing)
{
    MemorySettingsStore store;
    const QString key = QStringLiteral("Software\\Tolvenhart\\Gravolux\\Settings");
    // Each pair is a value length and the expected return. Up to 128 characters returns 1 and
    // fills the buffer, for example 128 characters give size 128. From 129 characters it returns 0
    // and empties the buffer, replacing the previous "old".
    const std::pair<int, int> cases[] = {{0, 1}, {128, 1}, {129, 0}, {300, 0}};
    for (const auto& [length, result] : cases) {
        store.set(Scope::AllUsers, QStringLiteral("Settings"), QStringLiteral("BMP"),
                  QString(length, QLatin1Char('p')));
        QString buffer = QStringLiteral("old");
        EXPECT_EQ(ReadRegistryString(store, Scope::AllUsers, key, QStringLiteral("BMP"), buffer),
                  result)
            << length;
        EXPECT_EQ(buffer.size(), result ? length : 0) << length;
    }
    QString buffer = QStringLiteral("old");
    // An absent value also returns 0 and empties the buffer.
    EXPECT_EQ(ReadRegistryString(store, Scope::AllUsers, key, QStringLiteral("AASHTO"), buffer), 0);
    EXPECT_TRUE(buffer.isEmpty());
}

} // namespace
