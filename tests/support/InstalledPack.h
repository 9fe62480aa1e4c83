#pragma once

#include "platform/LanguagePack.h"
#include "tests/platform/ResourceFileWriter.h"
#include "tests/support/TestFiles.h"

#include <QString>

// Installs the language pack at `path` for the life of the object and uninstalls
// it after; ok() tells whether the pack could be opened.
class InstalledPack
{
public:
    explicit InstalledPack(const char* path)
    {
        auto pack = LanguagePack::open(QString::fromUtf8(path));
        if (pack.ok())
            LanguagePack::install(std::move(pack.value()));
    }
    ~InstalledPack() { LanguagePack::uninstall(); }
    InstalledPack(const InstalledPack&) = delete;
    InstalledPack& operator=(const InstalledPack&) = delete;

    bool ok() const { return LanguagePack::current() != nullptr; }
};

// A pack holding only the string table `json` (string id -> text), written
// as `name` in the test's output folder; its path, empty when it could not be
// written.
inline QByteArray WriteStringsPack(const QString& name, const QByteArray& json)
{
    const QString path = testfiles::outputDir() + QStringLiteral("/") + name;
    if (!testfiles::writeAll(path,
                             ResourceFileWriter::pack({{QStringLiteral("strings.json"), json}})))
        return {};
    return path.toUtf8();
}

#ifdef ENGLISH_PACK
// The program's English pack installed for one test.
class InstalledEnglishPack : public InstalledPack
{
public:
    InstalledEnglishPack() : InstalledPack(ENGLISH_PACK) {}
};
#endif
