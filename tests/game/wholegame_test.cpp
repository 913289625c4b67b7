// A whole game over the built default package, headless and frame by frame:
// a test seed's planned game set up and saved into the user folder, its
// start region generated on the loading thread, the player walking through
// doors from region to region (back into one already visited), the window
// closed in the game, and the same save resumed in a new game object that
// carries on through one more door; every place the player keeps an item,
// through a door and a resumed save; and a planned game whose start region's
// door is locked by its plan, kept locked through a save until its key is put
// in. Region types whose generators are still to come are made as flat test
// regions.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <json/json.h>

#include "game/support/region_fixture.h"
#include "scene/support/mouse_button_event.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/zipfile.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/test/testgenerator.h"
#include "tq/gui/gui.h"
#include "tq/gui/menu.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

constexpr float kTick = 1.0f / 60.0f;

// One walk through a door: the door's index in the region the player is in,
// where the plan says it leads, and whether that region is new (generated)
// or was saved on an earlier visit.
struct Walk {
  int door;
  int toRegion;
  int toDoor;
  bool generated;
};

class WholeGame : public GameRegionTest {
 protected:
  // A new test game of seed 1234 set up (not yet running); the path of its save.
  std::string startTestGame() {
    GameSeed seed;
    seed.number = 1234;
    seed.mode = GameMode::Test;
    seed.character = 100;
    game().prepareNewGame(seed);
    game().setupGame();
    return game().mSavePath;
  }

  WholeGame() {
    gameTimings.clock = [this] { return seconds; };
    gameTimings.loadingHoldSeconds = 0.05;
    gameTimings.loaderPollSeconds = 0.001;
    gameTimings.saverPollSeconds = 0.001;
  }

  void SetUp() override {
    GameRegionTest::SetUp();
    if (IsSkipped()) return;
    freshGameObject();
  }

  void TearDown() override {
    endProgram();
    GameRegionTest::TearDown();
  }

  // A game object as the program makes it at start-up, without regions.
  void freshGameObject() {
    regions.reset();
    regions = std::make_unique<GameRegions>(gameTimings);
    ASSERT_TRUE(game().start());
    game().setActive(true);
  }

  // What the end of the process does to a game left in a region: nothing
  // of it stays in the core for the next game object.
  void endProgram() {
    if (!regions) return;
    game().stopLoadingThread();  // a load cut short by a failure ends first
    game().mRegionScene->dropDelayedActions();
    game().mRegionScene->shutdown();
    regions.reset();
  }

  // A key pressed and let go as the window gives it, a frame after each.
  // The saving indicator holds the keys back until the frame loop's core
  // update has run it down.
  void pressKey(sf::Keyboard::Key code) {
    gCore->savingIndicatorTime = 0.0f;
    sf::Event key{};
    key.key.code = code;
    for (const sf::Event::EventType type : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
      key.type = type;
      game().handleEvent(key);
      frame();
    }
  }

  // One frame of the frame loop; the loader gets a moment while it works.
  // A frame the region ran through unpaused counts as one played.
  void frame() {
    const bool running = game().sceneState() == GameSceneState::Running;
    game().update(kTick);
    if (running && game().sceneState() == GameSceneState::Running && !scene().mGamePaused) ++playedFrames;
    seconds += kTick;
    if (game().sceneState() == GameSceneState::WaitForLoader) {
      sawLoader = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Quit To Menu as its button does: the game ends once its save is written.
  void quitToMenu() {
    scene().respawnPlayer(ExitState(ExitType::QuitToMenu), true);
    for (int i = 0; i < 600 && game().sceneState() != GameSceneState::Finished; ++i) frame();
    ASSERT_EQ(game().sceneState(), GameSceneState::Finished) << "Quit To Menu did not end the game";
  }

  // The program ended and started again, and the save loaded as Continue
  // loads it.
  void restartAndLoad(const std::string& path) {
    ASSERT_TRUE(game().shutdown());
    endProgram();
    loadSave(path);
  }

  // A fresh start of the program loading the save as Continue does.
  void loadSave(const std::string& path) {
    freshGameObject();
    SaveFileEntry entry;
    entry.path = path;
    entry.label = "1234.sav";
    game().prepareLoadGame(entry);
    game().setupGame();
  }

  bool runUntilRunning(int frames = 3000) {
    for (int i = 0; i < frames && game().sceneState() != GameSceneState::Running; ++i) frame();
    return game().sceneState() == GameSceneState::Running;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  EntityID player() { return scene().mEventState.mPlayerEntity; }
  Entity& entity(EntityID id) { return gCore->entitySystem->getEntity(id); }

  // The player uses the object, as the use key does.
  void use(EntityID what) {
    EvActivateWorldObject activate;
    activate.who = player();
    activate.what = what;
    scene().stream(activate);
  }

  // A story scene's pages turned until it ends, as the player's presses do.
  void skipCutscene() {
    for (int i = 0; i < 3000 && scene().mInCutscene; ++i) {
      if (i % 20 == 0) scene().performInputAction(IA_MENU_CONFIRM, false);
      frame();
    }
    ASSERT_FALSE(scene().mInCutscene) << "the cutscene did not end";
  }

  // The region's door of that index; null when it has none.
  Interactive* door(int index) {
    for (Interactive& interactive : gCore->entitySystem->getComponentArray<Interactive>()) {
      if (interactive.entityId == InvalidID || interactive.marked) continue;
      if (interactive.kind == static_cast<int>(InteractiveType::IDoor) && interactive.doorIndex == index) {
        return &interactive;
      }
    }
    return nullptr;
  }

  // The player uses the door, and the game takes the way it leads to the
  // next region's first running frames; the player carries the same.
  void walkThrough(const Walk& walk) {
    const int from = game().mCurrentRegion->i;
    const int startedAt = game().currentRegionIndex();
    frames(30);  // settled on the ground, the arrival's save written
    Interactive* used = door(walk.door);
    ASSERT_NE(used, nullptr);
    ASSERT_EQ(used->toRegion, walk.toRegion);
    ASSERT_EQ(used->toRegionDoor, walk.toDoor);
    const std::map<std::string, int> kit = carried();
    EvActivateWorldObject use;
    use.who = player();
    use.what = used->entityId;
    scene().stream(use);
    LogCapture log;
    int left = 0;
    while (game().sceneState() == GameSceneState::Running && left < 600) {
      frame();
      ++left;
    }
    ASSERT_NE(game().sceneState(), GameSceneState::Running) << "the door was not taken";
    EXPECT_GT(left, 1) << "the iris closes before the region is left";
    ASSERT_TRUE(runUntilRunning());

    EXPECT_EQ(game().mCurrentRegion->i, walk.toRegion);
    EXPECT_EQ(game().state().currentRegion, walk.toRegion);
    EXPECT_EQ(game().state().regionSeed, static_cast<int>(game().mCurrentRegion->seed));
    // The game's own index stays where it started or resumed: a respawn at
    // the start goes there.
    EXPECT_EQ(game().currentRegionIndex(), startedAt);
    EXPECT_EQ(log.contains("Generating world..."), walk.generated);
    EXPECT_EQ(log.contains("Loading world"), !walk.generated);
    // The region left was saved on the way out.
    EXPECT_TRUE(game().region(from)->visited);
    for (const char* suffix : {".dat", "e.dat", "p.dat"}) {
      EXPECT_TRUE(saveHas(std::to_string(from) + suffix)) << from << suffix;
    }
    expectAtDoor(walk.toDoor);
    frames(3);  // the carried inventory's events
    EXPECT_EQ(carried(), kit);
  }

  void expectAtDoor(int index) {
    const Interactive* arrival = door(index);
    ASSERT_NE(arrival, nullptr);
    const sf::Vector2<double> at = entity(arrival->entityId).position;
    const sf::Vector2<double> p = entity(player()).position;
    EXPECT_LE(std::abs(p.x - at.x), 2.0) << "door at " << at.x << "," << at.y << ", player at " << p.x << "," << p.y;
    EXPECT_LE(std::abs(p.y - at.y), 2.0) << "door at " << at.x << "," << at.y << ", player at " << p.x << "," << p.y;
  }

  bool saveHas(const std::string& entry) {
    game().finishPendingSave();
    std::string bytes;
    return ReadZipEntry(game().mSavePath, entry, bytes);
  }

  static Json::Value SaveHeader(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadZipEntry(path, "save.json", text));
    Json::Value header;
    EXPECT_TRUE(Json::Reader().parse(text, header));
    return header;
  }

  // What the player carries: items by type (blocks by id), with counts.
  std::map<std::string, int> carried() {
    std::map<std::string, int> items;
    for (const ItemSlot& slot : entity(player()).get<Inventory>().slots) {
      if (!gCore->entitySystem->has(slot.item)) continue;
      const Item& item = entity(slot.item).get<Item>();
      const std::string type = item.blockType != 0 ? "block " + std::to_string(item.blockType)
                                                   : GetResourceName(item.itemInfoId);
      items[type] += item.count;
    }
    return items;
  }

  // A background cell of the region changed to another wall, so that its
  // next visit shows whether the region came back as it was left.
  struct Mark {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint16_t wall = 0;
  };
  Mark markRegion() {
    World& world = *gCore->world;
    const WorldPosition near(entity(player()).position);
    Mark mark;
    mark.x = static_cast<std::uint32_t>(near.x);
    mark.y = static_cast<std::uint32_t>(near.y + 3);
    const std::uint16_t was = world.getBlockInLayer(mark.x, mark.y, false).type;
    for (std::uint32_t x = 256; x < 512 && mark.wall == 0; ++x) {
      for (std::uint32_t y = 256; y < 512 && mark.wall == 0; ++y) {
        const std::uint16_t wall = world.getBlockInLayer(x, y, false).type;
        if (wall != 0 && wall != was) mark.wall = wall;
      }
    }
    EXPECT_NE(mark.wall, 0) << "the region has one wall only";
    Block block;
    block.type = mark.wall;
    world.setBackgroundBlock(mark.x, mark.y, block);
    return mark;
  }
  bool marked(const Mark& mark) {
    return gCore->world->getBlockInLayer(mark.x, mark.y, false).type == mark.wall;
  }

  double seconds = 10.0;
  bool sawLoader = false;
  int playedFrames = 0;
};

TEST_F(WholeGame, ATestGameIsWalkedThroughDoorsQuitByClosingTheWindowAndResumedWhereItWasLeft) {
  const std::string path = startTestGame();
  ASSERT_TRUE(game().hasSetupGame());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), folder / "saves");
  ASSERT_EQ(game().mCurrentRegionIndex, 0);
  ASSERT_GT(game().regionCount(), 37);

  // The start region, generated while the loading screen is up.
  {
    LogCapture log;
    ASSERT_TRUE(runUntilRunning());
    EXPECT_TRUE(sawLoader);
    EXPECT_TRUE(log.contains("Generating world..."));
  }
  EXPECT_TRUE(game().isInRegion());
  EXPECT_EQ(game().mCurrentRegion->i, 0);
  frames(3);
  EXPECT_EQ(carried()["item/crossbow"], 2) << "the new player's test kit";

  // Into a corridor, on into ruins, and back into the corridor as it was left.
  {
    SCOPED_TRACE("to the corridor");
    ASSERT_NO_FATAL_FAILURE(walkThrough({1, 9, 1, true}));
  }
  // After the arrival's save: only the save on the way out keeps it.
  frames(30);
  const Mark corridor = markRegion();
  {
    SCOPED_TRACE("to the ruins");
    ASSERT_NO_FATAL_FAILURE(walkThrough({2, 10, 0, true}));
  }
  {
    SCOPED_TRACE("back to the corridor");
    ASSERT_NO_FATAL_FAILURE(walkThrough({0, 9, 2, false}));
  }
  EXPECT_TRUE(marked(corridor));

  // Something to carry into the next session, and a wound.
  EntityID compass = InvalidID;
  CreateItem(compass, GetResourceID("item/compass"));
  ASSERT_TRUE(gCore->entitySystem->has(compass));
  EvGiveItem give;
  give.entity = player();
  give.itemId = compass;
  scene().stream(give);
  frames(3);
  entity(player()).get<Health>().health = 3.0f;
  frames(1);
  const std::map<std::string, int> kit = carried();
  ASSERT_EQ(kit.count("item/compass"), 1u);
  const float health = entity(player()).get<Health>().health;

  // Where the player stands at the quit (on the ground, nothing near), and an
  // older place of the trail as its newest (the trail takes a new place only
  // every few seconds): the quit keeps the player's own place.
  ASSERT_FALSE(scene().mSafePositions.empty());
  const sf::Vector2<double> atQuit = entity(player()).position;
  const sf::Vector2i standing{static_cast<int>(std::floor(atQuit.x + 0.5)),
                              static_cast<int>(std::floor(atQuit.y + 0.5))};
  const sf::Vector2i older = scene().mSafePositions.front();
  ASSERT_GT(std::abs(older.x - standing.x) + std::abs(older.y - standing.y), 4) << "the trail is not behind";
  scene().mSafePositions.push_back(older);

  // The window closes in the game: the frame loop's saves, then the scene's
  // shutdown.
  const double clockAtQuit = scene().mWorldClock;
  game().saveOnQuit();
  EXPECT_EQ(scene().mSafePositions.back(), standing);
  ASSERT_TRUE(game().shutdown());
  EXPECT_EQ(SaveHeader(path)["lastRegion"].asInt(), 9);
  endProgram();

  // The next start of the program resumes the save.
  loadSave(path);
  ASSERT_TRUE(game().hasSetupGame());
  {
    LogCapture log;
    ASSERT_TRUE(runUntilRunning());
    EXPECT_FALSE(log.contains("Generating world..."));
    EXPECT_TRUE(log.contains("Loading world"));
  }
  EXPECT_NEAR(scene().mWorldClock, clockAtQuit, 0.1);  // saved in tenths
  EXPECT_EQ(game().mCurrentRegion->i, 9);
  EXPECT_EQ(game().currentRegionIndex(), 9);
  EXPECT_TRUE(marked(corridor));
  frames(3);  // the saved inventory's events
  EXPECT_EQ(carried(), kit);
  EXPECT_FLOAT_EQ(entity(player()).get<Health>().health, health);
  // Resumed where the player stood at the quit.
  const sf::Vector2<double> resumed = entity(player()).position;
  EXPECT_LE(std::abs(resumed.x - atQuit.x), 1.5) << resumed.x << " " << atQuit.x;
  EXPECT_LE(std::abs(resumed.y - atQuit.y), 1.5) << resumed.y << " " << atQuit.y;

  {
    SCOPED_TRACE("on to the next corridor");
    ASSERT_NO_FATAL_FAILURE(walkThrough({0, 37, 1, true}));
  }
}

// Quit To Menu from the in-game menu, as the window's close does, keeps the
// place the player stands on for Continue, whatever the trail's newest place.
TEST_F(WholeGame, QuitToMenuResumesWhereThePlayerStood) {
  const std::string path = startTestGame();
  ASSERT_TRUE(game().hasSetupGame());
  ASSERT_TRUE(runUntilRunning());
  ASSERT_NO_FATAL_FAILURE(walkThrough({1, 9, 1, true}));
  frames(30);
  ASSERT_NO_FATAL_FAILURE(walkThrough({2, 10, 0, true}));
  ASSERT_NO_FATAL_FAILURE(walkThrough({0, 9, 2, false}));
  frames(60);  // at rest after the arrival

  const sf::Vector2<double> atQuit = entity(player()).position;
  const sf::Vector2i older = scene().mSafePositions.front();
  ASSERT_GT(std::abs(older.x - std::floor(atQuit.x + 0.5)) + std::abs(older.y - std::floor(atQuit.y + 0.5)), 4);
  scene().mSafePositions.push_back(older);

  ASSERT_NO_FATAL_FAILURE(quitToMenu());
  ASSERT_NO_FATAL_FAILURE(restartAndLoad(path));
  ASSERT_TRUE(runUntilRunning());
  EXPECT_EQ(game().mCurrentRegion->i, 9);
  frames(3);
  // The trail keeps the nearest cell corner, and the arrival stands the
  // player on it, within half a cell of where they quit; the trail's older
  // place lies more than four away.
  const sf::Vector2<double> resumed = entity(player()).position;
  EXPECT_NEAR(resumed.x, std::floor(atQuit.x + 0.5), 0.05) << resumed.x << " " << atQuit.x;
  EXPECT_LE(std::abs(resumed.x - atQuit.x), 0.55) << resumed.x << " " << atQuit.x;
  EXPECT_NEAR(resumed.y, std::floor(atQuit.y + 0.5), 0.05) << resumed.y << " " << atQuit.y;
}

// A damaged region file whose trail of safe places names a cell at the ends
// of the int range, in either coordinate, as its newest place: Continue
// drops the cell and resumes on the trail's next place, in the world.
TEST_F(WholeGame, ContinueWithATrailCellAtTheEndsOfTheRangeResumesOnTheTrailsNextPlace) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::string path = startTestGame();
  ASSERT_TRUE(runUntilRunning());
  frames(60);
  const sf::Vector2i older = scene().mSafePositions.back();
  ASSERT_NO_FATAL_FAILURE(quitToMenu());
  const std::string entry = std::to_string(game().mCurrentRegion->i) + ".dat";
  ASSERT_TRUE(game().shutdown());
  endProgram();
  std::string saved;
  ASSERT_TRUE(ReadZipEntry(path, entry, saved));

  // The header's trail: sixteen (x, y) pairs from byte 20, up to the first
  // unused pair (-1, -1); the quit place is the newest, after `older`.
  int used = 0;
  const auto cellAt = [&](int k, int c) {
    std::int32_t v = 0;
    std::memcpy(&v, saved.data() + 20 + 8 * k + 4 * c, 4);
    return v;
  };
  while (used < 16 && !(cellAt(used, 0) == -1 && cellAt(used, 1) == -1)) ++used;
  ASSERT_GE(used, 1);
  ASSERT_LT(used, 16) << "no room for one more place";
  ASSERT_EQ(sf::Vector2i(cellAt(used - 1, 0), cellAt(used - 1, 1)), older);

  struct Case {
    std::int32_t x;  // 0: the older place's own
    std::int32_t y;
  };
  for (const Case c : {Case{kMax, 0}, Case{kMin, 0}, Case{0, kMax}, Case{0, kMin}, Case{kMax, kMax},
                       Case{kMin, kMin}, Case{kMax, kMin}}) {
    SCOPED_TRACE(testing::Message() << "newest place " << c.x << "," << c.y);
    std::string damaged = saved;
    const std::int32_t cell[2] = {c.x != 0 ? c.x : older.x, c.y != 0 ? c.y : older.y};
    std::memcpy(damaged.data() + 20 + 8 * used, cell, 8);
    ASSERT_TRUE(WriteSaveZip({{&damaged, &entry}}, path));

    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(loadSave(path));
    ASSERT_TRUE(runUntilRunning());
    frames(30);
    EXPECT_FALSE(log.contains("GameError")) << "the game ended";
    EXPECT_EQ(log.count("Region file: the safe place " + std::to_string(cell[0]) + "," + std::to_string(cell[1]) +
                        " lies outside the region"),
              1);
    for (const sf::Vector2i& kept : scene().mSafePositions) {
      EXPECT_NE(kept, sf::Vector2i(cell[0], cell[1])) << "the damaged place stayed in the trail";
    }
    const sf::Vector2<double> p = entity(player()).position;
    const sf::IntRect& bounds = gCore->world->bounds;
    EXPECT_TRUE(p.x >= bounds.left && p.x < bounds.left + bounds.width && p.y <= bounds.top &&
                p.y > bounds.top - bounds.height)
        << "the player at " << p.x << "," << p.y;
    EXPECT_LE(std::abs(p.x - older.x), 2.0) << p.x << " " << older.x;
    EXPECT_LE(std::abs(p.y - older.y), 2.0) << p.y << " " << older.y;
    ASSERT_TRUE(game().shutdown());
    endProgram();
  }
}

// Quit To Menu beside a rock one cell wide or a crate, on top of either, or
// in a doorway they opened, keeps the place the player stood on: Continue
// stands them on the same ground within a cell of it, on the same side of
// the obstacle, never on the trail's older place.
TEST_F(WholeGame, QuitToMenuBesideOrOnAnObstacleResumesThere) {
  const std::string path = startTestGame();
  ASSERT_TRUE(runUntilRunning());
  frames(60);

  struct Case {
    const char* name;
    const char* object;  // else a column of rock one cell wide
    int height;     // the column's cells
    double gap;     // cells between the player's side and the obstacle
    int side;       // where the obstacle stands: 1 right, -1 left
    bool walkedIn;  // walked up to it and let go, else set down
    bool onTop;     // set down on it
    double between = 0.0;  // a second one beyond it, about that many cells between them: set down there
  };
  const Case cases[] = {
      {"touching the column", nullptr, 4, 0.0, 1, false, false},
      {"half a cell from the column", nullptr, 4, 0.5, 1, false, false},
      {"a cell from the column", nullptr, 4, 1.0, 1, false, false},
      {"two cells from the column", nullptr, 4, 2.0, 1, false, false},
      {"three cells from the column", nullptr, 4, 3.0, 1, false, false},
      {"left of the column", nullptr, 4, 0.2, -1, false, false},
      {"walked into the column", nullptr, 4, 0.0, 1, true, false},
      {"walked into the column leftward", nullptr, 4, 0.0, -1, true, false},
      {"on a low rock", nullptr, 1, 0.0, 1, false, true},
      {"beside the crate", "wo/crates", 0, 0.3, 1, false, false},
      {"on the crate", "wo/crates", 0, 0.0, 1, false, true},
      {"between two crates", "wo/crates", 0, 0.0, 1, false, false, 0.8},
      {"in the open doorway", "wo/door_wooden", 0, 0.0, 1, false, true},
  };

  const sf::Vector2<double> start = entity(player()).position;
  const int floorRow = static_cast<int>(std::floor(start.y + 0.01)) - 1;
  const int cx = static_cast<int>(std::floor(start.x));
  const std::uint16_t stone = FindForegroundBlockId("STONE");
  ASSERT_NE(stone, 0);
  const auto set = [&](int x, int y, std::uint16_t type) {
    EvSetBlock write;
    write.x = static_cast<std::uint32_t>(x);
    write.y = static_cast<std::uint32_t>(y);
    write.type = type;
    scene().stream(write);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Flat open ground about the start, the last case's obstacle gone.
    for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (object.id == InvalidComponentID) continue;
      if (object.type == GetResourceID("wo/crates") || object.type == GetResourceID("wo/door_wooden")) {
        gCore->entitySystem->removeEntity(object.entityId, 0);
      }
    }
    for (int x = cx - 8; x <= cx + 8; ++x) {
      set(x, floorRow, stone);
      for (int y = floorRow + 1; y <= floorRow + 5; ++y) set(x, y, 0);
    }
    frames(2);
    const int obstacle = cx + 3 * c.side;
    EntityID made = InvalidID;
    double gapMiddle = 0.0;
    if (c.object != nullptr) {
      const WOInfo* info = FindWOInfo(GetResourceID(c.object));
      ASSERT_NE(info, nullptr);
      if (info->attachment == AttachmentType::Door) set(obstacle, floorRow + 1 + info->doorSize, stone);  // its lintel
      frames(2);
      made = CreateWorldObject(MakeWorldObject(GetResourceID(c.object), obstacle, floorRow + 1, obstacle, floorRow));
      ASSERT_NE(made, InvalidID);
      if (c.between > 0.0) {
        const Physics& body = entity(made).get<Physics>();
        const double width = body.secondQuad.right - body.secondQuad.left;
        const int next = obstacle + static_cast<int>(std::ceil(width + c.between));
        ASSERT_NE(CreateWorldObject(MakeWorldObject(GetResourceID(c.object), next, floorRow + 1, next, floorRow)),
                  InvalidID);
        // The gap's middle, where neither cell beside the nearest corner is
        // clear of both.
        gapMiddle = entity(made).position.x + body.offset.x + body.secondQuad.right + (next - obstacle - width) / 2.0;
      }
    } else {
      for (int y = floorRow + 1; y <= floorRow + c.height; ++y) set(obstacle, y, stone);
    }
    frames(2);
    const bool door = made != InvalidID && entity(made).has<Interactive>() &&
                      entity(made).get<Interactive>().kind == static_cast<int>(InteractiveType::Door);
    if (door) {
      use(made);
      frames(10);
      ASSERT_TRUE(entity(made).get<Interactive>().open);
    }
    constexpr double kHalfWidth = 0.35;
    const double face = c.side > 0 ? obstacle : obstacle + 1.0;  // its side toward the player
    const double x = c.between > 0.0 ? gapMiddle
                     : door         ? entity(made).position.x
                     : c.onTop    ? obstacle + 0.5
                     : c.walkedIn ? cx + 0.5 - c.side
                                  : face - c.side * (kHalfWidth + c.gap + 0.02);
    SetEntityPosition(player(), x, floorRow + (c.onTop && !door ? 4.0 : 1.0), true);
    SetEntityVelocity(player(), 0.0, 0.0);
    frames(30);
    if (c.walkedIn) {
      // The move key held for a second, as a player walks up to it.
      InputManager& input = *gCore->inputManager;
      const int key = input.keyForAction(c.side > 0 ? IA_PLAYER_MOVE_RIGHT : IA_PLAYER_MOVE_LEFT);
      input.setKeyReader([key](int asked) { return asked == key; });
      frames(60);
      input.setKeyReader([](int) { return false; });
    }
    frames(120);
    const sf::Vector2<double> atQuit = entity(player()).position;
    ASSERT_TRUE(entity(player()).get<Physics>().onGround);
    // The trail's newest place well away, as after a walk.
    std::deque<sf::Vector2i>& trail = scene().mSafePositions;
    if (trail.size() >= 16) trail.pop_front();
    trail.push_back({cx - 7 * c.side, floorRow + 1});

    ASSERT_NO_FATAL_FAILURE(quitToMenu());
    ASSERT_NO_FATAL_FAILURE(restartAndLoad(path));
    ASSERT_TRUE(runUntilRunning());
    frames(3);
    const sf::Vector2<double> resumed = entity(player()).position;
    const std::string where = "quit at " + std::to_string(atQuit.x) + "," + std::to_string(atQuit.y) + ", resumed at " +
                              std::to_string(resumed.x) + "," + std::to_string(resumed.y);
    // On the corner kept, or in the middle of the free cell beside it.
    EXPECT_LT(std::abs(resumed.x - atQuit.x), 1.0) << where;
    if (door) EXPECT_LE(std::abs(resumed.x - atQuit.x), 0.55) << where;  // both cells free
    EXPECT_NEAR(resumed.y, atQuit.y, 0.1) << where;
    const double middle = obstacle + 0.5;
    if (!c.onTop) EXPECT_EQ(resumed.x < middle, atQuit.x < middle) << where;
    frames(60);
  }
}

// The planned game of this seed locks its start region's only door with a
// bone key that lies in a chest of the same region. The door stays locked on
// entry and through a save and a resume, its description names the key,
// using it opens its key slot, closing the slot empty leaves it locked, and
// the key put in the slot unlocks it: the door then leads out.
TEST_F(WholeGame, APlannedDoorLockedByItsKeyOpensOnlyWithTheKeyInItsSlot) {
  GameSeed seed;
  ASSERT_TRUE(seed.fromString(true, "9KXspQcJEnAUH1XuFm+Le67OHuQ4g6qlLZrLiJKwonA9NQI3tq3+wX4="));
  game().prepareNewGame(seed);
  game().setupGame();
  ASSERT_TRUE(game().hasSetupGame());
  const std::string path = game().mSavePath;
  const ResourceID boneKey = GetResourceID("item/key_bone");
  const ItemInfo* keyInfo = FindItemInfo(boneKey);
  ASSERT_NE(keyInfo, nullptr);
  ASSERT_FALSE(keyInfo->name.empty());

  // What a locked door is made with, found again after the resume.
  ResourceID lockSprite;
  auto expectLocked = [&](const char* when) {
    SCOPED_TRACE(when);
    Interactive* locked = door(0);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->locked);
    ASSERT_EQ(locked->keys.size(), 1u);
    EXPECT_EQ(locked->keys[0], boneKey);
    ASSERT_TRUE(gCore->entitySystem->has(locked->lockEntity)) << "no lock on the door";
    const ResourceID sprite = entity(locked->lockEntity).get<SpriteDriver>().spriteId;
    EXPECT_NE(sprite, ResourceID());
    if (lockSprite == ResourceID()) lockSprite = sprite;
    EXPECT_EQ(sprite, lockSprite) << "the lock came back as another";
    EXPECT_NE(scene().describeEntity(locked->entityId).find("Requires " + keyInfo->name), std::string::npos)
        << scene().describeEntity(locked->entityId);
    EXPECT_TRUE(scene().mUnlockedDoors.empty());
  };
  {
    LogCapture log;
    ASSERT_TRUE(runUntilRunning());
    EXPECT_FALSE(log.contains("wrong side of locked door"));
  }
  ASSERT_EQ(game().mCurrentRegion->i, 0);
  ASSERT_NO_FATAL_FAILURE(skipCutscene());
  ASSERT_NO_FATAL_FAILURE(expectLocked("on the first entry"));

  // Quit and resumed: the region comes back from its save.
  frames(30);
  game().saveOnQuit();
  ASSERT_TRUE(game().shutdown());
  endProgram();
  freshGameObject();
  SaveFileEntry entry;
  entry.path = path;
  game().prepareLoadGame(entry);
  game().setupGame();
  {
    LogCapture log;
    ASSERT_TRUE(runUntilRunning());
    EXPECT_TRUE(log.contains("Loading world"));
    EXPECT_FALSE(log.contains("wrong side of locked door"));
  }
  ASSERT_EQ(game().mCurrentRegion->i, 0);
  ASSERT_NO_FATAL_FAILURE(skipCutscene());
  ASSERT_NO_FATAL_FAILURE(expectLocked("after the resume"));
  frames(30);  // settled on the ground

  gui::InGameGUI& gui = *scene().inGameGui();
  const EntityID lockedDoor = door(0)->entityId;
  auto closeScreen = [&] {
    scene().performInputAction(IA_INVENTORY, false);
    frames(3);
    ASSERT_FALSE(gui.mInventoryOpen);
  };

  // Without the key: the door shows its slot and stays where it is.
  use(lockedDoor);
  frames(3);
  ASSERT_EQ(game().sceneState(), GameSceneState::Running);
  ASSERT_TRUE(gui.mInventoryOpen) << "the door's key slot did not open";
  EXPECT_EQ(gui.getExternalEntityId(), lockedDoor);
  ASSERT_NO_FATAL_FAILURE(closeScreen());
  EXPECT_TRUE(door(0)->locked);
  EXPECT_TRUE(scene().mUnlockedDoors.empty());
  use(lockedDoor);
  frames(3);
  ASSERT_TRUE(gui.mInventoryOpen) << "a locked door leads out";
  ASSERT_NO_FATAL_FAILURE(closeScreen());

  // The key, given to the player, taken up and put into the door's slot.
  EntityID key = InvalidID;
  CreateItem(key, boneKey);
  EvGiveItem give;
  give.entity = player();
  give.itemId = key;
  scene().stream(give);
  frames(3);
  Inventory& carriedItems = entity(player()).get<Inventory>();
  int keySlot = -2;
  for (int i = 0; i < carriedItems.size; ++i) {
    if (carriedItems.getSlot(i).item == key) keySlot = i;
  }
  ASSERT_GE(keySlot, 0) << "the player did not get the key";
  use(lockedDoor);
  frames(3);
  ASSERT_TRUE(gui.mInventoryOpen);
  gui.postPickup(player(), keySlot, 1);
  frames(2);
  ASSERT_TRUE(gui.mDragging) << "the key is not in hand";
  gui.onSlottedActivated(0, 0, 0, true, false, false);
  frames(2);
  EXPECT_EQ(entity(lockedDoor).get<Inventory>().getSlot(0).item, key);
  ASSERT_NO_FATAL_FAILURE(closeScreen());
  Interactive* opened = door(0);
  EXPECT_FALSE(opened->locked);
  EXPECT_EQ(opened->lockEntity, InvalidID);
  ASSERT_EQ(scene().mUnlockedDoors.size(), 2u);
  EXPECT_EQ(scene().mUnlockedDoors[0].region, 0);
  EXPECT_EQ(scene().mUnlockedDoors[0].door, 0);
  EXPECT_EQ(scene().mUnlockedDoors[1].region, opened->toRegion);
  EXPECT_EQ(scene().mUnlockedDoors[1].door, opened->toRegionDoor);
  EXPECT_EQ(scene().describeEntity(lockedDoor).find("Requires"), std::string::npos);

  // Unlocked, the door leads out.
  ASSERT_NO_FATAL_FAILURE(walkThrough({0, opened->toRegion, opened->toRegionDoor, true}));
}


// The same planned door seen from its far side: a player who comes into the
// region beyond it by another way finds that side locked without a key, and
// entry opens it with its pair; the save keeps both open. The player then
// goes through it into the start region, where the keyed door stands open,
// and back.
TEST_F(WholeGame, APlannedLockedDoorsFarSideOpensOnEntryAndThroughASave) {
  GameSeed seed;
  ASSERT_TRUE(seed.fromString(true, "9KXspQcJEnAUH1XuFm+Le67OHuQ4g6qlLZrLiJKwonA9NQI3tq3+wX4="));
  game().prepareNewGame(seed);
  game().setupGame();
  const std::string path = game().mSavePath;
  ASSERT_TRUE(runUntilRunning());
  ASSERT_EQ(game().mCurrentRegion->i, 0);
  ASSERT_NO_FATAL_FAILURE(skipCutscene());
  ASSERT_NE(door(0), nullptr);
  ASSERT_TRUE(door(0)->locked);
  const int farRegion = door(0)->toRegion;
  const int farDoor = door(0)->toRegionDoor;
  ASSERT_NE(farRegion, 0);
  frames(30);

  // Into the far region by another way than the door.
  {
    LogCapture log;
    game().requestRegionChange(farRegion);
    for (int i = 0; i < 600 && game().sceneState() == GameSceneState::Running; ++i) frame();
    ASSERT_TRUE(runUntilRunning());
    EXPECT_EQ(log.count("Player on wrong side of locked door, so unlocking it..."), 1);
  }
  ASSERT_EQ(game().mCurrentRegion->i, farRegion);
  if (scene().mInCutscene) ASSERT_NO_FATAL_FAILURE(skipCutscene());
  auto expectOpen = [&](const char* when) {
    SCOPED_TRACE(when);
    Interactive* far = door(farDoor);
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->locked);
    EXPECT_EQ(far->lockEntity, InvalidID);
    EXPECT_EQ(far->toRegion, 0);
    EXPECT_EQ(far->toRegionDoor, 0);
    const auto pair = [&](int region, int index) {
      return std::any_of(scene().mUnlockedDoors.begin(), scene().mUnlockedDoors.end(),
                         [&](const UnlockedDoor& d) { return d.region == region && d.door == index; });
    };
    EXPECT_TRUE(pair(farRegion, farDoor));
    EXPECT_TRUE(pair(0, 0)) << "the keyed side is not remembered";
  };
  ASSERT_NO_FATAL_FAILURE(expectOpen("on the first entry"));

  // Quit and resumed in the far region.
  frames(30);
  game().saveOnQuit();
  ASSERT_TRUE(game().shutdown());
  endProgram();
  freshGameObject();
  SaveFileEntry entry;
  entry.path = path;
  game().prepareLoadGame(entry);
  game().setupGame();
  {
    LogCapture log;
    ASSERT_TRUE(runUntilRunning());
    EXPECT_TRUE(log.contains("Loading world"));
  }
  ASSERT_EQ(game().mCurrentRegion->i, farRegion);
  if (scene().mInCutscene) ASSERT_NO_FATAL_FAILURE(skipCutscene());
  ASSERT_NO_FATAL_FAILURE(expectOpen("after the resume"));

  // Through the far side into the start region: its keyed door is open.
  ASSERT_NO_FATAL_FAILURE(walkThrough({farDoor, 0, 0, false}));
  ASSERT_NE(door(0), nullptr);
  EXPECT_FALSE(door(0)->locked);
  EXPECT_EQ(door(0)->lockEntity, InvalidID);
  // And back through the keyed door.
  ASSERT_NO_FATAL_FAILURE(walkThrough({0, farRegion, farDoor, false}));
  EXPECT_FALSE(door(farDoor)->locked);
}

// Every place the player keeps an item: each row says how the item came and
// which slot it must stay in.
struct Kept {
  const char* place;
  const char* item;
  int count;
  int slot;  // the inventory slot it ends in
};

// The play clock through what a player's hour holds: play in the start
// region, a door, a death and its respawn, the game menu open a while, Quit
// To Menu and Continue in the same program, and the window closed and the
// save resumed by the next start. The game's clock (its counter of 3 s steps
// and the part of a step under way) equals the frames played unpaused at
// every point, and the save holds it to the millisecond.
TEST_F(WholeGame, ThePlayClockEqualsTheFramesPlayedThroughDoorsADeathQuitToMenuAndContinue) {
  const std::string path = startTestGame();
  ASSERT_TRUE(runUntilRunning());
  const auto clock = [this] {
    return game().properties().stats.totalSecondsPlayed + static_cast<double>(game().mPlayTimeAccumulator);
  };
  const auto expectClock = [&](const char* when) {
    EXPECT_NEAR(clock(), playedFrames * kTick, 2.0 * kTick) << when << ": " << playedFrames << " frames played";
  };
  const auto savedClock = [&] {
    const Json::Value header = SaveHeader(path);
    return header["gp.stats"]["totalSecondsPlayed"].asInt() + header["gp.playTimeCarry"].asInt() / 1000.0;
  };
  const auto press = [this](sf::Keyboard::Key code) { pressKey(code); };

  frames(1000);  // 16.7 s: not a whole number of 3 s steps
  expectClock("in the start region");
  ASSERT_NO_FATAL_FAILURE(walkThrough({1, 9, 1, true}));
  frames(1000);
  expectClock("through a door");

  // A death: its scene runs, the page waits paused, its respawn goes on.
  scene().killPlayer();
  for (int i = 0; i < 2000 && !scene().mGameMenu->isShown(); ++i) frame();
  ASSERT_TRUE(scene().mGameMenu->isShown()) << "no death page";
  const int atPage = playedFrames;
  frames(600);
  EXPECT_EQ(playedFrames, atPage) << "the death page is not paused";
  press(sf::Keyboard::Return);  // the page's row selected
  press(sf::Keyboard::Return);  // and used
  ASSERT_TRUE(runUntilRunning());
  for (int i = 0; i < 600 && !scene().mEventState.mAlive; ++i) frame();
  ASSERT_TRUE(scene().mEventState.mAlive) << "the player did not respawn";
  frames(1000);
  expectClock("after the death and respawn");

  // The game menu open a while pauses the clock.
  scene().performInputAction(IA_MENU, false);
  frames(300);
  press(sf::Keyboard::Escape);
  for (int i = 0; i < 60 && scene().mGameMenu->isShown(); ++i) frame();
  EXPECT_FALSE(scene().mGameMenu->isShown());
  frames(1000);
  expectClock("after the game menu");

  // Quit To Menu (its iris plays on), and Continue in the same program: the
  // same game object loads the save.
  ASSERT_NO_FATAL_FAILURE(quitToMenu());
  const double atQuit = playedFrames * kTick;
  EXPECT_NEAR(savedClock(), atQuit, 2.0 * kTick);
  ASSERT_TRUE(game().shutdown());
  SaveFileEntry entry;
  entry.path = path;
  entry.label = "1234.sav";
  game().prepareLoadGame(entry);
  ASSERT_TRUE(game().setupLoadedGame());
  ASSERT_TRUE(game().start());
  ASSERT_TRUE(runUntilRunning());
  EXPECT_NEAR(clock(), savedClock(), 0.002) << "Continue did not go on from the quit";
  frames(1000);
  expectClock("after Continue");

  // The window closed in the game and the save resumed by the next start.
  const double atClose = clock();
  game().saveOnQuit();
  EXPECT_NEAR(savedClock(), atClose, 0.002);
  expectClock("at the close");
  ASSERT_NO_FATAL_FAILURE(restartAndLoad(path));
  ASSERT_TRUE(runUntilRunning());
  EXPECT_NEAR(clock(), atClose, 0.002) << "the next start did not go on from the close";
  frames(1000);
  expectClock("after the next start");
  EXPECT_GT(game().properties().stats.totalSecondsPlayed, 90);
}

// A death away from the start: the respawn page offers a respawn nearby and
// one at the start, named as the region the game began in, and that entry
// leads there. So it is before the program restarts and after, when the
// save resumes in the other region.
TEST_F(WholeGame, ADeathAwayFromTheStartOffersTheStartBeforeAndAfterARestart) {
  const std::string path = startTestGame();
  ASSERT_TRUE(runUntilRunning());
  const int start = game().mCurrentRegion->i;
  const std::string startName = game().mCurrentRegion->name;
  ASSERT_FALSE(startName.empty());

  const auto dieAndRespawnAtTheStart = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(game().mCurrentRegion->i, start);
    scene().killPlayer();
    const gui::Menu* page = nullptr;
    for (int i = 0; i < 2000 && page == nullptr; ++i) {
      frame();
      page = scene().mGameMenu->respawnPage();
    }
    ASSERT_NE(page, nullptr) << "no respawn page";
    std::vector<std::string> offered;
    int atStart = -1;
    for (const gui::Menu::MenuItem& item : page->mMenuItems) {
      if (!item.action) continue;
      offered.push_back(item.label);
      if (item.label.find(startName) != std::string::npos) atStart = item.index;
    }
    ASSERT_GE(atStart, 0) << "the page offers no respawn at " << startName << ", only " << ::testing::PrintToString(offered);
    EXPECT_EQ(offered.size(), 2u) << ::testing::PrintToString(offered);
    // Chosen with the keys: the first press selects a row, Down the next
    // one, Return uses it.
    const auto press = [this](sf::Keyboard::Key code) { pressKey(code); };
    press(sf::Keyboard::Return);
    for (int i = 0; i < 4 && page->mSelectedIndex != atStart; ++i) press(sf::Keyboard::Down);
    ASSERT_EQ(page->mSelectedIndex, atStart) << "the start's row is not selected";
    press(sf::Keyboard::Return);
    for (int i = 0; i < 3000 && !(game().sceneState() == GameSceneState::Running && scene().mEventState.mAlive &&
                                  game().mCurrentRegion->i == start);
         ++i) {
      frame();
    }
    EXPECT_EQ(game().mCurrentRegion->i, start) << "the respawn at the start went elsewhere";
    EXPECT_TRUE(scene().mEventState.mAlive) << "the player did not respawn";
  };

  ASSERT_NO_FATAL_FAILURE(walkThrough({1, 9, 1, true}));
  ASSERT_NO_FATAL_FAILURE(dieAndRespawnAtTheStart("before a restart"));

  // Back through the door, saved there, and the program started again.
  ASSERT_NO_FATAL_FAILURE(walkThrough({1, 9, 1, false}));
  frames(30);
  game().saveOnQuit();
  ASSERT_NO_FATAL_FAILURE(restartAndLoad(path));
  ASSERT_TRUE(runUntilRunning());
  ASSERT_EQ(game().mCurrentRegion->i, 9) << "the save did not resume where it was left";
  ASSERT_NO_FATAL_FAILURE(dieAndRespawnAtTheStart("after a restart"));
}

class CarriedItems : public WholeGame {
 protected:
  // The slot's item as "type xcount"; empty for an empty slot.
  std::string slotText(int index) {
    const ItemSlot& slot = entity(player()).get<Inventory>().getSlot(index);
    if (!gCore->entitySystem->has(slot.item)) return "";
    const Item& item = entity(slot.item).get<Item>();
    return GetResourceName(item.itemInfoId) + " x" + std::to_string(item.count);
  }

  // Every ordinary slot, what is worn where and the wielded slot.
  std::map<std::string, std::string> places() {
    std::map<std::string, std::string> p;
    const Inventory& inventory = entity(player()).get<Inventory>();
    for (int i = 0; i < inventory.size; ++i) {
      if (!slotText(i).empty()) p["slot " + std::to_string(i)] = slotText(i);
    }
    const Humanoid& humanoid = entity(player()).get<Humanoid>();
    for (int part = 0; part < Humanoid::kWornParts; ++part) {
      const WornItem& worn = humanoid.wornGroups[part];
      p["worn " + std::to_string(part)] =
          std::to_string(humanoid.wornSlot[part]) + " " +
          (worn.worn && gCore->entitySystem->has(worn.itemId)
               ? GetResourceName(entity(worn.itemId).get<Item>().itemInfoId)
               : "-");
    }
    const bool holds = humanoid.wielding && gCore->entitySystem->has(humanoid.wieldedItem);
    p["held"] = std::to_string(humanoid.heldSlot) + " " +
                (holds ? GetResourceName(entity(humanoid.wieldedItem).get<Item>().itemInfoId) : "-");
    return p;
  }

  bool runUntilNoCutscene() {
    for (int i = 0; i < 600 && scene().mInCutscene; ++i) frame();
    return !scene().mInCutscene;
  }

  // A cap, rags and a shield worn, and a Minipick held from the hotbar's last
  // cell, which the kit fills and which is emptied for it.
  void wearAndHold() {
    give("item/baggy_cap", false, true, Wearable::Helm);
    give("item/armour_light_rags", false, true, Wearable::Armour);
    give("item/shield_wooden", false, true, Wearable::Shield);
    EvDropItems drop;
    drop.entity = player();
    drop.index = 7;
    drop.count = 1;
    drop.destroy = true;
    scene().stream(drop);
    frames(3);
    give("item/minipick", true, false);
  }

  // The region's moon machine; the invalid id when it has none.
  EntityID moonMachine() {
    for (Interactive& interactive : gCore->entitySystem->getComponentArray<Interactive>()) {
      if (interactive.entityId == InvalidID || interactive.marked) continue;
      if (interactive.kind == static_cast<int>(InteractiveType::MoonMachine)) return interactive.entityId;
    }
    return InvalidID;
  }

  // The pointer over the object, as the window's mouse moves report it (the
  // camera follows the player: the pixel is corrected over a few frames),
  // and the right button pressed and let go there. The pointer must find it
  // within reach.
  void rightPressOn(EntityID object) {
    const sf::Vector2<double> target = entity(object).position + sf::Vector2<double>(0.0, 1.0);
    const auto worldAt = [](int px, int py) {
      gCore->mousePosition = {px, py};
      gui::gMousePosition = {px, py};
      return GetMouseWorldPosition();
    };
    int px = static_cast<int>(gRenderHost.windowSize.x) / 2;
    int py = static_cast<int>(gRenderHost.windowSize.y) / 2;
    for (int pass = 0; pass < 6; ++pass) {
      const sf::Vector2<double> here = worldAt(px, py);
      const sf::Vector2<double> step = worldAt(px + 100, py + 100) - here;
      if (step.x == 0.0 || step.y == 0.0) break;
      px += static_cast<int>(std::lround((target.x - here.x) * 100.0 / step.x));
      py += static_cast<int>(std::lround((target.y - here.y) * 100.0 / step.y));
      worldAt(px, py);
      frame();
    }
    // A save's indicator holds the input back while it shows; the program's
    // frame loop counts it down with the core's update.
    for (int i = 0; i < 600 && gCore->isInputLocked(); ++i) {
      gCore->update(kTick);
      frame();
    }
    frames(2);
    ASSERT_EQ(scene().mHoverEntity, object) << "the pointer does not find it";
    ASSERT_TRUE(scene().mHoverInReach) << "the pointer finds it out of reach";
    scene().handleEvent(Button(sf::Mouse::Right, true));
    for (int i = 0; i < 60 && !scene().inGameGui()->mInventoryOpen && !scene().mGameMenu->isShown(); ++i) frame();
    scene().handleEvent(Button(sf::Mouse::Right, false));
    frames(3);
  }

  void pressInventoryKey() {
    sf::Event key{};
    key.key.code = static_cast<sf::Keyboard::Key>(gCore->inputManager->keyForAction(IA_INVENTORY));
    key.type = sf::Event::KeyPressed;
    scene().handleEvent(key);
    frame();
    key.type = sf::Event::KeyReleased;
    scene().handleEvent(key);
    frames(2);
  }

  void give(const char* id, bool wield, bool wear, Wearable part = Wearable::Helm) {
    EntityID made = InvalidID;
    CreateItem(made, GetResourceID(id));
    ASSERT_TRUE(gCore->entitySystem->has(made)) << id;
    EvGiveItem give;
    give.entity = player();
    give.itemId = made;
    give.wield = wield;
    give.wear = wear;
    give.part = part;
    scene().stream(give);
    frames(3);
  }
};

// Every place an item can be, through a door into a new region, then
// through a quit and a resumed save: each item in its slot, what is worn
// still worn from its wear slot and the held tool still held. The quick slot
// is filled the way play fills it: a food walked onto moves there from the
// slot it was picked up into.
TEST_F(CarriedItems, EveryPlaceKeepsItsItemThroughADoorAndASave) {
  const std::string path = startTestGame();
  ASSERT_TRUE(runUntilRunning());
  frames(3);

  const Kept table[] = {
      {"hotbar (the kit's)", "item/crossbow", 1, 1},
      {"bag (the kit's)", "item/sword", 1, 10},
      {"quick slot after a food pickup", "item/fruit_red", 1, 37},
      {"worn head", "item/baggy_cap", 1, 33},
      {"worn body", "item/armour_light_rags", 1, 34},
      {"worn shield", "item/shield_wooden", 1, 35},
      {"wielded", "item/minipick", 1, 7},
  };
  wearAndHold();
  EvSpawnItemOther food;
  food.itemInfoID = GetResourceID("item/fruit_red");
  food.x = entity(player()).position.x + 1.0;
  food.y = entity(player()).position.y + 0.4;
  scene().stream(food);
  for (int i = 0; i < 180 && slotText(37).empty(); ++i) frame();
  frames(3);

  const auto expectPlaces = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const Kept& row : table) {
      EXPECT_EQ(slotText(row.slot), std::string(row.item) + " x" + std::to_string(row.count)) << row.place;
    }
    const std::map<std::string, std::string> p = places();
    EXPECT_EQ(p.at("worn 0"), "33 item/baggy_cap");
    EXPECT_EQ(p.at("worn 1"), "34 item/armour_light_rags");
    EXPECT_EQ(p.at("worn 2"), "35 item/shield_wooden");
    EXPECT_EQ(p.at("held"), "7 item/minipick");
  };
  expectPlaces("as set up");
  const std::map<std::string, std::string> before = places();

  {
    SCOPED_TRACE("to the corridor");
    ASSERT_NO_FATAL_FAILURE(walkThrough({1, 9, 1, true}));
  }
  expectPlaces("after the door");
  EXPECT_EQ(places(), before);

  frames(30);
  game().saveOnQuit();
  ASSERT_NO_FATAL_FAILURE(restartAndLoad(path));
  ASSERT_TRUE(runUntilRunning());
  frames(3);  // the saved inventory's events
  expectPlaces("after the save");
  EXPECT_EQ(places(), before);
}

// A game won at its moon machine, left through the statistics page's way
// out and resumed: the worn items and the held tool are on again, and the
// repaired machine is found by the pointer and opens the statistics page.
// (The page, open at the end, had left the core's systems paused for the
// next game: no bodies were made, so nothing could be pointed at, and the
// saved inventory's wear and wield events did nothing.)
TEST_F(CarriedItems, AWonGameLoadsWithItsWornItemsHeldToolAndAUsableMachine) {
  const std::string path = startTestGame();
  ASSERT_TRUE(runUntilRunning());
  ASSERT_TRUE(runUntilNoCutscene());

  wearAndHold();

  // Solomon's snail follows the player about: its body would stand in the
  // pointer's sight line.
  for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) {
    if (mob.entityId == InvalidID || mob.marked || mob.entityId == player()) continue;
    EvKillEntity gone;
    gone.entity = mob.entityId;
    gone.removeInstantly = true;
    scene().stream(gone);
  }
  // The start region's moon machine, the player a few steps from it.
  const EntityID machine = moonMachine();
  ASSERT_NE(machine, InvalidID);
  EvSetPosition move;
  move.entity = player();
  move.x = entity(machine).position.x + 3.0;
  move.y = entity(player()).position.y;
  scene().stream(move);
  frames(30);
  for (const char* stone : {"item/moonstone_pale", "item/moonstone_mesa", "item/moonstone_pyre"}) {
    EntityID made = InvalidID;
    CreateItem(made, GetResourceID(stone));
    EvGiveItem into;
    into.entity = machine;
    into.itemId = made;
    scene().stream(into);
  }
  frames(3);

  // Its filled slots opened with the right button and closed again: the
  // machine's cutscene, then the ending, read to its last line.
  ASSERT_NO_FATAL_FAILURE(rightPressOn(machine));
  ASSERT_TRUE(scene().inGameGui()->mInventoryOpen) << "the machine's slots did not open";
  pressInventoryKey();
  ASSERT_TRUE(scene().mInCutscene);
  ASSERT_EQ(scene().mCutsceneKind, CK_MOON_MACHINE);
  for (int i = 0; i < 3000 && scene().mInCutscene; ++i) {
    const CutsceneState& c = scene().mCutscene;
    if (scene().mCutsceneKind == CK_ENDING && c.endingLine < static_cast<int>(c.endingLines.size())) {
      scene().advanceStoryText();
    }
    frame();
  }
  ASSERT_FALSE(scene().mInCutscene);
  ASSERT_TRUE(game().properties().hasEnded);
  GameMenu& won = *scene().mGameMenu;
  ASSERT_TRUE(won.isShown());
  EXPECT_EQ(won.mStatisticsSource, QuestMenuSource::GameComplete);
  const std::map<std::string, std::string> before = places();
  EXPECT_EQ(before.at("worn 0"), "33 item/baggy_cap");
  EXPECT_EQ(before.at("worn 1"), "34 item/armour_light_rags");
  EXPECT_EQ(before.at("worn 2"), "35 item/shield_wooden");
  EXPECT_EQ(before.at("held"), "7 item/minipick");

  // The page's way out, Quit To Menu, and Continue.
  scene().respawnPlayer(ExitState(ExitType::GameCompleted), false);
  for (int i = 0; i < 600 && game().sceneState() != GameSceneState::Finished; ++i) frame();
  ASSERT_EQ(game().sceneState(), GameSceneState::Finished);
  ASSERT_NO_FATAL_FAILURE(restartAndLoad(path));
  ASSERT_TRUE(runUntilRunning());
  ASSERT_TRUE(runUntilNoCutscene());
  frames(3);  // the saved inventory's events

  for (ComponentSystem* system : scene().mSystems) EXPECT_FALSE(system->isPaused()) << system->getName();
  EXPECT_EQ(places(), before);
  const EntityID loaded = moonMachine();
  ASSERT_NE(loaded, InvalidID);
  move.entity = player();
  move.x = entity(loaded).position.x + 3.0;
  move.y = entity(player()).position.y;
  scene().stream(move);
  frames(30);
  ASSERT_NO_FATAL_FAILURE(rightPressOn(loaded));
  GameMenu& menu = *scene().mGameMenu;
  EXPECT_TRUE(menu.isShown());
  EXPECT_EQ(menu.mCurrentMenu, menu.mStatisticsMenu);
  EXPECT_EQ(menu.mStatisticsSource, QuestMenuSource::MoonMachine);
}

}  // namespace
}  // namespace tq::test
