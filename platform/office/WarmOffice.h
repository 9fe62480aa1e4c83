#pragma once

#include "platform/Result.h"
#include "platform/office/OfficeSuite.h"

#include <functional>
#include <memory>

// One office kept running while the program runs, so that a workbook check
// after the first need not wait for the office to start: it starts on first
// need, starts again when it has died, and ends with this object (or `end`).
// The checks lease it: a lease is an office whose `quit` leaves the office
// running (its documents still close when their objects are destroyed).
class WarmOffice
{
public:
    using Starter = std::function<Result<std::unique_ptr<OfficeSuite>>()>;
    using Alive = std::function<bool(const OfficeSuite&)>;

    WarmOffice(Starter start, Alive alive);
    ~WarmOffice();
    WarmOffice(const WarmOffice&) = delete;
    WarmOffice& operator=(const WarmOffice&) = delete;

    // The running office, started first when there is none or it has died.
    Result<std::unique_ptr<OfficeSuite>> lease();
    // Ends the office now; a later lease starts another.
    void end();
    // Whether an office is being kept.
    bool holds() const { return m_office != nullptr; }

private:
    Starter m_start;
    Alive m_alive;
    std::unique_ptr<OfficeSuite> m_office;
};
