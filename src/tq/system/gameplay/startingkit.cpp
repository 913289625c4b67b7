#include "tq/system/gameplay/startingkit.h"

#include <algorithm>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"

namespace tq {

namespace {

// The modifier code that puts every character in a shibe mask.
constexpr std::uint8_t kShibeModifier = 1;
// A draw below this moves a helmet to the hotbar or sharpens the scythe; at
// or below it character 256 starts with the quantiser.
constexpr double kKitChance = 0.33;
// The inventory list starts after the hotbar's eight slots.
constexpr int kFirstInventorySlot = 8;

KitItem Kit(const char* name, int count, bool startingKit = false) {
  KitItem kit;
  kit.item = GetResourceID(name);
  kit.count = count;
  kit.startingKit = startingKit;
  return kit;
}

// n hotbar entries that leave their slots empty.
void AddEmpty(std::vector<KitItem>& list, int n) { list.insert(list.end(), n, KitItem()); }

bool IsEmpty(ResourceID id) { return id == ResourceID(); }

// The helmet starts in the hotbar instead of on the head, now and then.
void MaybeCarryHelmet(Random& random, StartingKit& kit) {
  if (random.uniform() >= kKitChance) return;
  kit.hotbar.push_back(kit.hat);
  kit.hat = KitItem();
}

// The travellers share one kit and differ in their rags.
void TravellerKit(StartingKit& kit, const char* armour) {
  kit.hotbar = {Kit("item/digstick", 1), Kit("item/torch", 4)};
  kit.armour = Kit(armour, 1);
}

void SpaceKit(Random& random, std::int16_t id, StartingKit& kit) {
  kit.hotbar = {Kit("item/ray_gun", 1, true), Kit("item/digstick", 1)};
  AddEmpty(kit.hotbar, 5);
  kit.hotbar.push_back(Kit("item/map_space", 1, true));
  // The draw is made for both; the second of them always has the quantiser.
  if (random.uniform() <= kKitChance || id == 257) kit.hotbar[0] = Kit("item/quantiser", 1, true);
  kit.inventory = {Kit("item/recharge_pack", 3), Kit("item/recharger", 1, true)};
  kit.hat = Kit("item/space_helmet", 1, true);
  kit.armour = Kit(id == 256 ? "item/armour_light_space" : "item/armour_light_space_zava", 1);
  MaybeCarryHelmet(random, kit);
}

void KnightKit(Random& random, const char* weapon, const char* helmet, const char* armour, StartingKit& kit) {
  kit.hotbar = {Kit(weapon, 1, true)};
  kit.inventory = {Kit("item/blessing", 4)};
  kit.quickUse = Kit("item/potion_uncurse", 2);
  kit.hat = Kit(helmet, 1, true);
  kit.armour = Kit(armour, 1, true);
  MaybeCarryHelmet(random, kit);
}

void HunterKit(const char* weapon, const char* ammunition, int rounds, StartingKit& kit) {
  kit.hotbar = {Kit(weapon, 1, true), Kit(ammunition, rounds)};
  AddEmpty(kit.hotbar, 5);
  kit.hotbar.push_back(Kit("item/contract", 1, true));
  kit.armour = Kit("item/armour_outlaw", 1, true);
}

void WizardKit(const char* staff, const char* tool, const char* instrument, StartingKit& kit) {
  kit.hotbar = {Kit(staff, 1, true), Kit(tool, 1)};
  AddEmpty(kit.hotbar, 5);
  kit.hotbar.push_back(Kit(instrument, 1));
  kit.inventory = {Kit("item/light_staff", 1, true), Kit("item/oil", 4),      Kit("item/thread", 4),
                   Kit("item/fur", 4),                 Kit("item/frog_egg", 4), Kit("item/salt", 4)};
}

void FillKit(Random& random, std::int16_t id, StartingKit& kit) {
  switch (id) {
    case 0:
      kit.hotbar = {Kit(random.uniformInt(0, 1) == 0 ? "item/broom" : "item/rake", 1), Kit("item/digstick", 1)};
      kit.inventory = {Kit("item/fruit_red", 1)};
      kit.quickUse = Kit("item/fruit_green", 1);
      break;
    case 1:
      kit.hotbar = {Kit("item/rake", 1), Kit("item/pistol", 1)};
      AddEmpty(kit.hotbar, 5);
      kit.hotbar.push_back(Kit("item/bullet", 17));
      kit.quickUse = Kit("item/fruit_green", 1);
      break;
    case 2:
      kit.hotbar = {Kit("item/shovel", 1), Kit("item/feathered_hat", 1)};
      kit.inventory = {Kit("item/fruit_red", 2)};
      kit.quickUse = Kit("item/fruit_green", 2);
      break;
    case 8:
      kit.hotbar = {Kit("item/digstick", 1)};
      kit.inventory = {Kit("item/fruit_red", 2)};
      kit.quickUse = Kit("item/fruit_green", 2);
      kit.hat = Kit("item/elemental_horns", 1);
      break;
    case 16:
      kit.hotbar = {Kit("item/simple_trident", 1, true)};
      kit.inventory = {Kit("item/torch", 2)};
      kit.quickUse = Kit("item/frog_egg", 12);
      break;
    case 32:
    case 33:
    case 34:
      TravellerKit(kit, "item/armour_light_rags");
      break;
    case 40:
    case 41:
    case 42:
      TravellerKit(kit, "item/armour_light_rags_yellow");
      break;
    case 128:
      kit.hotbar = {Kit("item/pickaxe", 1), Kit("item/ray_gun", 1)};
      kit.inventory = {Kit("item/torch", 8), Kit("item/recharge_pack", random.uniformInt(3, 5))};
      kit.quickUse = Kit("item/fruit_red", 2);
      kit.armour = Kit("item/armour_iron", 1);
      break;
    case 130:
      kit.hotbar = {Kit("item/sword", 1), Kit("item/torch", 1)};
      kit.quickUse = Kit("item/fruit_red", 1);
      kit.armour = Kit("item/armour_light_rags_brown", 1);
      break;
    case 131:
      kit.hotbar = {Kit("item/bubble_gun", 1), Kit("item/dizozed_shovel", 1), Kit("item/torch", 8)};
      kit.armour = Kit("item/armour_light_light_blue_cloth", 1);
      break;
    case 132:
      kit.hotbar = {Kit("item/darud_axe", 1), Kit("item/torch", 8)};
      kit.armour = Kit("item/armour_light_dark_blue_cloth", 1);
      break;
    case 256:
    case 257:
      SpaceKit(random, id, kit);
      break;
    case 260:
      KnightKit(random, "item/crusaders_sword", "item/crusader_helm", "item/armour_crusader", kit);
      break;
    case 261:
      KnightKit(random, "item/ladys_hammer", "item/spartans_helmet", "item/armour_gold", kit);
      break;
    case 268:
      HunterKit("item/pistol", "item/bullet", 12, kit);
      kit.inventory = {Kit("item/salt", 4), Kit("item/torch", 2), Kit("item/guitar", 1, true)};
      kit.hat = Kit("item/outlaws_hat", 1, true);
      break;
    case 269:
      HunterKit("item/crossbow", "item/arrow", 24, kit);
      kit.inventory = {Kit("item/salt", 4), Kit("item/torch", 4)};
      kit.hat = Kit("item/hunters_hat", 1, true);
      break;
    case 272:
      WizardKit("item/woven_staff", "item/rake", "item/clock", kit);
      kit.hat = Kit("item/magicians_hat", 1, true);
      kit.armour = Kit("item/armour_light_white_cloth", 1);
      break;
    case 273:
      WizardKit("item/poison_wand", "item/broom", "item/compass", kit);
      kit.hat = Kit("item/zezuruds_hat", 1, true);
      kit.armour = Kit("item/armour_light_purple_cloth", 1);
      break;
    case 276:
      kit.hotbar = {Kit("item/acting_skull", 1, true)};
      AddEmpty(kit.hotbar, 6);
      kit.hotbar.push_back(Kit("item/clock", 1));
      kit.inventory = {Kit("item/coin", 8)};
      kit.quickUse = Kit("item/biscuit_lemon", 4);
      kit.armour = Kit("item/armour_light_thespian", 1);
      break;
    case 300:
      kit.hotbar = {Kit("item/scythe", 1, true)};
      kit.quickUse = Kit("item/potion_frenzy", 1, true);
      kit.hat = Kit("item/werewolf_head", 1);
      kit.armour = Kit("item/armour_light_rags_brown", 1);
      if (random.uniform() < kKitChance) kit.hotbar[0].item = GetResourceID("item/sharp_scythe");
      break;
    default:
      kit.hotbar = {Kit("item/digstick", 1)};
      break;
  }
}

// Body parts worn as gear stay on for good (the inventory screen shows them
// locked); armour never does. part: 0 hat, 1 armour, 2 shield.
bool IsLockedGear(int part, ResourceID item) {
  static const ResourceID horns = GetResourceID("item/elemental_horns");
  static const ResourceID wolfHead = GetResourceID("item/werewolf_head");
  static const ResourceID wolfClaw = GetResourceID("item/shield_werewolf_claw");
  if (part == 0) return item == horns || item == wolfHead;
  return part == 2 && item == wolfClaw;
}

Item* ItemOf(EntityID id) {
  if (id == InvalidID || !gCore->entitySystem->has(id)) return nullptr;
  Entity& e = gCore->entitySystem->getEntity(id);
  return e.has<Item>() ? &e.get<Item>() : nullptr;
}

// The per-item step of SetUpCharacter: makes the entry's item and sets it
// into the slot. Returns the next slot, also when nothing was made, so the
// entries after a failed one keep their places.
class KitPlacer {
 public:
  KitPlacer(EntityID entity, EventStreamer* streamer) : mEntity(entity), mStreamer(streamer) {}

  int operator()(int slot, const KitItem& entry) const {
    if (entry.count == 0 || (IsEmpty(entry.item) && entry.blockType == 0)) return slot + 1;
    EntityID id = InvalidID;
    if (IsEmpty(entry.item)) {
      id = CreateBlockItem(static_cast<std::uint16_t>(entry.blockType), !entry.foreground);
    } else {
      CreateItem(id, entry.item);
    }
    if (Item* item = ItemOf(id)) {
      item->count = entry.count;
      if (entry.startingKit) item->special = true;
      EvSetItem set;
      set.entity = mEntity;
      set.itemId = id;
      set.index = slot;
      mStreamer->stream(set);
      // Kept for the item until it arrives, as the mob spawner's item giving
      // does (the new-item mark would hide the kit from the hotbar for good).
      ReserveInventorySlot(mEntity, slot);
    }
    return slot + 1;
  }

 private:
  EntityID mEntity;
  EventStreamer* mStreamer;
};

}  // namespace

StartingKit BuildStartingKit(Random& random, std::int16_t characterId, const std::vector<std::uint8_t>& modifiers) {
  StartingKit kit;
  FillKit(random, characterId, kit);
  for (const std::uint8_t code : modifiers) {
    if (code != kShibeModifier) continue;
    if (characterId == 8 || characterId == 300) {
      kit.inventory.push_back(Kit("item/shibe_mask", 1));
    } else {
      kit.hat = Kit("item/shibe_mask", 1);
    }
  }
  return kit;
}

int SetUpCharacter(Random& random, EntityID entity, std::int16_t characterId, EventStreamer* streamer,
                   const std::vector<std::uint8_t>& modifiers) {
  const StartingKit kit = BuildStartingKit(random, characterId, modifiers);

  Entity& e = gCore->entitySystem->getEntity(entity);
  TQ_CHECK(e.valid() && e.has<Inventory>());
  // Only the first fatal check throws; later ones log and land here.
  if (!e.valid() || !e.has<Inventory>()) return 0;
  const int quickUseSlot = e.get<Inventory>().quickbarSlot;
  const int wornSlotsStart = e.get<Inventory>().wornSlotsStart;

  // Every item made from here on draws from the caller's generator, so one
  // seed gives one kit with the same item properties.
  const ScopedItemRandom itemRandom(&random);
  const KitPlacer placeKitItem(entity, streamer);

  int slot = 0;
  for (const KitItem& entry : kit.hotbar) slot = placeKitItem(slot, entry);

  EvWieldItem wield;
  wield.entity = entity;
  wield.itemIndex = kit.wieldIndex;
  streamer->stream(wield);

  slot = std::max(kFirstInventorySlot, slot);
  for (const KitItem& entry : kit.inventory) slot = placeKitItem(slot, entry);

  if (!IsEmpty(kit.quickUse.item)) placeKitItem(quickUseSlot, kit.quickUse);

  // Without a mob spawner (no region running) nothing can be worn.
  if (gCore->mobSpawner != nullptr) {
    const KitItem* worn[] = {&kit.hat, &kit.armour, &kit.shield};
    for (int part = 0; part < 3; ++part) {
      const KitItem& entry = *worn[part];
      if (IsEmpty(entry.item)) continue;
      const EntityID given = gCore->mobSpawner->giveItem(random, entity, entry.item, wornSlotsStart + part, part);
      Item* item = ItemOf(given);
      if (item == nullptr) continue;
      if (entry.startingKit) item->special = true;
      if (IsLockedGear(part, entry.item)) item->locked = true;
    }
  }
  return slot;
}

}  // namespace tq
