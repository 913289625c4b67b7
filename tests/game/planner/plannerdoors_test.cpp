#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"

namespace tq::test {
namespace {

using Doors = std::vector<std::pair<int, int>>;  // (toRegion, toRegionDoor) by door number

Doors DoorsOf(GamePlanner& planner, int region) {
  Doors doors;
  for (const DoorRef& door : planner.doorsAtIndex(region)) {
    EXPECT_EQ(door.first, static_cast<int>(doors.size()));
    doors.emplace_back(door.second->door.toRegion, door.second->door.toRegionDoor);
  }
  return doors;
}

TEST(PlannerDoors, NumbersCountOnlyLiveDoorsOfLiveSituations) {
  PlanFixture f({RegionType::Town, RegionType::Mountain, RegionType::Town});
  Situation& first = f.add(0, {DoorTo(1, 0), NpcSelling(RL_TRADER), DoorTo(1, 1)});
  Situation& removed = f.add(0, {DoorTo(1, 2)});
  removed.removed = true;
  Situation& last = f.add(0, {DoorTo(1, 3), DoorTo(1, 4)});
  PlanFixture::feature(last, 0).removed = true;
  f.add(1);  // another region's situation in between
  Situation& third = f.add(0, {DoorTo(2, 0)});

  EXPECT_EQ(DoorsOf(f.planner, 0), (Doors{{1, 0}, {1, 1}, {1, 4}, {2, 0}}));
  EXPECT_EQ(f.planner.doorNumber(0, &PlanFixture::feature(first, 2)), 1);
  EXPECT_EQ(f.planner.doorNumber(0, &PlanFixture::feature(last, 1)), 2);
  EXPECT_EQ(f.planner.doorNumber(0, &PlanFixture::feature(removed, 0)), -1);
  EXPECT_EQ(f.planner.doorNumber(0, &PlanFixture::feature(first, 1)), -1);  // not a door
  EXPECT_EQ(f.planner.doorNumber(1, &PlanFixture::feature(first, 0)), -1);  // another region's
  EXPECT_EQ(f.planner.doorAtIndex(0, 3).second, &PlanFixture::feature(third, 0));
  EXPECT_EQ(f.planner.situationsAtIndex(0).size(), 3u);
  const GamePlanner& planner = f.planner;
  EXPECT_EQ(planner.doorsAtIndex(0).size(), 4u);

  // Partners: by the door's target region and number.
  Situation& partners = f.add(2, {DoorTo(0, 3)});
  EXPECT_EQ(f.planner.getTargetDoor(PlanFixture::feature(third, 0)), &partners.features.front());
  EXPECT_EQ(f.planner.getTargetDoor(PlanFixture::feature(partners, 0)), &PlanFixture::feature(third, 0));
  EXPECT_EQ(f.planner.getTargetDoor(DoorTo(-1, 0)), nullptr);
  EXPECT_EQ(f.planner.getTargetDoor(DoorTo(1, 0)), nullptr);  // region 1 has no doors
  EXPECT_EQ(f.planner.getTargetDoor(DoorTo(0, 4)), nullptr);

  LogCapture log;
  EXPECT_THROW(f.planner.doorAtIndex(0, 4), GameError);
  EXPECT_THROW(f.planner.doorAtIndex(7, 0), GameError);
  EXPECT_EQ(log.count("GamePlanner::doorAtIndex got bad indices"), 2);
}

// Region 0: situations A (door a to region 1), B (door y to region 3) and C
// (door z to region 2); every partner in a situation of its own.
struct ThreeSituations {
  ThreeSituations() : f({RegionType::Town, RegionType::Town, RegionType::Town, RegionType::Town, RegionType::Town}) {
    a = &f.add(0, {DoorTo(1, 0)});
    b = &f.add(0, {DoorTo(3, 0)});
    c = &f.add(0, {DoorTo(2, 0)});
    f.add(1, {DoorTo(0, 0)});
    f.add(2, {DoorTo(0, 2)});
    f.add(3, {DoorTo(0, 1)});
    f.planner.verifyDoors();
  }
  PlanFixture f;
  Situation* a;
  Situation* b;
  Situation* c;
};

TEST(PlannerDoors, AnAddedDoorMovesThePartnersOfLaterSituationsOn) {
  ThreeSituations t;
  GamePlanner& planner = t.f.planner;
  EXPECT_EQ(planner.addDoorToSituation(*t.b, DoorTo(4, 0)), 2);
  EXPECT_EQ(DoorsOf(planner, 0), (Doors{{1, 0}, {3, 0}, {4, 0}, {2, 0}}));
  EXPECT_EQ(DoorsOf(planner, 1), (Doors{{0, 0}}));  // earlier situation
  EXPECT_EQ(DoorsOf(planner, 3), (Doors{{0, 1}}));  // same situation
  EXPECT_EQ(DoorsOf(planner, 2), (Doors{{0, 3}}));  // later situation
  t.f.add(4, {DoorTo(0, 2)});
  planner.verifyDoors();
}

TEST(PlannerDoors, ARemovedDoorMovesThePartnersOfLaterDoorsBack) {
  ThreeSituations t;
  GamePlanner& planner = t.f.planner;
  planner.removeDoor(0, 1);
  EXPECT_TRUE(t.b->features.front().removed);
  EXPECT_EQ(DoorsOf(planner, 0), (Doors{{1, 0}, {2, 0}}));
  EXPECT_EQ(DoorsOf(planner, 1), (Doors{{0, 0}}));
  EXPECT_EQ(DoorsOf(planner, 2), (Doors{{0, 1}}));
  EXPECT_EQ(DoorsOf(planner, 3), (Doors{{0, 1}}));  // the removed door's partner is the caller's
  planner.removeDoor(3, 0);
  planner.verifyDoors();
}

TEST(PlannerDoors, ARemovedRegionTakesEveryIndexPastItDown) {
  // A chain 0 - 1 - 3 - 4; region 2 holds no door.
  PlanFixture f({RegionType::GenericStart, RegionType::Town, RegionType::SubHive, RegionType::Mountain,
                 RegionType::SubCastle});
  f.add(0, {DoorTo(1, 0)});
  f.add(1, {DoorTo(0, 0), DoorTo(3, 0)});
  Situation& gone = f.add(2, {NpcSelling(RL_TRADER)});
  Situation& mountain = f.add(3, {DoorTo(1, 1), DoorTo(4, 0)});
  Situation& castle = f.add(4, {DoorTo(3, 1)});
  GamePlanner& planner = f.planner;
  planner.mStartRegionIndex = 4;
  planner.mAdjacentStartRegionIndex = 3;
  planner.mCastleRegions = {1, 2, 3};
  planner.mObjectiveRegions = {0, 4};
  planner.mRespiteRegions = {2};
  planner.mGoalRegions = {1, 3};
  const std::uint32_t mountainSeed = f.region(3).seed;

  planner.removeRegion(2);
  ASSERT_EQ(planner.mRegions.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(f.region(k).i, k);
  EXPECT_EQ(f.region(2).type, RegionType::Mountain);
  EXPECT_EQ(f.region(2).seed, mountainSeed);
  EXPECT_TRUE(gone.removed);
  EXPECT_EQ(mountain.regionIndex, 2);
  EXPECT_EQ(castle.regionIndex, 3);
  EXPECT_EQ(DoorsOf(planner, 1), (Doors{{0, 0}, {2, 0}}));
  EXPECT_EQ(DoorsOf(planner, 2), (Doors{{1, 1}, {3, 0}}));
  EXPECT_EQ(planner.mStartRegionIndex, 3);
  EXPECT_EQ(planner.mAdjacentStartRegionIndex, 2);
  EXPECT_EQ(planner.mCastleRegions, (std::set<int>{1, 2}));
  EXPECT_EQ(planner.mObjectiveRegions, (std::set<int>{0, 3}));
  EXPECT_TRUE(planner.mRespiteRegions.empty());
  EXPECT_EQ(planner.mGoalRegions, (std::set<int>{1, 2}));
  planner.verifyDoors();
}

TEST(PlannerDoors, RemovingARegionThatStillMattersIsFatal) {
  struct Case {
    const char* text;
    std::function<void(GamePlanner&)> setUp;
  };
  const Case cases[] = {
      {"Removing a region that is targetted by a door!", [](GamePlanner&) {}},
      {"Removing the start region!", [](GamePlanner& p) { p.mStartRegionIndex = 1; }},
      {"Removing adjacent start region!", [](GamePlanner& p) { p.mAdjacentStartRegionIndex = 1; }},
      {"Removing a goal region!", [](GamePlanner& p) { p.mGoalRegions = {1}; }},
  };
  for (const Case& c : cases) {
    PlanFixture f({RegionType::Town, RegionType::Town, RegionType::Town});
    f.add(0, {DoorTo(2, 0)});
    f.add(2, {DoorTo(0, 0)});
    if (std::string(c.text).find("targetted") != std::string::npos) {
      f.add(1, {DoorTo(0, 1)});
      f.add(0, {DoorTo(1, 0)});
    }
    c.setUp(f.planner);
    // Logged at FATAL as they are, without the check prefix.
    LogCapture log;
    EXPECT_THROW(f.planner.removeRegion(1), std::runtime_error) << c.text;
    gFatalRaised = false;
    ASSERT_EQ(log.lines().size(), 1u) << c.text;
    EXPECT_NE(log.lines()[0].find("FATAL"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(std::string("): ") + c.text), std::string::npos) << log.lines()[0];
  }
}

bool Holds(const Situation& situation, const PlanFeature* feature) {
  for (const PlanFeature& held : situation.features) {
    if (&held == feature) return true;
  }
  return false;
}

TEST(PlannerDoors, ARegionGoesBetweenThePairItSplits) {
  struct Case {
    const char* what;
    bool twoSituations;
    bool firstLater;  // sitA comes after sitB
    std::pair<int, int> numbers;  // of the doors towards A and towards B
  };
  for (const Case& c : {Case{"one situation", false, false, {0, 1}}, Case{"two situations", true, false, {0, 1}},
                        Case{"towards A in the later one", true, true, {1, 0}}}) {
    PlanFixture f({RegionType::Town, RegionType::Mountain, RegionType::ConnectorTunnel});
    Situation& inA = f.add(0, {DoorTo(1, 0)});
    Situation& inB = f.add(1, {DoorTo(0, 0)});
    Situation& early = f.add(2);
    Situation& late = c.twoSituations ? f.add(2) : early;
    Situation& sitA = c.firstLater ? late : early;
    Situation& sitB = c.firstLater ? early : late;
    PlanFeature& doorA = inA.features.front();
    PlanFeature& doorB = inB.features.front();

    const auto [towardsA, towardsB] = f.planner.addDoorsBetweenDoors(doorA, doorB, sitA, sitB);
    ASSERT_NE(towardsA, nullptr) << c.what;
    ASSERT_NE(towardsB, nullptr) << c.what;
    EXPECT_EQ(std::make_pair(towardsA->door.toRegion, towardsA->door.toRegionDoor), std::make_pair(0, 0)) << c.what;
    EXPECT_EQ(std::make_pair(towardsB->door.toRegion, towardsB->door.toRegionDoor), std::make_pair(1, 0)) << c.what;
    EXPECT_EQ(std::make_pair(doorA.door.toRegion, doorA.door.toRegionDoor), std::make_pair(2, c.numbers.first))
        << c.what;
    EXPECT_EQ(std::make_pair(doorB.door.toRegion, doorB.door.toRegionDoor), std::make_pair(2, c.numbers.second))
        << c.what;
    EXPECT_EQ(f.planner.getTargetDoor(doorA), towardsA) << c.what;
    EXPECT_EQ(f.planner.getTargetDoor(doorB), towardsB) << c.what;
    EXPECT_TRUE(Holds(sitA, towardsA)) << c.what;
    EXPECT_TRUE(Holds(sitB, towardsB)) << c.what;
    EXPECT_FALSE(towardsA->door.locked);
  }
}

// A pair 0 <-> 1 that the case breaks.
struct BrokenPair {
  const char* text;
  std::function<void(PlanFeature& door, PlanFeature& partner)> breakIt;
};

TEST(PlannerDoors, EachBrokenPairFailsItsOwnCheck) {
  const BrokenPair cases[] = {
      {"Check failed: (sourceDoor.second->door.toRegion != r.i): Door targets own region!",
       [](PlanFeature& door, PlanFeature&) { door.door.toRegion = 0; }},
      {"Check failed: (it != targetDoors.end()): Couldn't find target door!",
       [](PlanFeature& door, PlanFeature&) { door.door.toRegionDoor = 5; }},
      {"Check failed: (it->second->door.toRegion == r.i): Door region mismatch!",
       [](PlanFeature&, PlanFeature& partner) { partner.door.toRegion = 2; }},
      {"Check failed: (it->second->door.toRegionDoor == sourceDoor.first): Door index mismatch!",
       [](PlanFeature&, PlanFeature& partner) { partner.door.toRegionDoor = 3; }},
      {"Check failed: (it->second->door.locked == sourceDoor.second->door.locked): Door lock mismatch!",
       [](PlanFeature&, PlanFeature& partner) { partner.door.locked = true; }},
  };
  for (const BrokenPair& c : cases) {
    PlanFixture f({RegionType::Town, RegionType::Town, RegionType::Town});
    Situation& a = f.add(0, {DoorTo(1, 0)});
    Situation& b = f.add(1, {DoorTo(0, 0)});
    f.add(2, {DoorTo(1, 1)});  // region 2's door has no partner unless a case needs one
    f.add(1, {DoorTo(2, 0)});
    f.planner.verifyDoors();
    c.breakIt(a.features.front(), b.features.front());
    TQ_EXPECT_FATAL(f.planner.verifyDoors(), c.text);
  }
}

TEST(PlannerDoors, DoorEditsRefuseBrokenPlans) {
  {
    PlanFixture f({RegionType::Town, RegionType::Town, RegionType::Town});
    Situation& a = f.add(0, {DoorTo(1, 0)});
    f.add(1, {DoorTo(0, 0)});
    f.add(0, {DoorTo(2, 5)});  // its partner is missing
    TQ_EXPECT_FATAL(f.planner.addDoorToSituation(a, DoorTo(0, 0)),
                    "Check failed: (pf.door.toRegion != sit.regionIndex): addDoorToSituation doesn't support "
                    "adding two doors to same region!");
    TQ_EXPECT_FATAL(f.planner.addDoorToSituation(a, DoorTo(2, 0)), "Check failed: (tdoor != nullptr): ");
    Situation& removed = f.add(1);
    removed.removed = true;
    TQ_EXPECT_FATAL(f.planner.addDoorToSituation(removed, DoorTo(2, 0)),
                    "Check failed: (doorIter != doors.end()): ");
  }
  {
    // removeDoor(0, 0) meets the partners of doors 1 and 2.
    PlanFixture f({RegionType::Town, RegionType::Town, RegionType::Town});
    Situation& near = f.add(0, {DoorTo(1, 0), DoorTo(2, 0), DoorTo(2, 1)});
    f.add(1, {DoorTo(0, 0)});
    Situation& far = f.add(2, {DoorTo(0, 1), DoorTo(0, 2)});
    f.planner.verifyDoors();
    PlanFeature& partner = PlanFixture::feature(far, 0);
    partner.door.toRegion = 1;
    TQ_EXPECT_FATAL(f.planner.removeDoor(0, 0), "Check failed: (tdoor->door.toRegion == regionIndex): ");
    partner.door.toRegion = 0;
    partner.door.toRegionDoor = 2;
    TQ_EXPECT_FATAL(f.planner.removeDoor(0, 0), "Check failed: (tdoor->door.toRegionDoor == p.first): ");
    partner.door.toRegionDoor = 1;
    PlanFixture::feature(near, 1).door.toRegionDoor = 7;
    TQ_EXPECT_FATAL(f.planner.removeDoor(0, 0), "Check failed: (tdoor != nullptr): ");
  }
  {
    // The pair 0 <-> 1 and the pair 0 <-> 3; region 2 would go between.
    PlanFixture f({RegionType::Town, RegionType::Town, RegionType::Town, RegionType::Town});
    Situation& inA = f.add(0, {DoorTo(1, 0), DoorTo(3, 0)});
    Situation& inB = f.add(1, {DoorTo(0, 0)});
    Situation& inD = f.add(3, {DoorTo(0, 1)});
    Situation& first = f.add(2);
    Situation& second = f.add(2);
    PlanFeature& doorA = inA.features.front();
    PlanFeature& doorB = inB.features.front();
    TQ_EXPECT_FATAL(f.planner.addDoorsBetweenDoors(doorA, doorB, first, inB),
                    "Check failed: (sitA.regionIndex == sitB.regionIndex): addDoorsBetweenDoors expects "
                    "situations to be in the same region");
    TQ_EXPECT_FATAL(f.planner.addDoorsBetweenDoors(doorA, doorB, inB, inB),
                    "Check failed: (sitRegion != regionA && sitRegion != regionB): addDoorsBetweenDoors expects "
                    "situations to not be in parent door region");
    TQ_EXPECT_FATAL(f.planner.addDoorsBetweenDoors(doorA, inD.features.front(), first, second),
                    "Check failed: (getTargetDoor(doorA) == &doorB): addDoorsBetweenDoors door parameters aren't "
                    "connected!");
  }
}

}  // namespace
}  // namespace tq::test
