#include "model/CurvaPoints.h"

#include "platform/Archive.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Storage is lent in sizes of whole grains from blocks of kBlockBytes; what is
// given back waits in a list per size for the next taker and is never returned
// to the heap while anything is lent.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargestKept = 4096;
constexpr std::size_t kBlockBytes = 16384;

struct Kept
{
    std::mutex lock;
    void* free[kLargestKept / kGrain + 1] = {};
    std::vector<void*> blocks;
    char* next = nullptr;
    std::size_t left = 0;
    std::size_t lent = 0;
};

Kept& kept()
{
    // Never destroyed: surfaces freed late at exit still give their storage back.
    static Kept* const k = new Kept;
    return *k;
}

} // namespace

void* SurfaceStorage::Take(std::size_t bytes)
{
    if (bytes > kLargestKept)
        return ::operator new(bytes);
    // A kept piece holds the link to the next one while it waits.
    const std::size_t size = std::max(kGrain, (bytes + kGrain - 1) / kGrain * kGrain);
    Kept& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    void*& first = k.free[size / kGrain];
    void* storage = first;
    if (storage) {
        first = *static_cast<void**>(storage);
    } else {
        if (k.left < size) {
            void* const block = std::malloc(kBlockBytes);
            if (!block)
                throw std::bad_alloc();
            k.blocks.push_back(block);
            k.next = static_cast<char*>(block);
            k.left = kBlockBytes;
        }
        storage = k.next;
        k.next += size;
        k.left -= size;
    }
    ++k.lent;
    return storage;
}

void SurfaceStorage::Give(void* storage, std::size_t bytes) noexcept
{
    if (!storage)
        return;
    if (bytes > kLargestKept) {
        ::operator delete(storage);
        return;
    }
    const std::size_t size = std::max(kGrain, (bytes + kGrain - 1) / kGrain * kGrain);
    Kept& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    void*& first = k.free[size / kGrain];
    *static_cast<void**>(storage) = first;
    first = storage;
    --k.lent;
}

bool SurfaceStorage::ReleaseKept()
{
    Kept& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    if (k.lent != 0)
        return false;
    for (void* block : k.blocks)
        std::free(block);
    k.blocks.clear();
    k.blocks.shrink_to_fit();
    std::fill(std::begin(k.free), std::end(k.free), nullptr);
    k.next = nullptr;
    k.left = 0;
    return true;
}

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

CurvaPoints::XY* CurvaPoints::AssignXY(std::size_t count)
{
    clear();
    m_xy.resize(count);
    return m_xy.data();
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
