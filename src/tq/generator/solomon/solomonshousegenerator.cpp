// The start region's frame: the stamp and the order of its dressing, the
// stored plan, the positions it answers, Solomon's spawn and death, and the
// debug picture.

#include "tq/generator/solomon/solomonshousegenerator.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/mob.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr int kTreesFeature = 16;
constexpr std::uint16_t kRedStone = 147;
constexpr std::uint16_t kDenStone = 79;

RegionTemplateOptions HouseStampOptions(CustomRegionType type) {
  RegionTemplateOptions options;
  options.generatorName = "SolomonsHouseGenerator";
  options.missingTemplateText = "SolomonsHouseGenerator: bad templateId";
  options.setHorizon = false;
  options.flipRule = RegionTemplateOptions::FlipRule::AboveHalf;
  if (type == CustomRegionType::StartWerewolfDen) {
    options.replacements[BlockReplacementKey{kRedStone, true}] = kDenStone;
  }
  // The objects are placed by the generator: moon machines are dressed first.
  options.keepObject = [](const WorldObjectInfo&) { return false; };
  return options;
}

// The anchor's cell, or nothing (and a warning) when the template lacks it.
bool ReadAnchor(const RegionTemplateStamp& stamp, const char* name, const char* warning, sf::Vector2i& cell) {
  if (!stamp.tmpl->hasElement(name)) {
    TQ_LOG(WARN) << warning;
    return false;
  }
  cell = stamp.anchor(name);
  return true;
}

}  // namespace

void SolomonsHouseGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(houseRect.left);
  archive.serialise(houseRect.top);
  archive.serialise(houseRect.width);
  archive.serialise(houseRect.height);
  archive.serialise(door);
  archive.serialise(solomonSpawn);
  if (version >= 2) archive.serialise(door2);
}

SolomonsHouseGenerator::SolomonsHouseGenerator(WorldGenerator* worldGenerator, Random* random)
    : MobSetGenerator(worldGenerator, random, MobSetRule::Common) {}

SolomonsHouseGenerator::~SolomonsHouseGenerator() = default;

CustomRegionType SolomonsHouseGenerator::customType() const { return region().attributes.customRegionType; }

void SolomonsHouseGenerator::generate() {
  mTerrain.resize(mWidth * 64, mHeight * 64, TerrainCell());
  const CustomRegionType type = customType();

  mHorizon = 0;
  const RegionTemplateStamp stamp = StampRegionTemplate(*this, HouseStampOptions(type));
  bool trees = false;
  for (const SerialisedFeature& feature : mFeatures) trees = trees || feature.kind == kTreesFeature;
  mPlan.houseRect = stamp.rect();
  placeTemplateObjects(stamp.result.objects);

  ReadAnchor(stamp, "door", "No door anchor found!", mPlan.door);
  ReadAnchor(stamp, "door_2", "No door anchor found!", mPlan.door2);
  if (type == CustomRegionType::StartSolomonsHouse) {
    ReadAnchor(stamp, "spawn_solomon", "No spawn_solomon anchor found!", mPlan.solomonSpawn);
  } else {
    mPlan.solomonSpawn = sf::Vector2i(0, 0);
  }
  stamp.recordFeature(*this, mPlan.houseRect, mPlan.door);

  if (type == CustomRegionType::StartSolomonsHouse) hangLamps();
  if (type == CustomRegionType::StartWerewolfDen) hangTorches();
  if (type == CustomRegionType::StartSolomonsHouse) refloodHouse();

  const sf::IntRect& house = mPlan.houseRect;
  mBounds = sf::IntRect(house.left + kWorldFrame, house.top + kWorldFrame, house.width, house.height);

  std::vector<sf::Vector2i> starts;
  for (const Template::Element& start : stamp.tmpl->getElements("start", stamp.flip)) {
    const std::optional<sf::Vector2i> cell = ElementCell(mBlocks, stamp.result.origin, start.x, start.y);
    if (cell) starts.push_back(*cell);
  }
  if (starts.empty()) {
    // A template without a start still gives the player somewhere to stand.
    TQ_LOG(WARN) << "No start anchor found in " << stamp.tmpl->name << "! Starting at the door.";
    mSpawnPosition = sf::Vector2<double>(mPlan.door.x, mPlan.door.y);
  } else {
    const int pick = mRandom->uniformInt(0, static_cast<int>(starts.size()) - 1);
    const sf::Vector2i start = starts[static_cast<std::size_t>(pick)];
    mSpawnPosition = sf::Vector2<double>(start.x, start.y);
  }

  const int bottom = house.top - house.height;
  mFogHeight = static_cast<int>(bottom + house.height * region().attributes.fractionB);
  mSolomon = EntityID();

  placeDoors();
  // The trees after the doors: a door's way cleared under a tree planted
  // before it left the trunk hanging in the air.
  if (trees) {
    if (type == CustomRegionType::StartSolomonsHouse) {
      plantTrees(stamp);
    } else {
      TQ_LOG(WARN) << "Trees not supported in " << region().name << "!";
    }
  }
  if (region().attributes.checkpointMode != 0) {
    addCheckpoint(RegionPosition::NearFeatureWo, 0, "", 0, 0, house);
  }
  if (type == CustomRegionType::StartCrashSite) setWreckAlight();
}

sf::Vector2<int> SolomonsHouseGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int nearIndex) {
  switch (type) {
    case RegionPosition::Standard: {
      // Both bounds are inclusive: the far column and the row under the
      // house can come up.
      const sf::IntRect& r = mPlan.houseRect;
      const int y = mRandom->uniformInt(r.top - r.height, r.top);
      const int x = mRandom->uniformInt(r.left, r.left + r.width);
      return {x, y};
    }
    case RegionPosition::Entrance:
      return nearIndex == 1 ? mPlan.door2 : mPlan.door;
    case RegionPosition::SolomonSpawn:
      return mPlan.solomonSpawn;
    default:
      return {0, 0};
  }
}

void SolomonsHouseGenerator::onMobSpawned(Entity& entity, SerialisedNPC& /*npc*/, Random& /*random*/,
                                          EventStreamer* /*streamer*/) {
  if (entity.get<Mob>().npcKind == kSolomonKind) mSolomon = entity.id;
}

void SolomonsHouseGenerator::onEvent(EventType kind, const void* record) {
  MobSetGenerator::onEvent(kind, record);
  if (kind != EV_KILL_ENTITY) return;
  const auto& event = *static_cast<const EvKillEntity*>(record);
  // Before Solomon has spawned no kill is his.
  if (mSolomon == EntityID() || event.entity != mSolomon) return;
  TQ_LOG(INFO) << "Solomon " << mSolomon << " died!";
}

void SolomonsHouseGenerator::savePlan(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(kPlanFormat);
  archive.serialiseVersion(kTerrainVersion);
  archive.serialise(mTerrain);
  archive.serialise(mReservedPoint);
  archive.serialise(mReservedRect.left);
  archive.serialise(mReservedRect.top);
  archive.serialise(mReservedRect.width);
  archive.serialise(mReservedRect.height);
  archive.serialiseVersion(kPlanVersion);
  archive.serialiseStruct(mPlan);
}

void SolomonsHouseGenerator::loadPlan(std::istream& in) {
  // A damaged plan is a warning and leaves an empty plan, not a stop.
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);
  Archive archive(&in, "SolomonsHouseGenerator::Plan");
  archive.serialiseMarker();
  std::int32_t format = 0;
  archive.serialise(format);
  if (!archive.fail() && format != kPlanFormat) return;
  bool damaged = archive.fail();
  if (!damaged) {
    archive.serialiseVersion(kTerrainVersion);
    archive.serialise(mTerrain);
    archive.serialise(mReservedPoint);
    archive.serialise(mReservedRect.left);
    archive.serialise(mReservedRect.top);
    archive.serialise(mReservedRect.width);
    archive.serialise(mReservedRect.height);
    mPlan = Plan{};
    archive.serialiseVersion(kPlanVersion);
    archive.serialiseStruct(mPlan);
    damaged = archive.fail();
  }
  if (!damaged) {
    bool inWorld = PlanRectInWorld(mPlan.houseRect, mWidth, mHeight);
    for (const sf::Vector2i& point : {mPlan.door, mPlan.solomonSpawn, mPlan.door2}) {
      inWorld = inWorld && PlanPointInWorld(point, mWidth, mHeight);
    }
    if (!inWorld) WarnPlanOutsideWorld(archive.name());
    damaged = !inWorld;
  }
  if (damaged) {
    mTerrain.reset();
    mReservedPoint = sf::Vector2i(0, 0);
    mReservedRect = sf::IntRect(0, 0, 0, 0);
    mPlan = Plan{};
  }
}

void SolomonsHouseGenerator::printWorld() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  const Array2D<Glyph> picture = PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; });
  PrintGlyphs(picture);
}

}  // namespace tq
