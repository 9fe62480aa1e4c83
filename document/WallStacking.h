#pragma once

#include <QString>

#include <memory>
#include <map>
#include <vector>

class OBlock;

// Block walls standing on other block walls (piggy-back blocks). A block stands
// on the block whose name its PiggyBack holds. Names are compared without regard
// to case, as every lookup of the document compares them. Chains of supports
// that come back to a block already passed (A on B, B on A) are refused: they
// are neither placed nor grounded.
namespace WallStacking {

using BlockList = std::vector<std::unique_ptr<OBlock>>;

// How placing a stacked block ended.
enum class Placement
{
    Placed,    // the block and the blocks below it were placed
    NoSupport, // the block stands on no block, or on a name that names none
    Cycle      // its chain of supports loops; nothing was moved
};

// The first block other than `block` whose name equals `block`'s PiggyBack;
// null when it stands on the ground or on a name that names no block.
OBlock* FindSupport(const BlockList& blocks, const OBlock& block);
// FindSupport for many blocks of a list whose names and order stay as they are
// meanwhile: each look-up takes the blocks of that name, not the whole list.
class SupportIndex
{
public:
    explicit SupportIndex(const BlockList& blocks);
    OBlock* FindSupport(const OBlock& block) const;

private:
    const BlockList& m_blocks;
    // Positions of the first two blocks of each name of plain ASCII letters, by
    // the name in lower case; names with other characters are compared one by one.
    std::map<QString, std::vector<std::size_t>> m_plain;
    std::vector<std::size_t> m_other;
};

// The first block whose PiggyBack names `block`, or null.
OBlock* FindBlockOnTop(const BlockList& blocks, const OBlock& block);

// True when following the supports down from `block` ends at a block that stands
// on the ground; false when a name names no block or the chain loops.
bool IsStackGrounded(const BlockList& blocks, const OBlock& block);

// Places the block on top of its support, after placing the support on its own
// (the lowest first). Corners are fixed point; the face lean c is tan(slope) x
// height, or height / 100 when that is 0.
Placement PlaceStackedBlock(const BlockList& blocks, OBlock& block);
Placement PlaceStackedBlock(const SupportIndex& supports, OBlock& block);

// Puts `block`'s corners on top of `support`.
void PlaceOn(OBlock& block, const OBlock& support);

// Brings the list into the order the rebuild needs: every block after all the
// blocks whose foot (corner 1) lies lower.
void OrderByFoot(BlockList& blocks);

// The rules a stack of two blocks must keep for the AASHTO check. 0 when the
// stack is accepted, otherwise the string id of the first rule broken
// (StackingString).
int StackingError(const OBlock& upper, const OBlock* lower);

} // namespace WallStacking

// String ids of the refusals of a stack of two blocks, one per rule.
namespace StackingString {
inline constexpr int LowerStacked = 2126;      // the lower block stands on a third
inline constexpr int Definitions = 2127;       // over two definitions, or too long
inline constexpr int LowerFacing = 2128;       // lower product type 2 or more
inline constexpr int LowerBacking = 2129;      // the lower block is set back
inline constexpr int Slopes = 2130;            // the faces lean differently
inline constexpr int Widths = 2131;            // the blocks differ in width
inline constexpr int LengthNotWidth = 2132;    // one definition, not the width long
inline constexpr int TooManyLayers = 2133;     // more than the workbook holds
inline constexpr int Soils = 2134;             // different soils
inline constexpr int SoilClasses = 2135;       // different soil classes
inline constexpr int FlapReinforcement = 2154; // upper flap vs lower product value
} // namespace StackingString
