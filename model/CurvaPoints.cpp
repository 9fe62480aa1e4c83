#include "model/CurvaPoints.h"

#include "platform/Archive.h"

#include <algorithm>

void CurvaPoints::clear()
{
    m_xy.clear();
    m_wz.clear();
    m_extra = false;
}

CurvaPoints& CurvaPoints::operator=(const OPointList& points)
{
    clear();
    reserve(points.size());
    for (const auto& point : points)
        push_back(point);
    return *this;
}

OPoint CurvaPoints::At(std::size_t index) const
{
    const XY& xy = m_xy[index];
    if (!m_extra)
        return OPoint(xy.X, xy.Y);
    return OPoint(xy.X, xy.Y, m_wz[index].first, m_wz[index].second);
}

void CurvaPoints::PushDefaultExtra()
{
    if (m_extra)
        m_wz.emplace_back(kAbsentFixed, 0);
}

void CurvaPoints::push_back(const OPoint& point)
{
    if (!m_extra && (point.W != kAbsentFixed || point.Z != 0)) {
        m_wz.assign(m_xy.size(), {kAbsentFixed, 0});
        m_extra = true;
    }
    m_xy.push_back({point.X, point.Y});
    if (m_extra)
        m_wz.emplace_back(point.W, point.Z);
}

void CurvaPoints::push_back(const std::unique_ptr<OPoint>& point)
{
    if (point)
        push_back(*point);
}

void CurvaPoints::pop_back()
{
    m_xy.pop_back();
    if (m_extra)
        m_wz.pop_back();
}

void CurvaPoints::serialize(Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeCount(static_cast<quint32>(size()));
        for (std::size_t i = 0; i < size(); ++i)
            ar.writeObjectValue(At(i));
        return;
    }
    // Read whole before it replaces the points: a damaged record changes nothing.
    CurvaPoints read;
    const quint32 count = ar.readCount(2);
    // The count was checked against the bytes left where they are known; an
    // endless stream still reserves no more than a bounded number.
    read.reserve(std::min<quint32>(count, 1u << 16));
    for (quint32 i = 0; i < count; ++i)
        read.push_back(*ar.readObjectValue<OPoint>());
    *this = std::move(read);
}
