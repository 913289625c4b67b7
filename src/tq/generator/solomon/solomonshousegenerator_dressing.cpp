// The start region's dressing by custom type: moon machines, Solomon's
// trees, lamps and fluids, the den's torches and the burning wreck.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/solomon/solomonshousegenerator.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/toolkit/treeplacement.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::uint16_t kWreckBlock = 242;

const std::unordered_set<ResourceID>& MoonMachines() {
  static const std::unordered_set<ResourceID> machines = {
      GetResourceID("wo/moon_machine"),        GetResourceID("wo/moon_machine_halcyon"),
      GetResourceID("wo/moon_machine_spaceship"), GetResourceID("wo/moon_machine_statue"),
      GetResourceID("wo/moon_machine_throne"), GetResourceID("wo/moon_machine_contract")};
  return machines;
}

WorldObjectInfo AttachedObject(ResourceID type, sf::Vector2i at, sf::Vector2i attach) {
  WorldObjectInfo object;
  object.kind = WorldObjectType::WorldObject;
  object.type = type;
  object.x = at.x;
  object.y = at.y;
  object.attachX = attach.x;
  object.attachY = attach.y;
  return object;
}

}  // namespace

void SolomonsHouseGenerator::placeTemplateObjects(const std::vector<WorldObjectInfo>& objects) {
  static const ResourceID kMachine = GetResourceID("wo/moon_machine");
  static const ResourceID kThrone = GetResourceID("wo/moon_machine_throne");
  static const std::array<ResourceID, 3> kSolomonSprites = {GetResourceID("sprite/wo/moon_machine"),
                                                            GetResourceID("sprite/wo/moon_machine_3"),
                                                            GetResourceID("sprite/wo/moon_machine_5")};
  static const ResourceID kThroneSprite = GetResourceID("sprite/wo/moon_machine_throne");
  static const ResourceID kDrawersSprite = GetResourceID("sprite/wo/contract_drawers_tall");

  const CustomRegionType type = customType();
  for (WorldObjectInfo object : objects) {
    if (MoonMachines().count(object.type) != 0) {
      object.layer = 3;
      switch (type) {
        case CustomRegionType::StartSolomonsHouse:
          object.type = kMachine;
          object.sprite = kSolomonSprites[static_cast<std::size_t>(mRandom->uniformInt(0, 2))];
          break;
        case CustomRegionType::StartWerewolfDen:
          object.type = kThrone;
          object.sprite = kThroneSprite;
          break;
        case CustomRegionType::StartContractHouse:
          object.sprite = kDrawersSprite;
          break;
        default:
          break;
      }
    }
    insertWorldObject(object.layer, object);
  }
}

void SolomonsHouseGenerator::plantTrees(const RegionTemplateStamp& stamp) {
  std::vector<Template::Element> treePoses = stamp.tmpl->getElements("tree", stamp.flip);
  TQ_CHECK(!treePoses.empty());
  mRandom->shuffle(treePoses.begin(), treePoses.end());
  // Every anchor grows its tree: the first lumber of a game is cut here.
  for (const Template::Element& pose : treePoses) {
    const std::optional<sf::Vector2i> cell = ElementCell(mBlocks, stamp.result.origin, pose.x, pose.y);
    if (cell) plantTreeAt(cell->x, cell->y);
  }
}

void SolomonsHouseGenerator::plantTreeAt(int tx, int ty) {
  static const ResourceID kSapling = GetResourceID("wo/caveoak_sapling");

  // A medium tree stands on the ground at the anchor, or a few rows under
  // it where the terrain round the house lies lower, rooted as the forests'
  // trees are; a sapling beside it only where no tree finds ground.
  static constexpr std::array<const char*, 3> kTrees = {"template/tree/tree_m1", "template/tree/tree_m2",
                                                       "template/tree/tree_m3"};
  constexpr int kMediumTreeKind = 0;
  const Template* tree = GetTemplateByName(kTrees[static_cast<std::size_t>(mRandom->uniformInt(0, 2))]);
  const StampResult result = tree != nullptr ? TryPlaceTree(mBlocks, *mRandom, tree, tx, ty, kMediumTreeKind)
                                             : StampResult();
  if (result.success) {
    for (const WorldObjectInfo& object : result.objects) insertWorldObject(object.layer, object);
  } else {
    std::vector<sf::Vector2<int>> candidates =
        FindPlacementPositions(mBlocks, sf::IntRect(tx - 2, ty + 2, 4, 4), false, 1, false, false, 0, -1, 0, 0, 1, 1);
    mRandom->shuffle(candidates.begin(), candidates.end());
    bool planted = false;
    while (!candidates.empty() && !planted) {
      const sf::Vector2i at = candidates.back();
      candidates.pop_back();
      WorldObjectInfo sapling = AttachedObject(kSapling, at, at - sf::Vector2i(0, 1));
      const PlacementCheck check = canPlaceWorldObject(0, sapling);
      // A sapling may stand in a block that only blocks objects: it grows
      // through.
      if (check.ok || check.reason == OVERLAPS_BLOCK) {
        insertWorldObject(0, sapling);
        planted = true;
      }
    }
  }

  const int plants = mRandom->uniformInt(2, 4);
  for (int i = 0; i < plants; ++i) {
    const int x = tx + mRandom->uniformInt(-2, 2);
    const auto [placed, plant] = PlacePlantOfFamily(*this, PlantFamily::Bluecap, mBlocks, *mRandom,
                                                    static_cast<unsigned>(x), static_cast<unsigned>(ty));
    if (placed) insertWorldObject(2, plant);
  }
  PlaceBluecaps(*this, mBlocks, *mRandom, 3, 3, tx, ty + 1);
}

std::vector<sf::Vector2i> SolomonsHouseGenerator::shuffledLightAnchors() {
  std::vector<sf::Vector2i> anchors;
  const sf::IntRect& house = mPlan.houseRect;
  for (int x = house.left; x < house.left + house.width; ++x) {
    for (int y = house.top - house.height + 1; y <= house.top; ++y) {
      if (!mBlocks.inBounds(x, y)) continue;
      const BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground.type == 0 && cell.background.type != 0) anchors.emplace_back(x, y);
    }
  }
  mRandom->shuffle(anchors.begin(), anchors.end());
  return anchors;
}

void SolomonsHouseGenerator::hangLamps() {
  static const ResourceID kLamp = GetResourceID("wo/hanging_lamp");
  const std::vector<sf::Vector2i> anchors = shuffledLightAnchors();
  const std::size_t spots = std::min<std::size_t>(static_cast<std::size_t>(mRandom->uniformInt(1, 3)), anchors.size());
  for (std::size_t s = 0; s < spots; ++s) {
    const sf::Vector2i a = anchors[s];
    // Hanging from a block straight above, with room beside and below.
    std::vector<sf::Vector2<int>> candidates = FindPlacementPositions(
        mBlocks, sf::IntRect(a.x - 16, a.y + 8, 32, 16), false, 1, false, false, 0, 1, -1, 0, 3, 2);
    mRandom->shuffle(candidates.begin(), candidates.end());
    const std::size_t lamps =
        std::min<std::size_t>(static_cast<std::size_t>(mRandom->uniformInt(2, 4)), candidates.size());
    for (std::size_t k = 0; k < lamps; ++k) {
      WorldObjectInfo lamp = AttachedObject(kLamp, candidates[k], candidates[k] + sf::Vector2i(0, 1));
      if (canPlaceWorldObject(0, lamp).ok) insertWorldObject(0, lamp);
    }
  }
}

void SolomonsHouseGenerator::hangTorches() {
  static const ResourceID kTorch = GetResourceID("wo/torch_wall");
  const std::vector<sf::Vector2i> anchors = shuffledLightAnchors();
  const std::size_t spots = std::min<std::size_t>(static_cast<std::size_t>(mRandom->uniformInt(4, 8)), anchors.size());
  for (std::size_t s = 0; s < spots; ++s) {
    const sf::Vector2i a = anchors[s];
    // On the wall behind the cell, with the same room as a lamp.
    std::vector<sf::Vector2<int>> candidates = FindPlacementPositions(
        mBlocks, sf::IntRect(a.x - 16, a.y + 8, 32, 16), false, 1, false, false, 0, 0, -1, 0, 3, 2);
    mRandom->shuffle(candidates.begin(), candidates.end());
    const std::size_t torches =
        std::min<std::size_t>(static_cast<std::size_t>(mRandom->uniformInt(4, 8)), candidates.size());
    for (std::size_t k = 0; k < torches; ++k) {
      WorldObjectInfo torch = AttachedObject(kTorch, candidates[k], candidates[k]);
      if (canPlaceWorldObject(1, torch).ok) insertWorldObject(1, torch);
    }
  }
}

void SolomonsHouseGenerator::refloodHouse() {
  const sf::IntRect& house = mPlan.houseRect;
  std::vector<sf::Vector2i> sources;
  for (int x = house.left; x < house.left + house.width; ++x) {
    for (int y = house.top - house.height + 1; y <= house.top; ++y) {
      if (mBlocks.inBounds(x, y) && mBlocks.at(x, y).fluid) sources.emplace_back(x, y);
    }
  }
  for (const sf::Vector2i& source : sources) {
    Flood(mBlocks, mBlocks.at(source.x, source.y).fluidKind, house, source.x, source.y);
  }
}

void SolomonsHouseGenerator::setWreckAlight() {
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < mBlocks.height(); ++y) {
      BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground.type == kWreckBlock) cell.fire = true;
    }
  }
}

}  // namespace tq
