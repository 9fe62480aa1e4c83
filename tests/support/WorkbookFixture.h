#pragma once
// A test suite that fills one design workbook in LibreOffice: the office the
// test program's cases share, a fresh copy of the workbook for every test,
// closed after it. Without LibreOffice every test is skipped; an office that is
// here and does not start fails every test.

#include "platform/office/OfficeSuite.h"
#include "platform/office/Workbook.h"
#include "tests/support/NeededTool.h"
#include "tests/support/TestOffice.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

template <class Suite> class WorkbookFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LEASE_TEST_OFFICE(leased);
        office = std::move(leased);
        auto opened = office->openWorkbook(QString::fromUtf8(Suite::kWorkbook));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        book = std::move(opened).value();
    }
    void TearDown() override
    {
        book.reset();
        office.reset();
    }

    void set(const QString& sheet, const QString& range, const CellBlock& values)
    {
        const auto done = book->setRange(sheet, range, values);
        ASSERT_TRUE(done.ok()) << sheet.toStdString() << "!" << range.toStdString() << ": "
                               << done.error().message.toStdString();
    }

    std::unique_ptr<OfficeSuite> office;
    std::unique_ptr<Workbook> book;
};
