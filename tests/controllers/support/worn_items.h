#pragma once
// Humanoids that wear things: the humanoid test world with item types of the
// test's own (served through the item-type seam), the item, piece, plume and
// decoration sprites they name, and one humanoid built on the floor.

#include <map>
#include <memory>
#include <string>

#include "controllers/support/humanoid_world.h"
#include "tq/common/strongalias.h"
#include "tq/game/items/iteminfo.h"

namespace tq {
class Renderer;
struct Renderable;
}  // namespace tq

namespace tq::test {

class WornItemsTest : public HumanoidWorldTest {
 protected:
  static constexpr int kHelmet = 0;
  static constexpr int kArmour = 1;
  static constexpr int kShield = 2;

  WornItemsTest();
  ~WornItemsTest() override;

  void SetUp() override;
  void TearDown() override;

  // An item type "item/<name>" of the type drawn with "sprite/test/<sprite>".
  ItemInfo& addInfo(const std::string& name, ItemType type, const std::string& sprite);
  // A hat, glasses or helmet ("sprite/test/helmet" unless named).
  ItemInfo& addHeadwear(const std::string& name, bool hat, bool glasses, const std::string& sprite = "helmet");
  // Armour whose pieces all use "sprite/test/piece".
  ItemInfo& addArmour(const std::string& name);
  // A new item of the type in the slot of the humanoid's inventory.
  EntityID give(const std::string& name, int slot = 0);
  // The wear procedure of a WearItem for the humanoid.
  void wear(EntityID item, int part);
  // give, then wear.
  EntityID wearNew(const std::string& name, int part, int slot = 0);

  Humanoid& h();
  Entity& body();
  EntityID partEntity(int part);
  static Renderable& renderableOf(EntityID id);

  std::map<ResourceID, ItemInfo> infos;
  EntityID id = InvalidID;  // the humanoid
  // The renderer the core lacks headless, for the status overlay.
  std::unique_ptr<Renderer> renderer;
};

}  // namespace tq::test
