// The player's input step: the mouse window test and world point, keyboard
// movement and speeds, the aim target, the pointer targets handed to the
// humanoid, the queued actions, and the controller: the pad-release and
// cutscene gates, stick thresholds, buttons by what is held, the hotbar
// d-pad, menus, peek and the debug move, and a virtual controller end to
// end. The scene's calls into the action
// handler and the player controller are recorded through its input seams.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/virtual_pad.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

// sf::Keyboard codes.
constexpr int kKeyA = 0;
constexpr int kKeyD = 3;
constexpr int kKeyS = 18;
constexpr int kKeyW = 22;
constexpr int kKeyLShift = 38;
constexpr int kKeyRShift = 42;
constexpr int kKeySpace = 57;
constexpr int kKeyLeft = 71;

// Controller slots.
enum : int {
  A = 0,
  B = 1,
  X = 2,
  Y = 3,
  LB = 4,
  RB = 5,
  Back = 6,
  Start = 7,
  LT = 10,
  RT = 11,
  PadLeft = 12,
  PadRight = 13,
  PadUp = 14,
  PadDown = 15
};

bool& Slot(ControllerState& s, int slot, bool previous) {
  if (slot < kControllerButtons) return previous ? s.previousButtons[slot] : s.buttons[slot];
  if (slot == LT) return previous ? s.previousLeftTrigger : s.leftTrigger;
  if (slot == RT) return previous ? s.previousRightTrigger : s.rightTrigger;
  return previous ? s.previousDpad[slot - PadLeft] : s.dpad[slot - PadLeft];
}

// The controls set now and in the previous poll.
ControllerState Pad(std::initializer_list<int> now, std::initializer_list<int> before = {}) {
  ControllerState s;
  for (int slot : now) Slot(s, slot, false) = true;
  for (int slot : before) Slot(s, slot, true) = true;
  return s;
}

class RegionInputTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("air", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.fg("air");
    installWorld();
    gRenderHost.windowSize = {800, 600};
    gCore->camera->setCentre(384.0, 384.0);
    gCore->controllerMode = false;
    gCore->mousePosition = {-1, -1};
    bareHumanoids.emplace(gCore->humanoidController);

    Entity& e = makeEntity("player", {384.0, 300.0});
    e.add(Humanoid());
    e.add(Physics());
    e.disable<Physics>();
    player = e.id;
    gCore->playerController->mPlayerId = player;
    gCore->playerController->mInputEnabled = true;
    gCore->humanoidController->mPlayerId = player;

    InputManager& input = *gCore->inputManager;
    input.mActionKeys = {{IA_MOVE_LEFT, kKeyA},   {IA_MOVE_RIGHT, kKeyD}, {IA_MOVE_UP, kKeyW},
                         {IA_MOVE_DOWN, kKeyS},   {IA_JUMP, kKeySpace},   {IA_PLAYER_MOVE_LEFT, kKeyLeft}};
    input.setKeyReader([this](int key) { return keys.count(key) > 0; });

    scene = std::make_unique<RegionScene>(nullptr);
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
    scene->mInputActionSeam = [this](int action, bool fromQueue) {
      asked.push_back(std::to_string(action) + (fromQueue ? " queued" : ""));
      return answer;
    };
    scene->mPlayerActionSeam = [this](int action) { sent.push_back(action); };
  }
  void TearDown() override {
    scene.reset();
    bareHumanoids.reset();
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  Humanoid& human() { return entities().getEntity(player).get<Humanoid>(); }
  void pad(const ControllerState& state) {
    gCore->controllerMode = true;
    gCore->inputManager->mControllerState = state;
  }
  void step() { scene->updatePlayerInput(1.0f / 60.0f); }
  void clearRecords() {
    asked.clear();
    sent.clear();
  }

  std::optional<WithoutSystem> bareHumanoids;
  std::unique_ptr<RegionScene> scene;
  EntityID player;
  std::set<int> keys;
  std::vector<std::string> asked;  // input actions asked of the handler
  std::vector<int> sent;           // actions sent to the player controller
  bool answer = true;
};

// ---- mouse ----

TEST_F(RegionInputTest, MouseCountsInsideTheWindowOnlyWithKeyboardAndMouse) {
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case& c : {Case{0, 0, true}, Case{799, 599, true}, Case{800, 300, false}, Case{400, 600, false},
                        Case{-1, 300, false}, Case{400, -1, false}}) {
    gCore->mousePosition = {c.x, c.y};
    EXPECT_EQ(IsMouseInWindow(), c.inside) << c.x << " " << c.y;
  }
  gCore->mousePosition = {400, 300};
  gCore->controllerMode = true;
  EXPECT_FALSE(IsMouseInWindow());
  EXPECT_EQ(GetMouseWorldPosition(), sf::Vector2<double>(0.0, 0.0));
}

TEST_F(RegionInputTest, MouseWorldPointGrowsUpwardFromTheCameraCentre) {
  // 100 blocks across an 800-pixel window at zoom 1.
  gCore->mousePosition = {400, 300};
  sf::Vector2<double> p = GetMouseWorldPosition();
  EXPECT_NEAR(p.x, 384.0, 0.2);
  EXPECT_NEAR(p.y, 384.0, 0.2);
  gCore->mousePosition = {480, 100};
  p = GetMouseWorldPosition();
  EXPECT_NEAR(p.x, 394.0, 0.2);
  EXPECT_NEAR(p.y, 409.0, 0.2);
}

// ---- keyboard movement ----

TEST_F(RegionInputTest, KeyboardMovementAndSpeeds) {
  struct Case {
    std::set<int> held;
    bool left, right, up, down, jump;
    double speed;
  };
  const Case cases[] = {
      {{}, false, false, false, false, false, 1.025},
      {{kKeyA}, true, false, false, false, false, 1.025},
      {{kKeyLeft}, true, false, false, false, false, 1.025},
      {{kKeyA, kKeyLShift}, true, false, false, false, false, 0.66},
      {{kKeyD, kKeyRShift}, false, true, false, false, false, 0.66},
      {{kKeyLShift}, false, false, false, false, false, 1.025},
      {{kKeyW, kKeyLShift}, false, false, true, false, false, 1.025},
      {{kKeyS}, false, false, false, true, false, 1.025},
      {{kKeySpace}, false, false, false, false, true, 1.025},
  };
  int row = 0;
  for (const Case& c : cases) {
    keys = c.held;
    step();
    const Humanoid& h = human();
    EXPECT_EQ(h.leftPressed, c.left) << row;
    EXPECT_EQ(h.rightPressed, c.right) << row;
    EXPECT_EQ(h.upPressed, c.up) << row;
    EXPECT_EQ(h.downPressed, c.down) << row;
    EXPECT_EQ(h.jumpPressed, c.jump) << row;
    EXPECT_EQ(h.jumpStrength, 1.0) << row;
    EXPECT_EQ(h.moveSpeed, c.speed) << row;
    ++row;
  }
}

TEST_F(RegionInputTest, AnUnboundJumpIsNotHeld) {
  gCore->inputManager->mActionKeys.erase(IA_JUMP);
  gCore->inputManager->setKeyReader([](int) { return true; });
  step();
  EXPECT_FALSE(human().jumpPressed);
  EXPECT_TRUE(human().leftPressed);
}

TEST_F(RegionInputTest, NoMovementInCutscenesWithThePadOrWithoutControls) {
  keys = {kKeyA, kKeyLShift, kKeySpace};
  scene->mInCutscene = true;
  step();
  EXPECT_FALSE(human().leftPressed);
  EXPECT_FALSE(human().jumpPressed);
  EXPECT_EQ(human().moveSpeed, 1.025);

  // The pad does not read the keyboard's movement keys at all.
  scene->mInCutscene = false;
  pad(ControllerState());
  step();
  EXPECT_FALSE(human().leftPressed);
  EXPECT_EQ(human().moveSpeed, 1.025);

  // Without controls the speed still goes over, the buttons do not.
  gCore->controllerMode = false;
  gCore->playerController->mInputEnabled = false;
  step();
  EXPECT_FALSE(human().leftPressed);
  EXPECT_EQ(human().moveSpeed, 0.66);

  // Nothing at all without a player in the player controller, or while dead.
  gCore->playerController->mInputEnabled = true;
  gCore->playerController->mPlayerId = InvalidID;
  step();
  EXPECT_FALSE(human().leftPressed);
  gCore->playerController->mPlayerId = player;
  scene->mEventState.mAlive = false;
  step();
  EXPECT_FALSE(human().leftPressed);
}

// ---- aim target ----

TEST_F(RegionInputTest, TheMouseInTheWindowIsTheAimTarget) {
  gCore->mousePosition = {480, 100};
  step();
  const sf::Vector2<double> point = GetMouseWorldPosition();
  EXPECT_EQ(gCore->playerController->mAimTarget, point);
  EXPECT_EQ(human().aimTarget, point);
  EXPECT_EQ(gCore->aiController->mPlayerPointer, point);

  // Outside the window nothing moves; without controls the target is only stored.
  gCore->mousePosition = {900, 100};
  step();
  EXPECT_EQ(gCore->playerController->mAimTarget, point);
  gCore->mousePosition = {400, 300};
  gCore->playerController->mInputEnabled = false;
  step();
  EXPECT_EQ(gCore->playerController->mAimTarget, GetMouseWorldPosition());
  EXPECT_EQ(human().aimTarget, point);
}

// ---- pointer targets to the humanoid ----

TEST_F(RegionInputTest, PointerTargetsGoToTheHumanoid) {
  const EntityID hover = makeEntity("hover").id;
  const EntityID second = makeEntity("second").id;
  struct Case {
    const char* what;
    bool cellSet, inReach, hasBlock, placeable, background;
    bool hover, targetable, prefersBlock, interactive, second;
    // Expected: block target active with its two flags; entity targets.
    bool active;
    int checkReach, flag;
    bool target, secondTarget;
  };
  const Case cases[] = {
      {"nothing", false, false, false, false, false, false, false, false, false, false, false, 0, 0, false, false},
      {"mining", true, true, true, true, false, false, false, false, false, false, true, 1, 1, false, false},
      {"out of reach", true, false, true, true, false, false, false, false, false, false, false, 0, 0, false, false},
      {"placing", true, true, false, true, false, false, false, false, false, false, false, 0, 0, false, false},
      {"hover", false, false, false, false, false, true, true, false, false, true, false, 0, 0, true, true},
      {"untargetable", false, false, false, false, false, true, false, false, false, true, false, 0, 0, false, false},
      {"block wins", true, true, true, false, false, true, true, true, false, false, true, 1, 0, false, false},
      {"wall loses", true, true, true, false, true, true, true, true, false, false, true, 1, 0, true, false},
      {"interactive", false, false, false, false, false, true, true, false, true, true, false, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    scene->mTargetCellSet = c.cellSet;
    scene->mTargetInReach = c.inReach;
    scene->mTargetHasBlock = c.hasBlock;
    scene->mTargetPlaceable = c.placeable;
    scene->mTargetBackground = c.background;
    scene->mTargetCell = {300, 301};
    scene->mHoverEntity = c.hover ? hover : InvalidID;
    scene->mHoverTargetable = c.targetable;
    scene->mHoverPrefersBlock = c.prefersBlock;
    scene->mHoverInteractive = c.interactive;
    scene->mHoverSecondary = c.second ? second : InvalidID;
    scene->handPointerTargetsToPlayer();

    const Humanoid& h = human();
    EXPECT_EQ(h.cursorTarget.active, c.active) << c.what;
    EXPECT_EQ(h.cursorTarget.checkReach, c.checkReach) << c.what;
    EXPECT_EQ(h.cursorTarget.flag, c.flag) << c.what;
    EXPECT_EQ(h.cursorTarget.x, c.active ? 300u : 0u) << c.what;
    EXPECT_EQ(h.cursorTarget.y, c.active ? 301u : 0u) << c.what;
    EXPECT_EQ(h.hasTarget, c.target) << c.what;
    EXPECT_EQ(h.target, c.target ? hover : InvalidID) << c.what;
    EXPECT_EQ(h.hasSecondaryTarget, c.secondTarget) << c.what;
    EXPECT_EQ(h.secondaryTarget, c.secondTarget ? second : InvalidID) << c.what;
  }
}

// ---- queued actions ----

TEST_F(RegionInputTest, AQueuedActionThatKeepsFailingIsDroppedAfterElevenTries) {
  answer = false;
  scene->mQueuedActions = {{0, IA_HOTBAR_3, 0}};
  for (int run = 1; run <= 11; ++run) {
    scene->updateQueuedActions(true);
    ASSERT_EQ(scene->mQueuedActions.size(), 1u) << run;
    EXPECT_EQ(scene->mQueuedActions[0].age, run);
  }
  EXPECT_EQ(asked.size(), 11u);
  EXPECT_EQ(asked[0], "93 queued");
  scene->updateQueuedActions(true);
  EXPECT_TRUE(scene->mQueuedActions.empty());
  EXPECT_EQ(asked.size(), 11u);
}

TEST_F(RegionInputTest, QueuedActionsRunInOrderUnlessBlocked) {
  // Kind 2 is not a queued action kind: it only ages.
  scene->mQueuedActions = {{1, IA_QUICKBAR_1, 3}, {2, IA_HOTBAR_1, 0}, {0, IA_HOTBAR_2, 0}};
  human().acting = true;
  scene->updateQueuedActions(true);
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(scene->mQueuedActions.size(), 3u);
  EXPECT_EQ(scene->mQueuedActions[0].age, 4);

  human().acting = false;
  human().actionsBlocked = true;
  scene->updateQueuedActions(true);
  EXPECT_TRUE(asked.empty());

  human().actionsBlocked = false;
  scene->updateQueuedActions(true);
  EXPECT_EQ(asked, std::vector<std::string>({"30 queued", "92 queued"}));
  ASSERT_EQ(scene->mQueuedActions.size(), 1u);
  EXPECT_EQ(scene->mQueuedActions[0].kind, 2);
  EXPECT_EQ(scene->mQueuedActions[0].age, 3);
}

TEST_F(RegionInputTest, QueuedActionsWaitATenthOfASecondUnlessForced) {
  answer = false;
  scene->mQueuedActions = {{0, IA_HOTBAR_1, 0}};
  scene->updateQueuedActions(true);
  scene->updateQueuedActions(false);
  EXPECT_EQ(scene->mQueuedActions[0].age, 1);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(RegionInputTest, AnActionQueuedWhileRetryingIsKept) {
  scene->mQueuedActions = {{0, IA_HOTBAR_1, 0}};
  scene->mInputActionSeam = [this](int action, bool) {
    scene->mQueuedActions.push_back({0, action + 1, 0});
    return true;
  };
  scene->updateQueuedActions(true);
  ASSERT_EQ(scene->mQueuedActions.size(), 1u);
  EXPECT_EQ(scene->mQueuedActions[0].action, IA_HOTBAR_2);
}

// ---- tool kind ----

TEST_F(RegionInputTest, ToolKindByWhatIsHeld) {
  struct Case {
    const char* what;
    bool wielding, block, wall;
    std::optional<ItemType> type;
    int kind;
  };
  const Case cases[] = {
      {"nothing", false, false, false, std::nullopt, 1},
      {"melee", true, false, false, ItemType::Melee, 1},
      {"block", false, true, false, std::nullopt, 4},
      {"wall", false, false, true, std::nullopt, 4},
      {"attachable", true, false, false, ItemType::Attachable, 4},
      {"ranged", true, false, false, ItemType::Ranged, 3},
      {"staff", true, false, false, ItemType::Staff, 3},
      {"wand", true, false, false, ItemType::Wand, 3},
      {"usable", true, false, false, ItemType::Usable, 2},
      {"misc", true, false, false, ItemType::Misc, 2},
  };
  ItemInfo info;
  for (const Case& c : cases) {
    Humanoid& h = human();
    h.wielding = c.wielding;
    h.holdingBlock = c.block;
    h.holdingWallBlock = c.wall;
    if (c.type) info.type = *c.type;
    h.itemInfo = c.type ? &info : nullptr;
    EXPECT_EQ(scene->getPlayerToolKind(), c.kind) << c.what;
  }
  scene->mEventState.mAlive = false;
  EXPECT_EQ(scene->getPlayerToolKind(), 0);
}

// ---- controller ----

TEST_F(RegionInputTest, PadReleaseGateWaitsForAAndB) {
  scene->mWaitForPadRelease = true;
  human().moveSpeed = 5.0;
  pad(Pad({B}, {B}));
  step();
  EXPECT_TRUE(scene->mWaitForPadRelease);
  EXPECT_EQ(human().moveSpeed, 5.0);

  pad(Pad({X}));
  step();
  EXPECT_FALSE(scene->mWaitForPadRelease);
  EXPECT_EQ(human().moveSpeed, 1.025);
  EXPECT_EQ(sent, std::vector<int>({1}));

  // With keyboard and mouse the flag just goes.
  scene->mWaitForPadRelease = true;
  gCore->controllerMode = false;
  step();
  EXPECT_FALSE(scene->mWaitForPadRelease);
}

TEST_F(RegionInputTest, AInACutsceneOrDeadDoesNothingElse) {
  ItemInfo usable;
  usable.type = ItemType::Usable;
  human().wielding = true;
  human().itemInfo = &usable;
  struct Case {
    const char* what;
    bool alive, cutscene, console, menu;
    float inputLock, promptDelay;
  };
  const Case cases[] = {
      {"cutscene", true, true, false, false, 0.0f, 0.0f},
      {"prompt delay", true, true, false, false, 0.0f, 0.5f},
      {"console", true, true, true, false, 0.0f, 0.0f},
      {"input lock", true, true, false, false, 0.5f, 0.0f},
      {"menu", true, true, false, true, 0.0f, 0.0f},
      {"dead", false, false, false, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    scene->mEventState.mAlive = c.alive;
    scene->mInCutscene = c.cutscene;
    scene->mDebugTextEntry = c.console;
    if (scene->mGameMenu->mMainMenu == nullptr) scene->mGameMenu->build();
    scene->mGameMenu->setCurrentMenu(c.menu ? scene->mGameMenu->mMainMenu : nullptr);
    gCore->savingIndicatorTime = c.inputLock;
    scene->mCutscene.promptDelay = c.promptDelay;
    human().moveSpeed = 5.0;
    clearRecords();
    pad(Pad({A, X, Start}));
    step();
    EXPECT_EQ(human().moveSpeed, 5.0) << c.what;
    EXPECT_FALSE(human().jumpPressed) << c.what;
    EXPECT_TRUE(sent.empty()) << c.what;
    EXPECT_TRUE(asked.empty()) << c.what;
  }
}

TEST_F(RegionInputTest, LeftStickDirectionsAndWalkThreshold) {
  struct Case {
    float x, y;
    bool left, right, up, down;
    double speed;
  };
  const Case cases[] = {
      {60.0f, 0.0f, false, true, false, false, 0.66},   {80.0f, 0.0f, false, true, false, false, 1.025},
      {-69.0f, 0.0f, true, false, false, false, 0.66},  {-70.0f, 0.0f, true, false, false, false, 1.025},
      {30.0f, 0.0f, false, false, false, false, 1.025}, {0.0f, -80.0f, false, false, true, false, 0.66},
      {30.0f, 50.0f, false, false, false, true, 0.66},  {80.0f, -80.0f, false, true, false, false, 1.025},
  };
  for (const Case& c : cases) {
    ControllerState s;
    s.leftStick = {c.x, c.y};
    pad(s);
    step();
    const Humanoid& h = human();
    EXPECT_EQ(h.leftPressed, c.left) << c.x << " " << c.y;
    EXPECT_EQ(h.rightPressed, c.right) << c.x << " " << c.y;
    EXPECT_EQ(h.upPressed, c.up) << c.x << " " << c.y;
    EXPECT_EQ(h.downPressed, c.down) << c.x << " " << c.y;
    EXPECT_EQ(h.moveSpeed, c.speed) << c.x << " " << c.y;
  }
  // A cutscene stops the stick.
  scene->mInCutscene = true;
  ControllerState s;
  s.leftStick = {80.0f, 0.0f};
  pad(s);
  step();
  EXPECT_FALSE(human().rightPressed);
}

TEST_F(RegionInputTest, ButtonsToActionsByWhatIsHeld) {
  ItemInfo info;
  struct Case {
    const char* what;
    bool wielding, block;
    ItemType type;
    ControllerState pad;
    std::vector<int> actions;
  };
  const std::vector<Case> cases = {
      {"usable X", true, false, ItemType::Usable, Pad({X}), {2}},
      {"usable X up", true, false, ItemType::Usable, Pad({}, {X}), {0}},
      {"usable RT", true, false, ItemType::Usable, Pad({RT}), {1}},
      {"usable X RT up", true, false, ItemType::Usable, Pad({X}, {RT}), {2, 0}},
      {"block RT", false, true, ItemType::Misc, Pad({RT}), {1}},
      {"block RB up", false, true, ItemType::Misc, Pad({}, {RB}), {0}},
      {"block held", false, true, ItemType::Misc, Pad({X, RT}, {X, RT}), {}},
      {"weapon X held", true, false, ItemType::Ranged, Pad({X}, {X}), {1}},
      {"weapon RT held", true, false, ItemType::Wand, Pad({RT}, {RT}), {1}},
      {"weapon idle", true, false, ItemType::Ranged, Pad({}), {0}},
      {"other X", true, false, ItemType::Misc, Pad({X}), {1}},
      {"other RT up", true, false, ItemType::Misc, Pad({}, {RT}), {0}},
      {"other held", true, false, ItemType::Misc, Pad({X}, {X}), {}},
      {"bare X", false, false, ItemType::Misc, Pad({X}), {1}},
      {"bare X up RT", false, false, ItemType::Misc, Pad({RT}, {X}), {0, 1}},
      {"bare RB", false, false, ItemType::Misc, Pad({RB}), {}},
  };
  for (const Case& c : cases) {
    Humanoid& h = human();
    h.wielding = c.wielding;
    h.holdingBlock = c.block;
    info.type = c.type;
    h.itemInfo = c.wielding ? &info : nullptr;
    clearRecords();
    pad(c.pad);
    step();
    EXPECT_EQ(sent, c.actions) << c.what;
  }
}

TEST_F(RegionInputTest, AJumpsWithThePad) {
  pad(Pad({A}, {A}));
  step();
  EXPECT_TRUE(human().jumpPressed);
  pad(Pad({}));
  step();
  EXPECT_FALSE(human().jumpPressed);
}

TEST_F(RegionInputTest, WeaponAimPointsAheadOfTheFirePoint) {
  // Without a wielded item body the fire point is the player's position.
  ItemInfo weapon;
  weapon.type = ItemType::Ranged;
  struct Case {
    const char* what;
    bool facingRight;
    float stickX;
    bool lowStance, lowAim;
    double x, y;
  };
  const Case cases[] = {
      {"right", true, 0.0f, false, false, 386.0, 300.3},
      {"left", false, 0.0f, false, false, 382.0, 300.3},
      {"walking right", false, 80.0f, false, false, 386.0, 300.3},
      {"walking left", true, -80.0f, false, false, 382.0, 300.3},
      {"low stance", true, 0.0f, true, true, 386.0, 299.9},
      {"low aim", true, 0.0f, false, true, 386.0, 300.05},
  };
  for (const Case& c : cases) {
    Humanoid& h = human();
    h.wielding = true;
    h.itemInfo = &weapon;
    h.facingRight = c.facingRight ? 1 : 0;
    h.lowStance = c.lowStance;
    weapon.lowAim = c.lowAim;
    ControllerState s;
    s.leftStick = {c.stickX, 0.0f};
    pad(s);
    step();
    const sf::Vector2<double> aim = gCore->playerController->mAimTarget;
    EXPECT_NEAR(aim.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(aim.y, c.y, 1e-9) << c.what;
    EXPECT_EQ(human().aimTarget, aim) << c.what;
    EXPECT_EQ(gCore->aiController->mPlayerPointer, aim) << c.what;
    const sf::Vector2i pixel = gCore->camera->worldToScreen(aim);
    EXPECT_EQ(gCore->inputManager->mControllerCursorX, pixel.x) << c.what;
    EXPECT_EQ(gCore->inputManager->mControllerCursorY, pixel.y) << c.what;
  }
}

TEST_F(RegionInputTest, DpadSelectsNeighbouringHotbarSlotsWithoutWrapping) {
  struct Case {
    int slot;
    ControllerState pad;
    std::vector<std::string> asked;
  };
  const std::vector<Case> cases = {
      {0, Pad({PadLeft}), {"91"}},
      {3, Pad({PadLeft}), {"93"}},
      {3, Pad({PadRight}), {"95"}},
      {7, Pad({PadRight}), {"98"}},
      {3, Pad({PadLeft, PadRight}), {"93"}},
      {3, Pad({PadLeft}, {PadLeft}), {}},
      {3, Pad({LB}), {"30"}},
  };
  for (const Case& c : cases) {
    scene->mEventState.mSelectedHotbarIndex = c.slot;
    clearRecords();
    pad(c.pad);
    step();
    EXPECT_EQ(asked, c.asked) << c.slot;
  }
}

TEST_F(RegionInputTest, StartBackAndBOpenMenusAndEndTheStep) {
  scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
  struct Case {
    const char* what;
    ControllerState pad;
    bool inventoryOpen, cutscene;
    std::vector<std::string> asked;
  };
  const std::vector<Case> cases = {
      {"start", Pad({Start}), false, false, {"50"}},
      {"start in a cutscene", Pad({Start}), false, true, {"50"}},
      {"back", Pad({Back}), false, false, {"52"}},
      {"B with the inventory", Pad({B}), true, false, {"52"}},
      {"back with the inventory", Pad({Back}), true, false, {"52"}},
      {"B", Pad({B}), false, false, {}},
  };
  for (const Case& c : cases) {
    scene->mInGameGUI->mInventoryOpen = c.inventoryOpen;
    scene->mInCutscene = c.cutscene;
    human().moveSpeed = 5.0;
    clearRecords();
    pad(c.pad);
    step();
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(human().moveSpeed, c.asked.empty() ? 1.025 : 5.0) << c.what;
  }
}

TEST_F(RegionInputTest, OpenPanelsSkipTheButtons) {
  scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
  scene->mInGameGUI->mInventoryOpen = true;
  scene->mPeekValue = -1.0;
  pad(Pad({X, PadLeft, PadUp}));
  step();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(scene->mPeekValue, -1.0);
  // So does the game menu.
  scene->mInGameGUI->mInventoryOpen = false;
  scene->mGameMenu->build();
  scene->mGameMenu->setCurrentMenu(scene->mGameMenu->mMainMenu);
  step();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(asked.empty());
}

TEST_F(RegionInputTest, DpadPeeksUpOrDown) {
  struct Case {
    ControllerState pad;
    double peek;
  };
  for (const Case& c : {Case{Pad({PadUp}, {PadUp}), 1.0}, Case{Pad({PadDown}), -1.0},
                        Case{Pad({PadUp, PadDown}), 1.0}, Case{Pad({}), 0.0}}) {
    human().lookDirection = 0.5f;
    pad(c.pad);
    step();
    EXPECT_EQ(scene->mPeekValue, c.peek);
    EXPECT_EQ(human().lookDirection, c.peek != 0.0 ? static_cast<float>(c.peek) : 0.5f);
  }
}

TEST_F(RegionInputTest, DebugModeMovesThePlayerWithTheLeftTrigger) {
  Physics& physics = entities().getEntity(player).get<Physics>();
  physics.position = {0.0, 0.0};
  ControllerState s = Pad({LT});
  s.leftStick = {50.0f, -25.0f};
  pad(s);
  step();
  EXPECT_EQ(physics.position, sf::Vector2<double>(0.0, 0.0));

  scene->mDebugMode = true;
  step();
  EXPECT_NEAR(physics.position.x, 384.0 + 50.0f * 0.004, 1e-6);
  EXPECT_NEAR(physics.position.y, 300.0 + 25.0f * 0.004, 1e-6);
}

TEST_F(RegionInputTest, YUsesTheNearestUsableInteractable) {
  const EntityID door = makeEntity("door").id;
  scene->mNearestInteractable = door;
  RegionScene::Interactable record;
  record.entity = door;
  scene->mInteractables = {record};

  pad(Pad({Y}));
  step();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(human().hasTarget);

  // The step's own interactables pass rebuilt the list (the test's door is
  // no Interactive): hand it the usable record again.
  record.usable = true;
  scene->mNearestInteractable = door;
  scene->mInteractables = {record};
  gCore->playerController->mAimTarget = {1.0, 2.0};
  ControllerState s = Pad({Y, Start});
  s.leftStick = {80.0f, 0.0f};
  pad(s);
  step();
  EXPECT_EQ(sent, std::vector<int>({2}));
  EXPECT_TRUE(human().hasTarget);
  EXPECT_EQ(human().target, door);
  // The movement still goes over; the menu, aim and targets wait.
  EXPECT_TRUE(human().rightPressed);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(gCore->playerController->mAimTarget, sf::Vector2<double>(1.0, 2.0));
}

// A virtual controller end to end: SDL's joystick, the input manager's poll,
// the scene's input step, the humanoid's controls.
class RegionInputPadTest : public RegionInputTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(tq::test::StartVirtualControllers());
  }
  static void TearDownTestSuite() { ShutdownGameControllers(); }

  // One frame: the poll, the device mode as the frame loop sets it, the step.
  void frame() {
    InputManager& input = *gCore->inputManager;
    input.updateControllers(1.0f / 60.0f);
    gCore->controllerMode = input.isControllerActive();
    step();
  }
};

TEST_F(RegionInputPadTest, AVirtualControllersStickAndButtonsReachThePlayer) {
  InputManager& input = *gCore->inputManager;
  if (!input.isInitialised()) input.initialise();
  gCore->windowFocused = true;
  VirtualPad pad;
  for (int i = 0; i < 11; ++i) frame();  // the hot-plug scan finds it
  pad.button(SDL_CONTROLLER_BUTTON_A, true);  // the press that makes it active
  frame();
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  frame();
  ASSERT_TRUE(gCore->isControllerMode());

  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  frame();
  EXPECT_TRUE(human().rightPressed);
  EXPECT_FALSE(human().leftPressed);

  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_FALSE(human().rightPressed);
  EXPECT_TRUE(human().jumpPressed);
}

}  // namespace
}  // namespace tq::test
