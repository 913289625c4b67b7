#include "tq/generator/template/customcavegenerator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/template/regiontemplate.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

// The cave's area reaches this far beyond what the stamp changed.
constexpr int kAreaMargin = 8;
// The flood starts this many rows below the grid's centre.
constexpr int kFloodDepth = 8;
constexpr int kButterflyKind = 8;
constexpr int kBoxMargin = 8;
constexpr std::uint16_t kStone = 214;

// Whether an unlit cave leaves the stamped object out.
bool Illuminates(const WorldObjectInfo& object) {
  if (object.kind == WorldObjectType::WorldObject) {
    const WOInfo* info = GetWOInfo(object.type);
    return info != nullptr && info->illuminates;
  }
  if (object.kind == WorldObjectType::Plant) {
    const PlantInfo* info = GetPlantInfo(static_cast<int>(object.plant.value));
    return info != nullptr && info->illuminates;
  }
  return false;
}

}  // namespace

CustomCaveGenerator::CustomCaveGenerator(WorldGenerator* worldGenerator, Random* random)
    : MobSetGenerator(worldGenerator, random, MobSetRule::Common) {}

CustomCaveGenerator::~CustomCaveGenerator() = default;

void CustomCaveGenerator::generate() {
  mTerrain.resize(mWidth * 64, mHeight * 64, TerrainCell());
  mPlanCells.resize(mWidth * 64, mHeight * 64, PlanCell());
  mUserBlocks.resize(mWidth * 256, mHeight * 256, UserBlock());
  buildCave();
}

void CustomCaveGenerator::buildCave() {
  const int cx = mBlocks.width() / 2;
  const int cy = mBlocks.height() / 2;
  Region& where = region();
  const RegionAttributes& attributes = where.attributes;

  mSpawnPosition = sf::Vector2<double>(cx, cy);
  RegionTemplateOptions options;
  options.missingTemplateText = "CustomCaveGenerator: bad templateId";
  options.boxMarginX = kBoxMargin;
  options.boxMarginY = kBoxMargin;
  options.flipRule = RegionTemplateOptions::FlipRule::AboveHalf;
  if (attributes.blockG != kStone) options.replacements[{kStone, true}] = attributes.blockG;
  // An unlit cave keeps nothing that gives light.
  if (attributes.rareFlag) options.keepObject = [](const WorldObjectInfo& object) { return !Illuminates(object); };
  const RegionTemplateStamp stamped = StampRegionTemplate(*this, options);
  const Template* tmpl = stamped.tmpl;
  const StampResult& stamp = stamped.result;
  const bool flip = stamped.flip;

  // Entrance points: the "door" elements, then "door_2" to "door_5" up to
  // the first name the template lacks. Without any, the grid's centre is
  // the one entrance point.
  int entrancesNeeded = 0;
  for (const RegionDoor& door : where.doors) {
    if (door.position == RegionPosition::Entrance) ++entrancesNeeded;
  }
  mPlan.doors.fill(sf::Vector2i(0, 0));
  mPlan.doors[0] = sf::Vector2i(cx, cy);
  int found = 0;
  bool shuffleAll = false;
  static const char* const kDoorNames[] = {"door", "door_2", "door_3", "door_4", "door_5"};
  for (std::size_t n = 0; n < std::size(kDoorNames); ++n) {
    if (!tmpl->hasElement(kDoorNames[n])) break;
    const std::vector<Template::Element> elements = tmpl->getElements(kDoorNames[n], flip);
    // Several "door" elements: none of them is the main entrance.
    if (n == 0 && elements.size() >= 2) shuffleAll = true;
    for (const Template::Element& element : elements) {
      if (found >= kDoorSlots) break;
      const std::optional<sf::Vector2i> cell = ElementCell(mBlocks, stamp.origin, element.x, element.y);
      if (!cell) continue;
      mPlan.doors[static_cast<std::size_t>(found++)] = *cell;
    }
  }
  if (found > 1) mRandom->shuffle(mPlan.doors.begin() + (shuffleAll ? 0 : 1), mPlan.doors.begin() + found);
  if (std::max(found, 1) < entrancesNeeded) {
    TQ_LOG(WARN) << "Too many doors needed for custom area: " << tmpl->name;
    throw WorldGeneratorError("Too many doors required!");
  }

  mPlan.rect = GrowRect(stamped.rect(), kAreaMargin);

  if (attributes.customRegionType == CustomRegionType::CaveIce) {
    static const ResourceID butterfly = GetResourceID("mob/butterfly_ice");
    const int count = mRandom->uniformInt(16, 48);
    for (int i = 0; i < count; ++i) {
      SerialisedNPC npc;
      npc.kind = kButterflyKind;
      npc.mob = butterfly;
      npc.cell = getPosition(RegionPosition::Standard, 0, 0, 0);
      mNpcs.push_back(npc);
    }
  }

  stamped.recordFeature(*this, mPlan.rect, mPlan.doors[0]);

  mBounds = sf::IntRect(mPlan.rect.left + kWorldFrame, mPlan.rect.top + kWorldFrame, mPlan.rect.width,
                        mPlan.rect.height);

  std::vector<sf::Vector2i> starts;
  for (const Template::Element& start : tmpl->getElements("start", flip)) {
    const std::optional<sf::Vector2i> cell = ElementCell(mBlocks, stamp.origin, start.x, start.y);
    if (cell) starts.push_back(*cell);
  }
  if (starts.empty()) {
    mSpawnPosition = sf::Vector2<double>(mPlan.doors[0].x, mPlan.doors[0].y);
  } else {
    const sf::Vector2i start =
        starts[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(starts.size()) - 1))];
    mSpawnPosition = sf::Vector2<double>(start.x, start.y);
  }

  placeDoors();

  if (attributes.flooded) {
    // The template's own fluids give way to the region's.
    for (int x = 0; x < mBlocks.width(); ++x) {
      for (int y = 0; y < mBlocks.height(); ++y) mBlocks.at(x, y).fluid = false;
    }
    const int row = cy - kFloodDepth;
    for (int x = 0; x < mBlocks.width(); ++x) {
      if (mBlocks.at(x, row).empty() && InsideRect(mPlan.rect, {x, row}, 0)) {
        Flood(mBlocks, attributes.floodFluid, mPlan.rect, x, row);
      }
    }
  }

  if (attributes.checkpointMode >= 2) addCheckpoint(RegionPosition::NearFeatureWo, 0, "", 0, 0, mPlan.rect);
}

}  // namespace tq
