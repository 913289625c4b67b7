// The game's state machine over the built default package, headless: a game
// of flat test regions driven frame by frame on a clock the test moves, with
// its loading and saving threads (or without them), its exits, its holds,
// its error roads and its autosaves.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <json/json.h>

#include <SFML/Window/Event.hpp>

#include "game/support/region_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/zipfile.h"
#include "tq/common/gameerror.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aicontroller_internal.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/main/frameloop.h"
#include "tq/main/sceneswitch.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/systemerror.h"

namespace tq::test {
namespace {

using State = GameSceneState;

constexpr float kFrame = 1.0f / 60.0f;

class GameSceneTest : public GameRegionTest {
 protected:
  GameSceneTest() {
    gameTimings.clock = [this] { return clockSeconds; };
    gameTimings.loaderPollSeconds = 0.001;
    gameTimings.saverPollSeconds = 0.001;
  }

  void SetUp() override {
    gFatalRaised = false;
    GameRegionTest::SetUp();
    if (IsSkipped()) return;
    addRegions();
  }

  // A new game of the timings over three flat regions, its save file at the
  // path; the one before it goes.
  void newGame(const GameTimings& timings, const std::string& save) {
    regions.reset();
    regions = std::make_unique<GameRegions>(timings);
    game().mSavePath = folder.file(save);
    addRegions();
  }

  // Three flat regions, and the save file of a set-up game (its header
  // written once).
  void addRegions() {
    for (int i = 0; i < 3; ++i) regions->addRegion(RegionType::Test, 1201u + i, "region " + std::to_string(i));
    game().mHasSetupGame = true;
    game().mSaveFileExists = true;
    game().saveGame();
    ASSERT_TRUE(game().start());
  }

  // Whether the save holds the region's world.
  bool savedRegion(int index) {
    std::string text;
    return ReadZipEntry(game().mSavePath, std::to_string(index) + ".dat", text);
  }

  void TearDown() override {
    if (regions) {
      game().mRegionScene->dropDelayedActions();
      if (game().sceneState() != State::Finished && game().sceneState() != State::StartGame) {
        game().mRegionScene->shutdown();
      }
    }
    GameRegionTest::TearDown();
  }

  // One frame of the main loop: the update, then the clock moves on.
  void frame() {
    game().update(kFrame);
    clockSeconds += kFrame;
  }

  // Frames until the state is reached (the loader works meanwhile); false
  // after too many.
  bool runUntil(State wanted, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (game().sceneState() == wanted) return true;
      frame();
      if (game().sceneState() == State::WaitForLoader) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return game().sceneState() == wanted;
  }

  void enterFirstRegion() { ASSERT_TRUE(runUntil(State::Running)); }

  int currentIndex() { return game().mCurrentRegion != nullptr ? game().mCurrentRegion->i : -1; }

  // The save file's entries, without the times of saving: the header's
  // "lastSaved" and the world's own stamp (seconds since 1970 of this run).
  std::map<std::string, std::string> saveEntries() {
    std::map<std::string, std::string> entries;
    for (const std::string name : {"save.json", "state.dat", "0.dat", "0p.dat", "0e.dat", "1.dat"}) {
      std::string text;
      if (!ReadZipEntry(game().mSavePath, name, text)) continue;
      if (name == "save.json") {
        Json::Value header;
        std::string errors;
        std::istringstream in(text);
        if (Json::parseFromStream(Json::CharReaderBuilder(), in, &header, &errors)) header.removeMember("lastSaved");
        text = Json::writeString(Json::StreamWriterBuilder(), header);
      }
      if (name == "0.dat" || name == "1.dat") BlankSaveTimes(text);
      entries[name] = text;
    }
    return entries;
  }

  static void BlankSaveTimes(std::string& bytes) {
    const auto seconds = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
    static const std::int64_t kRunStart = seconds() - 60;
    const std::int64_t end = seconds() + 1;
    for (std::size_t at = 0; at + sizeof(std::int64_t) <= bytes.size(); ++at) {
      std::int64_t value = 0;
      std::memcpy(&value, bytes.data() + at, sizeof value);
      if (value >= kRunStart && value <= end) std::memset(bytes.data() + at, 0, sizeof value);
    }
  }

  double clockSeconds = 100.0;
};

TEST_F(GameSceneTest, ANewGameLoadsItsFirstRegionBehindTheHeldLoadingScreenThenSavesIt) {
  LogCapture log;
  frame();  // StartGame
  EXPECT_EQ(game().sceneState(), State::StartLoad);
  EXPECT_EQ(game().exitState().type, ExitType::None);
  frame();  // the load is asked for
  EXPECT_EQ(game().sceneState(), State::WaitForLoader);
  EXPECT_TRUE(log.contains("Loading region 0"));

  // Done or not, the loading screen stays up for a second of the clock.
  const double asked = clockSeconds;
  while (!game().mLoadDone.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  while (clockSeconds - asked < 0.98) {
    frame();
    ASSERT_EQ(game().sceneState(), State::WaitForLoader) << clockSeconds - asked;
  }
  ASSERT_TRUE(runUntil(State::Running, 10));
  EXPECT_TRUE(log.contains("Generating world..."));
  EXPECT_TRUE(game().isInRegion());
  EXPECT_TRUE(game().mRegions[0].discovered);

  // A new region is saved in the first frame it runs.
  EXPECT_TRUE(game().mSaveRequested);
  frame();
  EXPECT_FALSE(game().mSaveRequested);
  game().finishPendingSave();
  const std::map<std::string, std::string> entries = saveEntries();
  EXPECT_TRUE(entries.count("0.dat") && entries.count("state.dat") && entries.count("save.json"));
}

// With "debug_mode" the frame loop draws the profiler window only while F1
// has turned it on: the key goes from the loop through the game to the region
// scene, as the window's events do.
TEST_F(GameSceneTest, WithDebugModeTheProfilerIsDrawnOnlyAfterF1) {
  enterFirstRegion();
  RegionScene& region = *game().mRegionScene;
  region.mDebugMode = true;  // what "debug_mode" sets at the first reset
  ASSERT_FALSE(region.mShowProfiler);

  FrameLoop loop([this] { return clockSeconds; });
  loop.host.regionDebugView = [] { return GameShowsProfiler(); };
  std::vector<std::uint64_t> drawn;
  loop.host.profilerView = [&drawn](std::uint64_t micros) { drawn.push_back(micros); };
  Scene* const scene = std::exchange(gCurrentScene, &game());
  const int sceneId = std::exchange(gCurrentSceneId, static_cast<int>(InGame));
  const auto pressF1 = [&loop] {
    sf::Event event{};
    event.key.code = sf::Keyboard::F1;
    loop.beginEvents();
    event.type = sf::Event::KeyPressed;
    loop.routeEvent(event);
    event.type = sf::Event::KeyReleased;
    loop.routeEvent(event);
  };

  LogCapture log;
  loop.showProfiler(true, 1);
  pressF1();
  loop.showProfiler(true, 2);
  EXPECT_TRUE(log.contains("Profiling: 1"));
  pressF1();
  loop.showProfiler(true, 3);
  EXPECT_TRUE(log.contains("Profiling: 0"));
  EXPECT_EQ(drawn, std::vector<std::uint64_t>{2});

  gCurrentScene = scene;
  gCurrentSceneId = sceneId;
}

TEST_F(GameSceneTest, EveryExitLeadsWhereItSaysAndSavesUnlessItIsAnError) {
  struct Case {
    const char* what;
    ExitType type;
    int target;
    State after;  // the state one frame after the exit
    const char* logged;
    bool saved;
  };
  const Case cases[] = {
      {"door", ExitType::Door, 1, State::SelectRegion, "Exiting via a door...", true},
      {"door to nowhere", ExitType::Door, -1, State::Finished, "Exitted via a door, but no valid target region!", true},
      {"death", ExitType::Died, 2, State::SelectRegion, "Exiting region because you died...", true},
      {"death, no safe region", ExitType::Died, -1, State::Finished, "No valid safe last region! Whoops!", true},
      {"quick travel", ExitType::QuickTravel, 1, State::SelectRegion, "Quick travelling...", true},
      {"travel to nowhere", ExitType::QuickTravel, -1, State::Finished, "Tried to quick travel to nowhere!", true},
      {"quit", ExitType::QuitToMenu, -1, State::Finished, "", true},
      {"won", ExitType::GameCompleted, -1, State::Finished, "", true},
      {"generation failed", ExitType::WorldGenerationError, -1, State::Finished,
       "ExitRegion got ExitType::WorldGenerationError!", false},
      {"system error", ExitType::SystemError, -1, State::Finished, "ExitRegion got ExitType::SystemError!", false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newGame(gameTimings, "exit" + std::to_string(round++) + ".sav");
    enterFirstRegion();
    frame();  // the first save
    game().finishPendingSave();
    std::error_code ec;
    std::filesystem::remove(game().mSavePath, ec);

    LogCapture log;
    ExitState exit(c.type);
    exit.targetRegion = c.target;
    game().exitRegion(exit);
    EXPECT_EQ(game().sceneState(), State::ExitRegion);
    frame();
    EXPECT_EQ(game().sceneState(), c.after);
    if (c.logged[0] != '\0') {
      EXPECT_TRUE(log.contains(c.logged));
    }
    if (c.after == State::SelectRegion) {
      frame();  // saved on the way to the next region
      EXPECT_EQ(game().sceneState(), State::StartLoad);
    }
    game().finishPendingSave();
    EXPECT_EQ(savedRegion(0), c.saved);
    if (c.after == State::SelectRegion) {
      ASSERT_TRUE(runUntil(State::Running));
      EXPECT_EQ(currentIndex(), c.target);
      game().exitRegion(ExitState(ExitType::QuitToMenu));
      frame();
    }
    EXPECT_EQ(game().sceneState(), State::Finished);
    EXPECT_FALSE(game().isRunning());
  }
}

TEST_F(GameSceneTest, AnExitWhileLoadingOnlyBecomesAQuitAndTheLoadGoesOn) {
  std::promise<void> release;
  std::shared_future<void> latch = release.get_future().share();
  game().mLoadForTests = [this, latch] {
    latch.wait();
    return game().loadRegion();
  };
  ASSERT_TRUE(runUntil(State::WaitForLoader));
  ExitState door(ExitType::Door);
  door.targetRegion = 2;
  game().exitRegion(door);
  EXPECT_EQ(game().sceneState(), State::WaitForLoader);
  EXPECT_EQ(game().exitState().type, ExitType::QuitToMenu);
  for (int i = 0; i < 120; ++i) frame();  // held by the latch, whatever the clock says
  EXPECT_EQ(game().sceneState(), State::WaitForLoader);
  release.set_value();
  ASSERT_TRUE(runUntil(State::Running));
  EXPECT_EQ(currentIndex(), 0);
}

TEST_F(GameSceneTest, GameErrorsReloadTheRegionFiveTimesThenTheSixthIsFatal) {
  enterFirstRegion();
  // A door entry keeps its door; any other entry starts afresh.
  ExitState door(ExitType::Door);
  door.targetRegion = 0;
  door.details.targetDoor = 0;
  game().mExitState = door;
  LogCapture log;
  for (int error = 1; error <= 5; ++error) {
    SCOPED_TRACE(error);
    game().mRegionScene->addDelayedAction([] { throw GameError("the floor fell"); }, 0.0);
    frame();
    EXPECT_EQ(game().sceneState(), State::StartLoad);
    EXPECT_EQ(game().exitState().type, ExitType::Door);
    ASSERT_TRUE(runUntil(State::Running));
  }
  EXPECT_EQ(log.count("GameError: the floor fell"), 5);
  EXPECT_EQ(log.count("Game Error. Restarting..."), 5);
  game().mRegionScene->addDelayedAction([] { throw GameError("the floor fell"); }, 0.0);
  TQ_EXPECT_FATAL(frame(), "Game Error!");

  // Another region selected resets the count; a restart of any other
  // entry is a fresh one.
  newGame(gameTimings, "again.sav");
  enterFirstRegion();
  ExitState travel(ExitType::QuickTravel);
  travel.targetRegion = 1;
  game().exitRegion(travel);
  ASSERT_TRUE(runUntil(State::Running));
  game().mGameErrorCount = 3;
  game().mRegionScene->addDelayedAction([] { throw GameError(""); }, 0.0);
  LogCapture fresh;
  frame();
  EXPECT_TRUE(fresh.contains("GameError: Unknown exception"));
  EXPECT_EQ(game().exitState().type, ExitType::None);
  EXPECT_EQ(game().mGameErrorCount, 4);
}

TEST_F(GameSceneTest, ASystemErrorEndsTheGameWithoutSavingAndKeepsItsText) {
  enterFirstRegion();
  frame();
  game().finishPendingSave();
  std::error_code ec;
  std::filesystem::remove(game().mSavePath, ec);
  game().mRegionScene->addDelayedAction([] { throw SystemError("no render textures"); }, 0.0);
  LogCapture log;
  frame();
  EXPECT_TRUE(log.contains("SystemError: no render textures"));
  EXPECT_TRUE(log.contains("Attempting to cleanup"));
  EXPECT_EQ(game().sceneState(), State::ExitRegion);
  EXPECT_EQ(game().exitState().type, ExitType::SystemError);
  frame();
  EXPECT_EQ(game().sceneState(), State::Finished);
  EXPECT_STREQ(game().lastSystemError().what(), "no render textures");
  EXPECT_TRUE(saveEntries().empty());
}

TEST_F(GameSceneTest, AFailedOrThrowingLoadEndsTheGameAndIsLoggedOnce) {
  struct Case {
    const char* what;
    std::function<bool()> load;
  };
  const Case cases[] = {
      {"false", [] { return false; }},
      {"throws", []() -> bool { throw std::runtime_error("the disk is gone"); }},
      // A load's own check refuses the save; later checks still act.
      {"check fails", []() -> bool {
         TQ_CHECK(1 + 1 == 3) << "the disk is gone";
         return true;
       }},
      // A check that fails once the flag is up throws nothing: it still
      // refuses.
      {"check after the flag", []() -> bool {
         gFatalRaised = true;
         TQ_CHECK(1 + 1 == 3) << "the disk is gone";
         gFatalRaised = false;
         return true;
       }},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newGame(gameTimings, "load" + std::to_string(round++) + ".sav");
    game().mLoadForTests = c.load;
    LogCapture log;
    ASSERT_TRUE(runUntil(State::Finished));
    EXPECT_EQ(game().exitState().type, ExitType::WorldGenerationError);
    EXPECT_EQ(log.count("exception: the disk is gone"), std::string(c.what) == "throws" ? 1 : 0);
    EXPECT_FALSE(game().mLoaderException);
    EXPECT_FALSE(gFatalRaised.load());

    // The next load is a good one and logs no exception again.
    game().mLoadForTests = nullptr;
    game().mState = State::StartGame;
    ASSERT_TRUE(runUntil(State::Running));
    const bool thrown = std::string(c.what) == "throws" || std::string(c.what) == "check fails";
    EXPECT_EQ(log.count("exception: "), thrown ? 1 : 0);
    game().exitRegion(ExitState(ExitType::QuitToMenu));
    frame();
  }
}

TEST_F(GameSceneTest, AutosavesComeWhenAskedAndPlayTimeGrowsInStepsUnlessPaused) {
  enterFirstRegion();
  frame();  // the new region's save
  game().finishPendingSave();
  std::error_code ec;
  std::filesystem::remove(game().mSavePath, ec);

  game().requestSaveWithin(0.5f);
  int frames = 0;
  while (saveEntries().empty() && frames < 40) {
    frame();
    game().finishPendingSave();
    ++frames;
  }
  EXPECT_GE(frames, 29);  // half a second of running time
  EXPECT_LE(frames, 31);
  EXPECT_EQ(game().mAutosaveInterval, 300.0f);

  const int before = game().properties().stats.totalSecondsPlayed;
  for (int i = 0; i < 60 * 7; ++i) frame();
  EXPECT_EQ(game().properties().stats.totalSecondsPlayed - before, 6);
  game().mRegionScene->setGamePaused(true);
  for (int i = 0; i < 60 * 4; ++i) frame();
  EXPECT_EQ(game().properties().stats.totalSecondsPlayed - before, 6);
  game().mRegionScene->setGamePaused(false);
}

TEST_F(GameSceneTest, WithSavingSwitchedOffNothingIsSaved) {
  gCore->settings->set("debug_disable_save", true);
  ASSERT_TRUE(game().start());
  gCore->settings->set("debug_disable_save", false);
  enterFirstRegion();
  EXPECT_FALSE(game().mSaveRequested);
  game().saveNow();
  game().requestSaveWithin(0.0f);
  for (int i = 0; i < 30; ++i) frame();
  ExitState door(ExitType::Door);
  door.targetRegion = 1;
  game().exitRegion(door);
  ASSERT_TRUE(runUntil(State::Running));
  game().exitRegion(ExitState(ExitType::QuitToMenu));
  frame();
  game().finishPendingSave();
  EXPECT_FALSE(savedRegion(0));
  EXPECT_FALSE(savedRegion(1));
}

// What a region's save and load held goes with the region once its save on
// the way out is written: the pending texts and the state stream give their
// memory back (an emptied string keeps it), nothing is left to write, and
// the region comes back from its save as it was left.
TEST_F(GameSceneTest, ARegionsSaveTextsAndStateStreamAreGivenBackAtItsEnd) {
  // The capacity of an empty string's own buffer: nothing allocated.
  const std::size_t none = std::string().capacity();
  const auto streamCapacity = [this] { return std::move(*game().mRegionStream.rdbuf()).str().capacity(); };
  enterFirstRegion();
  frame();  // the first save
  game().finishPendingSave();
  EXPECT_GT(game().mPendingRegionData.capacity(), 4096u);

  ExitState door(ExitType::Door);
  door.targetRegion = 1;
  game().exitRegion(door);
  frame();
  frame();  // saved on the way to the next region
  ASSERT_EQ(game().sceneState(), State::StartLoad);
  std::string left;
  ASSERT_TRUE(ReadZipEntry(game().mSavePath, "0.dat", left));
  for (const std::string* text : {&game().mPendingEditorData, &game().mPendingPlanData, &game().mPendingRegionData,
                                  &game().mPendingStateData, &game().mPendingHeaderText}) {
    EXPECT_EQ(text->capacity(), none);
  }
  EXPECT_TRUE(game().mCachedWorldObjects.empty());
  {
    LogCapture log;
    game().saveRegionFiles();
    EXPECT_TRUE(log.contains("No region save was prepared"));
  }
  std::string kept;
  ASSERT_TRUE(ReadZipEntry(game().mSavePath, "0.dat", kept));
  EXPECT_EQ(kept, left);

  ASSERT_TRUE(runUntil(State::Running));
  door.targetRegion = 0;
  game().exitRegion(door);
  LogCapture log;
  ASSERT_TRUE(runUntil(State::Running));
  EXPECT_EQ(currentIndex(), 0);
  EXPECT_TRUE(log.contains("Loading world"));
  EXPECT_FALSE(log.contains("Generating world..."));
  EXPECT_EQ(streamCapacity(), none) << "the region state read stays in the stream";
}

// What the core's systems kept for a game's regions goes with the game: at
// its shutdown (Quit To Menu) the AI's path cells are freed and the entity
// store's pages past entity 0 handed back (they read as zeros); the next
// game's region builds its own.
TEST_F(GameSceneTest, AFinishedGameGivesBackThePathCellsAndTheEntityPagesOfItsRegions) {
  const auto entityPagesZero = [] {
    const auto& page = gCore->entitySystem->mEntities.storage().pages().front();
    const auto* bytes = reinterpret_cast<const unsigned char*>(page.objects);
    for (std::size_t b = sizeof(Entity) + 4096; b + 4096 < static_cast<std::size_t>(page.bytes); ++b) {
      if (bytes[b] != 0) return false;
    }
    return true;
  };
  AIController& ai = *gCore->aiController;
  enterFirstRegion();
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_GT(ai.mPathCellPool->inUse(), 0u);
  ASSERT_GT(gCore->entitySystem->entityCount(), 1);
  game().exitRegion(ExitState(ExitType::QuitToMenu));
  ASSERT_TRUE(runUntil(State::Finished));
  EXPECT_FALSE(entityPagesZero()) << "the region's entities were written there";

  game().shutdown();
  EXPECT_EQ(ai.mPathCellPool->records.size(), 0u);
  EXPECT_TRUE(entityPagesZero());

  newGame(gameTimings, "next.sav");
  enterFirstRegion();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_GT(ai.mPathCellPool->inUse(), 0u);
}

TEST_F(GameSceneTest, AGeneratorFindsItsRegionInTheGamesListAfterTheListMoved) {
  WorldGenerator& generator = *game().mRegions[1].generator;
  ASSERT_EQ(&generator.region(), &game().mRegions[1]);
  game().mRegions.reserve(game().mRegions.capacity() * 2);  // the records move
  EXPECT_EQ(&generator.region(), &game().mRegions[1]);
  // A record outside the game's list stays its own.
  Region alone;
  alone.type = RegionType::Test;
  alone.i = 1;
  const WorldGeneratorPtr own = CreateWorldGenerator(alone);
  EXPECT_EQ(&own->region(), &alone);
}

// The same game on one thread: its workers could not start.
class GameSceneWithoutThreads : public GameSceneTest {
 protected:
  GameSceneWithoutThreads() {
    gameTimings.startThread = [](std::function<void()>) -> std::thread {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "no threads left");
    };
  }
};

TEST_F(GameSceneWithoutThreads, ALoadRefusedOnTheMainThreadEndsTheGameAndNotTheProgram) {
  newGame(gameTimings, "refused.sav");
  game().mLoadForTests = []() -> bool {
    TQ_CHECK(1 + 1 == 3) << "Save file is corrupted.";
    return true;
  };
  LogCapture log;
  ASSERT_TRUE(runUntil(State::Finished));
  EXPECT_EQ(game().exitState().type, ExitType::WorldGenerationError);
  EXPECT_TRUE(log.contains("Check failed: (1 + 1 == 3): Save file is corrupted."));
  EXPECT_TRUE(log.contains("exception: Fatal Error (Check LOG)"));
  EXPECT_FALSE(gFatalRaised.load());
  game().mLoadForTests = nullptr;
  game().mState = State::StartGame;
  ASSERT_TRUE(runUntil(State::Running));
  game().exitRegion(ExitState(ExitType::QuitToMenu));
  frame();
}

TEST_F(GameSceneWithoutThreads, LoadsAndSavesOnTheMainThreadTheSameBytes) {
  EXPECT_FALSE(game().mLoadingThreadRunning);
  EXPECT_FALSE(game().mSavingThreadRunning);
  // What a game with its threads saves of the same seed and frames.
  std::map<std::string, std::string> threaded;
  {
    GameTimings timings = gameTimings;
    timings.startThread = nullptr;
    newGame(timings, "threaded.sav");
    ASSERT_TRUE(game().mLoadingThreadRunning);
    enterFirstRegion();
    frame();
    game().finishPendingSave();
    threaded = saveEntries();
    game().exitRegion(ExitState(ExitType::QuitToMenu));
    frame();
  }
  newGame(gameTimings, "alone.sav");
  LogCapture log;
  frame();
  frame();
  EXPECT_EQ(game().sceneState(), State::FinishLoad);  // loaded in the frame that asked
  ASSERT_TRUE(runUntil(State::Running));
  frame();
  EXPECT_FALSE(threaded.empty());
  EXPECT_TRUE(saveEntries() == threaded);
}

TEST_F(GameSceneWithoutThreads, AThreadThatCannotStartIsWarnedAbout) {
  LogCapture log;
  Game other(gameTimings);
  EXPECT_TRUE(log.contains("system_error generic:11: no threads left"));
  EXPECT_TRUE(log.contains("system_error  generic:11: no threads left"));
}

}  // namespace
}  // namespace tq::test
