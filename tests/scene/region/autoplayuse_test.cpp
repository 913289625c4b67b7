// The autoplayer ends a route by using its goal as a player does, on the
// flat test region with the goal's object a few columns along: a region's
// door pressed and the way out taken (the region then entered where it
// leads), a locked door given its key from the bag through its slot first
// (or the key won from the person who carries it: struck down, its key
// taken up),
// a chest emptied into the bag, a moonstone walked into and found, and the
// moon machine given the three stones, its ending played to the end. Each
// row says what the game answered.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay.h"
#include "playpieces.h"
#include "reach.h"
#include "route.h"
#include "scene/support/package_game.h"
#include "scene/support/player_input.h"
#include "scene/support/test_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/component/worldobject.h"
#include "tq/system/events/events.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicsoperations.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

using velmora::autoplay::DescribeResult;
using velmora::plan::Carries;
using velmora::autoplay::PlayOptions;
using velmora::autoplay::PlayResult;
using velmora::autoplay::PlayRoute;
using velmora::reach::Goal;
using velmora::reach::GoalKind;
using velmora::reach::MoveKind;
using velmora::reach::Route;
using velmora::reach::RouteStep;

constexpr int kFeetRow = 16;  // the flat's feet row, map cells
constexpr int kAlong = 4;     // the goal's columns from the arrival

class AutoplayUse : public PackageGameTest {
 public:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    useWindow();
    gCore->settings->set("debug_disable_spawn", true);
  }
  // The flat entered afresh, with a second region for its doors to lead to.
  void enterFlat() {
    enterTheFlat(17, 1401u, {});
    if (HasFatalFailure()) return;
    game->addRegion(RegionType::Test, 1402u, "The Next Flat");
    middle = static_cast<int>(std::floor(body().position.x));
  }
  void TearDown() override {
    if (gCore != nullptr && gCore->settings != nullptr) gCore->settings->set("debug_disable_spawn", false);
    PackageGameTest::TearDown();
  }

  TestGame& played() { return *game; }
  Entity& body() const { return gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity); }
  int feet() const { return kFeetRow + kWorldFrame; }

  // An object of the type standing on the flat kAlong columns on.
  EntityID place(const char* type, const std::function<void(WorldObjectInfo&)>& more = {}) {
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID(type);
    info.x = middle + kAlong;
    info.y = feet();
    info.attachX = info.x;
    info.attachY = feet() - 1;
    if (more) more(info);
    const EntityID id = CreateWorldObject(info);
    EXPECT_NE(id, InvalidID) << type;
    game->runFrames(5);
    return id;
  }
  // The pale moonstone hung a cell over the flat kAlong columns on, and the
  // goal of finding it at its anchor (in map cells).
  Goal hangPaleMoonstone() {
    place("wo/moonstone_pale", [](WorldObjectInfo& info) { info.y += 1; });
    Goal goal;
    goal.kind = GoalKind::Moonstone;
    goal.name = "wo/moonstone_pale";
    goal.x = middle + kAlong - kWorldFrame;
    goal.y = kFeetRow + 1;
    return goal;
  }
  // A stack put into a slot of the object's inventory (a chest's loot).
  void putInto(EntityID owner, int slot, const char* type, int count) {
    EntityID item;
    CreateItem(item, GetResourceID(type));
    Item& record = gCore->entitySystem->getEntity(item).get<Item>();
    record.count = count;
    record.inInventory = true;
    record.owner = owner;
    gCore->entitySystem->getEntity(owner).get<Inventory>().slots[slot].item = item;
  }
  // An item put into the bag's first free slot after the hotbar (or in it).
  void giveToBag(const char* type, int count = 1, bool hotbar = false) {
    Inventory& inventory = body().get<Inventory>();
    for (int slot = hotbar ? 0 : inventory.hotbarSize; slot < inventory.size; ++slot) {
      if (inventory.slots[slot].item != InvalidID) continue;
      EntityID item;
      CreateItem(item, GetResourceID(type));
      Item& record = gCore->entitySystem->getEntity(item).get<Item>();
      record.count = count;
      record.inInventory = true;
      record.owner = body().id;
      inventory.slots[slot].item = item;
      return;
    }
    ADD_FAILURE() << "the bag is full";
  }
  int carried(const char* type) { return CarriedCount(body().id, type); }


  // The walk to beside the goal, then its use (the goal's y: its rows over
  // the feet row), the crafting and the placing the options ask.
  PlayResult playTo(Goal goal, PlayOptions options = {}) {
    goal.x = middle + kAlong - kWorldFrame;
    goal.y += kFeetRow;
    Route route;
    route.start = sf::Vector2i(middle - kWorldFrame, kFeetRow);
    route.end = sf::Vector2i(middle + kAlong - 2 - kWorldFrame, kFeetRow);
    RouteStep walk;
    walk.kind = MoveKind::Walk;
    walk.from = route.start;
    walk.to = route.end;
    route.steps = {walk};
    options.goal = sf::Vector2i(goal.x, goal.y);
    options.use = goal;
    const PlayResult result = PlayRoute(game->scene(), route, options, [this] { game->frame(1.0f / 60.0f); });
    EXPECT_TRUE(result.reached && result.done) << DescribeResult(result, route);
    return result;
  }
  // Played where the player stands: no route, no goal, only the crafting or
  // placing the options ask.
  PlayResult playHere(PlayOptions options) {
    Route route;
    route.start = sf::Vector2i(static_cast<int>(std::floor(body().position.x)) - kWorldFrame, kFeetRow);
    route.end = route.start;
    options.goal = route.end;
    const PlayResult result = PlayRoute(game->scene(), route, options, [this] { game->frame(1.0f / 60.0f); });
    EXPECT_TRUE(result.reached && result.failure == velmora::autoplay::Failure::None) << DescribeResult(result, route);
    return result;
  }
  int standing(const char* type) const {
    int count = 0;
    for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (object.id != InvalidComponentID && object.type == GetResourceID(type)) ++count;
    }
    return count;
  }

  int middle = 0;
};

TEST_F(AutoplayUse, EachGoalIsUsedAsAPlayerUsesItAndTheGameAnswers) {
  struct Row {
    const char* name;
    std::function<Goal(AutoplayUse&)> setUp;
    std::function<void(AutoplayUse&, const PlayResult&)> answered;
  };
  enum class Key { None, InTheBag, Carried };
  const auto door = [](Key key) {
    const bool locked = key != Key::None;
    return [locked, key](AutoplayUse& t) {
      t.place("wo/signpost", [locked](WorldObjectInfo& info) {
        info.sprite = GetResourceID("sprite/wo/signpost");
        info.isDoor = true;
        info.doorIndex = 0;
        info.toRegion = 1;
        info.toRegionDoor = 0;
        info.locked = locked;
        if (locked) {
          info.keyItem = GetResourceID("item/key_iron");
          info.lockedSprite = GetResourceID("sprite/wo/door_internal_locked");
        }
      });
      if (key == Key::InTheBag) t.giveToBag("item/key_iron");
      if (key == Key::Carried) {
        // A weak wild man by the door carries it; the player has a sword.
        t.giveToBag("item/sword", 1, true);
        MobSpawnRequest request;
        request.type = MobType::Humanoid;
        request.humanType = HumanType::PrimalSavageWeak;
        request.autoPosition = false;
        request.seed = 100;
        request.x = t.middle + kAlong + 3.5;
        request.y = t.feet() + 0.5;
        request.items = {GetResourceID("item/key_iron")};
        request.guard = true;
        const EntityID bearer = gCore->mobSpawner->processSpawnRequest(request).first;
        EXPECT_NE(bearer, InvalidID);
        t.played().runFrames(5);
        // Worn down already: the row is about winning the key, not the fight.
        if (bearer != InvalidID) gCore->entitySystem->getEntity(bearer).get<Health>().health = 1.0f;
      }
      Goal goal;
      goal.kind = GoalKind::Door;
      goal.name = "wo/signpost";
      goal.door = 0;
      goal.toRegion = 1;
      goal.toDoor = 0;
      goal.locked = locked;
      if (locked) goal.key = "item/key_iron";
      return goal;
    };
  };
  const auto leftForTheNextRegion = [](AutoplayUse& t, const PlayResult&) {
    ASSERT_EQ(t.played().exits.size(), 1u) << "the game was not asked to leave";
    EXPECT_EQ(t.played().exits[0].type, ExitType::Door);
    EXPECT_EQ(t.played().exits[0].targetRegion, 1);
    // The region changed: the one the door leads to entered.
    std::string whyNot;
    EXPECT_TRUE(t.played().enterRegion(1, {}, &whyNot)) << whyNot;
    EXPECT_EQ(t.played().scene().mRegionIndex, 1);
  };
  const Row rows[] = {
      {"a door", door(Key::None), leftForTheNextRegion},
      {"a locked door given its key", door(Key::InTheBag),
       [&](AutoplayUse& t, const PlayResult& result) {
         EXPECT_EQ(t.carried("item/key_iron"), 0) << "the key stayed in the bag";
         leftForTheNextRegion(t, result);
       }},
      {"a locked door whose key a person carries", door(Key::Carried),
       [&](AutoplayUse& t, const PlayResult& result) {
         EXPECT_EQ(t.carried("item/key_iron"), 0) << "the key won stayed in the bag";
         leftForTheNextRegion(t, result);
       }},
      {"a door with a ladder in its lower cells",
       [&door](AutoplayUse& t) {
         const Goal goal = door(Key::None)(t);
         // The pointer over the ladder works on it with the tool in hand:
         // the door's upper part takes the press.
         t.giveToBag("item/minipick", 1, true);
         const std::uint16_t ladder = gCore->blockManager->findBlockId("block/ladder");
         for (int dy = 0; dy < 2; ++dy) {
           EvSetBlock set;
           set.type = ladder;
           set.x = static_cast<std::uint32_t>(t.middle + kAlong);
           set.y = static_cast<std::uint32_t>(t.feet() + dy);
           t.played().scene().stream(set);
         }
         t.played().runFrames(3);
         return goal;
       },
       leftForTheNextRegion},
      {"a chest",
       [](AutoplayUse& t) {
         const EntityID chest = t.place("wo/chest_wooden");
         t.putInto(chest, 0, "item/key_gold", 1);
         t.putInto(chest, 3, "item/pebbles", 4);
         Goal goal;
         goal.kind = GoalKind::KeyChest;
         goal.name = "wo/chest_wooden";
         goal.keys = {"item/key_gold"};
         return goal;
       },
       [](AutoplayUse& t, const PlayResult&) {
         EXPECT_EQ(t.carried("item/key_gold"), 1);
         EXPECT_EQ(t.carried("item/pebbles"), 4);
       }},
      {"a moonstone",
       [](AutoplayUse& t) {
         t.place("wo/moonstone_pale", [](WorldObjectInfo& info) { info.y += 1; });
         Goal goal;
         goal.kind = GoalKind::Moonstone;
         goal.name = "wo/moonstone_pale";
         goal.y = 1;
         return goal;
       },
       [](AutoplayUse& t, const PlayResult&) {
         EXPECT_EQ(t.played().moonstonesFound, std::vector<int>{1});
         EXPECT_EQ(t.carried("item/moonstone_pale"), 1);
       }},
      {"the moon machine",
       [](AutoplayUse& t) {
         t.place("wo/moon_machine");
         for (const char* stone : {"item/moonstone_pale", "item/moonstone_mesa", "item/moonstone_pyre"}) {
           t.giveToBag(stone);
         }
         Goal goal;
         goal.kind = GoalKind::Machine;
         goal.name = "wo/moon_machine";
         return goal;
       },
       [](AutoplayUse& t, const PlayResult& result) {
         EXPECT_TRUE(result.ended);
         EXPECT_EQ(t.carried("item/moonstone_pale") + t.carried("item/moonstone_mesa") +
                       t.carried("item/moonstone_pyre"),
                   0);
         EXPECT_TRUE(t.played().props.hasEnded) << "the ending did not play";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    enterFlat();
    if (HasFatalFailure()) return;
    const Goal goal = row.setUp(*this);
    if (HasFatalFailure()) return;
    const PlayResult result = playTo(goal);
    if (HasFailure()) return;
    row.answered(*this, result);
  }
}

// What a player makes tools with: a tree's trunk cut at its foot and its
// wood taken up, a Workbench made at the toolkit and put down on the floor,
// and a Hammer made at a Toolbench standing in the region.
TEST_F(AutoplayUse, ATreeIsFelledForItsWoodAndToolsAreMadeAndPutDown) {
  enterFlat();
  if (HasFatalFailure()) return;
  // A trunk four cells high standing on the flat.
  const std::uint16_t lumber = gCore->blockManager->findBlockId("block/lumber");
  ASSERT_NE(lumber, 0);
  for (int dy = 0; dy < 4; ++dy) {
    EvSetBlock set;
    set.type = lumber;
    set.x = static_cast<std::uint32_t>(middle + kAlong);
    set.y = static_cast<std::uint32_t>(feet() + dy);
    game->scene().stream(set);
  }
  game->runFrames(3);
  Goal trunk;
  trunk.kind = GoalKind::Block;
  trunk.name = "block/lumber";
  const PlayResult felled = playTo(trunk);
  EXPECT_GE(carried("item/lumber"), 4) << felled.answer;

  place("wo/toolbench");
  giveToBag("item/stone_raw", 10);
  giveToBag("item/lumber", 20);
  Goal bench;
  bench.kind = GoalKind::Station;
  bench.name = "wo/toolbench";
  PlayOptions atBench;
  atBench.craft = {"item/hammer"};
  const PlayResult hammer = playTo(bench, atBench);
  EXPECT_EQ(hammer.crafted, std::vector<std::string>{"item/hammer"});
  EXPECT_EQ(carried("item/hammer"), 1);

  PlayOptions atToolkit;
  atToolkit.craft = {"item/workbench"};
  atToolkit.place = "item/workbench";
  const PlayResult made = playHere(atToolkit);
  EXPECT_EQ(made.crafted, std::vector<std::string>{"item/workbench"});
  EXPECT_TRUE(made.placed);
  EXPECT_EQ(standing("wo/workbench"), 1);
  EXPECT_EQ(carried("item/workbench"), 0);
}

// While the game shows that it saves (as it does once a quit game is
// continued) it takes no key: the inventory key pressed then is lost, and
// the screen is opened once the mark is gone, a Workbench made at its
// toolkit and the screen closed again. Locked past the presses, the screen
// is refused, and said to be.
TEST_F(AutoplayUse, TheInventoryScreenIsOpenedOnceTheSavingMarkIsGone) {
  enterFlat();
  if (HasFatalFailure()) return;
  RegionScene& scene = played().scene();
  giveToBag("item/lumber", 20);
  scene.mInGameGUI->refreshInventories();  // for the toolkit to see it
  const auto craftHere = [&] {
    Route here;
    here.start = sf::Vector2i(static_cast<int>(std::floor(body().position.x)) - kWorldFrame, kFeetRow);
    here.end = here.start;
    PlayOptions options;
    options.goal = here.end;
    options.craft = {"item/workbench"};
    const PlayResult result = PlayRoute(scene, here, options, [this] { game->frame(1.0f / 60.0f); });
    return std::make_pair(result, DescribeResult(result, here));
  };

  gCore->savingIndicatorTime = 1.0f;
  const auto [made, madeText] = craftHere();
  EXPECT_EQ(made.failure, velmora::autoplay::Failure::None) << madeText;
  EXPECT_EQ(carried("item/workbench"), 1) << madeText;
  EXPECT_FALSE(scene.mInGameGUI->mInventoryOpen);

  gCore->savingIndicatorTime = 30.0f;
  const auto [refused, refusedText] = craftHere();
  gCore->savingIndicatorTime = 0.0f;
  EXPECT_EQ(refused.failure, velmora::autoplay::Failure::UseRefused) << refusedText;
  EXPECT_NE(refusedText.find("the inventory screen did not open (input locked)"), std::string::npos) << refusedText;
  EXPECT_EQ(carried("item/workbench"), 1);
}

// A moonstone touched on a route that then goes wrong is gone from the
// world when the way on is sought: the play goes on to where it hung (the
// check finds no such goal in the live world) and counts it found.
TEST_F(AutoplayUse, AMoonstoneTouchedBeforeAMoveWentWrongIsFound) {
  enterFlat();
  if (HasFatalFailure()) return;
  const Goal goal = hangPaleMoonstone();
  // On past the stone, then a walk onto a row three up the flat has not.
  Route route;
  route.start = sf::Vector2i(middle - kWorldFrame, kFeetRow);
  RouteStep past;
  past.kind = MoveKind::Walk;
  past.from = route.start;
  past.to = sf::Vector2i(goal.x + 3, kFeetRow);
  RouteStep wrong = past;
  wrong.from = past.to;
  wrong.to = sf::Vector2i(goal.x + 6, kFeetRow + 3);
  route.steps = {past, wrong};
  route.end = wrong.to;
  PlayOptions options;
  options.goal = sf::Vector2i(goal.x, goal.y);
  options.use = goal;
  const velmora::reach::ToolSet tools = velmora::reach::JudgeTools(
      "none", {}, velmora::reach::GameBlockCount(), velmora::reach::GameBlocks());
  const velmora::plan::Played played = velmora::plan::PlayWithRetakes(
      game->scene(), tools, route, goal, options, velmora::plan::RetakeOptions{}, [this] { game->frame(1.0f / 60.0f); });
  EXPECT_FALSE(played.firstMiss.empty()) << "the walk up onto thin air was taken";
  EXPECT_TRUE(played.result.done) << DescribeResult(played.result, played.route) << "; first miss "
                                  << played.firstMiss;
  EXPECT_EQ(game->moonstonesFound, std::vector<int>{1});
  EXPECT_EQ(carried("item/moonstone_pale"), 1);
}

// A player killed on the way walks back to what the death dropped and
// empties it, and a blow on the way back may throw the body up: the chest is
// emptied in the air. The way on is sought from where the body comes down;
// from the cell in the air the check found none.
TEST_F(AutoplayUse, AfterADeathTheWayOnIsSoughtFromWhereTheBodyComesDown) {
  enterFlat();
  if (HasFatalFailure()) return;
  const Goal goal = hangPaleMoonstone();
  // What the death drops, lying two columns on (the game's own share of the
  // bag it drops is drawn by chance).
  const EntityID stash = place("wo/stash", [this](WorldObjectInfo& info) { info.x = middle + 2; });
  gCore->entitySystem->getEntity(stash).get<Inventory>().isDeathStash = true;
  putInto(stash, 0, "item/pebbles", 4);
  Route route;
  route.start = sf::Vector2i(middle - kWorldFrame, kFeetRow);
  RouteStep walk;
  walk.kind = MoveKind::Walk;
  walk.from = route.start;
  walk.to = sf::Vector2i(goal.x, kFeetRow);
  route.steps = {walk};
  route.end = walk.to;
  PlayOptions options;
  options.goal = sf::Vector2i(goal.x, goal.y);
  options.use = goal;
  const velmora::reach::ToolSet tools = velmora::reach::JudgeTools(
      "none", {}, velmora::reach::GameBlockCount(), velmora::reach::GameBlocks());
  RegionScene& scene = game->scene();
  int frames = 0;
  bool thrown = false;
  const auto frame = [&] {
    if (++frames == 3) {
      EvDamageEntity blow;
      blow.entity = scene.mEventState.mPlayerEntity;
      blow.amount = 999.0f;
      scene.stream(blow);
    }
    // Up by a blow as the stash's chest opens: the open screen holds the
    // body still in the air.
    if (frames > 3 && !thrown && scene.inGameGui() != nullptr && scene.inGameGui()->mInventoryOpen) {
      SetEntityPosition(body().id, body().position.x, body().position.y + 5.0, true);
      thrown = true;
    }
    game->frame(1.0f / 60.0f);
  };
  const velmora::plan::Played played =
      velmora::plan::PlayWithRetakes(scene, tools, route, goal, options, velmora::plan::RetakeOptions{}, frame);
  EXPECT_EQ(played.deaths, 1);
  EXPECT_TRUE(thrown) << "the stash was not opened";
  EXPECT_TRUE(played.result.done) << DescribeResult(played.result, played.route) << "; first miss "
                                  << played.firstMiss;
  EXPECT_EQ(carried("item/moonstone_pale"), 1);
  EXPECT_EQ(carried("item/pebbles"), 4);
}

}  // namespace
}  // namespace tq::test
