#pragma once
// The crafting and inventory handlers over the recording scene: item types
// of the test's own, an item factory that makes plain item entities and
// writes down what it was asked, holders with inventories, and a receiver
// that writes down which events the pump's broadcast reached.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scene/support/event_host.h"
#include "system/support/null_item_factory.h"
#include "tq/common/gametypes.h"
#include "tq/game/items/iteminfo.h"

namespace tq::test {

// Makes item entities the way the game's factory leaves them (count 1,
// disabled at the origin, named after the type) and writes down the names
// it was asked for.
class PlainItemFactory : public NullItemFactory {
 public:
  struct NameCall {
    std::vector<ItemAspect> aspects;
    std::string baseName;
  };
  EntityID createItem(ResourceID itemInfo) override;
  EntityID createBlockItem(std::uint16_t block, bool wall) override;
  // Answers the base name followed by "+" per aspect.
  std::string generateItemName(std::span<const ItemAspect> aspects, Random& random,
                               const std::string& baseName) override;

  // The energy of every new item, and the aspects a type starts with.
  double energy = 5.0;
  std::map<ResourceID, std::vector<ItemAspect>> typeAspects;
  std::vector<EntityID> made;
  std::vector<NameCall> names;
};

// Writes down every broadcast event it is told of, then may act on it (as
// the system that does the event's work would).
class KindReceiver : public EventReceiver {
 public:
  void onEvent(EventType kind, void* event) override;
  std::vector<std::string> seen;  // the events' texts
  std::function<void(EventType, void*)> action;
};

class InventoryHandlerTest : public EventHandlerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An item type of the test, looked up by its resource name.
  ItemInfo& defineItem(const std::string& name, ItemType type = ItemType::Misc);
  // An entity with an inventory of the given size and hotbar; humanoid adds a
  // bare Humanoid (no body), mobKind a Mob of that kind.
  Entity& makeHolder(int size, int hotbar = 0, bool humanoid = false, std::optional<int> mobKind = std::nullopt);
  // A new item of the type (or a block item) put straight into the slot
  // (-1 the spare).
  EntityID putItem(EntityID owner, int slot, const std::string& itemName, int count = 1);
  EntityID putBlock(EntityID owner, int slot, std::uint16_t block, bool wall, int count);
  // The events the broadcast reached since the last call, as texts, and
  // their kind names alone.
  std::vector<std::string> takeSeen();
  std::vector<std::string> takeSeenKinds();
  bool achieved(int id) const;

  std::map<ResourceID, ItemInfo> infos;
  PlainItemFactory factory;
  KindReceiver receiver;
  // Every playSound: "sfx x y".
  std::vector<std::string> sounds;

 private:
  std::optional<WithoutSystem> bareHumanoids;
};

}  // namespace tq::test
