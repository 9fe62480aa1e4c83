#pragma once

#include <QtGlobal>

#include <cstdint>
#include <random>

// Draws from a fixed-seed engine by plain modulo: the distributions of the
// standard library differ between implementations, the engine does not.
class SeededDraw
{
public:
    explicit SeededDraw(std::uint32_t seed) : m_engine(seed) {}
    qint32 Between(qint32 lo, qint32 hi)
    {
        return lo + qint32(m_engine() % std::uint32_t(hi - lo + 1));
    }

private:
    std::mt19937 m_engine;
};
