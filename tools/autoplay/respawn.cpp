#include "autoplay.h"

#include <SFML/Window/Event.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::autoplay {

namespace {

// Return pressed and let go, as the window gives it.
void PressConfirm(tq::RegionScene& scene) {
  const int key = tq::gCore->inputManager->keyForAction(tq::IA_MENU_CONFIRM);
  sf::Event event{};
  event.key.code = static_cast<sf::Keyboard::Key>(key < 0 ? sf::Keyboard::Enter : key);
  event.type = sf::Event::KeyPressed;
  scene.handleEvent(event);
  event.type = sf::Event::KeyReleased;
  scene.handleEvent(event);
}

bool PlayerStands(const tq::RegionScene& scene) {
  const tq::EntityID player = scene.mEventState.mPlayerEntity;
  if (!scene.mEventState.mAlive || player == tq::InvalidID || !tq::gCore->entitySystem->has(player)) return false;
  tq::Entity& body = tq::gCore->entitySystem->getEntity(player);
  return body.valid() && body.has<tq::Health>() && body.get<tq::Health>().health > 0.0f && !scene.mInCutscene;
}

}  // namespace

bool Respawn(tq::RegionScene& scene, const std::function<void()>& frame, float frameSeconds, std::string& why) {
  constexpr double kWaitSeconds = 40.0;   // the death's shake and the page's coming, and the new body's
  constexpr double kPressSeconds = 0.5;   // between presses on the page
  const int region = scene.mRegionIndex;
  double clock = 0.0;
  double pressed = -kPressSeconds;
  bool paged = false;
  while (clock < kWaitSeconds) {
    if (paged && PlayerStands(scene)) return true;
    const tq::GameMenu* menu = scene.gameMenu();
    if (menu != nullptr && menu->respawnPage() != nullptr && clock - pressed >= kPressSeconds) {
      // The first press wakes the page's choice up, the next takes it.
      PressConfirm(scene);
      pressed = clock;
      paged = true;
    }
    frame();
    clock += frameSeconds;
    if (scene.mRegionIndex != region) {
      why = "the respawn left the region";
      return false;
    }
  }
  why = paged ? "no new body within " + std::to_string(static_cast<int>(kWaitSeconds)) + " s of the respawn page"
              : "no respawn page within " + std::to_string(static_cast<int>(kWaitSeconds)) + " s of the death";
  return false;
}

std::optional<LostItems> DeathStash(const tq::RegionScene& scene, sf::Vector2i worldOffset) {
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const tq::EntityID player = scene.mEventState.mPlayerEntity;
  if (player == tq::InvalidID || !entities.has(player)) return std::nullopt;
  const sf::Vector2<double> body = entities.getEntity(player).position;
  std::optional<LostItems> nearest;
  double best = 0.0;
  for (tq::Inventory& inside : entities.getComponentArray<tq::Inventory>()) {
    if (!inside.isDeathStash || !entities.has(inside.entityId)) continue;
    tq::Entity& stash = entities.getEntity(inside.entityId);
    if (!stash.valid() || stash.removing || !stash.has<tq::WorldObject>()) continue;
    const tq::WorldObject& object = stash.get<tq::WorldObject>();
    LostItems lost;
    for (int i = 0; i < inside.size; ++i) {
      const tq::EntityID id = inside.slots[i].item;
      if (id == tq::InvalidID || !entities.has(id)) continue;
      ++lost.stacks;
      const tq::Item& item = entities.getEntity(id).get<tq::Item>();
      if (item.itemBaseType == static_cast<std::int32_t>(tq::ItemBaseType::Block)) {
        if (!item.isWall && tq::GetBlockInfo(item.blockType, true).collision == tq::COLLISION_TYPE_FULL) {
          lost.hotbar.push_back("block:" + tq::GetBlockInfo(item.blockType, true).name);
        }
        continue;
      }
      const tq::ItemInfo* info = tq::FindItemInfo(item.itemInfoId);
      if (info != nullptr && info->type == tq::ItemType::Melee) lost.hotbar.push_back(tq::GetResourceName(item.itemInfoId));
    }
    if (lost.stacks == 0) continue;
    const sf::Vector2<double> d = stash.position - body;
    const double distance = d.x * d.x + d.y * d.y;
    if (nearest && distance >= best) continue;
    lost.stash.kind = reach::GoalKind::KeyChest;
    lost.stash.name = tq::GetResourceName(object.type);
    lost.stash.x = static_cast<int>(object.x) - worldOffset.x;
    lost.stash.y = static_cast<int>(object.y) - worldOffset.y;
    nearest = std::move(lost);
    best = distance;
  }
  return nearest;
}

}  // namespace velmora::autoplay
