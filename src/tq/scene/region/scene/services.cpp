// Small services of the scene for the event pump: posting on the scene's
// stream, the view test and the walk over the live mobs.

#include "tq/scene/region/scene/regionscene.h"

#include <cmath>

#include "tq/component/mob.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

bool IsInView(sf::Vector2<double> position) {
  if (gCore == nullptr || gCore->renderer == nullptr) return false;
  // World cells start at 0: nothing below it is drawn.
  if (!(position.x >= 0.0) || !(position.y >= 0.0) || position.x > 4294967295.0 || position.y > 4294967295.0)
    return false;
  return gCore->renderer->isInView(static_cast<std::uint32_t>(position.x), static_cast<std::uint32_t>(position.y));
}

void RegionScene::postSpawnItemOther(ResourceID item, int count, double x, double y, float vx, float vy,
                                     std::uint8_t delay) {
  EvSpawnItemOther record;
  record.itemInfoID = item;
  record.count = static_cast<std::uint32_t>(count);
  record.x = x;
  record.y = y;
  record.vx = vx;
  record.vy = vy;
  stream(record, delay);
}

void RegionScene::postSpawnBlockParticles(int count, std::uint32_t x, std::uint32_t y, sf::Color colour,
                                          std::uint8_t delay) {
  EvSpawnBlockParticles record;
  record.count = static_cast<std::uint8_t>(count);
  record.x = x;
  record.y = y;
  record.r = colour.r;
  record.g = colour.g;
  record.b = colour.b;
  record.a = colour.a;
  stream(record, delay);
}

void RegionScene::postClearBlock(std::uint32_t x, std::uint32_t y, bool wall, std::uint8_t delay) {
  EvClearBlock record;
  record.x = x;
  record.y = y;
  record.wall = wall;
  stream(record, delay);
}

void RegionScene::postSetWater(std::uint32_t x, std::uint32_t y, int amount, int type, std::uint8_t delay) {
  EvSetWater record;
  record.x = x;
  record.y = y;
  record.amount = static_cast<std::uint8_t>(amount);
  record.type = static_cast<Fluid>(type);
  stream(record, delay);
}

void RegionScene::postSpawnGib(double x, double y, float vx, float vy, std::uint32_t bloodColour, int type,
                               bool bones, std::uint8_t delay) {
  EvSpawnGib record;
  record.x = x;
  record.y = y;
  record.vx = vx;
  record.vy = vy;
  record.bloodColour = bloodColour;
  record.type = static_cast<std::uint8_t>(type);
  record.bones = bones;
  stream(record, delay);
}

void RegionScene::forEachLiveMob(const std::function<void(EntityID)>& action) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  // The store's walk passes over empty, disabled and marked records.
  for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) action(mob.entityId);
}

}  // namespace tq
