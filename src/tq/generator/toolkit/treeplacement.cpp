#include "tq/generator/toolkit/treeplacement.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// Tries at the given row and up to four rows lower.
constexpr int kSpotTries = 5;

struct GroundIds {
  std::uint16_t bone = FindForegroundBlockId("BONE");
  std::uint16_t clay = FindForegroundBlockId("CLAY");
  std::uint16_t claySlope = FindForegroundBlockId("CLAY_SLOPE");
  std::uint16_t mudstone = FindForegroundBlockId("MUDSTONE");
  std::uint16_t mudstoneSlope = FindForegroundBlockId("MUDSTONE_SLOPE");
  std::uint16_t soil = FindForegroundBlockId("SOIL");
  std::uint16_t soilSlope = FindForegroundBlockId("SOIL_SLOPE");
};

const GroundIds& Ids() {
  static const GroundIds ids;
  return ids;
}

// The roots of a tree and the base of a bush, and the stamp's replacement
// pass, by tree kind.
struct KindBlocks {
  std::uint16_t root;
  std::uint16_t bushBase;
  BlockReplacementMode replacement;
};

KindBlocks BlocksOfKind(int kind) {
  static const std::uint16_t lumber = FindForegroundBlockId("LUMBER");
  static const std::uint16_t leaves = FindForegroundBlockId("LEAVES");
  static const std::uint16_t ghostLumber = FindForegroundBlockId("GHOST_LUMBER");
  static const std::uint16_t ghostLeaves = FindForegroundBlockId("GHOST_LEAVES");
  static const std::uint16_t ironoakLumber = FindForegroundBlockId("IRONOAK_LUMBER");
  static const std::uint16_t ironoakLeaves = FindForegroundBlockId("IRONOAK_LEAVES");
  static const std::uint16_t bloodoakLumber = FindForegroundBlockId("BLOODOAK_LUMBER");
  static const std::uint16_t bloodoakLeaves = FindForegroundBlockId("BLOODOAK_LEAVES");
  switch (kind) {
    case 0:
      return {lumber, lumber, BlockReplacementMode::None};
    case 1:
      return {ghostLumber, ghostLeaves, BlockReplacementMode::Ghost};
    case 8:
    case 10:
      return {ironoakLumber, ironoakLeaves, BlockReplacementMode::None};
    case 9:
      return {bloodoakLumber, bloodoakLeaves, BlockReplacementMode::Bloodoak};
    default:
      return {lumber, leaves, BlockReplacementMode::None};
  }
}

bool IsEmpty(const Block& block) { return block == Block(); }

bool IsUprightSlope(const Block& block) { return GetBlockInfo(block.type, true).isSloped() && !block.flipV; }

// Trees root in open cells and refuse ground that is neither soil nor rock
// (bone excepted).
bool TreeGroundOpen(const Block& block) { return IsEmpty(block) || IsUprightSlope(block); }
bool TreeGroundBlocked(const Block& block) {
  if (IsEmpty(block)) return false;
  const SoilType soil = GetBlockInfo(block.type, true).soilType;
  return soil != SoilType::NATURAL && soil != SoilType::ROCK && block.type != Ids().bone;
}

// Bushes grow only on clay, mudstone and soil.
bool BushGroundOpen(const Block& block) {
  if (IsEmpty(block)) return true;
  const GroundIds& ids = Ids();
  const bool slope = block.type == ids.claySlope || block.type == ids.mudstoneSlope || block.type == ids.soilSlope;
  return slope && !block.flipV;
}
bool BushGroundBlocked(const Block& block) {
  if (IsEmpty(block)) return false;
  const GroundIds& ids = Ids();
  const std::uint16_t t = block.type;
  return t != ids.clay && t != ids.claySlope && t != ids.mudstone && t != ids.mudstoneSlope && t != ids.soil &&
         t != ids.soilSlope;
}

using GroundTest = bool (*)(const Block&);

struct Ground {
  GroundTest open;
  GroundTest blocked;
};

int BaseColumn(const Template& t, int x, int j) { return x + t.baseX - t.anchorX + j; }
int RowBelow(const Template& t, int y) { return y + t.anchorY - t.h; }

// The row at which the template stands: the first of y, y - 1, ... whose
// base has at most half of its cells open; none when more than half of them
// are blocked at any try, or after the last try.
std::optional<int> FindSpot(const Array2D<BlockData>& blocks, const Template& t, int x, int y, Ground ground) {
  const int half = (t.baseW - 1) / 2;
  for (int tries = 0; tries < kSpotTries; ++tries) {
    const int row = RowBelow(t, y - tries);
    int open = 0;
    int blocked = 0;
    for (int j = 0; j < t.baseW; ++j) {
      const Block& block = blocks.at(BaseColumn(t, x, j), row).foreground;
      if (ground.open(block)) ++open;
      if (ground.blocked(block)) ++blocked;
    }
    if (blocked > half) return std::nullopt;
    if (open <= half) return y - tries;
  }
  return std::nullopt;
}

// Roots fill the open base cells: slopes at both ends (upside down so that
// they lean into the ground), the plain block between.
void GrowRoots(Array2D<BlockData>& blocks, const Template& t, int x, int y, std::uint16_t root, GroundTest open) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  const std::uint16_t slope = manager != nullptr ? manager->getSlopedVariant(root) : root;
  const int row = RowBelow(t, y);
  for (int j = 0; j < t.baseW; ++j) {
    const int column = BaseColumn(t, x, j);
    if (!blocks.inBounds(column, row)) continue;
    BlockData& cell = blocks.at(column, row);
    if (!open(cell.foreground)) continue;
    Block block(root);
    if (j == 0 || j == t.baseW - 1) {
      block = Block(slope);
      block.flipV = true;
      block.flipH = j != 0;
    }
    cell.foreground = block;
    cell.foregroundExtra = 0;
  }
}

StampResult PlaceOnGround(Array2D<BlockData>& blocks, Random& random, const Template& t, int x, int y,
                          const KindBlocks& kindBlocks, std::uint16_t root, Ground ground, bool mayFlip) {
  const std::optional<int> spot = FindSpot(blocks, t, x, y, ground);
  if (!spot) return {};
  GrowRoots(blocks, t, x, *spot, root, ground.open);

  StampOptions options;
  if (mayFlip) options.flip = random.uniform() > 0.5;
  if (kindBlocks.replacement != BlockReplacementMode::None) {
    options.replaceBlocks = true;
    options.replacementMode = kindBlocks.replacement;
  }
  return StampTemplate(blocks, random, &t, x, *spot, StampMode::Tree, std::move(options));
}

// Ghost trees carry ghost branches; the match group's ironoak branches go.
void FixTreeObjects(std::vector<WorldObjectInfo>& objects, int kind) {
  static const ResourceID branch = GetResourceID("wo/branch");
  static const ResourceID ghostBranch = GetResourceID("wo/branch_ghost");
  static const ResourceID ironoakBranch = GetResourceID("wo/branch_ironoak");
  for (WorldObjectInfo& object : objects) {
    if (object.kind != WorldObjectType::WorldObject) continue;
    if (kind == 1 && object.type == branch) object.type = ghostBranch;
    if (kind == 9 && object.type == ironoakBranch) object.kind = WorldObjectType::Removed;
  }
}

}  // namespace

StampResult TryPlaceTree(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x, int y, int kind) {
  TQ_CHECK(tmpl != nullptr) << "TryPlaceTree got bad template!";
  if (tmpl == nullptr) return {};  // the check throws only once per process
  const KindBlocks kindBlocks = BlocksOfKind(kind);
  StampResult result =
      PlaceOnGround(blocks, random, *tmpl, x, y, kindBlocks, kindBlocks.root, {TreeGroundOpen, TreeGroundBlocked}, true);
  if (result.success) FixTreeObjects(result.objects, kind);
  return result;
}

StampResult TryPlaceBush(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x, int y, int kind) {
  // The stamp's own warning and failure for a missing template.
  if (tmpl == nullptr) return StampTemplate(blocks, random, nullptr, x, y, StampMode::Tree, StampOptions());
  const KindBlocks kindBlocks = BlocksOfKind(kind);
  return PlaceOnGround(blocks, random, *tmpl, x, y, kindBlocks, kindBlocks.bushBase,
                       {BushGroundOpen, BushGroundBlocked}, false);
}

}  // namespace tq
