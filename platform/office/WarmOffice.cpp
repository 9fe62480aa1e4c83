#include "platform/office/WarmOffice.h"

namespace {

// The office as a check sees it: everything but quit goes to the kept office.
class LeasedOffice : public OfficeSuite
{
public:
    explicit LeasedOffice(OfficeSuite& office) : m_office(office) {}
    Result<std::unique_ptr<WordDocument>> openText(const QString& path) override
    {
        return m_office.openText(path);
    }
    Result<std::unique_ptr<WordDocument>> newText() override { return m_office.newText(); }
    Result<std::unique_ptr<Workbook>> openWorkbook(const QString& path) override
    {
        return m_office.openWorkbook(path);
    }
    void quit() override {}

private:
    OfficeSuite& m_office;
};

} // namespace

WarmOffice::WarmOffice(Starter start, Alive alive) : m_start(std::move(start)), m_alive(std::move(alive)) {}

WarmOffice::~WarmOffice()
{
    end();
}

Result<std::unique_ptr<OfficeSuite>> WarmOffice::lease()
{
    if (m_office && !(m_alive && m_alive(*m_office)))
        end();
    if (!m_office) {
        if (!m_start)
            return Error{Error::NotFound, QStringLiteral("No office program to start.")};
        auto started = m_start();
        if (!started.ok())
            return started.error();
        m_office = std::move(started).value();
    }
    return std::unique_ptr<OfficeSuite>(new LeasedOffice(*m_office));
}

void WarmOffice::end()
{
    if (m_office)
        m_office->quit();
    m_office.reset();
}
