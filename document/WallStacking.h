#pragma once

#include <QString>

#include <memory>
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
// The first block whose PiggyBack names `block`, or null.
OBlock* FindBlockOnTop(const BlockList& blocks, const OBlock& block);

// True when following the supports down from `block` ends at a block that stands
// on the ground; false when a name names no block or the chain loops.
bool IsStackGrounded(const BlockList& blocks, const OBlock& block);

// Places the block on top of its support, after placing the support on its own
// (the lowest first). Corners are fixed point; the face lean c is tan(slope) x
// height, or height / 100 when that is 0.
Placement PlaceStackedBlock(const BlockList& blocks, OBlock& block);

// Puts `block`'s corners on top of `support`.
void PlaceOn(OBlock& block, const OBlock& support);

// Brings the list into the order the rebuild needs: every block after all the
// blocks whose foot (corner 1) lies lower.
void OrderByFoot(BlockList& blocks);

// The rules a stack of two blocks must keep for the AASHTO check. 0 when the
// stack is accepted, otherwise the string id of the first rule broken
// (2126 to 2135, 2154).
int StackingError(const OBlock& upper, const OBlock* lower);

} // namespace WallStacking
