// The Swarm's pale moonstone, in the second character's planned game, as a
// player meets it at Lowest on a 1280 x 720 window: the region entered by
// its door with the tools a player has by the time they make a Hammer (the
// shrine's Hard Husk breaks to nothing less) and a stack of soil, the reach
// check run from where the body stands, and its route played by the
// autoplayer through a player's keys and mouse. On the way the stone is
// drawn where it stands (the frame with it against the same frame with it
// hidden); at the end the game has it found and its item is in the bag.
// Both pictures are kept in swarm_moonstone_shots beside the test.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay.h"
#include "playpieces.h"
#include "reach.h"
#include "route.h"
#include "scene/support/sprite_tree.h"
#include "scene/support/test_game.h"
#include "scene/support/whole_frame.h"
#include "scene/support/window_core.h"
#include "support/capture_logger.h"
#include "support/image_regions.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/game/items/itemfactory.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
namespace reach = velmora::reach;
namespace plan = velmora::plan;

constexpr unsigned kSwarmW = 1280;
constexpr unsigned kSwarmH = 720;
constexpr float kSwarmFrame = 1.0f / 60.0f;
// The second character's game; its region 5 is the Swarm, entered by its
// only door.
constexpr const char* kSwarmSeed = "+dUFTddZlZBsqC6/GQhOXr8dMtt7w/EZlAmM5EpmXZ8kX0+ARgZt";
constexpr int kSwarm = 5;

// The game's clock for what it times by the running clock (a queued
// action's retry): the frames played, which run far faster than real time.
double gSwarmSeconds = 0.0;
double SwarmSeconds() { return gSwarmSeconds; }

int SwarmLuma(sf::Color c) { return (c.r + c.g + c.b) / 3; }

class SwarmMoonstoneOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (desktop.width < kSwarmW || desktop.height < kSwarmH) GTEST_SKIP() << "needs a 1280 x 720 screen";
    ASSERT_NO_FATAL_FAILURE(test::StartWindowCoreOverPackage(runtime, folder.path(), kSwarmW, kSwarmH, "legacy"));
    ASSERT_TRUE(gCore->graphicsSettings.legacyRenderer) << "not the Lowest preset";
    // The stone's achievement is sent to a statistics client that never
    // answers: the shutdown would wait out the whole default wait for it.
    gCore->statsWait = {std::chrono::milliseconds(1), 5};
    // No creatures: the test is of the stone, not of a fight on the way.
    gCore->settings->set("debug_disable_spawn", true);
    SetQueuedActionClockForTests(&SwarmSeconds);
    shots = fs::current_path() / "swarm_moonstone_shots";
    std::error_code cleared;
    fs::remove_all(shots, cleared);
    fs::create_directories(shots);
  }

  void TearDown() override {
    SetQueuedActionClockForTests({});
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  RegionScene& scene() { return game->scene(); }
  Entity& body() { return gCore->entitySystem->getEntity(scene().mEventState.mPlayerEntity); }

  // One frame as the program runs it: drawn into the window (which moves
  // the camera after the player), or, far from the stone, where nothing is
  // looked at, with only the camera's follow. No creature stays.
  void play(bool drawn = false) {
    gSwarmSeconds += kSwarmFrame;
    std::vector<EntityID> creatures;
    for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) {
      if (mob.entityId != scene().mEventState.mPlayerEntity) creatures.push_back(mob.entityId);
    }
    for (const EntityID id : creatures) gCore->entitySystem->removeEntity(id, 0);
    test::RunRegionFrame(scene(), kSwarmFrame, !drawn);
    if (drawn) last = test::DrawWholeFrame(scene());
  }

  static std::optional<EntityID> paleStone() {
    for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (object.id == InvalidComponentID) continue;
      const WOInfo* info = FindWOInfo(object.type);
      if (info != nullptr && info->isMoonstone && object.type == GetResourceID("wo/moonstone_pale")) {
        return object.entityId;
      }
    }
    return std::nullopt;
  }

  // An item put into the inventory as a pickup puts it: the hotbar first.
  void give(EntityID item) {
    int index = 0;
    bool joined = false;
    ASSERT_TRUE(AddOtherItemToInventory(body().id, gCore->entitySystem->getEntity(item), false, false, index, joined) ||
                AddBlockItemToInventory(body().id, gCore->entitySystem->getEntity(item), false, false, index, joined))
        << "the bag is full";
  }

  int carried(const char* type) {
    const Inventory& inventory = body().get<Inventory>();
    int count = 0;
    for (int i = 0; i < inventory.size; ++i) {
      const EntityID id = inventory.slots[i].item;
      if (id == InvalidID || !gCore->entitySystem->has(id)) continue;
      const Item& item = gCore->entitySystem->getEntity(id).get<Item>();
      if (item.itemInfoId == GetResourceID(type)) count += std::max(1, item.count);
    }
    return count;
  }

  static sf::Vector2i screen(double x, double y) { return gCore->camera->worldToScreen({x, y}); }

  test::TempFolder folder;
  std::unique_ptr<test::TestGame> game;
  fs::path shots;
  sf::Image last;  // the last frame drawn
};

TEST_F(SwarmMoonstoneOnScreen, ThePaleStoneIsDrawnAtLowestAndFoundByTheAutoplayer) {
  test::LogCapture log;
  CSrand(7);
  game = std::make_unique<test::TestGame>();
  GameSeed seed;
  ASSERT_TRUE(seed.fromString(false, kSwarmSeed));
  game->takePlannedGame(seed);
  std::string whyNot;
  test::Arrival door;
  door.door = 0;
  ASSERT_TRUE(game->enterRegion(kSwarm, door, &whyNot)) << whyNot;
  // Past the arrival's iris, the last frames drawn: the renderer draws
  // black for its first half second.
  for (int i = 0; i < 80; ++i) play(i >= 40);
  ASSERT_FALSE(scene().mInCutscene);
  gCore->mousePosition = {static_cast<int>(kSwarmW / 2), static_cast<int>(kSwarmH / 2)};

  const std::optional<EntityID> stone = paleStone();
  ASSERT_TRUE(stone.has_value()) << "no pale moonstone in the Swarm";
  const sf::Vector2<double> at = gCore->entitySystem->getEntity(*stone).position;

  // The tools a player has made by the Hammer, and soil to build with.
  const std::vector<reach::ToolSet> sets =
      reach::PlayerToolSets(seed.character, reach::GameBlockCount(), reach::GameBlocks());
  const auto hammer = std::find_if(sets.begin(), sets.end(), [](const reach::ToolSet& s) { return s.name == "hammer"; });
  ASSERT_NE(hammer, sets.end());
  for (const std::string& tool : hammer->tools) {
    if (plan::Carries(scene(), tool)) continue;
    EntityID item;
    CreateItem(item, GetResourceID(tool));
    ASSERT_NO_FATAL_FAILURE(give(item));
  }
  const EntityID soil = CreateBlockItem(gCore->blockManager->findBlockId("block/soil"), false);
  gCore->entitySystem->getEntity(soil).get<Item>().count = 40;
  ASSERT_NO_FATAL_FAILURE(give(soil));
  for (int i = 0; i < 10; ++i) play();
  ASSERT_TRUE(plan::Carries(scene(), "item/hammer", true)) << "the Hammer is not in the hotbar";

  // The check's route from where the body stands to the stone.
  const reach::RegionMap map = reach::MapOfWorld();
  const auto goal = std::find_if(map.goals.begin(), map.goals.end(), [](const reach::Goal& g) {
    return g.kind == reach::GoalKind::Moonstone && g.name == "wo/moonstone_pale";
  });
  ASSERT_NE(goal, map.goals.end()) << "the check's map has no pale stone";
  const reach::ArrivalReach from = plan::CheckFromBody(map, plan::PlayerMapCell(scene()), *hammer,
                                                       plan::HotbarSolidBlocks(scene()), plan::PlayerBreathUsed(scene()));
  const reach::GoalReach& way = from.goals[static_cast<std::size_t>(goal - map.goals.begin())];
  ASSERT_TRUE(way.reached && way.route) << "the check finds no way to the stone: " << way.shutBy;

  // Once the stone stands well inside the window round a body close to it,
  // every frame is drawn; the first with the stone still in view after half
  // a second of them (the fog and the tiles about the stone brought up to
  // date) is kept, and drawn again with the stone hidden. Drawing every
  // frame of the long dig there would cost a minute of a software renderer.
  std::optional<sf::Image> before;
  std::optional<sf::Image> hidden;
  sf::IntRect stoneBox;
  int drawnFrames = 0;
  const auto inView = [&] {
    const sf::Vector2<double> feet = body().position;
    if (std::abs(feet.x - at.x) > 12.0 || std::abs(feet.y - at.y) > 8.0) return false;
    const sf::Vector2i centre = screen(at.x, at.y + 0.5);
    const int cell = screen(at.x + 1.0, at.y).x - screen(at.x, at.y).x;
    stoneBox = {centre.x - 2 * cell, centre.y - 2 * cell, 4 * cell, 4 * cell};
    // Below the hotbar, which covers the window's top sixth.
    return centre.x > 4 * cell && centre.x < static_cast<int>(kSwarmW) - 4 * cell && centre.y > 7 * cell &&
           centre.y < static_cast<int>(kSwarmH) - 4 * cell;
  };
  const auto frame = [&] {
    const bool looking = !before && game->moonstonesFound.empty() && (drawnFrames > 0 || inView());
    play(looking);
    if (!looking) return;
    if (++drawnFrames < 30 || !game->moonstonesFound.empty() || !inView()) return;
    before = last;
    test::ShowSpriteTree(*stone, false);
    hidden = test::DrawWholeFrame(scene());
    test::ShowSpriteTree(*stone, true);
  };
  const reach::Goal& paleGoal = *goal;
  const velmora::autoplay::PlayOptions options = plan::GoalPlayOptions(paleGoal, kSwarmFrame, 15.0, nullptr);
  const plan::Played played =
      plan::PlayWithRetakes(scene(), *hammer, *way.route, paleGoal, options, plan::RetakeOptions{}, frame);
  EXPECT_TRUE(played.result.done) << velmora::autoplay::DescribeResult(played.result, played.route) << "; first miss "
                                  << played.firstMiss << "; retakes " << played.retakes;
  for (int i = 0; i < 40; ++i) play(true);
  EXPECT_TRUE(last.saveToFile((shots / "after_found.png").string()));

  ASSERT_TRUE(before.has_value()) << "the stone never came into view before it was found";
  EXPECT_TRUE(before->saveToFile((shots / "before_found.png").string()));
  EXPECT_TRUE(hidden->saveToFile((shots / "before_found_hidden.png").string()));
  // Drawn: its pixels differ from the frame without it, and are not black.
  std::vector<int> lumas;
  for (int y = std::max(stoneBox.top, 0); y < std::min(stoneBox.top + stoneBox.height, static_cast<int>(kSwarmH)); ++y) {
    for (int x = std::max(stoneBox.left, 0); x < std::min(stoneBox.left + stoneBox.width, static_cast<int>(kSwarmW));
         ++x) {
      const sf::Color a = before->getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const sf::Color b = hidden->getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 24) lumas.push_back(SwarmLuma(a));
    }
  }
  const int cell = stoneBox.width / 4;
  EXPECT_GE(static_cast<int>(lumas.size()), cell * cell / 4) << "the stone is not drawn at Lowest";
  if (!lumas.empty()) {
    double mean = 0.0;
    for (const int l : lumas) mean += l;
    mean /= static_cast<double>(lumas.size());
    EXPECT_GT(mean, 40.0) << "the stone is drawn near black";
  }
  // The whole frame shows the region: neither black nor white.
  const sf::IntRect whole(0, 0, static_cast<int>(kSwarmW), static_cast<int>(kSwarmH));
  const int lit = test::CountPixels(*before, whole, [](sf::Color c) { return SwarmLuma(c) > 24 && SwarmLuma(c) < 245; });
  EXPECT_GT(lit, static_cast<int>(kSwarmW * kSwarmH / 3)) << "the frame is black or washed out";

  // Found as the game finds it.
  EXPECT_EQ(game->moonstonesFound, std::vector<int>{1});
  EXPECT_TRUE(log.contains("Found pale moonstone!"));
  EXPECT_FALSE(paleStone().has_value()) << "the found stone still stands";
  EXPECT_EQ(carried("item/moonstone_pale"), 1) << "the stone's item is not in the bag";
}

}  // namespace
}  // namespace tq
