#pragma once
// A player's input as the window gives it, for the region tests: keys held
// through the input manager's key reader, and the pointer put on a world
// point through the window's mouse position.

#include <functional>
#include <initializer_list>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/system/input/inputaction.h"

namespace tq {
class RegionScene;
struct Item;
}  // namespace tq

namespace tq::test {

// Exactly the actions' keys held (nothing else); false when an action has
// no key.
bool HoldActions(std::initializer_list<InputAction> actions);

// The pointer over the world point, in window pixels (rows downward), as the
// window's mouse moves report it: the pixel is corrected in passes from the
// camera's scale, running `frame` after each (when given), as the camera
// follows the player.
void PointAtWorld(sf::Vector2<double> world, int passes, const std::function<void()>& frame = {});

// A new item of the type ("item/minipick"; none for nullptr) put into the
// player's hotbar slot, and the slot chosen with its 1 to 8 key as the window
// sends it (a key of the slot already chosen does nothing); `frames` runs so
// many frames of the game.
void PutInHotbar(RegionScene& scene, EntityID player, const char* type, int slot,
                 const std::function<void(int)>& frames);
// The same with an item already made (a block stack of CreateBlockItem).
void PutStackInHotbar(RegionScene& scene, EntityID player, EntityID item, int slot,
                      const std::function<void(int)>& frames);

// What the entity carries of a kind: items by their type's name
// ("item/lumber"), blocks by their block's ("block/soil"), stacks counted.
int CarriedCount(EntityID who, const std::string& kind);
// The kind CarriedCount counts an item by.
std::string ItemKind(const Item& item);

}  // namespace tq::test
