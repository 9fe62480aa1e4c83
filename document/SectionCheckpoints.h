#pragma once

#include "model/WSegList.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class OGabionWall;
class OSoil;
class OStrata;

// Copies of the section's segments taken part way through a rebuild of the
// strata and gabion walls: after the strata and the first k walls. The
// arrangement there depends only on the strata (their points and the soils
// their lines take) and on those k walls (their courses' corners and sizes,
// side, soils and point lists), each read into a key of exact words; a rebuild
// whose keys begin as those of the last one resumes from the latest copy within
// the part that stayed the same, and builds only what follows. The walls
// compared are those of the last rebuild that used the copies, so one taken
// then is kept only while the keys before it hold.
//
// A soil is keyed by its address: a copy's segments link to their soils, and a
// soil that died has cleared those links, so a copy whose links are fewer than
// when it was taken is dropped (a new soil at the old address cannot pass).
class SectionCheckpoints
{
public:
    using Key = std::vector<qint64>;

    // The key of the strata as RebuildStrata adds them, each line with the soil
    // it takes (the bedrock soil for a top of bedrock).
    static Key StrataKey(const std::vector<std::unique_ptr<OStrata>>& strata,
                         const OSoil* bedrock);
    // The key of a gabion wall as its outline reads it.
    static Key WallKey(const OGabionWall& wall);

    // Compares the keys of this rebuild with those of the last one, drops the
    // copies that no longer hold and keeps the keys. Returns the copy to resume
    // from (null to build from the start) and sets `resumeWalls` to the number of
    // walls it holds (0 without one) and `takeAt` to the number of walls after
    // which a copy is worth taking (the first wall that changed; -1 for none).
    const WSegList* Begin(Key strata, std::vector<Key> walls, int& resumeWalls, int& takeAt);
    // A copy of the section after `walls` walls.
    void Take(int walls, const WSegList& section);
    // Drops every copy and key: the next rebuild builds from the start.
    void Forget();

    // Set while the section is rebuilt after an edit of the walls.
    bool m_armed = false;
    // The walls the last rebuild that used the copies resumed after; -1 when it
    // built from the start.
    int m_resumedWalls = -1;

private:
    struct Checkpoint
    {
        int walls = 0;
        qint64 soilLinks = 0;
        WSegList section;
    };
    static qint64 SoilLinks(const WSegList& section);

    // At most this many copies: the latest ones.
    static constexpr std::size_t kKept = 2;
    bool m_known = false;
    Key m_strata;
    std::vector<Key> m_walls;
    std::vector<std::unique_ptr<Checkpoint>> m_points; // oldest first
};
