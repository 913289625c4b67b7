#include "scene/support/player_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/gui.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockmanager.h"

namespace tq::test {

bool HoldActions(std::initializer_list<InputAction> actions) {
  InputManager& input = *gCore->inputManager;
  std::vector<int> keys;
  bool known = true;
  for (InputAction action : actions) {
    keys.push_back(input.keyForAction(action));
    known = known && keys.back() >= 0;
  }
  input.setKeyReader([keys](int key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); });
  return known;
}

void PointAtWorld(sf::Vector2<double> world, int passes, const std::function<void()>& frame) {
  const auto worldAt = [](int px, int py) {
    gCore->mousePosition = {px, py};
    gui::gMousePosition = {px, py};  // the GUI's copy, as the frame loop sets both
    return GetMouseWorldPosition();
  };
  int px = static_cast<int>(gRenderHost.windowSize.x) / 2;
  int py = static_cast<int>(gRenderHost.windowSize.y) / 2;
  for (int pass = 0; pass < passes; ++pass) {
    const sf::Vector2<double> here = worldAt(px, py);
    const sf::Vector2<double> step = worldAt(px + 100, py + 100) - here;  // blocks per 100 pixels
    if (step.x == 0.0 || step.y == 0.0) break;
    px += static_cast<int>(std::lround((world.x - here.x) * 100.0 / step.x));
    py += static_cast<int>(std::lround((world.y - here.y) * 100.0 / step.y));
    worldAt(px, py);
    if (frame) frame();
  }
}

void PutInHotbar(RegionScene& scene, EntityID player, const char* type, int slot,
                 const std::function<void(int)>& frames) {
  EntityID item = InvalidID;
  if (type != nullptr) CreateItem(item, GetResourceID(type));
  PutStackInHotbar(scene, player, item, slot, frames);
}

void PutStackInHotbar(RegionScene& scene, EntityID player, EntityID item, int slot,
                      const std::function<void(int)>& frames) {
  Inventory& inventory = gCore->entitySystem->getEntity(player).get<Inventory>();
  if (item != InvalidID) {
    Item& record = gCore->entitySystem->getEntity(item).get<Item>();
    record.inInventory = true;
    record.owner = player;
  }
  inventory.getSlot(slot).item = item;
  sf::Event key{};
  key.key.code = static_cast<sf::Keyboard::Key>(sf::Keyboard::Num1 + slot);
  for (const sf::Event::EventType kind : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
    key.type = kind;
    scene.handleEvent(key);
    frames(2);
  }
  frames(10);
}

}  // namespace tq::test

namespace tq::test {

std::string ItemKind(const Item& item) {
  return item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Block) ? GetBlockInfo(item.blockType, true).name
                                                                              : GetResourceName(item.itemInfoId);
}

int CarriedCount(EntityID who, const std::string& kind) {
  int count = 0;
  const Inventory& inventory = gCore->entitySystem->getEntity(who).get<Inventory>();
  for (int i = 0; i < inventory.size; ++i) {
    const EntityID id = inventory.slots[i].item;
    if (id == InvalidID || !gCore->entitySystem->has(id)) continue;
    const Item& item = gCore->entitySystem->getEntity(id).get<Item>();
    if (ItemKind(item) == kind) count += item.count;
  }
  return count;
}

}  // namespace tq::test
