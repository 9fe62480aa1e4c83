#include "document/WallStacking.h"

#include "model/FixedMath.h"
#include "model/OBlock.h"
#include "model/Units.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace WallStacking {

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsPlain(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 128; });
}

// The chain of supports below `block`, `block` first. `looped` is set when the
// chain comes back to a block already in it.
template <class Find>
std::vector<OBlock*> SupportChain(OBlock& block, bool& looped, Find findSupport)
{
    std::vector<OBlock*> chain{&block};
    looped = false;
    for (OBlock* support = findSupport(block); support; support = findSupport(*support)) {
        if (std::find(chain.begin(), chain.end(), support) != chain.end()) {
            looped = true;
            break;
        }
        chain.push_back(support);
    }
    return chain;
}

// The horizontal lean of the face over the block's height, fixed point.
qint32 FaceLean(const OBlock& block)
{
    const double slope = qDegreesToRadians(static_cast<double>(block.Slope));
    qint32 lean = LengthToFixed(std::tan(slope) * block.Height);
    if (lean == kAbsentFixed)
        lean = 0;
    if (lean == 0)
        lean = LengthToFixed(block.Height) / 100;
    return lean;
}

qint32 Fixed(float metres)
{
    const qint32 value = LengthToFixed(metres);
    return value == kAbsentFixed ? 0 : value;
}

int LayerCount(const OBlock& block, double pitchMetres)
{
    // Counts beyond the workbook's room are all "too many": clamp before converting.
    const double count = std::trunc(block.Height / pitchMetres + 0.5);
    if (!std::isfinite(count) || count > 1000.0)
        return 1000;
    return count < 0.0 ? 0 : static_cast<int>(count);
}

bool SameSoils(const OBlock& a, const OBlock& b)
{
    return a.CoverSoil.get() == b.CoverSoil.get() && a.BackfillSoil.get() == b.BackfillSoil.get() &&
           a.CageFillSoil.get() == b.CageFillSoil.get() &&
           a.FoundationSoil.get() == b.FoundationSoil.get() &&
           a.EmbankmentSoil.get() == b.EmbankmentSoil.get();
}

// Rules 2 and 5: the definitions of one block of the stack.
int DefinitionError(const OBlock& block, const OBlock& upper, bool isUpper)
{
    const auto& rinfos = block.Rinfos;
    if (rinfos.size() > 2)
        return StackingString::Definitions;
    if (rinfos.empty())
        return StackingString::LengthNotWidth;
    if (rinfos.size() == 2) {
        const bool tooLong = isUpper ? rinfos[0]->Length > rinfos[0]->Flap
                                     : upper.Rinfos[0]->Flap < rinfos[0]->Length;
        return tooLong ? StackingString::Definitions : 0;
    }
    return rinfos[0]->Length != block.Width ? StackingString::LengthNotWidth : 0;
}

} // namespace

OBlock* FindSupport(const BlockList& blocks, const OBlock& block)
{
    if (block.PiggyBack.isEmpty())
        return nullptr;
    for (const auto& other : blocks) {
        if (other.get() != &block && SameName(other->Name, block.PiggyBack))
            return other.get();
    }
    return nullptr;
}

// Two plain names are the same without regard to case exactly when their lower
// case is; a name with other characters may fold onto a plain one, so those are
// asked as FindSupport asks.
SupportIndex::SupportIndex(const BlockList& blocks) : m_blocks(blocks)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const QString& name = blocks[i]->Name;
        if (!IsPlain(name)) {
            m_other.push_back(i);
            continue;
        }
        std::vector<std::size_t>& same = m_plain[name.toLower()];
        if (same.size() < 2)
            same.push_back(i);
    }
}

OBlock* SupportIndex::FindSupport(const OBlock& block) const
{
    if (block.PiggyBack.isEmpty())
        return nullptr;
    if (!IsPlain(block.PiggyBack))
        return WallStacking::FindSupport(m_blocks, block);
    std::size_t first = m_blocks.size();
    if (const auto same = m_plain.find(block.PiggyBack.toLower()); same != m_plain.end())
        for (std::size_t i : same->second)
            if (m_blocks[i].get() != &block) {
                first = i;
                break;
            }
    for (std::size_t i : m_other) {
        if (i >= first)
            break;
        if (m_blocks[i].get() != &block && SameName(m_blocks[i]->Name, block.PiggyBack)) {
            first = i;
            break;
        }
    }
    return first < m_blocks.size() ? m_blocks[first].get() : nullptr;
}

OBlock* FindBlockOnTop(const BlockList& blocks, const OBlock& block)
{
    for (const auto& other : blocks) {
        if (!other->PiggyBack.isEmpty() && SameName(other->PiggyBack, block.Name))
            return other.get();
    }
    return nullptr;
}

bool IsStackGrounded(const BlockList& blocks, const OBlock& block)
{
    bool looped = false;
    const auto chain = SupportChain(const_cast<OBlock&>(block), looped, [&](const OBlock& b) {
        return FindSupport(blocks, b);
    });
    return !looped && chain.back()->PiggyBack.isEmpty();
}

namespace {

template <class Find> Placement PlaceChain(OBlock& block, Find findSupport)
{
    bool looped = false;
    const auto chain = SupportChain(block, looped, findSupport);
    if (looped)
        return Placement::Cycle;
    if (chain.size() < 2)
        return Placement::NoSupport;
    // The lowest block of the chain stays where it is; every one above is put on
    // the one below it, from the bottom up.
    for (size_t i = chain.size() - 1; i > 0; --i)
        PlaceOn(*chain[i - 1], *chain[i]);
    return Placement::Placed;
}

} // namespace

Placement PlaceStackedBlock(const BlockList& blocks, OBlock& block)
{
    return PlaceChain(block, [&](const OBlock& b) { return FindSupport(blocks, b); });
}

Placement PlaceStackedBlock(const SupportIndex& supports, OBlock& block)
{
    return PlaceChain(block, [&](const OBlock& b) { return supports.FindSupport(b); });
}

void PlaceOn(OBlock& block, const OBlock& support)
{
    const qint64 c = FaceLean(block);
    const qint64 h = Fixed(block.Height);
    const qint64 w = Fixed(block.Width);
    const qint64 b = Fixed(block.Backing);
    const QPoint& supportBackTop = support.Corners[OBlock::BackTop];
    const QPoint& supportFaceTop = support.Corners[OBlock::FaceTop];

    const qint32 base = supportBackTop.y();
    const qint32 top = FixedClamp(qint64(base) + h);
    qint64 x1 = 0, x2 = 0, x3 = 0, x4 = 0;
    if (block.Side == 1) {
        x1 = supportFaceTop.x() + b;
        x2 = x1 + w;
        x3 = x1 + w + c;
        x4 = x1 + c;
    } else if (block.Side == -1) {
        x1 = supportFaceTop.x() - b;
        x4 = x1 - c;
        x2 = x1 - w;
        x3 = x2 - c;
    } else {
        if (support.Side == -1)
            x1 = supportFaceTop.x() - b - w;
        else if (support.Side == 0 && block.SegmentWall != 0)
            x1 = supportBackTop.x() - b - w;
        else
            x1 = supportFaceTop.x() + b;
        x4 = x1 + c;
        x2 = x1 + w;
        x3 = x2 - c;
    }
    block.Corners[OBlock::FaceFoot] = QPoint(FixedClamp(x1), base);
    block.Corners[OBlock::BackFoot] = QPoint(FixedClamp(x2), base);
    block.Corners[OBlock::BackTop] = QPoint(FixedClamp(x3), top);
    block.Corners[OBlock::FaceTop] = QPoint(FixedClamp(x4), top);
}

void OrderByFoot(BlockList& blocks)
{
    const auto footY = [](const std::unique_ptr<OBlock>& block) {
        return block->Corners[OBlock::FaceFoot].y();
    };
    // One pass from the head: a block with a lower one after it goes to the end
    // and is met again there. The pass settles into ascending feet; the bound
    // only guards against an endless pass.
    size_t i = 0;
    size_t moves = 0;
    const size_t maxMoves = blocks.size() * blocks.size() + 1;
    while (i + 1 < blocks.size() && moves < maxMoves) {
        const qint32 y = footY(blocks[i]);
        const bool lowerAfter = std::any_of(blocks.begin() + qsizetype(i) + 1, blocks.end(),
                                            [&](const auto& other) { return footY(other) < y; });
        if (lowerAfter) {
            std::rotate(blocks.begin() + qsizetype(i), blocks.begin() + qsizetype(i) + 1,
                        blocks.end());
            ++moves;
        } else {
            ++i;
        }
    }
    if (moves >= maxMoves)
        std::stable_sort(blocks.begin(), blocks.end(),
                         [&](const auto& a, const auto& b) { return footY(a) < footY(b); });
}

int StackingError(const OBlock& upper, const OBlock* lower)
{
    if (lower && !lower->PiggyBack.isEmpty())
        return StackingString::LowerStacked;
    if (const int error = DefinitionError(upper, upper, true))
        return error;
    if (!lower)
        return 0;
    if (lower->ProductType >= 2)
        return StackingString::LowerFacing;
    if (lower->Backing != 0.0f)
        return StackingString::LowerBacking;
    if (lower->Slope != upper.Slope)
        return StackingString::Slopes;
    if (lower->Width != upper.Width)
        return StackingString::Widths;
    if (const int error = DefinitionError(*lower, upper, false))
        return error;
    if (upper.Rinfos[0]->Flap != static_cast<float>(lower->Rinfos[0]->Reinforcement))
        return StackingString::FlapReinforcement;
    // A pitch of 0 would give endless layers: more than the workbook holds.
    const double pitch = upper.PitchP / 10000.0;
    if (pitch <= 0.0 || LayerCount(upper, pitch) + LayerCount(*lower, pitch) > 25)
        return StackingString::TooManyLayers;
    if (!SameSoils(upper, *lower))
        return StackingString::Soils;
    if (upper.SoilClass != lower->SoilClass)
        return StackingString::SoilClasses;
    return 0;
}

} // namespace WallStacking
