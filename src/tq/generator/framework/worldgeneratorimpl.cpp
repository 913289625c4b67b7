#include "tq/generator/framework/worldgeneratorimpl.h"

#include <utility>

#include "tq/common/log.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/world/region.h"
#include "tq/world/sparegrids.h"

namespace tq {

namespace {

// UNLOCK_HUNTER, "Kill the villagers.".
constexpr int kVillagersAchievement = 25;

}  // namespace

WorldGeneratorImpl::WorldGeneratorImpl(WorldGenerator* worldGenerator, Random* random)
    : mWorldGenerator(worldGenerator), mRandom(random) {
  mWidth = mWorldGenerator->width() - 2;
  mHeight = mWorldGenerator->height() - 2;
  TQ_CHECK(mWidth == 1 && mHeight == 1);
  mBounds = sf::IntRect(kWorldFrame, mHeight * 256 + kWorldFrame, mWidth * 256, mHeight * 256);
}

WorldGeneratorImpl::~WorldGeneratorImpl() = default;

void WorldGeneratorImpl::resetForAttempt() {
  mSpawnPosition = sf::Vector2<double>(mWidth * 256 / 2, 16.0);
  mHorizon = 64;
  mFogHeight = -1;
  SpareGrids<BlockData>::take(mBlocks, mWidth * 256, mHeight * 256, BlockData());
  for (int layer = 0; layer < kObjectLayers; ++layer) {
    mObjectGrids[layer].resize(mBlocks.width(), mBlocks.height(), -1);
    mObjects[layer].clear();
  }
}

Region& WorldGeneratorImpl::region() const { return mWorldGenerator->region(); }

std::string WorldGeneratorImpl::getRegionNameWithoutArticle() const {
  const std::string& name = region().name;
  if (name.starts_with("The ")) return name.substr(4);
  if (name.starts_with("A ")) return name.substr(2);
  return name;
}

sf::Vector2<int> WorldGeneratorImpl::getPosition(RegionPosition /*type*/, int /*x*/, int /*y*/, int /*nearIndex*/) {
  return sf::Vector2<int>(0, 0);
}

bool WorldGeneratorImpl::supportsPosition(RegionPosition /*type*/) { return false; }

MobSpawnRequestList WorldGeneratorImpl::getMobSpawnRequests(int /*chunkX*/, int /*chunkY*/, int /*subX*/,
                                                            int /*subY*/) {
  return {};
}

MobSpawnRequestList WorldGeneratorImpl::getFeatureSpawnRequests(const SerialisedFeature& /*feature*/,
                                                                const sf::IntRect& /*area*/) {
  return {};
}

void WorldGeneratorImpl::customiseNPCSpawn(MobSpawnRequest& /*request*/, const SerialisedNPC& /*npc*/,
                                           Random& /*random*/) {}

void WorldGeneratorImpl::onMobSpawned(Entity& /*entity*/, SerialisedNPC& /*npc*/, Random& /*random*/,
                                      EventStreamer* /*streamer*/) {}

sf::Vector2<double> WorldGeneratorImpl::getSpawnPosition() { return mSpawnPosition; }

void WorldGeneratorImpl::loadPlan(std::istream& /*in*/) {}

void WorldGeneratorImpl::savePlan(std::ostream& /*out*/) {}

void WorldGeneratorImpl::onEvent(EventType kind, const void* record) {
  if (kind != EV_KILL_ENTITY) return;
  const auto& event = *static_cast<const EvKillEntity*>(record);
  bool anyAlive = false;
  for (SerialisedNPC& npc : mNpcs) {
    if (!npc.dead && npc.entity == event.entity) npc.dead = true;
    anyAlive = anyAlive || !npc.dead;
  }
  // Every later kill in an emptied town asks again; the core answers that it
  // is unlocked already.
  if (region().type == RegionType::Town && !anyAlive && gCore != nullptr) {
    gCore->unlockAchievement(kVillagersAchievement);
  }
}

void WorldGeneratorImpl::addDebugLabel(int x, int y, std::string text, std::string colour) {
  mDebugLabels.push_back(DebugLabel{x, y, std::move(colour), std::move(text)});
}

void WorldGeneratorImpl::dumpWorldHtml() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  // The bounds in generator cells.
  const sf::IntRect view(mBounds.left - kWorldFrame, mBounds.top - kWorldFrame, mBounds.width, mBounds.height);
  WriteWorldHtml(view, region(), mBlocks, objects, mDebugLabels);
}

}  // namespace tq
