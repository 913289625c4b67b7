// Digging and placing: the hotbar's tool for a block and its block to
// place, the walk up to a cell in reach, the held button and the click.

#include "driver.h"

#include <algorithm>
#include <cstdint>

#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::autoplay::detail {

namespace {

// Walking up to a cell to dig it gives up after this long without getting
// nearer (the dig then says whether it reaches).
constexpr double kApproachPatience = 1.0;

}  // namespace

tq::Inventory* Driver::inventory() const {
  return body().has<tq::Inventory>() ? &body().get<tq::Inventory>() : nullptr;
}

int Driver::hotbarSlots() const {
  const tq::Inventory* inv = inventory();
  return inv == nullptr ? 0 : std::clamp(static_cast<int>(inv->hotbarSize), 0, 8);
}

tq::EntityID Driver::slotItem(int slot) const {
  tq::Inventory* inv = inventory();
  if (inv == nullptr) return tq::InvalidID;
  const tq::EntityID id = inv->getSlot(slot).item;
  return id != tq::InvalidID && tq::gCore->entitySystem->has(id) ? id : tq::InvalidID;
}

// The hotbar slot whose item mines the block fastest by the game's rule
// (an empty slot is the bare hand); -1 when none mines it.
int Driver::toolFor(std::uint16_t type, bool* mines) const {
  if (mOptions.toolSlot >= 0) {
    *mines = true;
    return mOptions.toolSlot;
  }
  const tq::BlockInfo& info = tq::GetBlockInfo(type, true);
  int best = -1;
  double bestSpeed = -1.0;
  for (int slot = 0; slot < hotbarSlots(); ++slot) {
    const tq::MiningAbility ability = tq::GetMiningAbility(player(), slotItem(slot), info);
    if (!ability.canMine || !ability.canDestroy) continue;
    if (ability.speed > bestSpeed) {
      best = slot;
      bestSpeed = ability.speed;
    }
  }
  *mines = best >= 0;
  return best;
}

// The first hotbar stack of a solid block, else of any foreground block.
int Driver::blockSlot() const {
  if (mOptions.blockSlot >= 0) return mOptions.blockSlot;
  int any = -1;
  for (int slot = 0; slot < hotbarSlots(); ++slot) {
    const tq::EntityID id = slotItem(slot);
    if (id == tq::InvalidID) continue;
    const tq::Item& item = tq::gCore->entitySystem->getEntity(id).get<tq::Item>();
    if (item.itemBaseType != static_cast<std::int32_t>(tq::ItemBaseType::Block) || item.isWall || item.count <= 0) {
      continue;
    }
    if (tq::GetBlockInfo(item.blockType, true).collision == tq::COLLISION_TYPE_FULL) return slot;
    if (any < 0) any = slot;
  }
  return any;
}

// Near enough to the cell to work on it: by the game's reach rule (the
// reach window and a way to it clear of blocks), else walked along the
// row toward the column beside it until it is, or a wall stops the body.
bool Driver::inReach(sf::Vector2i cell) const {
  return tq::IsBlockWithinReach(position(), static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y));
}

void Driver::approach(sf::Vector2i cell) {
  if (inReach(cell) || !grounded()) return;
  const int side = cell.x + 0.5 > position().x ? 1 : -1;
  const double goal = cell.x - side + 0.5;
  double best = std::fabs(position().x - goal);
  double since = mClock;
  while (!inReach(cell) && !inColumn(cell.x - side) && mClock - since < kApproachPatience) {
    steerToward(goal);
    tick();
    const double e = std::fabs(position().x - goal);
    if (e < best - 0.05) {
      best = e;
      since = mClock;
    }
  }
  steerKeys(0);
  settle(0.5);
}

void Driver::dig(sf::Vector2i cell) {
  const tq::Block block = blockAt(cell);
  if (block.type == 0) return;  // open already
  const std::string name = tq::GetBlockInfo(block.type, true).name;
  offLadder();
  approach(cell);
  bool mines = false;
  const int tool = toolFor(block.type, &mines);
  // With no tool that mines it, the player swings what is in hand.
  if (tool >= 0) selectSlot(tool);
  aimClearOf(cell);
  pressButton(sf::Mouse::Left);
  const double until = mClock + mOptions.digSeconds;
  bool backInReach = false;
  while (mClock < until && blockAt(cell).type != 0) {
    // Swung at while the body was off the ground (afloat, or bobbing off
    // a floor under water), the block was not walked to, and can be out
    // of reach once the body is down (a glide on landing can step it up
    // onto a block beside): a player walks to it then, once.
    if (!backInReach && grounded() && !inReach(cell)) {
      backInReach = true;
      releaseButton();
      approach(cell);
      aimClearOf(cell);
      pressButton(sf::Mouse::Left);
    }
    tick();
  }
  // What the scene made of the pointer, for the refusal's line.
  std::string aimed;
  if (mScene.mTargetCellSet && toMap(mScene.mTargetCell) != toMap(cell)) {
    aimed += ", the pointer's target " + CellText(toMap(mScene.mTargetCell));
  }
  if (mScene.mHoverEntity != tq::InvalidID && tq::gCore->entitySystem->has(mScene.mHoverEntity)) {
    aimed += ", the pointer over " + std::string(tq::gCore->entitySystem->getEntity(mScene.mHoverEntity).name.view());
  }
  if (!mScene.mTargetHasBlock) aimed += ", no block under the pointer for the scene";
  if (!mScene.mTargetInReach) {
    aimed += ", out of reach";
    if (!tq::IsBlockWithinReach(position(), static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y))) {
      aimed += " (beyond the reach or behind a block)";
    } else if (!grounded()) {
      aimed += " (the body off the ground)";
    } else if (blockAt(cell).locked) {
      aimed += " (an object holds the block)";
    } else if (!tq::IsMouseInWindow()) {
      aimed += " (the pointer off the window at " + std::to_string(tq::gCore->mousePosition.first) + "," +
               std::to_string(tq::gCore->mousePosition.second) + ")";
      const auto keep = tq::gCore->mousePosition;
      tq::gCore->mousePosition = {static_cast<int>(tq::gRenderHost.windowSize.x) / 2,
                                  static_cast<int>(tq::gRenderHost.windowSize.y) / 2};
      const Vec mid = tq::GetMouseWorldPosition() - Vec(mOptions.worldOffset.x, mOptions.worldOffset.y);
      tq::gCore->mousePosition = keep;
      aimed += " window centre " + std::to_string(mid.x) + "," + std::to_string(mid.y);
    }
  }
  releaseButton();
  pointNowhere();
  if (blockAt(cell).type != 0) {
    const std::string why = (mines ? "held " + Seconds(mOptions.digSeconds) + " s" : "no hotbar tool mines it") + aimed;
    throw Stop{Failure::DigRefused, cell, name + " stayed: " + why};
  }
  tick();
}

// The pointer on the cell where no object over it takes the swing (a
// crystal or a plant on a block's face is hit instead of the block): the
// middle first, then nearer its corners and edges, as a player moves the
// mouse off the thing in the way.
void Driver::aimClearOf(sf::Vector2i cell) {
  static constexpr double kSpots[][2] = {{0.5, 0.5},  {0.2, 0.2},  {0.8, 0.2}, {0.2, 0.8}, {0.8, 0.8},
                                         {0.5, 0.12}, {0.5, 0.88}, {0.12, 0.5}, {0.88, 0.5}};
  for (const auto& spot : kSpots) {
    pointAt(cell, {spot[0], spot[1]});
    tick();
    tick();
    const bool over = mScene.mHoverEntity != tq::InvalidID && mScene.mHoverTargetable && !mScene.mHoverPrefersBlock;
    if (!over) return;
  }
  pointAt(cell);
  tick();
}

void Driver::selectBlock() {
  const int slot = blockSlot();
  if (slot < 0) throw Stop{Failure::BlockRefused, feetCell(), "no block in the hotbar"};
  selectSlot(slot);
}

// A right click on the cell; true once a block is in it.
bool Driver::clickPlace(sf::Vector2i cell, double seconds) {
  pointAt(cell);
  tick();
  pressButton(sf::Mouse::Right);
  const double until = mClock + seconds;
  while (mClock < until && blockAt(cell).type == 0) tick();
  releaseButton();
  pointNowhere();
  return blockAt(cell).type != 0;
}

void Driver::place(sf::Vector2i cell) {
  if (blockAt(cell).type != 0 && !tq::GetBlockInfo(blockAt(cell).type, true).isCover) return;
  selectBlock();
  if (!clickPlace(cell, mOptions.placeSeconds)) throw Stop{Failure::BlockRefused, cell, placeRefusal(cell)};
  tick();
}

std::string Driver::placeRefusal(sf::Vector2i cell) const {
  if (mScene.mHoverInteractive) return "the click used the object under the pointer";
  if (!tq::IsHumanoidHoldingBlock(player())) return "no block in hand";
  return mScene.mTargetPlaceable && mScene.mTargetInReach ? "the block was not placed" : "the cell was not offered";
}

}  // namespace velmora::autoplay::detail
