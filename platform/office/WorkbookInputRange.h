#pragma once

#include <QString>

#include <cmath>
#include <limits>

// Collects the first input of a wall that lies outside its physical range, as
// the message that refuses the workbook check before the office starts: it names
// the wall, the value and the range.
class WorkbookInputRange
{
public:
    enum class Low { Closed, Open };
    static constexpr double kNoUpper = std::numeric_limits<double>::infinity();

    explicit WorkbookInputRange(QString wall) : m_wall(std::move(wall)) {}

    // `what` names the input ("the friction angle of the reinforced fill");
    // the value must lie in [low, high], or (low, high] with Low::Open.
    void check(const QString& what, double value, double low, double high, const QString& unit,
               Low lowBound = Low::Closed)
    {
        if (!m_failure.isEmpty())
            return;
        const bool above = lowBound == Low::Open ? value > low : value >= low;
        if (std::isfinite(value) && above && value <= high)
            return;
        const QString u = unit.isEmpty() ? QString() : QStringLiteral(" ") + unit;
        QString range;
        if (high == kNoUpper)
            range = (lowBound == Low::Open ? QStringLiteral("greater than %1%2")
                                           : QStringLiteral("at least %1%2"))
                        .arg(number(low), u);
        else if (lowBound == Low::Open)
            range = QStringLiteral("greater than %1 and at most %2%3").arg(number(low), number(high), u);
        else
            range = QStringLiteral("from %1 to %2%3").arg(number(low), number(high), u);
        m_failure = QStringLiteral("Wall %1: %2 is %3; it must be %4.")
                        .arg(m_wall, what, std::isfinite(value) ? number(value) : QStringLiteral("not a number"),
                             range);
    }

    // A condition between inputs, with its own message.
    void require(bool holds, const QString& message)
    {
        if (m_failure.isEmpty() && !holds)
            m_failure = QStringLiteral("Wall %1: %2").arg(m_wall, message);
    }

    bool failed() const { return !m_failure.isEmpty(); }
    const QString& failure() const { return m_failure; }
    static QString number(double v) { return QString::number(v, 'g', 6); }

private:
    QString m_wall;
    QString m_failure;
};
