// Damaged saves given to the built program through Continue, as a player
// would choose them: every save the list offers but whose load refuses it
// brings the error popup over the main menu, and the program goes on to the
// next; a save whose world map is damaged loads without its map. One start
// of the program goes through all of them.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <json/json.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "main/support/program_run.h"
#include "support/temp_folder.h"
#include "tq/common/data/zipfile.h"
#include "tq/game/game.h"
#include "tq/generator/framework/worldgenerator.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::MenuSelectedRowPixels;
using test::MenuTitlePixels;

// A game of two test regions saved as the game saves it, then its header
// changed by damage (nothing when empty).
void WriteDamagedSave(const fs::path& path, const std::function<void(Json::Value&)>& damage) {
  {
    Game game;
    game.mSavePath = path.string();
    game.mLoadExistingSave = true;
    game.mName = "Damaged " + path.stem().string();
    game.mPlanName = "None";
    game.mGameProperties.seed.number = 77;
    game.mGameProperties.seed.mode = GameMode::Beta;
    game.mGameProperties.hasStarted = true;
    for (int i = 0; i < 2; ++i) {
      Region& region = game.mRegions.emplace_back();
      region.i = i;
      region.type = RegionType::Test;
      region.seed = 500u + static_cast<std::uint32_t>(i);
      region.name = "Test Ground " + std::to_string(i);
      region.generator = CreateWorldGenerator(region);
    }
    game.saveGame();
  }
  const std::string name = "save.json";
  std::string text;
  ASSERT_TRUE(ReadZipEntry(path.string(), name, text));
  Json::Value header;
  std::string errors;
  std::istringstream in(text);
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &header, &errors)) << errors;
  if (damage) damage(header);
  const std::string damaged = Json::writeString(Json::StreamWriterBuilder(), header);
  ASSERT_TRUE(WriteSaveZip({{&damaged, &name}}, path.string()));
}

// A save whose region state file is not one (its region marked visited).
void WriteDamagedRegionFile(const fs::path& path) {
  WriteDamagedSave(path, [](Json::Value& h) { h["regions"][0]["visited"] = true; });
  const std::string name = "0.dat";
  const std::string garbage = "this is no region state file";
  ASSERT_TRUE(WriteSaveZip({{&garbage, &name}}, path.string()));
}

Json::Value DamagedMapCell(int x, int y) {
  Json::Value cell(Json::objectValue);
  cell["x"] = x;
  cell["y"] = y;
  return cell;
}

struct DamagedCase {
  const char* file;
  const char* logLine;  // what the log says of the refusal
};

// In the list's order, newest first (the files' times are set so).
const DamagedCase kDamagedCases[] = {
    {"lastregion.sav", "Last region 7 is not one of the 2 regions of the save."},
    {"fewer.sav", "Region spec for region 1 is outside the 1 regions of the save."},
    {"noplan.sav", "Check failed: (r.generator): Generator is invalid"},
    {"count.sav", "Region count out of range: 1e+12"},
    {"regionfile.sav", "ExitRegion got ExitType::WorldGenerationError!"},
};

void WriteDamagedSaves(const fs::path& user) {
  const fs::path saves = user / "saves";
  fs::create_directories(saves);
  WriteDamagedSave(saves / "lastregion.sav", [](Json::Value& h) { h["lastRegion"] = 7; });
  WriteDamagedSave(saves / "fewer.sav", [](Json::Value& h) { h["numRegions"] = 1.0; });
  WriteDamagedSave(saves / "noplan.sav", [](Json::Value& h) { h["numRegions"] = 3.0; });
  WriteDamagedSave(saves / "count.sav", [](Json::Value& h) { h["numRegions"] = 1e12; });
  WriteDamagedRegionFile(saves / "regionfile.sav");
  // The map's cells lie so far from its offset that their difference
  // overflows an int.
  WriteDamagedSave(saves / "map.sav", [](Json::Value& h) {
    Json::Value map(Json::objectValue);
    map["version"] = 1;
    map["seed"] = 5;
    map["regionCount"] = 2;
    map["mapOffset"] = DamagedMapCell(std::numeric_limits<int>::min(), 0);
    map["mapDimensions"] = DamagedMapCell(5, 5);
    map["mapLayout"].append(DamagedMapCell(1, 1));
    map["mapLayout"].append(DamagedMapCell(3, 3));
    map["edges"] = Json::Value(Json::arrayValue);
    h["overworld"] = map;
  });
  // Newest first: the cases in order, the map last.
  const auto now = fs::file_time_type::clock::now();
  int age = 0;
  for (const DamagedCase& c : kDamagedCases) fs::last_write_time(saves / c.file, now - std::chrono::hours(++age));
  fs::last_write_time(saves / "map.sav", now - std::chrono::hours(++age));
}

class DamagedSavesProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path package = VELMORA_PACKAGE_DIR;
    if (!fs::exists(package / "package.json")) {
      GTEST_SKIP() << "The default package is not built yet (" << package << "): build the content first.";
    }
    if (!x.connected() || !x.hasXTest()) GTEST_SKIP() << "No display with the XTest extension";
  }

  static bool MainMenuShown(const sf::Image& i) { return MenuTitlePixels(i) > 250; }

  // From the main menu: Continue, then the save at that row of the list.
  void chooseSave(test::ProgramRun& run, int row, const std::string& name) {
    x.movePointer(run.sx(0.97), run.sy(0.5));
    std::this_thread::sleep_for(300ms);
    // Return selects the first row, Continue, when nothing is selected, and
    // opens it when it is.
    const auto listShown = [](const sf::Image& i) { return MenuTitlePixels(i) < 20; };
    x.tapKey("Return");
    if (!run.waitFor(listShown, 3s, name + "_list")) {
      EXPECT_GT(MenuSelectedRowPixels(run.shot(name + "_continue"), 287), 30) << "Continue is not selected";
      x.tapKey("Return");
      ASSERT_TRUE(run.waitFor(listShown, 10s, name + "_list"));
    }
    std::this_thread::sleep_for(500ms);
    for (int k = 0; k < row; ++k) {
      x.tapKey("Down");
      std::this_thread::sleep_for(100ms);
    }
    run.shot(name + "_chosen");
    x.tapKey("Return");
  }

  // Held for the whole test: the server resets when its last client leaves.
  test::XSession x;
};

TEST_F(DamagedSavesProgramTest, EachRefusedSaveShowsThePopupAndADamagedMapLoadsWithoutIt) {
  test::ProgramRun run(x, VELMORA_EXECUTABLE, 1280, 720, "damagedsaves_program_shots", {}, &WriteDamagedSaves);
  ASSERT_TRUE(run.findWindow()) << run.log();
  ASSERT_TRUE(run.hoverUntilSelected(0.5, 287.0 / 720.0, 60s)) << run.log();

  int row = 0;
  int refusals = 0;
  for (const DamagedCase& c : kDamagedCases) {
    SCOPED_TRACE(c.file);
    const std::string name = fs::path(c.file).stem().string();
    chooseSave(run, row++, name);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run.waitForLog(c.logLine, 60s)) << run.log();
    // The popup over the menu scene (the title leaves while it shows).
    ASSERT_TRUE(run.waitFor([](const sf::Image& i) { return MenuTitlePixels(i) < 20; }, 20s, name + "_popup"));
    std::this_thread::sleep_for(500ms);
    run.shot(name + "_popup");
    ASSERT_TRUE(run.program->running()) << run.log();
    if (std::string(c.file) != "regionfile.sav") {
      ++refusals;
      EXPECT_EQ(run.logCount("Couldn't load the saved game "), refusals) << run.log();
    }
    // "Okay" leads back to the main menu: Return selects it, then chooses it.
    x.tapKey("Return");
    if (!run.waitFor(&MainMenuShown, 2s, name + "_menu_again")) {
      x.tapKey("Return");
      ASSERT_TRUE(run.waitFor(&MainMenuShown, 10s, name + "_menu_again")) << run.log();
    }
  }
  EXPECT_EQ(run.logCount("Final setup"), 0) << "a refused save reached the game";

  // The damaged map costs the game its map, not the load.
  chooseSave(run, row, "map");
  ASSERT_TRUE(run.waitForLog("Final setup", 90s)) << run.log();
  EXPECT_TRUE(run.logHas("Error loading overworld data: Overworld region outside the map!")) << run.log();
  EXPECT_TRUE(run.logHas("Will use old checkpoint menu.")) << run.log();
  // The HUD shows before the world is lit.
  std::this_thread::sleep_for(4s);
  EXPECT_TRUE(run.waitFor(test::MenuRegionDrawn, 30s, "map_region")) << run.log();

  run.program->signal(SIGTERM);
  EXPECT_EQ(run.program->wait(30s), 0) << run.log();
}

}  // namespace
}  // namespace tq
