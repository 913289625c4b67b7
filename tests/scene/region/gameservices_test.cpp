// The game's free calls answer through the running game (a FakeGame), the
// test seams still see them, and the game's inventory record round-trips
// over the default package's items.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <thread>
#include <utility>

#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/gameseed.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicsseams.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {
namespace {

int gHookStatistics = 0;

TEST(GameServicesSeam, TheFreeCallsAnswerThroughTheRunningGameAndOnlyWhileItRuns) {
  {
    FakeGame game;
    ASSERT_EQ(gGame, &game);
    game.addRegion(RegionType::Test, 11u, "First");
    game.addRegion(RegionType::Beach, 22u, "Second");
    game.current = 1;
    game.props.seed.character = 132;
    game.props.seed.mode = GameMode::Freeplay;
    game.props.seed.number = 99;
    game.props.seed.addModifier(3);
    game.contract = true;

    const GameState state = CurrentGameState();
    EXPECT_TRUE(state.running);
    EXPECT_EQ(state.playerCharacterId, 132);
    EXPECT_EQ(state.gameMode, GameMode::Freeplay);
    EXPECT_EQ(state.regionType, static_cast<int>(RegionType::Beach));
    EXPECT_EQ(state.regionSeed, 22);
    EXPECT_EQ(state.gameSeed, 99);
    EXPECT_TRUE(CurrentGameSeed().hasModifier(3));
    ASSERT_EQ(CurrentGameRegions().size(), 2u);
    EXPECT_EQ(CurrentGameRegions()[1]->name, "Second");
    EXPECT_TRUE(GameContractFlag());

    // The loading thread still reads the seed of the region it generates.
    int generatingSeed = 0;
    std::thread loader([&] {
      const ScopedGeneratingRegion generating(77);
      generatingSeed = CurrentGameState().regionSeed;
    });
    loader.join();
    EXPECT_EQ(generatingSeed, 77);

    // A watching hook and the game both see a call.
    gHookStatistics = 0;
    SetAddGameStatisticForTests([](GameStatistic) { ++gHookStatistics; });
    AddGameStatistic(GameStatistic::ChestsOpened);
    SetAddGameStatisticForTests(nullptr);
    AddCurseTaken();
    AddPlayerJump();
    IncrementWalkedDistance();
    IncrementWalkedDistance();
    RequestGameSave(2.5);
    SetGameMoonstoneFound(2);
    ClearGameSavingSuppressed();
    MarkCurrentRegionSavedItems(7);
    EraseCurrentRegionSavedItem(8);
    SetGameRegionsChanged();
    EXPECT_EQ(gHookStatistics, 1);
    EXPECT_EQ(game.statistics, std::vector<GameStatistic>{GameStatistic::ChestsOpened});
    EXPECT_EQ(game.cursesTaken, 1);
    EXPECT_EQ(game.jumps, 1);
    EXPECT_DOUBLE_EQ(game.walked, 3.0);
    EXPECT_EQ(game.saveRequests, std::vector<double>{2.5});
    EXPECT_EQ(game.moonstonesFound, std::vector<int>{2});
    EXPECT_EQ(game.savingAllowed, 1);
    EXPECT_EQ(game.markedSavedItems, std::vector<int>{7});
    EXPECT_EQ(game.erasedSavedItems, std::vector<int>{8});
    EXPECT_EQ(game.regionsChanged, 1);
  }
  EXPECT_EQ(gGame, nullptr);
  EXPECT_FALSE(CurrentGameState().running);
  EXPECT_EQ(CurrentGameSeed().number, 0u);
  EXPECT_TRUE(CurrentGameRegions().empty());
  EXPECT_FALSE(GameContractFlag());
}

class FakeGameInventory : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    // Block pictures are cut from the sheet's texture, which a headless core
    // does not make: block items come without one.
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
  }
  void TearDown() override {
    if (gCore != nullptr) gCore->blockSprites = mBlockSprites;
    PhysicsWorldTest::TearDown();
  }
  BlockSpriteManager* mBlockSprites = nullptr;
};

TEST_F(FakeGameInventory, ASavedInventoryIsReadBackIntoItsSlotsThroughSetItemEvents) {
  FakeGame game;
  Entity& owner = makeEntity("owner");
  owner.add(Inventory(4, false));
  const EntityID ownerId = owner.id;
  const std::uint16_t stone = FindForegroundBlockId("STONE");
  ASSERT_NE(stone, 0);
  const EntityID blocks = CreateBlockItem(stone, false);
  entities().getEntity(blocks).get<Item>().count = 40;
  const EntityID gone = CreateBlockItem(stone, false);
  Inventory& inventory = entities().getEntity(ownerId).get<Inventory>();
  inventory.getSlot(1).item = blocks;
  inventory.getSlot(2).item = gone;
  entities().removeEntity(gone, 0);  // not live: saved as no item

  std::ostringstream out(std::ios::binary);
  game.saveInventory(ownerId, out);
  const std::string bytes = out.str();
  // Marker, version 7, twelve zero bytes and the slot count lead.
  ASSERT_GE(bytes.size(), 24u);
  std::uint32_t head[6];
  std::memcpy(head, bytes.data(), sizeof(head));
  EXPECT_EQ(head[0], kStreamMarker);
  EXPECT_EQ(head[1], 7u);
  EXPECT_EQ(head[2] | head[3] | head[4], 0u);
  EXPECT_EQ(head[5], 4u);

  EventStreamer streamer;
  std::istringstream in(bytes, std::ios::binary);
  const std::map<int, EntityID> items = game.loadInventory(ownerId, in, streamer);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items.count(1), 1u);
  const Item& copy = entities().getEntity(items.at(1)).get<Item>();
  EXPECT_EQ(copy.blockType, stone);
  EXPECT_FALSE(copy.isWall);
  EXPECT_EQ(copy.count, 40);
  const std::vector<EvSetItem> sets = PostedEvents<EvSetItem>(streamer);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].entity, ownerId);
  EXPECT_EQ(sets[0].itemId, items.at(1));
  EXPECT_EQ(sets[0].index, 1);
}

}  // namespace
}  // namespace tq::test
