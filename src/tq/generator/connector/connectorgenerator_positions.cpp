// The connector's region positions and its row of houses.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/tween.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/structuresearch.h"
#include "tq/generator/toolkit/structurestamp.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kFeatureHouse = 1;

constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kSoilSlope = 207;
constexpr std::uint16_t kClayWall = 17;

// Houses are searched for within this many cells of their target.
constexpr int kHouseSearchLimit = 30;
constexpr int kMaxHouseSpacing = 8;

const sf::Vector2i kNowhere(0, 0);

// The positions some connector kinds lack, with the name of each in the
// warning.
const char* MissingPositionName(RegionPosition type) {
  switch (type) {
    case RegionPosition::TunnelLeft:
      return "TunnelLeft";
    case RegionPosition::TunnelRight:
      return "TunnelRight";
    case RegionPosition::TunnelCenter:
      return "TunnelCenter";
    case RegionPosition::SignLeft:
      return "SignLeft";
    case RegionPosition::SignCenter:
      return "SignCenter";
    case RegionPosition::SignRight:
      return "SignRight";
    default:
      return nullptr;
  }
}

// A random cell of the rect, both bounds of either draw included.
sf::Vector2i CellOf(Random& random, const sf::IntRect& rect) {
  const int x = random.uniformInt(rect.left, rect.left + rect.width);
  const int y = random.uniformInt(rect.top - rect.height, rect.top);
  return {x, y};
}

// The first candidate's width, or 0 without candidates.
int FirstHouseWidth(Random& random, int style, int kind) {
  const std::vector<HouseTemplate> candidates = GetHouseTemplates(random, style, kind);
  return candidates.empty() ? 0 : candidates.front().width;
}

}  // namespace

sf::Vector2<int> ConnectorGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  // Drawn whatever the position, so that later numbers do not depend on it.
  const int dy = mRandom->uniformInt(-4, 4);
  const int dx = mRandom->uniformInt(-6, 6);
  const sf::Vector2i offset(dx, dy);

  const RegionType regionType = region().type;
  const bool tunnel = regionType == RegionType::ConnectorTunnel;
  const bool surface = regionType == RegionType::ConnectorSurface;
  const bool corridor = regionType == RegionType::ConnectorCorridor;
  const bool tunnelSurface = regionType == RegionType::ConnectorTunnelSurface;
  const bool hive = regionType == RegionType::ConnectorHive;

  bool supported = false;
  sf::Vector2i at = kNowhere;
  switch (type) {
    case RegionPosition::Standard:
      if (tunnel) return CellOf(*mRandom, GrowRect(mPlan.rect, -4));
      if (corridor || hive) return CellOf(*mRandom, mPlan.rect);
      if (surface || tunnelSurface) {
        return {mRandom->uniformInt(mPlan.left.x, mPlan.right.x) + dx, mPlan.surfaceY + dy};
      }
      TQ_LOG(WARN) << "Unsupported connector type:" << RegionTypeToString(regionType);
      return kNowhere;
    case RegionPosition::Center:
      if (tunnel || corridor) return mPlan.centre;
      if (hive) return mPlan.centre + offset;
      if (surface || tunnelSurface) return {mBlocks.width() / 2 + dx, mPlan.surfaceY + dy};
      return kNowhere;
    case RegionPosition::TunnelLeft:
      supported = tunnel || corridor || hive;
      at = mPlan.left;
      break;
    case RegionPosition::TunnelRight:
      supported = tunnel || corridor || hive;
      at = mPlan.right;
      break;
    case RegionPosition::TunnelCenter:
      supported = tunnel || corridor || tunnelSurface;
      at = tunnelSurface ? mPlan.surfaceTunnel : mPlan.middle;
      break;
    case RegionPosition::SignLeft:
      supported = surface || tunnelSurface;
      at = mPlan.left;
      break;
    case RegionPosition::SignCenter:
      supported = surface;
      at = mPlan.middle;
      break;
    case RegionPosition::SignRight:
      supported = surface || tunnelSurface;
      at = mPlan.right;
      break;
    default:
      return kNowhere;
  }
  if (supported) return at;
  TQ_LOG(WARN) << "Region " << RegionTypeToString(regionType) << " doesn't support RegionPosition::"
               << MissingPositionName(type);
  return kNowhere;
}

bool ConnectorGenerator::supportsPosition(RegionPosition type) {
  return type == RegionPosition::SignLeft || type == RegionPosition::SignCenter || type == RegionPosition::SignRight;
}

bool ConnectorGenerator::hasHouseFeature() const {
  const std::vector<RegionFeature>& features = region().features;
  return std::any_of(features.begin(), features.end(), [](const RegionFeature& f) {
    return f.type == kFeatureHouse && f.position == RegionPosition::House;
  });
}

void ConnectorGenerator::generateBuildings() {
  const Region& where = region();
  const std::vector<RegionFeature>& planned = where.features;
  const auto plannedFor = [&](const SerialisedFeature& house) -> const RegionFeature* {
    const auto index = static_cast<std::size_t>(house.featureIndex);
    return house.featureIndex >= 0 && index < planned.size() ? &planned[index] : nullptr;
  };

  // The houses in mFeatures order, each with its planned feature.
  std::vector<std::size_t> houses;
  for (std::size_t i = 0; i < mFeatures.size(); ++i) {
    if (mFeatures[i].kind != kFeatureHouse) continue;
    const RegionFeature* feature = plannedFor(mFeatures[i]);
    if (feature == nullptr) continue;
    if (feature->position != RegionPosition::House) {
      TQ_LOG(WARN) << "FT_HOUSE currently only supports RegionPosition::House positioning";
    }
    houses.push_back(i);
  }
  if (houses.empty()) return;
  const bool tunnel = where.type == RegionType::ConnectorTunnel;
  if (where.type != RegionType::ConnectorSurface) {
    TQ_LOG(WARN) << "Region type " << RegionTypeToString(where.type) << " doesn't support generateBuildings";
  }

  const int count = static_cast<int>(houses.size());
  const int centre = tunnel ? mPlan.rect.left + mPlan.rect.width / 2 : mBlocks.width() / 2;
  const int defaultWidth = FirstHouseWidth(*mRandom, 1, 1);
  int totalWidth = 0;
  for (std::size_t i : houses) {
    const int style = plannedFor(mFeatures[i])->extraKind;
    totalWidth += style != 0 ? FirstHouseWidth(*mRandom, style, 1) : defaultWidth;
  }
  const int averageWidth = totalWidth / count;
  const int spacing = std::min(averageWidth, kMaxHouseSpacing);
  const int rowLength = averageWidth * count + spacing * (count - 1);
  int cursor = centre - rowLength / 2;

  // Each house takes its slot from the back of a shuffled list.
  std::vector<int> order = mRandom->shuffledRange(0, count - 1);
  std::vector<std::size_t> bySlot(houses.size());
  for (std::size_t i : houses) {
    bySlot[static_cast<std::size_t>(order.back())] = i;
    order.pop_back();
  }

  const BlockManager* blocks = gCore != nullptr ? gCore->blockManager : nullptr;
  BlockReplacementMap replacements;
  replacements[{kSoil, true}] = mRockBlock;
  replacements[{kSoilSlope, true}] = blocks != nullptr ? blocks->getSlopedVariant(mRockBlock) : mRockBlock;
  replacements[{kClayWall, false}] = mWallBlock;

  for (std::size_t featureIndex : bySlot) {
    SerialisedFeature& house = mFeatures[featureIndex];
    const RegionFeature& feature = *plannedFor(house);
    const bool npc = mRandom->uniform() < 0.25;
    if (house.templateId.value == 0) {
      const std::vector<HouseTemplate> candidates =
          GetHouseTemplates(*mRandom, feature.extraKind != 0 ? feature.extraKind : 1, feature.houseType);
      if (!candidates.empty()) house.templateId = candidates.front().templateId;
    }
    const Template* tpl = house.templateId.value != 0 ? GetTemplate(house.templateId) : nullptr;
    const int width = tpl != nullptr ? tpl->w : 0;
    const sf::Vector2i target(cursor + (tpl != nullptr ? tpl->anchorX : 0),
                              tunnel ? mPlan.rect.top - mPlan.rect.height / 2 : mPlan.surfaceY + 8);
    const bool flip = feature.isCustom ? feature.flipped : mRandom->uniform() < 0.25;

    const StructurePlacement placement = PlaceStructureNear(mBlocks, *mRandom, house.templateId, kHouseSearchLimit,
                                                            flip, target.x, target.y, replacements);
    if (placement.placed) {
      for (const WorldObjectInfo& object : placement.objects) insertWorldObject(object.layer, object);
      house.cell = {placement.x, placement.y};
      house.area = placement.bounds;
      house.flipped = flip;
      house.origin = {placement.originX, placement.originY};
      const Template::Element door = tpl != nullptr ? tpl->getElement("door", flip) : Template::Element();
      // A door off the grid: the house's own cell stands in for it.
      house.doorCell = ElementCell(mBlocks, house.origin, door.x, door.y).value_or(house.cell);
      if (npc) {
        const int villagers = mRandom->uniformInt(0, 2);
        for (int k = 0; k < villagers; ++k) {
          SerialisedNPC villager;
          villager.kind = 16;
          villager.npcId = 16;
          villager.npcValue2 = 2;
          villager.cell = resolveRegionPosition(RegionPosition::NearFeatureSpawn, static_cast<int>(featureIndex), 0, 0);
          mNpcs.push_back(villager);
        }
      }
      cursor = placement.bounds.left + placement.bounds.width;
    } else {
      TQ_LOG(WARN) << "Couldn't place house at " << target;
      house.kind = 0;
      house.cell = target;
      house.doorCell = target;
      // The row goes on past the slot the house would have taken.
      cursor += width;
    }
    const int gap = static_cast<int>(mRandom->normal(spacing, spacing / 4));
    cursor += gap > 2 ? gap : 2;
  }
}

}  // namespace tq
