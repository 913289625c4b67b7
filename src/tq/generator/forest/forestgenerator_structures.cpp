// The forest's surface structures: small stone houses on the house sites
// with a villager each, bone growths or scattered rocks on the surface, and
// the lamps, stations, huts, ruins, towers and the rest stood on the ground.

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/structuresearch.h"
#include "tq/generator/toolkit/structurestamp.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr int kTreesFeature = 16;
constexpr int kWerewolfMoon = 13;
constexpr int kChunkGoal = 10;

const TemplateSet& Rocks() {
  static const TemplateSet set{"template/mountain_extra/rock_1", "template/mountain_extra/rock_2",
                               "template/mountain_extra/rock_3", "template/mountain_extra/rock_4",
                               "template/mountain_extra/rock_5", "template/mountain_extra/rock_6",
                               "template/mountain_extra/rock_7"};
  return set;
}

const TemplateSet& Houses() {
  static const TemplateSet set{"template/forest/small_house_stone_1", "template/forest/small_house_stone_2",
                               "template/forest/small_house_stone_3", "template/forest/small_house_stone_4"};
  return set;
}

// A kind's templates, clearance box and placement options.
struct KindInfo {
  const TemplateSet* templates = nullptr;
  int w = 1;
  int h = 1;
  StructureOptions options;
};

KindInfo MakeKind(const TemplateSet& templates, int w, int h) {
  KindInfo info;
  info.templates = &templates;
  info.w = w;
  info.h = h;
  return info;
}

const KindInfo& InfoOf(int kind) {
  static const TemplateSet lamps{"template/wooden_lamp_1", "template/wooden_lamp_2", "template/wooden_lamp_3",
                                 "template/wooden_lamp_4"};
  static const TemplateSet stations{"template/forest/blessing_station_1", "template/forest/blessing_station_2",
                                    "template/forest/blessing_station_3"};
  static const TemplateSet huts{
      "template/surface_connector/wood_hut_1", "template/surface_connector/wood_hut_2",
      "template/surface_connector/wood_hut_3", "template/surface_connector/wood_hut_4",
      "template/surface_connector/wood_hut_5", "template/surface_connector/wood_hut_6"};
  static const TemplateSet totems{"template/surface_connector/wood_totem_1",
                                  "template/surface_connector/wood_totem_2",
                                  "template/surface_connector/wood_totem_3"};
  static const TemplateSet ruins{
      "template/surface_connector/ruins_1", "template/surface_connector/ruins_2", "template/surface_connector/ruins_3",
      "template/surface_connector/ruins_4", "template/surface_connector/ruins_5", "template/surface_connector/ruins_6"};
  static const TemplateSet towers{"template/forest/watch_tower_1", "template/forest/watch_tower_2",
                                  "template/forest/watch_tower_3"};
  static const TemplateSet machines{"template/forest/buried_machine_1", "template/forest/buried_machine_2",
                                    "template/forest/buried_machine_3", "template/forest/buried_machine_4"};
  static const TemplateSet hobbits{"template/forest/hobbit_house_1", "template/forest/hobbit_house_2",
                                   "template/forest/hobbit_house_3", "template/forest/hobbit_house_4",
                                   "template/forest/hobbit_house_5"};
  static const TemplateSet spires{"template/werewolf_spires/spire_1", "template/werewolf_spires/spire_2",
                                  "template/werewolf_spires/spire_3", "template/werewolf_spires/spire_4",
                                  "template/werewolf_spires/spire_5", "template/werewolf_spires/spire_6"};
  static const std::vector<KindInfo> kinds = [&] {
    std::vector<KindInfo> list(13);
    using G = ForestGenerator;
    KindInfo& lamp = list[G::SS_WOODEN_LAMP] = MakeKind(lamps, 1, 2);
    lamp.options.offsetY = 0;
    lamp.options.foundationWidth = 1;
    lamp.options.fillFoundation = false;
    list[G::SS_BLESSING_STATION] = MakeKind(stations, 3, 3);
    list[G::SS_BLESSING_STATION].options.fillFoundation = false;
    for (auto [kind, set, h, fill] : {std::tuple{G::SS_WOOD_HUT, &huts, 3, 257}, std::tuple{G::SS_WOOD_TOTEM, &totems, 3, 257},
                                      std::tuple{G::SS_RUINS, &ruins, 3, 219}}) {
      KindInfo& info = list[kind] = MakeKind(*set, kind == G::SS_WOOD_TOTEM ? 1 : 3, h);
      info.options.offsetY = 0;
      info.options.fillBlock = Block(static_cast<std::uint16_t>(fill));
    }
    KindInfo& tower = list[G::SS_WATCH_TOWER] = MakeKind(towers, 8, 8);
    tower.options.foundationWidth = 8;
    tower.options.foundationDepth = 2;
    tower.options.fillBlock = Block(219);
    list[G::SS_BURIED_MACHINE] = MakeKind(machines, 3, 3);
    list[G::SS_HOBBIT_HOUSE] = MakeKind(hobbits, 3, 3);
    list[G::SS_WEREWOLF_SPIRE] = MakeKind(spires, 3, 8);
    return list;
  }();
  return kinds.at(static_cast<std::size_t>(kind));
}

// Rocks and bone growths: sunk into the ground, mirrored at random.
ScatterOptions SurfaceScatter(int depth) {
  ScatterOptions options;
  options.offset = depth;
  options.randomOffset = true;
  options.randomMirror = true;
  options.replaceBlocks = false;
  options.clampOffset = true;
  options.onCeiling = false;
  options.markGround = false;
  return options;
}

// Whether two rects (y-up, top the highest row) share a cell; the heights
// are counts.
bool Overlap(const sf::IntRect& a, const sf::IntRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top - a.height < b.top &&
         b.top - b.height < a.top;
}

}  // namespace

bool ForestGenerator::hasTreesFeature() const {
  return std::any_of(region().features.begin(), region().features.end(),
                     [](const RegionFeature& feature) { return feature.type == kTreesFeature; });
}

std::vector<sf::Vector2i> ForestGenerator::surfaceCells() const {
  std::vector<sf::Vector2i> cells;
  for (int i = 0; i < mTerrain.width(); ++i) {
    for (int j = 0; j + 1 < mTerrain.height(); ++j) {
      if (mTerrain.at(i, j).flag1 && !mTerrain.at(i, j + 1).flag1) cells.push_back({i, j + 1});
    }
  }
  return cells;
}

sf::IntRect ForestGenerator::clampedBlockRect(int left, int right, int bottom, int top) const {
  const int L = std::clamp(left, 0, mBlocks.width() - 1);
  const int R = std::clamp(right, 0, mBlocks.width() - 1);
  const int B = std::clamp(bottom, 0, mBlocks.height() - 1);
  const int T = std::clamp(top, 0, mBlocks.height() - 1);
  return {L, T, R - L, T - B};
}

void ForestGenerator::placeSmallStoneHouses() {
  for (int c = 0; c < mPlanCells.width(); ++c) {
    int r = 0;
    while (r < mPlanCells.height() && mPlanCells.at(c, r).type != kHouseSite) ++r;
    if (r == mPlanCells.height()) continue;

    const sf::IntRect area = clampedBlockRect(8 * c, 8 * c + 7, 8 * r - 8, 8 * r + 7);
    const int L = area.left;
    const int R = area.left + area.width;
    const int T = area.top;
    const int B = area.top - area.height;
    const Template* tmpl = Houses().at(static_cast<std::size_t>(mRandom->uniformInt(0, 3)));
    const bool flip = mRandom->uniform() < 0.5;
    const StructurePlacement placement =
        PlaceStructureInRegion(mBlocks, *mRandom, static_cast<unsigned>(L), static_cast<unsigned>(R),
                               static_cast<unsigned>(B), static_cast<unsigned>(T), tmpl, flip, StructureOptions());
    if (!placement.placed) {
      TQ_LOG(WARN) << "Couldn't place building near block " << L << "," << B;
      continue;
    }
    SerialisedFeature house;
    house.kind = 3;
    house.cell = {placement.x, placement.y};
    house.area = placement.bounds;
    house.flipped = flip;
    mFeatures.push_back(house);

    SerialisedNPC villager;
    villager.kind = 16;
    villager.npcId = 16;
    villager.npcValue1 = 32;
    villager.cell =
        resolveRegionPosition(RegionPosition::NearFeature, static_cast<int>(mFeatures.size()) - 1, 0, 0);
    mNpcs.push_back(villager);
  }
}

void ForestGenerator::placeMountainRocks() {
  const std::vector<const Template*> rocks = Rocks().templates();
  for (const sf::Vector2i& cell : surfaceCells()) {
    const int i = cell.x;
    const int j = cell.y - 1;
    if (mRandom->noise(0.1 * i, 0.1 * j, 0.0) <= 0.2) continue;
    const sf::IntRect rect = clampedBlockRect(8 * i, 8 * i + 7, 8 * (j + 1) - 8, 8 * (j + 1) + 7);
    const ScatterResult result = ScatterOnSurface(mBlocks, *mRandom, rect, 6.0, 2.0, rocks, SurfaceScatter(2));
    if (!result.placed) continue;
    for (const WorldObjectInfo& object : result.objects) insertWorldObject(object.layer, object);
  }
}

void ForestGenerator::placeBoneChunks() {
  const std::vector<const Template*> bones = BoneGrowthTemplates().templates();
  const std::vector<sf::Vector2i> cells = surfaceCells();
  int total = 0;
  for (int sweep = 0; sweep < 10 && total < kChunkGoal; ++sweep) {
    const double threshold = sweep < 3 ? 0.2 : 0.0;
    std::vector<sf::Vector2i> found;
    for (const sf::Vector2i& cell : cells) {
      if (mRandom->noise(0.1 * cell.x, 0.1 * (cell.y - 1), 0.0) > threshold) found.push_back(cell);
    }
    if (found.empty()) TQ_LOG(WARN) << "Couldn't find bone locations!";
    for (const sf::Vector2i& cell : found) {
      const sf::IntRect rect = clampedBlockRect(8 * cell.x - 16, 8 * cell.x + 23, 8 * cell.y - 8, 8 * cell.y + 7);
      const ScatterResult result = ScatterOnSurface(mBlocks, *mRandom, rect, 6.0, 2.0, bones, SurfaceScatter(0));
      total += result.count;
      for (const WorldObjectInfo& object : result.objects) insertWorldObject(object.layer, object);
      if (total >= kChunkGoal) break;
    }
  }
  TQ_LOG(INFO) << "Created " << total << " bone chunks";
}

std::vector<int> ForestGenerator::surfaceStructureKinds() {
  const bool trees = hasTreesFeature();
  std::vector<int> kinds;
  const int lamps = trees ? mRandom->uniformInt(1, 4) : mRandom->uniformInt(4, 8);
  for (int n = 0; n < lamps; ++n) {
    kinds.push_back(mRandom->chooseWeighted({std::pair{SS_WOODEN_LAMP, 0.8f}, std::pair{SS_BLESSING_STATION, 0.3f}}));
  }

  int group = 0;
  int extra = 0;
  switch (region().attributes.primaryMobSet) {
    case 16:
      group = mRandom->uniformInt(0, 1) == 0 ? 2 : 4;
      break;
    case 32:
      group = 3;
      extra = SS_WATCH_TOWER;
      break;
    case 48:
      group = 3;
      break;
    default:
      if (mRandom->uniform() < 0.66) group = mRandom->uniformInt(0, 1) == 0 ? 3 : 4;
      if (mRandom->uniform() < 0.8) {
        static constexpr int kExtras[] = {SS_WATCH_TOWER, SS_HOBBIT_HOUSE, SS_BURIED_MACHINE, SS_WOOD_HUT};
        extra = kExtras[mRandom->uniformInt(0, 3)];
      }
      break;
  }
  if (region().moonType == kWerewolfMoon) group = 5;

  const auto groupSize = [&] { return trees ? mRandom->uniformInt(3, 8) : mRandom->uniformInt(7, 10); };
  switch (group) {
    case 2:
      kinds.insert(kinds.end(), {SS_WOOD_HUT, SS_WOOD_HUT, SS_WOOD_HUT, SS_WOOD_TOTEM});
      break;
    case 3:
      kinds.insert(kinds.end(), static_cast<std::size_t>(mRandom->uniformInt(2, 5)), SS_RUINS);
      break;
    case 4:
      kinds.insert(kinds.end(), static_cast<std::size_t>(groupSize()), SS_HOBBIT_HOUSE);
      break;
    case 5:
      kinds.insert(kinds.end(), static_cast<std::size_t>(2 * groupSize()), SS_WEREWOLF_SPIRE);
      break;
    default:
      break;
  }
  if (extra != 0) kinds.push_back(extra);
  return kinds;
}

void ForestGenerator::placeSurfaceStructures() {
  const std::vector<int> kinds = surfaceStructureKinds();
  const std::vector<sf::Vector2i> cells = surfaceCells();
  const ResourceID sign = GetResourceID("wo/sign_wooden");
  std::vector<sf::IntRect> taken;

  for (const int kind : kinds) {
    const KindInfo& info = InfoOf(kind);
    const Template* tmpl =
        info.templates->at(static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(info.templates->size()) - 1)));
    // A package without the template (a test's) places none of the kind.
    if (tmpl == nullptr) continue;
    StructureOptions options = info.options;

    std::vector<sf::Vector2i> candidates;
    for (int n = 0; n < 10 && !cells.empty(); ++n) {
      const sf::Vector2i cell = cells[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(cells.size()) - 1))];
      const sf::IntRect rect{8 * cell.x, 8 * cell.y + 7, 8, 10};
      for (const sf::Vector2i& p :
           FindPlacementPositions(mBlocks, rect, false, 1, false, false, 0, -1, -info.w / 2, info.h - 1, info.w, info.h)) {
        const Block& ground = mBlocks.at(p.x, p.y - 1).foreground;
        if (ground == Block()) TQ_LOG(FATAL) << "Check failed: (!b.fg.empty()): ";
        if (GetBlockInfo(ground.type, true).structuralFoundation > FoundationLevel::WEAK) candidates.push_back(p);
      }
    }
    if (candidates.empty()) {
      TQ_LOG(WARN) << "Couldn't find position for feature!";
      continue;
    }

    mRandom->shuffle(candidates);
    for (const sf::Vector2i& p : candidates) {
      options.flip = mRandom->uniform() < 0.5;
      const int left = p.x - (options.flip ? tmpl->w - tmpl->anchorX - 1 : tmpl->anchorX);
      const sf::IntRect footprint{left, p.y + tmpl->anchorY + 4, tmpl->w, tmpl->h + 8};
      if (std::any_of(taken.begin(), taken.end(), [&](const sf::IntRect& r) { return Overlap(r, footprint); })) {
        continue;
      }
      const StampResult result = TryPlaceStructure(mBlocks, *mRandom, tmpl, options, p.x, p.y);
      if (!result.success) continue;
      // The stamp's bounds count differences; as a y-up rect with counts.
      const sf::IntRect& b = result.bounds;
      taken.push_back({b.left, b.top + b.height, b.width + 1, b.height + 1});
      for (const WorldObjectInfo& object : result.objects) {
        if (kind == SS_WOODEN_LAMP && object.type == sign) continue;
        insertWorldObject(object.layer, object);
      }
      break;
    }
  }
}

}  // namespace tq
