// The mouse in a running region, as the window reports it: the pointer over
// a cell or an object, a button pressed, held for frames and released. A held
// left button mines the block under the pointer; a right press opens the
// chest or the door under the pointer, or leads out through a cave door in
// sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>

#include "physics/support/physics_world.h"
#include "scene/support/player_input.h"
#include "scene/support/mouse_button_event.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/component/inventory.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/iteminfo.h"
#include "tq/system/resources/womanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"
#include "tq/world/worldqueries.h"
#include "support/capture_logger.h"
#include "tq/physics/physicsoperations.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"

namespace tq::test {
namespace {

std::uint32_t Coord(int v) { return static_cast<std::uint32_t>(v); }

class PointerPlay : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    ASSERT_TRUE(gCore->resourcesLoaded.load());
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
    mWindowSize = std::exchange(gRenderHost.windowSize, sf::Vector2u(1280, 720));
    CSrand(7);
    enterTheFlat();
  }
  // A fresh game of one flat region, the player landed in it.
  void enterTheFlat() {
    game.reset();
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    ASSERT_TRUE(game->enterRegion(0));
    game->runFrames(80);  // landed, and the arrival's iris has opened
    ASSERT_FALSE(game->scene().mInCutscene);
    player = game->scene().mEventState.mPlayerEntity;
    ASSERT_TRUE(gCore->entitySystem->has(player));
  }
  void TearDown() override {
    game.reset();
    gRenderHost.windowSize = mWindowSize;
    if (gCore != nullptr) gCore->blockSprites = mBlockSprites;
    PhysicsWorldTest::TearDown();
  }

  sf::Vector2<double> playerPosition() const { return gCore->entitySystem->getEntity(player).position; }

  // The pointer over the world point, in window pixels (rows downward), as
  // the window's mouse moves report it.
  // The camera follows the player: the pixel is corrected over a few frames
  // until the pointer's world point is the one asked for.
  void pointAt(sf::Vector2<double> world) { PointAtWorld(world, 6, [this] { game->runFrames(1); }); }
  void pointAtCell(int x, int y) {
    pointAt({x + 0.5, y + 0.5});
    game->runFrames(2);
    const sf::Vector2<double> seen = GetMouseWorldPosition();
    ASSERT_EQ(FloorToInt(seen.x), x) << "the pointer does not land in the cell";
    ASSERT_EQ(FloorToInt(seen.y), y);
  }
  // Press, held for the frames, release.
  // Held for the frames, or let go as soon as `done` holds.
  void holdButton(sf::Mouse::Button button, int frames, const std::function<bool()>& done = {}) {
    game->scene().handleEvent(Button(button, true));
    for (int i = 0; i < frames && !(done && done()); ++i) game->runFrames(1);
    game->scene().handleEvent(Button(button, false));
    game->runFrames(10);
  }

  // A right press opens the station's panel, which is closed again as a
  // player closes it.
  void opensAndCloses(EntityID station) {
    holdButton(sf::Mouse::Right, 20);
    gui::InGameGUI& gui = *game->scene().mInGameGUI;
    EXPECT_TRUE(gui.mInventoryOpen) << "a right press did not open the station";
    EXPECT_EQ(gui.getExternalEntityId(), station);
    if (gui.mInventoryOpen) game->scene().performInputAction(IA_INVENTORY, false);
    game->runFrames(30);
    ASSERT_FALSE(gui.mInventoryOpen);
  }

  // The first cell of the floor below the column's open air, counted from
  // the player's feet.
  static int floorRow(int x, int from) {
    for (int y = from; y > from - 20; --y) {
      const Block block = gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (block.type != 0 && GetBlockInfo(block.type, true).collision == COLLISION_TYPE_FULL) return y;
    }
    return from - 20;
  }

  // Items in the player's inventory (hotbar included) that the test picks.
  template <class Picks>
  int carried(Picks picks) const {
    int count = 0;
    const Inventory& inventory = gCore->entitySystem->getEntity(player).get<Inventory>();
    for (int i = 0; i < inventory.size; ++i) {
      const EntityID id = inventory.slots[i].item;
      if (id == InvalidID || !gCore->entitySystem->has(id)) continue;
      const Item& item = gCore->entitySystem->getEntity(id).get<Item>();
      if (picks(item)) count += item.count;
    }
    return count;
  }
  // Block items of the block type.
  int carriedOfBlock(std::uint16_t type) const {
    return carried([type](const Item& item) {
      return item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Block) && item.blockType == type;
    });
  }
  // Items of the item type ("item/lumber").
  int carriedOfItem(const char* type) const {
    return carried([type](const Item& item) {
      return item.itemBaseType != static_cast<std::int32_t>(ItemBaseType::Block) && item.itemInfoId == GetResourceID(type);
    });
  }

  // A new item of the type into the hotbar slot, chosen as the 1 to 8 keys
  // choose it (a key of the slot already chosen does nothing).
  void holdInHotbar(const char* type, int slot) {
    PutInHotbar(game->scene(), player, type, slot, [this](int frames) { game->runFrames(frames); });
  }

  // The objects of the kind ("workbench") standing now.
  static std::vector<EntityID> standing(const std::string& kind) {
    std::vector<EntityID> found;
    for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (object.id == InvalidComponentID || object.marked || object.type != GetResourceID("wo/" + kind)) continue;
      found.push_back(object.entityId);
    }
    return found;
  }
  static CellSpan spanOf(EntityID id) {
    Entity& e = gCore->entitySystem->getEntity(id);
    const PhysicsQuad& box = e.get<Physics>().hitQuad;
    return CellsUnderBox(e.position, box.left, box.right, box.bottom, box.top);
  }
  // The kind held in the hotbar slot, the pointer on the cell, the right
  // button held and let go; the object of the kind it put down, or none.
  // `pointed` looks at the scene with the pointer on the cell, before the
  // press.
  EntityID put(const char* kind, int slot, int x, int y, const std::function<void()>& pointed = {}) {
    const std::vector<EntityID> before = standing(kind);
    holdInHotbar(("item/" + std::string(kind)).c_str(), slot);
    pointAtCell(x, y);
    if (pointed) pointed();
    const auto made = [&]() -> EntityID {
      for (const EntityID id : standing(kind)) {
        if (std::find(before.begin(), before.end(), id) == before.end()) return id;
      }
      return InvalidID;
    };
    // Held for a second, as a player who sees nothing happen holds on.
    holdButton(sf::Mouse::Right, 60, [&] { return made() != InvalidID; });
    // A station under the pointer opens instead: its screen is closed again
    // with the inventory key.
    if (game->scene().mInGameGUI != nullptr && game->scene().mInGameGUI->mInventoryOpen) {
      game->scene().performInputAction(IA_INVENTORY, false);
      game->runFrames(5);
    }
    return made();
  }
  // The hint row's texts as the HUD would build it now.
  std::vector<std::string> hintRow() {
    gui::HintBar bar;
    game->scene().buildHintBar(bar);
    return bar.mHints;
  }
  static bool offersPlace(const std::vector<std::string>& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& h) { return h.find("Place") != std::string::npos; });
  }
  // A stack of the block in the hotbar slot, chosen as its key chooses it.
  void holdBlocksInHotbar(std::uint16_t block, int slot, int count) {
    const EntityID stack = CreateBlockItem(block, false);
    gCore->entitySystem->getEntity(stack).get<Item>().count = count;
    PutStackInHotbar(game->scene(), player, stack, slot, [this](int frames) { game->runFrames(frames); });
  }

  // The floor cell beside the player (on the side, one column away) made of
  // the block, mined with the held left button until it gives way, and its
  // drops given time to be picked up.
  void mineFloorBlockBeside(std::uint16_t block, int side = 1) {
    const sf::Vector2<double> p = playerPosition();
    const int x = FloorToInt(p.x) + side;
    const int y = floorRow(x, FloorToInt(p.y));
    gCore->world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(block));
    game->runFrames(2);
    pointAtCell(x, y);
    // Let go once it breaks, as a player does: a pick held on would dig on
    // into the soil under it.
    const auto mined = [x, y] {
      return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type == 0;
    };
    holdButton(sf::Mouse::Left, 360, mined);
    ASSERT_TRUE(mined()) << "the block was not mined";
    game->runFrames(180);
  }

  int itemsOfBlock(std::uint16_t type) const {
    int count = 0;
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.marked) continue;
      if (item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Block) && item.blockType == type) ++count;
    }
    return count;
  }

  EntityID placeObject(const char* type, int x, int y) {
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID(type);
    info.x = x;
    info.y = y;
    info.attachX = x;
    info.attachY = y - 1;
    const EntityID id = CreateWorldObject(info);
    game->runFrames(5);  // its body is made and registered
    return id;
  }
  // A wooden door standing on the floor cell at (x, floor), in its frame:
  // the floor below it and a stone lintel over its four cells.
  EntityID framedDoor(int x, int floor) {
    const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
    EXPECT_NE(stone, 0);
    gCore->world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(floor + 5), Block(stone));
    game->runFrames(2);
    return placeObject("wo/door_wooden", x, floor + 1);
  }
  // A cave door out of the region standing on a one-cell stone ledge at
  // (x, row), the rock wall behind it. The ledge comes as a SetBlock so that
  // the physics world, which the sight lines are cast against, has it.
  EntityID caveDoorOnLedge(int x, int row, int toRegion) {
    const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
    const std::uint16_t wall = gCore->blockManager->findWallId("block/basalt_wall");
    EXPECT_NE(stone, 0);
    EXPECT_NE(wall, 0);
    EvSetBlock ledge;
    ledge.type = stone;
    ledge.x = static_cast<std::uint32_t>(x);
    ledge.y = static_cast<std::uint32_t>(row);
    game->scene().stream(ledge);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = 1; dy <= 4; ++dy) {
        gCore->world->setBackgroundBlock(static_cast<std::uint32_t>(x + dx), static_cast<std::uint32_t>(row + dy),
                                         Block(wall));
      }
    }
    game->runFrames(2);
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID("wo/door_internal_cave");
    info.sprite = GetResourceID("sprite/wo/door_internal_cave");
    info.x = x;
    info.y = row + 1;
    info.attachX = x;
    info.attachY = row;
    info.toRegion = toRegion;
    const EntityID id = CreateWorldObject(info);
    game->runFrames(5);
    return id;
  }
  // The cursor the HUD would draw this frame: its kind and whether dimmed.
  std::pair<int, bool> cursorNow() {
    game->scene().updateCursor();
    return {gCore->cursorKind, gCore->alternateCursor};
  }
  std::vector<std::string> noticesOver(EntityID owner) const {
    std::vector<std::string> found;
    for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == owner) found.push_back(popup.text.str());
    }
    return found;
  }

  std::unique_ptr<TestGame> game;
  EntityID player = InvalidID;
  BlockSpriteManager* mBlockSprites = nullptr;
  sf::Vector2u mWindowSize;
};

TEST_F(PointerPlay, AHeldLeftButtonMinesTheBlockUnderThePointerIntoAnItem) {
  const std::uint16_t test = gCore->blockManager->findBlockId("block/test");
  ASSERT_NE(test, 0);
  const sf::Vector2<double> p = playerPosition();
  const int x = FloorToInt(p.x) + 1;
  const int y = FloorToInt(p.y) + 1;
  gCore->world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(test));
  game->runFrames(2);
  const int itemsBefore = itemsOfBlock(test);
  pointAtCell(x, y);
  EXPECT_TRUE(game->scene().mTargetCellSet && game->scene().mTargetHasBlock && game->scene().mTargetInReach)
      << "the block under the pointer is not the target";

  holdButton(sf::Mouse::Left, 360);  // six seconds of swings
  EXPECT_EQ(gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type, 0)
      << "the block was not mined";
  EXPECT_GT(itemsOfBlock(test), itemsBefore) << "the mined block left no item";
  EXPECT_EQ(game->gameErrors(), 0);
}

// The floor cell beside the player's feet, mined with the held button: its
// item drops into the hole and is picked up within a few seconds.
TEST_F(PointerPlay, AFloorBlockMinedBesideTheFeetEndsUpInTheInventory) {
  const std::uint16_t test = gCore->blockManager->findBlockId("block/test");
  ASSERT_NE(test, 0);
  for (const int side : {1, -1}) {
    SCOPED_TRACE(side);
    const int carriedBefore = carriedOfBlock(test);
    mineFloorBlockBeside(test, side);
    if (HasFatalFailure()) return;
    EXPECT_EQ(carriedOfBlock(test), carriedBefore + 1) << "the mined block's item was not picked up";
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// Drops the player does not mine: one falling beside them, inside the pickup
// sensor from the moment it is made, and one out of reach that the player
// walks onto later.
TEST_F(PointerPlay, ADropBesideThePlayerAndADropWalkedOntoLaterArePickedUp) {
  const std::uint16_t test = gCore->blockManager->findBlockId("block/test");
  ASSERT_NE(test, 0);
  auto drop = [&](double x, double y) {
    EvSpawnItemBlock item;
    item.type = test;
    item.count = 1;
    item.x = x;
    item.y = y;
    item.vy = 8.0f;
    game->scene().stream(item);
  };
  const sf::Vector2<double> p = playerPosition();
  drop(p.x + 1.0, p.y + 0.4);
  game->runFrames(180);
  EXPECT_EQ(carriedOfBlock(test), 1) << "a drop made inside the pickup sensor was not picked up";

  // Six cells to the right, on the floor there.
  const int x = FloorToInt(p.x) + 6;
  const int floor = floorRow(x, FloorToInt(p.y) + 2);
  drop(x + 0.5, floor + 1.4);
  game->runFrames(180);
  EXPECT_EQ(carriedOfBlock(test), 1) << "a drop out of reach came to the player";
  EXPECT_EQ(itemsOfBlock(test), 2);

  InputManager& input = *gCore->inputManager;
  const int right = input.keyForAction(IA_MOVE_RIGHT);
  ASSERT_GE(right, 0);
  input.setKeyReader([right](int key) { return key == right; });
  for (int frame = 0; frame < 240 && carriedOfBlock(test) < 2; ++frame) game->runFrames(1);
  input.setKeyReader([](int) { return false; });
  EXPECT_EQ(carriedOfBlock(test), 2) << "the drop walked onto was not picked up";
  EXPECT_EQ(game->gameErrors(), 0);
}

TEST_F(PointerPlay, ARightPressOpensTheChestUnderThePointer) {
  const sf::Vector2<double> p = playerPosition();
  const int floor = floorRow(FloorToInt(p.x) + 2, FloorToInt(p.y));
  const EntityID chest = placeObject("wo/chest_wooden", FloorToInt(p.x) + 2, floor + 1);
  ASSERT_TRUE(gCore->entitySystem->has(chest));
  Entity& chestEntity = gCore->entitySystem->getEntity(chest);
  ASSERT_TRUE(chestEntity.has<Interactive>());
  ASSERT_TRUE(chestEntity.has<Physics>() && chestEntity.get<Physics>().frozen) << "a chest stands on a static body";

  pointAt(chestEntity.position + sf::Vector2<double>(0.0, 0.5));
  EXPECT_EQ(game->scene().mHoverEntity, chest) << "the chest under the pointer is not hovered";
  EXPECT_TRUE(game->scene().mHoverInteractive);
  holdButton(sf::Mouse::Right, 20);
  ASSERT_NE(game->scene().mInGameGUI, nullptr);
  EXPECT_TRUE(game->scene().mInGameGUI->mInventoryOpen) << "a right press did not open the chest";
  EXPECT_EQ(game->scene().mInGameGUI->getExternalEntityId(), chest);
  EXPECT_EQ(game->gameErrors(), 0);
}

TEST_F(PointerPlay, ARightPressOpensTheDoorUnderThePointerAndASecondClosesIt) {
  const sf::Vector2<double> p = playerPosition();
  const int x = FloorToInt(p.x) + 3;
  const int floor = floorRow(x, FloorToInt(p.y));
  const EntityID door = framedDoor(x, floor);
  ASSERT_TRUE(gCore->entitySystem->has(door));
  Entity& doorEntity = gCore->entitySystem->getEntity(door);
  ASSERT_TRUE(doorEntity.has<Interactive>());
  ASSERT_FALSE(doorEntity.get<Interactive>().open);

  pointAt({x + 0.5, floor + 2.5});
  EXPECT_EQ(game->scene().mHoverEntity, door) << "the door under the pointer is not hovered";
  holdButton(sf::Mouse::Right, 20);
  EXPECT_TRUE(doorEntity.get<Interactive>().open) << "a right press did not open the door";
  game->runFrames(30);
  pointAt({x + 0.5, floor + 2.5});
  holdButton(sf::Mouse::Right, 20);
  EXPECT_FALSE(doorEntity.get<Interactive>().open) << "a second right press did not close the door";
  EXPECT_EQ(game->gameErrors(), 0);
}

// The same region left and brought in again in one game (the scene shut
// down, the world generated afresh, as a door out and back does), the player
// arriving the second and third time on the region's checkpoint, unlit in the
// fresh world, as a start region entered again arrives: the checkpoint lights
// and shows "Saving...", which holds the player's clicks for its second. A
// second and a half later the right press on a closed door beside the player
// opens it on every entry.
TEST_F(PointerPlay, ADoorOpensOnARightPressOnEveryEntryOfTheRegionOnceTheSavingLockIsOver) {
  for (int entry = 0; entry < 3; ++entry) {
    SCOPED_TRACE(testing::Message() << "entry " << entry + 1);
    if (entry > 0) {
      game->leaveRegion();
      ASSERT_TRUE(game->enterRegion(0));
      game->runFrames(80);
      ASSERT_FALSE(game->scene().mInCutscene);
      player = game->scene().mEventState.mPlayerEntity;
      ASSERT_TRUE(gCore->entitySystem->has(player));
      const sf::Vector2<double> p = playerPosition();
      const int x = FloorToInt(p.x);
      const EntityID checkpoint = placeObject("wo/checkpoint", x, floorRow(x, FloorToInt(p.y)) + 1);
      ASSERT_TRUE(gCore->entitySystem->has(checkpoint));
      game->runFrames(5);
      ASSERT_TRUE(gCore->entitySystem->getEntity(checkpoint).get<Interactive>().activated) << "the checkpoint did not light";
      ASSERT_GT(gCore->savingIndicatorTime, 0.0f) << "lighting it showed no saving indicator";
      game->runFrames(90);
    }
    const sf::Vector2<double> p = playerPosition();
    const int x = FloorToInt(p.x) + 3;
    const int floor = floorRow(x, FloorToInt(p.y));
    const EntityID door = framedDoor(x, floor);
    ASSERT_TRUE(gCore->entitySystem->has(door));
    ASSERT_FALSE(gCore->entitySystem->getEntity(door).get<Interactive>().open);
    pointAt({x + 0.5, floor + 2.5});
    ASSERT_EQ(game->scene().mHoverEntity, door) << "the door under the pointer is not hovered";
    EXPECT_FALSE(gCore->isInputLocked()) << "the saving indicator still shows";
    holdButton(sf::Mouse::Right, 1);
    EXPECT_TRUE(gCore->entitySystem->getEntity(door).get<Interactive>().open) << "a right press did not open the door";
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// A quick click, its press and release in one batch of window events (a tap,
// or any click at a few frames a second): the object is used all the same.
TEST_F(PointerPlay, AClickLetGoOfBeforeTheNextFrameStillUsesTheDoorAndTheChest) {
  const sf::Vector2<double> p = playerPosition();
  const int x = FloorToInt(p.x) + 3;
  const int floor = floorRow(x, FloorToInt(p.y));
  const EntityID door = framedDoor(x, floor);
  ASSERT_TRUE(gCore->entitySystem->has(door));
  Entity& doorEntity = gCore->entitySystem->getEntity(door);
  pointAt({x + 0.5, floor + 2.5});
  ASSERT_EQ(game->scene().mHoverEntity, door);
  holdButton(sf::Mouse::Right, 0);
  EXPECT_TRUE(doorEntity.get<Interactive>().open) << "a quick click did not open the door";

  const int cx = FloorToInt(p.x) - 2;
  const EntityID chest = placeObject("wo/chest_wooden", cx, floorRow(cx, FloorToInt(p.y)) + 1);
  ASSERT_TRUE(gCore->entitySystem->has(chest));
  game->runFrames(30);
  pointAt(gCore->entitySystem->getEntity(chest).position + sf::Vector2<double>(0.0, 0.5));
  ASSERT_EQ(game->scene().mHoverEntity, chest);
  holdButton(sf::Mouse::Right, 0);
  ASSERT_NE(game->scene().mInGameGUI, nullptr);
  EXPECT_TRUE(game->scene().mInGameGUI->mInventoryOpen) << "a quick click did not open the chest";
  EXPECT_EQ(game->gameErrors(), 0);
}

// At a few frames a second (0.3 s a frame, handed to the scene as its 0.2 s
// step) a normal click comes as a press and its release in one batch of
// window events, before one update: it uses a door, picks up an inventory
// stack, and, once the chest's screen has been open half a second, takes
// all from the chest.
TEST_F(PointerPlay, AtAFewFramesASecondAClickInOneBatchUsesADoorAStackAndTakeAll) {
  constexpr float kStep = 0.2f;  // a 0.3 s frame, clamped
  gui::gFrameRealSeconds = 0.3;
  const auto quickClick = [this](sf::Mouse::Button button) {
    game->scene().handleEvent(Button(button, true));
    game->scene().handleEvent(Button(button, false));
    game->runFrames(1, kStep);
  };

  const sf::Vector2<double> p = playerPosition();
  const int x = FloorToInt(p.x) + 3;
  const int floor = floorRow(x, FloorToInt(p.y));
  const EntityID door = framedDoor(x, floor);
  ASSERT_TRUE(gCore->entitySystem->has(door));
  pointAt({x + 0.5, floor + 2.5});
  game->runFrames(2, kStep);
  pointAt({x + 0.5, floor + 2.5});
  ASSERT_EQ(game->scene().mHoverEntity, door);
  // The pointer comes onto the door in the same frame as the click.
  const sf::Vector2i onDoor = gui::gMousePosition;
  gui::gMousePosition = {onDoor.x, onDoor.y - 200};
  gCore->mousePosition = {onDoor.x, onDoor.y - 200};
  game->runFrames(2, kStep);
  ASSERT_NE(game->scene().mHoverEntity, door);
  gui::gMousePosition = onDoor;
  gCore->mousePosition = {onDoor.x, onDoor.y};
  quickClick(sf::Mouse::Right);
  game->runFrames(3, kStep);
  EXPECT_TRUE(gCore->entitySystem->getEntity(door).get<Interactive>().open) << "the door";

  // The inventory screen: a click on the stack in the first slot after the
  // hotbar picks it up.
  gui::InGameGUI& hud = *game->scene().mInGameGUI;
  Inventory& inventory = gCore->entitySystem->getEntity(player).get<Inventory>();
  EntityID bones;
  CreateItem(bones, GetResourceID("item/pebbles"));
  Item& stack = gCore->entitySystem->getEntity(bones).get<Item>();
  stack.count = 3;
  stack.inInventory = true;
  stack.owner = player;
  inventory.getSlot(inventory.hotbarSize).item = bones;
  game->scene().onWindowResized(1280, 720);
  game->scene().performInputAction(IA_INVENTORY, false);
  game->runFrames(2, kStep);
  ASSERT_TRUE(hud.mInventoryOpen);
  const sf::Vector2f cell = hud.mInventory->mGrid->getCellCentre(0, 0);
  gui::gMousePosition = {static_cast<int>(cell.x), static_cast<int>(cell.y)};
  gCore->mousePosition = {gui::gMousePosition.x, gui::gMousePosition.y};
  game->runFrames(1, kStep);
  quickClick(sf::Mouse::Left);
  game->runFrames(1, kStep);
  EXPECT_EQ(inventory.getSlot(-1).item, bones) << "the inventory slot's stack is not held";
  EXPECT_TRUE(hud.mDragging);
  quickClick(sf::Mouse::Left);  // and put back by the next click
  game->runFrames(1, kStep);
  EXPECT_EQ(inventory.getSlot(inventory.hotbarSize).item, bones) << "the held stack was not put back";
  EXPECT_FALSE(hud.mDragging);
  game->scene().performInputAction(IA_INVENTORY, false);
  game->runFrames(2, kStep);
  ASSERT_FALSE(hud.mInventoryOpen);

  // A chest with a stack, opened; Take All once the screen has been open
  // more than half a second (two frames of 0.3 s).
  const int cx = FloorToInt(p.x) - 2;
  const EntityID chest = placeObject("wo/chest_wooden", cx, floorRow(cx, FloorToInt(p.y)) + 1);
  ASSERT_TRUE(gCore->entitySystem->has(chest));
  game->runFrames(5, kStep);
  Inventory& chestInventory = gCore->entitySystem->getEntity(chest).get<Inventory>();
  EntityID loot;
  CreateItem(loot, GetResourceID("item/pebbles"));
  Item& lootItem = gCore->entitySystem->getEntity(loot).get<Item>();
  lootItem.count = 2;
  lootItem.inInventory = true;
  lootItem.owner = chest;
  chestInventory.getSlot(0).item = loot;
  hud.openContainer(chest);
  ASSERT_TRUE(hud.mInventoryOpen);
  game->runFrames(2, kStep);
  hud.mTakeAllButton.mDrawnBounds = {20, 670, 100, 30};  // where the screen drew it
  gCore->mousePosition = {70, 685};
  gui::gMousePosition = {70, 685};
  quickClick(sf::Mouse::Left);
  game->runFrames(2, kStep);
  EXPECT_EQ(chestInventory.getSlot(0).item, InvalidID) << "Take All left the chest's stack";
  EXPECT_EQ(game->gameErrors(), 0);
  gui::gFrameRealSeconds = 0.0;
}

// What the land gives feeds the first recipes: a tree trunk chopped by hand
// gives lumber, and the player's own toolkit makes platforms of it; stone
// mined with a pick gives raw stone besides the block.
TEST_F(PointerPlay, ChoppedLumberIsCraftedIntoPlatformsAndMinedStoneGivesRawStone) {
  const std::uint16_t lumber = gCore->blockManager->findBlockId("block/lumber");
  const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
  const std::uint16_t platform = gCore->blockManager->findBlockId("block/platform");
  ASSERT_NE(lumber, 0);
  ASSERT_NE(stone, 0);
  ASSERT_NE(platform, 0);
  ASSERT_EQ(carriedOfItem("item/lumber"), 0);

  mineFloorBlockBeside(lumber);
  EXPECT_EQ(carriedOfItem("item/lumber"), 1) << "the trunk gave no lumber";
  EXPECT_EQ(carriedOfBlock(lumber), 0) << "a trunk gives lumber, not itself";

  gui::InGameGUI& gui = *game->scene().inGameGui();
  gui.openInventory();
  game->runFrames(2);
  gui.refreshInventories();
  const gui::CraftGrid& toolkit = *gui.mToolkitGrid;
  int cell = -1;
  for (int k = 0; k < static_cast<int>(toolkit.mCellRecipes.size()); ++k) {
    const gui::CraftGrid::CellRecipe& recipe = toolkit.mCellRecipes[static_cast<std::size_t>(k)];
    if (recipe.valid && recipe.recipe != nullptr && recipe.recipe->targetIsBlock &&
        recipe.recipe->targetBlock == platform) {
      EXPECT_TRUE(recipe.craftable) << "one lumber does not make platforms";
      cell = k;
    }
  }
  ASSERT_GE(cell, 0) << "no platform recipe in the toolkit";
  gui.mToolkitGrid->mGrid->onCellAltActivated(cell % toolkit.mColumns, cell / toolkit.mColumns);
  game->runFrames(3);
  EXPECT_EQ(carriedOfBlock(platform), 4);
  EXPECT_EQ(carriedOfItem("item/lumber"), 0);
  gui.closeInventory();
  game->runFrames(30);

  holdInHotbar("item/minipick", 1);
  const int stoneBefore = carriedOfBlock(stone);
  // On the other side: the trunk's cell is a hole now, and a stone mined at
  // its bottom would drop out of the player's reach.
  mineFloorBlockBeside(stone, -1);
  EXPECT_EQ(carriedOfItem("item/stone_raw"), 1) << "the stone gave no raw stone";
  EXPECT_EQ(carriedOfBlock(stone), stoneBefore + 1) << "the stone block itself stays a drop";
  EXPECT_EQ(game->gameErrors(), 0);
}

// Every standing kind a player places (stations, the chest, furniture) put
// down with the right button onto, above and beside every other one already
// standing on the floor: the pointer on the standing object's own cell, or
// on the cell just above its box (the search down from there reaches the
// object's own cell), is refused, as is a cell whose object would overlap
// the standing one by a column; the cell whose object's box begins where
// the other's ends takes it. A refused object stays in the hand; a placed
// one stands on the cell pointed at.
TEST_F(PointerPlay, AStandingObjectIsPutDownBesideAnotherButNeverOntoOrAboveIt) {
  const char* const kinds[] = {"workbench", "toolbench", "chest_wooden", "table_1",  "chair_left", "chair_right",
                               "bed",       "crates",    "cauldron",     "bloomery", "forge_iron"};
  const sf::Vector2<double> p = playerPosition();
  const int anchor = FloorToInt(p.x) - 1;
  const int floor = floorRow(anchor, FloorToInt(p.y));
  const int row = floor + 1;
  const auto cellOf = [](EntityID id) {
    const WorldObject& object = gCore->entitySystem->getEntity(id).get<WorldObject>();
    return sf::Vector2i(static_cast<int>(object.x), static_cast<int>(object.y));
  };
  const auto removeAll = [&] {
    for (const char* kind : kinds) {
      for (const EntityID id : standing(kind)) gCore->entitySystem->removeEntity(id, 1);
    }
    game->runFrames(5);
  };
  const auto held = [&](const char* kind, int slot) {
    const Inventory& inventory = gCore->entitySystem->getEntity(player).get<Inventory>();
    const EntityID id = inventory.slots[slot].item;
    return gCore->entitySystem->has(id) &&
           gCore->entitySystem->getEntity(id).get<Item>().itemInfoId == GetResourceID("item/" + std::string(kind));
  };

  // Each kind alone, on the cell pointed at; its box measured from there.
  std::map<std::string, CellSpan> boxes;
  int slot = 1;
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    slot = 3 - slot;  // another slot each time, so that its key chooses it
    const EntityID id = put(kind, slot, anchor, row);
    if (HasFatalFailure()) return;
    ASSERT_NE(id, InvalidID) << "not placed on the floor";
    EXPECT_EQ(cellOf(id), sf::Vector2i(anchor, row));
    EXPECT_FALSE(held(kind, slot)) << "placed, yet still in the hand";
    CellSpan box = spanOf(id);
    box.left -= anchor;
    box.right -= anchor;
    boxes[kind] = box;
    removeAll();
  }

  for (const char* first : kinds) {
    for (const char* second : kinds) {
      const CellSpan& a = boxes[first];
      const CellSpan& b = boxes[second];
      const int besideX = anchor + a.right - b.left;
      struct Case {
        const char* where;
        sf::Vector2i cell;
        bool placed;
      };
      const Case cases[] = {{"onto", {anchor, row}, false},
                            {"above", {anchor, a.top}, false},
                            {"overlapping a column", {besideX - 1, row}, false},
                            {"beside", {besideX, row}, true}};
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << second << " " << c.where << " " << first << " (pointer on " << c.cell.x
                                        << "," << c.cell.y << ")");
        ASSERT_NE(put(first, 1, anchor, row), InvalidID);
        if (HasFatalFailure()) return;
        const std::size_t before = standing(second).size();
        const EntityID made = put(second, 2, c.cell.x, c.cell.y);
        if (HasFatalFailure()) return;
        EXPECT_EQ(standing(second).size(), before + (c.placed ? 1u : 0u));
        EXPECT_EQ(made != InvalidID, c.placed);
        if (made != InvalidID) EXPECT_EQ(cellOf(made), sf::Vector2i(c.cell.x, row)) << "placed elsewhere";
        EXPECT_EQ(held(second, 2), !c.placed) << (c.placed ? "placed, yet still in the hand" : "not kept in the hand");
        removeAll();
      }
    }
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// A workbench put down with the right button on a floor block, and that
// block mined away under it with the held left button: the bench falls as
// its item, which the player takes up.
TEST_F(PointerPlay, AStationWhoseFloorIsMinedAwayComesBackAsItsItem) {
  const std::uint16_t test = gCore->blockManager->findBlockId("block/test");
  ASSERT_NE(test, 0);
  const sf::Vector2<double> p = playerPosition();
  const int x = FloorToInt(p.x) + 3;
  const int floor = floorRow(x, FloorToInt(p.y));
  gCore->world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(floor), Block(test));
  game->runFrames(2);
  const auto benches = [] {
    std::vector<EntityID> found;
    for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (object.id == InvalidComponentID || object.marked || object.type != GetResourceID("wo/workbench")) continue;
      found.push_back(object.entityId);
    }
    return found;
  };
  holdInHotbar("item/workbench", 1);
  pointAtCell(x, floor + 1);
  holdButton(sf::Mouse::Right, 60, [&] { return !benches().empty(); });
  if (HasFatalFailure()) return;
  ASSERT_EQ(benches().size(), 1u) << "the workbench was not put down";
  ASSERT_EQ(carriedOfItem("item/workbench"), 0);
  const WorldObject& placed = gCore->entitySystem->getEntity(benches()[0]).get<WorldObject>();
  ASSERT_EQ(sf::Vector2i(static_cast<int>(placed.attachX), static_cast<int>(placed.attachY)), sf::Vector2i(x, floor))
      << "the bench does not stand on the block pointed at";

  // An empty hand mines the test block.
  holdInHotbar("item/lumber", 2);
  pointAtCell(x, floor);
  const auto mined = [&] {
    return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(floor)).type != test;
  };
  holdButton(sf::Mouse::Left, 360, mined);
  ASSERT_TRUE(mined()) << "the floor block was not mined";
  game->runFrames(240);
  EXPECT_TRUE(benches().empty()) << "the bench stands on air";
  // It lies in the hole; the player walks over to take it up.
  InputManager& input = *gCore->inputManager;
  const int right = input.keyForAction(IA_MOVE_RIGHT);
  ASSERT_GE(right, 0);
  input.setKeyReader([right](int key) { return key == right; });
  for (int frame = 0; frame < 240 && carriedOfItem("item/workbench") == 0; ++frame) game->runFrames(1);
  input.setKeyReader([](int) { return false; });
  EXPECT_EQ(carriedOfItem("item/workbench"), 1) << "the fallen bench's item was not taken up";
  EXPECT_EQ(game->gameErrors(), 0);
}

// Every object an item of ours puts down, on the floor, hung from a ceiling
// or in a door frame as the object stands: once the block it stands on goes,
// the object is gone and exactly its own item lies in its place.
TEST_F(PointerPlay, EveryObjectAnItemPutsDownFallsAsThatItemWhenItsBlockGoes) {
  const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
  ASSERT_NE(stone, 0);
  std::vector<const ItemInfo*> placers;
  for (const ItemInfo* info : gCore->itemManager->getAllItemInfos()) {
    if (info->type == ItemType::Attachable && info->wo != ResourceID()) placers.push_back(info);
  }
  ASSERT_GE(placers.size(), 10u) << "the package's placeable items are not loaded";
  const sf::Vector2<double> p = playerPosition();
  // Far enough that the player neither stands in the way nor takes the drop.
  const int x = FloorToInt(p.x) + 12;
  const int floor = floorRow(x, FloorToInt(p.y));
  const auto set = [](int cx, int cy, std::uint16_t type) {
    gCore->world->setBlock(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), Block(type));
  };
  // Items of the type lying loose (the standing object carries its own).
  const auto lying = [](const ItemInfo& type) {
    int count = 0;
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.marked || item.inInventory || item.itemInfoId != type.id) continue;
      Entity& e = gCore->entitySystem->getEntity(item.entityId);
      if (e.has<WorldObject>() && e.get<WorldObject>().type == type.wo) continue;
      count += item.count;
    }
    return count;
  };
  int slot = 1;
  for (const ItemInfo* info : placers) {
    SCOPED_TRACE(GetResourceName(info->id));
    const WOInfo* object = FindWOInfo(info->wo);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->item, info->id) << "the object names another item as its own";
    EXPECT_EQ(object->itemCount, 1);

    // Its place: the floor, a ceiling five cells up, a lintel over a door.
    const bool hangs = object->attachment == AttachmentType::Hanging;
    const int row = hangs ? floor + 4 : floor + 1;
    set(x, floor + 5, stone);
    game->runFrames(2);
    slot = 3 - slot;
    holdInHotbar(GetResourceName(info->id).c_str(), slot);
    if (HasFatalFailure()) return;
    const int before = lying(*info);
    EvTryAttachItem attach;
    attach.entity = player;
    attach.index = slot;
    attach.x = static_cast<std::uint32_t>(x);
    attach.y = static_cast<std::uint32_t>(row);
    attach.dx = 0;
    attach.dy = hangs ? 1 : -1;
    game->scene().stream(attach);
    game->runFrames(5);
    EntityID made = InvalidID;
    for (WorldObject& o : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (o.id != InvalidComponentID && !o.marked && o.type == info->wo) made = o.entityId;
    }
    ASSERT_NE(made, InvalidID) << "not put down";
    const WorldObject& standing = gCore->entitySystem->getEntity(made).get<WorldObject>();
    const int ax = static_cast<int>(standing.attachX);
    const int ay = static_cast<int>(standing.attachY);

    set(ax, ay, 0);
    game->scene().postClearBlock(static_cast<std::uint32_t>(ax), static_cast<std::uint32_t>(ay), false, 0);
    game->runFrames(30);
    EXPECT_FALSE(gCore->entitySystem->has(made) && !gCore->entitySystem->getEntity(made).get<WorldObject>().marked)
        << "it still stands with its block gone";
    EXPECT_EQ(lying(*info) - before, 1) << "its item did not fall";

    // Cleared away for the next: the drop, the blocks as they were.
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.inInventory || item.itemInfoId != info->id) continue;
      if (gCore->entitySystem->has(item.entityId)) gCore->entitySystem->removeEntity(item.entityId, 1);
    }
    set(ax, ay, stone);
    set(x, floor + 5, 0);
    game->runFrames(5);
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// A forest entered at the lowest graphics level: every other plant and plain
// decoration is left out of the picture, and none of them keeps a body that
// a player would walk or swing into.
TEST_F(PointerPlay, AtTheLowestLevelNothingLeftOutOfAForestKeepsABody) {
  gCore->graphicsSettings.graphicsLevel = 0;
  game.reset();
  game = std::make_unique<TestGame>();
  game->addRegion(RegionType::ForestNew, 5103u, "The Wood");
  std::string whyNot;
  ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
  game->runFrames(120);
  int hidden = 0;
  std::string bodied;  // the first few left out with a body
  int count = 0;
  for (Physics& physics : gCore->entitySystem->getComponentArray<Physics>()) {
    if (physics.id == InvalidComponentID || physics.body == nullptr) continue;
    Entity& e = physics.getEntity();
    if (e.mMinGraphicsLevel <= 0) continue;
    ++hidden;
    if (!physics.body->IsEnabled()) continue;
    if (++count <= 5) bodied += std::string(" ") + e.name.str();
  }
  EXPECT_GT(hidden, 100) << "the forest left nothing out";
  EXPECT_EQ(count, 0) << "left out, yet with a body:" << bodied;
  EXPECT_EQ(game->gameErrors(), 0);
}

// A cave door on a ledge six cells above the player's feet (the door seen
// from below a forest's cliff). Straight under the ledge the rock hides the
// door: the door cursor is dimmed, "Interact" not offered, and the press
// leads nowhere and says nothing. Three cells aside the door is in sight: the
// same cursor undimmed, and the press leads out.
TEST_F(PointerPlay, ACaveDoorSixCellsUpIsDimmedAndStaysShutOutOfSightAndLeadsOutInSight) {
  struct Case {
    int side;  // the door's column from the player's
    bool inSight;
  };
  for (const Case c : {Case{0, false}, Case{3, true}}) {
    SCOPED_TRACE(testing::Message() << "door " << c.side << " cells aside");
    enterTheFlat();
    const sf::Vector2<double> p = playerPosition();
    const int x = FloorToInt(p.x) + c.side;
    const int floor = floorRow(FloorToInt(p.x), FloorToInt(p.y));
    const EntityID door = caveDoorOnLedge(x, floor + 6, 0);
    ASSERT_TRUE(gCore->entitySystem->has(door));
    ASSERT_EQ(FloorToInt(playerPosition().y), floor + 1) << "the player does not stand six cells below the door";

    pointAt(gCore->entitySystem->getEntity(door).position + sf::Vector2<double>(0.0, 1.5));
    game->runFrames(2);
    ASSERT_EQ(game->scene().mHoverEntity, door);
    EXPECT_EQ(cursorNow(), std::make_pair(static_cast<int>(CURSOR_DOOR), !c.inSight));
    EXPECT_TRUE(game->scene().mInteractHint);
    EXPECT_EQ(game->scene().mInteractActs, c.inSight);
    holdButton(sf::Mouse::Right, 6);
    EXPECT_EQ(game->scene().mInCutscene, c.inSight) << "the way out did not start as the cursor said";
    EXPECT_TRUE(noticesOver(door).empty());
    game->runFrames(120);
    EXPECT_EQ(game->exits.size(), c.inSight ? 1u : 0u);
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

// A cave door in reach whose region the game does not have, or that names
// none: the press says so over the door and the player stays.
TEST_F(PointerPlay, ARightPressOnACaveDoorToNoRegionSaysItLeadsNowhere) {
  for (const int toRegion : {-1, 7}) {
    SCOPED_TRACE(testing::Message() << "to region " << toRegion);
    enterTheFlat();
    const sf::Vector2<double> p = playerPosition();
    const int x = FloorToInt(p.x) + 2;
    const EntityID door = caveDoorOnLedge(x, floorRow(x, FloorToInt(p.y)), toRegion);
    ASSERT_TRUE(gCore->entitySystem->has(door));
    pointAt(gCore->entitySystem->getEntity(door).position + sf::Vector2<double>(0.0, 1.5));
    game->runFrames(2);
    ASSERT_EQ(game->scene().mHoverEntity, door);
    EXPECT_EQ(cursorNow(), std::make_pair(static_cast<int>(CURSOR_DOOR), false));
    holdButton(sf::Mouse::Right, 6);
    EXPECT_EQ(noticesOver(door), std::vector<std::string>{"This door leads nowhere!"});
    EXPECT_FALSE(game->scene().mInCutscene);
    game->runFrames(120);
    EXPECT_TRUE(game->exits.empty());
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

// A foe beside the player: the door out refuses, naming it. (Nothing draws
// here, so the fog of war never lifts around the player; it is switched off,
// as a creature in the fog does not count.)
TEST_F(PointerPlay, ARightPressOnACaveDoorWithAFoeBesideSaysWhyItCannotExit) {
  const sf::Vector2<double> p = playerPosition();
  const int x = FloorToInt(p.x) + 2;
  const EntityID door = caveDoorOnLedge(x, floorRow(x, FloorToInt(p.y)), 0);
  ASSERT_TRUE(gCore->entitySystem->has(door));
  gCore->renderer->mFogOfWarEnabled = false;
  game->scene().mCursorPosition = p + sf::Vector2<double>(-1.5, 0.5);
  ASSERT_FALSE(game->scene().spawnByName("brute", ResourceID(), false).empty());
  game->runFrames(10);
  pointAt(gCore->entitySystem->getEntity(door).position + sf::Vector2<double>(0.0, 1.5));
  game->runFrames(2);
  ASSERT_EQ(game->scene().mHoverEntity, door);
  holdButton(sf::Mouse::Right, 6);
  EXPECT_EQ(noticesOver(door), std::vector<std::string>{"Cannot exit. Brute is nearby!"});
  EXPECT_FALSE(game->scene().mInCutscene);
  EXPECT_EQ(game->gameErrors(), 0);
}

// A creature under the pointer is named once in the hover text: the snail's
// table row has no description of its own, so no second line repeats it.
TEST_F(PointerPlay, ACreatureUnderThePointerIsNamedOnce) {
  const sf::Vector2<double> p = playerPosition();
  gCore->renderer->mFogOfWarEnabled = false;
  game->scene().mCursorPosition = p + sf::Vector2<double>(3.5, 0.5);
  const std::vector<EntityID> spawned = game->scene().spawnByName("snail", ResourceID(), false);
  ASSERT_EQ(spawned.size(), 1u);
  const EntityID snail = spawned[0];
  game->runFrames(30);  // landed
  ASSERT_TRUE(gCore->entitySystem->has(snail));
  for (int pass = 0; pass < 4 && game->scene().mHoverEntity != snail; ++pass) {
    pointAt(gCore->entitySystem->getEntity(snail).position + sf::Vector2<double>(0.0, 0.4));
    game->runFrames(2);
  }
  ASSERT_EQ(game->scene().mHoverEntity, snail);
  game->scene().updateHoverText();  // as the frame's draw does; these frames are not drawn
  const std::string& shown = game->scene().mInGameGUI->mHoverText;
  const std::size_t first = shown.find("Snail");
  ASSERT_NE(first, std::string::npos) << shown;
  EXPECT_EQ(shown.find("Snail", first + 1), std::string::npos) << shown;
  EXPECT_EQ(game->gameErrors(), 0);
}

// A station stands on the floor one cell from the player, to one side and
// then to the other, with another station, a chest or a wall on its far side:
// a right press on it opens it, wherever on it the pointer is, with the
// interaction cursor undimmed and "Interact" offered.
TEST_F(PointerPlay, AStationBesideThePlayerOpensWithTheRightButtonWhateverStandsBehindIt) {
  struct Case {
    const char* station;
    const char* behind;  // an object's type, or "wall": a stone column
  };
  const Case cases[] = {
      {"wo/workbench", "wo/toolbench"}, {"wo/toolbench", "wo/workbench"}, {"wo/workbench", "wo/chest_wooden"},
      {"wo/toolbench", "wall"},         {"wo/cauldron", "wo/workbench"},  {"wo/cauldron", "wall"},
  };
  const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
  ASSERT_NE(stone, 0);
  const std::string rmb = " @(png/gui/rmb)";
  for (const Case& c : cases) {
    for (const int side : {1, -1}) {
      SCOPED_TRACE(testing::Message() << c.station << " with " << c.behind << " behind it, to the "
                                      << (side > 0 ? "right" : "left"));
      enterTheFlat();
      game->scene().mInGameGUI->mTooltipHintMode = true;
      const sf::Vector2<double> p = playerPosition();
      const int px = FloorToInt(p.x);
      const int floor = floorRow(px, FloorToInt(p.y));
      // The station's box starts one cell out from the player's; its far
      // neighbour's box starts where the station's ends.
      const EntityID station = placeObject(c.station, px + side * 3, floor + 1);
      ASSERT_TRUE(gCore->entitySystem->has(station));
      Entity& e = gCore->entitySystem->getEntity(station);
      const double farEdge = e.position.x + side * e.get<Physics>().size.x / 2.0;
      if (std::string(c.behind) == "wall") {
        for (int dy = 1; dy <= 4; ++dy) {
          EvSetBlock block;
          block.type = stone;
          block.x = static_cast<std::uint32_t>(FloorToInt(farEdge + (side > 0 ? 0.1 : -0.1)));
          block.y = static_cast<std::uint32_t>(floor + dy);
          game->scene().stream(block);
        }
        game->runFrames(2);
      } else {
        const int cells = std::string(c.behind) == "wo/chest_wooden" ? 1 : 2;
        ASSERT_TRUE(gCore->entitySystem->has(placeObject(c.behind, FloorToInt(farEdge) + side * cells, floor + 1)));
      }
      for (const double up : {0.4, 1.0, 1.6}) {
        SCOPED_TRACE(testing::Message() << "pointed at " << up << " above its foot");
        pointAt(e.position + sf::Vector2<double>(-side * 0.8, up));
        game->runFrames(2);
        ASSERT_EQ(game->scene().mHoverEntity, station);
        EXPECT_EQ(cursorNow(), std::make_pair(static_cast<int>(CURSOR_INTERACT), false));
        gui::HintBar bar;
        game->scene().buildHintBar(bar);
        EXPECT_EQ(bar.mHints, std::vector<std::string>{"Interact" + rmb});
        opensAndCloses(station);
        if (HasFatalFailure()) return;
      }
      EXPECT_EQ(game->gameErrors(), 0);
    }
  }
}

// A station seven cells away, beyond the reach: the interaction cursor
// dimmed, no "Interact" and no "Place" offered (the press goes to the
// station and does nothing), and a right press opens nothing.
TEST_F(PointerPlay, AStationOutOfReachDimsTheCursorOffersNothingAndStaysShut) {
  game->scene().mInGameGUI->mTooltipHintMode = true;
  const sf::Vector2<double> p = playerPosition();
  const int px = FloorToInt(p.x);
  const int floor = floorRow(px, FloorToInt(p.y));
  const EntityID station = placeObject("wo/toolbench", px + 8, floor + 1);
  ASSERT_TRUE(gCore->entitySystem->has(station));
  Entity& e = gCore->entitySystem->getEntity(station);
  pointAt(e.position + sf::Vector2<double>(0.0, 1.0));
  game->runFrames(2);
  ASSERT_EQ(game->scene().mHoverEntity, station);
  EXPECT_FALSE(game->scene().mHoverInReach);
  EXPECT_EQ(cursorNow(), std::make_pair(static_cast<int>(CURSOR_INTERACT), true));
  gui::HintBar bar;
  game->scene().buildHintBar(bar);
  for (const std::string& hint : bar.mHints) {
    EXPECT_EQ(hint.find("Interact"), std::string::npos) << hint;
    EXPECT_EQ(hint.find("Place"), std::string::npos) << hint;
  }
  holdButton(sf::Mouse::Right, 20);
  EXPECT_FALSE(game->scene().mInGameGUI->mInventoryOpen) << "a station out of reach opened";
  EXPECT_EQ(game->gameErrors(), 0);
}

// A Workbench and a Toolbench set down side by side, the player beside the
// pair on its one side and then on its other: each opens with a right press,
// the near one and the one behind it, reached over the near one (a bench
// hides nothing behind it), wherever on it the pointer is.
TEST_F(PointerPlay, AWorkbenchAndAToolbenchSideBySideEachOpenFromEitherSideOfThePair) {
  for (const int side : {1, -1}) {
    SCOPED_TRACE(side > 0 ? "the pair to the right" : "the pair to the left");
    enterTheFlat();
    const sf::Vector2<double> p = playerPosition();
    const int px = FloorToInt(p.x);
    const int floor = floorRow(px, FloorToInt(p.y));
    const EntityID workbench = placeObject("wo/workbench", px + 2 * side, floor + 1);
    const EntityID toolbench = placeObject("wo/toolbench", px + 5 * side, floor + 1);
    ASSERT_TRUE(gCore->entitySystem->has(workbench));
    ASSERT_TRUE(gCore->entitySystem->has(toolbench));
    for (const EntityID station : {workbench, toolbench}) {
      Entity& e = gCore->entitySystem->getEntity(station);
      SCOPED_TRACE(e.get<WorldObject>().type == GetResourceID("wo/workbench") ? "workbench" : "toolbench");
      for (const double up : {0.4, 1.0, 1.6}) {
        SCOPED_TRACE(testing::Message() << "pointed at " << up << " above its foot");
        pointAt(e.position + sf::Vector2<double>(0.0, up));
        game->runFrames(2);
        ASSERT_EQ(game->scene().mHoverEntity, station);
        EXPECT_EQ(cursorNow(), std::make_pair(static_cast<int>(CURSOR_INTERACT), false));
        opensAndCloses(station);
        if (HasFatalFailure()) return;
      }
    }
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

// A Workbench put down with the right button on a floor cell whose box takes
// in things a player sees floor room beside or under: a skull on the floor, a
// hive comb on the wall, a hive hanging from a block over the box, a door's
// cells beside the cell. Each goes down where pointed, and "Place" is
// offered. Where it cannot go (its box would cover a chest's, or
// the door stands on the cell itself), the hint row offers no "Place", the
// cell pointed at is marked refused, and the Workbench stays in the hand.
TEST_F(PointerPlay, AStationGoesDownBesideDecorationsAndDoorsButNotOntoAChestOrADoorsCell) {
  game->scene().mInGameGUI->mTooltipHintMode = true;
  const sf::Vector2<double> p = playerPosition();
  const int anchor = FloorToInt(p.x) + 2;
  const int floor = floorRow(anchor, FloorToInt(p.y));
  const int row = floor + 1;
  const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
  const std::uint16_t wall = gCore->blockManager->findWallId("block/basalt_wall");
  ASSERT_NE(stone, 0);
  ASSERT_NE(wall, 0);
  for (int x = anchor - 4; x <= anchor + 4; ++x) {
    for (int y = row; y <= row + 5; ++y) gCore->world->setBackgroundBlock(Coord(x), Coord(y), Block(wall));
  }
  // The Workbench's box, measured from one put down alone.
  const EntityID alone = put("workbench", 1, anchor, row);
  if (HasFatalFailure()) return;
  ASSERT_NE(alone, InvalidID);
  const CellSpan box = spanOf(alone);
  ASSERT_LT(box.left, anchor);  // a column of the box on each side of its cell
  ASSERT_GT(box.right, anchor + 1);
  gCore->entitySystem->removeEntity(alone, 1);
  game->runFrames(5);

  const int left = anchor - 1;  // inside the box, beside its cell
  const int right = anchor + 1;
  // A hanging thing's own cell is the one it hangs in; a wall thing's, the
  // cell in front of its wall.
  const auto object = [&](const char* type, int x, int y, int attachX, int attachY) {
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID(type);
    info.x = x;
    info.y = y;
    info.attachX = attachX;
    info.attachY = attachY;
    const EntityID id = CreateWorldObject(info);
    game->runFrames(5);
    return id;
  };
  struct Case {
    const char* what;
    std::function<std::vector<EntityID>()> make;
    bool placed;
  };
  const std::vector<Case> cases = {
      {"a skull on the floor", [&] { return std::vector{object("wo/skull", right, row, right, floor)}; }, true},
      {"a hive comb", [&] { return std::vector{object("wo/hive_wall_decoration", left, row, left, row)}; }, true},
      {"a hive hanging over the box",
       [&] {
         gCore->world->setBlock(Coord(right), Coord(box.top), Block(stone));
         return std::vector{object("wo/hive_hanger", right, box.top - 1, right, box.top)};
       },
       true},
      {"a door beside the cell", [&] { return std::vector{framedDoor(left, floor)}; }, true},
      {"a chest whose box meets the box",
       [&] { return std::vector{object("wo/chest_wooden", box.right, row, box.right, floor)}; }, false},
      {"a door on the cell", [&] { return std::vector{framedDoor(anchor, floor)}; }, false},
  };
  int slot = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slot = 3 - slot;  // another slot each time, so that its key chooses it
    const std::vector<EntityID> made = c.make();
    for (const EntityID id : made) ASSERT_TRUE(gCore->entitySystem->has(id));
    std::vector<std::string> row_;
    bool refused = false;
    sf::Vector2i refusedCell;
    const EntityID bench = put("workbench", slot, anchor, row, [&] {
      row_ = hintRow();
      refused = game->scene().mPlaceRefused;
      refusedCell = game->scene().mPlaceRefusedCell;
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(bench != InvalidID, c.placed);
    EXPECT_EQ(offersPlace(row_), c.placed) << testing::PrintToString(row_);
    EXPECT_EQ(refused, !c.placed);
    if (!c.placed) EXPECT_EQ(refusedCell, sf::Vector2i(anchor, row));
    if (bench != InvalidID) gCore->entitySystem->removeEntity(bench, 1);
    for (const EntityID id : made) gCore->entitySystem->removeEntity(id, 1);
    gCore->world->setBlock(Coord(right), Coord(box.top), Block());
    gCore->world->setBlock(Coord(left), Coord(floor + 5), Block());
    gCore->world->setBlock(Coord(anchor), Coord(floor + 5), Block());
    game->runFrames(5);
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// A pillar's step: a jump, and at its height a right press on the cell the
// feet left, with a small creature in that cell (a ladybird, a tick held
// there as the block goes in). The block goes in, offered as "Place" on the
// way, the creature is shoved up onto its top, and the player lands on it.
// Standing in the cell, the cell is refused and marked so.
TEST_F(PointerPlay, ASmallCreatureInTheCellUnderTheFeetNeverSpoilsAPillarsStep) {
  game->scene().mInGameGUI->mTooltipHintMode = true;
  gCore->settings->set("debug_disable_spawn", true);
  const std::uint16_t soil = gCore->blockManager->findBlockId("block/soil");
  ASSERT_NE(soil, 0);
  InputManager& input = *gCore->inputManager;
  const int jump = input.keyForAction(IA_JUMP);
  ASSERT_GE(jump, 0);
  LogCapture log;
  for (const char* kind : {"mob/bug_3", "mob/spider_tick"}) {
    SCOPED_TRACE(kind);
    holdBlocksInHotbar(soil, 1, 10);
    game->runFrames(30);
    const sf::Vector2<double> p = playerPosition();
    const int x = FloorToInt(p.x);
    const int feet = FloorToInt(p.y + 0.05);
    const sf::Vector2<double> inCell(x + 0.5, feet + 0.3);
    const EntityID creature = gCore->mobSpawner->spawnMob(GetResourceID(kind), inCell, {0.0, 0.0});
    ASSERT_NE(creature, InvalidID);
    ASSERT_TRUE(IsSmallCreature(gCore->entitySystem->getEntity(creature)));
    // Standing in it: refused, and marked so.
    pointAtCell(x, feet);
    EXPECT_TRUE(game->scene().mPlaceRefused);
    EXPECT_FALSE(offersPlace(hintRow()));

    input.setKeyReader([jump](int key) { return key == jump; });
    bool pressed = false;
    bool offered = false;
    // Held in the cell until the block shoves it out (a tick jumps about).
    const auto creatureY = [&] {
      return gCore->entitySystem->has(creature) ? gCore->entitySystem->getEntity(creature).position.y : -1.0;
    };
    double shovedTo = creatureY();
    for (int frame = 0; frame < 90 && gCore->world->getBlock(Coord(x), Coord(feet)).type == 0; ++frame) {
      shovedTo = creatureY();
      if (shovedTo >= feet + 1.0) break;
      SetEntityPosition(creature, inCell.x, inCell.y, true);
      PointAtWorld({x + 0.5, feet + 0.5}, 1);
      if (!pressed && playerPosition().y >= feet + 1.1) {
        game->runFrames(1);  // the pointer's target for this height
        offered = game->scene().mPlaceOffered && offersPlace(hintRow());
        game->scene().handleEvent(Button(sf::Mouse::Right, true));
        pressed = true;
      }
      game->runFrames(1);
    }
    const bool alive = gCore->entitySystem->has(creature);
    if (shovedTo < feet + 1.0) shovedTo = creatureY();
    input.setKeyReader([](int) { return false; });
    game->scene().handleEvent(Button(sf::Mouse::Right, false));
    game->runFrames(90);
    ASSERT_TRUE(pressed) << "the jump never cleared the cell";
    EXPECT_TRUE(offered) << "no \"Place\" over a cell with a small creature in it";
    EXPECT_EQ(gCore->world->getBlock(Coord(x), Coord(feet)).type, soil) << "the block was not placed";
    EXPECT_NEAR(playerPosition().y, feet + 1.0, 0.05) << "the player is not standing on the new block";
    ASSERT_TRUE(alive);
    EXPECT_GE(shovedTo, feet + 1.0) << "the creature was left in the block";
    if (gCore->entitySystem->has(creature)) gCore->entitySystem->removeEntity(creature, 1);
  }
  EXPECT_EQ(log.count("Block overlaps entities!"), 0);
  gCore->settings->set("debug_disable_spawn", false);
  EXPECT_EQ(game->gameErrors(), 0);
}

}  // namespace
}  // namespace tq::test


