// What a player does at the end of a route besides using its goal: a block
// dug for what it drops (a tree's trunk cut and the lumber round its foot
// walked to, rock dug for its stone), items crafted with a shift click on
// their recipes at an opened station or at the inventory screen's toolkit,
// and a station from the bag put down on the floor beside the body.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driver.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/scene/region/actions/felling.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::autoplay::detail {

namespace {

// How long a felled tree's wood takes to come down, and how long the loose
// wood round it is walked after, seconds; how far from the cut it is looked
// for, cells.
constexpr double kFallSeconds = 1.5;
constexpr double kGatherSeconds = 12.0;
constexpr double kGatherColumns = 8.0;
constexpr double kGatherRows = 6.0;
// How long an item at the feet is waited for before the body steps this
// many cells away and back.
constexpr double kBesideSeconds = 1.0;
constexpr double kStepAway = 3.0;
// How far off a stack thrown out of a full bag is aimed, cells.
constexpr int kThrowCells = 6;
// How long a crafted product may take to reach the bag, and a placed
// station to stand, seconds.
constexpr double kCraftSeconds = 1.0;
constexpr double kPlaceSeconds = 1.0;

}  // namespace

// The block dug out with the hotbar's best tool for it; a trunk fells its
// tree, and the loose wood lying round its foot is walked to until it is
// taken up (the player draws in what lies near).
std::string Driver::digBlock(const reach::Goal& goal) {
  const sf::Vector2i cell = toWorld({goal.x, goal.y});
  const tq::Block block = blockAt(cell);
  if (block.type == 0) throw Stop{Failure::UseRefused, feetCell(), "the block to dig is open already"};
  const bool trunk = tq::IsTreeWood(block.type);
  const std::string name = tq::GetBlockInfo(block.type, true).name;
  const int lumber = carried("item/lumber");
  const int stone = carried("item/stone_raw");
  dig(cell);
  if (trunk) {
    wait(kFallSeconds);
    takeUpLoose(Vec(cell.x + 0.5, cell.y), "item/lumber");
  }
  return "dug " + name + ": " + std::to_string(carried("item/lumber") - lumber) + " lumber, " +
         std::to_string(carried("item/stone_raw") - stone) + " raw stone taken up";
}

// The loose items of the type lying round the point walked to, nearest
// first, until none is left or the gathering's time is up (the player draws
// in what lies near).
// Whether the pickup slots (the hotbar and the bag, not the worn ones) are
// all taken.
int Driver::freePickupSlots() const {
  const tq::Inventory* bag = inventory();
  if (bag == nullptr) return 1;
  const int limit = bag->limitPickup ? std::min(bag->pickupSlots, bag->size) : bag->size;
  int free = 0;
  for (int i = 0; i < limit; ++i) {
    if (bag->slots[i].item == tq::InvalidID && !bag->slots[i].reserved) ++free;
  }
  return free;
}

// The bag's stack the way needs least (broken tools, blocks that are no
// full solid block, then other blocks but the hotbar's and the bag's
// biggest stack of solid blocks, kept for climbing, then loose odds and
// ends), -1 when all it holds is kept: keys, moonstones, tools, weapons,
// stations, lumber and raw stone.
int Driver::junkSlot() const {
  const tq::Inventory* bag = inventory();
  if (bag == nullptr) return -1;
  const int limit = bag->limitPickup ? std::min(bag->pickupSlots, bag->size) : bag->size;
  const auto solid = [](const tq::Item& item) {
    return item.itemBaseType == static_cast<std::int32_t>(tq::ItemBaseType::Block) && !item.isWall &&
           tq::GetBlockInfo(item.blockType, true).collision == tq::COLLISION_TYPE_FULL;
  };
  int biggestSolid = -1;
  int biggestCount = 0;
  for (int slot = hotbarSlots(); slot < limit; ++slot) {
    const tq::EntityID id = bag->slots[slot].item;
    if (id == tq::InvalidID || !tq::gCore->entitySystem->has(id)) continue;
    const tq::Item& item = tq::gCore->entitySystem->getEntity(id).get<tq::Item>();
    if (solid(item) && item.count > biggestCount) {
      biggestCount = item.count;
      biggestSolid = slot;
    }
  }
  int best = -1;
  int bestRank = 0;
  for (int slot = hotbarSlots(); slot < limit; ++slot) {
    const tq::EntityID id = bag->slots[slot].item;
    if (id == tq::InvalidID || !tq::gCore->entitySystem->has(id)) continue;
    const tq::Item& item = tq::gCore->entitySystem->getEntity(id).get<tq::Item>();
    int rank = 0;
    if (item.itemBaseType == static_cast<std::int32_t>(tq::ItemBaseType::Block)) {
      rank = slot == biggestSolid ? 0 : solid(item) ? 2 : 3;
    } else if (item.broken) {
      rank = 4;  // a broken tool mines nothing
    } else {
      const std::string name = tq::GetResourceName(item.itemInfoId);
      const tq::ItemInfo* info = tq::FindItemInfo(item.itemInfoId);
      const bool keep = name.rfind("item/key", 0) == 0 || name.find("moonstone") != std::string::npos ||
                        name == "item/lumber" || name == "item/stone_raw" || info == nullptr ||
                        info->type == tq::ItemType::Melee || info->type == tq::ItemType::Ranged ||
                        info->wo != tq::ResourceID();
      rank = keep ? 0 : 1;
    }
    if (rank > bestRank) {
      bestRank = rank;
      best = slot;
    }
  }
  return best;
}

// Room made in a full bag as a player makes it: the screen opened, the
// stack the way needs least clicked up and thrown out on the side away from
// the point, the screen closed.
void Driver::makeRoom(Vec away) {
  const int junk = junkSlot();
  if (junk < 0) throw Stop{Failure::UseRefused, feetCell(), "the bag is full of what the way needs"};
  openScreen();
  clickAt(slotPixel(junk), false);
  // Thrown out onto the world away from what is to be taken up, beyond the
  // reach that draws items in (a throw lands at most six cells off).
  const int side = position().x < away.x ? -1 : 1;
  pointAt({Floor(position().x) + side * kThrowCells, Floor(position().y) + 1});
  aimPointer();
  clickAt(sf::Vector2f(static_cast<float>(mPixel.x), static_cast<float>(mPixel.y)), false);
  closeScreen();
}

// At least so many free slots, as far as the bag holds stacks to throw: a
// stack that comes back (off a wall) and is taken up again ends it.
// Room is a help, not the goal: a screen that would not open for it (a
// swing under way, a story begun) leaves the bag as it is.
void Driver::keepRoom(Vec away, int slots) {
  for (int tries = 0; tries < 2 * slots && freePickupSlots() < slots && junkSlot() >= 0; ++tries) {
    const int before = freePickupSlots();
    try {
      makeRoom(away);
    } catch (const Stop& stop) {
      if (mOptions.trace != nullptr) *mOptions.trace << "no room made: " << stop.detail << "\n";
      if (screenOpen()) closeScreen();
      return;
    }
    settle(1.0);
    if (freePickupSlots() <= before) break;
  }
}

void Driver::takeUpLoose(Vec around, const std::string& itemName) {
  if (bagFull()) makeRoom(around);
  const double until = mGameClock + kGatherSeconds;
  double besideSince = -1.0;
  while (mGameClock < until) {
    const tq::EntityID loose = looseItemNear(around, itemName);
    if (loose == tq::InvalidID) break;
    const double x = tq::gCore->entitySystem->getEntity(loose).position.x;
    // An item that lies at the feet and stays there (it came to lie in the
    // body's reach without coming near it) is stepped away from and back
    // to, as a player does.
    if (std::fabs(x - position().x) < 0.5) {
      if (besideSince < 0.0) besideSince = mGameClock;
      if (mGameClock - besideSince > kBesideSeconds) {
        const double away = x + (position().x < x ? -kStepAway : kStepAway);
        const double back = mGameClock + kBesideSeconds;
        while (mGameClock < back && std::fabs(position().x - away) > 0.3) {
          steerToward(away);
          tick();
        }
        besideSince = -1.0;
      }
    }
    steerToward(x);
    tick();
  }
  steerKeys(0);
  settle(0.5);
}

// The nearest loose item of the type lying within the gathering box round
// the point, on the body's side of any wall: what a walk along the ground
// can reach.
tq::EntityID Driver::looseItemNear(Vec around, const std::string& itemName) const {
  tq::EntityID best = tq::InvalidID;
  double nearest = 0.0;
  for (tq::Item& item : tq::gCore->entitySystem->getComponentArray<tq::Item>()) {
    if (item.id == tq::InvalidComponentID || item.inInventory || item.marked) continue;
    if (tq::GetResourceName(item.itemInfoId) != itemName) continue;
    if (!tq::gCore->entitySystem->has(item.entityId)) continue;
    const Vec at = tq::gCore->entitySystem->getEntity(item.entityId).position;
    if (std::fabs(at.x - around.x) > kGatherColumns || std::fabs(at.y - around.y) > kGatherRows) continue;
    const double d = std::fabs(at.x - position().x) + std::fabs(at.y - position().y);
    if (best == tq::InvalidID || d < nearest) {
      nearest = d;
      best = item.entityId;
    }
  }
  return best;
}

// Each item crafted with a shift click on its recipe's cell in the open
// craft grid (the product goes into the bag), as often as it is listed.
void Driver::craftIn(tq::gui::CraftGrid& grid, std::vector<std::string>& crafted) {
  for (const std::string& item : mOptions.craft) {
    const tq::ResourceID id = tq::GetResourceID(item);
    const int had = carried(item);
    int cell = -1;
    for (int i = 0; i < static_cast<int>(grid.mCellRecipes.size()); ++i) {
      const tq::gui::CraftGrid::CellRecipe& recipe = grid.mCellRecipes[static_cast<std::size_t>(i)];
      if (recipe.valid && recipe.recipe != nullptr && !recipe.recipe->targetIsBlock && recipe.recipe->targetItem == id) {
        cell = i;
        if (recipe.craftable) break;
      }
    }
    if (cell < 0) throw Stop{Failure::UseRefused, feetCell(), "no recipe for " + item + " here"};
    if (!grid.mCellRecipes[static_cast<std::size_t>(cell)].craftable) {
      throw Stop{Failure::UseRefused, feetCell(), "the bag lacks what " + item + " is made of"};
    }
    const int columns = std::max(1, grid.mColumns);
    clickAt(grid.mGrid->getCellCentre(cell % columns, cell / columns), true);
    waitFor([&] { return carried(item) > had; }, kCraftSeconds);
    if (carried(item) <= had) {
      throw Stop{Failure::UseRefused, feetCell(), item + " was clicked and not made" + bagState()};
    }
    crafted.push_back(item);
  }
}

// At the inventory screen's toolkit: the screen opened with the inventory
// key, the items crafted, the screen closed.
void Driver::craftAtToolkit(std::vector<std::string>& crafted) {
  // What is made goes into the bag: room for it first.
  keepRoom(position() + Vec(1.0, 0.0), static_cast<int>(mOptions.craft.size()));
  openScreen();
  tq::gui::InGameGUI& screen = gui();
  if (!screen.mToolkitGrid) throw Stop{Failure::UseRefused, feetCell(), "the inventory screen shows no toolkit"};
  craftIn(*screen.mToolkitGrid, crafted);
  closeScreen();
}

// The item taken from the bag into a free hotbar slot (clicked up, clicked
// down; with none free, the item of the last slot that holds neither a hand
// tool nor a block to place goes into the bag in its place, else the last
// slot's): its hotbar slot.
int Driver::toHotbar(const std::string& itemName) {
  int slot = slotHolding(itemName);
  if (slot < 0) throw Stop{Failure::UseRefused, feetCell(), "no " + itemName + " in the bag"};
  if (slot >= hotbarSlots()) {
    // An empty slot first, else one holding a broken tool.
    int free = -1;
    for (int s = hotbarSlots() - 1; s >= 0 && free < 0; --s) {
      if (slotItem(s) == tq::InvalidID) free = s;
    }
    for (int s = hotbarSlots() - 1; s >= 0 && free < 0; --s) {
      if (tq::gCore->entitySystem->getEntity(slotItem(s)).get<tq::Item>().broken) free = s;
    }
    for (int s = hotbarSlots() - 1; s >= 0 && free < 0; --s) {
      const tq::Item& held = tq::gCore->entitySystem->getEntity(slotItem(s)).get<tq::Item>();
      if (held.itemBaseType == static_cast<std::int32_t>(tq::ItemBaseType::Block)) continue;
      const tq::ItemInfo* info = tq::FindItemInfo(held.itemInfoId);
      if (info == nullptr || info->type != tq::ItemType::Melee) free = s;
    }
    if (free < 0) free = hotbarSlots() - 1;  // the last slot's item is swapped into the bag
    openScreen();
    clickAt(slotPixel(slot), false);
    clickAt(slotPixel(free), false);
    // A swapped item left on the pointer goes back into the bag's cell.
    if (gui().mDragging) clickAt(slotPixel(slot), false);
    closeScreen();
    slot = slotHolding(itemName);
    if (slot < 0 || slot >= hotbarSlots()) {
      throw Stop{Failure::UseRefused, feetCell(), itemName + " did not go into the hotbar"};
    }
  }
  return slot;
}

// The item from the bag chosen in the hotbar and put down with the right
// button on the floor beside the body, on either side, nearest first.
void Driver::placeItem(const std::string& itemName) {
  const int slot = toHotbar(itemName);
  selectSlot(slot);
  const tq::ItemInfo* info = tq::FindItemInfo(tq::GetResourceID(itemName));
  if (info == nullptr || info->wo == tq::ResourceID()) {
    throw Stop{Failure::UseRefused, feetCell(), itemName + " places no world object"};
  }
  const tq::ResourceID type = info->wo;
  const auto standing = [&] {
    int count = 0;
    for (tq::WorldObject& object : tq::gCore->entitySystem->getComponentArray<tq::WorldObject>()) {
      if (object.id != tq::InvalidComponentID && object.type == type) ++count;
    }
    return count;
  };
  const int before = standing();
  const sf::Vector2i feet = feetCell();
  // A standing object's box is centred a little right of its cell's left
  // edge; it goes down nowhere it would stand over the body (the game lets
  // it, and the body is shut inside a solid box).
  const tq::WOInfo* object = tq::FindWOInfo(type);
  const double half = object != nullptr && object->hasCollisionBox ? object->collideWidth / 2.0 : 0.5;
  for (const int dx : {2, -2, 3, -3, 1, -1, 4, -4}) {
    const sf::Vector2i cell(feet.x + dx, feet.y);
    if (solidAt(cell) || !solidAt({cell.x, cell.y - 1})) continue;
    const double middle = cell.x + 0.4375;
    if (middle - half < position().x + 0.45 && middle + half > position().x - 0.45) continue;
    pointAt(cell, {0.5, 0.3});
    tick();
    tick();
    // Not where the press would use an object under the pointer instead,
    // nor where the game offers no spot to put it.
    if (mScene.mHoverInteractive || !mScene.mAttachTargetSet) continue;
    // Held, as for a block, until the object stands.
    pressButton(sf::Mouse::Right);
    waitFor([&] { return standing() > before; }, kPlaceSeconds);
    releaseButton();
    pointNowhere();
    if (standing() > before) return;
  }
  throw Stop{Failure::UseRefused, feetCell(), itemName + " was refused on the floor round the body"};
}

}  // namespace velmora::autoplay::detail
