#include "tests/support/TestOffice.h"

#include "platform/office/WarmOffice.h"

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
