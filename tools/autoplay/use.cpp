// The goal used at the route's end, as a player uses it, and the game's
// answer waited for: a door pressed with the right button (a locked one
// first given its key: the right press opens its slot beside the bag, the
// key is clicked up from the bag and clicked into the slot, and the screen
// closed), a chest opened and each of its stacks moved into the bag with a
// shift click, a station opened, a moonstone walked into, the moon machine
// opened, the bag's stones clicked into its slots and the screen closed.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <SFML/Window/Event.hpp>

#include "driver.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/health.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/game/exitstate.h"
#include "tq/game/game.h"
#include "tq/game/gameservices.h"
#include "tq/game/gamestate.h"
#include "tq/gui/gui.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/gui/itemgrid.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/womanager.h"

namespace velmora::autoplay::detail {

namespace {

// How long the game may take to answer a use, a screen to open or close, a
// click in it to be carried out, seconds.
constexpr double kAnswerSeconds = 4.0;
constexpr double kScreenSeconds = 1.5;
constexpr int kClickFrames = 4;
constexpr int kPressFrames = 6;
// Presses on the goal before the use counts as refused.
constexpr int kPresses = 3;
// How long a door refused for a creature nearby is pressed again, seconds.
constexpr double kRefusedExitSeconds = 30.0;
// Free bag slots made before crafting, for the things made.
constexpr int kCraftRoom = 2;

// While the game shows that it saves (an autosave, the save of a quit) it
// takes no key: a player waits for the mark to go before pressing, as long
// as the mark lasts at most.
bool InputTaken() { return !tq::gCore->isInputLocked(); }
constexpr double kLockSeconds = 2.0;
// How long a walk into a moonstone may take, seconds.
constexpr double kStoneSeconds = 8.0;
// How long the machine's scene and the ending may take, seconds.
constexpr double kEndingSeconds = 240.0;
// A door's key carried by a person: the bearer is looked for this near the
// body, and fought this long at most, seconds.
constexpr double kBearerColumns = 40.0;
constexpr double kBearerRows = 12.0;
constexpr double kBearerSeconds = 90.0;
// Closer than this the body stands and swings instead of walking on.
constexpr double kBearerSwing = 1.2;

// A block item is named by its block: "block:SOIL".
std::string ItemName(const tq::Item& item) {
  if (item.itemBaseType == static_cast<std::int32_t>(tq::ItemBaseType::Block)) {
    return (item.isWall ? "wall:" : "block:") + tq::GetBlockInfo(item.blockType, !item.isWall).name;
  }
  return tq::GetResourceName(item.itemInfoId);
}

// What a door's use answers once the game has left the region by it.
std::string LeftText(const tq::ExitState& exit, const char* when) {
  return "left for region " + std::to_string(exit.targetRegion) + " door " + std::to_string(exit.details.targetDoor) +
         when;
}

}  // namespace

std::string Driver::useGoal() {
  const reach::Goal& goal = *mOptions.use;
  startStepClock();
  mStepLimit = kEndingSeconds + 60.0;  // the use's own waits bound it
  try {
    switch (goal.kind) {
      case reach::GoalKind::Door:
        return useDoor(goal);
      case reach::GoalKind::KeyChest:
        return emptyChest(goal);
      case reach::GoalKind::Station:
        return openStation(goal);
      case reach::GoalKind::Moonstone:
        return findStone(goal);
      case reach::GoalKind::Machine:
        return fillMachine(goal);
      case reach::GoalKind::Block:
        return digBlock(goal);
      case reach::GoalKind::Bearer:
        takeKeyFromBearer(goal.key);
        return "took " + goal.key;
    }
  } catch (const Stop&) {
    // A player closes a screen the use left open before going on.
    if (screenOpen()) {
      try {
        closeScreen();
      } catch (const Stop&) {
      }
    }
    throw;
  }
  return "";
}

tq::EntityID Driver::goalObject(const reach::Goal& goal) const {
  // The object of the goal's type at its anchor: another may share the cell
  // (a gravestone before a door, the picture a door hangs in front of).
  const sf::Vector2i at = toWorld({goal.x, goal.y});
  const tq::ResourceID type = tq::GetResourceID(goal.name);
  tq::EntityID found = tq::InvalidID;
  for (tq::WorldObject& object : tq::gCore->entitySystem->getComponentArray<tq::WorldObject>()) {
    if (object.id == tq::InvalidComponentID) continue;
    if (static_cast<int>(object.x) != at.x || static_cast<int>(object.y) != at.y) continue;
    if (!tq::gCore->entitySystem->has(object.entityId)) continue;
    tq::Entity& e = tq::gCore->entitySystem->getEntity(object.entityId);
    if (e.removing) continue;
    if (object.type == type && (e.has<tq::Interactive>() || goal.kind == reach::GoalKind::Moonstone)) {
      return object.entityId;
    }
    if (found == tq::InvalidID && e.has<tq::Interactive>()) found = object.entityId;
  }
  // A moonstone is its own object or none: a found stone's place is taken
  // by the checkpoint the game raises there.
  return goal.kind == reach::GoalKind::Moonstone ? tq::InvalidID : found;
}

// Whether the scene's hover is on the object, or on another part of it (a
// world object of its type at its anchor cell). A creature in front of it
// (a horse grazing by a signpost) takes the hover, with the object behind
// it as the hover's second: a press goes through to that, as the pointer's
// Interact shows, once it is within reach.
bool Driver::hoverOn(tq::EntityID object) const {
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const auto partOf = [&](tq::EntityID hover) {
    if (hover == object) return true;
    if (hover == tq::InvalidID || !entities.has(hover) || !entities.has(object)) return false;
    tq::Entity& over = entities.getEntity(hover);
    tq::Entity& goal = entities.getEntity(object);
    if (!over.has<tq::WorldObject>() || !goal.has<tq::WorldObject>()) return false;
    const tq::WorldObject& a = over.get<tq::WorldObject>();
    const tq::WorldObject& b = goal.get<tq::WorldObject>();
    return a.x == b.x && a.y == b.y && a.type == b.type;
  };
  if (partOf(mScene.mHoverEntity)) return !blockTakesPress();
  return mScene.mHoverTargetable && !mScene.mHoverInteractive && mScene.mHoverSecondaryInReach &&
         partOf(mScene.mHoverSecondary);
}

// Whether a block in the pointer's cell takes the press from the object
// the pointer is over (a door gives the pointer up to a block in its
// cells, a ladder, a plant): the held tool works on the block instead, and
// another part of the object is pointed at.
bool Driver::blockTakesPress() const {
  return mScene.mTargetCellSet && mScene.mTargetInReach && mScene.mTargetHasBlock && !mScene.mTargetBackground &&
         mScene.hoverYieldsToBlock();
}

tq::gui::InGameGUI& Driver::gui() const {
  tq::gui::InGameGUI* gui = mScene.inGameGui();
  if (gui == nullptr) throw Stop{Failure::UseRefused, feetCell(), "the region has no in-game GUI"};
  return *gui;
}

// The right button pressed on the object's body and let go, once the
// pointer is over it (the scene's hover names it). A creature in front of
// it takes the pointer: another part of the body is tried, and then the
// same again a moment later, as a player waits for it to move off.
void Driver::rightPressOn(tq::EntityID object) {
  tq::Entity& e = tq::gCore->entitySystem->getEntity(object);
  sf::Rect<double> box(e.position.x - 0.5, e.position.y + 1.0, 1.0, 1.0);  // left, top, width, height (y up)
  if (e.has<tq::Physics>()) {
    const sf::Rect<double> bounds = tq::GetPhysicsBounds(e.get<tq::Physics>());
    if (bounds.width > 0.0 && bounds.height > 0.0) box = bounds;
  }
  steerKeys(0);
  // The middle first, then the upper and lower parts, then the sides.
  const Vec spots[] = {{0.5, 0.5}, {0.5, 0.8}, {0.5, 0.2}, {0.2, 0.5}, {0.8, 0.5}};
  Vec aimed;
  for (int round = 0; round < 3 && !hoverOn(object); ++round) {
    for (const Vec& spot : spots) {
      aimed = {box.left + box.width * spot.x, box.top - box.height * (1.0 - spot.y)};
      const sf::Vector2i cell(Floor(aimed.x), Floor(aimed.y));
      pointAt(cell, {aimed.x - cell.x, aimed.y - cell.y});
      for (int i = 0; i < 6 && !hoverOn(object); ++i) tick();
      if (hoverOn(object)) break;
    }
    if (!hoverOn(object)) wait(1.0);
  }
  if (!hoverOn(object)) {
    const tq::EntityID hover = mScene.mHoverEntity;
    const std::string over = hover != tq::InvalidID && tq::gCore->entitySystem->has(hover)
                                 ? std::string(tq::gCore->entitySystem->getEntity(hover).name.c_str())
                                 : std::string("nothing");
    const Vec pointer = tq::GetMouseWorldPosition();
    std::ostringstream text;
    text.precision(4);
    text << "the pointer at " << pointer.x << "," << pointer.y << " on the goal at " << aimed.x << "," << aimed.y
         << " does not take it (the hover is on " << over << (blockTakesPress() ? ", a block there takes the press" : "")
         << ")" << whyNoInput();
    throw Stop{Failure::UseRefused, feetCell(), text.str()};
  }
  // Held for a few frames, as a player's click lasts.
  pressButton(sf::Mouse::Right);
  for (int i = 0; i < kPressFrames; ++i) tick();
  releaseButton();
  tick();
  pointNowhere();
}

void Driver::waitFor(const std::function<bool()>& answered, double seconds) {
  const double until = mGameClock + seconds;
  while (!answered() && mGameClock < until) tick();
}

bool Driver::screenOpen() const {
  const tq::gui::InGameGUI* gui = mScene.inGameGui();
  return gui != nullptr && gui->mInventoryOpen;
}

void Driver::openScreenOn(tq::EntityID object, int panelMode) {
  for (int press = 0; press < kPresses; ++press) {
    rightPressOn(object);
    waitFor([&] { return screenOpen() && gui().mPanelMode == panelMode; }, kScreenSeconds);
    if (screenOpen() && gui().mPanelMode == panelMode) {
      // The screen's opening: a click in its first half second is not taken.
      wait(0.6);
      return;
    }
  }
  throw Stop{Failure::UseRefused, feetCell(), "the right press opened no panel for the goal" + whyNoInput()};
}

// The inventory key pressed and let go, as the window gives it.
void Driver::pressInventoryKey() {
  sf::Event event{};
  event.key.code = static_cast<sf::Keyboard::Key>(key(tq::IA_INVENTORY));
  event.type = sf::Event::KeyPressed;
  mScene.handleEvent(event);
  tick();
  event.type = sf::Event::KeyReleased;
  mScene.handleEvent(event);
}

// The inventory screen opened with its key, past its opening (a click in
// its first half second is not taken).
void Driver::openScreen() {
  for (int press = 0; press < kPresses && !screenOpen(); ++press) {
    waitFor(InputTaken, kLockSeconds);
    pressInventoryKey();
    waitFor([&] { return screenOpen(); }, kScreenSeconds);
  }
  if (!screenOpen()) throw Stop{Failure::UseRefused, feetCell(), "the inventory screen did not open" + whyNoInput()};
  wait(0.6);
}

void Driver::closeScreen() {
  for (int press = 0; press < kPresses && screenOpen(); ++press) {
    waitFor(InputTaken, kLockSeconds);
    pressInventoryKey();
    waitFor([&] { return !screenOpen(); }, kScreenSeconds);
  }
  if (screenOpen()) throw Stop{Failure::UseRefused, feetCell(), "the inventory screen did not close" + whyNoInput()};
  tick();
}

// The left button pressed and let go on the window pixel, the shift key
// held through it when asked.
void Driver::clickAt(sf::Vector2f pixel, bool shift) {
  pointNowhere();
  const sf::Vector2i at(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
  tq::gCore->mousePosition = {at.x, at.y};
  tq::gui::gMousePosition = at;
  std::vector<int>& held = *mHeld;
  if (shift) held.push_back(sf::Keyboard::LShift);
  sf::Event event = Button(sf::Mouse::Left, true);
  event.mouseButton.x = at.x;
  event.mouseButton.y = at.y;
  mScene.handleEvent(event);
  tick();
  event.type = sf::Event::MouseButtonReleased;
  mScene.handleEvent(event);
  for (int i = 0; i < kClickFrames; ++i) tick();
  if (shift) held.erase(std::remove(held.begin(), held.end(), sf::Keyboard::LShift), held.end());
}

// The window pixel over the player's slot as the screen shows it: the
// hotbar's cells, then the bag's after them.
sf::Vector2f Driver::slotPixel(int slot) {
  tq::gui::InGameGUI& screen = gui();
  const tq::Inventory* bag = inventory();
  const int hotbar = bag != nullptr ? bag->hotbarSize : 0;
  if (slot < hotbar) {
    const tq::gui::ItemGrid& grid = *screen.mHotbar->mGrid;
    const sf::FloatRect cell = grid.getCellRect(slot, 0);
    // The hotbar takes its clicks on a layout of its own: the pixel of the
    // cell it names the slot at.
    for (float dy = 0.5f; dy < 1.0f; dy += 0.25f) {
      for (float dx = 0.5f; dx < 1.0f; dx += 0.25f) {
        const sf::Vector2f p(cell.left + cell.width * dx, cell.top + cell.height * dy);
        int at = -1;
        if (screen.mHotbar->findSlotAt(static_cast<int>(p.x), static_cast<int>(p.y), at) && at == slot) return p;
      }
    }
    return grid.getCellCentre(slot, 0);
  }
  const tq::gui::Inventory& panel = *screen.mInventory;
  const int k = slot - hotbar;
  return panel.mGrid->getCellCentre(k % panel.mColumns, k / panel.mColumns);
}

// The player's slot holding an item of the type; -1 for none.
int Driver::slotHolding(const std::string& itemName) const {
  const tq::Inventory* bag = inventory();
  if (bag == nullptr) return -1;
  for (int slot = 0; slot < bag->size; ++slot) {
    const tq::EntityID id = bag->slots[slot].item;
    if (id == tq::InvalidID || !tq::gCore->entitySystem->has(id)) continue;
    const tq::Item& item = tq::gCore->entitySystem->getEntity(id).get<tq::Item>();
    if (!item.broken && ItemName(item) == itemName) return slot;  // a broken tool is no use
  }
  return -1;
}

// " (the bag is full)" when no pickup slot is free, for a failure's text.
std::string Driver::bagState() const { return bagFull() ? " (the bag is full)" : ""; }

int Driver::carried(const std::string& itemName) const {
  const tq::Inventory* bag = inventory();
  if (bag == nullptr) return 0;
  int count = 0;
  for (int i = 0; i < bag->size; ++i) {
    const tq::ItemSlot& slot = bag->slots[i];
    if (slot.item == tq::InvalidID || !tq::gCore->entitySystem->has(slot.item)) continue;
    const tq::Item& item = tq::gCore->entitySystem->getEntity(slot.item).get<tq::Item>();
    if (ItemName(item) == itemName) count += item.count;
  }
  return count;
}

// The bag's item of the type clicked up and clicked into the open slotted
// panel's cell.
void Driver::putIntoSlot(const std::string& itemName, int cell) {
  const int slot = slotHolding(itemName);
  if (slot < 0) throw Stop{Failure::UseRefused, feetCell(), "no " + itemName + " in the bag"};
  tq::gui::InGameGUI& screen = gui();
  if (!screen.mSlottedInventory) throw Stop{Failure::UseRefused, feetCell(), "no slotted panel is open"};
  clickAt(slotPixel(slot), false);
  const tq::gui::ItemGrid& grid = *screen.mSlottedInventory->mGrid;
  const int columns = std::max(1, screen.mSlottedInventory->mColumns);
  clickAt(grid.getCellCentre(cell % columns, cell / columns), false);
}

// The living creature near the body that carries the item for the player
// to win.
tq::EntityID Driver::bearerOf(const std::string& itemName) const {
  tq::EntityID best = tq::InvalidID;
  double nearest = 0.0;
  for (const Bearer& bearer : BearersOf(itemName)) {
    if (!bearer.living) continue;
    const Vec d = bearer.position - position();
    if (std::fabs(d.x) > kBearerColumns || std::fabs(d.y) > kBearerRows) continue;
    if (best == tq::InvalidID || std::fabs(d.x) < nearest) {
      nearest = std::fabs(d.x);
      best = bearer.entity;
    }
  }
  return best;
}

// A door's key that a person by the door carries, won as a player wins it:
// the bearer walked up to and struck with the best hand weapon until it
// falls, and the key it drops taken up.
void Driver::takeKeyFromBearer(const std::string& key) {
  if (slotHolding(key) >= 0) return;  // won in a fight on the way, and taken up
  const tq::EntityID bearer = bearerOf(key);
  // Struck down already in a fight on the way: its key lies where it fell.
  if (bearer == tq::InvalidID && looseItemNear(position(), key) != tq::InvalidID) {
    takeUpLoose(position(), key);
    if (slotHolding(key) >= 0) return;
  }
  if (bearer == tq::InvalidID) {
    // Who carries it anywhere, for the refusal's line.
    std::string seen;
    for (const Bearer& bearer : BearersOf(key)) {
      const sf::Vector2i at = toMap({Floor(bearer.position.x), Floor(bearer.position.y)});
      seen += std::string(seen.empty() ? "; " : ", ") + bearer.name + " at " + CellText(at) +
              (bearer.living ? "" : " (fallen)");
    }
    const tq::ResourceID id = tq::GetResourceID(key);
    for (tq::Item& item : tq::gCore->entitySystem->getComponentArray<tq::Item>()) {
      if (item.id == tq::InvalidComponentID || item.itemInfoId != id) continue;
      if (!tq::gCore->entitySystem->has(item.entityId)) continue;
      tq::Entity& e = tq::gCore->entitySystem->getEntity(item.entityId);
      const sf::Vector2i at = toMap({Floor(e.position.x), Floor(e.position.y)});
      std::string owner;
      if (item.inInventory && tq::gCore->entitySystem->has(item.owner)) {
        owner = std::string(" by ") + tq::gCore->entitySystem->getEntity(item.owner).name.c_str() +
                (item.owner == player() ? " (the player)" : "");
        if (tq::gCore->entitySystem->getEntity(item.owner).has<tq::Inventory>()) {
          const tq::Inventory& bag = tq::gCore->entitySystem->getEntity(item.owner).get<tq::Inventory>();
          for (int i = 0; i < tq::Inventory::MaxItems; ++i) {
            if (bag.slots[i].item == item.entityId) owner += " in slot " + std::to_string(i) + " of " + std::to_string(bag.size) + (item.broken ? " broken" : "");
          }
          if (bag.spare.item == item.entityId) owner += " in the spare slot";
        }
      }
      seen += std::string("; a key ") + (item.inInventory ? "held" + owner : "lying") + " at " + CellText(at);
    }
    throw Stop{Failure::UseRefused, feetCell(),
               "no " + key + " in the bag, and no one near carries it" + (seen.empty() ? "; no one carries it" : seen)};
  }
  const auto standing = [&] {
    return tq::gCore->entitySystem->has(bearer) && tq::gCore->entitySystem->getEntity(bearer).valid() &&
           tq::gCore->entitySystem->getEntity(bearer).get<tq::Health>().health > 0.0f;
  };
  if (mOptions.trace != nullptr) {
    *mOptions.trace << "going for " << tq::gCore->entitySystem->getEntity(bearer).name.c_str() << ", who carries "
                    << key << "\n";
  }
  const int weapon = weaponSlot();
  if (weapon >= 0) selectSlot(weapon);
  Vec last = tq::gCore->entitySystem->getEntity(bearer).position;
  const double until = mGameClock + kBearerSeconds;
  while (mGameClock < until && standing()) {
    last = tq::gCore->entitySystem->getEntity(bearer).position;
    if (std::fabs(last.x - position().x) > kBearerSwing) {
      steerToward(last.x);
    } else {
      steerKeys(0);
    }
    strikeAt(last);
    tick();
  }
  releaseButton();
  steerKeys(0);
  pointNowhere();
  if (standing()) {
    throw Stop{Failure::UseRefused, feetCell(),
               "the bearer of " + key + " still stands after " + Seconds(kBearerSeconds) + " s"};
  }
  takeUpLoose(last, key);
  if (slotHolding(key) < 0) {
    throw Stop{Failure::UseRefused, feetCell(), "the " + key + " its bearer dropped was not taken up" + bagState()};
  }
}

// Whether the object's slots all hold their keys.
static bool SlotsFilled(tq::EntityID object) {
  tq::Entity& e = tq::gCore->entitySystem->getEntity(object);
  if (!e.has<tq::Inventory>()) return false;
  const tq::Inventory& slots = e.get<tq::Inventory>();
  for (int i = 0; i < slots.size; ++i) {
    if (slots.slots[i].item == tq::InvalidID) return false;
  }
  return slots.size > 0;
}

const tq::ExitState* Driver::exitTaken() const {
  const tq::Game* game = dynamic_cast<const tq::Game*>(mScene.mGame);
  if (game == nullptr || game->isInRegion() || game->exitState().type == tq::ExitType::None) return nullptr;
  return &game->exitState();
}

// Taken on the way already: a creature standing in the doorway was struck
// at, or fought off as the door refused the way out, with the door behind
// it, and the game left the region by the door. Its frames no longer run,
// and nothing a player presses is taken.
std::string Driver::doorTakenOnTheWay(const reach::Goal& goal) {
  if (goal.kind != reach::GoalKind::Door || !leftBy(goalObject(goal))) return "";
  return LeftText(*exitTaken(), ", the door taken on the way");
}

// Whether the game has left the region by the door (an exit to the region
// it leads to).
bool Driver::leftBy(tq::EntityID door) const {
  const tq::ExitState* exit = exitTaken();
  if (exit == nullptr || exit->type != tq::ExitType::Door || door == tq::InvalidID) return false;
  tq::Entity& e = tq::gCore->entitySystem->getEntity(door);
  return e.has<tq::Interactive>() && exit->targetRegion == e.get<tq::Interactive>().toRegion;
}

std::string Driver::useDoor(const reach::Goal& goal) {
  const tq::EntityID door = goalObject(goal);
  if (door == tq::InvalidID) throw Stop{Failure::UseRefused, feetCell(), "no door stands at the goal"};
  const auto interactive = [&]() -> tq::Interactive& {
    return tq::gCore->entitySystem->getEntity(door).get<tq::Interactive>();
  };
  // Taken on the way already (see doorTakenOnTheWay), or taken while a
  // press was waited on: a meal eaten meanwhile (a hurt body eats at rest)
  // waits out the whole way out.
  const auto left = [&] { return leftBy(door); };
  const auto taken = [&](const char* when) { return LeftText(*exitTaken(), when); };
  if (left()) return taken(", the door taken on the way");
  if (interactive().locked) {
    if (goal.key.empty()) throw Stop{Failure::UseRefused, feetCell(), "the door is locked and takes no key"};
    if (slotHolding(goal.key) < 0) takeKeyFromBearer(goal.key);
    openScreenOn(door, static_cast<int>(tq::gui::PanelMode::Slotted));
    putIntoSlot(goal.key, 0);
    closeScreen();
    waitFor([&] { return !interactive().locked; }, kScreenSeconds);
    if (interactive().locked) {
      throw Stop{Failure::UseRefused, feetCell(), "the door stayed locked with " + goal.key + " put in"};
    }
  }
  const auto leaving = [&] {
    return mScene.mInCutscene && mScene.mPendingExit.type == tq::ExitType::Door &&
           mScene.mPendingExit.targetRegion == interactive().toRegion;
  };
  // A door refuses the way out while a creature is close ("Cannot exit.
  // X is nearby!"): a player fights off a foe, or waits for the creature to
  // go, and presses again.
  std::string refusal;
  const double until = mGameClock + kRefusedExitSeconds;
  for (int press = 0; !leaving() && (press < kPresses || mGameClock < until); ++press) {
    try {
      rightPressOn(door);
    } catch (const Stop&) {
      if (left()) return taken("");
      throw;
    }
    // The game asks it of the door's place as the door is used, a moment
    // after the press: asked each frame, a creature that came by and went
    // on meanwhile is seen.
    std::string reason;
    waitFor(
        [&] {
          std::string now;
          if (!mScene.canActivate(tq::gCore->entitySystem->getEntity(door).position, false, now)) reason = now;
          return leaving() || left();
        },
        1.0);
    if (left()) return taken("");
    if (leaving()) break;
    if (reason.empty()) continue;
    refusal = reason;
    const tq::EntityID foe = foeInReach();
    if (foe != tq::InvalidID) {
      fightBack(foe);
    } else {
      wait(2.0);
    }
  }
  if (!leaving() && left()) return taken("");
  if (!leaving()) {
    std::string seen = refusal.empty() ? whyNoInput() : " (Cannot exit. " + refusal + ")";
    if (refusal.empty()) {
      // What the pointer showed over the door at the last press.
      mScene.updateCursor();
      seen += std::string(" (the door ") + (interactive().locked ? "locked" : "not locked") + ", leading to region " +
              std::to_string(interactive().toRegion) + "; the pointer " +
              (mScene.mInteractActs ? "offers Interact" : "offers no Interact") +
              (mScene.mHoverInReach ? "" : ", out of reach") + "; " +
              (mScene.mInCutscene ? "a cutscene runs: " + std::to_string(mScene.mCutsceneKind) : "no cutscene") +
              ", the pending exit " + std::to_string(static_cast<int>(mScene.mPendingExit.type)) + " to region " +
              std::to_string(mScene.mPendingExit.targetRegion) + ")";
    }
    throw Stop{Failure::UseRefused, feetCell(), "the door was pressed and the way out did not start" + seen};
  }
  const tq::ExitState exit = mScene.mPendingExit;
  // The iris closes, then the scene hands the exit to the game.
  waitFor([&] { return !mScene.mInCutscene; }, kAnswerSeconds);
  if (mScene.mInCutscene) throw Stop{Failure::UseRefused, feetCell(), "the way out did not end"};
  return "left for region " + std::to_string(exit.targetRegion) + " door " + std::to_string(exit.details.targetDoor);
}

std::string Driver::emptyChest(const reach::Goal& goal) {
  const tq::EntityID chest = goalObject(goal);
  if (chest == tq::InvalidID) throw Stop{Failure::UseRefused, feetCell(), "no chest stands at the goal"};
  // Room for its keys, made the way dug and fought through since setting out.
  keepRoom(tq::gCore->entitySystem->getEntity(chest).position, static_cast<int>(goal.keys.size()) + 1);
  openScreenOn(chest, static_cast<int>(tq::gui::PanelMode::Container));
  // Each click runs frames, in which the chest's inventory may move in its
  // component store and the chest go (a death stash goes with its last
  // stack): it is looked up anew, as the screen is.
  const auto inside = [&]() -> const tq::Inventory* {
    if (!tq::gCore->entitySystem->has(chest)) return nullptr;
    return &tq::gCore->entitySystem->getEntity(chest).get<tq::Inventory>();
  };
  const auto left = [&] {
    int stacks = 0;
    const tq::Inventory* held = inside();
    for (int i = 0; held != nullptr && i < held->size; ++i) {
      if (held->slots[i].item != tq::InvalidID) ++stacks;
    }
    return stacks;
  };
  const int before = left();
  const auto isKey = [&](const tq::Inventory& held, int cell) {
    const tq::EntityID id = held.slots[cell].item;
    if (id == tq::InvalidID || !tq::gCore->entitySystem->has(id)) return false;
    const std::string name = ItemName(tq::gCore->entitySystem->getEntity(id).get<tq::Item>());
    return std::find(goal.keys.begin(), goal.keys.end(), name) != goal.keys.end();
  };
  for (const bool keys : {true, false}) {
    for (int cell = 0;; ++cell) {
      const tq::Inventory* held = inside();
      const tq::gui::Inventory* panel = gui().mExternalInventory.get();
      if (held == nullptr || panel == nullptr || cell >= held->size || cell >= panel->mColumns * panel->mRows) break;
      if (held->slots[cell].item == tq::InvalidID || isKey(*held, cell) != keys) continue;
      clickAt(panel->mGrid->getCellCentre(cell % panel->mColumns, cell / panel->mColumns), true);
    }
  }
  const int after = left();
  closeScreen();
  for (const std::string& key : goal.keys) {
    if (carried(key) == 0) {
      throw Stop{Failure::UseRefused, feetCell(), "the chest's " + key + " is not in the bag" + bagState()};
    }
  }
  if (after > 0 && after == before) throw Stop{Failure::UseRefused, feetCell(), "nothing moved out of the chest"};
  return "emptied the chest: " + std::to_string(before - after) + " stacks taken";
}

std::string Driver::openStation(const reach::Goal& goal) {
  const tq::EntityID station = goalObject(goal);
  if (station == tq::InvalidID) throw Stop{Failure::UseRefused, feetCell(), "no station stands at the goal"};
  // What is made goes into the bag: room for it first, away from the station.
  if (!mOptions.craft.empty()) keepRoom(tq::gCore->entitySystem->getEntity(station).position, kCraftRoom);
  openScreenOn(station, static_cast<int>(tq::gui::PanelMode::Crafter));
  if (!mOptions.craft.empty()) {
    if (!gui().mCraftGrid) throw Stop{Failure::UseRefused, feetCell(), "the station's panel shows no recipes"};
    craftIn(*gui().mCraftGrid, mCrafted);
  }
  closeScreen();
  return "opened " + goal.name + (mCrafted.empty() ? "" : " and crafted " + std::to_string(mCrafted.size()));
}

std::string Driver::findStone(const reach::Goal& goal) {
  const tq::EntityID stone = goalObject(goal);
  const char* item = MoonstoneItemOf(goal.name);
  if (item == nullptr) throw Stop{Failure::UseRefused, feetCell(), "the goal is no moonstone"};
  // Walked into on the way (a route that passes through its sensor, or an
  // earlier play of the same route): found already, its item in the bag.
  if (stone == tq::InvalidID && carried(item) > 0) return std::string("found ") + item + " on the way";
  if (stone == tq::InvalidID) {
    // Found on the way, its item left lying: walked to and taken up.
    const Vec spot(toWorld({goal.x, goal.y}).x + 0.5, toWorld({goal.x, goal.y}).y);
    if (looseItemNear(spot, item) == tq::InvalidID) {
      throw Stop{Failure::UseRefused, feetCell(), "no moonstone stands at the goal, and none lies near it"};
    }
    // The bag filled on the way since its room was made.
    if (bagFull()) makeRoom(spot);
    takeUpLoose(spot, item);
    if (carried(item) == 0) {
      std::ostringstream lying;
      const tq::EntityID loose = looseItemNear(spot, item);
      if (loose != tq::InvalidID) {
        const tq::Entity& e = tq::gCore->entitySystem->getEntity(loose);
        const tq::Item& stoneItem = tq::gCore->entitySystem->getEntity(loose).get<tq::Item>();
        lying << " (it lies at " << e.position.x << "," << e.position.y << ", the body at " << position().x << ","
              << position().y << "; " << (stoneItem.pickupable ? "pickupable" : "not pickupable") << ", delay "
              << stoneItem.pickupDelay << ")";
      }
      throw Stop{Failure::UseRefused, feetCell(),
                 "the found stone lying there was not taken up" + lying.str() + bagState()};
    }
    return std::string("found ") + item + " on the way, and took it up";
  }
  const int had = carried(item);
  const Vec at = tq::gCore->entitySystem->getEntity(stone).position;
  // Room in the bag before the stone is touched: its item comes out where
  // the stone hung, often in a shrine too narrow to throw anything out of.
  if (bagFull()) makeRoom(at);
  const auto found = [&] { return !tq::gCore->entitySystem->has(stone) || goalObject(goal) != stone; };
  // Into the stone: along its row to its column, jumping where it hangs
  // over the head.
  const double until = mGameClock + kStoneSeconds;
  while (!found() && mGameClock < until) {
    steerToward(at.x);
    if (at.y > position().y + kBodyHeight && grounded()) setKey(tq::IA_JUMP, true);
    tick();
    setKey(tq::IA_JUMP, false);
  }
  steerKeys(0);
  if (!found()) throw Stop{Failure::UseRefused, feetCell(), "walked into the moonstone and it was not found"};
  waitFor([&] { return carried(item) > had; }, kAnswerSeconds);
  if (carried(item) <= had) takeUpLoose(Vec(at.x, at.y), item);
  if (carried(item) <= had) {
    throw Stop{Failure::UseRefused, feetCell(), "the found stone was not taken up" + bagState()};
  }
  const tq::GameState state = tq::CurrentGameState();
  const bool flagged = state.moonstoneFlags[0] || state.moonstoneFlags[1] || state.moonstoneFlags[2];
  return std::string("found ") + item + (flagged ? ", the game's found flag set" : "");
}

std::string Driver::fillMachine(const reach::Goal& goal) {
  const tq::EntityID machine = goalObject(goal);
  if (machine == tq::InvalidID) throw Stop{Failure::UseRefused, feetCell(), "no moon machine stands at the goal"};
  openScreenOn(machine, static_cast<int>(tq::gui::PanelMode::Slotted));
  tq::gui::InGameGUI& screen = gui();
  const std::vector<tq::ResourceID>& keys = screen.mSlottedInventory->mKeySlots;
  const tq::Inventory& slots = tq::gCore->entitySystem->getEntity(machine).get<tq::Inventory>();
  std::string lacking;
  for (int cell = 0; cell < static_cast<int>(keys.size()) && cell < slots.size; ++cell) {
    if (slots.slots[cell].item != tq::InvalidID) continue;
    const std::string stone = tq::GetResourceName(keys[static_cast<std::size_t>(cell)]);
    if (slotHolding(stone) < 0) {
      lacking += (lacking.empty() ? "" : ", ") + stone;
      continue;
    }
    putIntoSlot(stone, cell);
  }
  if (!lacking.empty()) {
    // Opened, its slots seen: the stones a player has not found yet stay
    // to be brought.
    closeScreen();
    return "opened the moon machine, which still lacks " + lacking;
  }
  if (!SlotsFilled(machine)) throw Stop{Failure::UseRefused, feetCell(), "the machine's slots are not all filled"};
  closeScreen();
  waitFor([&] { return mScene.mInCutscene; }, kAnswerSeconds);
  if (!mScene.mInCutscene) throw Stop{Failure::UseRefused, feetCell(), "the filled machine started nothing"};
  // The machine's scene, then the ending's lines clicked through as a
  // player reads them, and its closing fade, to the game's end.
  const auto ended = [&] { return mScene.mGame != nullptr && mScene.mGame->properties().hasEnded; };
  const double until = mGameClock + kEndingSeconds;
  while (!ended() && mGameClock < until) {
    // A click past the last line holds the closing fade back: none then.
    const tq::CutsceneState& scene = mScene.mCutscene;
    if (mScene.mInCutscene && mScene.mCutsceneKind == tq::CK_ENDING && scene.promptDelay <= 0.0f &&
        scene.endingLine < static_cast<int>(scene.endingLines.size())) {
      mScene.handleEvent(Button(sf::Mouse::Left, true));
      mScene.handleEvent(Button(sf::Mouse::Left, false));
    }
    for (int i = 0; i < kClickFrames * 5; ++i) tick();
  }
  if (!ended()) throw Stop{Failure::UseRefused, feetCell(), "the machine was filled and the ending did not come"};
  mEnded = true;
  return "the machine filled and the ending played";
}

}  // namespace velmora::autoplay::detail

namespace velmora::autoplay {

std::vector<Bearer> BearersOf(const std::string& itemName) {
  const tq::ResourceID id = tq::GetResourceID(itemName);
  std::vector<Bearer> bearers;
  for (tq::Mob& mob : tq::gCore->entitySystem->getComponentArray<tq::Mob>()) {
    if (mob.id == tq::InvalidComponentID || !tq::gCore->entitySystem->has(mob.entityId)) continue;
    if (std::find(mob.specialItems.begin(), mob.specialItems.end(), id) == mob.specialItems.end()) continue;
    tq::Entity& e = tq::gCore->entitySystem->getEntity(mob.entityId);
    bearers.push_back({e.id, e.position, e.name.c_str(), e.has<tq::Health>() && e.get<tq::Health>().health > 0.0f});
  }
  return bearers;
}

const char* MoonstoneItemOf(const std::string& objectType) {
  const tq::WOInfo* info = tq::FindWOInfo(tq::GetResourceID(objectType));
  return info != nullptr && info->isMoonstone ? tq::MoonstoneItem(info->moonstoneType) : nullptr;
}

}  // namespace velmora::autoplay
