#pragma once

#include "model/OPoint.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class Archive;

// The storage of the X and Y of surface points. Surfaces come and go by the
// hundred thousand with each calculation run; their storage is kept in blocks
// once freed and lent again to the next ones, so that a new run reuses memory
// already in place rather than asking the system for fresh pages every time.
namespace SurfaceStorage {
// `bytes` (at least 1) of storage aligned for ints; lists of more than a few
// thousand points come from the general heap.
void* Take(std::size_t bytes);
// Gives back what Take(bytes) lent.
void Give(void* storage, std::size_t bytes) noexcept;
// Frees every kept block to the heap once no storage is lent; false, keeping
// them, while some is.
bool ReleaseKept();

template <class T> class Allocator
{
public:
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(Take(count * sizeof(T))); }
    void deallocate(T* storage, std::size_t count) noexcept { Give(storage, count * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};
} // namespace SurfaceStorage

// The points of a slip surface (fixed point, 1e-4 m), held side by side: X and Y
// of each in 8 bytes, W and Z only once some point has others than absent and 0
// (the points read from the calculation program never have). It reads like an
// owning list of points: an element gives a copy of its point, reached through
// -> and *, so `p->X` and `*points[i]` read as they do on such a list.
class CurvaPoints
{
public:
    // A point handed out by value.
    class Ref
    {
    public:
        explicit Ref(const OPoint& point) : m_point(point) {}
        const OPoint* operator->() const { return &m_point; }
        // By value, so that a reference bound to it keeps the point alive.
        OPoint operator*() const { return m_point; }

    private:
        OPoint m_point;
    };

    class const_iterator
    {
    public:
        const_iterator(const CurvaPoints* points, std::size_t index)
            : m_points(points), m_index(index)
        {
        }
        Ref operator*() const { return (*m_points)[m_index]; }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const CurvaPoints* m_points;
        std::size_t m_index;
    };

    // X and Y of a point as the list holds them.
    struct XY
    {
        qint32 X;
        qint32 Y;
    };

    CurvaPoints() = default;
    // The points of an owning list, copied (null entries left out).
    CurvaPoints& operator=(const OPointList& points);

    std::size_t size() const { return m_xy.size(); }
    bool empty() const { return m_xy.empty(); }
    void reserve(std::size_t count) { m_xy.reserve(count); }
    void clear();

    Ref operator[](std::size_t index) const { return Ref(At(index)); }
    // X and Y of a point without a copy of the whole point.
    qint32 XAt(std::size_t index) const { return m_xy[index].X; }
    qint32 YAt(std::size_t index) const { return m_xy[index].Y; }
    Ref front() const { return (*this)[0]; }
    Ref back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(const OPoint& point);
    // Keeps a copy of the point; a null pointer adds nothing.
    void push_back(const std::unique_ptr<OPoint>& point);
    void emplace_back(qint32 x, qint32 y)
    {
        m_xy.push_back({x, y});
        if (m_extra)
            PushDefaultExtra();
    }
    void pop_back();
    // Replaces the points by `count` points of X and Y alone (W absent, Z 0),
    // zero until the caller writes them through the pointer returned.
    XY* AssignXY(std::size_t count);

    // The list as the archives hold it: a count, then each point as an object.
    void serialize(Archive& ar);

private:
    OPoint At(std::size_t index) const;
    void PushDefaultExtra();

    std::vector<XY, SurfaceStorage::Allocator<XY>> m_xy;
    // W and Z of every point once some point has others than absent and 0.
    std::vector<std::pair<qint32, qint32>> m_wz;
    bool m_extra = false;
};
