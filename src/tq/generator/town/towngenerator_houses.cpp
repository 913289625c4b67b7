// The town's body: the ground, the row of houses with their townsfolk, the
// decorations beside and between them, the tunnel and underground passes,
// the flood and the checkpoints, in that order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/tween.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/structuresearch.h"
#include "tq/generator/toolkit/structurestamp.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/town/towngenerator.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kFeatureHouse = 1;

constexpr std::uint16_t kDeepGround = 214;
constexpr std::uint16_t kTopSoil = 205;
constexpr std::uint16_t kGroundWall = 17;
constexpr std::uint16_t kFlowerbedSoil = 147;
constexpr std::uint16_t kSoilSlope = 207;

constexpr int kHouseSearchLimit = 30;
constexpr int kFlowerbedSearchLimit = 6;

int DecorationWidth(int kind) {
  switch (kind) {
    case TownGenerator::DK_FLOWERBED:
      return 12;
    case TownGenerator::DK_WELL:
      return 5;
    case TownGenerator::DK_EDGE:
      return 14;
    case TownGenerator::DK_WALL:
      return 2;
    case TownGenerator::DK_LAMP:
      return 4;
    case TownGenerator::DK_POT_PLANT:
      return 3;
    default:
      return 0;
  }
}

// The townsfolk's human type by the region's theme.
int TownsfolkType(int theme) {
  switch (theme) {
    case 33:
      return 64;
    case 34:
      return 32;
    case 35:
      return 256;
    case 36:
      return 257;
    case 37:
      return 258;
    default:
      return 2;
  }
}

const char* const kWalls[] = {"template/town/wall_stone_1", "template/town/wall_stone_2", "template/town/wall_stone_3",
                              "template/town/wall_stone_4"};
const char* const kWells[] = {"template/town/well_1", "template/town/well_2", "template/town/well_3"};
const char* const kFlowerbeds[] = {"template/town/house_flowerbed_01", "template/town/house_flowerbed_02"};
const char* const kLamps[] = {"template/town/lamp_1", "template/town/lamp_2", "template/town/lamp_3"};
const char* const kPotPlants[] = {"template/town/pot_plant_1", "template/town/pot_plant_2", "template/town/pot_plant_3",
                                  "template/town/pot_plant_4", "template/town/pot_plant_5", "template/town/pot_plant_6",
                                  "template/town/pot_plant_7", "template/town/pot_plant_8"};

}  // namespace

void TownGenerator::buildTown() {
  Random& random = *mRandom;
  const Region& where = region();
  const RegionAttributes& attributes = where.attributes;
  const int width = mBlocks.width();
  const int height = mBlocks.height();

  mPlan.groundLevel = kGroundLevel;
  mPlan.style = random.uniform() < 0.6 ? 1 : 2;
  const int ground = mPlan.groundLevel;

  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < ground; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block(y < ground - 3 ? kDeepGround : kTopSoil);
      cell.foregroundExtra = 1;
      if (y != ground - 1) cell.writeBackground(Block(kGroundWall));
    }
  }

  mHorizon = ground;
  mFogHeight = ground - static_cast<int>(8.0 - 32.0 * attributes.fractionB);
  mSpawnPosition = sf::Vector2<double>(width / 2, ground);

  const bool tunnel = std::any_of(where.doors.begin(), where.doors.end(), [](const RegionDoor& door) {
    return door.position == RegionPosition::TownDoorUnderground || door.position == RegionPosition::TunnelCenter;
  });
  const Template* entranceTemplate = findEntranceTemplate(tunnel);

  loadFeatures();
  for (const SerialisedFeature& feature : mFeatures) {
    if (feature.kind != kFeatureHouse) continue;
    const RegionPosition position = where.features[static_cast<std::size_t>(feature.featureIndex)].position;
    if (position != RegionPosition::House) {
      TQ_LOG(WARN) << "FT_HOUSE should be positioned at RegionPosition::House, but is instead at "
                   << RegionPositionToString(position);
    }
  }

  const std::vector<sf::IntRect> houses = placeHouses();
  sf::IntRect town(0, 0, 0, 0);
  for (const sf::IntRect& house : houses) town = UnionRect(town, house);
  const int left = town.left;
  const int right = town.left + town.width;

  const bool glass = random.uniform() < 0.5;
  if (!houses.empty()) {
    for (const Decoration& decoration : planDecorations(houses, left, right)) buildDecoration(decoration, glass);
  }

  TunnelPlan dig;
  if (tunnel) dig = planTunnel(entranceTemplate, left, right);
  mPlan.tunnelEntrance = dig.entrance;

  placeDoors();

  if (tunnel && dig.start != sf::Vector2i(0, 0)) {
    digTunnel(random, dig.start.x, dig.start.y, dig.end.x, dig.end.y, static_cast<float>(dig.side), dig.dirY);
  }

  dressUnderground(sf::IntRect(0, ground + 1, width, ground));
  applyProcessToBlockSet(sf::IntRect(0, height, width, height));

  if (attributes.flooded) {
    floodColumns(1, sf::IntRect(0, height, width, height), sf::IntRect(left - 30, height, 20, height));
  }

  if (attributes.checkpointMode != 0) {
    const std::string name = getRegionNameWithoutArticle();
    sf::IntRect area = GrowRect(town, 8, 2, 1);
    area.top -= area.height / 2;
    area.height /= 2;
    addCheckpoint(RegionPosition::Absolute, 0, "Western " + name, left - 2, ground, area);
    addCheckpoint(RegionPosition::Absolute, 0, "Eastern " + name, right + 2, ground, area);
  }
}

std::vector<sf::IntRect> TownGenerator::placeHouses() {
  Random& random = *mRandom;
  const Region& where = region();
  const int width = mBlocks.width();

  const std::vector<HouseTemplate> houses = GetHouseTemplates(random, mPlan.style, 1);
  TQ_CHECK(houses.size() > 0);
  if (houses.empty()) return {};
  const int templateCount = static_cast<int>(houses.size());
  const int meanWidth = houses[0].averageWidth;

  int spacing = 8;
  int gap = 2;
  int span = 4 * width / 7;
  if (where.attributes.variant == 35) {
    spacing = 4;
    gap = 1;
    span = 4 * width / 5;
  }

  std::vector<std::size_t> planned;
  for (std::size_t i = 0; i < mFeatures.size(); ++i) {
    if (mFeatures[i].kind == kFeatureHouse) planned.push_back(i);
  }
  const int n = span / (spacing + meanWidth) + random.uniformInt(-1, 0);
  const int count = std::max(n, static_cast<int>(planned.size()));
  const int total = count * meanWidth + (count - 1) * spacing;

  // Planned houses take their slots from the back of a shuffled list.
  std::vector<int> slots = random.shuffledRange(0, count - 1);
  std::vector<int> featureOfSlot(static_cast<std::size_t>(std::max(count, 0)), -1);
  for (std::size_t index : planned) {
    featureOfSlot[static_cast<std::size_t>(slots.back())] = static_cast<int>(index);
    slots.pop_back();
  }
  std::vector<int> order = random.shuffledRange(0, templateCount - 1);

  const int townsfolk = TownsfolkType(where.attributes.variant);
  std::vector<sf::IntRect> footprints;
  int cursor = width / 2 - total / 2;
  for (int slot = 0; slot < count; ++slot) {
    bool isNew = false;
    std::size_t index = 0;
    if (featureOfSlot[static_cast<std::size_t>(slot)] >= 0) {
      index = static_cast<std::size_t>(featureOfSlot[static_cast<std::size_t>(slot)]);
    } else {
      int k = 0;
      if (!order.empty()) {
        k = order.back();
        order.pop_back();
      } else {
        k = random.uniformInt(0, templateCount - 1);
      }
      SerialisedFeature house;
      house.kind = kFeatureHouse;
      house.templateId = houses[static_cast<std::size_t>(k)].templateId;
      index = mFeatures.size();
      mFeatures.push_back(house);
      isNew = true;
    }

    if (mFeatures[index].templateId.value == 0) {
      const RegionFeature& feature = where.features[static_cast<std::size_t>(mFeatures[index].featureIndex)];
      const std::vector<HouseTemplate> kind =
          GetHouseTemplates(random, feature.extraKind != 0 ? feature.extraKind : mPlan.style, feature.houseType);
      if (!kind.empty()) mFeatures[index].templateId = kind.front().templateId;
    }

    const Template* tmpl = mFeatures[index].templateId.value != 0 ? GetTemplate(mFeatures[index].templateId) : nullptr;
    const sf::Vector2i target(cursor + (tmpl != nullptr ? tmpl->anchorX : 0), mPlan.groundLevel + 8);
    const bool flip = random.uniform() < 0.5;
    const StructurePlacement placement = PlaceStructureNear(mBlocks, random, mFeatures[index].templateId,
                                                            kHouseSearchLimit, flip, target.x, target.y, {});
    if (placement.placed) {
      SerialisedFeature& house = mFeatures[index];
      house.area = placement.bounds;
      house.cell = {placement.x, placement.y};
      house.origin = {placement.originX, placement.originY};
      house.flipped = flip;
      for (const WorldObjectInfo& object : placement.objects) {
        WorldObjectInfo copy = object;
        if (random.uniform() < 0.2) {
          copy.openAtStart = true;
          copy.openLeft = random.uniform() < 0.5 ? 1 : 0;
        }
        insertWorldObject(copy.layer, copy);
      }
      if (isNew) {
        const int folk = random.uniformInt(1, 2);
        for (int i = 0; i < folk; ++i) {
          SerialisedNPC npc;
          npc.kind = 16;
          npc.npcValue1 = 0;
          npc.npcId = 16;
          npc.npcValue2 = townsfolk;
          npc.cell = resolveRegionPosition(RegionPosition::NearFeatureSpawn, static_cast<int>(index), 0, 0);
          mNpcs.push_back(npc);
        }
      }
      footprints.push_back(placement.bounds);
    } else {
      TQ_LOG(WARN) << "Couldn't place house at " << target;
      mFeatures[index].cell = target;
      mFeatures[index].kind = 0;
    }

    const int step = static_cast<int>(random.normal(spacing, spacing / 4));
    if (placement.placed) {
      const sf::IntRect& fp = placement.bounds;
      cursor = fp.left + fp.width + std::max(step, gap);
      for (int cx = fp.left / 8 - 1; cx <= (fp.left + fp.width) / 8; ++cx) {
        for (int cy = (fp.top - fp.height) / 8 - 1; cy <= fp.top / 8; ++cy) {
          if (mPlanCells.inBounds(cx, cy)) mPlanCells.at(cx, cy).house = true;
        }
      }
    } else {
      // The row goes on past the slot the house would have taken.
      cursor += (tmpl != nullptr ? tmpl->w : 0) + std::max(step, gap);
    }
  }
  return footprints;
}

std::vector<TownGenerator::Decoration> TownGenerator::planDecorations(const std::vector<sf::IntRect>& houses,
                                                                      int left, int right) {
  Random& random = *mRandom;
  const int width = mBlocks.width();
  const int ground = mPlan.groundLevel;
  std::vector<Decoration> list;

  const int wells = random.uniformInt(0, 1);
  const int flowerbeds = random.uniformInt(wells == 0 ? 1 : 0, 2);
  const int lamps = random.uniformInt(0, 2);
  const bool walls = random.uniform() < 0.8;

  for (int side : {-1, 1}) {
    list.push_back({DK_EDGE, side < 0 ? 0 : width - 15, ground, 14, 1});
    if (walls) list.push_back({DK_WALL, side < 0 ? 14 : width - 15, ground, 2, 1});
  }

  const int s = random.uniformInt(0, 1) == 0 ? -1 : 1;
  for (int side : {-s, s}) {
    int placedWells = 0;
    int placedFlowerbeds = 0;
    int placedLamps = 0;
    int t = side < 0 ? 18 : right + 1;
    const int end = side < 0 ? left - 1 : width - 18;
    while (t < end) {
      const int rem = end - t;
      std::vector<int> options;
      if (rem >= 5 && placedWells < wells) options.push_back(DK_WELL);
      if (rem >= 10 && placedFlowerbeds < flowerbeds) options.push_back(DK_FLOWERBED);
      if (rem >= 3 && placedLamps < lamps) options.push_back(DK_LAMP);
      Decoration decoration{DK_GROUND, t, ground, 0, 1};
      if (options.empty() || random.uniform() < 0.4) {
        decoration.width = random.uniformInt(3, 6);
      } else {
        decoration.kind = options[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(options.size()) - 1))];
        decoration.width = DecorationWidth(decoration.kind);
      }
      if (t + decoration.width > end) break;
      list.push_back(decoration);
      placedWells += decoration.kind == DK_WELL;
      placedFlowerbeds += decoration.kind == DK_FLOWERBED;
      placedLamps += decoration.kind == DK_LAMP;
      t += decoration.width;
    }
  }

  for (std::size_t i = 0; i + 1 < houses.size(); ++i) {
    int t = houses[i].left + houses[i].width - 1;
    const int end = houses[i + 1].left + 1;
    while (t < end) {
      const int rem = end - t;
      std::vector<int> options;
      if (rem >= 6) options.push_back(DK_WALL);
      if (rem >= 4) {
        options.insert(options.end(), {DK_LAMP, DK_LAMP, DK_LAMP, DK_POT_PLANT, DK_POT_PLANT, DK_POT_PLANT});
      }
      Decoration decoration{DK_GROUND, t, ground, 0, 1};
      if (options.empty() || random.uniform() < 0.66) {
        decoration.width = random.uniformInt(2, 4);
      } else {
        decoration.kind = options[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(options.size()) - 1))];
        decoration.width = DecorationWidth(decoration.kind);
      }
      if (t + decoration.width > end) break;
      list.push_back(decoration);
      t += decoration.width;
    }
  }
  return list;
}

void TownGenerator::buildDecoration(const Decoration& decoration, bool glass) {
  Random& random = *mRandom;
  const int x = decoration.x;
  const int y = decoration.y;
  const int w = decoration.width;
  const int c = x + w / 2;

  // A stamp whose objects all go in, each on its own layer.
  const auto stamp = [&](const char* name, int at, int row, bool flip, bool glassLamps) {
    StampOptions options;
    options.flip = flip;
    StampResult result = StampTemplate(mBlocks, random, GetTemplate(GetResourceID(name)), at, row, StampMode::Normal,
                                       options);
    if (!result.success) return;
    for (WorldObjectInfo& object : result.objects) {
      if (glassLamps && object.type == GetResourceID("wo/lamppost")) {
        object.type = GetResourceID("wo/lamppost_glass");
        object.sprite = ResourceID();
      }
      insertWorldObject(object.layer, object);
    }
  };
  // A lone object standing on the ground row, where the layer allows it.
  const auto single = [&](const char* type) {
    WorldObjectInfo object = MakeWorldObject(GetResourceID(type), c, y, c, y - 1, 0);
    if (canPlaceWorldObject(0, object).ok) insertWorldObject(0, object);
  };

  switch (decoration.kind) {
    case DK_GROUND:
    case DK_EDGE: {
      const double chance = decoration.kind == DK_EDGE ? 1.0 : 0.75;
      if (w >= 4 && random.uniform() <= chance) {
        const bool lowered = random.uniform() < 0.5;
        const int row = lowered ? y - 1 : y;
        for (int i = 0; i <= w - 2; ++i) {
          if (!mBlocks.inBounds(x + i, row)) continue;
          BlockData& cell = mBlocks.at(x + i, row);
          const bool empty = cell.foreground == Block();
          if (lowered && !empty) {
            // A dip with sloped ends.
            cell.writeBackground(Block());
            Block piece;
            if (i == 0) {
              piece = Block(kSoilSlope);
              piece.flipH = true;
            } else if (i == w - 2) {
              piece = Block(kSoilSlope);
            }
            cell.writeForeground(piece);
          } else if (!lowered && empty) {
            // A bump with sloped ends.
            Block piece(kTopSoil);
            if (i == 0) {
              piece = Block(kSoilSlope);
            } else if (i == w - 2) {
              piece = Block(kSoilSlope);
              piece.flipH = true;
            }
            cell.writeForeground(piece);
          }
        }
      }
      if (decoration.kind == DK_EDGE) {
        sf::IntRect area = GrowRect(sf::IntRect(x, y, w, 1), 1);
        area.top += 2;
        area.height += 4;
        const ScatterObjects plants = ScatterInRect(
            mBlocks, random, area, 2.0, 1.0, [this](Array2D<BlockData>& blocks, Random& r, unsigned px, unsigned py) {
              return PlacePlantOfFamily(*this, PlantFamily::Default, blocks, r, px, py);
            });
        for (const WorldObjectInfo& plant : plants.objects) insertWorldObject(2, plant);
      }
      break;
    }
    case DK_WALL: {
      const int n = random.uniformInt(0, 3);
      const bool flip = random.uniform() < 0.5;
      stamp(kWalls[n], c, y, flip, false);
      break;
    }
    case DK_WELL:
      stamp(kWells[random.uniformInt(0, 2)], c, y - 1, false, false);
      break;
    case DK_FLOWERBED: {
      // Only the shuffle's draws of the list count.
      (void)GetHouseTemplates(random, mPlan.style, 20);
      const ResourceID id = GetResourceID(kFlowerbeds[random.uniformInt(0, 1)]);
      const Template* tmpl = GetTemplate(id);
      TQ_CHECK(tmpl != nullptr);
      if (tmpl == nullptr) break;
      const StructurePlacement placement =
          PlaceStructureNear(mBlocks, random, id, kFlowerbedSearchLimit, false, c, y, {});
      if (!placement.placed) break;
      const sf::IntRect& fp = placement.bounds;
      for (int px = fp.left; px <= fp.left + fp.width; ++px) {
        for (int py = fp.top - fp.height; py <= fp.top; ++py) {
          if (!mBlocks.inBounds(px, py)) continue;
          BlockData& cell = mBlocks.at(px, py);
          if (cell.foreground.type == kTopSoil) cell.writeForeground(Block(kFlowerbedSoil));
        }
      }
      for (const WorldObjectInfo& object : placement.objects) insertWorldObject(object.layer, object);
      break;
    }
    case DK_LAMP:
      if (random.uniform() < 0.75) {
        const int n = random.uniformInt(0, 2);
        const bool flip = random.uniform() < 0.5;
        stamp(kLamps[n], c, y - 1, flip, glass);
      } else {
        single("wo/lamp_stone");
      }
      break;
    case DK_POT_PLANT:
      if (random.uniform() < 0.9) {
        const int n = random.uniformInt(0, 7);
        const bool flip = random.uniform() < 0.5;
        stamp(kPotPlants[n], c, y, flip, false);
      } else {
        single("wo/planter");
      }
      break;
    default:
      break;
  }
}

}  // namespace tq
