#pragma once
// A headless core with a player entity (the character's inventory layout,
// health, humanoid body and effects) and an in-game GUI made for it, with
// helpers that put items into slots and read back what the GUI posted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/support/gui_core.h"
#include "support/posted_events.h"
#include "tq/common/strongalias.h"
#include "tq/component/item.h"
#include "tq/gui/ingame/ingamegui.h"

namespace tq::test {

class InGameGuiTest : public GuiCoreTest {
 protected:
  // Starts the core with its systems (settings overrides as JSON text), makes
  // the player and a GUI of 1920 x 1080 initialised for it.
  void SetUp() override;
  void TearDown() override;
  void startWith(const std::string& overrides);

  // The character's layout: 38 slots, hotbar 0-7, pickups below 33, worn
  // slots 33-35, quick slot 37.
  EntityID makePlayer();
  // A named entity with an inventory of size slots and no hotbar.
  EntityID makeContainer(const std::string& name, int size = 16);

  // An ordinary item of the type ("item/pickaxe"), a block item (wall form
  // when wall is set).
  static Item ItemOf(const std::string& type, int count = 1);
  static Item Blocks(std::uint16_t blockType, int count, bool wall = false);
  // Makes the item entity and puts it into the owner's slot (-1: the held
  // slot); its stackable flag follows the item's type.
  EntityID put(EntityID owner, int slot, const Item& item);
  Item& itemIn(EntityID owner, int slot);

  template <class Record>
  std::vector<Record> posted() {
    return PostedEvents<Record>(*gui);
  }
  // Drops whatever the GUI posted so far.
  void dropPosted();

  EntityID player;
  std::unique_ptr<gui::InGameGUI> gui;
};

}  // namespace tq::test
