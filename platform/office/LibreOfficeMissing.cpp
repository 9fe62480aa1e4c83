#include "platform/office/LibreOfficeSuite.h"

// A build without the office's SDK: the suite is never there, and says so.

struct LibreOfficeSuite::State
{
};

LibreOfficeSuite::LibreOfficeSuite() = default;
LibreOfficeSuite::~LibreOfficeSuite() = default;

QString LibreOfficeSuite::programDir()
{
    return QString();
}

Result<std::unique_ptr<LibreOfficeSuite>> LibreOfficeSuite::start(Visibility)
{
    return Error{Error::NotFound, QStringLiteral("This build drives no office program.")};
}

Result<std::unique_ptr<LibreOfficeSuite>> LibreOfficeSuite::start(const QString&, Visibility,
                                                                  std::chrono::milliseconds)
{
    return Error{Error::NotFound, QStringLiteral("This build drives no office program.")};
}

Result<std::unique_ptr<WordDocument>> LibreOfficeSuite::openText(const QString&)
{
    return Error{Error::NotFound, QStringLiteral("This build drives no office program.")};
}

Result<std::unique_ptr<WordDocument>> LibreOfficeSuite::newText()
{
    return Error{Error::NotFound, QStringLiteral("This build drives no office program.")};
}

Result<std::unique_ptr<Workbook>> LibreOfficeSuite::openWorkbook(const QString&)
{
    return Error{Error::NotFound, QStringLiteral("This build drives no office program.")};
}

void LibreOfficeSuite::quit() {}

qint64 LibreOfficeSuite::processGroup() const
{
    return 0;
}

QString LibreOfficeSuite::profileDir() const
{
    return QString();
}

bool LibreOfficeSuite::isRunning() const
{
    return false;
}
