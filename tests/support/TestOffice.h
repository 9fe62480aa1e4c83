#pragma once

#include "platform/Result.h"
#include "platform/office/LibreOfficeSuite.h"
#include "platform/office/OfficeSuite.h"
#include "tests/support/NeededTool.h"

#include <QStringList>

#include <functional>
#include <memory>

// Starts LibreOffice for a test into `office` (a std::unique_ptr<LibreOfficeSuite>
// declared by the macro). Where the office is not installed the test leaves (a
// skip, or a failure under GRAVOLUX_REQUIRE_TOOLS); an office that is installed
// and does not start fails the test with the office's own message. For a case
// about the office itself: its start, its death, its end, two at once.
#define START_TEST_OFFICE(office)                                                                  \
    std::unique_ptr<LibreOfficeSuite> office;                                                      \
    do {                                                                                           \
        auto started_ = LibreOfficeSuite::start();                                                 \
        if (!started_.ok() && started_.error().code == Error::NotFound)                            \
            SKIP_WITHOUT_OFFICE(" (" << started_.error().message.toStdString() << ")");            \
        ASSERT_TRUE(started_.ok())                                                                 \
            << "LibreOffice did not start: " << started_.error().message.toStdString();            \
        office = std::move(started_).value();                                                      \
    } while (0)

// The one LibreOffice the cases of a test program share, for a case that only
// needs an office to do its work: starting one costs seconds of processor time.
// It starts at the first lease, starts again when it has died, and ends after
// the last case, while the application object still lives, so no office
// outlives the test program. A lease's quit leaves it running; the documents a
// case opens close when their objects go, so every case opens its files afresh.
Result<std::unique_ptr<OfficeSuite>> LeaseTestOffice();

// The process group of the shared office as last started, 0 before the first
// start and after the end.
qint64 TestOfficeGroup();

// Each of `files` opened by the shared office and saved into `outdir` as
// <its base name>.<form> (a form WordDocument::saveAs knows: "pdf", "fodt",
// "txt"), as LibreOffice's own conversion would write it, but without starting
// an office of its own for every conversion. A file the office cannot read
// is left out, as LibreOffice's own conversion leaves it, and the first such
// file and the office's message are the error; NotFound where no office is
// installed.
Result<void> ConvertWithTestOffice(const QStringList& files, const QString& outdir,
                                   const QString& form);

// LeaseTestOffice into `office` (a std::unique_ptr<OfficeSuite> declared by the
// macro), leaving the test as START_TEST_OFFICE does when there is none.
#define LEASE_TEST_OFFICE(office)                                                                  \
    std::unique_ptr<OfficeSuite> office;                                                           \
    do {                                                                                           \
        auto leased_ = LeaseTestOffice();                                                          \
        if (!leased_.ok() && leased_.error().code == Error::NotFound)                              \
            SKIP_WITHOUT_OFFICE(" (" << leased_.error().message.toStdString() << ")");             \
        ASSERT_TRUE(leased_.ok()) << "LibreOffice did not start: "                                 \
                                  << leased_.error().message.toStdString();                        \
        office = std::move(leased_).value();                                                       \
    } while (0)

// A lease of the shared office for code that ends the office it is given (an
// exchange with a design workbook): `*ended` is set when that code quits it or
// lets it go, which would end an office of its own.
class LentTestOffice : public OfficeSuite
{
public:
    LentTestOffice(std::unique_ptr<OfficeSuite> lease, std::shared_ptr<bool> ended)
        : m_lease(std::move(lease)), m_ended(std::move(ended))
    {
    }
    ~LentTestOffice() override { *m_ended = true; }
    Result<std::unique_ptr<WordDocument>> openText(const QString& path) override
    {
        return m_lease->openText(path);
    }
    Result<std::unique_ptr<WordDocument>> newText() override { return m_lease->newText(); }
    Result<std::unique_ptr<Workbook>> openWorkbook(const QString& path) override
    {
        return m_lease->openWorkbook(path);
    }
    void quit() override { *m_ended = true; }

private:
    std::unique_ptr<OfficeSuite> m_lease;
    std::shared_ptr<bool> m_ended;
};

// A starter for code that starts its own office and ends it (a design
// workbook's exchange): it lends that code the shared office, and `*ended` is
// set when the code ends the loan.
inline std::function<Result<std::unique_ptr<OfficeSuite>>()>
LendTestOffice(std::shared_ptr<bool> ended)
{
    return [ended]() -> Result<std::unique_ptr<OfficeSuite>> {
        auto leased = LeaseTestOffice();
        if (!leased.ok())
            return leased.error();
        return std::unique_ptr<OfficeSuite>(
            std::make_unique<LentTestOffice>(std::move(leased).value(), ended));
    };
}
