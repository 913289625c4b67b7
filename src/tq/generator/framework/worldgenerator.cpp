#include "tq/generator/framework/worldgenerator.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/game/gameservices.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemglobals.h"
#include "tq/generator/template/archivegenerator.h"
#include "tq/generator/simple/beachgenerator.h"
#include "tq/generator/template/castlegenerator.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/template/customcavegenerator.h"
#include "tq/generator/template/customsurfacegenerator.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/mountain/mountaingenerator.h"
#include "tq/generator/seed/seedgenerator.h"
#include "tq/generator/simple/emptygenerator.h"
#include "tq/generator/solomon/solomonshousegenerator.h"
#include "tq/generator/hive/hivegenerator.h"
#include "tq/generator/stonecove/stonecovegenerator.h"
#include "tq/generator/test/testgenerator.h"
#include "tq/generator/town/towngenerator.h"
#include "tq/generator/veil/veildungeongenerator.h"
#include "tq/generator/volcano/volcanogenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"
#include "tq/world/sparegrids.h"

namespace tq {

namespace {

WorldGeneratorFactory& FactoryOverride() {
  static WorldGeneratorFactory factory;
  return factory;
}

std::uint32_t ToWorldCell(double generatorCell) {
  // Truncated toward zero; taken through 64 bits so that no value is
  // undefined to convert.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(generatorCell)) + kWorldFrame);
}

}  // namespace

void SetWorldGeneratorFactoryForTests(WorldGeneratorFactory factory) { FactoryOverride() = std::move(factory); }

WorldGenerator::WorldGenerator(Region& region)
    : mRegionIndex(region.i),
      mRegion(&region),
      mRandom(0),
      mWidth(region.w + 2),
      mHeight(region.h + 2),
      mSeed(region.seed) {
  if (gGame != nullptr && gGame->region(region.i) == &region) mGame = gGame;
  mAmbientSounds.resize(mWidth * 16, mHeight * 16, AmbientSoundSubChunk());
  mRandom.seed(mSeed);
  mWorldGeneratorImpl = createImpl();
}

WorldGenerator::~WorldGenerator() = default;

WorldGeneratorPtr CreateWorldGenerator(Region& region) { return MakeWorldGeneratorPtr(new WorldGenerator(region)); }

void WorldGenerator::setConnectorSize(int size) { region().attributes.styleD = size; }

Region& WorldGenerator::region() const {
  if (mGame != nullptr && mGame == gGame) {
    if (Region* listed = mGame->region(mRegionIndex)) return *listed;
  }
  return *mRegion;
}

std::unique_ptr<WorldGeneratorImpl> WorldGenerator::createImpl() {
  const RegionType type = region().type;
  if (const WorldGeneratorFactory& factory = FactoryOverride()) {
    if (std::unique_ptr<WorldGeneratorImpl> generator = factory(*this, &mRandom, type)) return generator;
  }
  switch (static_cast<int>(type)) {
    case 0:
    case 1:   // RT_GENERIC_START
    case 8:   // RT_GENERIC_CAVE
    case 9:   // RT_SUB_ROOM
      TQ_LOG(FATAL) << "No generator for region " << region().name;
      return nullptr;
    case 2:   // RT_SOLOMONS_HOUSE
      return std::make_unique<SolomonsHouseGenerator>(this, &mRandom);
    case 3:   // RT_TOWN
      return std::make_unique<TownGenerator>(this, &mRandom);
    case 4:   // RT_FOREST_NEW
      return std::make_unique<ForestGenerator>(this, &mRandom);
    case 5:   // RT_MOUNTAIN
      return std::make_unique<MountainGenerator>(this, &mRandom);
    case 6:   // RT_SEED
      return std::make_unique<SeedGenerator>(this, &mRandom);
    case 7:   // RT_EMBER
      return std::make_unique<VolcanoGenerator>(this, &mRandom);
    case 10:  // RT_SUB_STONECOVE
      return std::make_unique<StoneCoveGenerator>(this, &mRandom);
    case 11:  // RT_SUB_HIVE
      return std::make_unique<HiveGenerator>(this, &mRandom);
    case 12:  // RT_SUB_CASTLE
      return std::make_unique<CastleGenerator>(this, &mRandom);
    case 13:  // RT_SUB_RUINS
    case 15:  // RT_SUB_CATHEDRAL (refused when generated)
    case 16:  // RT_SUB_TOMB
    case 19:  // RT_SUB_PYRE_CATHEDRAL
      return std::make_unique<DungeonGenerator>(this, &mRandom);
    case 17:  // RT_SUB_VEIL_DUNGEON
      return std::make_unique<VeilDungeonGenerator>(this, &mRandom);
    case 14:  // RT_SUB_CAVE_CUSTOM
      return std::make_unique<CustomCaveGenerator>(this, &mRandom);
    case 18:  // RT_BEACH
      return std::make_unique<BeachGenerator>(this, &mRandom);
    case 20:  // RT_SUB_PYRE_ARCHIVE
      return std::make_unique<ArchiveGenerator>(this, &mRandom);
    case 21:  // RT_SUB_SURFACE_CUSTOM
      return std::make_unique<CustomSurfaceGenerator>(this, &mRandom);
    case 22:  // RT_CONNECTOR_TUNNEL
    case 23:  // RT_CONNECTOR_SURFACE
    case 24:  // RT_CONNECTOR_CORRIDOR
    case 25:  // RT_CONNECTOR_TUNNEL_SURFACE
    case 26:  // RT_CONNECTOR_HIVE
      return std::make_unique<ConnectorGenerator>(this, &mRandom);
    case 27:  // RT_FREEBUILD_EMPTY
      return std::make_unique<EmptyGenerator>(this, &mRandom, 0);
    case 28:  // RT_TEST
      return std::make_unique<TestGenerator>(this, &mRandom, TestGenerator::kFlatLayout);
    case 29:  // RT_TEST_2
      return std::make_unique<TestGenerator>(this, &mRandom, TestGenerator::kPoolsLayout);
    default:
      // Types above 29 have no generator, silently.
      return nullptr;
  }
}

bool WorldGenerator::generate(World* world, FluidManager* fluidManager, FireManager* fireManager, bool debugMode) {
  TQ_CHECK(mWorldGeneratorImpl) << "Internal world generator is null!";
  if (debugMode) {
    TQ_CHECK(world == nullptr);
    TQ_CHECK(fluidManager == nullptr);
    TQ_CHECK(fireManager == nullptr);
  } else {
    TQ_CHECK(world != nullptr);
    TQ_CHECK(fluidManager != nullptr);
    TQ_CHECK(fireManager != nullptr);
  }
  // Reached only once FATAL no longer throws: nothing sensible can follow.
  if (!mWorldGeneratorImpl || (!debugMode && world == nullptr)) return false;

  TQ_LOG(INFO) << "WorldGenerator: Creating " << region().name << (debugMode ? " [Debug Mode]" : "");
  TQ_LOG(INFO) << "WorldGenerator: Using seed: " << mSeed;

  // Items made while generating draw from mRandom and stay quiet; restored on
  // every way out.
  const ScopedWorldGenItems itemSwitches(&mRandom);
  // What is made from the region's seed (sign texts) reads it here while no
  // game runs.
  const ScopedGeneratingRegion generatingRegion(static_cast<int>(region().seed));

  const std::string typeName = RegionTypeToString(region().type);
  std::uint32_t seededState = 0;
  bool generated = false;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (attempt > 0) {
      ++mSeed;
      mRandom.seed(mSeed);
      mWorldGeneratorImpl = createImpl();
      TQ_CHECK(mWorldGeneratorImpl) << "Internal world generator is null!";
      if (!mWorldGeneratorImpl) return false;
    }
    // The cosmetic source of this thread, seeded so that its state after the
    // run tells whether generation touched it.
    CSrand(mSeed);
    seededState = CRandState();

    region().checkpoints.clear();

    WorldGeneratorImpl& impl = *mWorldGeneratorImpl;
    const int w = impl.mWidth;
    const int h = impl.mHeight;
    TQ_CHECK(w == 1 && h == 1);
    impl.resetForAttempt();

    TQ_LOG(INFO) << "World Generator: Creating World";
    impl.mAttempt = attempt;
    try {
      impl.generate();
    } catch (const WorldGeneratorError& e) {
      if (attempt <= 5) {
        TQ_LOG(DEBUG) << typeName << ": " << e.what() << " (trying again)";
      } else {
        TQ_LOG(WARN) << typeName << ": " << e.what() << " (trying again)";
      }
      continue;
    }
    if (!impl.mInternalDoorsCreated) TQ_LOG(WARN) << "Internal Doors weren't created!";
    generated = true;
    break;
  }
  if (!generated) {
    TQ_LOG(WARN) << "Couldn't generate " << region().name << " (" << typeName << ")";
    return false;
  }

  const auto stageDone = [this](const char* stage) {
    if (mObserver != nullptr) mObserver->stageDone(stage);
  };
  stageDone("generate");

  WorldGeneratorImpl& impl = *mWorldGeneratorImpl;
  impl.decorateRegion();
  impl.addRegionWOs();
  impl.placeMoonstones();
  impl.buildRegionBorder();
  stageDone("shared passes");

  if (debugMode) {
    impl.dumpWorldHtml();
    stageDone("html dump");
  } else {
    TQ_CHECK(world->chunksWide() == width() && world->chunksHigh() == height());
    for (int cx = 1; cx < width() - 1; ++cx) {
      for (int cy = 1; cy < height() - 1; ++cy) world->clearChunk(cx, cy);
    }
    world->region = &region();
    impl.populateWorld(world, fluidManager, fireManager);
    if (impl.mFogHeight == -1) {
      const double a = region().attributes.fractionB;
      impl.mFogHeight = static_cast<int>(impl.getSpawnPosition().y) - static_cast<int>(16.0 - a * 40.0);
    }
    const sf::Vector2<double> spawn = impl.getSpawnPosition();
    world->horizon = static_cast<double>(impl.mHorizon + kWorldFrame);
    world->fogHeight = static_cast<double>(impl.mFogHeight + kWorldFrame);
    world->spawnX = ToWorldCell(spawn.x);
    world->spawnY = ToWorldCell(spawn.y);
    world->bounds = impl.mBounds;
    stageDone("world copy");
  }
  if (mObserver != nullptr) mObserver->generated(impl);

  // Keep only what the save and the spawn requests need; the storage goes
  // back, not just the contents.
  impl.freePlan();
  SpareGrids<BlockData>::give(impl.mBlocks);
  impl.mBlocks.resize(1, 1, BlockData());
  for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
    impl.mObjectGrids[layer].reset();
    impl.mObjectGrids[layer].resize(1, 1, 0);
    std::vector<WorldObjectInfo>().swap(impl.mObjects[layer]);
  }
  stageDone("release");

  if (CRandState() == seededState) {
    CSrand(CFreshSeed());
    return true;
  }
  TQ_LOG(WARN) << "Randomness not reproducible! (rand() was used in the world generator.)";
  TQ_LOG(WARN) << "Couldn't generate " << region().name << " (" << typeName << ")";
  return false;
}

MobSpawnRequestList WorldGenerator::getNPCSpawnRequests() {
  TQ_CHECK(mWorldGeneratorImpl);
  if (!mWorldGeneratorImpl) return {};
  return mWorldGeneratorImpl->getNPCSpawnRequests();
}

MobSpawnRequestList WorldGenerator::getSpawnRequests(int chunkX, int chunkY, int subX, int subY) {
  TQ_CHECK(mWorldGeneratorImpl);
  if (!mWorldGeneratorImpl) return {};
  return mWorldGeneratorImpl->getSpawnRequests(chunkX, chunkY, subX, subY);
}

void WorldGenerator::onEvent(EventType kind, void* event) {
  TQ_CHECK(mWorldGeneratorImpl);
  if (!mWorldGeneratorImpl) return;
  mWorldGeneratorImpl->onEvent(kind, event);
}

AmbientSoundSubChunk& WorldGenerator::getAmbientSound(int chunkX, int chunkY, int subX, int subY) {
  // In 64 bits: far-off arguments land outside, not on a wrapped cell.
  const std::int64_t x = static_cast<std::int64_t>(chunkX) * 16 + subX;
  const std::int64_t y = static_cast<std::int64_t>(chunkY) * 16 + subY;
  if (x < 0 || y < 0 || x >= mAmbientSounds.width() || y >= mAmbientSounds.height()) {
    return mAmbientSounds.at(-1, -1);
  }
  return mAmbientSounds.at(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace tq
