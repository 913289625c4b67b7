#pragma once
// The humanoid test world with what the action tests add: a mineable "ore"
// block (health 2.5), a "brick" wall, item types of the test's own (looked
// up through the item seam), items put straight into inventory slots, and
// the sounds the controller asks for. The controller's own frame is not run:
// tests set the humanoid's fields and call the operations themselves.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "controllers/support/humanoid_world.h"
#include "tq/common/gametypes.h"
#include "tq/game/items/iteminfo.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {
struct Humanoid;
}

namespace tq::test {

class HumanoidActionsTest : public HumanoidWorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A humanoid whose body is built and has run one frame of its own step
  // (timers, facing, pose), facing right, with its part indices looked up.
  EntityID makeActor(sf::Vector2<double> feet = {384.5, 300.0}, bool player = false);
  Humanoid& humanoid(EntityID id);

  // An item type of the test's own under the name, for the test to fill in.
  ItemInfo& itemType(const std::string& name, ItemType type);
  // A new item entity of the named type in the owner's inventory slot.
  EntityID giveItem(EntityID owner, int slot, const std::string& name, const std::vector<ItemAspect>& aspects = {});
  // A new block item (a wall block when wall is set) in the slot.
  EntityID giveBlock(EntityID owner, int slot, std::uint16_t type, bool wall);
  // Sets a cell after the physics world was built, as a block change does
  // (its collision is rebuilt).
  void changeCell(int x, int y, std::uint16_t foreground, std::uint16_t wall = 0);
  // Puts the item of the slot in hand: heldSlot, wieldedItem and the held
  // state (refreshWieldState).
  void hold(EntityID owner, int slot);

  // Every sound asked for since SetUp: sfx ids, and the mining sounds.
  std::vector<int> sounds;
  std::vector<MiningSoundCall> miningSounds;

  std::map<ResourceID, ItemInfo> items;
  std::uint16_t ore = 0;    // foreground, health 2.5, mined as ore
  std::uint16_t brick = 0;  // wall
};

}  // namespace tq::test
