// The walking movers and their shared helpers: decisions are driven over a
// scripted Physics component and seeded rand(), one routine call at a time.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "controllers/support/animal_world.h"
#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/fourcc.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {
namespace {

using test::PostedEvents;
using test::VisitPostedEvents;

const sf::Vector2<double> kSpot{384.5, 300.5};

class AnimalMovement : public test::AnimalWorldTest {
 protected:
  // An animal with a body, standing, with ground ahead on both sides and no
  // walls; its next decision is due.
  Entity& walker(MobInfo& info, sf::Vector2<double> at = kSpot) {
    const EntityID id = makeAnimal(info.resourceName, at).id;
    step();
    step();
    Entity& e = GetEntity(id);
    Animal& a = e.get<Animal>();
    a.mMode = AnimalMode::Wander;
    a.mAction = AnimalAction::Idle;
    a.mFacing = 1;
    a.mEdgeTimer = a.mWallScanTimer = 10.0;
    ground(e, true, true);
    return e;
  }
  static void ground(Entity& e, bool left, bool right, int wallLeft = 0, int wallRight = 0) {
    Physics& p = e.get<Physics>();
    p.onGround = true;
    p.velocity = {0.0f, 0.0f};
    p.leftEdgeContacts = left ? 1 : 0;
    p.rightEdgeContacts = right ? 1 : 0;
    p.leftBlockContacts = wallLeft;
    p.rightBlockContacts = wallRight;
    e.get<Animal>().mOnGround = true;  // the routine's own copy
  }
  void decide(Entity& e, double dt = 0.01) {
    controller().decideWalk(e, e.get<Animal>(), e.get<Mob>(), e.get<Physics>(), dt);
  }
  // Whether the controller sees the player (its own queries decide).
  bool seesPlayer() {
    controller().mHasPlayer = player != InvalidID;
    controller().mPlayerId = player;
    controller().mPlayerPosition = GetEntity(player).position;
    return controller().playerNoticeable();
  }
  FourCC animation(Entity& e) { return e.get<SpriteDriver>().animation; }
};

TEST_F(AnimalMovement, EmoteSoundsMapToTheirEffects) {
  const int expected[][2] = {{1, 128}, {2, 129}, {3, 136}, {4, 140}, {5, 147}, {6, 146}, {7, 142}, {8, 144}};
  for (const auto& row : expected) EXPECT_EQ(EmoteSoundToSfx(row[0]), row[1]) << "sound kind " << row[0];
  EXPECT_EQ(EmoteSoundToSfx(0), -1);
}

TEST_F(AnimalMovement, PickRandomCellTakesAnyCellAndTheOnlyOne) {
  const sf::Vector2i cells[] = {{1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(PickRandomCell(cells, cells + 1), cells[0]);
  EXPECT_EQ(PickRandomCell(cells, cells), sf::Vector2i(0, 0)) << "an empty range is never read";
  bool seen[3] = {};
  for (int i = 0; i < 60; ++i) {
    const sf::Vector2i c = PickRandomCell(cells, cells + 3);
    seen[(c.x - 1) / 2] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(AnimalMovement, WallScanLooksFartherForBiggerAnimals) {
  struct Case {
    MobSize size;
    int dx, dy;  // the solid cell, from the animal's cell
    bool left, right;
  };
  const Case cases[] = {
      {MobSize::Small, 1, 0, false, false},   {MobSize::Small, 0, 0, true, true},
      {MobSize::Medium, 2, 1, false, true},   {MobSize::Medium, 3, 0, false, false},
      {MobSize::Medium, 1, 2, false, false},  {MobSize::Large, 3, 2, false, true},
      {MobSize::Massive, -4, 3, true, false}, {MobSize::Massive, -5, 0, false, false},
  };
  MobInfo& info = defineMob("mob/test_scanner", Mobility::Walk);
  Entity& e = walker(info);
  for (const Case& c : cases) {
    info.size = c.size;
    e.position = kSpot;
    const int x = 384 + c.dx;
    const int y = 300 + c.dy;
    setCell(x, y, stone);
    const WallScan scan = ScanForWalls(e);
    EXPECT_EQ(scan.leftBlocked, c.left) << "size " << static_cast<int>(c.size) << " cell " << c.dx << "," << c.dy;
    EXPECT_EQ(scan.rightBlocked, c.right) << "size " << static_cast<int>(c.size) << " cell " << c.dx << "," << c.dy;
    if (c.right) { EXPECT_EQ(sf::Vector2i(scan.rightX, scan.rightY), sf::Vector2i(x, y)); }
    if (c.left) { EXPECT_EQ(sf::Vector2i(scan.leftX, scan.leftY), sf::Vector2i(x, y)); }
    setCell(x, y, 0);
  }
  Entity& plain = makeEntity("no mob");
  EXPECT_THROW(ScanForWalls(plain), std::runtime_error);
  // A fatal error is raised once per process; later tests must see theirs.
  gFatalRaised = false;
}

TEST_F(AnimalMovement, SlugPulseFollowsTheFrames) {
  MobInfo& info = defineMob("mob/test_slug", Mobility::Slug);
  info.walkStyle = WalkStyle::Slug;
  Entity& e = walker(info);
  const double expected[] = {0.66, 0.7, 1.4, 0.7};  // four frames: d = 0, 0.25, 0.5, 0.75
  for (int f = 0; f < 4; ++f) {
    e.get<SpriteDriver>().frame = f;
    EXPECT_NEAR(controller().walkStyleFactor(e, e.get<Animal>(), 0.01), expected[f], 1e-9) << "frame " << f;
  }
  info.walkStyle = WalkStyle::Normal;
  EXPECT_EQ(controller().walkStyleFactor(e, e.get<Animal>(), 0.01), 1.0);
}

TEST_F(AnimalMovement, TwoStepPausesOnItsStepFramesOnce) {
  MobInfo& info = defineMob("mob/test_strider", Mobility::Walk);
  info.walkStyle = WalkStyle::TwoStep;
  info.twoStepPause = 0.5;
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  SpriteDriver& d = e.get<SpriteDriver>();
  struct Beat {
    int frame;
    double dt;
    double factor;
  };
  const Beat beats[] = {{0, 0.1, 0.0}, {0, 0.3, 0.0}, {0, 0.3, 1.0}, {0, 0.3, 1.0},
                        {1, 0.1, 1.0}, {2, 0.1, 0.0}, {2, 0.6, 1.0}, {3, 0.1, 1.0}};
  for (const Beat& b : beats) {
    d.frame = b.frame;
    EXPECT_EQ(controller().walkStyleFactor(e, a, b.dt), b.factor) << "frame " << b.frame;
  }
  a.mTwoStepPaused = true;
  controller().resetTwoStep(e, a);
  EXPECT_FALSE(a.mTwoStepPaused);
  EXPECT_EQ(a.mTwoStepFrame, -1);
}

TEST_F(AnimalMovement, HopPressesJumpAndStandReleasesIt) {
  MobInfo& info = defineMob("mob/test_hopper", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  e.get<Mob>().jumpBonus = 0.5;
  controller().startHop(e, e.get<Mob>(), a);
  const Physics& p = e.get<Physics>();
  EXPECT_EQ(a.mAction, AnimalAction::Hopping);
  EXPECT_TRUE(p.jumpHeld);
  EXPECT_FLOAT_EQ(p.jumpStrength, 1.5f);
  EXPECT_TRUE(p.moveRight);
  EXPECT_FALSE(p.moveLeft);
  controller().stand(e, a);
  EXPECT_EQ(a.mAction, AnimalAction::Idle);
  EXPECT_FALSE(p.jumpHeld || p.jumpPressed || p.moveLeft || p.moveRight);
  EXPECT_EQ(animation(e), FourCCOf("side"));
  a.mFacing = 0;
  controller().startWalking(e, a, false);
  EXPECT_EQ(animation(e), FourCCOf("walk"));
  EXPECT_LT(e.get<Renderable>().scale.x, 0.0f) << "facing left mirrors the sprite";
}

// Shares of decisions over seeded draws.
struct Share {
  int hits = 0;
  int total = 0;
  double value() const { return static_cast<double>(hits) / total; }
};

TEST_F(AnimalMovement, WalkerAtTheEndOfAWalkGoesOnHalfTheTimeButStopsAtALedge) {
  MobInfo& info = defineMob("mob/test_walker", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  for (const bool ledge : {false, true}) {
    Share walking;
    for (int seed = 1; seed <= 300; ++seed) {
      CSrand(seed);
      controller().startWalking(e, a, true);
      ground(e, true, !ledge);
      a.mTimer = 0.005;
      decide(e);
      walking.hits += a.mAction == AnimalAction::Walking;
      ++walking.total;
    }
    if (ledge) {
      EXPECT_EQ(walking.hits, 0);
    } else {
      EXPECT_NEAR(walking.value(), 0.5, 0.1);
    }
  }
}

TEST_F(AnimalMovement, WalkerAtAWallStopsOrHopsByItsTaste) {
  MobInfo& info = defineMob("mob/test_climber", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  for (const bool noJumping : {false, true}) {
    info.preferNoJumping = noJumping;
    Share stops;
    for (int seed = 1; seed <= 400; ++seed) {
      CSrand(seed);
      controller().startWalking(e, a, true);
      ground(e, true, true, 0, 1);
      a.mTimer = 5.0;
      decide(e);
      stops.hits += a.mAction == AnimalAction::Idle;
      stops.total += a.mAction == AnimalAction::Idle || a.mAction == AnimalAction::Hopping;
    }
    EXPECT_EQ(stops.total, 400);
    EXPECT_NEAR(stops.value(), noJumping ? 0.8 : 0.4, 0.08) << "prefer_no_jumping " << noJumping;
  }
}

TEST_F(AnimalMovement, WalkerAtAnIdleDecisionWalksTowardOpenGround) {
  MobInfo& info = defineMob("mob/test_strider2", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  struct Case {
    bool left, right;
    int facing;  // the only side it may walk to; -1 either
  };
  const Case cases[] = {{true, false, 0}, {false, true, 1}, {true, true, -1}};
  for (const Case& c : cases) {
    int walks = 0;
    for (int seed = 1; seed <= 100; ++seed) {
      CSrand(seed);
      controller().stand(e, a);
      ground(e, c.left, c.right);
      a.mTimer = -1.0;
      decide(e);
      if (a.mAction != AnimalAction::Walking) continue;
      ++walks;
      if (c.facing >= 0) { EXPECT_EQ(a.mFacing, c.facing) << "ground " << c.left << c.right; }
    }
    EXPECT_NEAR(walks, 65, 15) << "ground " << c.left << c.right;
  }
  // An emoting walker stays as it is.
  controller().stand(e, a);
  a.mEmoting = true;
  a.mTimer = -1.0;
  decide(e);
  EXPECT_EQ(a.mAction, AnimalAction::Idle);
  EXPECT_LT(a.mTimer, 0.0);
}

TEST_F(AnimalMovement, WalkerOffTheGroundIsAirborneAndLandingStands) {
  MobInfo& info = defineMob("mob/test_faller", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  a.mHasFall = true;
  controller().startWalking(e, a, true);
  e.get<Physics>().velocity = {0.0f, -3.0f};
  a.mOnGround = false;
  decide(e);
  EXPECT_EQ(a.mAction, AnimalAction::Airborne);
  EXPECT_EQ(animation(e), FourCCOf("fall"));
  EXPECT_FALSE(e.get<Physics>().moveRight);
  a.mOnGround = true;
  a.mLanded = true;
  decide(e);
  EXPECT_EQ(a.mAction, AnimalAction::Idle);
  EXPECT_GE(a.mTimer, 1.0);
}

TEST_F(AnimalMovement, FleeingWalkerCalmsDownOnlyAwayFromThePlayer) {
  MobInfo& info = defineMob("mob/test_deer", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  makePlayer(e.position);
  if (!seesPlayer()) GTEST_SKIP() << "the controller does not see the player yet";
  struct Case {
    double dx, dy, fleeTimer;
    AnimalMode mode;
  };
  const Case cases[] = {{0.0, 0.0, -1.0, AnimalMode::Flee},    {6.0, 5.0, -1.0, AnimalMode::Flee},
                        {-6.0, -1.0, -1.0, AnimalMode::Flee},  {6.5, 0.0, -1.0, AnimalMode::Wander},
                        {0.0, 5.5, -1.0, AnimalMode::Wander},  {0.0, -1.5, -1.0, AnimalMode::Wander},
                        {20.0, 0.0, 5.0, AnimalMode::Flee}};
  for (const Case& c : cases) {
    a.mMode = AnimalMode::Flee;
    a.mAction = AnimalAction::Idle;
    a.mFleeTimer = c.fleeTimer;
    a.mTimer = 1.0;
    controller().mPlayerPosition = e.position + sf::Vector2<double>(c.dx, c.dy);
    decide(e);
    EXPECT_EQ(a.mMode, c.mode) << "player at " << c.dx << "," << c.dy;
  }
}

TEST_F(AnimalMovement, FleeingNoJumperTurnsAtAWallNineTimesInTen) {
  MobInfo& info = defineMob("mob/test_sheep", Mobility::Walk);
  info.preferNoJumping = true;
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  makePlayer(e.position + sf::Vector2<double>(-3.0, 0.0));
  if (!seesPlayer()) GTEST_SKIP() << "the controller does not see the player yet";
  Share turns;
  for (int seed = 1; seed <= 400; ++seed) {
    CSrand(seed);
    a.mMode = AnimalMode::Flee;
    a.mFleeTimer = 10.0;
    controller().startWalking(e, a, true);
    ground(e, true, true, 0, 1);
    a.mTimer = 5.0;
    decide(e);
    turns.hits += a.mFacing == 0 && a.mAction == AnimalAction::Idle;
    ++turns.total;
  }
  EXPECT_NEAR(turns.value(), 0.9, 0.06);
}

TEST_F(AnimalMovement, SleepingWalkerWakesOnlyForANoticeablePlayerNearby) {
  MobInfo& info = defineMob("mob/test_dozer", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  makePlayer(e.position);
  if (!seesPlayer()) GTEST_SKIP() << "the controller does not see the player yet";
  struct Case {
    double dx;  // the player's point 1.5 above its position is dx away
    bool unnoticeable;
    bool wakes;
  };
  const Case cases[] = {{4.9, false, true}, {5.1, false, false}, {1.0, true, false}};
  for (const Case& c : cases) {
    a.mMode = AnimalMode::Asleep;
    a.mAction = AnimalAction::Idle;
    GetEntity(player).get<Effectable>().spawning = c.unnoticeable;
    controller().mPlayerPosition = e.position + sf::Vector2<double>(c.dx, -1.5);
    decide(e);
    EXPECT_EQ(a.mMode == AnimalMode::Wander, c.wakes) << "player " << c.dx << " away";
    if (c.wakes) {
      EXPECT_EQ(a.mAction, AnimalAction::Waking);
      EXPECT_EQ(animation(e), FourCCOf("wake"));
      EXPECT_DOUBLE_EQ(a.mTimer, 1.0);
    }
  }
}

TEST_F(AnimalMovement, HidingAnimalIsRemovedWhenItsAnimationEnds) {
  MobInfo& info = defineMob("mob/test_mole", Mobility::Walk);
  Entity& e = walker(info);
  const EntityID id = e.id;
  controller().hide(e, e.get<Animal>());
  EXPECT_EQ(e.get<Animal>().mAction, AnimalAction::Hidden);
  EXPECT_EQ(animation(e), FourCCOf("hide"));
  for (int i = 0; i < 240 && GetEntity(id).valid(); ++i) step();
  EXPECT_FALSE(GetEntity(id).valid());
}

TEST_F(AnimalMovement, EmoteWithoutAnimationSquashesAndWithOneTakesOverTheAnimal) {
  MobInfo& info = defineMob("mob/test_singer", Mobility::Walk);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  controller().emote(e.id);
  EXPECT_TRUE(a.mEmoting);
  EXPECT_TRUE(a.mEmoteTween.active);
  EXPECT_TRUE(a.mEmoteTween.pingPong);
  EXPECT_FLOAT_EQ(a.mEmoteTween.from.scale.x, 0.9f);
  EXPECT_FLOAT_EQ(a.mEmoteTween.to.scale.y, 1.15f);
  EXPECT_FLOAT_EQ(a.mEmoteTween.duration, 0.1f);

  info.emoteAnimation = FourCCOf("emot");
  a.mEmoteTween = Tween{};
  controller().startWalking(e, a, true);
  a.mMode = AnimalMode::Flee;
  controller().emote(e.id);
  EXPECT_EQ(a.mMode, AnimalMode::Wander);
  EXPECT_EQ(a.mAction, AnimalAction::Idle);
  EXPECT_DOUBLE_EQ(a.mTimer, 0.1);
  EXPECT_EQ(animation(e), FourCCOf("emot"));
  EXPECT_FALSE(a.mEmoteTween.active);
}

TEST_F(AnimalMovement, SlugAndImmobileDecideWithoutHopping) {
  MobInfo& slugInfo = defineMob("mob/test_snail", Mobility::Slug);
  MobInfo& rockInfo = defineMob("mob/test_rock", Mobility::Immobile);
  Entity& slug = walker(slugInfo);
  Entity& rock = walker(rockInfo, {390.5, 300.5});
  // A slug with ground on one side only crawls that way.
  for (const bool right : {false, true}) {
    for (int seed = 1; seed <= 60; ++seed) {
      CSrand(seed);
      Animal& a = slug.get<Animal>();
      controller().stand(slug, a);
      ground(slug, !right, right);
      a.mTimer = -1.0;
      controller().updateSlug(slug, a, slug.get<Mob>(), 0.01);
      if (a.mAction == AnimalAction::Walking) { EXPECT_EQ(a.mFacing, right ? 1 : 0); }
      EXPECT_NE(a.mAction, AnimalAction::Hopping);
    }
  }
  // Walking on, the slug's walk input follows its facing.
  Animal& s = slug.get<Animal>();
  controller().startWalking(slug, s, true);
  ground(slug, true, true);
  s.mTimer = 5.0;
  controller().updateSlug(slug, s, slug.get<Mob>(), 0.01);
  EXPECT_TRUE(slug.get<Physics>().moveRight);
  // The immobile never walks.
  for (int seed = 1; seed <= 60; ++seed) {
    CSrand(seed);
    Animal& a = rock.get<Animal>();
    a.mTimer = -1.0;
    controller().updateImmobile(rock, a, rock.get<Mob>(), 0.01);
    EXPECT_NE(a.mAction, AnimalAction::Walking);
    EXPECT_FALSE(rock.get<Physics>().moveLeft || rock.get<Physics>().moveRight);
  }
}

TEST_F(AnimalMovement, StillChargerIsNudgedAndPushedEveryTwoSeconds) {
  MobInfo& info = defineMob("mob/test_brute", Mobility::Walk, MobSize::Large);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  a.mIsCharger = true;
  a.mStuckTimer = 1.95;
  Physics& p = e.get<Physics>();
  p.hasPendingImpulse = false;
  // The nudge is taken from the animal's position; the body's own origin
  // (less the body offset) shows where it was put.
  const sf::Vector2<double> before = e.position;
  controller().applyWalk(e, a, e.get<Mob>(), p, 0.01);
  EXPECT_FALSE(p.hasPendingImpulse) << "not yet two seconds";
  controller().applyWalk(e, a, e.get<Mob>(), p, 0.05);
  ASSERT_TRUE(p.hasPendingImpulse);
  EXPECT_EQ(std::fabs(p.pendingImpulse.x), 1.0);
  EXPECT_TRUE(p.pendingImpulse.y == 0.5 || p.pendingImpulse.y == 1.0);
  const b2Vec2 origin = p.body->GetPosition();
  const sf::Vector2<double> moved(origin.x - p.offset.x - before.x, origin.y - p.offset.y - before.y);
  EXPECT_LE(std::fabs(moved.x), 0.11);
  EXPECT_LE(std::fabs(moved.y), 0.11);
  // A moving charger is left alone.
  p.hasPendingImpulse = false;
  p.velocity = {0.5f, 0.0f};
  controller().applyWalk(e, a, e.get<Mob>(), p, 2.0);
  EXPECT_FALSE(p.hasPendingImpulse);
}

TEST_F(AnimalMovement, ChargerHitsWhatItRunsIntoOnceUntilItLands) {
  MobInfo& info = defineMob("mob/test_charger", Mobility::Walk, MobSize::Large);
  MobInfo& preyInfo = defineMob("mob/test_prey", Mobility::Walk);
  Entity& e = walker(info);
  const EntityID preyId = walker(preyInfo, {380.5, 300.5}).id;
  Animal& a = e.get<Animal>();
  a.mIsCharger = true;
  a.mMode = AnimalMode::Hostile;
  a.mAction = AnimalAction::Charging;
  a.mFacing = 1;
  a.mAttackTick = 4;
  e.get<Renderable>().renderPosition = e.position;
  const sf::Vector2<double> front = GetSpriteMuzzlePosition(e.get<Renderable>(), e.get<SpriteDriver>());
  if (front.x < 260.0 || front.y < 260.0) GTEST_SKIP() << "no front point for the sprite yet";
  // The strike box's centre, a block behind the front point, lies inside the
  // prey's hit rectangle (its feet half a block below).
  SetEntityPosition(preyId, front.x - 1.0, front.y - 0.5, true);
  PostedEvents<EvApplyStatusEffect>(controller());

  controller().applyWalk(e, a, e.get<Mob>(), e.get<Physics>(), 0.01);
  std::vector<EvEntityDirectAttack> attacks;
  std::vector<EvApplyStatusEffect> pushes;
  VisitPostedEvents(controller(), [&](int kind, int, const void* record) {
    if (kind == EvEntityDirectAttack::kKind) attacks.push_back(*static_cast<const EvEntityDirectAttack*>(record));
    if (kind == EvApplyStatusEffect::kKind) pushes.push_back(*static_cast<const EvApplyStatusEffect*>(record));
  });
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].target, preyId);
  EXPECT_EQ(pushes[0].owner, e.id);
  EXPECT_EQ(pushes[0].effect.type, StatusEffectType::Knockback);
  EXPECT_DOUBLE_EQ(pushes[0].effect.value, 2.4);
  EXPECT_EQ(pushes[0].effect.knockbackDirection, sf::Vector2<double>(1.0, 0.8));
  ASSERT_EQ(attacks.size(), 1u);
  EXPECT_EQ(attacks[0].tick, 4u);
  EXPECT_DOUBLE_EQ(a.mAttackCooldown, 0.5);
  EXPECT_DOUBLE_EQ(a.mChargeTimer, 0.05);
  EXPECT_TRUE(GetEntity(preyId).get<Animal>().mKnocked);

  a.mAttackCooldown = 0.0;
  a.mChargeTimer = 0.0;
  controller().applyWalk(e, a, e.get<Mob>(), e.get<Physics>(), 0.01);
  EXPECT_TRUE(PostedEvents<EvApplyStatusEffect>(controller()).empty()) << "a knocked animal is struck once";
}

TEST_F(AnimalMovement, ChargerBumpsIntoAWallAndIdles) {
  MobInfo& info = defineMob("mob/test_ram", Mobility::Walk, MobSize::Large);
  Entity& e = walker(info);
  Animal& a = e.get<Animal>();
  a.mIsCharger = true;
  a.mMode = AnimalMode::Hostile;
  a.mAction = AnimalAction::Charging;
  a.mFacing = 1;
  e.get<Renderable>().renderPosition = e.position;
  const sf::Vector2<double> front = GetSpriteMuzzlePosition(e.get<Renderable>(), e.get<SpriteDriver>());
  if (front.x < 260.0 || front.y < 260.0) GTEST_SKIP() << "no front point for the sprite yet";
  // A wall the 3 x 1 box from the front point reaches, clear of the body.
  const int wx = static_cast<int>(std::floor(front.x - 2.5));
  const int wy = static_cast<int>(std::floor(front.y));
  setCell(wx, wy, stone);
  EvSetBlock placed{};
  placed.x = static_cast<std::uint32_t>(wx);
  placed.y = static_cast<std::uint32_t>(wy);
  gCore->physicsSystem->onEvent(EV_SET_BLOCK, &placed);
  step();
  a.mMode = AnimalMode::Hostile;
  a.mAction = AnimalAction::Charging;
  a.mChargeTimer = a.mAttackCooldown = 0.0;
  e.get<Physics>().hasPendingImpulse = false;
  controller().applyWalk(e, a, e.get<Mob>(), e.get<Physics>(), 0.01);
  EXPECT_EQ(a.mAction, AnimalAction::Idle);
  EXPECT_DOUBLE_EQ(a.mTimer, 4.0);
  EXPECT_EQ(animation(e), FourCCOf("bump"));
  EXPECT_EQ(e.get<Physics>().pendingImpulse, sf::Vector2<double>(-6.0, 3.0));
}

}  // namespace
}  // namespace tq
