#pragma once

#include "tests/support/NeededTool.h"

#include <QLocale>

#include <clocale>
#include <string>

// Sets a comma-decimal locale for the process and for Qt while it lives, and
// puts both back. active() is false when the system lacks de_DE.UTF-8.
class CommaLocale
{
public:
    CommaLocale()
    {
        m_saved = std::setlocale(LC_ALL, nullptr);
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German));
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        QLocale::setDefault(m_savedQt);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return m_active; }

private:
    std::string m_saved;
    QLocale m_savedQt;
    bool m_active = false;
};

// Leaves a test where the comma locale is missing: a skip, or a failure under
// GRAVOLUX_REQUIRE_TOOLS (scripts/install-deps.sh makes the locale).
#define SKIP_WITHOUT_COMMA_LOCALE() SKIP_WITHOUT_TOOL("the locale de_DE.UTF-8")
