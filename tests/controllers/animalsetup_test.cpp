// An animal's species set-up: its first mode, action and animation by
// mobility and temper, its species marks, its plume, and the checks that
// refuse a half-built animal.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controllers/support/animal_world.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/fourcc.h"
#include "tq/component/animal.h"
#include "tq/component/decoration.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

class AnimalSetup : public test::AnimalWorldTest {
 protected:
  // An animal of a fresh type, set up at once (set-up needs no body).
  Entity& setUp(const std::string& name, bool show = true) {
    Entity& e = spawn(name, show);
    controller().setUpAnimal(e, e.get<Animal>(), e.get<Mob>());
    return GetEntity(e.id);
  }
  Entity& spawn(const std::string& name, bool show = true) {
    Entity& e = makeAnimal(name);
    if (!show) dropShow(e.get<SpriteDriver>());
    // In the game the sprite system has met a new animal's driver before its
    // body exists; only then do frames of its animations resolve.
    gCore->spriteSystem->update(2, 0.0);
    return GetEntity(e.id);
  }
  // The same sprite map without its "show" animation.
  static void dropShow(SpriteDriver& driver) {
    const SpriteMap old = driver.spriteMap;
    SpriteMap map;
    for (const FourCC mode : old.modeList) {
      if (mode != FourCCOf("show")) map.addMode(mode, old.modes.find(mode));
    }
    driver.spriteMap = map;
  }
  static std::vector<EntityID> plumesOf(EntityID animal) {
    std::vector<EntityID> found;
    for (const Decoration& d : gCore->entitySystem->getComponentArray<Decoration>()) {
      if (d.mParent == animal && GetEntity(d.entityId).valid()) found.push_back(d.entityId);
    }
    return found;
  }
};

TEST_F(AnimalSetup, FirstModeActionAndAnimationFollowMobilityTemperAndShow) {
  struct Case {
    const char* what;
    Mobility mobility;
    bool friendly;
    bool sleeper;
    bool show;
    AnimalMode mode;
    AnimalAction action;
    const char* animation;
    bool playing;
    bool once;
    int frame;
  };
  const Case cases[] = {
      {"friendly sleeping walker", Mobility::Walk, true, true, false, AnimalMode::Asleep, AnimalAction::Idle, "slep",
       false, false, 3},
      {"unfriendly sleeper", Mobility::Walk, false, true, false, AnimalMode::Hostile, AnimalAction::Idle, "side", true,
       false, 0},
      {"friendly walker", Mobility::Walk, true, false, false, AnimalMode::Wander, AnimalAction::Idle, "side", true,
       false, 0},
      {"unfriendly slug", Mobility::Slug, false, false, false, AnimalMode::Wander, AnimalAction::Idle, "side", true,
       false, 0},
      {"unfriendly sleeping slug", Mobility::Slug, false, true, false, AnimalMode::Asleep, AnimalAction::Idle, "slep",
       false, false, 3},
      {"walker with show", Mobility::Walk, false, true, true, AnimalMode::Hostile, AnimalAction::Showing, "show", true,
       true, 0},
      {"slug with show", Mobility::Slug, true, false, true, AnimalMode::Wander, AnimalAction::Showing, "show", true,
       true, 0},
      {"leaper with show", Mobility::Jump, true, false, true, AnimalMode::Wander, AnimalAction::Showing, "side", false,
       false, 0},
      {"flyer", Mobility::Fly, true, false, false, AnimalMode::Wander, AnimalAction::Idle, "fly_", true, false, 0},
      {"darter", Mobility::Dart, false, false, false, AnimalMode::Hostile, AnimalAction::Idle, "fly_", true, false, 0},
      {"hoverer", Mobility::Hover, true, false, false, AnimalMode::Wander, AnimalAction::Idle, "fly_", true, false, 0},
      {"swimmer", Mobility::Swim, true, false, false, AnimalMode::Wander, AnimalAction::Idle, "side", true, false, 0},
      {"immobile", Mobility::Immobile, true, true, false, AnimalMode::Asleep, AnimalAction::Idle, "side", true, false,
       0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "mob/test_first_" + std::to_string(n++);
    MobInfo& mi = defineMob(name, c.mobility);
    mi.friendly = c.friendly;
    mi.sleeper = c.sleeper;
    Entity& spawned = spawn(name, c.show);
    spawned.get<Animal>().mFlightState = 5;
    spawned.get<Animal>().mSwimState = 7;
    spawned.get<Renderable>().scale.x = -1.5f;
    controller().setUpAnimal(spawned, spawned.get<Animal>(), spawned.get<Mob>());
    Entity& e = GetEntity(spawned.id);
    const Animal& a = e.get<Animal>();
    const SpriteDriver& driver = e.get<SpriteDriver>();
    EXPECT_EQ(a.mMode, c.mode);
    EXPECT_EQ(a.mAction, c.action);
    EXPECT_EQ(a.mMobility, c.mobility);
    EXPECT_EQ(a.mSleeper, c.sleeper);
    EXPECT_EQ(a.mEmoteTimer, -1.0);
    EXPECT_EQ(driver.animation, FourCC(std::string(c.animation)));
    EXPECT_EQ(driver.playing, c.playing);
    EXPECT_EQ(driver.playOnce, c.once);
    EXPECT_EQ(driver.frame, c.frame);
    EXPECT_EQ(e.get<Renderable>().scale.x, 1.5f) << "starts facing right";
    if (c.mode != AnimalMode::Asleep) {
      EXPECT_GE(a.mTimer, -0.5);
      EXPECT_LE(a.mTimer, 1.0);
    } else {
      EXPECT_EQ(a.mTimer, 0.0) << "a sleeper's timer is left alone";
    }
    const bool flies = c.mobility == Mobility::Fly || c.mobility == Mobility::Dart || c.mobility == Mobility::Hover;
    EXPECT_EQ(a.mFlightState, c.mobility == Mobility::Hover || !flies ? 5 : 0);
    EXPECT_EQ(a.mSwimState, c.mobility == Mobility::Swim ? 2 : 7);
    EXPECT_TRUE(a.mHasHide);
    EXPECT_TRUE(a.mHasJump);
    EXPECT_TRUE(a.mHasFall);
  }
}

TEST_F(AnimalSetup, HoverersTakeRestOnWallFromTheirTable) {
  for (const bool rests : {false, true}) {
    const std::string name = rests ? "mob/test_percher" : "mob/test_drifter";
    defineMob(name, Mobility::Hover).restOnWall = rests;
    const Animal& a = setUp(name).get<Animal>();
    EXPECT_EQ(a.mRestsOnWall, rests) << name;
    EXPECT_EQ(a.mHoverState, 0);
  }
}

TEST_F(AnimalSetup, SpeciesMarksFollowTheMobId) {
  struct Case {
    const char* mob;
    bool komodo, snow, spider, webs, volley, single, charger, wyrm;
  };
  const Case cases[] = {
      {"mob/komodo", true, false, false, false, false, false, false, false},
      {"mob/komodo_dragon", true, false, false, false, false, false, false, false},
      {"mob/snow_menace", false, true, false, false, false, false, false, false},
      {"mob/spider", false, false, true, true, false, false, false, false},
      {"mob/spider_queen", false, false, true, false, true, false, false, false},
      {"mob/spider_sentinel", false, false, true, false, false, true, false, false},
      {"mob/spider_baby", false, false, true, false, false, false, false, false},
      {"mob/spider_tick", false, false, true, false, false, false, false, false},
      {"mob/brute", false, false, false, false, false, false, true, false},
      {"mob/charger", false, false, false, false, false, false, true, false},
      {"mob/brute_gloom", false, false, false, false, false, false, true, false},
      {"mob/wyrm_bawl", false, false, false, false, false, false, false, true},
      {"mob/wyrm_bawl_mini", false, false, false, false, false, false, false, true},
      {"mob/hound", false, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mob);
    defineMob(c.mob, Mobility::Walk);
    Entity& e = setUp(c.mob);
    const Animal& a = e.get<Animal>();
    EXPECT_EQ(a.mIsKomodo, c.komodo);
    EXPECT_EQ(a.mIsSnowMenace, c.snow);
    EXPECT_EQ(a.mIsSpider, c.spider);
    EXPECT_EQ(a.mWeavesWebs, c.webs);
    EXPECT_EQ(a.mSpitsVolley, c.volley);
    EXPECT_EQ(a.mSpitsSingle, c.single);
    EXPECT_EQ(a.mIsCharger, c.charger);
    EXPECT_EQ(a.mIsWyrm, c.wyrm);
    EXPECT_EQ(e.get<Renderable>().pulse, c.wyrm);
  }
}

TEST_F(AnimalSetup, APlumeHangsOnTheAnimalAtItsSpeciesOffset) {
  struct Case {
    const char* mob;
    int graphicsLevel;
    bool stiff;
    sf::Vector2<double> offset;
    int kind;
  };
  const Case cases[] = {
      {"mob/horse", 0, true, {-0.15, 0.4}, 0},
      {"mob/horse_pine", 2, false, {-0.15, 0.4}, 2},
      {"mob/test_crested", 1, false, {0.0, 0.0}, 0},
      {"mob/test_plumed", 3, true, {0.0, 0.0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mob);
    gCore->graphicsSettings.graphicsLevel = c.graphicsLevel;
    MobInfo& mi = defineMob(c.mob, Mobility::Walk);
    mi.spriteDecorationPlume = GetResourceID("sprite/animal/test");
    mi.spriteDecorationPlumeStiff = c.stiff;
    const EntityID animal = setUp(c.mob).id;
    const std::vector<EntityID> plumes = plumesOf(animal);
    ASSERT_EQ(plumes.size(), 1u);
    Entity& p = GetEntity(plumes[0]);
    EXPECT_EQ(std::string(p.name.c_str()), "decoration (plume)");
    const Decoration& d = p.get<Decoration>();
    EXPECT_EQ(d.mKind, c.kind);
    EXPECT_EQ(d.mPlacement, 0);
    EXPECT_EQ(d.mAnchor, 0);
    EXPECT_EQ(d.mOffset, c.offset);
    EXPECT_EQ(d.mBodyFlag, c.stiff);
    const Renderable& r = p.get<Renderable>();
    EXPECT_TRUE(r.hasParent);
    EXPECT_EQ(r.parent, animal);
    EXPECT_EQ(r.attachPoint, 0);
    EXPECT_EQ(r.depth, GetEntity(animal).get<Renderable>().depth - 5);
    EXPECT_FALSE(r.inheritPalette);
    EXPECT_FALSE(r.inheritScale);
    EXPECT_TRUE(r.killWithParent);
  }

  defineMob("mob/horse_oak", Mobility::Walk);
  EXPECT_TRUE(plumesOf(setUp("mob/horse_oak").id).empty()) << "a horse without a plume gets none";
}

TEST_F(AnimalSetup, AHalfBuiltAnimalIsRefused) {
  defineMob("mob/test_broken", Mobility::Walk);
  const auto expectRefused = [&](Entity& e, const std::string& message) {
    test::LogCapture log;
    EXPECT_THROW(controller().setUpAnimal(e, e.get<Animal>(), e.get<Mob>()), GameError);
    EXPECT_EQ(log.count(message), 1) << message;
  };
  {
    Entity& e = spawn("mob/test_broken");
    e.remove<Physics>();
    expectRefused(GetEntity(e.id), "Check failed: (animal.has<Physics>()): ");
  }
  {
    Entity& e = spawn("mob/test_broken");
    e.remove<Renderable>();
    expectRefused(GetEntity(e.id), "Check failed: (animal.has<Renderable>()): ");
  }
  {
    Entity& e = spawn("mob/test_broken");
    e.remove<SpriteDriver>();
    expectRefused(GetEntity(e.id), "Check failed: (animal.has<CompositeDriver>() || animal.has<SpriteDriver>()): ");
  }
  {
    Entity& e = spawn("mob/test_broken");
    infos.erase(GetResourceID("mob/test_broken"));
    expectRefused(e, "Check failed: (mi != nullptr): ");
    EXPECT_EQ(GetEntity(e.id).get<Animal>().mEmoteTimer, -1.0) << "the checks before it have passed";
  }
}

TEST_F(AnimalSetup, AttachingNeedsASpriteParentAndARenderableChild) {
  defineMob("mob/test_carrier", Mobility::Walk);
  const EntityID carrier = makeAnimal("mob/test_carrier").id;
  const EntityID bare = makeEntity("bare").id;
  for (const auto& [parent, child] : {std::pair{bare, carrier}, std::pair{carrier, bare}, std::pair{carrier, InvalidID}}) {
    test::LogCapture log;
    EXPECT_THROW(AttachToParentSprite(parent, child), GameError);
    EXPECT_EQ(log.count("Check failed: (e.valid() && e.has<SpriteDriver>() && childE.valid() && "
                        "childE.has<Renderable>()): "),
              1);
  }
  EXPECT_FALSE(GetEntity(carrier).get<Renderable>().hasParent);
}

}  // namespace
}  // namespace tq
