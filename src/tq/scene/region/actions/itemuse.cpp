// Using the item in an inventory slot on a cell: buckets, food and drink,
// eggs, the frenzy potion, the orbs, the arc, crystals and recharge packs,
// the contract, then the status effects of the item.

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSfxBucket = 157;
constexpr int kSfxEat = 75;
constexpr int kSfxDrink = 76;
constexpr int kSfxArc = 72;

// Character ids with their own eating rules.
constexpr int kVegetablesPoisonCharacter = 300;
constexpr int kMeatPoisonsCharacter = 8;
constexpr int kAlvocadoCharacter = 264;

// What a recharge adds to each item's charge.
constexpr double kRechargeAmount = 20.0;

// Floating texts of the user stand this high over its position.
constexpr double kTextOffsetY = 4.0;

const std::unordered_map<ResourceID, ResourceID>& EggTable() {
  static const std::unordered_map<ResourceID, ResourceID> table = [] {
    std::unordered_map<ResourceID, ResourceID> eggs(8);
    eggs.max_load_factor(1.0f);
    eggs.emplace(GetResourceID("item/egg_frog"), GetResourceID("mob/frog"));
    eggs.emplace(GetResourceID("item/egg_horse"), GetResourceID("mob/horse"));
    eggs.emplace(GetResourceID("item/egg_hound"), GetResourceID("mob/hound"));
    eggs.emplace(GetResourceID("item/egg_moth"), GetResourceID("mob/moth_dust"));
    eggs.emplace(GetResourceID("item/egg_vole"), GetResourceID("mob/vole"));
    return eggs;
  }();
  return table;
}

// The user, its slot and the item in it, as the steps below need them.
struct ItemUse {
  RegionEventHost* host = nullptr;
  Entity* user = nullptr;
  EntityID entity;
  int index = 0;
  int x = 0;
  int y = 0;
  bool isPlayer = false;
  bool hotbarSlot = false;
  bool heldSlot = false;
  Entity* itemEntity = nullptr;
  Item* item = nullptr;
};

gui::InGameGUI* Gui(const ItemUse& use) { return use.host != nullptr ? use.host->inGameGui() : nullptr; }

// The player sees which slot was used.
void Flash(const ItemUse& use) {
  if (!use.isPlayer) return;
  gui::InGameGUI* gui = Gui(use);
  if (gui == nullptr) return;
  if (use.hotbarSlot) {
    gui->flashHotbarSlot(use.index);
  } else if (use.heldSlot) {
    gui->flashQuickSlot();
  }
}

// The user is looked up again: a hatching may have moved the entity records.
void Bounce(const ItemUse& use) {
  if (GetEntity(use.entity).has<Humanoid>() && gCore->humanoidController != nullptr) {
    gCore->humanoidController->stretch(use.entity, 1.0f);
  }
}

void Squash(const ItemUse& use) {
  if (GetEntity(use.entity).has<Humanoid>() && gCore->humanoidController != nullptr) {
    gCore->humanoidController->squash(use.entity);
  }
}

// One floating text per entity at a time.
void ShowReaction(EntityID entity, const std::string& text) {
  Renderer* renderer = gCore->renderer;
  if (renderer == nullptr || renderer->hasTextPopup(entity)) return;
  renderer->addReactionText(text, 0.0, kTextOffsetY, entity);
}

void ShowSpeech(EntityID entity, const std::string& text) {
  if (gCore->renderer != nullptr) gCore->renderer->addSpeechText(text, 0.0, kTextOffsetY, entity, 6.0f);
}

bool WithinReach(const ItemUse& use) {
  const int ex = static_cast<int>(std::floor(use.user->position.x));
  const int ey = static_cast<int>(std::floor(use.user->position.y));
  if (!IsWithinReach(ex, ey, use.x, use.y)) return false;
  return use.host != nullptr && use.host->isInPlayerSight(use.entity, use.x + 0.5, use.y + 0.5);
}

void PlaySound(int sfx, double x, double y, float volume) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, x, y, volume);
}

int TakeOne(const ItemUse& use) {
  if (gCore->inventorySystem == nullptr) return 0;
  return gCore->inventorySystem->destroyNumItemsAtIndex(use.entity, use.index, 1);
}

// The live ordinary item in a slot, with its info; null otherwise.
Item* LiveItem(EntityID id, const ItemInfo** info) {
  if (id == InvalidID) return nullptr;
  Entity& e = GetEntity(id);
  if (!e.valid() || !e.has<Item>()) return nullptr;
  Item& item = e.get<Item>();
  if (item.itemBaseType != static_cast<std::int32_t>(ItemBaseType::Item)) return nullptr;
  *info = FindItemInfo(item.itemInfoId);
  return *info != nullptr ? &item : nullptr;
}

// Tops up every item of the given types in the user's inventory; whether any
// took charge.
bool Recharge(const ItemUse& use, ItemType a, ItemType b) {
  Inventory& inventory = use.user->get<Inventory>();
  bool recharged = false;
  const int size = std::min<int>(inventory.size, Inventory::MaxItems);
  for (int i = 0; i < size; ++i) {
    const ItemInfo* info = nullptr;
    Item* item = LiveItem(inventory.slots[i].item, &info);
    if (item == nullptr || (info->type != a && info->type != b)) continue;
    const double capacity = item->maxEnergy * (item->hasAspect(ItemAspect::Energised) ? 2.0 : 1.0);
    if (!(capacity > item->energy)) continue;
    item->energy = std::min(item->energy + kRechargeAmount, capacity);
    recharged = true;
  }
  return recharged;
}

// The first castle whose planned ruler the contract names.
struct ContractTarget {
  const Region* region = nullptr;
  const RegionNPC* ruler = nullptr;
};

ContractTarget FindContractTarget() {
  for (const Region* region : CurrentGameRegions()) {
    if (region == nullptr || region->type != RegionType::SubCastle) continue;
    for (const RegionNPC& npc : region->npcs) {
      if (npc.kind == 32 && npc.role == 16) return {region, &npc};
    }
  }
  return {};
}

std::string ContractText() {
  const ContractTarget target = FindContractTarget();
  if (GameContractFlag() || target.region == nullptr) return "It's blank!";
  gui::RichString text;
  text.appendText("It says to kill ");
  // The ruler's name was drawn from the first (men's) name list.
  text.appendEmphasis(target.ruler->nameList ? "the king" : "the queen");
  text.appendText(" who lives in ");
  text.appendEmphasis(target.region->name + ".");
  return text.toMarkup();
}

// Being poisoned instead of healed by food the character cannot stomach.
StatusEffect FoodPoisoning() {
  StatusEffect effect;
  effect.type = StatusEffectType::Poison;
  effect.durationType = EffectDuration::Temporary;
  effect.duration = 3.0;
  effect.value = 1.0;
  return effect;
}

template <class Post>
void ApplyEffect(Post& post, EntityID target, const StatusEffect& effect, bool notify) {
  EvApplyStatusEffect event;
  event.notify = notify;
  event.target = target;
  event.owner = InvalidID;
  event.effect = effect;
  post(event);
}

template <class Post>
void ApplyUseEffects(const ItemUse& use, const ItemInfo& info, Post& post) {
  if (info.onUse.empty()) return;
  const int character = CurrentGameState().playerCharacterId;
  const bool eaten = info.type == ItemType::Usable && info.useAction == UseAction::Eat;
  for (const StatusEffect& effect : info.onUse) {
    const bool heals = effect.type == StatusEffectType::Heal && effect.value > 0.0;
    const bool poisoned =
        use.isPlayer && eaten && heals &&
        ((character == kVegetablesPoisonCharacter && info.foodType == FoodType::Vegetable) ||
         (character == kMeatPoisonsCharacter && info.foodType == FoodType::Meat));
    if (poisoned) {
      ApplyEffect(post, use.entity, FoodPoisoning(), true);
    } else {
      ApplyEffect(post, use.entity, effect, effect.notify);
    }
  }
  if (character == kAlvocadoCharacter && info.id == GetResourceID("item/fruit_alvocado")) {
    StatusEffect heal;
    heal.type = StatusEffectType::Heal;
    heal.durationType = EffectDuration::OneShot;
    heal.value = 3.0;
    ApplyEffect(post, use.entity, heal, true);
  }
}

template <class Post>
void UseBucket(ItemUse& use, Post& post) {
  Bounce(use);
  if (!WithinReach(use)) {
    ShowReaction(use.entity, "I can't reach!");
    return;
  }
  const World* world = gCore->world;
  if (world == nullptr) return;
  const int cx = use.x >> 8;
  const int cy = use.y >> 8;
  if (use.x < 256 || cx >= world->chunksWide() - 1 || cy < 1 || cy >= world->chunksHigh() - 1) return;

  Item& bucket = *use.item;
  const FluidCell* cell = nullptr;
  FluidManager* fluids = gCore->fluidManager;
  if (fluids != nullptr && fluids->hasChunk(cx - 1, cy - 1)) {
    const FluidChunk& chunk = fluids->getChunk(cx - 1, cy - 1);
    if (chunk.hasSubChunk((use.x >> 4) & 15, (use.y >> 4) & 15)) {
      cell = &chunk.getCell(static_cast<unsigned>(use.x & 255), use.y & 255);
    }
  }
  EvSetWater water;
  water.x = static_cast<std::uint32_t>(use.x);
  water.y = static_cast<std::uint32_t>(use.y);
  if (!bucket.bucketFull) {
    if (cell == nullptr || cell->amount == 0) return;
    water.amount = 0;
    water.source = false;
    post(water);
    bucket.bucketFull = true;
    bucket.bucketFluid = cell->type;
  } else {
    // Where the fluid has no cells yet, setting the water makes them.
    water.amount = FluidCell::kFull;
    water.source = true;
    water.type = static_cast<Fluid>(bucket.bucketFluid);
    post(water);
    bucket.bucketFull = false;
    bucket.bucketFluid = 0;
  }

  UpdateBucketSprite(*use.itemEntity);
  EvInventoryChanged changed;
  changed.entity = use.host != nullptr ? use.host->eventState().mPlayerEntity : InvalidID;
  changed.itemIndex = use.index;
  post(changed);
  PlaySound(kSfxBucket, use.x, use.y, 1.0f);
  Flash(use);
}

// The held slot, emptied by eating, takes the next food from the bag.
template <class Post>
void RefillHeldSlot(const ItemUse& use, Post& post) {
  Inventory& inventory = use.user->get<Inventory>();
  const EntityID ownItem = use.user->get<Humanoid>().wieldedItem;
  const int size = std::min<int>(inventory.size, Inventory::MaxItems);
  for (int i = 0; i < size; ++i) {
    if (i < inventory.hotbarSize || i == inventory.quickbarSlot) continue;
    const EntityID id = inventory.slots[i].item;
    if (id == ownItem) continue;
    const ItemInfo* info = nullptr;
    const Item* item = LiveItem(id, &info);
    if (item == nullptr || item->count <= 0) continue;
    if (info->type != ItemType::Usable || info->useAction != UseAction::Eat) continue;
    EvSwapItems swap;
    swap.fromEntity = use.entity;
    swap.toEntity = use.entity;
    swap.fromIndex = i;
    swap.toIndex = use.index;
    swap.count = static_cast<std::uint32_t>(item->count);
    post(swap);
    Flash(use);
    return;
  }
}

template <class Post>
void Eat(const ItemUse& use, const ItemInfo& info, Post& post) {
  PlaySound(info.consumableType == 0 ? kSfxEat : kSfxDrink, use.user->position.x, use.user->position.y, 1.0f);
  Squash(use);
  if (!info.consumable) return;
  if (use.isPlayer) {
    AddGameStatistic(info.consumableType == 0 ? GameStatistic::FoodsEaten : GameStatistic::ConsumablesUsed);
  }
  if (TakeOne(use) > 0) {
    Flash(use);
    return;
  }
  const bool humanoid = use.user->has<Humanoid>();
  if (humanoid && static_cast<int>(use.user->get<Humanoid>().heldSlot) == use.index) {
    EvWieldItem wield;
    wield.entity = use.entity;
    wield.itemIndex = use.index;
    post(wield);
  } else if (use.heldSlot && use.isPlayer && humanoid) {
    RefillHeldSlot(use, post);
  }
}

template <class Post>
void PostChanged(const ItemUse& use, Post& post) {
  EvInventoryChanged changed;
  changed.entity = use.entity;
  changed.itemIndex = use.index;
  post(changed);
}

template <class Post>
void Hatch(const ItemUse& use, ResourceID mob, Post& post) {
  if (gCore->mobSpawner != nullptr) {
    MobSpawnRequest request;
    request.type = MobType::Mob;
    request.mob = mob;
    request.x = use.user->position.x + RandRange(-1.0, 1.0);
    request.y = use.user->position.y + RandRange(0.0, 1.0);
    request.seed = RandSeed();
    // A hatchling belongs to no spawn area and is never charged to one.
    request.untracked = true;
    request.areaWeight = 0.0f;
    request.areaKind = static_cast<int>(SpawnCategory::Persist);
    gCore->mobSpawner->processSpawnRequest(request, true);
  }
  Bounce(use);
  const int left = TakeOne(use);
  PostChanged(use, post);
  if (left > 0) Flash(use);
}

// Custom uses; false when the item was not used after all.
template <class Post>
bool UseCustom(const ItemUse& use, const ItemInfo& info, Post& post) {
  Item& item = *use.item;
  const ResourceID type = item.itemInfoId;
  const auto egg = EggTable().find(type);
  if (egg != EggTable().end()) {
    Hatch(use, egg->second, post);
  } else if (type == GetResourceID("item/potion_frenzy")) {
    if (!(item.energy >= info.energyPerUse)) {
      Bounce(use);
      ShowReaction(use.entity, "More blood!");
      return false;
    }
    item.energy = std::max(0.0, item.energy - info.energyPerUse);
    PlaySound(kSfxDrink, use.user->position.x, use.user->position.y, 1.0f);
    Squash(use);
    PostChanged(use, post);
    Flash(use);
  } else if (type == GetResourceID("item/orb_water") || type == GetResourceID("item/orb_fire")) {
    Bounce(use);
    if (type == GetResourceID("item/orb_fire")) {
      EvSetFire fire;
      fire.what = use.entity;
      fire.x = static_cast<std::uint32_t>(use.x);
      fire.y = static_cast<std::uint32_t>(use.y);
      fire.fire = true;
      post(fire);
    } else {
      // The orb toggles a full water source.
      const FluidCell* cell = gCore->fluidManager != nullptr ? &gCore->fluidManager->getCell(use.x, use.y) : nullptr;
      EvSetWater water;
      water.x = static_cast<std::uint32_t>(use.x);
      water.y = static_cast<std::uint32_t>(use.y);
      if (cell != nullptr && cell->isSource && cell->amount == FluidCell::kFull) {
        water.amount = 0;
        water.source = false;
      } else {
        water.amount = FluidCell::kFull;
        water.source = true;
        water.type = Fluid::Water;
      }
      post(water);
    }
    Flash(use);
  } else if (type == GetResourceID("item/arc")) {
    Bounce(use);
    if (!WithinReach(use)) {
      ShowReaction(use.entity, "I can't reach!");
    } else if (item.energy < info.energyPerUse) {
      return false;
    } else {
      item.energy -= info.energyPerUse;
      EvSetFire fire;
      fire.what = use.entity;
      fire.x = static_cast<std::uint32_t>(use.x);
      fire.y = static_cast<std::uint32_t>(use.y);
      fire.fire = true;
      post(fire);
      PostChanged(use, post);
      PlaySound(kSfxArc, 0.0, 0.0, 0.5f);
      Flash(use);
    }
  } else if (type == GetResourceID("item/crystal") || type == GetResourceID("item/recharge_pack")) {
    const bool recharged = type == GetResourceID("item/crystal") ? Recharge(use, ItemType::Staff, ItemType::Wand)
                                                                 : Recharge(use, ItemType::Ranged, ItemType::Ranged);
    Bounce(use);
    if (!recharged) return false;
    if (gui::InGameGUI* gui = Gui(use)) gui->addMessage("Recharged!");
    const int left = TakeOne(use);
    PostChanged(use, post);
    if (left > 0) Flash(use);
  } else if (type == GetResourceID("item/contract")) {
    Bounce(use);
    if (gCore->renderer != nullptr && gCore->renderer->hasTextPopup(use.entity)) return true;
    ShowSpeech(use.entity, ContractText());
  }
  return true;
}

template <class Post>
void UseItem(const EvTryUseItem& record, RegionEventHost* host, Post& post) {
  ItemUse use;
  use.host = host;
  use.entity = record.entity;
  use.index = record.index;
  use.x = static_cast<int>(record.x);
  use.y = static_cast<int>(record.y);
  Entity& user = GetEntity(record.entity);
  if (!user.valid() || !HasInventoryItem(record.entity, record.index)) return;
  use.user = &user;
  const Inventory& inventory = user.get<Inventory>();
  use.isPlayer = IsScenePlayer(host, record.entity);
  use.hotbarSlot = record.index >= 0 && record.index < inventory.hotbarSize;
  use.heldSlot = record.index == inventory.quickbarSlot;

  const EntityID itemId = GetInventorySlot(record.entity, record.index).item;
  Entity& itemEntity = GetEntity(itemId);
  if (!itemEntity.valid() || !itemEntity.has<Item>()) return;
  use.itemEntity = &itemEntity;
  use.item = &itemEntity.get<Item>();
  if (use.item->itemBaseType != static_cast<std::int32_t>(ItemBaseType::Item)) return;

  if (use.item->isBucket) {
    UseBucket(use, post);
    return;
  }

  // Item records live for the whole run: taking the last item keeps it.
  const ItemInfo* found = GetItemInfo(use.item->itemInfoId);
  if (found == nullptr) return;
  const ItemInfo& info = *found;
  bool used = true;
  if (info.type == ItemType::Usable) {
    if (info.useAction == UseAction::Eat) {
      Eat(use, info, post);
    } else if (info.useAction == UseAction::Custom) {
      used = UseCustom(use, info, post);
    }
  }
  if (used) ApplyUseEffects(use, info, post);
}

}  // namespace

template <>
void EventPump::handle<EvTryUseItem>(EvTryUseItem& record) {
  if (gCore != nullptr) {
    auto poster = [this](const auto& event) { post(event); };
    UseItem(record, mHost, poster);
  }
  broadcastEvent(record);
}

}  // namespace tq
