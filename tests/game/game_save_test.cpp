// The save file and its header: names in the saves folder, the header's keys
// and what reading them rebuilds, every refusal of a damaged header, the
// backups and the rename. The user folder is a fresh temporary folder
// (portable mode) for every test.

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/game/game.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/main/folders.h"
#include "tq/system/overworld/overworld.h"

namespace tq::test {
namespace {

class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() {
    detail::ResetFolders();
    SetWorkingDir(folder.path().string());
    SetLaunchMode("portable");
  }
  ~SaveFileTest() override { detail::ResetFolders(); }

  std::filesystem::path saves() const { return folder / "saves"; }

  // A game of test regions (two unless told) whose seed number is 42.
  static void Plan(Game& game, std::uint32_t number = 42, int regions = 2) {
    game.mGameProperties.seed.number = number;
    game.mName = "Blue Hills";
    game.mPlanName = "plan_b1_07";
    for (int i = 0; i < regions; ++i) {
      Region& region = game.mRegions.emplace_back();
      region.i = i;
      region.type = RegionType::Test;
      region.seed = 100u + static_cast<std::uint32_t>(i);
      region.name = i == 0 ? "Start" : "Far Away";
      region.generator = CreateWorldGenerator(region);
    }
  }

  // The save of a planned game, written once.
  std::string writtenSave() {
    Game game;
    Plan(game);
    game.saveGame();
    return game.mSavePath;
  }

  static Json::Value Header(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadZipEntry(path, "save.json", text));
    Json::Value root;
    EXPECT_TRUE(Json::Reader().parse(text, root));
    return root;
  }

  static void WriteHeader(const std::string& path, const Json::Value& root) {
    const std::string text = Json::FastWriter().write(root);
    const std::string name = "save.json";
    ASSERT_TRUE(WriteSaveZip({{&text, &name}}, path));
  }

  TempFolder folder;
};

TEST_F(SaveFileTest, FirstSavesAreNamedAfterTheSeedNumberThenCounted) {
  LogCapture log;
  std::vector<std::string> names;
  for (int n = 0; n < 3; ++n) {
    Game game;
    Plan(game);
    game.saveGame();
    EXPECT_TRUE(game.mSaveFileExists);
    EXPECT_TRUE(std::filesystem::exists(game.mSavePath));
    names.push_back(std::filesystem::path(game.mSavePath).filename().string());
    EXPECT_EQ(std::filesystem::path(game.mSavePath).parent_path(), saves());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"42.sav", "42_0.sav", "42_1.sav"}));
  EXPECT_EQ(log.count("Creating directory for saved games at "), 1);

  // A game that has its file keeps it.
  Game again;
  Plan(again);
  again.mSavePath = (saves() / "42.sav").string();
  again.mLoadExistingSave = true;
  again.saveGame();
  EXPECT_EQ(again.mSavePath, (saves() / "42.sav").string());
  EXPECT_EQ(folder.listing().size(), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saves()), {}), 3);
}

TEST_F(SaveFileTest, AfterAThousandCountedNamesAUniqueTextIsDrawn) {
  std::filesystem::create_directories(saves());
  WriteFileBytes(saves() / "7.sav", "x");
  for (int i = 0; i < 1000; ++i) WriteFileBytes(saves() / ("7_" + std::to_string(i) + ".sav"), "x");
  Game game;
  Plan(game, 7);
  game.saveGame();
  const std::string name = std::filesystem::path(game.mSavePath).filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex("7_[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}\\.sav"))) << name;
  EXPECT_TRUE(ZipHasEntry(game.mSavePath, "save.json"));
}

TEST_F(SaveFileTest, NothingIsSavedWithoutASavesFolder) {
  WriteFileBytes(saves(), "a file where the folder belongs");
  LogCapture log;
  Game game;
  Plan(game);
  game.saveGame();
  EXPECT_TRUE(log.contains("Error! Couldn't create saves directory. "));
  EXPECT_TRUE(game.mSavePath.empty());
  EXPECT_FALSE(game.mSaveFileExists);
}

TEST_F(SaveFileTest, SavingDisabledWritesNothingAndWarnsOncePerProcess) {
  LogCapture log;
  Game game;
  Plan(game);
  game.mSaveEnabled = false;
  game.saveGame();
  game.saveGame();
  EXPECT_LE(log.count("saveGame called but save isn't enabled."), 1);
  EXPECT_FALSE(std::filesystem::exists(saves()));
  EXPECT_TRUE(game.mSavePath.empty());
}

TEST_F(SaveFileTest, HeaderHoldsEveryKey) {
  Game game;
  Plan(game);
  game.mCurrentRegionIndex = 1;
  game.mGameProperties.stats.jumps = 12;
  const auto before = std::chrono::system_clock::now();
  game.saveGame();
  const Json::Value header = Header(game.mSavePath);

  EXPECT_EQ(header["name"].asString(), "Blue Hills");
  EXPECT_EQ(header["plan"].asString(), "plan_b1_07");
  EXPECT_TRUE(header["_littleEndian"].isBool());
  EXPECT_TRUE(header["_littleEndian"].asBool());
  EXPECT_TRUE(header["_version"].isIntegral());
  EXPECT_EQ(header["_version"].asInt(), 1);
  ASSERT_TRUE(header["lastSaved"].isString());
  const long long saved = std::stoll(header["lastSaved"].asString());
  const long long now = std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
  EXPECT_GE(saved, now);
  EXPECT_LE(saved, now + 60);
  EXPECT_EQ(header["numRegions"].type(), Json::realValue);
  EXPECT_EQ(header["numRegions"].asDouble(), 2.0);
  EXPECT_EQ(header["lastRegion"].asInt(), 1);
  EXPECT_EQ(header["lastRegionName"].asString(), "Far Away");
  ASSERT_TRUE(header["regions"].isArray());
  ASSERT_EQ(header["regions"].size(), 2u);
  EXPECT_EQ(header["regions"][1]["i"].asInt(), 1);
  EXPECT_EQ(header["regions"][1]["name"].asString(), "Far Away");
  EXPECT_FALSE(header.isMember("overworld"));
  EXPECT_EQ(header["gp.version"].asInt(), 2);
  EXPECT_TRUE(header["gp.seed"].isString());
  EXPECT_EQ(header["gp.stats"]["jumps"].asInt(), 12);
  EXPECT_EQ(header["gp.stats"].size(), 18u);

  // The region being played names the last region, whatever the index says.
  game.mCurrentRegion = &game.mRegions[0];
  game.saveGame();
  EXPECT_EQ(Header(game.mSavePath)["lastRegion"].asInt(), 0);
  EXPECT_EQ(Header(game.mSavePath)["lastRegionName"].asString(), "Start");
}

TEST_F(SaveFileTest, LoadingRebuildsWhatWasSaved) {
  Game saved;
  Plan(saved);
  saved.mCurrentRegionIndex = 1;
  saved.mGameProperties.seed.character = 131;
  saved.mGameProperties.seed.mode = GameMode::Beta;
  saved.mGameProperties.seed.addModifier(2);
  saved.mGameProperties.hasStarted = true;
  saved.mGameProperties.mesaMoonstone = true;
  saved.mGameProperties.lastVisitedSafeRegion = 0;
  saved.mGameProperties.worldTime = 321.5f;
  saved.mGameProperties.stats.deaths = 3;
  saved.mGameProperties.stats.potionsQuaffed = 9;
  saved.mRegions[1].discovered = true;
  saved.mRegions[1].attributes.snowing = true;
  saved.saveGame();

  LogCapture log;
  Game loaded;
  loaded.mSavePath = saved.mSavePath;
  loaded.mLoadExistingSave = true;
  loaded.loadSaveHeader();
  EXPECT_TRUE(loaded.mSaveFileExists);
  EXPECT_EQ(loaded.mName, "Blue Hills");
  EXPECT_EQ(loaded.mPlanName, "plan_b1_07");
  EXPECT_EQ(loaded.mCurrentRegionIndex, 1);
  ASSERT_EQ(loaded.mRegions.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Region& region = loaded.mRegions[static_cast<std::size_t>(i)];
    EXPECT_EQ(region.i, i);
    EXPECT_EQ(region.name, saved.mRegions[static_cast<std::size_t>(i)].name);
    EXPECT_EQ(region.seed, saved.mRegions[static_cast<std::size_t>(i)].seed);
    EXPECT_EQ(region.type, RegionType::Test);
    EXPECT_TRUE(region.generator);
  }
  EXPECT_TRUE(loaded.mRegions[1].discovered);
  EXPECT_TRUE(loaded.mRegions[1].attributes.snowing);

  const GameProperties& p = loaded.mGameProperties;
  EXPECT_TRUE(p.seed == saved.mGameProperties.seed);
  EXPECT_TRUE(p.hasStarted);
  EXPECT_TRUE(p.mesaMoonstone);
  EXPECT_FALSE(p.paleMoonstone);
  EXPECT_EQ(p.lastVisitedSafeRegion, 0);
  EXPECT_FLOAT_EQ(p.worldTime, 321.5f);
  EXPECT_EQ(p.stats.deaths, 3);
  EXPECT_EQ(p.stats.potionsQuaffed, 9);

  // A save without a map: the checkpoint menu stands in.
  EXPECT_TRUE(log.contains("This save doesn't have an overworld."));
  EXPECT_TRUE(log.contains("Will use old checkpoint menu."));
  EXPECT_EQ(loaded.mOverworld, nullptr);
}

// Every kind of game's seed as the menus make it: the header keeps its text,
// and reading that text back gives the seed and not a word in the log (the
// main menu reads every header each time it lists the saves).
TEST_F(SaveFileTest, TheSeedASaveWroteReadsBackQuietly) {
  GameSeed beta;
  beta.number = 13450;
  beta.mode = GameMode::Beta;
  beta.character = 131;
  beta.characterModifiers[0] = 7;
  beta.addModifier(2);
  beta.addModifier(1);
  beta.unlockFlags[3] = 2;
  beta.unlockFlags[90] = 1;
  beta.planLevel = 4;
  beta.planBoost = 1;
  GameSeed test;
  test.number = 2147483647;
  test.mode = GameMode::Test;
  GameSeed edit;
  edit.mode = GameMode::Edit;
  GameSeed freeBuild;
  freeBuild.number = 1;
  freeBuild.mode = GameMode::Freeplay;
  freeBuild.character = 40;
  freeBuild.freeplayRegionType = 27;

  for (const GameSeed& seed : {beta, test, edit, freeBuild}) {
    SCOPED_TRACE(static_cast<int>(seed.mode));
    Game game;
    Plan(game);
    game.mGameProperties.seed = seed;
    game.saveGame();
    std::string text;
    ASSERT_TRUE(ReadZipEntry(game.mSavePath, "save.json", text));
    Dictionary header;
    ASSERT_TRUE(JsonTools::LoadString(&header, text));
    EXPECT_EQ(header.get<std::string>("gp.seed", ""), seed.toString());

    LogCapture log;
    GameProperties read;
    ASSERT_TRUE(read.load(header));
    EXPECT_TRUE(read.seed == seed);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    Game loaded;
    loaded.mSavePath = game.mSavePath;
    loaded.mLoadExistingSave = true;
    loaded.loadSaveHeader();
    EXPECT_TRUE(loaded.mGameProperties.seed == seed);
    EXPECT_FALSE(log.contains("Couldn't uncompress string!"));
    EXPECT_FALSE(log.contains("Game seed"));
    std::filesystem::remove(game.mSavePath);
  }
}

Json::Value OverworldCell(int x, int y) {
  Json::Value cell(Json::objectValue);
  cell["x"] = x;
  cell["y"] = y;
  return cell;
}

// A layout of n regions, the first at (x, 0), the others at (0, 0).
Json::Value OverworldCells(int x, int n) {
  Json::Value cells(Json::arrayValue);
  cells.append(OverworldCell(x, 0));
  for (int k = 1; k < n; ++k) cells.append(OverworldCell(0, 0));
  return cells;
}

TEST_F(SaveFileTest, AResumedGameKeepsItsMapAndADamagedMapIsOnlyWarnedOf) {
  Game saved;
  Plan(saved, 42, 3);
  saved.mRegions[0].doors.emplace_back().toRegion = 1;
  saved.mRegions[1].doors.emplace_back().toRegion = 0;
  saved.mRegions[1].doors.emplace_back().toRegion = 2;
  saved.mRegions[2].doors.emplace_back().toRegion = 1;
  saved.mOverworld = std::make_unique<Overworld>(saved.mRegions, 606);
  saved.saveGame();
  const Json::Value header = Header(saved.mSavePath);
  ASSERT_TRUE(header["overworld"].isObject());

  {
    LogCapture log;
    Game loaded;
    loaded.mSavePath = saved.mSavePath;
    loaded.loadSaveHeader();
    ASSERT_NE(loaded.mOverworld, nullptr);
    EXPECT_FALSE(log.contains("Will use old checkpoint menu."));
    EXPECT_EQ(loaded.mOverworld->mMapLayout, saved.mOverworld->mMapLayout);
    ASSERT_EQ(loaded.mOverworld->mSplinePaths.size(), saved.mOverworld->mSplinePaths.size());
    for (std::size_t e = 0; e < saved.mOverworld->mSplinePaths.size(); ++e) {
      EXPECT_EQ(loaded.mOverworld->mSplinePaths[e].points, saved.mOverworld->mSplinePaths[e].points);
    }
    // Saved again, the map is written as it was read.
    loaded.saveGame();
    EXPECT_EQ(Header(loaded.mSavePath)["overworld"], header["overworld"]);
  }

  // A damaged map costs the game its map, not the load.
  struct Damage {
    const char* what;
    const char* key;
    Json::Value value;
    const char* text;
  };
  const Damage damages[] = {
      {"version", "version", 2, "Invalid overworld version!"},
      {"regions", "regionCount", 2, "Overworld region count does not match the save!"},
      {"size", "mapDimensions", Json::Value(Json::objectValue), "Invalid overworld size!"},
      // Cells far from the offset (their difference overflows an int).
      {"offset at the lowest int", "mapOffset", OverworldCell(-2147483647 - 1, 0), "Overworld region outside the map!"},
      {"offset at the highest int", "mapOffset", OverworldCell(2147483647, 2147483647), "Invalid overworld offset!"},
      {"cell at the lowest int", "mapLayout", OverworldCells(-2147483647 - 1, 3),
       "Overworld region outside the map!"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Json::Value damaged = header;
    damaged["overworld"][d.key] = d.value;
    WriteHeader(saved.mSavePath, damaged);
    LogCapture log;
    Game loaded;
    loaded.mSavePath = saved.mSavePath;
    loaded.loadSaveHeader();
    EXPECT_TRUE(log.contains(std::string("Error loading overworld data: ") + d.text));
    EXPECT_TRUE(log.contains("Will use old checkpoint menu."));
    EXPECT_EQ(loaded.mOverworld, nullptr);
    EXPECT_EQ(loaded.mRegions.size(), 3u);
  }
}

TEST_F(SaveFileTest, ADeadPlayerResumesInTheLastSafeRegion) {
  Game saved;
  Plan(saved, 42, 6);
  saved.saveGame();
  const std::string path = saved.mSavePath;
  struct Case {
    bool alive;
    int safe;
    int expected;
  };
  for (const Case c : {Case{false, 4, 4}, Case{false, -1, 1}, Case{true, 4, 1}}) {
    Json::Value header = Header(path);
    header["lastRegion"] = 1;
    header["gp.playerAlive"] = c.alive;
    header["gp.lastVisitedSafeRegion"] = c.safe;
    WriteHeader(path, header);
    Game game;
    game.mSavePath = path;
    game.loadSaveHeader();
    EXPECT_EQ(game.mCurrentRegionIndex, c.expected) << c.alive << " " << c.safe;
  }
}

TEST_F(SaveFileTest, RegionSpecsAreCheckedAsTheyAreRead) {
  const std::string path = writtenSave();
  Json::Value header = Header(path);
  header["numRegions"] = 4;
  header["regions"][0]["w"] = 2.0;
  header["regions"][0]["visited"] = true;
  header["regions"][0]["discovered"] = true;
  header["regions"][1]["h"] = -2147483646;  // no size below one chunk either
  WriteHeader(path, header);

  LogCapture log;
  Game game;
  game.mSavePath = path;
  // The regions without a spec have no generator, so reading their plans
  // ends the load, after the specs were read.
  EXPECT_THROW(game.loadSaveHeader(), std::runtime_error);
  gFatalRaised = false;
  EXPECT_TRUE(log.contains("Check failed: (r.generator): Generator is invalid"));
  ASSERT_EQ(game.mRegions.size(), 4u);
  const Region& wide = game.mRegions[0];
  EXPECT_TRUE(log.contains("Region Start has invalid dimensions. Resetting it..."));
  EXPECT_EQ(wide.w, 1);
  EXPECT_EQ(wide.h, 1);
  EXPECT_FALSE(wide.visited);
  EXPECT_FALSE(wide.discovered);
  EXPECT_TRUE(log.contains("Region Far Away has invalid dimensions. Resetting it..."));
  EXPECT_EQ(game.mRegions[1].h, 1);
  // Regions without a spec stay default and get no generator.
  EXPECT_EQ(game.mRegions[3].i, 3);
  EXPECT_FALSE(game.mRegions[2].generator);
  EXPECT_FALSE(game.mRegions[3].generator);
  EXPECT_TRUE(game.mRegions[1].generator);

  // Specs may come as the values of an object.
  Json::Value keyed = Header(path);
  Json::Value specs(Json::objectValue);
  specs["a"] = keyed["regions"][1];
  keyed["regions"] = specs;
  WriteHeader(path, keyed);
  Game fromObject;
  fromObject.mSavePath = path;
  EXPECT_THROW(fromObject.loadSaveHeader(), std::runtime_error);
  gFatalRaised = false;
  EXPECT_EQ(fromObject.mRegions[1].name, "Far Away");
  EXPECT_FALSE(fromObject.mRegions[0].generator);
}

TEST_F(SaveFileTest, DamagedHeadersAreRefused) {
  const std::string path = writtenSave();
  const Json::Value good = Header(path);
  struct Case {
    const char* what;
    std::function<void(Json::Value&)> damage;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no byte order", [](Json::Value& h) { h.removeMember("_littleEndian"); },
       "Check failed: (mSaveHeader->has(\"_littleEndian\")): Save file is corrupt. Data missing: _littleEndian"},
      {"big-endian", [](Json::Value& h) { h["_littleEndian"] = false; },
       "Check failed: (littleEndian != IsBigEndian()): Save file is incompatible. Endian-ness is different."},
      {"no version", [](Json::Value& h) { h.removeMember("_version"); },
       "Check failed: (mSaveHeader->has(\"_version\")): Save file is corrupt. Data missing: _version"},
      {"version 2", [](Json::Value& h) { h["_version"] = 2; },
       "Check failed: (version == MajorSerialisationVersion): Version doesn't match SERIALISATION_VERSION"},
      {"no regions", [](Json::Value& h) { h["numRegions"] = 0; }, "Region count out of range: 0"},
      {"negative regions", [](Json::Value& h) { h["numRegions"] = -3; }, "Region count out of range: -3"},
      {"too many regions", [](Json::Value& h) { h["numRegions"] = kMaxSavedRegions + 1; },
       "Region count out of range: 4097"},
      {"huge region count", [](Json::Value& h) { h["numRegions"] = 1e12; }, "Region count out of range: 1e+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json::Value header = good;
    c.damage(header);
    WriteHeader(path, header);
    Game game;
    game.mSavePath = path;
    TQ_EXPECT_FATAL(game.loadSaveHeader(), c.message);
    EXPECT_TRUE(game.mRegions.empty());
  }

  Game missing;
  missing.mSavePath = (saves() / "gone.sav").string();
  TQ_EXPECT_FATAL(missing.loadSaveHeader(), "Check failed: (mSaveFileExists): ");
  EXPECT_FALSE(missing.mSaveFileExists);

  const std::string other = (saves() / "other.sav").string();
  const std::string text = "not a header", name = "notes.txt";
  ASSERT_TRUE(WriteSaveZip({{&text, &name}}, other));
  Game noHeader;
  noHeader.mSavePath = other;
  TQ_EXPECT_FATAL(noHeader.loadSaveHeader(), "Couldn't read save file: " + other);

  const std::string json = "save.json";
  ASSERT_TRUE(WriteSaveZip({{&text, &json}}, other));
  Game unparsable;
  unparsable.mSavePath = other;
  TQ_EXPECT_FATAL(unparsable.loadSaveHeader(), "Check failed: (success): Error reading save header!");
}

TEST_F(SaveFileTest, ASaveThatWouldLoseRegionsOrStartOutsideThemIsRefused) {
  Game saved;
  Plan(saved, 42, 3);
  saved.saveGame();
  const std::string path = saved.mSavePath;
  const Json::Value good = Header(path);
  struct Case {
    const char* what;
    std::function<void(Json::Value&)> damage;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"last region beyond the list", [](Json::Value& h) { h["lastRegion"] = 3; },
       "Save file is corrupt. Last region 3 is not one of the 3 regions of the save."},
      {"negative last region", [](Json::Value& h) { h["lastRegion"] = -5; },
       "Save file is corrupt. Last region -5 is not one of the 3 regions of the save."},
      {"dead player's safe region beyond the list",
       [](Json::Value& h) {
         h["gp.playerAlive"] = false;
         h["gp.lastVisitedSafeRegion"] = 2147483647;
       },
       "Save file is corrupt. Last safe region 2147483647 is not one of the 3 regions of the save."},
      {"count made smaller", [](Json::Value& h) { h["numRegions"] = 2; },
       "Save file is corrupt. Region spec for region 2 is outside the 2 regions of the save."},
      {"spec of a negative index",
       [](Json::Value& h) {
         Json::Value extra = h["regions"][1];
         extra["i"] = -1;
         h["regions"].append(extra);
       },
       "Save file is corrupt. Region spec for region -1 is outside the 3 regions of the save."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json::Value header = good;
    c.damage(header);
    WriteHeader(path, header);
    Game game;
    game.mSavePath = path;
    TQ_EXPECT_FATAL(game.loadSaveHeader(), c.message);
  }
  // An alive player's safe region is not where the game resumes.
  Json::Value alive = good;
  alive["gp.lastVisitedSafeRegion"] = 9;
  WriteHeader(path, alive);
  Game game;
  game.mSavePath = path;
  EXPECT_NO_THROW(game.loadSaveHeader());
  EXPECT_EQ(game.mRegions.size(), 3u);
}

TEST_F(SaveFileTest, ARefusedLoadLeavesTheGameResetAndLaterChecksThrowing) {
  Game saved;
  Plan(saved, 42, 2);
  saved.saveGame();
  Json::Value header = Header(saved.mSavePath);
  header["lastRegion"] = 12;
  WriteHeader(saved.mSavePath, header);

  LogCapture log;
  Game game;
  game.mSavePath = saved.mSavePath;
  game.mLoadExistingSave = true;
  EXPECT_FALSE(game.setupLoadedGame());
  // The check's line stays, and so does the log's fatal flag.
  EXPECT_TRUE(log.contains("!FATAL"));
  EXPECT_TRUE(log.contains("Last region 12 is not one of the 2 regions"));
  EXPECT_TRUE(log.contains("exception: Fatal Error (Check LOG)"));
  EXPECT_TRUE(log.contains("Couldn't load the saved game " + saved.mSavePath));
  EXPECT_FALSE(gFatalRaised.load());
  EXPECT_FALSE(game.hasSetupGame());
  EXPECT_TRUE(game.mRegions.empty());
  EXPECT_FALSE(game.mLoadExistingSave);
  EXPECT_EQ(game.mOverworld, nullptr);

  // A check after the refused load ends its work as the first one did.
  Game missing;
  missing.mSavePath = (saves() / "gone.sav").string();
  TQ_EXPECT_FATAL(missing.loadSaveHeader(), "Check failed: (mSaveFileExists): ");

  // A good save still loads afterwards.
  Game again;
  Plan(again, 43, 2);
  again.saveGame();
  Game resumed;
  resumed.mSavePath = again.mSavePath;
  resumed.mLoadExistingSave = true;
  EXPECT_TRUE(resumed.setupLoadedGame());
  EXPECT_TRUE(resumed.hasSetupGame());
  EXPECT_EQ(resumed.mRegions.size(), 2u);
}

// ---- the properties record ----

Dictionary HeaderOf(const std::string& json) {
  Dictionary header;
  EXPECT_TRUE(JsonTools::LoadString(&header, json));
  return header;
}

TEST(GameProperties, VersionsDecideWhatIsRead) {
  struct Case {
    const char* json;
    bool loads;
    int version;
    bool readsProperties;
  };
  const Case cases[] = {
      {R"({"gp.hasEnded": true, "seed": 77, "player_character": 5, "gameModeNew": 50})", true, 2, true},
      {R"({"gp.version": 1, "gp.hasEnded": true, "seed": 77, "player_character": 5, "gameModeNew": 50})", true, 1,
       true},
      {R"({"gp.version": 0, "gp.hasEnded": true, "seed": 77, "player_character": 5, "gameModeNew": 50})", true, 0,
       false},
      {R"({"gp.version": 3, "gp.hasEnded": true, "seed": 77, "player_character": 5, "gameModeNew": 50})", false, 3,
       false},
      {R"({"gp.version": -1, "gp.hasEnded": true, "seed": 77, "player_character": 5, "gameModeNew": 50})", false, -1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GameProperties p;
    EXPECT_EQ(p.load(HeaderOf(c.json)), c.loads);
    EXPECT_EQ(p.version, c.version);
    EXPECT_EQ(p.hasEnded, c.readsProperties);
    // Unread, hasStarted keeps the constructor's false; read, it defaults
    // to true.
    EXPECT_EQ(p.hasStarted, c.readsProperties);
    // The older keys are read whatever the version.
    EXPECT_EQ(p.seed.number, 77u);
    EXPECT_EQ(p.seed.character, 5);
    EXPECT_EQ(p.seed.mode, GameMode::Freeplay);
  }
}

TEST(GameProperties, CountersFallBackOnTheOlderTopLevelKeys) {
  GameProperties p;
  ASSERT_TRUE(p.load(HeaderOf(R"({"gp.deaths": 5, "gp.blocksMined": 8, "gp.jumps": 4,
                                  "gp.stats": {"blocksMined": 2, "foodEaten": 6}})")));
  EXPECT_EQ(p.stats.deaths, 5);
  EXPECT_EQ(p.stats.blocksMined, 2);  // the object's own wins
  EXPECT_EQ(p.stats.foodEaten, 6);
  EXPECT_EQ(p.stats.jumps, 0);  // never a top-level key
}

TEST(GameProperties, WorldTimeIsKeptInTenthsOfASecond) {
  GameProperties p;
  ASSERT_TRUE(p.load(HeaderOf(R"({"gp.worldTime": 1234})")));
  EXPECT_FLOAT_EQ(p.worldTime, 123.4f);
  p.worldTime = 123.46f;
  Dictionary header;
  ASSERT_TRUE(p.save(header));
  EXPECT_EQ(header.get<int>("gp.worldTime", 0), 1234);
}

TEST(GameProperties, ALoadedWorldTimeSavesAsItWasRead) {
  // Tenths whose float lies just below them (-0.1, 0.7) once lost a tenth at
  // every save.
  for (const int tenths : {0, 1, -1, 7, -7, 1234, -1234, 29999999, -29999999, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(tenths);
    Dictionary header;
    header.set("gp.worldTime", tenths);
    GameProperties p;
    ASSERT_TRUE(p.load(header));
    Dictionary saved;
    ASSERT_TRUE(p.save(saved));
    const int written = saved.get<int>("gp.worldTime", 0);
    // Beyond 2^24 tenths a float holds fewer than every tenth: from then on
    // the time written is the one read.
    GameProperties again;
    ASSERT_TRUE(again.load(saved));
    EXPECT_EQ(again.worldTime, p.worldTime);
    if (tenths > -(1 << 24) && tenths < (1 << 24)) {
      EXPECT_EQ(written, tenths);
    }
  }
}

TEST(GameProperties, EveryWorldTimeIsWrittenAsACountTheReaderTakes) {
  const float extremes[] = {std::numeric_limits<float>::max(),        std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),        std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),   -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), -0.0f};
  for (const float time : extremes) {
    SCOPED_TRACE(time);
    GameProperties p;
    p.worldTime = time;
    Dictionary header;
    ASSERT_TRUE(p.save(header));
    const std::string text = JsonTools::SaveToString(&header);
    Dictionary reread;
    ASSERT_TRUE(JsonTools::LoadString(&reread, text)) << text;
    GameProperties loaded;
    ASSERT_TRUE(loaded.load(reread));
    EXPECT_TRUE(std::isfinite(loaded.worldTime));
    // Written again, the record is a fixed point.
    Dictionary second;
    ASSERT_TRUE(loaded.save(second));
    GameProperties third;
    ASSERT_TRUE(third.load(second));
    EXPECT_EQ(third.worldTime, loaded.worldTime);
  }
}

// The part of a 3 s step of the play clock under way at the save, in
// milliseconds: read as written, none in an older header, and a damaged
// value held under one step.
TEST(GameProperties, ThePlayTimeCarryIsReadInMillisecondsUnderOneStep) {
  const struct {
    const char* header;
    int carry;
  } cases[] = {
      {R"({"gp.playTimeCarry": 1234})", 1234}, {R"({})", 0},
      {R"({"gp.playTimeCarry": 3000})", 2999}, {R"({"gp.playTimeCarry": 2147483647})", 2999},
      {R"({"gp.playTimeCarry": -5})", 0},      {R"({"gp.playTimeCarry": "soon"})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    GameProperties p;
    ASSERT_TRUE(p.load(HeaderOf(c.header)));
    EXPECT_EQ(p.playTimeCarry, c.carry);
    Dictionary saved;
    ASSERT_TRUE(p.save(saved));
    EXPECT_EQ(saved.get<int>("gp.playTimeCarry", -1), c.carry);
  }
}

TEST(GameProperties, OnlyAReadableSeedTextReplacesTheSeed) {
  GameSeed made;
  made.number = 31337;
  made.mode = GameMode::Beta;
  made.character = 256;
  GameSeed unknownMode = made;
  unknownMode.mode = static_cast<GameMode>(7);
  for (const std::string& text : {std::string(), std::string("not a seed"), made.toString().substr(3),
                                  unknownMode.toString()}) {
    GameProperties p;
    const GameSeed before = p.seed;
    Dictionary header;
    header.set("gp.seed", text);
    ASSERT_TRUE(p.load(header));
    EXPECT_TRUE(p.seed == before) << text;
  }
  GameProperties p;
  Dictionary header;
  header.set("gp.seed", made.toString());
  ASSERT_TRUE(p.load(header));
  EXPECT_TRUE(p.seed == made);
}

TEST(GameProperties, UnknownVersionsWriteOnlyTheirVersion) {
  for (const int version : {0, 3}) {
    GameProperties p;
    p.version = version;
    Dictionary header;
    EXPECT_EQ(p.save(header), version == 0);
    EXPECT_EQ(header.keys(), std::vector<std::string>{"gp.version"});
  }
}

// ---- backups and renames ----

TEST_F(SaveFileTest, PlainBackupsRollNumberedOnesAddUp) {
  Game game;
  Plan(game);
  game.saveGame();
  const std::string save = ReadFileBytes(game.mSavePath);

  game.backupSave(false);
  EXPECT_EQ(ReadFileBytes(saves() / "42.bak"), save);
  WriteFileBytes(saves() / "42.bak", "old backup");
  game.backupSave(false);
  EXPECT_EQ(ReadFileBytes(saves() / "42.bak"), save);

  std::filesystem::remove(saves() / "42.bak");
  for (int i = 0; i < 3; ++i) game.backupSave(true);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(saves())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"42.bak", "42.bak.0", "42.bak.1", "42.sav"}));
  EXPECT_EQ(ReadFileBytes(saves() / "42.bak.1"), save);
}

TEST_F(SaveFileTest, AFailedBackupWarnsAndLeavesNoTemporaryFile) {
  Game game;
  Plan(game);
  game.saveGame();
  std::filesystem::create_directories(saves() / "42.bak" / "in the way");
  LogCapture log;
  game.backupSave(false);
  EXPECT_TRUE(log.contains("Couldn't backup " + QuotePath(game.mSavePath) + " to " +
                           QuotePath((saves() / "42.bak").string()) + ". Reason: "));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saves()), {}), 2);

  Game none;
  TQ_EXPECT_FATAL(none.backupSave(false), "Check failed: (mSaveFileExists): Save file doesn't exist!");
}

TEST_F(SaveFileTest, RenameCopiesToAFreshNameOnly) {
  Game game;
  Plan(game);
  game.saveGame();
  const std::string old = game.mSavePath;
  const std::string taken = (saves() / "taken.sav").string();
  WriteFileBytes(taken, "someone else's");
  EXPECT_FALSE(game.renameSave(taken));
  EXPECT_EQ(game.mSavePath, old);
  EXPECT_EQ(ReadFileBytes(taken), "someone else's");

  LogCapture log;
  const std::string unreachable = (saves() / "no folder" / "x.sav").string();
  EXPECT_FALSE(game.renameSave(unreachable));
  EXPECT_TRUE(log.contains("Couldn't rename save from " + old + " to " + unreachable + ". Reason: "));
  EXPECT_EQ(game.mSavePath, old);

  const std::string renamed = (saves() / "Blue Hills.sav").string();
  EXPECT_TRUE(game.renameSave(renamed));
  EXPECT_EQ(game.getSavePath(), renamed);
  EXPECT_EQ(ReadFileBytes(renamed), ReadFileBytes(old));  // the old file stays

  // Without a file yet, only the name changes.
  Game fresh;
  const std::string later = (saves() / "later.sav").string();
  EXPECT_TRUE(fresh.renameSave(later));
  EXPECT_EQ(fresh.mSavePath, later);
  EXPECT_FALSE(std::filesystem::exists(later));
}

// ---- the counters ----

TEST(GameCounters, HandlersCountIntoTheStatsByMeaning) {
  Game game;
  ASSERT_EQ(gGame, &game);
  AddGameStatistic(GameStatistic::PlayerKills);
  AddGameStatistic(GameStatistic::PlayerKills);
  AddGameStatistic(GameStatistic::SecondKills);
  AddGameStatistic(GameStatistic::ConsumablesUsed);
  AddCurseTaken();
  for (int i = 0; i < 3; ++i) game.addWalkedDistance(1.5);
  const GameStats& stats = game.mGameProperties.stats;
  EXPECT_EQ(stats.mobsKilled, 2);
  EXPECT_EQ(stats.npcsKilled, 1);
  EXPECT_EQ(stats.potionsQuaffed, 1);
  EXPECT_EQ(stats.cursesReceived, 1);
  EXPECT_EQ(stats.distanceTravelled, 4);  // 4.5 blocks walked
}

}  // namespace
}  // namespace tq::test
