// The region scene's UI layer: the hover descriptions, which markers show
// with which alpha, spread and pop, the controller's lock markers, the block
// cursor and aim marker, the compass and clock data, the hint row per device
// and held item, and the cursor kind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/support/fatal.h"
#include "scene/support/fake_game.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

constexpr float kDt = 0.05f;
// The texture rectangle that marks the test icons' sprite.
const sf::IntRect kIconRect(500, 0, 1, 1);

class RegionMarkersTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    gRenderHost.windowSize = {800, 600};
    gCore->controllerMode = false;
    gCore->camera->setCentre(300.0, 300.0);
    gCore->camera->setZoom(2.0f);
    Renderer& r = *gCore->renderer;
    r.mViewRect = {250, 350, 100, 100};  // cells 250..350 by 250..350
    r.mFogOfWarEnabled = false;
    r.mPaused = false;

    scene = std::make_unique<RegionScene>(nullptr);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    // Each marker sprite told apart by its texture rectangle.
    for (int i = 0; i < RegionScene::kMarkerSpriteCount; ++i) scene->mMarkerSprites[i].setTextureRect({i, 0, 1, 1});
    Entity& p = makeEntity("player", {300.0, 300.0});
    {
      // A bare humanoid, without the body the controller builds.
      WithoutSystem bare(gCore->humanoidController);
      p.add(Humanoid());
    }
    player = p.id;
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
  }
  void TearDown() override {
    scene.reset();
    gCore->controllerMode = false;
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  // An interactive object with an icon whose own position is `at`.
  EntityID makeIcon(sf::Vector2<double> at, bool bob = false) {
    Entity& e = makeEntity("icon", at);
    Interactive icon;
    icon.kind = static_cast<int>(WOType::Chest);
    icon.hasIcon = true;
    icon.iconVisible = bob;
    icon.sprite.setTextureRect(kIconRect);
    e.add(icon);
    return e.id;
  }
  Interactive& interactive(EntityID id) { return entities().getEntity(id).get<Interactive>(); }
  // An AI without the body the AI controller asks for.
  void addAI(EntityID id, bool friendly) {
    WithoutSystem bare(gCore->aiController);
    AIControl ai;
    ai.friendly = friendly;
    entities().getEntity(id).add(ai);
  }

  std::vector<sf::Sprite> markers(float dt = kDt) {
    scene->collectWorldMarkers(dt);
    return scene->mMarkerDraws;
  }
  std::vector<sf::Sprite> markersOf(int sprite, float dt = kDt) {
    std::vector<sf::Sprite> out;
    for (const sf::Sprite& s : markers(dt)) {
      if (s.getTextureRect() == sf::IntRect(sprite, 0, 1, 1)) out.push_back(s);
    }
    return out;
  }
  std::vector<sf::Sprite> icons(float dt = kDt) {
    std::vector<sf::Sprite> out;
    for (const sf::Sprite& s : markers(dt)) {
      if (s.getTextureRect() == kIconRect) out.push_back(s);
    }
    return out;
  }
  static sf::Vector2f pixel(sf::Vector2<double> world) {
    const sf::Vector2i at = gCore->camera->worldToScreen(world);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
  }

  Humanoid& humanoid() { return entities().getEntity(player).get<Humanoid>(); }
  void wield(const ItemInfo* info) {
    humanoid().wielding = info != nullptr;
    humanoid().itemInfo = info;
  }

  std::unique_ptr<RegionScene> scene;
  EntityID player;
};

TEST_F(RegionMarkersTest, FluidNamesAndMarkerVisibility) {
  for (const auto& [type, name] : std::vector<std::pair<int, std::string>>{
           {0, "Water"}, {1, "Swamp"}, {2, "Lava"}, {3, "Water"}, {4, "Mud"}, {9, "Water"}}) {
    EXPECT_EQ(FluidName(type), name) << type;
  }
  // The view rectangle widened by 6, tested for the cell and those above
  // and below it.
  struct Case {
    sf::Vector2<double> at;
    bool visible;
  };
  for (const Case& c : {Case{{300.0, 300.0}, true}, Case{{244.0, 300.0}, true}, Case{{243.5, 300.0}, false},
                        Case{{356.9, 300.0}, true}, Case{{357.0, 300.0}, false}, Case{{300.0, 357.5}, true},
                        Case{{300.0, 358.0}, false}, Case{{300.0, 243.0}, true}, Case{{300.0, 242.0}, false}}) {
    EXPECT_EQ(IsMarkerVisible(c.at), c.visible) << c.at.x << " " << c.at.y;
  }
}

TEST_F(RegionMarkersTest, IconAlphaFallsWithDistanceFromThePlayer) {
  // The reference is the player's position + (0, 1.5).
  struct Case {
    double dx;
    int alpha;  // 0: not drawn
  };
  for (const Case& c : {Case{11.9, 255}, Case{12.5, 64}, Case{13.0, 0}, Case{-12.9, 64}}) {
    const EntityID id = makeIcon({300.0 + c.dx, 301.5});
    const std::vector<sf::Sprite> drawn = icons();
    if (c.alpha == 0) {
      EXPECT_TRUE(drawn.empty()) << c.dx;
    } else {
      ASSERT_EQ(drawn.size(), 1u) << c.dx;
      EXPECT_EQ(drawn[0].getColor().a, c.alpha) << c.dx;
      EXPECT_EQ(drawn[0].getPosition(), pixel({300.0 + c.dx, 301.5}));
    }
    entities().removeEntity(id, 0);
    entities().update();
  }
}

TEST_F(RegionMarkersTest, IconsPopWhenTheirAlphaRisesAndBobOnlyWhileDrawn) {
  const EntityID id = makeIcon({312.5, 301.5}, true);
  // Marker scale: GUI scale x 0.33 at zoom 2, never below 2.
  std::vector<sf::Sprite> drawn = icons(0.1f);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].getScale().x, 2.0f);  // sin(0)
  drawn = icons(0.1f);
  EXPECT_NEAR(drawn[0].getScale().x, 2.0f * 1.3f, 1e-5);  // sin(pi / 2) at 0.1 s
  drawn = icons(0.1f);
  EXPECT_FLOAT_EQ(drawn[0].getScale().x, 2.0f);  // the pop is over at 0.2 s
  EXPECT_FLOAT_EQ(interactive(id).iconTime, 0.3f);

  // Nearer: the alpha rises from 64 to 255 and the pop starts again.
  entities().getEntity(id).position = {305.0, 301.5};
  icons(0.05f);
  drawn = icons(0.05f);
  EXPECT_NEAR(drawn[0].getScale().x, 2.0f * (1.0f + 0.3f * std::sin(M_PI / 4.0)), 1e-5);

  // Out of sight the icon time stands; drawn again it bobs by sin(4t) x 0.1.
  entities().getEntity(id).position = {330.0, 301.5};
  EXPECT_TRUE(icons(0.5f).empty());
  const float time = interactive(id).iconTime;
  EXPECT_FLOAT_EQ(time, 0.4f);
  entities().getEntity(id).position = {305.0, 301.5};
  drawn = icons(0.1f);
  EXPECT_EQ(drawn[0].getPosition(), pixel({305.0, 301.5 + std::sin(4.0 * time) * 0.1}));
}

TEST_F(RegionMarkersTest, IconsCloseTogetherMoveApartSideways) {
  // Same x, 0.5 apart: the sign of the x difference is 0, nothing moves.
  makeIcon({305.0, 301.0});
  makeIcon({305.0, 301.5});
  std::vector<sf::Sprite> drawn = icons();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].getPosition().x, drawn[1].getPosition().x);

  // 0.2 apart: the second moves a block away from the first.
  makeIcon({305.2, 301.0});
  drawn = icons();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2].getPosition(), pixel({306.2, 301.0}));
}

TEST_F(RegionMarkersTest, WhichIconsAndMarkersAreShown) {
  const EntityID plain = makeIcon({305.0, 301.5});
  const EntityID grumpy = makeIcon({308.0, 301.5});
  addAI(grumpy, false);  // not willing to talk
  addAI(makeIcon({296.0, 301.5}), true);
  const EntityID hidden = makeIcon({303.0, 301.5});
  interactive(hidden).hasIcon = false;
  makeIcon({300.0, 400.0});  // out of view
  EXPECT_EQ(icons().size(), 2u);

  scene->mShowInteractionIcons = false;
  EXPECT_TRUE(icons().empty());
  scene->mShowInteractionIcons = true;

  // Whole-layer gates: no HUD, a menu or the inventory screen, the story
  // cutscenes (a talk keeps them).
  scene->mShowHUD = false;
  EXPECT_TRUE(markers().empty());
  scene->mShowHUD = true;
  scene->mInGameGUI->mInventoryOpen = true;
  EXPECT_TRUE(markers().empty());
  scene->mInGameGUI->mInventoryOpen = false;
  scene->mInCutscene = true;
  for (const int kind : {0, 2, 4, 5, 6}) {
    scene->mCutsceneKind = kind;
    EXPECT_TRUE(markers().empty()) << kind;
  }
  scene->mCutsceneKind = 7;
  EXPECT_EQ(icons().size(), 2u);
  scene->mInCutscene = false;

  entities().removeEntity(plain, 0);
  EXPECT_EQ(icons().size(), 1u);
}

TEST_F(RegionMarkersTest, MobMarkersShowAtFullAlphaAndPopOnlyWhenFirstShown) {
  const EntityID carrier = makeEntity("carrier", {330.0, 300.0}).id;  // 30 blocks off: mobs do not fade
  Mob mob;
  mob.hasSpecialIcon = true;
  mob.specialIconOffset = {0.0, 5.0};
  mob.specialIcon.setTextureRect(kIconRect);
  entities().getEntity(carrier).add(mob);
  makeEntity("unmarked", {310.0, 300.0}).add(Mob());

  std::vector<sf::Sprite> drawn = icons(0.1f);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].getColor().a, 255);
  EXPECT_EQ(drawn[0].getPosition(), pixel({330.0, 305.0}));
  EXPECT_NEAR(icons(0.1f)[0].getScale().x, 2.6f, 1e-5);
  // Gone from view and back: no second pop.
  entities().getEntity(carrier).position = {330.0, 420.0};
  EXPECT_TRUE(icons(0.1f).empty());
  entities().getEntity(carrier).position = {330.0, 300.0};
  icons(0.1f);
  EXPECT_FLOAT_EQ(icons(0.1f)[0].getScale().x, 2.0f);

  // An inactive world object shows none.
  entities().getEntity(carrier).add(WorldObject());
  entities().getEntity(carrier).disable<WorldObject>();
  EXPECT_TRUE(icons().empty());
}

TEST_F(RegionMarkersTest, CompassGetsSortedBearingsAndClockItsHands) {
  scene->mInGameGUI->addGadget(gui::GadgetType::Compass, EntityID());
  scene->mInGameGUI->addGadget(gui::GadgetType::Clock, EntityID());
  const gui::InGameGUI::Gadget& compass = scene->mInGameGUI->mGadgets[0];
  auto object = [&](int kind, sf::Vector2<double> at, bool activated) {
    Entity& e = makeEntity("object", at);
    Interactive i;
    i.kind = kind;
    i.activated = activated;
    e.add(i);
  };
  // From the reference (300, 301.5) to each centre + (0, 1.5).
  object(static_cast<int>(WOType::IDoor), {303.0, 300.0}, false);              // east, 3
  object(static_cast<int>(WOType::Checkpoint), {300.0, 310.0}, true);          // north, 10
  object(static_cast<int>(WOType::Checkpoint), {290.0, 300.0}, false);         // unlit: left out
  object(static_cast<int>(WOType::CheckpointTemporary), {296.0, 300.0}, false);  // west, 4
  object(static_cast<int>(WOType::Chest), {300.0, 290.0}, false);              // not a destination
  scene->mWorldClock = 6.5 * 3600.0;
  markers();

  const std::vector<std::pair<float, float>> expected = {{-90.0f, 4.0f}, {0.0f, 10.0f}, {90.0f, 3.0f}};
  ASSERT_EQ(compass.needles.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(compass.needles[i].first, expected[i].first, 1e-4) << i;
    EXPECT_NEAR(compass.needles[i].second, expected[i].second, 1e-4) << i;
  }
  const gui::InGameGUI::Gadget& clock = scene->mInGameGUI->mGadgets[1];
  EXPECT_NEAR(clock.hourAngle, (6.5 / 24.0 - 0.5) * 360.0, 1e-4);
  EXPECT_NEAR(clock.minuteAngle, 180.0, 1e-4);
}

TEST_F(RegionMarkersTest, ControllerMarksInteractablesAndWhatTheAimLockHolds) {
  gCore->controllerMode = true;
  const EntityID near = makeEntity("near", {303.0, 300.0}).id;
  const EntityID far = makeEntity("far", {306.0, 300.0}).id;
  scene->mInteractables = {{near, {303.0, 301.0}, 3.0, false, false, true}, {far, {306.0, 301.0}, 6.0}};
  scene->mNearestInteractable = near;
  scene->mNearestInteractableTime = 0.25f;

  std::vector<sf::Sprite> selection = markersOf(RegionScene::kSelectionMarker, 0.1f);
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_EQ(selection[0].getColor().a, 255);
  EXPECT_NEAR(selection[0].getScale().x, 2.0f * 1.04f, 1e-5);  // sin(2 pi x 0.25)
  EXPECT_FLOAT_EQ(scene->mNearestInteractableTime, 0.35f);
  scene->mInteractables[0].usable = false;  // airborne, say
  EXPECT_EQ(markersOf(RegionScene::kSelectionMarker)[0].getColor().a, 128);
  const std::vector<sf::Sprite> others = markersOf(RegionScene::kTargetMarker);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].getColor().a, 64);
  EXPECT_FLOAT_EQ(others[0].getScale().x, 2.0f);

  // The aim lock's marker, by state.
  AimLock& lock = scene->mEventState.mAimLock;
  scene->mTargetCellSet = scene->mTargetHasBlock = scene->mTargetPlaceable = true;
  scene->mTargetCell = {302, 300};
  struct Case {
    int state;
    bool cover;
    int sprite;  // -1: none
  };
  const int none = -1;
  for (const Case& c : {Case{2, false, RegionScene::kBlockTargetSmall}, Case{2, true, RegionScene::kBlockTargetLarge},
                        Case{3, false, RegionScene::kAimPoint3}, Case{4, false, RegionScene::kAimPoint4},
                        Case{6, false, RegionScene::kBlockTargetSmall}, Case{1, false, none}, Case{5, false, none}}) {
    lock.state = c.state;
    scene->mTargetIsCover = c.cover;
    int found = none;
    for (const int s : {RegionScene::kBlockTargetSmall, RegionScene::kBlockTargetLarge, RegionScene::kAimPoint3,
                        RegionScene::kAimPoint4}) {
      if (!markersOf(s).empty()) found = s;
    }
    EXPECT_EQ(found, c.sprite) << c.state;
  }
  // An entity lock sits on the locked interactable's point and takes its pulse.
  lock.state = 3;
  lock.lockPoint = {320.0, 320.0};
  lock.entityLocked = true;
  lock.entity = far;
  const std::vector<sf::Sprite> aim = markersOf(RegionScene::kAimPoint3);
  ASSERT_EQ(aim.size(), 1u);
  EXPECT_EQ(aim[0].getPosition(), pixel({306.0, 301.0}));
  lock.resetRequested = true;
  EXPECT_TRUE(markersOf(RegionScene::kAimPoint3).empty());
}

TEST_F(RegionMarkersTest, MousePlacementMarkerBlockCursorAndAimMarker) {
  scene->mTargetCellSet = scene->mTargetInReach = scene->mTargetPlaceable = scene->mTargetHasBlock = true;
  scene->mTargetCell = {302, 300};
  std::vector<sf::Sprite> placement = markersOf(RegionScene::kBlockTargetSmall);
  ASSERT_EQ(placement.size(), 1u);
  EXPECT_EQ(placement[0].getColor().a, 128);
  EXPECT_EQ(placement[0].getPosition(), pixel({302.5, 300.5}));
  std::vector<sf::Sprite> cursor = markersOf(RegionScene::kBlockCursorSmall);
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_FLOAT_EQ(cursor[0].getScale().x, 2.0f);  // the camera zoom
  EXPECT_EQ(cursor[0].getColor().a, 128);

  // A cell a placing rule refuses: its mark is red and still, and the
  // placement marker gives way to it.
  scene->mPlaceRefused = true;
  scene->mPlaceRefusedCell = {302, 300};
  placement = markersOf(RegionScene::kBlockTargetSmall);
  ASSERT_EQ(placement.size(), 1u);
  EXPECT_EQ(placement[0].getColor(), sf::Color(255, 70, 60, 160));
  EXPECT_EQ(placement[0].getPosition(), pixel({302.5, 300.5}));
  scene->mPlaceRefused = false;

  // An interactive hover entity takes both away; one that yields to the block
  // keeps them.
  scene->mHoverEntity = makeEntity("hovered", {302.0, 300.0}).id;
  scene->mHoverInteractive = true;
  EXPECT_TRUE(markersOf(RegionScene::kBlockTargetSmall).empty());
  scene->mHoverInteractive = false;
  EXPECT_TRUE(markersOf(RegionScene::kBlockCursorSmall).empty());
  scene->mHoverPrefersBlock = true;
  EXPECT_EQ(markersOf(RegionScene::kBlockCursorSmall).size(), 1u);
  scene->mTargetIsCover = true;
  EXPECT_EQ(markersOf(RegionScene::kBlockCursorLarge).size(), 1u);
  // Not while the placement flash runs on that cell.
  scene->startPlaceFlash(302, 300);
  EXPECT_TRUE(markersOf(RegionScene::kBlockCursorLarge).empty());
  EXPECT_EQ(scene->mPlaceFlashTime, 0.0f);
  scene->flashHitBlock(303, 300);
  EXPECT_EQ(scene->mPlaceFlashCell, sf::Vector2i(303, 300));
  EXPECT_EQ(markersOf(RegionScene::kBlockCursorLarge).size(), 1u);

  // The aim marker of a held torch-like item (attach kind 2) resting on the
  // block below.
  scene->mAttachTargetSet = true;
  scene->mAttachTarget = {304, 301, 0, -1};
  const std::vector<sf::Sprite> aim = markersOf(RegionScene::kDirectionMarker1);
  ASSERT_EQ(aim.size(), 1u);
  EXPECT_EQ(aim[0].getColor().a, 128);
  EXPECT_EQ(aim[0].getPosition(), pixel({304.5, 301.5}));
}

TEST_F(RegionMarkersTest, AimMarkerSpriteByAttachKindAndDirection) {
  struct Case {
    int kind;
    AttachSpot spot;
    int sprite;
  };
  for (const Case& c : {Case{2, {0, 0, -1, 0}, RegionScene::kDirectionMarker3},
                        Case{2, {0, 0, 0, -1}, RegionScene::kDirectionMarker1},
                        Case{2, {0, 0, 0, 1}, RegionScene::kDirectionMarker2},
                        Case{2, {0, 0, 1, 0}, RegionScene::kDirectionMarker4},
                        Case{5, {0, 0, 0, -1}, RegionScene::kAimMarkerKind5},
                        Case{0, {0, 0, 0, -1}, RegionScene::kAimMarkerGeneral},
                        Case{4, {0, 0, -1, 0}, RegionScene::kAimMarkerGeneral}}) {
    EXPECT_EQ(scene->aimMarkerSprite(c.kind, c.spot).getTextureRect(), sf::IntRect(c.sprite, 0, 1, 1))
        << c.kind << " " << c.spot.dx << " " << c.spot.dy;
  }
}

class RegionDescriptionTest : public RegionMarkersTest {
 protected:
  void SetUp() override {
    RegionMarkersTest::SetUp();
    game.addRegion(RegionType::Town, 1, "Home");
    game.addRegion(RegionType::SubRuins, 2, "The Very Long Sunken Ruins");  // 26 characters
    game.addRegion(RegionType::SubRuins, 3, "Hidden");
    game.region(1)->discovered = true;
    scene->mGame = &game;
  }
  EntityID object(const std::string& name, int kind) {
    Entity& e = makeEntity(name, {305.0, 300.0});
    Interactive i;
    i.kind = kind;
    e.add(i);
    return e.id;
  }
  FakeGame game;
};

TEST_F(RegionDescriptionTest, DoorsTellWhereTheyLeadAndWhatTheyNeed) {
  const EntityID door = object("wooden door", static_cast<int>(WOType::IDoor));
  interactive(door).toRegion = 1;
  std::string text = scene->describeEntity(door);
  EXPECT_NE(text.find("@{sprite/gui/d_checkpoint:icon}"), std::string::npos) << text;
  EXPECT_NE(text.find("Wooden Door"), std::string::npos) << text;
  EXPECT_NE(text.find("@{sprite/gui/d_travel:icon}"), std::string::npos) << text;
  EXPECT_NE(text.find("The Very Long Sunken R..."), std::string::npos) << text;
  EXPECT_EQ(text.find("Requires"), std::string::npos) << text;

  // Locked: the key it was made with is named.
  ItemInfo bone;
  bone.id = GetResourceID("item/key_bone");
  bone.name = "Bone Key";
  SetItemInfoLookupForTests([&](ResourceID id) -> const ItemInfo* { return id == bone.id ? &bone : nullptr; });
  struct LookupReset {
    ~LookupReset() { SetItemInfoLookupForTests(nullptr); }
  } reset;
  interactive(door).toRegion = 2;  // not discovered
  interactive(door).locked = true;
  interactive(door).keys.push_back(bone.id);
  text = scene->describeEntity(door);
  EXPECT_NE(text.find("Unknown"), std::string::npos) << text;
  EXPECT_NE(text.find("@{sprite/gui/m_key:icon}"), std::string::npos) << text;
  EXPECT_NE(text.find("Requires Bone Key"), std::string::npos) << text;
  EXPECT_NE(text.find("The key is in this area."), std::string::npos) << text;
  scene->mInGameGUI->mTooltipHintMode = false;
  EXPECT_EQ(scene->describeEntity(door).find("The key is in this area."), std::string::npos);

  interactive(door).toRegion = -1;
  EXPECT_EQ(scene->describeEntity(door), "");
}

TEST_F(RegionDescriptionTest, EachKindWithItsIconAndHelpLine) {
  struct Case {
    std::string name;
    int kind;
    bool mob;
    std::string icon;  // empty: none of the kind icons
    std::string shown;
    std::string help;  // empty: none
  };
  const std::vector<Case> cases = {
      {"obelisk stone", 9, false, "d_checkpoint", "Obelisk", "Use to quick-travel."},
      {"obelisk stone", 10, false, "d_checkpoint", "Floating Obelisk", "Use to quick-travel."},
      {"moon machine", 11, false, "d_moon_machine", "Moon Machine", "Requires items."},
      {"old trader", 5, true, "d_talk", "Old Trader", "Can trade or craft items."},
      {"workbench", 5, false, "", "Workbench", "Use to craft items."},
      {"oak chest", 4, false, "", "Oak Chest", "Use to store items."},
      {"village elder", 6, true, "d_talk", "Village Elder", ""},
      {"stone statue", 0, false, "", "Stone Statue", ""},
  };
  for (const Case& c : cases) {
    const EntityID id = object(c.name, c.kind);
    if (c.mob) entities().getEntity(id).add(Mob());
    const std::string text = scene->describeEntity(id);
    SCOPED_TRACE(c.name + " " + std::to_string(c.kind) + ": " + text);
    EXPECT_NE(text.find(c.shown), std::string::npos);
    for (const char* icon : {"d_checkpoint", "d_moon_machine", "d_talk"}) {
      EXPECT_EQ(text.find(icon) != std::string::npos, c.icon == icon) << icon;
    }
    if (c.help.empty()) {
      EXPECT_EQ(text.find("d_hint"), std::string::npos);
    } else {
      EXPECT_NE(text.find("@{sprite/gui/d_hint:icon}"), std::string::npos);
      EXPECT_NE(text.find(c.help), std::string::npos);
    }
  }
  // An obelisk that still wants its item says so.
  const EntityID obelisk = object("obelisk", 9);
  interactive(obelisk).locked = true;
  EXPECT_NE(scene->describeEntity(obelisk).find("Requires "), std::string::npos);

  // A mob shows its description line only when it is more than its name
  // (the table's description defaults to the name, which names the entity).
  MobInfo snailInfo;
  snailInfo.name = "Snail";
  snailInfo.description = "Snail";
  MobInfo guardInfo;
  guardInfo.name = "Guard";
  guardInfo.description = "Town Guard";
  for (const auto& [entityName, info, lines] :
       {std::tuple<const char*, const MobInfo*, std::vector<std::string>>{"snail", &snailInfo, {"Snail"}},
        {"Hal", &guardInfo, {"Hal", "Town Guard"}}}) {
    const EntityID id = object(entityName, 0);
    Mob mob;
    mob.mobInfo = info;
    entities().getEntity(id).add(mob);
    const std::string text = scene->describeEntity(id);
    std::size_t shown = 0;
    for (std::size_t at = text.find(info->name); at != std::string::npos; at = text.find(info->name, at + 1)) ++shown;
    EXPECT_EQ(shown, 1u) << text;
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << text;
  }

  // A block item leads with its block icon.
  Entity& drop = makeEntity("stone block", {301.0, 300.0});
  Item block;
  block.itemBaseType = 0;
  block.blockType = 7;
  drop.add(block);
  EXPECT_EQ(scene->describeEntity(drop.id).rfind("@<0@[7:1]", 0), 0u) << scene->describeEntity(drop.id);
  EXPECT_EQ(scene->describeEntity(EntityID()), "");
}

TEST_F(RegionDescriptionTest, HoverTextsAndTheirHandOver) {
  const EntityID chest = object("oak chest", 4);
  const EntityID pickup = makeEntity("apple", {305.0, 300.5}).id;
  scene->mHoverEntity = chest;
  scene->mHoverSecondary = pickup;
  // The GUI latches the text's place again (mHoverKeep cleared) for a new
  // text or a moved anchor only.
  gui::InGameGUI& gui = *scene->mInGameGUI;
  gui.mHoverKeep = true;
  scene->updateHoverText();
  EXPECT_NE(scene->mHoverText.find("Oak Chest"), std::string::npos);
  EXPECT_NE(scene->mHoverText2.find("Apple"), std::string::npos);
  EXPECT_EQ(gui.mHoverText, scene->mHoverText);
  EXPECT_EQ(gui.mHoverSubText, scene->mHoverText2);
  EXPECT_FALSE(gui.mHoverKeep);  // a new anchor
  gui.mHoverKeep = true;
  scene->updateHoverText();
  EXPECT_TRUE(gui.mHoverKeep);
  entities().getEntity(chest).position.x += 1.0;
  scene->updateHoverText();
  EXPECT_FALSE(gui.mHoverKeep);

  // Suppressed, or behind the menu or inventory: the GUI gets empty texts.
  scene->mHoverSuppressTime = 0.5f;
  scene->updateHoverText();
  EXPECT_FALSE(scene->mHoverText.empty());
  EXPECT_EQ(scene->mInGameGUI->mHoverText, "");
  EXPECT_EQ(scene->mInGameGUI->mHoverSubText, "");
  scene->mHoverSuppressTime = 0.0f;
  scene->mInGameGUI->mInventoryOpen = true;
  scene->updateHoverText();
  EXPECT_EQ(scene->mInGameGUI->mHoverText, "");
  scene->mInGameGUI->mInventoryOpen = false;

  // No entity text: the targeted block's info, by layer.
  scene->mHoverEntity = InvalidID;
  scene->mTargetInfoForeground = "stone";
  scene->mTargetInfoBackground = "wall";
  scene->mTargetInfoChanged = true;
  scene->mTargetCellSet = true;
  gui.mHoverKeep = true;
  scene->updateHoverText();
  EXPECT_EQ(scene->mHoverText, "stone");
  EXPECT_FALSE(gui.mHoverKeep);
  scene->mTargetBackground = true;
  scene->updateHoverText();
  EXPECT_EQ(scene->mHoverText, "");
  scene->mTargetHasBlock = true;
  scene->updateHoverText();
  EXPECT_EQ(scene->mHoverText, "wall");

  // A controller lock about to be dropped shows nothing.
  gCore->controllerMode = true;
  scene->mEventState.mAimLock.resetRequested = true;
  scene->mHoverEntity = chest;
  scene->updateHoverText();
  EXPECT_EQ(scene->mHoverText, "");
}

TEST_F(RegionMarkersTest, HintRowsPerDeviceAndHeldItem) {
  auto row = [&] {
    gui::HintBar bar;
    scene->buildHintBar(bar);
    return bar.mHints;
  };
  using Hints = std::vector<std::string>;
  const std::string lmb = " @(png/gui/lmb)";
  const std::string rmb = " @(png/gui/rmb)";
  ItemInfo infos[8];
  for (int t = 0; t < 8; ++t) infos[t].type = static_cast<ItemType>(t);
  // interact: 0 nothing to use, 1 a target out of reach (the press goes to
  // it and does nothing), 2 a target the press uses.
  struct Case {
    int itemType;  // -1 empty hands, -2 a block held
    int interact;
    Hints hints;
  };
  const std::vector<Case> cases = {
      {2, 0, {"Fire" + lmb}},
      {3, 0, {"Use Item" + lmb}},
      {4, 2, {"Use Item" + lmb, "Interact" + rmb}},
      {4, 1, {"Use Item" + lmb}},
      {6, 0, {"Attack" + lmb, "Place" + rmb}},
      {6, 2, {"Attack" + lmb, "Interact" + rmb}},
      {6, 1, {"Attack" + lmb}},
      {7, 0, {"Attack" + lmb, "Use Item" + rmb}},
      {7, 1, {"Attack" + lmb}},
      {1, 0, {"Attack" + lmb}},
      {-2, 0, {"Attack" + lmb, "Place" + rmb}},
      {-2, 1, {"Attack" + lmb}},
      {-1, 0, {}},
      {-1, 2, {"Interact" + rmb}},
      {-1, 1, {}},
  };
  scene->mPlaceOffered = true;  // the press would place what is held
  for (const Case& c : cases) {
    wield(c.itemType >= 0 ? &infos[c.itemType] : nullptr);
    humanoid().holdingBlock = c.itemType == -2;
    scene->mInteractHint = c.interact >= 1;
    scene->mInteractActs = c.interact == 2;
    EXPECT_EQ(row(), c.hints) << c.itemType << " " << c.interact;
  }
  // Where a placing rule refuses the pointer's cell, no "Place".
  scene->mPlaceOffered = false;
  scene->mInteractHint = scene->mInteractActs = false;
  for (const int itemType : {6, -2}) {
    wield(itemType >= 0 ? &infos[itemType] : nullptr);
    humanoid().holdingBlock = itemType == -2;
    EXPECT_EQ(row(), Hints{"Attack" + lmb}) << itemType;
  }
  scene->mInGameGUI->mTooltipHintMode = false;
  EXPECT_EQ(row(), Hints{});
  scene->mInGameGUI->mTooltipHintMode = true;

  // A controller: only the lock's cancel, and never a mouse hint.
  gCore->controllerMode = true;
  for (int kind = 0; kind <= 5; ++kind) {
    scene->mLockHintKind = kind;
    EXPECT_EQ(row(), kind >= 1 && kind <= 4 ? Hints{"Cancel Lock @(png/gui/button_b)"} : Hints{}) << kind;
  }
  gCore->controllerMode = false;

  // A wielded item must have its item info.
  humanoid().wielding = true;
  humanoid().itemInfo = nullptr;
  TQ_EXPECT_FATAL(row(), "Check failed: (humanoid.itemInfo != nullptr): ");
}

TEST_F(RegionMarkersTest, CursorKinds) {
  ItemInfo bow;
  bow.type = ItemType::Ranged;
  const EntityID chest = makeIcon({302.0, 300.0});
  Entity& d = makeEntity("door", {301.0, 300.0});
  Interactive doorPart;
  doorPart.kind = static_cast<int>(WOType::IDoor);
  d.add(doorPart);
  const EntityID door = d.id;
  Entity& t = makeEntity("talker", {299.0, 300.0});
  t.add(Interactive());
  const EntityID talker = t.id;
  addAI(talker, true);
  entities().getEntity(player).add(Physics());

  struct Case {
    std::string name;
    std::function<void()> arrange;
    int kind;
    bool dim;
    bool interactHint;  // the right button goes to the target
    bool acts;          // and would use it: the hint row offers "Interact"
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, CURSOR_ARROW, false, false, false},
      {"block", [&] { scene->mTargetCellSet = true; }, CURSOR_BLOCK, false, false, false},
      {"weapon", [&] { wield(&bow); }, CURSOR_ATTACK, false, false, false},
      {"chest in reach",
       [&] {
         scene->mHoverEntity = chest;
         scene->mHoverInteractive = scene->mHoverInReach = true;
       },
       CURSOR_INTERACT, false, true, true},
      {"chest out of reach",
       [&] {
         scene->mHoverEntity = chest;
         scene->mHoverInteractive = true;
       },
       CURSOR_INTERACT, true, true, false},
      {"chest while airborne",
       [&] {
         scene->mHoverEntity = chest;
         scene->mHoverInteractive = scene->mHoverInReach = true;
         Physics& body = entities().getEntity(player).get<Physics>();
         body.onGround = false;
         body.airTime = 0.4;
       },
       CURSOR_INTERACT, true, true, false},
      {"door while airborne",
       [&] {
         scene->mHoverEntity = door;
         scene->mHoverInteractive = scene->mHoverInReach = true;
         Physics& body = entities().getEntity(player).get<Physics>();
         body.onGround = false;
         body.airTime = 0.4;
       },
       CURSOR_DOOR, false, true, true},
      {"locked door",
       [&] {
         scene->mHoverEntity = door;
         scene->mHoverInteractive = scene->mHoverInReach = true;
         entities().getEntity(door).get<Interactive>().locked = true;
       },
       CURSOR_LOCKED_DOOR, false, true, true},
      {"talker",
       [&] {
         scene->mHoverEntity = talker;
         scene->mHoverInteractive = true;
       },
       CURSOR_TALK, true, true, false},
      {"the block target wins",
       [&] {
         scene->mHoverEntity = chest;
         scene->mHoverInteractive = scene->mHoverInReach = true;
         scene->mHoverPrefersBlock = scene->mTargetCellSet = true;
       },
       CURSOR_UNREACHABLE, false, false, false},
      {"a block only beside the pointer does not win",
       [&] {
         scene->mHoverEntity = chest;
         scene->mHoverInteractive = scene->mHoverInReach = true;
         scene->mHoverPrefersBlock = scene->mTargetCellSet = scene->mTargetSnapped = true;
       },
       CURSOR_INTERACT, false, true, true},
      {"a pickup behind",
       [&] {
         scene->mHoverEntity = chest;
         scene->mHoverSecondary = talker;
       },
       CURSOR_INTERACT, true, true, false},
      {"unusable, weapon",
       [&] {
         scene->mHoverEntity = chest;
         wield(&bow);
       },
       CURSOR_ATTACK, false, false, false},
      {"over the GUI", [&] { scene->mInGameGUI->mHotbarHovered = true; }, CURSOR_ARROW, false, false, false},
      {"peek up", [&] {
         scene->mPeekActive = true;
         scene->mPeekDirection = 1.0;
       }, CURSOR_PEEK_UP, false, false, false},
      {"peek down over a far chest",
       [&] {
         scene->mHoverEntity = chest;
         scene->mHoverInteractive = true;
         scene->mPeekActive = true;
         scene->mPeekDirection = -1.0;
       },
       CURSOR_PEEK_DOWN, false, true, false},
      {"peek while aiming ahead",
       [&] {
         scene->mPeekActive = true;
         scene->mPeekDirection = 1.0;
         scene->mCameraController.setAimLookAhead(true, 4.0);
       },
       CURSOR_ARROW, false, false, false},
      {"no player", [&] { scene->mEventState.mAlive = false; }, CURSOR_ARROW, false, false, false},
      {"controller aiming",
       [&] {
         gCore->controllerMode = true;
         scene->mTargetCellSet = true;
         scene->mEventState.mAimLock.state = 2;
       },
       CURSOR_AIM, false, false, false},
      {"controller aiming a weapon",
       [&] {
         gCore->controllerMode = true;
         wield(&bow);
         scene->mEventState.mAimLock.state = 5;
       },
       CURSOR_ATTACK, false, false, false},
      {"no HUD", [&] { scene->mShowHUD = false; }, CURSOR_NONE, false, false, false},
      {"inventory screen", [&] { scene->mInGameGUI->mInventoryOpen = true; }, CURSOR_ARROW, false, false, false},
      {"cutscene", [&] { scene->mInCutscene = true; }, CURSOR_ARROW, false, false, false},
  };
  for (const Case& c : cases) {
    // A clean slate for every case.
    scene->mHoverEntity = scene->mHoverSecondary = InvalidID;
    scene->mHoverInteractive = scene->mHoverInReach = scene->mHoverPrefersBlock = false;
    scene->mTargetCellSet = scene->mTargetSnapped = scene->mPeekActive = false;
    scene->mPeekDirection = 0.0;
    scene->mCameraController.setAimLookAhead(false, 0.0);
    scene->mEventState.mAlive = true;
    scene->mEventState.mAimLock.state = 0;
    scene->mShowHUD = true;
    scene->mInCutscene = false;
    scene->mInGameGUI->mHotbarHovered = scene->mInGameGUI->mInventoryOpen = false;
    scene->mInteractHint = scene->mInteractActs = false;
    gCore->controllerMode = false;
    wield(nullptr);
    Physics& body = entities().getEntity(player).get<Physics>();
    body.onGround = true;
    body.airTime = 0.0;
    entities().getEntity(door).get<Interactive>().locked = false;

    c.arrange();
    scene->updateCursor();
    EXPECT_EQ(gCore->cursorKind, c.kind) << c.name;
    EXPECT_EQ(gCore->alternateCursor, c.dim) << c.name;
    EXPECT_EQ(scene->mInteractHint, c.interactHint) << c.name;
    EXPECT_EQ(scene->mInteractActs, c.acts) << c.name;
  }
}

}  // namespace
}  // namespace tq::test
