#include <algorithm>
#include <array>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/recipeingredients.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

constexpr int kMeadAchievement = 196;
// A skilled crafter's weapons come out with this aspect now and then.
constexpr double kCrafterBonusChance = 0.2;

// The destroy records count in one byte: a larger amount goes out in parts.
template <class Record, class Post>
void PostDestroyAmount(Record record, int amount, Post&& post) {
  int rest = std::max(amount, 0);
  do {
    const int part = std::min(rest, 255);
    record.count = static_cast<std::uint8_t>(part);
    post(record);
    rest -= part;
  } while (rest > 0);
}

}  // namespace

template <>
void EventPump::handle<EvTryCraftItem>(EvTryCraftItem& record) {
  // Without the game's systems there is nothing to check or make: the
  // receivers are told as for a kind without a handler.
  if (gCore == nullptr || gCore->entitySystem == nullptr || gCore->itemManager == nullptr) {
    broadcastEvent(record);
    return;
  }
  const EntityID crafter = record.entity;
  const bool haggle = [&] {
    Entity& e = gCore->entitySystem->getEntity(crafter);
    return e.has<Effectable>() && e.get<Effectable>().haggling;
  }();

  const std::array<bool, 4> available =
      gui::CheckRecipeIngredients(static_cast<int>(record.recipeId), crafter, haggle);
  if (!std::all_of(available.begin(), available.end(), [](bool ok) { return ok; })) {
    TQ_LOG(WARN) << "Can't craft item (not enough ingredients)";
    return;
  }
  const Recipe* recipe = gCore->itemManager->getRecipe(record.recipeId);
  if (recipe == nullptr) return;

  for (const RecipeCost& cost : recipe->costs) {
    if (!cost.present) continue;
    const int amount = haggle ? cost.count / 2 : cost.count;
    if (cost.isBlock) {
      EvDestroyItemBlock destroy;
      destroy.entity = crafter;
      destroy.type = cost.block;
      destroy.wall = !cost.isFg;
      PostDestroyAmount(destroy, amount, [this](const EvDestroyItemBlock& r) { post(r); });
    } else {
      EvDestroyItemOther destroy;
      destroy.entity = crafter;
      destroy.itemInfoId = cost.item;
      PostDestroyAmount(destroy, amount, [this](const EvDestroyItemOther& r) { post(r); });
    }
  }

  EntityID product = InvalidID;
  if (recipe->targetIsBlock) {
    product = CreateBlockItem(recipe->targetBlock, !recipe->targetIsFg);
  } else {
    CreateItem(product, recipe->targetItem);
  }
  if (gCore->entitySystem->has(product)) {
    Entity& entity = gCore->entitySystem->getEntity(product);
    Entity& maker = gCore->entitySystem->getEntity(crafter);
    entity.position = maker.position;
    std::vector<ItemAspect> added;
    if (entity.has<Item>()) {
      Item& item = entity.get<Item>();
      item.count = recipe->targetCount;
      item.craftMark = 1.0f;
      for (ItemAspect aspect : recipe->aspects) {
        if (item.aspects.size() >= Item::kMaxAspects) continue;
        item.aspects.push_back(aspect);
        added.push_back(aspect);
        if (aspect == ItemAspect::Energised) item.energy *= 2.0;
      }
      if (!recipe->targetIsBlock && maker.has<Mob>() && maker.get<Mob>().crafterBonus &&
          item.aspects.size() < Item::kMaxAspects) {
        const ItemInfo* info = GetItemInfo(recipe->targetItem);
        if (info != nullptr && info->type == ItemType::Melee && RandUnit() < kCrafterBonusChance) {
          item.aspects.push_back(ItemAspect::Defective);
          added.push_back(ItemAspect::Defective);
        }
      }
    }
    Random random(static_cast<std::uint32_t>(RandSeed()));
    entity.name = GenerateItemName(added, random, entity.name.str());

    static const ResourceID bucket = GetResourceID("item/bucket");
    if (!recipe->targetIsBlock && recipe->targetItem == bucket) MakeEmptyBucket(entity);
    EnableInWorld(product);

    EvTryPickupItem pickup;
    pickup.entity = crafter;
    pickup.item = product;
    pickup.spare = record.spare;
    pickup.preferSkipHotbar = !record.spare;
    post(pickup);
  }

  // Crafting may have used up the held item: the humanoid takes up what is
  // left in its slot.
  if (mHost != nullptr && mHost->eventState().mAlive) {
    Entity& maker = gCore->entitySystem->getEntity(crafter);
    if (maker.has<Humanoid>()) {
      const int slot = static_cast<int>(maker.get<Humanoid>().heldSlot);
      if (!HasInventoryItem(crafter, slot)) {
        EvWieldItem wield;
        wield.entity = crafter;
        wield.itemIndex = slot;
        post(wield);
      }
    }
  }

  static const ResourceID mead = GetResourceID("item/potion_mead");
  if (!recipe->targetIsBlock && recipe->targetItem == mead) gCore->unlockAchievement(kMeadAchievement);

  AddGameStatistic(GameStatistic::ItemsCrafted);
  broadcastEvent(record);
}

}  // namespace tq
