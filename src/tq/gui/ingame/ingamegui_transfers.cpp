// Stacks moved in one action: quick moves, Take All and Stack Into.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::gui {

namespace {


// Merges every container stack into the first earlier stack of its kind with
// room for it, in the component itself, so that the moves that follow see
// fewer, fuller stacks.
void TidyContainer(EntityID container, tq::Inventory& inventory) {
  for (int i = 0; i < inventory.size; ++i) {
    ItemSlot& from = inventory.slots[i];
    if (from.item == InvalidID) continue;
    const int count = LiveItemCount(from.item);
    for (int j = 0; j < i; ++j) {
      ItemSlot& to = inventory.slots[j];
      if (to.item == InvalidID) continue;
      bool stackable = false;
      if (!IsSameItemKind(&stackable, to.item, from.item) || !stackable) continue;
      if (LiveItemCount(to.item) + count >= 1000) continue;
      GetEntity(to.item).get<Item>().count += count;
      gCore->entitySystem->removeEntity(from.item, 3);
      ClearInventorySlot(container, i);
      to.previousIndex = i;
      break;
    }
  }
}

// A rising run of pickup sounds, one per move, 0.04 s apart.
void PlayMoveRun(int moves) {
  if (gCore == nullptr || gCore->soundManager == nullptr) return;
  for (int k = 0; k < moves; ++k) {
    gCore->soundManager->playSoundDelayed(SFX_INV_PICKUP_ITEM, 0.0, 0.0, 1.0f, 1.0f + 0.05f * k, 0.04f * k);
  }
}

// Both panels refresh once the moves are carried out.
void PostInventoriesChanged(EventStreamer& streamer, EntityID player, EntityID container) {
  EvInventoryChanged changed;
  changed.entity = player;
  changed.itemIndex = -2;
  streamer.stream(changed);
  changed.entity = container;
  streamer.stream(changed);
}

}  // namespace

bool InGameGUI::quickMoveItem(EntityID from, int fromIndex, EntityID to, bool fromHotbar) {
  const EntityID item = GetInventorySlot(from, fromIndex).item;
  tq::Inventory* target = LiveInventory(to);
  if (item == InvalidID || target == nullptr) return false;
  const int count = LiveItemCount(item);

  int begin = target->hotbarSize;
  int end = searchEnd(*target);
  if (from == to && !fromHotbar) {
    Entity& owner = GetEntity(to);
    if (target->limitPickup && owner.has<Humanoid>()) {
      const Humanoid& humanoid = owner.get<Humanoid>();
      for (int part = 0; part < 3; ++part) {
        const int slot = target->wornSlotsStart + part;
        if (humanoid.wornSlot[part] != -2 || HasInventoryItem(to, slot) || !CanWearItemAt(item, part)) continue;
        postSwapItems(from, to, fromIndex, slot, count);
        EvWearItem ev;
        ev.entity = to;
        ev.itemId = item;
        ev.part = static_cast<Wearable>(part);
        stream(ev);
        playGuiSound(SFX_INV_PICKUP_ITEM);
        return true;
      }
    }
    begin = 0;
    end = target->hotbarSize;
  }

  for (int i = begin; i < end; ++i) {
    // A stack never goes onto itself.
    if (i == target->quickbarSlot || (from == to && i == fromIndex)) continue;
    if (offerStackToSlot(from, fromIndex, to, i, item, count)) {
      playGuiSound(SFX_INV_PICKUP_ITEM);
      return true;
    }
  }
  return false;
}

void InGameGUI::takeAll() {
  const EntityID player = mMainEntityId;
  const EntityID container = mContainerEntityId;
  tq::Inventory* playerInventory = LiveInventory(player);
  tq::Inventory* containerInventory = LiveInventory(container);
  if (playerInventory == nullptr || containerInventory == nullptr) return;
  TidyContainer(container, *containerInventory);

  const bool mainFirst =
      gCore->settings != nullptr && settings::Get(*gCore->settings, settings::kPutItemsIntoMainInventory);
  const int end = searchEnd(*playerInventory);
  // Player slots given a stack in this call: the pump has not run yet, so
  // the components still show them as they were.
  std::unordered_set<int> used;
  int moves = 0;
  for (int i = 0; i < containerInventory->size; ++i) {
    const EntityID item = containerInventory->slots[i].item;
    if (item == InvalidID) continue;
    const int count = LiveItemCount(item);
    bool moved = false;
    for (const int start : {mainFirst ? playerInventory->hotbarSize : 0, 0}) {
      for (int k = start; k < end && !moved; ++k) {
        if (k == playerInventory->quickbarSlot || used.count(k) != 0) continue;
        if (offerStackToSlot(container, i, player, k, item, count)) {
          used.insert(k);
          ++moves;
          moved = true;
        }
      }
      if (moved) break;
    }
  }
  PlayMoveRun(moves);
  PostInventoriesChanged(*this, player, container);
}

void InGameGUI::stackInto() {
  const EntityID player = mMainEntityId;
  const EntityID container = mContainerEntityId;
  tq::Inventory* playerInventory = LiveInventory(player);
  tq::Inventory* containerInventory = LiveInventory(container);
  if (playerInventory == nullptr || containerInventory == nullptr) return;
  TidyContainer(container, *containerInventory);

  // Counts as they will be once this call's merges are done.
  const int end = searchEnd(*containerInventory);
  std::vector<int> counts(static_cast<std::size_t>(std::max(0, end)), 0);
  for (int k = 0; k < end; ++k) counts[k] = LiveItemCount(containerInventory->slots[k].item);

  int moves = 0;
  for (int m = 0; m < playerInventory->size; ++m) {
    const EntityID item = playerInventory->slots[m].item;
    if (item == InvalidID) continue;
    const int count = LiveItemCount(item);
    for (int k = 0; k < end; ++k) {
      const EntityID there = containerInventory->slots[k].item;
      bool stackable = false;
      if (there == InvalidID || !IsSameItemKind(&stackable, there, item) || !stackable) continue;
      if (counts[k] + count >= 1000) continue;
      postMergeItems(player, container, m, k, count);
      counts[k] += count;
      ++moves;
      break;
    }
  }
  PlayMoveRun(moves);
  PostInventoriesChanged(*this, player, container);
}

}  // namespace tq::gui
