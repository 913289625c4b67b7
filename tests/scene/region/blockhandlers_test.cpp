// Block, fluid and fire changes through the pump: what they write, whom they
// tell (lighting, fog, tiles, fluids, fire, the AI's path grid, the mini-map,
// the controller's auto-target) and which of them reach the receivers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/support/event_host.h"
#include "support/capture_logger.h"
#include "tq/controllers/aicontroller.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// A cell on the corner of four sub-chunks: its left and lower neighbours lie
// in sub-chunks of their own, so their dirty marks show.
constexpr int kX = 256 + 32;
constexpr int kY = 256 + 48;
constexpr int kSubX = 2;
constexpr int kSubY = 3;

class BlockHandlers : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("stone");
    blocks.simple("grass", R"("is_cover": true)");
    blocks.simple("wstone");
    blocks.fg("stone").fg("grass").wall("wstone");
    installWorld();

    Renderer& renderer = *gCore->renderer;
    const bool fogTableExisted = FowManager::sFowChunks != nullptr;
    FowManager::createChunks();
    renderer.mOwnsFowChunks = !fogTableExisted;
    renderer.createLightingManagers();
    renderer.createFowManager();
    pump.setSystems({&receiver});
    settle();
  }

  // Every mark and wake cleared, every sub-chunk of fluid and fire asleep,
  // the follow-ups dropped.
  void settle() {
    postedText();
    for (std::uint8_t& d : gWorldChunks[1 * WorldHeight + 1]->dirty) d = 0;
    for (LightSubChunk& s : lighting().subChunks) s.dirty = false;
    for (std::uint8_t& d : fog().dirty) d = 0;
    for (int s = 0; s < 256; ++s) {
      if (auto* data = fluids().getChunk(0, 0).getSubChunk(s % 16, s / 16)) data->asleep = true;
      if (auto* data = fires().getChunk(0, 0).getSubChunk(s % 16, s / 16)) data->asleep = true;
    }
    gCore->aiController->mChangedCells.clear();
    host.calls.clear();
    receiver.kinds.clear();
  }

  LightChunk& lighting() { return *gCore->renderer->mLightingManager->getChunk(0, 0); }
  FowChunk& fog() { return *gCore->renderer->mFowManager->getChunk(0, 0); }
  FluidManager& fluids() { return *gCore->fluidManager; }
  FireManager& fires() { return *gCore->fireManager; }

  bool tileDirty(int sx, int sy) { return gWorldChunks[1 * WorldHeight + 1]->dirty[sy * 16 + sx] != 0; }
  bool lightDirty() { return lighting().subChunks[kSubY * 16 + kSubX].dirty; }
  bool fogDirty() { return fog().dirty[kSubY * 16 + kSubX] != 0; }
  bool fluidAwake() { return !fluids().getChunk(0, 0).getSubChunk(kSubX, kSubY)->asleep; }
  bool fireAwake() { return !fires().getChunk(0, 0).getSubChunk(kSubX, kSubY)->asleep; }
  std::size_t aiChanges() { return gCore->aiController->mChangedCells.size(); }

  void useController() {
    InputManager& input = *gCore->inputManager;
    input.mJoysticksEnabled = input.mControllerAttached = input.mControllerActive = true;
    gCore->controllerMode = true;
  }

  static EvSetBlock setBlock(std::uint16_t type, bool wall = false, std::uint32_t data = 0) {
    EvSetBlock ev;
    ev.type = type;
    ev.data = data;
    ev.x = kX;
    ev.y = kY;
    ev.wall = wall;
    return ev;
  }
  static EvClearBlock clearBlock(bool wall = false) {
    EvClearBlock ev;
    ev.x = kX;
    ev.y = kY;
    ev.wall = wall;
    return ev;
  }

  KindRecorder receiver;
};

// ---- SetBlock ----

TEST_F(BlockHandlers, SetBlockWritesTheCellAndTellsEveryoneOfTheChange) {
  // Flip, locked and variant 5 in the packed form.
  const std::uint32_t data = (1u << 31) | (1u << 29) | (5u << 24);
  handle(setBlock(blocks.id("stone"), false, data));

  const Block cell = world->getBlock(kX, kY);
  EXPECT_EQ(cell.type, blocks.id("stone"));
  EXPECT_TRUE(cell.flipH);
  EXPECT_TRUE(cell.locked);
  EXPECT_EQ(cell.variant, 5);
  EXPECT_TRUE(lightDirty());
  EXPECT_TRUE(tileDirty(kSubX - 1, kSubY));
  EXPECT_TRUE(tileDirty(kSubX, kSubY - 1));
  EXPECT_FALSE(fogDirty());
  EXPECT_TRUE(fluidAwake());
  EXPECT_TRUE(fireAwake());
  ASSERT_EQ(aiChanges(), 1u);
  EXPECT_FALSE(gCore->aiController->mChangedCells[0].byObject);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"updateBlockEmitter 288 304", "queueMinimapCell 288 304"}));
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_SET_BLOCK}));

  // A block set into the cell puts its fire out in the next pass.
  const std::vector<EvSetFire> fires = posted<EvSetFire>();
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_FALSE(fires[0].fire);
  EXPECT_EQ(fires[0].what, InvalidID);
  EXPECT_EQ(fires[0].x, static_cast<std::uint32_t>(kX));
  EXPECT_EQ(fires[0].y, static_cast<std::uint32_t>(kY));
}

TEST_F(BlockHandlers, SetBlockOfTheSameBlockOnlyPutsTheFireOut) {
  handle(setBlock(blocks.id("stone")));
  posted<EvSetFire>();
  settle();
  handle(setBlock(blocks.id("stone")));
  EXPECT_FALSE(lightDirty());
  EXPECT_FALSE(tileDirty(kSubX - 1, kSubY));
  EXPECT_FALSE(fluidAwake());
  EXPECT_FALSE(fireAwake());
  EXPECT_EQ(aiChanges(), 0u);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"updateBlockEmitter 288 304"}));
  EXPECT_EQ(posted<EvSetFire>().size(), 1u);
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_SET_BLOCK}));
}

TEST_F(BlockHandlers, CoverGrownIntoAnEmptyCellLeavesTheLightAlone) {
  struct Case {
    const char* what;
    const char* before;  // "" for air
    const char* after;
    bool lit;
  };
  const Case cases[] = {
      {"grass into air", "", "grass", false},
      {"stone into air", "", "stone", true},
      {"grass over stone", "stone", "grass", true},
  };
  for (const Case& c : cases) {
    world->setBlock(kX, kY, Block(*c.before ? blocks.id(c.before) : 0));
    settle();
    handle(setBlock(blocks.id(c.after)));
    EXPECT_EQ(lightDirty(), c.lit) << c.what;
    EXPECT_TRUE(tileDirty(kSubX - 1, kSubY)) << c.what;
  }
}

TEST_F(BlockHandlers, WallChangesNeverReachFluidsTheAIOrTheEmitters) {
  handle(setBlock(blocks.wallId("wstone"), true));
  EXPECT_EQ(world->getBackgroundBlock(kX, kY).type, blocks.wallId("wstone"));
  EXPECT_EQ(world->getBlock(kX, kY).type, 0);
  EXPECT_TRUE(lightDirty());
  EXPECT_TRUE(tileDirty(kSubX - 1, kSubY));
  EXPECT_FALSE(fluidAwake());
  EXPECT_TRUE(fireAwake());
  EXPECT_EQ(aiChanges(), 0u);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"queueMinimapCell 288 304"}));

  settle();
  handle(clearBlock(true));
  EXPECT_EQ(world->getBackgroundBlock(kX, kY).type, 0);
  EXPECT_TRUE(lightDirty());
  EXPECT_FALSE(fogDirty());
  EXPECT_FALSE(fluidAwake());
  EXPECT_TRUE(fireAwake());
  EXPECT_EQ(aiChanges(), 0u);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"queueMinimapCell 288 304"}));
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_CLEAR_BLOCK}));
}

TEST_F(BlockHandlers, SetBlockOutsideTheLiveChunkTellsNobodyButTheReceivers) {
  for (const std::uint32_t x : {100u, 600u, 5000u}) {
    EvSetBlock ev = setBlock(blocks.id("stone"));
    ev.x = x;
    handle(ev);
    EXPECT_TRUE(postedText().empty()) << x;
  }
  EXPECT_EQ(aiChanges(), 0u);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>(3, EV_SET_BLOCK)));
}

// ---- ClearBlock ----

TEST_F(BlockHandlers, ClearBlockEmptiesTheCellAndTellsEveryone) {
  world->setBlock(kX, kY, Block(blocks.id("stone")));
  settle();
  handle(clearBlock());
  EXPECT_EQ(world->getBlock(kX, kY).type, 0);
  EXPECT_TRUE(tileDirty(kSubX - 1, kSubY));
  EXPECT_TRUE(tileDirty(kSubX, kSubY - 1));
  EXPECT_TRUE(lightDirty());
  EXPECT_TRUE(fogDirty());
  EXPECT_TRUE(fluidAwake());
  EXPECT_TRUE(fireAwake());
  EXPECT_EQ(aiChanges(), 1u);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"queueMinimapCell 288 304"}));
  EXPECT_TRUE(postedText().empty());
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_CLEAR_BLOCK}));

  // An empty cell marks nothing but is still told of.
  settle();
  handle(clearBlock());
  EXPECT_FALSE(tileDirty(kSubX, kSubY));
  EXPECT_FALSE(tileDirty(kSubX - 1, kSubY));
  EXPECT_FALSE(lightDirty());
  EXPECT_FALSE(fogDirty());
  EXPECT_FALSE(fluidAwake());
  EXPECT_EQ(aiChanges(), 0u);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_CLEAR_BLOCK}));
}

TEST_F(BlockHandlers, ClearBlockOutsideTheWorldIsDropped) {
  for (const auto& [x, y] : {std::pair{768u, 300u}, std::pair{300u, 768u}, std::pair{0xFFFFFFFFu, 300u}}) {
    EvClearBlock ev = clearBlock();
    ev.x = x;
    ev.y = y;
    handle(ev);
  }
  EXPECT_TRUE(receiver.kinds.empty());
  // Inside the world's frame but outside the live chunk: nothing there, told.
  EvClearBlock ring = clearBlock();
  ring.x = 100;
  handle(ring);
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_CLEAR_BLOCK}));
  EXPECT_TRUE(host.calls.empty());
}

// The controller's aim lock follows changes of its own cell.
TEST_F(BlockHandlers, TheControllersLockIsRetargetedWhenItsCellChanges) {
  struct Case {
    const char* what;
    bool controller;
    int state;
    bool held;        // a placement lock (set) or a block lock (clear)
    bool background;  // the block lock's layer
    sf::Vector2i cell;
    bool retargeted;
  };
  const sf::Vector2i here(kX, kY);
  const Case placing[] = {
      {"placing", true, 6, true, false, here, true},
      {"no controller", false, 6, true, false, here, false},
      {"an attachment lock", true, 6, false, false, here, false},
      {"another cell", true, 6, true, false, {kX + 1, kY}, false},
      {"block state", true, 2, true, false, here, false},
  };
  for (const Case& c : placing) {
    if (c.controller) useController();
    host.state.mAimLock = AimLock();
    host.state.mAimLock.state = c.state;
    host.state.mAimLock.placeLocked = c.held;
    host.state.mAimLock.attachLocked = !c.held;
    host.state.mAimLock.cell = c.cell;
    world->setBlock(kX, kY, Block());
    host.calls.clear();
    handle(setBlock(blocks.id("stone")));
    const bool retargeted = !host.calls.empty() && host.calls.back() == "retargetPlace";
    EXPECT_EQ(retargeted, c.retargeted) << "set " << c.what;
    gCore->inputManager->mControllerActive = false;
    gCore->controllerMode = false;
  }

  const Case mining[] = {
      {"block lock", true, 2, true, false, here, true},
      {"no controller", false, 2, true, false, here, false},
      {"no block held", true, 2, false, false, here, false},
      {"lock in the other layer", true, 2, true, true, here, false},
      {"another cell", true, 2, true, false, {kX, kY + 1}, false},
      {"placing state", true, 6, true, false, here, false},
  };
  for (const Case& c : mining) {
    if (c.controller) useController();
    host.state.mAimLock = AimLock();
    host.state.mAimLock.state = c.state;
    host.state.mAimLock.lockedBlock = c.held;
    host.state.mAimLock.background = c.background;
    host.state.mAimLock.cell = c.cell;
    world->setBlock(kX, kY, Block(blocks.id("stone")));
    host.calls.clear();
    handle(clearBlock());
    const bool retargeted = !host.calls.empty() && host.calls.back() == "retargetBlock";
    EXPECT_EQ(retargeted, c.retargeted) << "clear " << c.what;
    gCore->inputManager->mControllerActive = false;
    gCore->controllerMode = false;
  }
}

// ---- SetWater ----

TEST_F(BlockHandlers, SetWaterFillsTheCellAndWakesItsSubChunk) {
  EvSetWater water;
  water.x = kX + 1;
  water.y = kY + 2;
  water.amount = 5;
  water.source = true;
  water.type = static_cast<Fluid>(2);
  handle(water);
  const FluidCell& cell = fluids().getCell(kX + 1, kY + 2);
  EXPECT_EQ(cell.amount, 5);
  EXPECT_EQ(cell.nextAmount, 5);
  EXPECT_EQ(cell.lastAmount, 5);
  EXPECT_TRUE(cell.isSource);
  EXPECT_EQ(cell.type, 2);
  EXPECT_EQ(cell.drainCountdown, 4);
  EXPECT_TRUE(fluidAwake());
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_SET_WATER}));
}

TEST_F(BlockHandlers, SetWaterMakesSubChunksOnlyForWater) {
  fluids().mFluidArray.create(0, 0);  // a chunk without sub-chunks
  EvSetWater water;
  water.x = kX;
  water.y = kY;
  water.amount = 0;
  handle(water);
  EXPECT_FALSE(fluids().getChunk(0, 0).hasSubChunk(kSubX, kSubY));
  water.amount = 3;
  handle(water);
  ASSERT_TRUE(fluids().getChunk(0, 0).hasSubChunk(kSubX, kSubY));
  EXPECT_EQ(fluids().getCell(kX, kY).amount, 3);
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>(2, EV_SET_WATER)));
}

TEST_F(BlockHandlers, SetWaterOutsideTheCentreOrWithoutAChunkIsIgnoredButTold) {
  EvSetWater water;
  water.amount = 7;
  for (const auto& [x, y] : {std::pair{100u, 300u}, std::pair{300u, 600u}, std::pair{0xFFFFFFFFu, 300u}}) {
    water.x = x;
    water.y = y;
    handle(water);
  }
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>(3, EV_SET_WATER)));

  fluids().mFluidArray = ChunkArray<FluidChunk>(1, 1);  // no chunk at all
  LogCapture log;
  water.x = kX;
  water.y = kY;
  handle(water);
  EXPECT_TRUE(log.contains("No fluid chunk at 0,0"));
  EXPECT_EQ(receiver.kinds.size(), 4u);
}

// ---- SetFire ----

TEST_F(BlockHandlers, SetFireLightsAndPutsOutOnlyCellsThatBurn) {
  FireSubChunkData& data = *fires().getChunk(0, 0).getSubChunk(kSubX, kSubY);
  FireCell& cell = data.cells[FireChunk::cellIndex(kX % 256, kY % 256)];
  cell.flammable = true;
  cell.blockHealth = 4.0f;
  cell.burnTime = 2.0f;
  EvSetFire fire;
  fire.what = EntityID(9);
  fire.x = kX;
  fire.y = kY;
  fire.fire = true;
  handle(fire);
  EXPECT_EQ(cell.fire, 7);
  EXPECT_EQ(cell.nextFire, 7);
  EXPECT_EQ(cell.burnTime, 0.0f);
  EXPECT_EQ(cell.blockHealth, 4.0f);  // burns for its block's whole health
  EXPECT_EQ(cell.cause, EntityID(9));
  EXPECT_TRUE(fireAwake());

  // A block set into the burning cell puts it out in the following pass.
  handle(setBlock(blocks.id("stone")));
  EXPECT_EQ(cell.fire, 7);
  pass();
  EXPECT_EQ(cell.fire, 0);
  EXPECT_EQ(cell.nextFire, 0);
  EXPECT_EQ(cell.cause, InvalidID);

  // A cell that cannot burn stays as it is, and is still told of.
  settle();
  cell.flammable = false;
  handle(fire);
  EXPECT_EQ(cell.fire, 0);
  EXPECT_FALSE(fireAwake());
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_SET_FIRE}));
}

TEST_F(BlockHandlers, SetFireMakesSubChunksOnlyToLightAndIsDroppedWhilePaused) {
  fires().mFireArray.create(0, 0);
  EvSetFire fire;
  fire.x = kX;
  fire.y = kY;
  fire.fire = false;
  handle(fire);
  EXPECT_FALSE(fires().getChunk(0, 0).hasSubChunk(kSubX, kSubY));
  fire.fire = true;
  handle(fire);
  EXPECT_TRUE(fires().getChunk(0, 0).hasSubChunk(kSubX, kSubY));
  fire.x = 100;  // outside the centre
  handle(fire);
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>(3, EV_SET_FIRE)));

  host.state.mFluidsAndFirePaused = true;
  receiver.kinds.clear();
  fire.x = kX;
  fires().mFireArray.create(0, 0);
  handle(fire);
  EXPECT_FALSE(fires().getChunk(0, 0).hasSubChunk(kSubX, kSubY));
  EXPECT_TRUE(receiver.kinds.empty());

  // Without a fire chunk nothing happens and nothing is said.
  host.state.mFluidsAndFirePaused = false;
  fires().mFireArray = ChunkArray<FireChunk>(1, 1);
  LogCapture log;
  handle(fire);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(receiver.kinds, (std::vector<EventType>{EV_SET_FIRE}));
}

}  // namespace
}  // namespace tq::test
