// Region plans (WorldGenerator::loadPlan): a region of every type that has a
// generator, generated over the built package, its plan damaged whole and in
// its parts (the generator save's records, the generator's own plan, the
// ambient-sound grid), read back by a fresh front and then asked what the
// game asks of a loaded region: the NPC and sub-chunk spawn requests and the
// generator's positions. What a plan holds after any input stays inside the
// world and within what its bytes can hold, and writing it out again gives a
// plan that reads back to the same bytes; an undamaged plan reads back as it
// was written.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq::fuzz {

namespace {

// Every region type with a generator, with its representative region record
// (tests/generator/regions/, null for none); the small dungeons stand for
// all sizes.
struct PlannedRegion {
  RegionType type;
  const char* record;
};

constexpr PlannedRegion kRegions[] = {
    {RegionType::Test, nullptr},
    {RegionType::Test2, nullptr},
    {RegionType::SubPyreArchive, "archive"},
    {RegionType::SubCastle, "castle"},
    {RegionType::Beach, "beach"},
    {RegionType::FreebuildEmpty, "empty"},
    {RegionType::SubCaveCustom, "cave_custom"},
    {RegionType::SubSurfaceCustom, "surface_custom"},
    {RegionType::ConnectorHive, "connector_hive"},
    {RegionType::ConnectorCorridor, "connector_corridor"},
    {RegionType::ConnectorTunnel, "connector_tunnel"},
    {RegionType::ConnectorSurface, "connector_surface"},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface"},
    {RegionType::SubRuins, "dungeon_ruins_small"},
    {RegionType::SubTomb, "dungeon_tomb_small"},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_small"},
    {RegionType::ForestNew, "forest_entrances_hives"},
    {RegionType::Ember, "volcano_doors_left"},
    {RegionType::SubHive, "hive_green"},
    {RegionType::SubStonecove, "stonecove_entrances"},
    {RegionType::SolomonsHouse, "solomon_house"},
    {RegionType::Town, "town_tunnel"},
    {RegionType::SubVeilDungeon, "veil_entrance"},
    {RegionType::Mountain, "mountain_features"},
};

constexpr std::uint32_t kRegionSeed = 977;

// The positions a generator answers from its plan.
constexpr RegionPosition kPositions[] = {
    RegionPosition::Standard,       RegionPosition::Entrance,     RegionPosition::Moonstone,
    RegionPosition::SignLeft,       RegionPosition::SignCenter,   RegionPosition::SignRight,
    RegionPosition::SolomonSpawn,   RegionPosition::Center,       RegionPosition::TunnelLeft,
    RegionPosition::TunnelRight,    RegionPosition::TunnelCenter, RegionPosition::TownCenter,
    RegionPosition::CastleKing,     RegionPosition::TombChamber,  RegionPosition::TombAntechamber,
    RegionPosition::TestLeft,       RegionPosition::TestRight,    RegionPosition::TestOuterLeft,
    RegionPosition::TestOuterRight, RegionPosition::ForestSurface, RegionPosition::ForestUnderforest,
    RegionPosition::ForestCave,     RegionPosition::ForestSurfaceSignLeft, RegionPosition::NearFeatureDoor,
};

// How far beyond a plan's cells a generator's positions may reach.
constexpr double kPositionReach = 16.0;

// The parts of a plan damaged on their own.
enum Part : int { kWholePlan, kSaveRecords, kOwnPlan, kAmbientGrid, kParts };

// The smallest record of each list the generator save can hold: a size word
// and the fields of version 1.
constexpr std::size_t kLeastNpcBytes = 4 + 215;
constexpr std::size_t kLeastFeatureBytes = 4 + 41;

// tests/generator/regions/ beside this file. The compiler may have been
// given this file's path relative to the build folder, where it runs; the
// build folder holds the package folder as bin/data.
std::string RegionRecordFolder() {
  namespace fs = std::filesystem;
  fs::path source(__FILE__);
  if (source.is_relative()) source = fs::path(PackageFolder()).parent_path().parent_path().parent_path() / source;
  return (source.parent_path().parent_path().parent_path() / "generator" / "regions").lexically_normal().string();
}

Region MakeRegion(const PlannedRegion& planned, const Dictionary* record) {
  Region region;
  if (record != nullptr) region.readSpec(*record);
  if (region.name.empty()) region.name = "Region";
  region.type = planned.type;
  region.seed = kRegionSeed;
  return region;
}

std::string SavedPlan(WorldGenerator& front) {
  std::ostringstream out(std::ios::binary);
  front.savePlan(out);
  return out.str();
}

void LoadPlan(WorldGenerator& front, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  front.loadPlan(in);
}

// A plan cut into the parts the inputs damage: the head up to the save's
// length, the save's records, the generator's own plan and the tail (the
// ambient grid and the test marker).
struct PlanParts {
  std::string records;
  std::string ownPlan;
  std::string tail;

  std::string join() const {
    std::string plan(12, '\0');
    const std::uint32_t marker = kStreamMarker;
    const std::int32_t version = WorldGenerator::kPlanVersion;
    const auto length = static_cast<std::uint32_t>(records.size() + ownPlan.size());
    std::memcpy(plan.data(), &marker, 4);
    std::memcpy(plan.data() + 4, &version, 4);
    std::memcpy(plan.data() + 8, &length, 4);
    return plan + records + ownPlan + tail;
  }
};

class RegionPlanDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 160; }

  // Every region or none: a region record that cannot be read or a region
  // that does not generate leaves the family without seeds, which the
  // harness reports.
  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    UseScratchFolders();
    startPackageCore();
    const bool ownsChunks = gWorldChunks[1 * WorldHeight + 1] == nullptr;
    if (ownsChunks) AllocateWorldChunks();
    for (std::size_t r = 0; r < std::size(kRegions); ++r) {
      const PlannedRegion& planned = kRegions[r];
      mRecords.emplace_back();
      mParts.emplace_back();
      if (planned.record != nullptr) {
        const std::string path = RegionRecordFolder() + "/" + planned.record + ".json";
        if (!std::filesystem::exists(path) || !JsonTools::Load(&mRecords.back(), path.c_str())) {
          std::fprintf(stderr, "region_plan: can't read the region record %s\n", path.c_str());
          seeds.clear();
          break;
        }
      }
      PlanParts& parts = mParts.back();
      if (!generatePlan(planned, r, parts)) {
        std::fprintf(stderr, "region_plan: %s did not generate\n", RegionTypeToString(planned.type).c_str());
        seeds.clear();
        break;
      }
      const std::string name =
          RegionTypeToString(planned.type) + (planned.record != nullptr ? std::string(" ") + planned.record : "");
      const int tag = static_cast<int>(r) * kParts;
      seeds.push_back({name + " plan", parts.join(), 12 + parts.records.size(), tag + kWholePlan});
      seeds.push_back({name + " save records", parts.records, 0, tag + kSaveRecords});
      // A generator without a plan of its own (the beach) appends nothing.
      if (!parts.ownPlan.empty()) seeds.push_back({name + " own plan", parts.ownPlan, 0, tag + kOwnPlan});
      seeds.push_back({name + " ambient grid", parts.tail, 64, tag + kAmbientGrid});
    }
    if (ownsChunks) FreeWorldChunks();
    StopCore();
    return seeds;
  }

  void setUp() override {
    UseScratchFolders();
    startPackageCore();
    for (std::size_t r = 0; r < std::size(kRegions); ++r) {
      mRegions.push_back(std::make_unique<Region>(MakeRegion(kRegions[r], record(r))));
    }
  }

  void tearDown() override {
    mRegions.clear();
    StopCore();
  }

  std::string run(const Input& input) override {
    const std::size_t r = static_cast<std::size_t>(input.seed->tag / kParts);
    const int part = input.seed->tag % kParts;
    PlanParts parts = mParts[r];
    if (part == kSaveRecords) parts.records = input.bytes;
    if (part == kOwnPlan) parts.ownPlan = input.bytes;
    if (part == kAmbientGrid) parts.tail = input.bytes;
    const std::string plan = part == kWholePlan ? input.bytes : parts.join();
    const bool undamaged = input.bytes == input.seed->bytes;

    Region& region = *mRegions[r];
    const ScopedArchiveErrorsAreFatal errors(input.index % 3 == 0);
    WorldGenerator front(region);
    LoadPlan(front, plan);
    WorldGeneratorImpl& generator = *front.impl();

    // What was read stays inside the world and inside what the bytes hold.
    const int width = front.width() * 16;
    const int height = front.height() * 16;
    if (front.ambientSounds().width() != width || front.ambientSounds().height() != height) {
      return "an ambient-sound grid of " + std::to_string(front.ambientSounds().width()) + "x" +
             std::to_string(front.ambientSounds().height()) + " for a world of " + std::to_string(width) + "x" +
             std::to_string(height);
    }
    if (generator.mNpcs.size() * kLeastNpcBytes > plan.size()) {
      return std::to_string(generator.mNpcs.size()) + " NPCs from a plan of " + std::to_string(plan.size()) + " bytes";
    }
    if (generator.mFeatures.size() * kLeastFeatureBytes > plan.size()) {
      return std::to_string(generator.mFeatures.size()) + " features from a plan of " + std::to_string(plan.size()) +
             " bytes";
    }
    for (const SerialisedFeature& feature : generator.mFeatures) {
      if (!PlanRectInWorld(feature.area, generator.mWidth, generator.mHeight)) {
        return "a feature area outside the world";
      }
    }
    for (const SerialisedNPC& npc : generator.mNpcs) {
      if (!PlanPointInWorld(npc.cell, generator.mWidth, generator.mHeight)) return "an NPC cell outside the world";
    }

    // What the game asks of a loaded region.
    const MobSpawnRequestList npcRequests = front.getNPCSpawnRequests();
    if (npcRequests.size() > generator.mNpcs.size()) return "more NPC spawn requests than NPCs";
    for (const MobSpawnRequest& request : npcRequests) {
      if (!InsideWorldCells(request.x, request.y, front)) return "an NPC spawn request outside the world";
    }
    for (int chunkX = 0; chunkX < front.width(); ++chunkX) {
      for (int chunkY = 0; chunkY < front.height(); ++chunkY) {
        // The inner chunks whole, the corner sub-chunks of the others.
        const bool inner = chunkX > 0 && chunkY > 0 && chunkX < front.width() - 1 && chunkY < front.height() - 1;
        for (int subX = 0; subX < 16; subX += inner ? 1 : 15) {
          for (int subY = 0; subY < 16; subY += inner ? 1 : 15) {
            (void)front.getSpawnRequests(chunkX, chunkY, subX, subY);
          }
        }
      }
    }
    for (RegionPosition position : kPositions) {
      for (int nearIndex = 0; nearIndex < 3; ++nearIndex) {
        const sf::Vector2i at = generator.getPosition(position, 0, 0, nearIndex);
        // A plan's cell and the few cells a generator adds round it.
        if (!InsideWorldCells(at.x + kWorldFrame, at.y + kWorldFrame, front, kPositionReach)) {
          return "position " + RegionPositionToString(position) + " at (" + std::to_string(at.x) + ", " +
                 std::to_string(at.y) + ") outside the world";
        }
      }
    }

    // Written again, the plan reads back to the same bytes.
    const std::string written = SavedPlan(front);
    if (undamaged && written != plan) return "an undamaged plan was written back differently";
    WorldGenerator again(region);
    LoadPlan(again, written);
    if (SavedPlan(again) != written) return "a plan written after loading reads back differently";
    return {};
  }

 private:
  static void startPackageCore() {
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = PackageFolder();
    StartCore(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
    gCore->loadSystems();
    gCore->loadResources();
  }

  // Generates the region as the game's loader does, into a world and the
  // two managers, and cuts its plan into parts.
  bool generatePlan(const PlannedRegion& planned, std::size_t r, PlanParts& parts) {
    Region region = MakeRegion(planned, record(r));
    WorldGeneratorPtr front = CreateWorldGenerator(region);
    World world(WorldWidth, WorldHeight);
    FluidManager fluid;
    FireManager fire;
    World* const previous = gCore->world;
    gCore->world = &world;
    gCore->entitySystem->clear();
    const bool generated = front->generate(&world, &fluid, &fire, false);
    world.region = nullptr;
    gCore->entitySystem->clear();
    gCore->world = previous;
    if (!generated) return false;

    const std::string plan = SavedPlan(*front);
    std::ostringstream ownPlan(std::ios::binary);
    front->impl()->savePlan(ownPlan);
    std::uint32_t length = 0;
    if (plan.size() < 12) return false;
    std::memcpy(&length, plan.data() + 8, 4);
    if (plan.size() < 12 + std::size_t{length} || ownPlan.str().size() > length) return false;
    const std::string save = plan.substr(12, length);
    if (save.compare(save.size() - ownPlan.str().size(), std::string::npos, ownPlan.str()) != 0) return false;
    parts.records = save.substr(0, save.size() - ownPlan.str().size());
    parts.ownPlan = ownPlan.str();
    parts.tail = plan.substr(12 + length);
    return parts.join() == plan;
  }

  const Dictionary* record(std::size_t r) const { return kRegions[r].record != nullptr ? &mRecords[r] : nullptr; }

  // A world cell of the world around the region, or at most margin cells
  // beyond it.
  static bool InsideWorldCells(double x, double y, const WorldGenerator& front, double margin = 0.0) {
    return x >= -margin && y >= -margin && x <= front.width() * 256.0 + margin &&
           y <= front.height() * 256.0 + margin;
  }

  std::vector<Dictionary> mRecords;  // by region, empty without one
  std::vector<PlanParts> mParts;     // by region
  std::vector<std::unique_ptr<Region>> mRegions;
};

}  // namespace

std::unique_ptr<Driver> MakeRegionPlanDriver() { return std::make_unique<RegionPlanDriver>(); }

}  // namespace tq::fuzz
