#include "app/ProgressState.h"

#include <algorithm>

void ProgressState::setRange(int n)
{
    m_max = std::max(0, n);
    m_pos = std::clamp(m_pos, 0, m_max);
}

void ProgressState::setPos(int pos)
{
    m_pos = std::clamp(pos, 0, m_max);
}

void ProgressState::stepIt()
{
    // 64 bits: a large step near INT_MAX must not overflow.
    long long next = static_cast<long long>(m_pos) + m_step;
    if (m_max == 0) {
        m_pos = 0;
        return;
    }
    if (next > m_max)
        next = next % m_max;
    else if (next < 0)
        next = m_max - (-next % m_max);
    m_pos = static_cast<int>(next);
}
