#pragma once
// A test suite that fills one design workbook in LibreOffice: one office for
// the whole suite, a fresh copy of the workbook for every test. Without
// LibreOffice every test is skipped; an office that is here and does not
// start fails every test.

#include "platform/office/LibreOfficeSuite.h"
#include "platform/office/Workbook.h"
#include "tests/support/NeededTool.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

template <class Suite> class WorkbookFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString dir = LibreOfficeSuite::programDir();
        s_installed = !dir.isEmpty() && QFileInfo(dir + QStringLiteral("/soffice")).isFile();
        if (!s_installed)
            return;
        auto started = LibreOfficeSuite::start();
        if (started.ok())
            s_office = std::move(started).value();
        else
            s_startError = started.error().message;
    }
    static void TearDownTestSuite()
    {
        if (s_office)
            s_office->quit();
        s_office.reset();
    }

    void SetUp() override
    {
        if (!s_installed)
            SKIP_WITHOUT_OFFICE("");
        ASSERT_TRUE(s_office) << "LibreOffice is installed but did not start: "
                              << s_startError.toStdString();
        auto opened = s_office->openWorkbook(QString::fromUtf8(Suite::kWorkbook));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        book = std::move(opened).value();
    }
    void TearDown() override { book.reset(); }

    void set(const QString& sheet, const QString& range, const CellBlock& values)
    {
        const auto done = book->setRange(sheet, range, values);
        ASSERT_TRUE(done.ok()) << sheet.toStdString() << "!" << range.toStdString() << ": "
                               << done.error().message.toStdString();
    }

    static inline bool s_installed = false;
    static inline QString s_startError;
    static inline std::unique_ptr<LibreOfficeSuite> s_office;
    std::unique_ptr<Workbook> book;
};
