#include "tests/support/TestOffice.h"

#include "platform/office/WarmOffice.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

#include <gtest/gtest.h>

namespace {

qint64 s_group = 0;

WarmOffice& sharedOffice()
{
    static WarmOffice office(
        []() -> Result<std::unique_ptr<OfficeSuite>> {
            auto started = LibreOfficeSuite::start();
            if (!started.ok())
                return started.error();
            s_group = started.value()->processGroup();
            return std::unique_ptr<OfficeSuite>(std::move(started).value());
        },
        [](const OfficeSuite& suite) {
            const auto* office = dynamic_cast<const LibreOfficeSuite*>(&suite);
            return office && office->isRunning();
        });
    return office;
}

// Ends the shared office after the last case of a run. GoogleTest tears its
// environments down inside RUN_ALL_TESTS, while the application object and the
// office's libraries are still there; a static's destructor would come too late.
class SharedOfficeEnd : public ::testing::Environment
{
public:
    void TearDown() override
    {
        sharedOffice().end();
        s_group = 0;
    }
};

// Registered wherever this file is linked in, that is wherever a case leases.
[[maybe_unused]] ::testing::Environment* const kSharedOfficeEnd =
    ::testing::AddGlobalTestEnvironment(new SharedOfficeEnd);

} // namespace

Result<std::unique_ptr<OfficeSuite>> LeaseTestOffice()
{
    return sharedOffice().lease();
}

qint64 TestOfficeGroup()
{
    return s_group;
}

Result<void> ConvertWithTestOffice(const QStringList& files, const QString& outdir,
                                   const QString& form)
{
    if (!QDir().mkpath(outdir))
        return Error{Error::Io, QStringLiteral("%1 could not be made.").arg(outdir)};
    std::optional<Error> first;
    for (const QString& file : files) {
        // A lease for each file: an office a file brought down starts again.
        auto leased = LeaseTestOffice();
        if (!leased.ok())
            return leased.error();
        auto opened = leased.value()->openText(file);
        Result<void> saved =
            opened.ok()
                ? opened.value()->saveAs(
                      outdir + u'/' + QFileInfo(file).completeBaseName() + u'.' + form, form)
                : Result<void>(opened.error());
        if (!saved.ok() && !first)
            first = Error{saved.error().code,
                          QStringLiteral("%1: %2").arg(file, saved.error().message)};
    }
    if (first)
        return *first;
    return {};
}
