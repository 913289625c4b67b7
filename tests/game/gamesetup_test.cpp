// A game's set-up over the built default package: a new game of every mode
// planned or built from its seed and saved for the first time, the same seed
// giving the same game, a resumed game whose player died, the application
// state a new game touches, the character change, and the kit a new player
// is handed (its events in order, the test kit, the starting items and the
// records that give nothing).

#include <gtest/gtest.h>

#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/support/region_fixture.h"
#include "plan.h"
#include "support/capture_logger.h"
#include "support/posted_events.h"
#include "game/planner/planner_package.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/zipfile.h"
#include "tq/common/log.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/game.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/test/testgenerator.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/overworld/overworld.h"

namespace tq::test {
namespace {

// New and resumed games over the default package, saved into the test's
// user folder.
class GameSetup : public PlannerOverPackage {
 protected:
  void SetUp() override {
    PlannerOverPackage::SetUp();
  }

  static GameSeed Seed(GameMode mode, std::uint32_t number, int freeplayType = 4) {
    GameSeed seed;
    seed.number = number;
    seed.mode = mode;
    seed.character = 100;
    seed.freeplayRegionType = freeplayType;
    return seed;
  }

  static void SetSetting(const char* key, bool value) { gCore->settings->set(key, value); }

  static std::vector<std::string> SpecTexts(Game& game) {
    PlannedGame planned;
    planned.regions = std::move(game.mRegions);
    std::vector<std::string> texts = velmora::plan::RegionSpecTexts(planned);
    game.mRegions = std::move(planned.regions);
    return texts;
  }

  static Json::Value Header(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadZipEntry(path, "save.json", text));
    Json::Value root;
    EXPECT_TRUE(Json::Reader().parse(text, root));
    return root;
  }

  std::filesystem::path planPage() const { return folder / "debug" / "game.html"; }
};

TEST_F(GameSetup, ANewGameOfEveryModeIsBuiltWithItsGeneratorsAndSavedOnce) {
  struct Case {
    const char* what;
    GameSeed seed;
    std::size_t regions;  // 0: a planned game's count
    RegionType type;      // of every region when regions is given
    const char* plan;     // null: a planned name
    bool planLine;        // "Plan: " is logged
  };
  const Case cases[] = {
      {"beta", Seed(GameMode::Beta, 5), 0, RegionType::Invalid, nullptr, true},
      {"test", Seed(GameMode::Test, 1234), 0, RegionType::Invalid, "test", false},
      {"edit", Seed(GameMode::Edit, 77), 3, RegionType::Test, "None", false},
      {"free town", Seed(GameMode::Freeplay, 8, 3), 1, RegionType::Town, "None", false},
      {"free forest", Seed(GameMode::Freeplay, 9, 4), 1, RegionType::ForestNew, "None", false},
      {"free mountain", Seed(GameMode::Freeplay, 10, 5), 1, RegionType::Mountain, "None", false},
      {"free build", Seed(GameMode::Freeplay, 11, 27), 1, RegionType::FreebuildEmpty, "None", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    LogCapture log;
    game.prepareNewGame(c.seed);
    game.setupGame();
    EXPECT_TRUE(game.hasSetupGame());

    EXPECT_TRUE(log.contains(std::string("Game: ") + GameModeName(c.seed.mode)));
    EXPECT_TRUE(log.contains("Seed: " + c.seed.toString()));
    EXPECT_EQ(log.contains("Plan: "), c.planLine);
    if (c.plan != nullptr) {
      EXPECT_EQ(game.mPlanName, c.plan);
    } else {
      EXPECT_NE(game.mPlanName, "None");
      EXPECT_TRUE(log.contains("Plan: " + game.mPlanName));
    }
    if (c.regions != 0) {
      ASSERT_EQ(game.mRegions.size(), c.regions);
      for (const Region& region : game.mRegions) EXPECT_EQ(region.type, c.type);
      EXPECT_EQ(game.mCurrentRegionIndex, 0);
    } else {
      EXPECT_GT(game.mRegions.size(), 1u);
    }
    for (std::size_t k = 0; k < game.mRegions.size(); ++k) {
      EXPECT_EQ(game.mRegions[k].i, static_cast<int>(k));
      EXPECT_NE(game.mRegions[k].generator, nullptr);
    }
    const float hours = game.mGameProperties.worldTime / 3600.0f;
    EXPECT_GE(hours, 6.0f);
    EXPECT_LT(hours, 9.0f);
    // Planned games get a world map, which the core points to.
    const bool planned = c.seed.mode == GameMode::Beta || c.seed.mode == GameMode::Test;
    EXPECT_EQ(game.mOverworld != nullptr, planned);
    EXPECT_EQ(gCore->overworld, game.mOverworld.get());

    // The first save: the header lists every region of the game.
    ASSERT_TRUE(game.mSaveFileExists);
    EXPECT_EQ(std::filesystem::path(game.mSavePath).parent_path().filename(), "saves");
    const Json::Value header = Header(game.mSavePath);
    EXPECT_EQ(header["name"].asString(), game.mName);
    EXPECT_EQ(header["plan"].asString(), game.mPlanName);
    EXPECT_EQ(header["numRegions"].asUInt(), game.mRegions.size());
    EXPECT_EQ(header.isMember("overworld"), planned);
    if (planned) {
      EXPECT_EQ(header["overworld"]["regionCount"].asUInt(), game.mRegions.size());
    }
  }
}

TEST_F(GameSetup, TheNameShowsTheSeedNumberWithAtLeastFourDigits) {
  const std::pair<std::uint32_t, const char*> names[] = {
      {42, "World 0042"}, {1234567, "World 1234567"}, {0, "World 0000"}, {4294967295u, "World 4294967295"}};
  for (const auto& [number, name] : names) {
    Game game;
    game.mGameProperties.seed = Seed(GameMode::Edit, number);
    game.newGame();
    EXPECT_EQ(game.mName, name);
  }
}

TEST_F(GameSetup, OneSeedGivesOneGame) {
  for (const GameMode mode : {GameMode::Test, GameMode::Edit, GameMode::Freeplay}) {
    SCOPED_TRACE(GameModeName(mode));
    Game first;
    first.mGameProperties.seed = Seed(mode, 31337);
    first.newGame();
    Game second;
    second.mGameProperties.seed = Seed(mode, 31337);
    second.newGame();
    EXPECT_EQ(first.mGameProperties.worldTime, second.mGameProperties.worldTime);
    EXPECT_EQ(first.mPlanName, second.mPlanName);
    EXPECT_EQ(first.mCurrentRegionIndex, second.mCurrentRegionIndex);
    EXPECT_EQ(SpecTexts(first), SpecTexts(second));
    // The same map is chosen.
    ASSERT_EQ(first.mOverworld != nullptr, mode == GameMode::Test);
    if (first.mOverworld != nullptr) {
      ASSERT_NE(second.mOverworld, nullptr);
      Dictionary a;
      Dictionary b;
      first.mOverworld->save(a);
      second.mOverworld->save(b);
      EXPECT_EQ(*a.value(), *b.value());
    }

    Game other;
    other.mGameProperties.seed = Seed(mode, 31338);
    other.newGame();
    EXPECT_NE(SpecTexts(first), SpecTexts(other));
  }
}

TEST_F(GameSetup, AnUnknownModeIsNamedWarnedAndStoppedByThePlanner) {
  Game game;
  game.mGameProperties.seed = Seed(static_cast<GameMode>(7), 3);
  LogCapture log;
  bool threw = false;
  gFatalRaised = false;
  try {
    game.newGame();
  } catch (const std::runtime_error&) {
    threw = true;
  }
  gFatalRaised = false;
  EXPECT_TRUE(threw);
  EXPECT_TRUE(log.contains("Game: Unknown"));
  EXPECT_TRUE(log.contains("Unsupported game mode Unknown"));
  EXPECT_TRUE(log.contains("Check failed: ("));
}

TEST_F(GameSetup, TheDebugPlanPageIsWrittenForPlannedGamesOnly) {
  SetSetting("debug_mode", true);
  for (const GameMode mode : {GameMode::Beta, GameMode::Test, GameMode::Edit, GameMode::Freeplay}) {
    SCOPED_TRACE(GameModeName(mode));
    std::filesystem::remove(planPage());
    Game game;
    game.mGameProperties.seed = Seed(mode, 12);
    game.newGame();
    const bool planned = mode == GameMode::Beta || mode == GameMode::Test;
    ASSERT_EQ(std::filesystem::exists(planPage()), planned);
  }
  SetSetting("debug_mode", false);
  std::filesystem::remove(planPage());
  Game game;
  game.mGameProperties.seed = Seed(GameMode::Test, 12);
  game.newGame();
  EXPECT_FALSE(std::filesystem::exists(planPage()));
}

TEST_F(GameSetup, ANewGameCountsItselfAndMarksTheNewUnlocksAsSeen) {
  AppState& state = gCore->appState;
  state.gamesStarted = 4;
  state.featureUnlocks[3] = 1;
  state.featureUnlocks[4] = 2;
  state.featureUnlocks[5] = 0;
  state.characterUnlocks[100] = 1;
  state.characterUnlocks[101] = 1;
  std::filesystem::remove(gCore->appStatePath());

  Game game;
  game.prepareNewGame(Seed(GameMode::Edit, 6));
  EXPECT_EQ(state.gamesStarted, 5);
  EXPECT_EQ(state.featureUnlocks[3], 2);
  EXPECT_EQ(state.featureUnlocks[4], 2);
  EXPECT_EQ(state.featureUnlocks[5], 0);
  EXPECT_EQ(state.characterUnlocks[100], 2);  // the seed's character
  EXPECT_EQ(state.characterUnlocks[101], 1);
  EXPECT_TRUE(std::filesystem::exists(gCore->appStatePath()));
  EXPECT_FALSE(game.mLoadExistingSave);
  EXPECT_EQ(game.mGameProperties.seed, Seed(GameMode::Edit, 6));
}

TEST_F(GameSetup, AResumedGameWhosePlayerDiedStartsAtItsLastSafeRegionWithoutWritingTheSave) {
  std::string path;
  {
    Game game;
    game.prepareNewGame(Seed(GameMode::Test, 2024));
    game.setupGame();
    ASSERT_GT(game.mRegions.size(), 2u);
    game.mGameProperties.playerAlive = false;
    game.mGameProperties.lastVisitedSafeRegion = 2;
    game.saveGame();
    path = game.mSavePath;
  }
  std::ifstream before(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

  Game game;
  LogCapture log;
  SaveFileEntry entry;
  entry.path = path;
  entry.label = "2024.sav";
  game.prepareLoadGame(entry);
  game.setupGame();
  EXPECT_TRUE(log.contains("Loading game: 2024.sav"));
  EXPECT_TRUE(game.hasSetupGame());
  EXPECT_TRUE(game.mLoadExistingSave);
  EXPECT_EQ(game.mSavePath, path);
  EXPECT_EQ(game.mName, "World 2024");
  EXPECT_EQ(game.mPlanName, "test");
  EXPECT_FALSE(game.mGameProperties.playerAlive);
  EXPECT_EQ(game.mCurrentRegionIndex, 2);
  for (const Region& region : game.mRegions) EXPECT_NE(region.generator, nullptr);

  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
}

TEST_F(GameSetup, SkippingToTheTestLevelsDeletesTheSaveOnExit) {
  for (const bool skipMenus : {false, true}) {
    SetSetting("debug_skip_menus", skipMenus);
    SetSetting("debug_skip_to_test_levels", true);
    Game game;
    LogCapture log;
    game.prepareNewGame(Seed(GameMode::Edit, 99));
    game.setupGame();
    EXPECT_EQ(game.mDeleteSaveOnExit, skipMenus);
    EXPECT_EQ(log.contains("Delete save on exit is enabled! (debug_skip_to_test_levels exit)"), skipMenus);
  }
}

TEST_F(GameSetup, ChangingTheCharacterKeepsTheIdEvenWithoutSuchACharacter) {
  const std::vector<PlayableCharacter>& characters = gCore->characterManager->characters;
  ASSERT_GE(characters.size(), 2u);
  Game game;
  LogCapture log;
  game.setPlayerCharacter(characters[1].id);
  EXPECT_EQ(game.mGameProperties.seed.character, characters[1].id);
  EXPECT_TRUE(log.contains("Changed player character to " + characters[1].name));

  log.clear();
  game.setPlayerCharacter(31000);
  EXPECT_EQ(game.mGameProperties.seed.character, 31000);
  EXPECT_TRUE(log.contains("Changed player character to " + characters[0].name));
}

// ---- the new player's kit ----

// What one give event handed over.
struct GivenItem {
  std::string item;  // the item type, or "block <id>" / "wall <id>"
  int count;
  std::string name;
};

class NewPlayerKit : public GameRegionTest {
 protected:
  EntityID player() { return scene().mEventState.mPlayerEntity; }

  // Enters the fresh region (which hands over a kit of its own), forgets
  // what it posted, then equips the player again and reads back what that
  // posted: the give events in order, and whether the last event is the one
  // inventory change.
  std::vector<GivenItem> equip(GameMode mode) {
    game().mGameProperties.seed.number = 42;
    game().mGameProperties.seed.mode = mode;
    game().mGameProperties.seed.character = 100;
    if (!regions->inRegion()) enter();
    VisitPostedEvents(scene(), [](int, int, const void*) {});

    game().equipNewPlayer(player());
    std::vector<GivenItem> given;
    int last = -1;
    int changes = 0;
    VisitPostedEvents(scene(), [&](int kind, int delay, const void* record) {
      last = kind;
      EXPECT_EQ(delay, 0);
      if (kind == EvInventoryChanged::kKind) {
        const auto& changed = *static_cast<const EvInventoryChanged*>(record);
        EXPECT_EQ(changed.entity, player());
        EXPECT_EQ(changed.itemIndex, -2);
        ++changes;
      }
      if (kind != EvGiveItem::kKind) return;
      const auto& give = *static_cast<const EvGiveItem*>(record);
      EXPECT_EQ(give.entity, player());
      EXPECT_FALSE(give.wield);
      EXPECT_FALSE(give.wear);
      EXPECT_EQ(give.part, Wearable::Helm);
      Entity& entity = gCore->entitySystem->getEntity(give.itemId);
      const Item& item = entity.get<Item>();
      const std::string type = item.blockType != 0
                                   ? (item.isWall ? "wall " : "block ") + std::to_string(item.blockType)
                                   : GetResourceName(item.itemInfoId);
      given.push_back({type, item.count, entity.name.str()});
    });
    EXPECT_EQ(last, static_cast<int>(EvInventoryChanged::kKind));
    EXPECT_EQ(changes, 1);
    return given;
  }

  static std::vector<std::string> Types(const std::vector<GivenItem>& given) {
    std::vector<std::string> types;
    for (const GivenItem& g : given) types.push_back(g.item);
    return types;
  }

  static RegionWOItem Block(std::uint16_t block, std::uint8_t layer) {
    RegionWOItem record(block);
    record.layer = layer;
    return record;
  }
};

TEST_F(NewPlayerKit, TheStartingItemsFollowTheKitAndRecordsThatMakeNothingAreSkipped) {
  RegionWOItem bucket(GetResourceID("item/bucket"));
  bucket.extraByte = 1;
  bucket.extraByte2 = 2;
  RegionWOItem nothing(GetResourceID("item/arrow"));
  nothing.kind = 0;
  RegionWOItem unknown(GetResourceID("item/arrow"));
  unknown.kind = 7;
  game().mStartingItems = {bucket,        Block(214, 0), Block(64, 1), nothing, unknown,
                           Block(150, 0), Block(0, 0),   RegionWOItem(GetResourceID("item/arrow"), 5)};
  enter();
  // Read as a save of another build would be: 150 is a block this build
  // lacks, 214 another id.
  game().mBlockDatabase.remap = true;
  game().mBlockDatabase.foregroundMap = {{150, 0}, {214, 215}};

  const std::vector<GivenItem> given = equip(GameMode::Beta);
  EXPECT_EQ(Types(given), (std::vector<std::string>{"item/bucket", "block 215", "wall 64", "item/arrow"}));
  EXPECT_EQ(given.back().count, 5);
}

TEST_F(NewPlayerKit, ABucketIsHandedOverWithItsFluid) {
  RegionWOItem full(GetResourceID("item/bucket"));
  full.extraByte = 1;
  full.extraByte2 = 2;
  RegionWOItem empty(GetResourceID("item/bucket"));
  game().mStartingItems = {full, empty};
  enter();
  VisitPostedEvents(scene(), [](int, int, const void*) {});
  game().equipNewPlayer(player());
  const std::vector<EvGiveItem> gives = PostedEvents<EvGiveItem>(scene());
  ASSERT_EQ(gives.size(), 2u);
  const Item& first = gCore->entitySystem->getEntity(gives[0].itemId).get<Item>();
  EXPECT_TRUE(first.isBucket);
  EXPECT_TRUE(first.bucketFull);
  EXPECT_EQ(first.bucketFluid, 2);
  const Item& second = gCore->entitySystem->getEntity(gives[1].itemId).get<Item>();
  EXPECT_TRUE(second.isBucket);
  EXPECT_FALSE(second.bucketFull);
}

TEST_F(NewPlayerKit, ATestGameAddsNineItemsBeforeAndEightAfterTheStartingItems) {
  game().mStartingItems = {RegionWOItem(GetResourceID("item/arrow"), 3)};
  const std::vector<GivenItem> beta = equip(GameMode::Beta);
  ASSERT_EQ(Types(beta), (std::vector<std::string>{"item/arrow"}));

  const std::vector<GivenItem> test = equip(GameMode::Test);
  const std::vector<std::string> expected = {
      "item/crossbow",   "item/crossbow", "item/arrow",         "item/fire_wand",  "item/fire_wand",
      "item/fire_wand",  "item/fire_wand", "item/shield_spider", "item/shield_spider",
      "item/arrow",  // the starting item
      "item/sword", "item/plumed_iron_helmet", "item/sword", "item/plumed_iron_helmet", "item/sword",
      "item/plumed_iron_helmet", "item/sword", "item/plumed_iron_helmet"};
  ASSERT_EQ(Types(test), expected);
  EXPECT_EQ(test[2].count, 64);
  EXPECT_EQ(test[9].count, 3);

  // The same seed names the kit the same way.
  const std::vector<GivenItem> again = equip(GameMode::Test);
  for (std::size_t k = 0; k < test.size(); ++k) EXPECT_EQ(again[k].name, test[k].name) << k;
  // The aspects name the items; the plain ones keep the name they were made with.
  EXPECT_EQ(test[3].name, "Fire wand");
  EXPECT_NE(test[4].name, "Fire wand");
  EXPECT_NE(test[17].name, test[11].name);
}

TEST_F(NewPlayerKit, TheTestKitsItemsCarryTheirAspectsAndAnEnergisedWandTwiceTheCharge) {
  game().mGameProperties.seed.number = 42;
  game().mGameProperties.seed.mode = GameMode::Test;
  game().mGameProperties.seed.character = 100;
  enter();
  VisitPostedEvents(scene(), [](int, int, const void*) {});
  game().equipNewPlayer(player());
  const std::vector<EvGiveItem> gives = PostedEvents<EvGiveItem>(scene());
  ASSERT_EQ(gives.size(), 17u);
  const auto item = [&](std::size_t k) -> const Item& {
    return gCore->entitySystem->getEntity(gives[k].itemId).get<Item>();
  };
  const auto aspects = [&](std::size_t k) {
    std::vector<ItemAspect> list(item(k).aspects.begin(), item(k).aspects.end());
    return list;
  };
  EXPECT_EQ(aspects(0), std::vector<ItemAspect>{ItemAspect::Durable});
  EXPECT_TRUE(aspects(2).empty());
  EXPECT_GT(item(3).energy, 0.0);
  EXPECT_EQ(item(4).energy, 2.0 * item(3).energy);
  EXPECT_EQ(item(5).energy, item(3).energy);
  EXPECT_EQ(aspects(8), std::vector<ItemAspect>{ItemAspect::Ice});
  EXPECT_EQ(aspects(15), (std::vector<ItemAspect>{ItemAspect::Cursed, ItemAspect::Miner, ItemAspect::Sharp}));
  EXPECT_EQ(aspects(16), aspects(15));
}

TEST_F(NewPlayerKit, AFreshRegionPutsTheStartingItemsIntoThePlayersInventory) {
  game().mGameProperties.seed.number = 42;
  game().mGameProperties.seed.mode = GameMode::Beta;
  game().mGameProperties.seed.character = 100;
  game().mStartingItems = {RegionWOItem(GetResourceID("item/compass"), 1)};
  enter();
  for (int frame = 0; frame < 3; ++frame) scene().update(1.0f / 60.0f);
  const Inventory& inventory = gCore->entitySystem->getEntity(player()).get<Inventory>();
  bool found = false;
  for (const ItemSlot& slot : inventory.slots) {
    if (!gCore->entitySystem->has(slot.item)) continue;
    Entity& entity = gCore->entitySystem->getEntity(slot.item);
    if (entity.has<Item>() && entity.get<Item>().itemInfoId == GetResourceID("item/compass")) found = true;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tq::test
