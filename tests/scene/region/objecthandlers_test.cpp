// Using a world object: doors and hatches, chests and their traps, exits and
// checkpoints, crafting stations, signs, talking characters, the moon
// machine, the antenna and the heart.

#include <cstdio>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "scene/support/counted_statistics.h"
#include "scene/support/event_host.h"
#include "scene/support/fake_game.h"
#include "scene/support/gamemenu_fixture.h"
#include "support/test_resources.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/speechanchor.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/regiontype.h"

namespace tq::test {
namespace {

GameState gObjectTestState;
GameState CurrentGameState() { return gObjectTestState; }

// A plain fatal check throws once per process unless the flag is cleared.
void ExpectFatal(const std::function<void()>& run) {
  EXPECT_THROW(run(), std::runtime_error);
  gFatalRaised = false;
}

constexpr int kObjectX = 384;
constexpr int kGroundY = 384;

class ObjectHandlersTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    stoneId = blocks.id("stone");
    gObjectTestState = GameState();
    gObjectTestState.running = true;
    gStatistics.clear();
    SetGameStateSource(&CurrentGameState);
    SetAddGameStatisticForTests(&CountStatistic);
    SetSoundHookForTests([this](int sfx, double x, double y, float) {
      std::ostringstream out;
      out << sfx << ' ' << x << ' ' << y;
      sounds.push_back(out.str());
    });
    SetProcessSpawnRequestForTests([this](const MobSpawnRequest& request, bool) {
      spawns.push_back(request);
      return InvalidID;
    });
    pump.setSystems({&receiver});
    // Talking characters and crafting people here are bare components.
    noAi.emplace(gCore->aiController);
    noHumanoids.emplace(gCore->humanoidController);

    doorType.id = GetResourceID("wo/test_door");
    doorType.resourceName = "wo/test_door";
    doorType.doorSize = 2;
    doorType.sfxMaterial = TargetSoundMaterial::WoodWall;
    ASSERT_TRUE(RegisterTestResource(doorType.id, "wo/test_door", doorType));

    player = makeEntity("player", {kObjectX - 1.5, kGroundY + 0.0}).id;
    setPlayer(player);
  }
  void TearDown() override {
    SetSoundHookForTests(nullptr);
    SetProcessSpawnRequestForTests(nullptr);
    SetAddGameStatisticForTests(nullptr);
    SetGameStateSource(nullptr);
    noHumanoids.reset();
    noAi.reset();
    EventHandlerTest::TearDown();
  }

  // An object of the kind standing on the cell (x, y).
  Entity& object(InteractiveType kind, int x = kObjectX, int y = kGroundY, const std::string& name = "object") {
    Entity& e = makeEntity(name, {x + 0.5, static_cast<double>(y)});
    Interactive interactive;
    interactive.kind = static_cast<int>(kind);
    e.add(interactive);
    WorldObject wo;
    wo.type = doorType.id;
    wo.x = static_cast<std::uint32_t>(x);
    wo.y = static_cast<std::uint32_t>(y);
    wo.blocksFog = true;
    wo.blocksFluid = true;
    e.add(wo);
    Renderable r;
    r.depth = 210;
    e.add(r);
    return entities().getEntity(e.id);
  }
  void use(EntityID what, EntityID who, bool forceOpen = false, bool quietly = false, bool openLeft = false) {
    EvActivateWorldObject event;
    event.who = who;
    event.what = what;
    event.forceOpen = forceOpen;
    event.quietly = quietly;
    event.openLeft = openLeft;
    handle(event);
  }
  Interactive& interactive(EntityID id) { return entities().getEntity(id).get<Interactive>(); }
  WorldObject& worldObject(EntityID id) { return entities().getEntity(id).get<WorldObject>(); }
  std::vector<std::string> textsOver(EntityID owner) const {
    std::vector<std::string> found;
    for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == owner) found.push_back(popup.text.str());
    }
    return found;
  }
  std::vector<std::string> takeSounds() { return std::exchange(sounds, {}); }
  bool heard(int sfx) const {
    for (const std::string& s : sounds) {
      if (s.rfind(std::to_string(sfx) + " ", 0) == 0) return true;
    }
    return false;
  }
  std::vector<std::string> hostCalls() { return std::exchange(host.calls, {}); }
  // A creature's body standing on the cell, built by the next frame; with a
  // size, a creature of its mob type.
  EntityID creature(int x, int y, const MobInfo* type = nullptr) {
    Entity& e = makeEntity("creature", {x + 0.5, static_cast<double>(y)});
    const EntityID id = e.id;
    Physics config;
    config.kind = PHYSICS_KIND_HUMANOID;
    config.size = {0.8f, 0.8f};
    config.hitQuad = {-0.4f, 0.4f, 0.8f, 0.0f};
    e.add<Humanoid>(Humanoid());
    entities().getEntity(id).add<Physics>(config);
    if (type != nullptr) {
      Mob mob(8);
      mob.mobInfo = type;
      entities().getEntity(id).add(mob);
    }
    return id;
  }

  std::uint16_t stoneId = 0;
  WOInfo doorType;
  EntityID player;
  KindRecorder receiver;
  std::vector<std::string> sounds;
  std::vector<MobSpawnRequest> spawns;
  std::optional<WithoutSystem> noAi;
  std::optional<WithoutSystem> noHumanoids;
};

// ---- common start ----

TEST_F(ObjectHandlersTest, AnUnbuiltBodyIsRetriedAndAGoneObjectDroppedWithoutBroadcast) {
  Entity& door = object(InteractiveType::Door);
  Physics physics;
  physics.init = false;
  door.add(physics);
  use(door.id, player);
  EXPECT_FALSE(interactive(door.id).open);
  EXPECT_TRUE(receiver.kinds.empty());
  // The pump posted it again for a later pass.
  EXPECT_EQ(posted<EvActivateWorldObject>().size(), 1u);

  use(EntityID(9999), player);
  EXPECT_TRUE(receiver.kinds.empty());
  EXPECT_TRUE(posted<EvActivateWorldObject>().empty());

  // Something without an Interactive is only told on.
  const EntityID plain = makeEntity("rock").id;
  use(plain, player);
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ACTIVATE_WORLD_OBJECT});
}

// ---- doors ----

TEST_F(ObjectHandlersTest, ADoorSwingsAwayFromItsUserAndAroundBlockedColumns) {
  struct Case {
    const char* name;
    double userX;  // the player's x
    bool leftBlocked, rightBlocked;
    bool opens, left;
  };
  const Case cases[] = {
      {"used from the right", kObjectX + 2.5, false, false, true, true},
      {"used from the left", kObjectX - 1.5, false, false, true, false},
      {"right of it, left blocked", kObjectX + 2.5, true, false, true, false},
      {"left of it, right blocked", kObjectX - 1.5, false, true, true, true},
      {"both blocked", kObjectX + 2.5, true, true, false, false},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 2; ++i) {
      setCell(kObjectX - 1, kGroundY + i, c.leftBlocked ? stoneId : 0);
      setCell(kObjectX + 1, kGroundY + i, c.rightBlocked ? stoneId : 0);
    }
    Entity& door = object(InteractiveType::Door);
    const EntityID id = door.id;
    entities().getEntity(player).position.x = c.userX;
    takeSounds();
    use(id, player);
    EXPECT_EQ(interactive(id).open, c.opens) << c.name;
    if (c.opens) {
      EXPECT_EQ(interactive(id).openedLeft, c.left) << c.name;
      EXPECT_FALSE(worldObject(id).blocksFog) << c.name;
      EXPECT_FALSE(worldObject(id).blocksFluid) << c.name;
      EXPECT_EQ(entities().getEntity(id).get<Renderable>().depth, 10) << c.name;
      EXPECT_EQ(takeSounds(), std::vector<std::string>{"78 384.5 384"}) << c.name;
    } else {
      EXPECT_TRUE(worldObject(id).blocksFog) << c.name;
      EXPECT_EQ(entities().getEntity(id).get<Renderable>().depth, 210) << c.name;
      EXPECT_EQ(takeSounds(), std::vector<std::string>{"79 384.5 384"}) << c.name;
    }
    EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ACTIVATE_WORLD_OBJECT}) << c.name;
    receiver.kinds.clear();
  }
}

TEST_F(ObjectHandlersTest, WithoutAUserTheRecordPicksTheSide) {
  for (const bool left : {true, false}) {
    const EntityID id = object(InteractiveType::Door).id;
    use(id, InvalidID, false, false, left);
    EXPECT_TRUE(interactive(id).open);
    EXPECT_EQ(interactive(id).openedLeft, left);
  }
}

TEST_F(ObjectHandlersTest, ClosingADoorSmashesWhatGrewIntoItsCells) {
  const EntityID id = object(InteractiveType::Door).id;
  use(id, InvalidID, false, false, true);
  ASSERT_TRUE(interactive(id).open);
  setCell(kObjectX, kGroundY + 1, stoneId);
  posted<EvMineBlock>();

  // Forced open: an open door stays open.
  use(id, player, true);
  EXPECT_TRUE(interactive(id).open);
  EXPECT_TRUE(posted<EvMineBlock>().empty());

  takeSounds();
  use(id, player);
  EXPECT_FALSE(interactive(id).open);
  EXPECT_TRUE(worldObject(id).blocksFog);
  EXPECT_TRUE(worldObject(id).blocksFluid);
  EXPECT_EQ(entities().getEntity(id).get<Renderable>().depth, 210);
  EXPECT_EQ(takeSounds(), std::vector<std::string>{"79 384.5 384"});
  const std::vector<EvMineBlock> mined = posted<EvMineBlock>();
  ASSERT_EQ(mined.size(), 1u);
  EXPECT_EQ(mined[0].entity, player);
  EXPECT_EQ(mined[0].x, static_cast<std::uint32_t>(kObjectX));
  EXPECT_EQ(mined[0].y, static_cast<std::uint32_t>(kGroundY + 1));
  EXPECT_FALSE(mined[0].wall);
  EXPECT_EQ(mined[0].miningType, MiningType::Smash);
  EXPECT_EQ(mined[0].miningLevel, 1);
  EXPECT_DOUBLE_EQ(mined[0].damage, 2.0);
}

TEST_F(ObjectHandlersTest, ABusyOrAirbornePlayerCannotUseWhatNeedsIt) {
  const EntityID door = object(InteractiveType::Door).id;
  const EntityID chest = object(InteractiveType::Chest).id;
  entities().getEntity(chest).add(Inventory(4, false));
  host.airborne = true;
  use(door, player);
  EXPECT_TRUE(interactive(door).open);  // doors need only may-close
  use(chest, player);
  EXPECT_EQ(guiPanel(), "");
  host.airborne = false;
  host.busy = true;
  use(door, player);
  EXPECT_TRUE(interactive(door).open);
  // Still told on.
  EXPECT_EQ(receiver.kinds.size(), 3u);
}

TEST_F(ObjectHandlersTest, AMissingObjectTypeIsAGameError) {
  const EntityID door = object(InteractiveType::HDoor).id;
  worldObject(door).type = GetResourceID("wo/test_unknown_kind");
  EXPECT_THROW(use(door, player), GameError);
}

// ---- hatches ----

TEST_F(ObjectHandlersTest, AHatchTogglesAndClosesWithItsSound) {
  const EntityID id = object(InteractiveType::HDoor).id;
  use(id, player);
  EXPECT_TRUE(interactive(id).open);
  EXPECT_FALSE(worldObject(id).blocksFog);
  EXPECT_EQ(takeSounds(), std::vector<std::string>{"78 384.5 384"});
  use(id, player);
  EXPECT_FALSE(interactive(id).open);
  EXPECT_TRUE(worldObject(id).blocksFog);
  EXPECT_EQ(takeSounds(), std::vector<std::string>{"79 384.5 384"});
  EXPECT_TRUE(posted<EvKillEntity>().empty());
}

TEST_F(ObjectHandlersTest, ADoorPushesWhatStandsInItsSwingAndCrushesSmallCreatures) {
  MobInfo tiny;
  tiny.size = MobSize::Tiny;
  MobInfo large;
  large.size = MobSize::Large;
  const EntityID door = object(InteractiveType::Door).id;
  const EntityID bug = creature(kObjectX + 1, kGroundY, &tiny);
  const EntityID bear = creature(kObjectX + 1, kGroundY + 1, &large);
  frame(0.0);
  use(door, player);
  ASSERT_TRUE(interactive(door).open);
  ASSERT_FALSE(interactive(door).openedLeft);
  const std::vector<EvTryDamageEntity> hits = posted<EvTryDamageEntity>();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].entity, bug);
  EXPECT_EQ(hits[0].damager, player);
  EXPECT_FLOAT_EQ(hits[0].amount, 2.0f);
  EXPECT_TRUE(hits[0].lethal);
  EXPECT_FLOAT_EQ(hits[0].dx, 1.0f);
  (void)bear;
  const std::string bugId = "ID(" + std::to_string(bug.value) + ")";
  const std::string bearId = "ID(" + std::to_string(bear.value) + ")";
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"applyActivationImpulse " + bugId + " 1 0.4 2",
                                                   "applyActivationImpulse " + bearId + " 1 0.4 2",
                                                   "shakeCamera 0.3 1.2", "triggerMeleeFreeze 1.2"}));

  // Opened by something else than the player: nobody is pushed.
  const EntityID other = object(InteractiveType::Door, kObjectX + 6).id;
  creature(kObjectX + 7, kGroundY, &tiny);
  frame(0.0);
  use(other, InvalidID);
  EXPECT_TRUE(posted<EvTryDamageEntity>().empty());
  EXPECT_TRUE(hostCalls().empty());
}

TEST_F(ObjectHandlersTest, AHatchClosedOntoACreatureBreaks) {
  const EntityID hatch = object(InteractiveType::HDoor).id;
  use(hatch, player);
  ASSERT_TRUE(interactive(hatch).open);
  MobInfo rat;
  creature(kObjectX + 1, kGroundY, &rat);
  frame(0.0);
  takeSounds();
  use(hatch, player);
  const std::vector<EvKillEntity> killed = posted<EvKillEntity>();
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_EQ(killed[0].entity, hatch);
  EXPECT_TRUE(sounds.empty());
}

// ---- chests ----

TEST_F(ObjectHandlersTest, AChestOpensCountsOnceAndRefusesWithTheReason) {
  const EntityID id = object(InteractiveType::Chest).id;
  entities().getEntity(id).add(Inventory(4, false));
  use(id, player);
  EXPECT_EQ(guiPanel(), "Container ID(" + std::to_string(id.value) + ")");
  EXPECT_TRUE(host.gui->mInventoryOpen);
  resetGui();
  use(id, player);
  EXPECT_EQ(guiPanel(), "Container ID(" + std::to_string(id.value) + ")");
  const std::string screen = "openInventoryScreen 1 ID(" + std::to_string(id.value) + ") 108";
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"canActivate 384.5 385 1", screen, "canActivate 384.5 385 1", screen}));
  EXPECT_EQ(gStatistics, std::vector<GameStatistic>{GameStatistic::ChestsOpened});

  host.mayActivate = false;
  host.refusal = "Enemies nearby.";
  resetGui();
  use(id, player);
  EXPECT_EQ(guiPanel(), "");
  EXPECT_EQ(textsOver(id), std::vector<std::string>{"Cannot open. Enemies nearby."});
  // One text at a time.
  use(id, player);
  EXPECT_EQ(textsOver(id).size(), 1u);
}

TEST_F(ObjectHandlersTest, QuietUsePlaysNothingAndOpensTheScreenSilently) {
  const EntityID chest = object(InteractiveType::Chest).id;
  entities().getEntity(chest).add(Inventory(4, false));
  const EntityID door = object(InteractiveType::Door, kObjectX + 6).id;
  use(chest, player, false, true);
  use(door, player, false, true);
  EXPECT_TRUE(interactive(door).open);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(hostCalls()[1], "openInventoryScreen 1 ID(" + std::to_string(chest.value) + ") 0");
}

TEST_F(ObjectHandlersTest, ABlastTrapExplodesTheChestUnopened) {
  const EntityID id = object(InteractiveType::Chest).id;
  interactive(id).trapArmed = true;
  interactive(id).trapKind = 2;
  use(id, player);
  EXPECT_EQ(guiPanel(), "");
  EXPECT_FALSE(interactive(id).trapArmed);
  EXPECT_EQ(postedText(),
            (std::vector<std::string>{
                "SpawnExplosion {entity=ID(" + std::to_string(id.value) + ") (object), damageType=POIS, x=384.5, "
                "y=384.5, radius=4}",
                "KillEntity {entity=ID(" + std::to_string(id.value) +
                    ") (object), killer=ID(0) (), item=ID(0) (), killAttachedItem=0, removeInstantly=0}"}));
}

TEST_F(ObjectHandlersTest, AMobTrapReleasesTwoToFourAndTheChestOpensNextTime) {
  const EntityID id = object(InteractiveType::Chest).id;
  entities().getEntity(id).add(Inventory(4, false));
  interactive(id).trapArmed = true;
  interactive(id).trapKind = 1;
  use(id, player);
  EXPECT_EQ(guiPanel(), "");
  ASSERT_GE(spawns.size(), 2u);
  ASSERT_LE(spawns.size(), 4u);
  for (const MobSpawnRequest& r : spawns) {
    EXPECT_EQ(r.type, MobType::Humanoid);
    EXPECT_NEAR(r.x, kObjectX + 0.5, 4.0);
    EXPECT_GE(r.y, kGroundY);
    EXPECT_LE(r.y, kGroundY + 1.0);
  }
  use(id, player);
  EXPECT_EQ(guiPanel(), "Container ID(" + std::to_string(id.value) + ")");
}

// ---- exits and checkpoints ----

TEST_F(ObjectHandlersTest, ExitsAndCheckpointsRefuseWithTheReasonOnce) {
  host.mayActivate = false;
  host.refusal = "Not now.";
  const EntityID exit = object(InteractiveType::IDoor).id;
  const EntityID checkpoint = object(InteractiveType::Checkpoint, kObjectX + 5).id;
  use(exit, player);
  use(exit, player);
  use(checkpoint, player);
  EXPECT_EQ(textsOver(exit), std::vector<std::string>{"Cannot exit. Not now."});
  EXPECT_EQ(textsOver(checkpoint), std::vector<std::string>{"Cannot exit. Not now."});
  EXPECT_EQ(CurrentPageName(*host.gameMenu()), "none");
  // Only the player may leave.
  host.calls.clear();
  use(exit, makeEntity("villager").id);
  EXPECT_TRUE(hostCalls().empty());
}

TEST_F(ObjectHandlersTest, ADoorToNowhereSaysSoWhileItsTextIsShown) {
  const EntityID exit = object(InteractiveType::IDoor).id;
  interactive(exit).toRegion = -1;
  use(exit, player);
  use(exit, player);
  EXPECT_EQ(textsOver(exit), std::vector<std::string>{"This door leads nowhere!"});
  EXPECT_EQ(takeSounds(), std::vector<std::string>{"79 0 0"});
}

TEST_F(ObjectHandlersTest, ADoorToARegionTheGameDoesNotHaveLeadsNowhere) {
  FakeGame game;
  game.addRegion(RegionType::ForestNew, 1, "Here");
  game.addRegion(RegionType::ForestNew, 2, "There");
  const EntityID exit = object(InteractiveType::IDoor).id;
  for (const int toRegion : {2, 40, -7}) {
    SCOPED_TRACE(toRegion);
    interactive(exit).toRegion = toRegion;
    host.calls.clear();
    use(exit, player);
    EXPECT_TRUE(host.exits.empty());
    EXPECT_EQ(textsOver(exit), std::vector<std::string>{"This door leads nowhere!"});
  }
  interactive(exit).toRegion = 1;
  use(exit, player);
  ASSERT_EQ(host.exits.size(), 1u);
  EXPECT_EQ(host.exits[0].targetRegion, 1);
}

TEST_F(ObjectHandlersTest, AnExitDoorLeavesForItsRegionAndDoor) {
  const EntityID exit = object(InteractiveType::IDoor).id;
  interactive(exit).toRegion = 4;
  interactive(exit).doorIndex = 2;
  interactive(exit).toRegionDoor = 5;
  host.calls.clear();
  use(exit, player);
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"canActivate 384.5 384 0", "respawnPlayer 2 4"}));
  ASSERT_EQ(host.exits.size(), 1u);
  const ExitState& state = host.exits[0];
  EXPECT_EQ(state.details.door, 2);
  EXPECT_EQ(state.details.targetDoor, 5);
  EXPECT_EQ(state.details.position, sf::Vector2<double>(kObjectX + 0.5, kGroundY - 0.2));
  EXPECT_EQ(takeSounds(), std::vector<std::string>{"127 384.5 384"});
  EXPECT_TRUE(textsOver(exit).empty());
}

TEST_F(ObjectHandlersTest, CheckpointsOpenTheExitMenuOrTheirSlots) {
  // A game without a world map: its obelisks are listed, the one the player
  // stands at (the checkpoint's id) as plain text.
  FakeGame game;
  Region& here = game.addRegion(RegionType::ForestNew, 1, "Here");
  for (const auto& [id, name] : {std::pair<int, const char*>{3, "Three"}, {4, "Four"}}) {
    RegionCheckPoint& checkpoint = here.checkpoints.emplace_back();
    checkpoint.checkpointValue = id;
    checkpoint.hasName = true;  // activated
    std::snprintf(checkpoint.checkpointName, sizeof checkpoint.checkpointName, "%s", name);
  }
  host.menuScene = std::make_unique<RegionScene>(&game);
  host.menuScene->mGameMenu->build();
  GameMenu& menu = *host.gameMenu();

  const EntityID lit = object(InteractiveType::Checkpoint).id;
  interactive(lit).checkpointId = 3;
  const EntityID loose = object(InteractiveType::CheckpointTemporary, kObjectX + 4).id;
  use(lit, player);
  EXPECT_EQ(CurrentPageName(menu), "mTravelListMenu");
  EXPECT_TRUE(menu.mQuickTravelEnabled);
  EXPECT_EQ(GameMenuTest::rows(*menu.mTravelListMenu)[1], "2 Three");
  EXPECT_EQ(GameMenuTest::rows(*menu.mTravelListMenu)[2], "5 Four");
  EXPECT_EQ(hostCalls().back(), "showGameMenu 1");
  menu.setCurrentMenu(nullptr);
  // A temporary checkpoint stands at none of them.
  use(loose, player);
  EXPECT_EQ(CurrentPageName(menu), "mTravelListMenu");
  EXPECT_EQ(GameMenuTest::rows(*menu.mTravelListMenu)[1], "5 Three");
  menu.setCurrentMenu(nullptr);

  const EntityID locked = object(InteractiveType::Checkpoint, kObjectX + 8).id;
  interactive(locked).locked = true;
  interactive(locked).keys.push_back(GetResourceID("item/key"));  // its one slot
  ExpectFatal([&] { use(locked, player); });
  entities().getEntity(locked).add(Inventory(1, false));
  host.calls.clear();
  use(locked, player);
  EXPECT_EQ(guiPanel(), "Slotted ID(" + std::to_string(locked.value) + ")");
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"openInventoryScreen 1 ID(" + std::to_string(locked.value) + ") 108"});
  host.menuScene.reset();
}

// ---- crafters, signs ----

TEST_F(ObjectHandlersTest, CraftersOpenTheirStationAndOnlyTradingPeopleCraft) {
  const EntityID bench = object(InteractiveType::Crafter).id;
  worldObject(bench).recipeList = 4;
  use(bench, player);
  EXPECT_EQ(guiPanel(), "Crafter ID(" + std::to_string(bench.value) + ") 4");

  Entity& smith = object(InteractiveType::Crafter, kObjectX + 4);
  const EntityID smithId = smith.id;
  smith.add(Humanoid());
  resetGui();
  use(smithId, player);
  EXPECT_EQ(guiPanel(), "");
  entities().getEntity(smithId).get<Humanoid>().trades = true;
  entities().getEntity(smithId).get<Humanoid>().recipeList = 7;
  host.calls.clear();
  use(smithId, player);
  EXPECT_EQ(guiPanel(), "Crafter ID(" + std::to_string(smithId.value) + ") 7");
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"openInventoryScreen 1 ID(" + std::to_string(smithId.value) + ") 106"});
}

TEST_F(ObjectHandlersTest, SignsAndTombstonesShowTheirTextAndAnEmptyInscriptionIsIndecipherable) {
  struct Case {
    InteractiveType kind;
    const char* text;
    const char* shown;
    double above;  // how far over the speech anchor
  };
  const Case cases[] = {
      {InteractiveType::Sign, "Smithy", "Smithy", 2.0},
      {InteractiveType::Sign, "", "", 2.0},
      {InteractiveType::Tombstone, "Here lies Ann", "Here lies Ann", 1.0},
      {InteractiveType::Tombstone, "", "(Indecipherable)", 1.0},
  };
  int x = kObjectX - 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " " + std::to_string(static_cast<int>(c.kind)));
    const EntityID id = object(c.kind, x += 4).id;
    worldObject(id).text = c.text;
    use(id, player);
    use(id, player);  // not again while its text is shown
    EXPECT_EQ(textsOver(id), std::vector<std::string>{c.shown});
    for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == id) {
        const sf::Vector2<double> over = popup.position - GetSpeechAnchor(id);
        EXPECT_DOUBLE_EQ(over.x, 0.0);
        EXPECT_NEAR(over.y, c.above, 1e-9);
      }
    }
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"100 0 0"});
  }
}

// ---- talking characters ----

TEST_F(ObjectHandlersTest, StoryCharactersStartTheirDialogueUntilTheyHaveTalkedThrice) {
  struct Case {
    int npc;
    int variant;
  };
  for (const Case c : {Case{8, 0}, Case{11, 1}, Case{12, 2}, Case{13, 3}}) {
    Entity& e = object(InteractiveType::Talk);
    const EntityID id = e.id;
    AIControl ai;
    ai.friendly = true;
    e.add(ai);
    Mob mob;
    mob.npcKind = c.npc;
    entities().getEntity(id).add(mob);
    use(id, player);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"startStoryDialogue 7"}) << c.npc;
    EXPECT_EQ(host.state.mStoryPartner, id);
    EXPECT_EQ(host.state.mStoryVariant, c.variant);
    EXPECT_TRUE(textsOver(id).empty());
  }
  EXPECT_EQ(gStatistics.size(), 4u);

  // Talked out, or after the machine's repair: ordinary lines.
  Entity& e = object(InteractiveType::Talk, kObjectX + 4);
  const EntityID keeper = e.id;
  AIControl ai;
  ai.friendly = true;
  ai.talkCount = 3;
  ai.talkMark = 3;
  e.add(ai);
  Mob mob;
  mob.npcKind = 8;
  entities().getEntity(keeper).add(mob);
  use(keeper, player);
  EXPECT_TRUE(hostCalls().empty());
  EXPECT_EQ(textsOver(keeper).size(), 1u);
}

TEST_F(ObjectHandlersTest, OnceTheGameHasEndedTheKeeperOnlyChatsAboutTheRepairedMachine) {
  // The running game itself answers, not the fixture's state.
  SetGameStateSource(nullptr);
  FakeGame game;
  auto keeper = [this](int x) {
    Entity& e = object(InteractiveType::Talk, x);
    const EntityID id = e.id;
    AIControl ai;
    ai.friendly = true;
    ai.talkSeed = 77;
    e.add(ai);
    Mob mob;
    mob.npcKind = 8;
    entities().getEntity(id).add(mob);
    return id;
  };
  use(keeper(kObjectX), player);
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"startStoryDialogue 7"});

  RegionScene ending(&game);
  ending.startCutscene(CK_ENDING);
  ending.endCutscene();
  ASSERT_TRUE(game.props.hasEnded);

  const EntityID after = keeper(kObjectX + 4);
  use(after, player);
  EXPECT_TRUE(hostCalls().empty());
  Random random(77u);
  const int line = random.nextInt();
  EXPECT_EQ(textsOver(after), std::vector<std::string>{GenerateDialogue(random, 11, line).text});
}

TEST_F(ObjectHandlersTest, TalkCountsPauseEveryThreeLinesAndRepeatByCount) {
  auto villager = [this](int x) {
    Entity& e = object(InteractiveType::Talk, x);
    const EntityID id = e.id;
    AIControl ai;
    ai.friendly = true;
    ai.talkSeed = 1234;
    e.add(ai);
    return id;
  };
  const EntityID a = villager(kObjectX);
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) {
    use(a, player);
    const std::vector<std::string> shown = textsOver(a);
    ASSERT_EQ(shown.size(), 1u);
    lines.push_back(shown[0]);
  }
  AIControl& ai = entities().getEntity(a).get<AIControl>();
  EXPECT_EQ(ai.talkCount, 3);
  EXPECT_EQ(ai.talkMark, 3);
  EXPECT_FLOAT_EQ(ai.talkTimer, 2.0f);
  // While it pauses it only mutters, and the count stays.
  use(a, player);
  EXPECT_EQ(textsOver(a), std::vector<std::string>{" ... "});
  EXPECT_EQ(ai.talkCount, 3);
  EXPECT_EQ(gStatistics.size(), 3u);

  // The same seed and count give the same line.
  const EntityID b = villager(kObjectX + 4);
  use(b, player);
  EXPECT_EQ(textsOver(b), std::vector<std::string>{lines[0]});

  // Not a talker: nothing.
  const EntityID mute = object(InteractiveType::Talk, kObjectX + 8).id;
  takeSounds();
  use(mute, player);
  EXPECT_TRUE(sounds.empty());
}

// ---- moon machine, antenna, heart ----

TEST_F(ObjectHandlersTest, TheMoonMachineRestoresStonesOfOldSavesAndOpensItsSlots) {
  const EntityID machine = object(InteractiveType::MoonMachine).id;
  // Its three slots, one per moonstone.
  for (const char* stone : {"item/moonstone_pale", "item/moonstone_mesa", "item/moonstone_pyre"}) {
    interactive(machine).keys.push_back(GetResourceID(stone));
  }
  ExpectFatal([&] { use(machine, player); });
  entities().getEntity(machine).add(Inventory(3, false));
  gObjectTestState.moonMachineState = 1;
  gObjectTestState.moonstoneFlags[1] = true;
  use(machine, player);
  const std::vector<EvGiveItem> given = posted<EvGiveItem>();
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0].entity, machine);
  EXPECT_EQ(guiPanel(), "Slotted ID(" + std::to_string(machine.value) + ")");

  gObjectTestState.moonMachineRepaired = true;
  use(machine, player);
  const GameMenu& menu = *host.gameMenu();
  EXPECT_EQ(CurrentPageName(menu), "mStatisticsMenu");
  EXPECT_EQ(menu.mStatisticsSource, QuestMenuSource::MoonMachine);
  EXPECT_EQ(hostCalls().back(), "showGameMenu 1");
}

TEST_F(ObjectHandlersTest, TheAntennaReportsItsSignalByHeight) {
  gObjectTestState.regionType = 0;
  host.state.mRegionType = static_cast<int>(RegionType::ForestNew);
  struct Case {
    double y;
    const char* text;
  };
  const Case cases[] = {{452.0, "Signal located!"},
                        {451.9, "Medium signal strength. Deploy higher."},
                        {420.0, "Medium signal strength. Deploy higher."},
                        {384.0, "Weak signal strength. Deploy higher."},
                        {383.9, "Cannot locate signal. Deploy higher."}};
  for (const Case& c : cases) {
    const EntityID antenna = object(InteractiveType::Beacon).id;
    entities().getEntity(antenna).position.y = c.y;
    use(antenna, player);
    EXPECT_EQ(textsOver(antenna), std::vector<std::string>{c.text}) << c.y;
  }
  host.state.mRegionType = static_cast<int>(RegionType::GenericCave);
  const EntityID deep = object(InteractiveType::Beacon).id;
  use(deep, player);
  EXPECT_EQ(textsOver(deep), std::vector<std::string>{"Cannot locate signal underground."});
}

TEST_F(ObjectHandlersTest, TheHeartIsTakenOnce) {
  gCore->appState.achieved[19] = 0;
  const EntityID heart = object(InteractiveType::HalcyonHeart).id;
  use(heart, player);
  EXPECT_EQ(textsOver(heart), std::vector<std::string>{"The heart returns."});
  EXPECT_TRUE(heard(121));
  const std::vector<EvKillEntity> killed = posted<EvKillEntity>();
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_EQ(killed[0].entity, heart);
  EXPECT_EQ(killed[0].killer, player);
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ACTIVATE_WORLD_OBJECT});
}

}  // namespace
}  // namespace tq::test
