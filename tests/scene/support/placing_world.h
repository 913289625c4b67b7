#pragma once
// The spawn and placing handlers over the recording scene: a receiver that
// writes down which kinds the pump's broadcast reached, item entities made
// straight from their kind (block items and items of the test's own item
// types), and a player with the game's inventory layout.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scene/support/event_host.h"
#include "support/capture_logger.h"
#include "tq/game/items/iteminfo.h"
#include "tq/scene/region/scene/events.h"

namespace tq::test {

// The kinds the broadcast brought, by name, in order.
class KindListener : public EventReceiver {
 public:
  void onEvent(EventType kind, void* event) override;
  std::vector<std::string> take();

 private:
  std::vector<std::string> mSeen;
};

class PlacingWorldTest : public EventHandlerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An item entity out of the world: a block item of the block (a wall with
  // wall set), or an item of an item type of infos.
  EntityID blockItem(std::uint16_t type, bool wall, int count);
  EntityID item(ResourceID info, int count);
  // The player's inventory: 38 slots, a hotbar of 8, the held slot 37.
  Entity& makePlayer(sf::Vector2<double> position);
  void give(EntityID holder, int slot, EntityID item);
  // The stack count in the slot, 0 when it is empty.
  int count(EntityID holder, int slot);
  // The warnings and infos of the handlers, without the core's own lines.
  bool logged(const std::string& text) const { return log.contains(text); }

  KindListener receiver;
  std::map<ResourceID, ItemInfo> infos;
  LogCapture log;
};

}  // namespace tq::test
