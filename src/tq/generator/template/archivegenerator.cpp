#include "tq/generator/template/archivegenerator.h"

#include <istream>
#include <ostream>
#include <utility>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::int32_t kPlanFormat = 1;

RegionTemplateOptions ArchiveOptions() {
  RegionTemplateOptions options;
  options.generatorName = "ArchiveGenerator";
  options.missingFeature = RegionTemplateOptions::MissingFeature::FatalWhenNoFeatures;
  options.missingTemplateText = "ArchiveGenerator: bad templateId";
  return options;
}

}  // namespace

void TemplateRegionGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(rect.left);
  archive.serialise(rect.top);
  archive.serialise(rect.width);
  archive.serialise(rect.height);
  if (version > 1) {
    archive.serialise(door);
    archive.serialise(king);
    archive.serialise(moonstone);
  }
}

TemplateRegionGenerator::TemplateRegionGenerator(WorldGenerator* worldGenerator, Random* random,
                                                 std::string className, RegionTemplateOptions options)
    : MobSetGenerator(worldGenerator, random, MobSetRule::Common),
      mClassName(std::move(className)),
      mOptions(std::move(options)) {}

TemplateRegionGenerator::~TemplateRegionGenerator() = default;

void TemplateRegionGenerator::generate() {
  mTerrain.resize(mWidth * 64, mHeight * 64, TerrainCell());
  mUserBlocks.resize(mWidth * 256, mHeight * 256, UserBlock());

  const RegionTemplateStamp stamp = StampRegionTemplate(*this, mOptions);
  mPlan.rect = stamp.rect();
  mPlan.door = stamp.anchor("door");
  mPlan.king = stamp.anchor("spawn_king") - sf::Vector2i(0, 1);
  mPlan.moonstone = stamp.anchor("moonstone");
  stamp.recordFeature(*this, mPlan.rect, mPlan.door);
  mBounds = sf::IntRect(mPlan.rect.left + kWorldFrame, mPlan.rect.top + kWorldFrame, mPlan.rect.width,
                        mPlan.rect.height);
  placeDoors();
  mSpawnPosition = sf::Vector2<double>(mPlan.door.x, mPlan.door.y);
  if (region().attributes.checkpointMode >= 2) {
    addCheckpoint(RegionPosition::NearFeatureWo, 0, "", 0, 0, mPlan.rect);
  }
}

void TemplateRegionGenerator::printWorld() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  const Array2D<Glyph> picture = PrintWorldGlyphs(
      mBlocks, mUserBlocks, objects,
      [](const sf::Vector2<int>&, BlockData&, UserBlock&, bool&, Glyph&) { return false; });
  PrintGlyphs(picture);
}

sf::Vector2<int> TemplateRegionGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/,
                                                      int /*nearIndex*/) {
  const sf::IntRect& r = mPlan.rect;
  switch (type) {
    case RegionPosition::Standard: {
      const int x = mRandom->uniformInt(r.left + 2, r.left + r.width - 4);
      const int y = mRandom->uniformInt(r.top - r.height + 2, r.top - 4);
      return sf::Vector2<int>(x, y);
    }
    case RegionPosition::Entrance:
      return mPlan.door;
    case RegionPosition::Moonstone:
      return mPlan.moonstone;
    case RegionPosition::CastleKing:
      return mPlan.king;
    default:
      return sf::Vector2<int>(0, 0);
  }
}

void TemplateRegionGenerator::savePlan(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(kPlanFormat);
  archive.serialiseVersion(1);
  archive.serialise(mTerrain);
  archive.serialiseVersion(2);
  archive.serialiseStruct(mPlan);
}

void TemplateRegionGenerator::loadPlan(std::istream& in) {
  // A damaged plan is a warning and leaves an empty plan, not a stop.
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);
  Archive archive(&in, mClassName + "::Plan");
  archive.serialiseMarker();
  std::int32_t format = 0;
  archive.serialise(format);
  if (archive.fail() || format != kPlanFormat) return;
  archive.serialiseVersion(1);
  archive.serialise(mTerrain);
  mPlan = Plan{};
  archive.serialiseVersion(2);
  archive.serialiseStruct(mPlan);
  bool damaged = archive.fail();
  if (!damaged) {
    bool inWorld = PlanRectInWorld(mPlan.rect, mWidth, mHeight);
    for (const sf::Vector2i& point : {mPlan.door, mPlan.king, mPlan.moonstone}) {
      inWorld = inWorld && PlanPointInWorld(point, mWidth, mHeight);
    }
    if (!inWorld) WarnPlanOutsideWorld(archive.name());
    damaged = !inWorld;
  }
  if (damaged) {
    mTerrain.reset();
    mPlan = Plan{};
  }
}

ArchiveGenerator::ArchiveGenerator(WorldGenerator* worldGenerator, Random* random)
    : TemplateRegionGenerator(worldGenerator, random, "ArchiveGenerator", ArchiveOptions()) {}

}  // namespace tq
