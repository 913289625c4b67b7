#pragma once
// The moves of the held item and of whole stacks: a player GUI whose posted
// events are read back in order as short lines, with the sounds it asked for.

#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {

class MovesTest : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    // The item types these tests use, without a package.
    addInfo("item/pebbles", ItemType::Misc, true);
    addInfo("item/bone", ItemType::Misc, true);
    addInfo("item/feather", ItemType::Misc, true);
    addInfo("item/crystal", ItemType::Usable, true);
    addInfo("item/baggy_cap", ItemType::WearableHat, false);
    addInfo("item/big_stetson", ItemType::WearableHat, false);
    addInfo("item/pickaxe", ItemType::Melee, false);
    addInfo("item/key_bone", ItemType::Misc, false).special = true;
    addInfo("item/key_eye", ItemType::Misc, false).special = true;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = infos.find(id);
      return it != infos.end() ? &it->second : nullptr;
    });
    makeMissingPanels();
    watchSounds();
  }
  ItemInfo& addInfo(const std::string& name, ItemType type, bool stackable) {
    ItemInfo& info = infos[GetResourceID(name)];
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.type = type;
    info.stackable = stackable;
    return info;
  }
  // put, with the slot's stackable flag from these types.
  EntityID place(EntityID owner, int slot, const Item& item) {
    const EntityID id = put(owner, slot, item);
    if (item.itemBaseType == static_cast<int>(ItemBaseType::Item)) {
      const auto it = infos.find(item.itemInfoId);
      GetInventorySlot(owner, slot).stackable = it != infos.end() && it->second.stackable;
    }
    return id;
  }
  // The panels these moves read their columns and cells from, where the GUI
  // has not made them yet.
  void makeMissingPanels() {
    if (!gui->mInventory) gui->mInventory = std::make_unique<gui::Inventory>(5, 5, "INV");
    if (!gui->mInventoryButton) gui->mInventoryButton = std::make_unique<gui::ItemGrid>(1, 1);
    if (!gui->mDropSlot) gui->mDropSlot = std::make_unique<gui::ItemGrid>(1, 1);
    if (!gui->mHotbar) gui->mHotbar = std::make_unique<gui::Hotbar>(gui::NumHotbarSlots);
    if (!gui->mQuickSlot) gui->mQuickSlot = std::make_unique<gui::Hotbar>(1);
    if (!gui->mToolkitGrid) gui->mToolkitGrid = std::make_unique<gui::CraftGrid>(3, 2, 2);
    if (!gui->mEquipmentGrid) gui->mEquipmentGrid = std::make_unique<gui::ItemGrid>(3, 1);
  }
  // A new player for the next case of a table, the GUI made for it.
  void freshPlayer() {
    dropPosted();
    player = makePlayer();
    gui->init(player);
    gui->mDragging = false;
    gui->mDropOrderLeft = 0;
    gui->mDropOrderRight = 0;
    sounds.clear();
  }
  void TearDown() override {
    SetSoundHookForTests({});
    SetItemInfoLookupForTests(nullptr);
    InGameGuiTest::TearDown();
  }
  void watchSounds() {
    sounds.clear();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
  }

  // Puts the item on the cursor the way the GUI sees a held stack.
  EntityID hold(const Item& item) {
    held = place(player, -1, item);
    gui->mDragSlot = GetInventorySlot(player, -1);
    gui->mDragging = true;
    return held;
  }
  void fill(EntityID owner, int from, int to, const Item& item) {
    for (int i = from; i < to; ++i) place(owner, i, item);
  }

  // "Swap P>C -1>9 x5", "Merge ...", "Wear P H 0", "Drop P -1 x1 o0 destroy",
  // "Changed C -2"; P the player, C the container, H the held item.
  std::vector<std::string> events() {
    std::vector<std::string> lines;
    VisitPostedEvents(*gui, [&](int kind, int, const void* record) {
      std::ostringstream out;
      auto move = [&](const char* name, const auto& e) {
        out << name << who(e.fromEntity) << '>' << who(e.toEntity) << ' ' << e.fromIndex << '>' << e.toIndex
            << " x" << e.count;
      };
      if (kind == EvSwapItems::kKind) {
        move("Swap ", *static_cast<const EvSwapItems*>(record));
      } else if (kind == EvMergeItems::kKind) {
        move("Merge ", *static_cast<const EvMergeItems*>(record));
      } else if (kind == EvWearItem::kKind) {
        const auto& e = *static_cast<const EvWearItem*>(record);
        out << "Wear " << who(e.entity) << ' ' << who(e.itemId) << ' ' << static_cast<int>(e.part);
      } else if (kind == EvDropItems::kKind) {
        const auto& e = *static_cast<const EvDropItems*>(record);
        out << "Drop " << who(e.entity) << ' ' << e.index << " x" << e.count << " o" << e.order
            << (e.destroy ? " destroy" : "");
      } else if (kind == EvInventoryChanged::kKind) {
        const auto& e = *static_cast<const EvInventoryChanged*>(record);
        out << "Changed " << who(e.entity) << ' ' << e.itemIndex;
      } else {
        out << "kind " << kind;
      }
      lines.push_back(out.str());
    });
    return lines;
  }
  std::string who(EntityID id) const {
    if (id == player) return "P";
    if (id == container && container != InvalidID) return "C";
    if (id == held && held != InvalidID) return "H";
    std::ostringstream out;
    out << '#' << id;
    return out.str();
  }

  std::unordered_map<ResourceID, ItemInfo> infos;
  EntityID held;
  EntityID container;
  std::vector<int> sounds;
};

}  // namespace tq::test
