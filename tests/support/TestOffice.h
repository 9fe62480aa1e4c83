#pragma once

#include "platform/office/LibreOfficeSuite.h"
#include "tests/support/NeededTool.h"

#include <memory>

// Starts LibreOffice for a test into `office` (a std::unique_ptr<LibreOfficeSuite>
// declared by the macro). Where the office is not installed the test leaves (a
// skip, or a failure under GRAVOLUX_REQUIRE_TOOLS); an office that is installed
// and does not start fails the test with the office's own message.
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
