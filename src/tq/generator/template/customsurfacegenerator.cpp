#include "tq/generator/template/customsurfacegenerator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kSnowGrass = 203;
constexpr std::uint16_t kMoss = 147;
constexpr std::uint16_t kClayWall = 17;

// The template's anchor goes here; the ground beside it reaches up to it.
constexpr int kStampRow = 63;
// The player starts this far above the stamp cell when nothing else says.
constexpr int kSpawnRise = 6;
// Open sky kept above the template in the region's area.
constexpr int kSkyRows = 32;
// Beach and grove levels lie this much under the theme table's.
constexpr int kLowLevelDrop = 30;
// The region's area reaches this much higher in world cells than the plan's.
constexpr int kBoundsRise = 16;

constexpr std::int32_t kPlanFormat = 1;
constexpr std::uint32_t kPlanRecordVersion = 1;

constexpr int kMobKind = 8;
constexpr int kHumanKind = 16;

struct Ground {
  int level = 72;
  std::uint16_t block = kSoil;
  bool tunnel = false;
};

Ground GroundOfTheme(CustomRegionType theme) {
  const int value = static_cast<int>(theme);
  if (value >= static_cast<int>(CustomRegionType::TunnelToSurfaceCave) &&
      value <= static_cast<int>(CustomRegionType::TunnelToSurfaceWell)) {
    return {16, kStone, true};
  }
  switch (theme) {
    case CustomRegionType::SurfaceStable:
      return {54, kSoil, false};
    case CustomRegionType::SurfaceCache:
      return {43, kStone, false};
    case CustomRegionType::SurfacePantheon:
      return {37, kSnowGrass, false};
    case CustomRegionType::SurfacePodTown:
      return {17, kMoss, false};
    case CustomRegionType::SurfaceRoyalHideout:
      return {0, kSnowGrass, false};
    default:
      return {72, kSoil, false};
  }
}

const std::vector<ResourceID>& Animals() {
  static const std::vector<ResourceID> list = {
      GetResourceID("mob/horse"),          GetResourceID("mob/squirrel"),       GetResourceID("mob/hound_slugdog"),
      GetResourceID("mob/spider_mudmite"), GetResourceID("mob/squirrel_skunk"), GetResourceID("mob/slug_white"),
  };
  return list;
}

const std::vector<ResourceID>& Fish() {
  static const std::vector<ResourceID> list = {
      GetResourceID("mob/fish_1"), GetResourceID("mob/fish_2"), GetResourceID("mob/fish_3"),
      GetResourceID("mob/fish_4"), GetResourceID("mob/fish_5"),
  };
  return list;
}

SerialisedNPC Creature(ResourceID mob, sf::Vector2i cell) {
  SerialisedNPC npc;
  npc.kind = kMobKind;
  npc.mob = mob;
  npc.cell = cell;
  return npc;
}

// n = 2..4 creatures of one type drawn from the list at each point.
void AddGroups(Random& random, std::vector<SerialisedNPC>& npcs, const std::vector<sf::Vector2i>& points,
               const std::vector<ResourceID>& types) {
  for (const sf::Vector2i& point : points) {
    const int count = random.uniformInt(2, 4);
    const ResourceID type = types[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(types.size()) - 1))];
    for (int i = 0; i < count; ++i) npcs.push_back(Creature(type, point));
  }
}

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Every element of that name, as grid cells of the stamp.
std::vector<sf::Vector2i> PointsOf(const Array2D<BlockData>& blocks, const RegionTemplateStamp& placed,
                                   const char* name) {
  std::vector<sf::Vector2i> points;
  for (const Template::Element& element : placed.tmpl->getElements(name, placed.flip)) {
    const std::optional<sf::Vector2i> cell = ElementCell(blocks, placed.result.origin, element.x, element.y);
    if (cell) points.push_back(*cell);
  }
  return points;
}

}  // namespace

void CustomSurfaceGenerator::Plan::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(rect.left);
  archive.serialise(rect.top);
  archive.serialise(rect.width);
  archive.serialise(rect.height);
  archive.serialise(door);
  archive.serialise(signLeft);
  archive.serialise(signRight);
}

CustomSurfaceGenerator::CustomSurfaceGenerator(WorldGenerator* worldGenerator, Random* random)
    : MobSetGenerator(worldGenerator, random, MobSetRule::PrimaryOrCommon) {}

CustomSurfaceGenerator::~CustomSurfaceGenerator() = default;

void CustomSurfaceGenerator::generate() {
  // A retry starts from a blank plan too: the feature positions asked for
  // while the features load are answered from it.
  mPlan = Plan{};
  const int width = mBlocks.width();
  const int cx = width / 2;
  mSpawnPosition = sf::Vector2<double>(cx, kStampRow + kSpawnRise);

  RegionTemplateOptions options;
  options.generatorName = "CustomSurfaceGenerator";
  options.missingFeature = RegionTemplateOptions::MissingFeature::FatalWhenNoTemplateFeature;
  options.missingTemplateText = "CustomSurfaceGenerator: bad templateId";
  options.setHorizon = false;  // the theme sets it
  options.solidBox = false;    // open sky: the ground is laid afterwards
  options.stampRow = kStampRow;
  const RegionTemplateStamp placed = StampRegionTemplate(*this, options);
  const Template& tmpl = *placed.tmpl;
  const bool flip = placed.flip;

  const RegionAttributes& attributes = region().attributes;
  const CustomRegionType theme = attributes.customRegionType;
  const Ground ground = GroundOfTheme(theme);
  mHorizon = ground.level;

  const sf::IntRect bounds = placed.result.bounds;  // left, bottom row, then differences

  // Ground beside the template up to the stamp row; the stamp row itself
  // stands in the open. The right-hand run starts past the template's last
  // changed column, so that the template keeps all of its columns.
  const auto groundColumn = [&](int x) {
    for (int y = 0; y <= kStampRow; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block(ground.block);
      cell.foregroundExtra = 0;
      if (y < kStampRow) {
        cell.background = Block(kClayWall);
        cell.backgroundExtra = 0;
      }
    }
  };
  for (int x = 0; x < bounds.left; ++x) groundColumn(x);
  for (int x = bounds.left + bounds.width + 1; x < width; ++x) groundColumn(x);

  // Ground under the template, its bottom row included.
  for (int y = 0; y <= bounds.top && y < mBlocks.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block(ground.block);
      cell.foregroundExtra = 1;
      cell.background = Block(kClayWall);
      cell.backgroundExtra = 0;
    }
  }

  if (tmpl.hasElement("door")) {
    mPlan.door = placed.anchor("door");
    mSpawnPosition = sf::Vector2<double>(mPlan.door.x, mPlan.door.y);
  }
  if (tmpl.hasElement("sign_left")) {
    mPlan.signLeft = placed.anchor("sign_left");
    if (!ground.tunnel) mSpawnPosition = sf::Vector2<double>(mPlan.signLeft.x, mPlan.signLeft.y);
  }
  if (tmpl.hasElement("sign_right")) mPlan.signRight = placed.anchor("sign_right");
  // A mirrored template's left sign stands on the right.
  if (flip) std::swap(mPlan.signLeft, mPlan.signRight);

  mPlan.rect = sf::IntRect(bounds.left, bounds.top + bounds.height + kSkyRows, bounds.width, bounds.height + kSkyRows);
  const int gridTop = mBlocks.height();
  if (mPlan.rect.top >= gridTop) {
    mPlan.rect.height -= mPlan.rect.top - gridTop;
    mPlan.rect.top = gridTop;
  }

  if (theme == CustomRegionType::SurfaceStable) {
    addStableCreatures(placed);
  } else if (theme == CustomRegionType::SurfaceBeach) {
    addBeachCreatures(placed);
  }

  if (theme == CustomRegionType::SurfaceBeach) {
    mHorizon -= kLowLevelDrop;
    mPlan.rect.left += 1;
    mPlan.rect.width -= 2;
  } else if (theme == CustomRegionType::SurfaceGrove) {
    mHorizon -= kLowLevelDrop;
  }

  if (attributes.flooded) {
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < mBlocks.height(); ++y) mBlocks.at(x, y).fluid = false;
    }
    // Water (whatever the region's flood fluid) from two rows above the
    // ground found in the lower half of the area.
    const sf::IntRect& r = mPlan.rect;
    floodColumns(2, r, sf::IntRect(r.left, r.top - r.height / 2, r.width, r.height));
  }

  placed.recordFeature(*this, mPlan.rect, mPlan.door);

  mBounds = sf::IntRect(mPlan.rect.left + kWorldFrame, mPlan.rect.top + kWorldFrame + kBoundsRise, mPlan.rect.width,
                        mPlan.rect.height + kBoundsRise);
  placeDoors();
  if (attributes.checkpointMode >= 2) addCheckpoint(RegionPosition::NearFeatureWo, 0, std::string(), 0, 0, mPlan.rect);
}

void CustomSurfaceGenerator::addStableCreatures(const RegionTemplateStamp& placed) {
  Random& random = *mRandom;
  SerialisedNPC villager;
  villager.kind = kHumanKind;
  villager.npcId = 16;
  villager.npcValue2 = 2;
  const char* name = random.uniformInt(0, 1) == 0 ? "Herder" : "Farmer";
  villager.hasName = true;
  std::strncpy(villager.npcName, name, SerialisedNPC::kNameSize - 1);
  villager.cell = placed.tmpl->hasElement("spawn") ? placed.anchor("spawn")
                                                   : resolveRegionPosition(RegionPosition::Standard, 0, 0, 0);
  mNpcs.push_back(villager);

  AddGroups(random, mNpcs, PointsOf(mBlocks, placed, "animal"), Animals());
}

void CustomSurfaceGenerator::addBeachCreatures(const RegionTemplateStamp& placed) {
  Random& random = *mRandom;
  AddGroups(random, mNpcs, PointsOf(mBlocks, placed, "fish"), Fish());
  static const ResourceID lobster = GetResourceID("mob/lobster");
  const int lobsters = random.uniformInt(1, 3);
  for (int i = 0; i < lobsters; ++i) {
    mNpcs.push_back(Creature(lobster, resolveRegionPosition(RegionPosition::Standard, 0, 0, 0)));
  }
}

sf::Vector2<int> CustomSurfaceGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  switch (type) {
    case RegionPosition::Standard: {
      // In 64 bits: a plan read from a damaged save may hold any values.
      const sf::IntRect& r = mPlan.rect;
      const int x = mRandom->uniformInt(r.left, ClampToInt(std::int64_t{r.left} + r.width));
      const int y = mRandom->uniformInt(ClampToInt(std::int64_t{r.top} - r.height), r.top);
      return {x, y};
    }
    case RegionPosition::Entrance:
    case RegionPosition::TunnelCenter:
      return mPlan.door;
    case RegionPosition::SignLeft:
      return mPlan.signLeft;
    case RegionPosition::SignCenter:
      TQ_LOG(WARN) << "Region " << RegionTypeToString(region().type)
                   << " doesn't support RegionPosition::SignCenter";
      return {0, 0};
    case RegionPosition::SignRight:
      return mPlan.signRight;
    default:
      return {0, 0};
  }
}

bool CustomSurfaceGenerator::supportsPosition(RegionPosition type) {
  return type == RegionPosition::Entrance || type == RegionPosition::SignLeft || type == RegionPosition::SignRight ||
         type == RegionPosition::TunnelCenter;
}

void CustomSurfaceGenerator::printWorld() {
  struct NoUserBlock {};
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  Array2D<NoUserBlock> none;
  const Array2D<Glyph> picture = PrintWorldGlyphs(
      mBlocks, none, objects,
      [](const sf::Vector2<int>&, BlockData&, NoUserBlock&, bool&, Glyph&) { return false; });
  PrintGlyphs(picture);
}

void CustomSurfaceGenerator::savePlan(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(kPlanFormat);
  archive.serialiseVersion(kPlanRecordVersion);
  archive.serialiseStruct(mPlan);
}

void CustomSurfaceGenerator::loadPlan(std::istream& in) {
  // A damaged plan is a warning and leaves the zero plan, not a stop.
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);
  mPlan = Plan{};
  Archive archive(&in, "CustomSurfaceGenerator::Plan");
  archive.serialiseMarker();
  std::int32_t format = 0;
  archive.serialise(format);
  if (archive.fail() || format != kPlanFormat) return;
  archive.serialiseVersion(kPlanRecordVersion);
  // A record of version 0 carries no size to check it against: a damaged
  // version field, since this plan has always been stored with one.
  if (archive.fail() || archive.version() == 0) return;
  Plan read;
  archive.serialiseStruct(read);
  // A damaged plan leaves the zero plan rather than half of one.
  if (archive.fail()) return;
  bool inWorld = PlanRectInWorld(read.rect, mWidth, mHeight);
  for (const sf::Vector2i& point : {read.door, read.signLeft, read.signRight}) {
    inWorld = inWorld && PlanPointInWorld(point, mWidth, mHeight);
  }
  if (!inWorld) {
    WarnPlanOutsideWorld(archive.name());
    return;
  }
  mPlan = read;
}

}  // namespace tq
