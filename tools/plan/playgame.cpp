#include "playgame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include <SFML/Window/Event.hpp>

#include "autoplay.h"
#include "common/headlesscore.h"
#include "game/support/game_region.h"
#include "gameway.h"
#include "plan.h"
#include "planitems.h"
#include "playpieces.h"
#include "reach.h"
#include "reachsweep.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/game/game.h"
#include "tq/game/savefileentry.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/gui/menu.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/cutscenekind.h"
#include "tq/scene/region/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "winsweep.h"

namespace velmora::plan {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after an entry before the player moves: landed, and the arrival's
// iris open.
constexpr int kLandingFrames = 80;
// The wall time a region may take to load (generated on the loading
// thread), and the frames a door may take to be left, a page to answer.
constexpr auto kLoadTime = std::chrono::minutes(5);
constexpr int kLeaveFrames = 900;
// Frames between presses of the confirm key while a story is told, and the
// longest a story may take.
constexpr int kStoryPressFrames = 20;
constexpr int kStoryFrames = 60 * 180;
// A count of carried blocks past what any way needs.
constexpr int kAnyNumber = 1 << 28;

// The game time played, in seconds: the game's clock in the play, and the
// clock of the few things the game times by the running clock (creatures'
// bites, the retry of a queued player action), which a play hundreds of
// times faster than real time would otherwise see a hundred times too
// seldom.
double gSeconds = 0.0;
double PlayedSeconds() { return gSeconds; }

// The tool set and carried blocks a way is planned with: the first set, in
// the order the player comes by them, that wins the game, with the fewest
// blocks that win it; else the last set with any number.
struct WayTools {
  std::string set;
  int blocks = 0;
  bool wins = false;
};
WayTools ChooseWayTools(const std::vector<RegionReach>& game) {
  std::vector<std::string> sets;
  for (const RegionReach& region : game) {
    if (!region.error.empty() || region.sets.empty()) continue;
    for (const SetReach& set : region.sets) sets.push_back(set.name);
    break;
  }
  if (sets.empty()) return {};
  for (const std::string& set : sets) {
    const int least = LeastBlocksToWin(game, set);
    if (least >= 0) return {set, least, true};
  }
  return {sets.back(), kAnyNumber, false};
}

// The live map's goal that is the planned one: a door by its index, another
// goal by its kind and name, the nearest to where it was planned.
std::optional<std::size_t> LiveGoal(const reach::RegionMap& map, const reach::Goal& planned) {
  std::optional<std::size_t> best;
  int bestDistance = 0;
  for (std::size_t g = 0; g < map.goals.size(); ++g) {
    const reach::Goal& goal = map.goals[g];
    if (goal.kind != planned.kind) continue;
    if (goal.kind == reach::GoalKind::Door) {
      if (goal.door == planned.door) return g;
      continue;
    }
    if (goal.name != planned.name) continue;
    const int distance = std::abs(goal.x - planned.x) + std::abs(goal.y - planned.y);
    if (!best || distance < bestDistance) {
      best = g;
      bestDistance = distance;
    }
  }
  return best;
}

// One game played through the real game object, frame by frame as the
// program's frame loop runs it.
class GamePlayer {
 public:
  GamePlayer(const PlayGameOptions& options, const std::vector<RegionReach>& reach, std::ostream* trace)
      : mOptions(options), mReach(reach), mTrace(trace) {
    tq::SetAnimalClockForTests(&PlayedSeconds);
    tq::SetQueuedActionClockForTests(&PlayedSeconds);
  }
  ~GamePlayer() {
    endProgram();
    if (mBlockSprites != nullptr && tq::gCore != nullptr) tq::gCore->blockSprites = mBlockSprites;
    tq::SetAnimalClockForTests(nullptr);
    tq::SetQueuedActionClockForTests(nullptr);
    tq::UnfixCFreshSeed();
  }
  GamePlayer(const GamePlayer&) = delete;
  GamePlayer& operator=(const GamePlayer&) = delete;

  GamePlay play(std::uint32_t number) {
    GamePlay out;
    out.game = static_cast<int>(number);
    const WayTools tools = ChooseWayTools(mReach);
    if (tools.set.empty()) {
      out.error = "no region of the game was checked";
      return out;
    }
    const SeedArguments read =
        ReadSeedArguments({std::to_string(number), mOptions.mode, std::to_string(mOptions.character)});
    if (!read.error.empty()) {
      out.error = read.error;
      return out;
    }
    // The game's random numbers start alike in every run (the game reseeds
    // them from the clock once a region is made).
    tq::CSrand(number);
    tq::FixCFreshSeed(number * 1000003u);
    gSeconds = 0.0;
    // The camera, and so the pointer's cell, is sized by the window.
    tq::gRenderHost.windowSize = sf::Vector2u(1280, 720);
    if (mBlockSprites == nullptr) mBlockSprites = std::exchange(tq::gCore->blockSprites, nullptr);
    mToolSets = reach::PlayerToolSets(mOptions.character, reach::GameBlockCount(), reach::GameBlocks());

    // New Game: the game set up from the seed, its start region loaded.
    freshGame();
    game().prepareNewGame(read.seed);
    game().setupGame();
    std::string why;
    if (!game().hasSetupGame() || !enterRegion(why)) {
      out.stops.push_back(stopHere("the start", "not entered", why));
      return finish(out);
    }
    mStart = game().mCurrentRegion->i;
    mEntered.insert(mStart);

    WayStart at;
    at.region = mStart;
    const Way planned = PlanWay(mReach, tools.set, tools.blocks, at);
    out.way = (tools.wins ? tools.set + " with " + std::to_string(tools.blocks) + " blocks"
                          : "none wins; " + tools.set + " with any number of blocks") +
              ", " + std::to_string(planned.legs.size()) + " goals" +
              (planned.complete ? "" : " (" + planned.missing + ")") + ":";
    for (const WayLeg& leg : planned.legs) out.way += " " + DescribeLeg(leg) + ";";

    while (true) {
      if (gSeconds > mOptions.gameMinutes * 60.0) {
        out.stops.push_back(stopHere("the way", "time", "more than " + std::to_string(std::lround(mOptions.gameMinutes)) +
                                                            " game minutes played"));
        break;
      }
      const Way way = PlanWay(mReach, tools.set, tools.blocks, at);
      if (way.legs.empty()) {
        out.stops.push_back(stopHere("the way", "no way", way.missing.empty() ? "no goal left" : way.missing));
        break;
      }
      const WayLeg& leg = way.legs.front();
      const int here = game().mCurrentRegion->i;
      if (leg.region != here) {
        out.stops.push_back(stopHere(DescribeLeg(leg), "lost",
                                     "the way goes on in region " + std::to_string(leg.region) +
                                         ", the player is in region " + std::to_string(here)));
        break;
      }
      if (std::optional<GameStop> stop = playLeg(leg, out)) {
        out.stops.push_back(*stop);
        break;
      }
      ++out.goalsDone;
      for (const std::string& key : bagKeys()) at.keys.insert(key);
      if (leg.kind == reach::GoalKind::Door) {
        if (std::optional<GameStop> stop = followDoor(leg)) {
          out.stops.push_back(*stop);
          break;
        }
        at.region = game().mCurrentRegion->i;
        at.door = game().exitState().details.targetDoor;
        // Once a region is left, the game is quit to the menu and continued.
        if (!out.continued) {
          if (!quitAndContinue(why)) {
            out.stops.push_back(stopHere("Quit To Menu and Continue", "continue", why));
            break;
          }
          out.continued = true;
        }
        continue;
      }
      at.used.insert({leg.region, leg.goal});
      const reach::Goal& goal = plannedGoal(leg);
      at.keys.insert(goal.keys.begin(), goal.keys.end());
      if (leg.kind == reach::GoalKind::Machine) {
        if (!playEnding(why)) {
          out.stops.push_back(stopHere(GoalText(goal), "ending", why));
          break;
        }
        out.won = true;
        break;
      }
    }
    return finish(out);
  }

 private:
  tq::Game& game() { return *mRegions->game; }
  tq::RegionScene& scene() { return mRegions->scene(); }
  bool running() { return game().sceneState() == tq::GameSceneState::Running && game().isInRegion(); }

  const RegionReach* regionReach(int region) const {
    for (const RegionReach& r : mReach) {
      if (r.region == region) return &r;
    }
    return nullptr;
  }
  const reach::Goal& plannedGoal(const WayLeg& leg) const {
    return regionReach(leg.region)->goals[static_cast<std::size_t>(leg.goal)];
  }

  GameStop stopHere(const std::string& goal, const std::string& cause, const std::string& detail) {
    GameStop stop;
    if (mRegions != nullptr && game().mCurrentRegion != nullptr) {
      stop.region = game().mCurrentRegion->i;
      stop.type = tq::RegionTypeToString(game().mCurrentRegion->type);
    }
    stop.goal = goal;
    stop.cause = cause;
    stop.detail = Flat(detail);
    if (mTrace != nullptr) *mTrace << "stopped, going for " << goal << ": " << cause << ": " << detail << "\n";
    return stop;
  }

  GamePlay& finish(GamePlay& out) {
    out.regionsEntered = static_cast<int>(mEntered.size());
    out.deaths = mDeaths;
    out.gameSeconds = gSeconds;
    if (mRegions != nullptr) {
      const tq::GameProperties& p = game().properties();
      out.moonstones = (p.paleMoonstone ? 1 : 0) + (p.mesaMoonstone ? 1 : 0) + (p.pyreMoonstone ? 1 : 0);
      out.deaths = std::max(out.deaths, static_cast<int>(p.stats.deaths));
    }
    return out;
  }

  // ---- the program's frame loop ----

  // A game object as the program makes it at start-up.
  void freshGame() {
    endProgram();
    tq::GameTimings timings;
    timings.clock = [] { return gSeconds; };
    timings.loadingHoldSeconds = 0.05;
    timings.loaderPollSeconds = 0.001;
    timings.saverPollSeconds = 0.001;
    mRegions = std::make_unique<tq::test::GameRegions>(std::move(timings));
    game().start();
    game().setActive(true);
  }

  // What the end of the program does to a game left in a region.
  void endProgram() {
    if (mRegions == nullptr) return;
    game().stopLoadingThread();
    game().mRegionScene->dropDelayedActions();
    game().mRegionScene->shutdown();
    mRegions.reset();
  }

  // One frame of the frame loop: the game, the core, the camera as the draw
  // moves it; the loader gets a moment while it works.
  void frame() {
    gSeconds += kFrame;
    game().update(kFrame);
    tq::gCore->update(kFrame);
    if (running() && tq::gCore->camera != nullptr) scene().updateCamera(scene().mLastFrameTime);
    if (game().sceneState() == tq::GameSceneState::WaitForLoader) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // The autoplayer's frame: the region's, while it runs (a door taken ends
  // it; the next region is the caller's to wait for).
  void playFrame() {
    if (running()) {
      frame();
    } else {
      gSeconds += kFrame;
    }
  }

  // A key pressed and let go as the window gives it, through the game, once
  // the saving notice no longer holds the input back.
  void pressKey(int code) {
    for (int i = 0; i < 600 && tq::gCore->isInputLocked(); ++i) frame();
    sf::Event key{};
    key.key.code = static_cast<sf::Keyboard::Key>(code);
    for (const sf::Event::EventType type : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
      key.type = type;
      game().handleEvent(key);
      frame();
    }
  }
  int keyFor(int action, sf::Keyboard::Key otherwise) {
    const int key = tq::gCore->inputManager->keyForAction(action);
    return key < 0 ? otherwise : key;
  }

  // The region the game is loading, run: landed, its story read.
  bool enterRegion(std::string& why) {
    const auto until = std::chrono::steady_clock::now() + kLoadTime;
    while (game().sceneState() != tq::GameSceneState::Running &&
           game().sceneState() != tq::GameSceneState::Finished && std::chrono::steady_clock::now() < until) {
      frame();
    }
    if (!running()) {
      why = "the region did not load (exit " + std::to_string(static_cast<int>(game().exitState().type)) + ")";
      return false;
    }
    mEntered.insert(game().mCurrentRegion->i);
    frames(kLandingFrames);
    readStory();
    if (mTrace != nullptr) {
      const sf::Vector2i feet = PlayerMapCell(scene());
      *mTrace << "in region " << game().mCurrentRegion->i << " "
              << tq::RegionTypeToString(game().mCurrentRegion->type) << " at " << feet.x << "," << feet.y << "\n";
    }
    return true;
  }

  // A story told (the new game's opening, the ending) read through with the
  // confirm key once each line may be passed.
  void readStory() {
    const int confirm = keyFor(tq::IA_MENU_CONFIRM, sf::Keyboard::Enter);
    for (int i = 0; i < kStoryFrames && running() && scene().mInCutscene; ++i) {
      const int kind = scene().mCutsceneKind;
      const bool told = kind == tq::CK_INTRO || kind == tq::CK_ENDING;
      if (told && scene().mCutscene.promptDelay <= 0.0f && i % kStoryPressFrames == 0) {
        pressKey(confirm);
      } else {
        frame();
      }
    }
  }

  // ---- the goals ----

  // The tools of the player's sets still in the hotbar, as the check digs
  // with them.
  reach::ToolSet hotbarTools() {
    std::vector<std::string> held;
    for (const std::string& tool : mToolSets.back().tools) {
      if (Carries(scene(), tool, true)) held.push_back(tool);
    }
    const auto known = mJudged.find(held);
    if (known != mJudged.end()) return known->second;
    reach::ToolSet set = reach::JudgeTools("hotbar", held, reach::GameBlockCount(), reach::GameBlocks());
    set.label = "the hotbar's tools";
    return mJudged.emplace(held, set).first->second;
  }

  std::set<std::string> bagKeys() {
    std::set<std::string> keys;
    tq::EntitySystem& entities = *tq::gCore->entitySystem;
    const tq::EntityID player = scene().mEventState.mPlayerEntity;
    if (player == tq::InvalidID || !entities.has(player) || !entities.getEntity(player).has<tq::Inventory>()) {
      return keys;
    }
    const tq::Inventory& inventory = entities.getEntity(player).get<tq::Inventory>();
    for (int i = 0; i < inventory.size; ++i) {
      const tq::EntityID item = inventory.slots[i].item;
      if (item == tq::InvalidID || !entities.has(item)) continue;
      const std::string name = tq::GetResourceName(entities.getEntity(item).get<tq::Item>().itemInfoId);
      if (name.rfind("item/key", 0) == 0) keys.insert(name);
    }
    return keys;
  }

  // The leg's goal reached by the check's route from where the feet stand
  // and used by the autoplayer; nothing when the game answered the use.
  std::optional<GameStop> playLeg(const WayLeg& leg, GamePlay& out) {
    const reach::Goal& planned = plannedGoal(leg);
    const std::string goalText = GoalText(planned);
    const reach::RegionMap map = reach::MapOfWorld();
    const std::optional<std::size_t> live = LiveGoal(map, planned);
    if (!live) return stopHere(goalText, "no goal", "the region as entered has no such goal");
    const reach::Goal& goal = map.goals[*live];
    const sf::Vector2i feet = PlayerMapCell(scene());
    const reach::ToolSet tools = hotbarTools();
    const int blocks = HotbarSolidBlocks(scene());
    const std::pair<double, double> breath = PlayerBreathUsed(scene());
    const reach::ArrivalReach here = CheckHere(map, feet, tools, blocks, {}, breath);
    const reach::GoalReach& reached = here.goals[*live];
    if (!reached.reached || !reached.route) {
      // Named by what would open it: a tool the hotbar lacks, more blocks
      // than it holds, or nothing.
      for (const reach::ToolSet& set : mToolSets) {
        const reach::ArrivalReach more = CheckHere(map, feet, set, blocks, {}, breath);
        if (more.goals[*live].reached) {
          return stopHere(goalText, "tools",
                          "from " + std::to_string(feet.x) + "," + std::to_string(feet.y) + " the way needs " +
                              set.label + " (the hotbar holds " + std::to_string(tools.tools.size()) + " tools)");
        }
      }
      reach::Movement movement = reach::PlayerMovement();
      movement.carried = blocks;
      const reach::ArrivalReach explained = reach::CheckFrom(map, feet, tools, reach::GameBlocks(), movement, true);
      const reach::GoalReach& why = explained.goals[*live];
      return stopHere(goalText, why.blocks > blocks ? "blocks" : "no way",
                      "from " + std::to_string(feet.x) + "," + std::to_string(feet.y) + ": " + why.shutBy +
                          " (the hotbar holds " + std::to_string(blocks) + " blocks)");
    }
    if (mTrace != nullptr) {
      *mTrace << "going for " << goalText << " (" << DescribeLeg(leg) << ") from " << feet.x << "," << feet.y
              << "\n"
              << reach::DescribeRoute(*reached.route) << "\n";
    }
    autoplay::PlayOptions options;
    options.frameSeconds = kFrame;
    options.stepSeconds = mOptions.secondsPerStep;
    options.goal = sf::Vector2i(goal.x, goal.y);
    options.use = goal;
    options.worldOffset = {tq::kWorldFrame, tq::kWorldFrame};
    options.trace = mTrace;
    RetakeOptions retakes;
    retakes.retakes = mOptions.retakes;
    const Played played =
        PlayWithRetakes(scene(), tools, *reached.route, goal, options, retakes, [this] { playFrame(); });
    out.retakes += played.retakes;
    mDeaths += played.deaths + (played.result.failure == autoplay::Failure::Killed ? 1 : 0);
    if (played.result.done) return std::nullopt;
    std::string cause = played.result.failure != autoplay::Failure::None
                            ? autoplay::FailureName(played.result.failure)
                            : played.result.reached ? "use not answered" : "not reached";
    std::string detail = autoplay::DescribeResult(played.result, played.route);
    if (!played.result.answer.empty()) detail += "; the game answered: " + played.result.answer;
    if (played.retakes > 0) detail += " (" + std::to_string(played.retakes) + " retakes)";
    return stopHere(goalText, cause, detail);
  }

  // The door used: the game leaves the region for the one its exit names
  // and runs it.
  std::optional<GameStop> followDoor(const WayLeg& leg) {
    const std::string goalText = GoalText(plannedGoal(leg));
    for (int i = 0; i < kLeaveFrames && running(); ++i) frame();
    if (running()) return stopHere(goalText, "door", "the region was not left");
    const tq::ExitState exit = game().exitState();
    if (exit.type != tq::ExitType::Door) {
      return stopHere(goalText, "door", "the region was left by exit " + std::to_string(static_cast<int>(exit.type)));
    }
    std::string why;
    if (!enterRegion(why)) return stopHere(goalText, "door", why);
    if (game().mCurrentRegion->i != leg.toRegion || exit.targetRegion != leg.toRegion) {
      return stopHere(goalText, "door",
                      "the door led to region " + std::to_string(game().mCurrentRegion->i) + ", not " +
                          std::to_string(leg.toRegion));
    }
    return std::nullopt;
  }

  // Quit To Menu from the in-game menu with the keys (the menu key, down to
  // the entry, the confirm key), the game ended once its save is written,
  // and a fresh game object loading the save as Continue does.
  bool quitAndContinue(std::string& why) {
    pressKey(keyFor(tq::IA_MENU, sf::Keyboard::Escape));
    tq::GameMenu* menu = scene().gameMenu();
    if (menu == nullptr || !menu->isShown() || menu->mCurrentMenu != menu->mMainMenu) {
      why = "the in-game menu did not open";
      return false;
    }
    tq::gui::Menu& page = *menu->mMainMenu;
    int quit = -1;
    for (const tq::gui::Menu::MenuItem& item : page.mMenuItems) {
      if (item.label.find("Quit To Menu") != std::string::npos) quit = item.index;
    }
    if (quit < 0) {
      why = "the in-game menu has no Quit To Menu";
      return false;
    }
    // The first press chooses a row, each next one the row below.
    const int down = keyFor(tq::IA_MOVE_DOWN, sf::Keyboard::Down);
    for (int i = 0; i < 40 && page.mSelectedIndex != quit; ++i) pressKey(down);
    if (page.mSelectedIndex != quit) {
      why = "Quit To Menu could not be chosen with the keys";
      return false;
    }
    const sf::Vector2i feet = PlayerMapCell(scene());
    pressKey(keyFor(tq::IA_MENU_CONFIRM, sf::Keyboard::Enter));
    for (int i = 0; i < kLeaveFrames && game().sceneState() != tq::GameSceneState::Finished; ++i) frame();
    if (game().sceneState() != tq::GameSceneState::Finished) {
      why = "Quit To Menu did not end the game";
      return false;
    }
    const std::string path = game().getSavePath();
    const int region = game().mCurrentRegion != nullptr ? game().mCurrentRegion->i : -1;
    game().shutdown();
    freshGame();
    tq::SaveFileEntry entry;
    entry.path = path;
    entry.label = std::filesystem::path(path).filename().string();
    game().prepareLoadGame(entry);
    if (!game().setupLoadedGame()) {
      why = "the save " + path + " did not load";
      return false;
    }
    if (!enterRegion(why)) return false;
    if (game().mCurrentRegion->i != region) {
      why = "Continue went on in region " + std::to_string(game().mCurrentRegion->i) + ", not " +
            std::to_string(region);
      return false;
    }
    if (mTrace != nullptr) {
      const sf::Vector2i now = PlayerMapCell(scene());
      *mTrace << "quit at " << feet.x << "," << feet.y << ", continued at " << now.x << "," << now.y << "\n";
    }
    return true;
  }

  // The machine's cutscene played out, the ending read through and the
  // statistics page left by its way out: the game completed.
  bool playEnding(std::string& why) {
    const int confirm = keyFor(tq::IA_MENU_CONFIRM, sf::Keyboard::Enter);
    for (int i = 0; i < kStoryFrames && running() && (scene().mInCutscene || !game().properties().hasEnded); ++i) {
      const tq::CutsceneState& c = scene().mCutscene;
      const bool line = scene().mInCutscene && scene().mCutsceneKind == tq::CK_ENDING &&
                        c.endingLine < static_cast<int>(c.endingLines.size()) && c.promptDelay <= 0.0f;
      if (line && i % kStoryPressFrames == 0) {
        pressKey(confirm);
      } else {
        frame();
      }
    }
    if (!game().properties().hasEnded) {
      why = "the ending did not come";
      return false;
    }
    const int back = keyFor(tq::IA_MENU, sf::Keyboard::Escape);
    for (int attempt = 0; attempt < 10 && running(); ++attempt) {
      pressKey(back);
      frames(30);
    }
    for (int i = 0; i < kLeaveFrames && game().sceneState() != tq::GameSceneState::Finished; ++i) frame();
    if (game().exitState().type != tq::ExitType::GameCompleted) {
      why = "the game ended by exit " + std::to_string(static_cast<int>(game().exitState().type)) +
            ", not as completed";
      return false;
    }
    return true;
  }

  const PlayGameOptions& mOptions;
  const std::vector<RegionReach>& mReach;
  std::ostream* mTrace = nullptr;
  std::unique_ptr<tq::test::GameRegions> mRegions;
  tq::BlockSpriteManager* mBlockSprites = nullptr;
  std::vector<reach::ToolSet> mToolSets;
  std::map<std::vector<std::string>, reach::ToolSet> mJudged;
  std::set<int> mEntered;
  int mStart = -1;
  int mDeaths = 0;
};

// The reach sweep's regions of each game.
std::map<int, std::vector<RegionReach>> ReachOfGames(const PlayGameOptions& options, std::string& error) {
  ReachSweepOptions reach;
  reach.firstGame = options.firstGame;
  reach.games = options.games;
  reach.mode = options.mode;
  reach.character = options.character;
  reach.jobs = options.jobs;
  reach.package = options.package;
  reach.scratch = options.scratch;
  const ReachSweepResult swept = ReachSweep(reach);
  std::map<int, std::vector<RegionReach>> games;
  if (!swept.error.empty()) {
    error = "the reach sweep stopped: " + swept.error;
    return games;
  }
  for (const RegionReach& region : swept.regions) games[region.game].push_back(region);
  return games;
}

}  // namespace

std::string EncodeGamePlay(const GamePlay& play) {
  std::ostringstream out;
  out << "G\t" << play.game << "\t" << (play.won ? 1 : 0) << "\t" << Flat(play.way) << "\t" << play.regionsEntered
      << "\t" << play.moonstones << "\t" << play.deaths << "\t" << play.retakes << "\t" << play.goalsDone << "\t"
      << std::setprecision(8) << play.gameSeconds << "\t" << (play.continued ? 1 : 0) << "\t" << Flat(play.error)
      << "\n";
  for (const GameStop& stop : play.stops) {
    out << "S\t" << stop.region << "\t" << stop.type << "\t" << Flat(stop.goal) << "\t" << Flat(stop.cause) << "\t"
        << Flat(stop.detail) << "\n";
  }
  return out.str();
}

bool DecodeGamePlay(const std::string& text, GamePlay& play) {
  play = GamePlay();
  std::istringstream in(text);
  std::string line;
  bool head = false;
  try {
    while (std::getline(in, line)) {
      const std::vector<std::string> f = Split(line, '\t');
      if (f.size() == 12 && f[0] == "G") {
        play.game = std::stoi(f[1]);
        play.won = f[2] == "1";
        play.way = f[3];
        play.regionsEntered = std::stoi(f[4]);
        play.moonstones = std::stoi(f[5]);
        play.deaths = std::stoi(f[6]);
        play.retakes = std::stoi(f[7]);
        play.goalsDone = std::stoi(f[8]);
        play.gameSeconds = std::stod(f[9]);
        play.continued = f[10] == "1";
        play.error = f[11];
        head = true;
      } else if (f.size() == 6 && f[0] == "S" && head) {
        play.stops.push_back({std::stoi(f[1]), f[2], f[3], f[4], f[5]});
      } else {
        return false;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return head;
}

PlayGameResult PlayGames(const PlayGameOptions& options) {
  PlayGameResult result;
  const auto began = std::chrono::steady_clock::now();
  const std::map<int, std::vector<RegionReach>> reach = ReachOfGames(options, result.error);
  if (!result.error.empty()) return result;
  result.games.resize(options.games);
  ItemRunOptions items{options.scratch, options.package, options.timeoutMs, options.jobs};
  items.batch = 1;  // a game a process: nothing of one carries into the next
  std::string stoppedBy;
  RunPlanItems(
      items, options.games,
      [&](std::uint64_t index) {
        const std::uint32_t number = options.firstGame + static_cast<std::uint32_t>(index);
        static const std::vector<RegionReach> kNone;
        const auto found = reach.find(static_cast<int>(number));
        GamePlayer player(options, found == reach.end() ? kNone : found->second, nullptr);
        return EncodeGamePlay(player.play(number));
      },
      [&](std::uint64_t index, const std::string& message, bool ok) {
        GamePlay& play = result.games[static_cast<std::size_t>(index)];
        if (!ok || !DecodeGamePlay(message, play)) {
          play = GamePlay();
          play.error = ok ? "an answer that does not read" : message.substr(message.rfind('!', 0) == 0);
        }
        play.game = static_cast<int>(options.firstGame + index);
      },
      stoppedBy);
  if (!stoppedBy.empty()) result.error = stoppedBy;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return result;
}

GamePlay TraceGame(const PlayGameOptions& options, std::ostream& out) {
  PlayGameOptions one = options;
  one.games = 1;
  GamePlay play;
  play.game = static_cast<int>(options.firstGame);
  const std::map<int, std::vector<RegionReach>> reach = ReachOfGames(one, play.error);
  if (!play.error.empty()) return play;
  const std::filesystem::path folder = options.scratch / "trace";
  std::filesystem::create_directories(folder);
  if (!tq::tools::StartHeadlessCore(folder, options.package)) {
    play.error = "can't load the package " + options.package;
    return play;
  }
  {
    static const std::vector<RegionReach> kNone;
    const auto found = reach.find(play.game);
    GamePlayer player(one, found == reach.end() ? kNone : found->second, &out);
    play = player.play(options.firstGame);
  }
  tq::tools::StopHeadlessCore();
  return play;
}

std::string PlayGameTable(const PlayGameResult& result) {
  std::ostringstream out;
  out << "Whole games played through the game by the autoplayer, each goal done as a player does it\n\n";
  out << "| game | won | regions entered | moonstones | deaths | game minutes | goals done | retakes | quit and "
         "continued |\n|---|---|---|---|---|---|---|---|---|\n";
  int won = 0;
  std::map<std::string, int> causes;
  std::ostringstream stops;
  std::ostringstream ways;
  for (const GamePlay& play : result.games) {
    out << "| " << play.game << " | " << (play.won ? "won" : "no") << " | " << play.regionsEntered << " | "
        << play.moonstones << " | " << play.deaths << " | " << std::fixed << std::setprecision(1)
        << play.gameSeconds / 60.0 << " | " << play.goalsDone << " | " << play.retakes << " | "
        << (play.continued ? "yes" : "no") << " |\n";
    if (play.won) ++won;
    if (!play.error.empty()) {
      ++causes["not played"];
      stops << "game " << play.game << ": not played: " << play.error << "\n";
    }
    for (const GameStop& stop : play.stops) {
      ++causes[stop.cause];
      stops << "game " << play.game << " region " << stop.region << " " << stop.type << ", going for " << stop.goal
            << ": " << stop.cause << ": " << stop.detail << "\n";
    }
    if (!play.way.empty()) ways << "game " << play.game << ": " << play.way << "\n";
  }
  out << "\n" << won << " of " << result.games.size() << " games won\n";
  out << "\nWhy the games not won stopped\n\n";
  if (causes.empty()) out << "  none\n";
  for (const auto& [cause, n] : causes) out << "  " << n << "  " << cause << "\n";
  out << "\nEvery stop\n\n" << (stops.str().empty() ? std::string("none\n") : stops.str());
  out << "\nwall time " << std::fixed << std::setprecision(0) << result.wallSeconds << " s\n";
  out << "\nThe way planned for each game (the tool set and carried blocks it was planned with, then its goals)\n\n"
      << ways.str();
  return out.str();
}

}  // namespace velmora::plan
