// The physics stress test (debug key F8): every 25 ms one random teleport,
// spawn or kill somewhere in the world.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr double kStressInterval = 0.025;

std::function<double()>& StressClockSeam() {
  static std::function<double()> clock;
  return clock;
}

// One of the names at random; empty for none.
std::string PickName(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  return names[static_cast<std::size_t>(CRand()) % names.size()];
}

}  // namespace

void SetStressClockForTests(std::function<double()> clock) { StressClockSeam() = std::move(clock); }

void RegionScene::runStressTest() {
  if (StressClockSeam()) {
    const double now = StressClockSeam()();
    if (now - mStressClockStart < kStressInterval) return;
    mStressClockStart = now;
  } else {
    if (mStressTestClock.getElapsedTime().asSeconds() < kStressInterval) return;
  }
  mStressTestClock.restart();
  if (gCore == nullptr || gCore->world == nullptr) return;

  const sf::IntRect& bounds = gCore->world->bounds;
  const auto randomPoint = [&bounds] {
    const double x = bounds.left + RandUnit() * bounds.width;
    const double y = (bounds.top - bounds.height) + RandUnit() * bounds.height;
    return sf::Vector2<double>(x, y);
  };
  // One of the live mobs, the player among them; a draw of the player
  // leaves it alone (none).
  const auto randomMob = [this]() -> EntityID {
    std::vector<EntityID> mobs;
    forEachLiveMob([&](EntityID id) { mobs.push_back(id); });
    if (mobs.empty()) return InvalidID;
    const EntityID mob = mobs[static_cast<std::size_t>(CRand()) % mobs.size()];
    return mob == mEventState.mPlayerEntity ? InvalidID : mob;
  };
  const auto moveTo = [this](EntityID entity, sf::Vector2<double> point) {
    EvSetPosition move;
    move.entity = entity;
    move.x = point.x;
    move.y = point.y;
    stream(move);
  };
  const auto spawnAt = [this](const std::string& name, sf::Vector2<double> point) {
    if (name.empty()) return;
    writeSpawnCursor(point, {0, 1});
    spawnByName(name, ResourceID(), false);
  };

  switch (CRand() % 6) {
    case 0:
      if (Entity* player = LivePlayer(mEventState)) {
        moveTo(player->id, randomPoint());
        mCameraController.snapToTarget();
      }
      break;
    case 1:
      if (const EntityID mob = randomMob(); mob != InvalidID) moveTo(mob, randomPoint());
      break;
    case 2: {
      if (mConsoleNames.empty()) buildConsoleNames();
      const std::string name = PickName(mSpawnerMobNames);
      spawnAt(name, randomPoint());
      break;
    }
    case 3:
      spawnAt("animal", randomPoint());
      break;
    case 4: {
      if (mStressItemNames.empty() && gCore->itemManager != nullptr) {
        for (const ItemInfo* info : gCore->itemManager->getAllItemInfos()) mStressItemNames.push_back(info->resourceName);
      }
      const std::string name = PickName(mStressItemNames);
      spawnAt(name, randomPoint());
      break;
    }
    default:
      if (const EntityID mob = randomMob(); mob != InvalidID) {
        EvKillEntity kill;
        kill.entity = mob;
        stream(kill);
      }
      break;
  }
}

}  // namespace tq
