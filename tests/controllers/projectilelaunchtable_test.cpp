// The projectile launch table: the launch set, the generated records against
// flights run again in the physics, and the near/far lookup rule.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/controllers/projectilelaunchsim.h"
#include "tq/controllers/projectilelaunchtable.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

using Velocity = sf::Vector2<double>;

TEST(LaunchTableVelocities, TheSampledSpeedsAndAnglesInOrder) {
  const std::vector<LaunchVelocity> set = LaunchTableVelocities();
  ASSERT_EQ(set.size(), 96u);
  const std::map<int, std::vector<int>> expected = {
      {8, {6, 7, 8, 10, 11, 13, 15, 16, 18, 19, 20, 22, 25, 26}},
      {16, {6, 7, 10, 13, 16, 18, 21, 22, 23, 24, 25, 26}},
      {24, {6, 7, 8, 9, 10, 14, 15, 17, 24, 26}},
      {32, {7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 21, 22, 23, 25, 26}},
      {40, {7, 9, 10, 11, 12, 16, 17, 18, 19, 21, 22, 24, 25, 26}},
      {48, {8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25}},
      {56, {6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 19, 20, 23, 25, 26}},
  };
  // Speed ascending, then k ascending: the map's order.
  std::size_t i = 0;
  for (const auto& [speed, ks] : expected) {
    for (const int k : ks) {
      ASSERT_LT(i, set.size());
      EXPECT_EQ(set[i].speed, speed) << i;
      EXPECT_EQ(set[i].k, k) << i;
      // Six significant digits keep the length and the direction.
      const double angle = k * std::numbers::pi / 32.0;
      EXPECT_NEAR(set[i].velocity.x, speed * std::cos(angle), 5e-5 * speed) << speed << " " << k;
      EXPECT_NEAR(set[i].velocity.y, speed * std::sin(angle), 5e-5 * speed) << speed << " " << k;
      ++i;
    }
  }
}

TEST(LaunchTableVelocities, ComponentsAreWrittenToSixSignificantDigits) {
  struct Case {
    int speed;
    int k;
    Velocity velocity;
  };
  const Case cases[] = {
      {56, 23, {-35.526, 43.2886}},  {56, 25, {-43.2886, 35.526}}, {56, 6, {46.5623, 31.1119}},
      {48, 25, {-37.1045, 30.4509}}, {16, 22, {-8.88912, 13.3035}},
      {48, 16, {0.0, 48.0}},  // straight up: no rounding residue across
  };
  const std::vector<LaunchVelocity> set = LaunchTableVelocities();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " at " << c.k);
    const LaunchVelocity* found = nullptr;
    for (const LaunchVelocity& v : set) {
      if (v.speed == c.speed && v.k == c.k) found = &v;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->velocity, c.velocity);
  }
}

// A core with its systems and the goop's sprite maps, as the flights need.
class LaunchSimulationTest : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    sprites.use({test::Map("sprite/particle/goop_1", {test::Mode("anim", {test::Frame(0, 0, 3, 3)})}),
                 test::Map("sprite/particle/goop_2", {test::Mode("anim", {test::Frame(0, 0, 4, 4)})}),
                 test::Map("sprite/particle/goop_3", {test::Mode("anim", {test::Frame(0, 0, 5, 5)})})});
  }
  void TearDown() override { sprites.uninstall(); }

  test::InstalledSprites sprites;
};

TEST_F(LaunchSimulationTest, TheGeneratedRecordsAreTheFlightsRunAgain) {
  CSrand(5);
  const std::uint32_t randBefore = CRandState();
  World* worldBefore = gCore->world;
  const std::vector<LaunchRecord> simulated = SimulateLaunchTable();
  // The flights leave the cosmetic sequence and the core's world as they were.
  EXPECT_EQ(CRandState(), randBefore);
  EXPECT_EQ(gCore->world, worldBefore);

  const std::span<const LaunchRecord> table = ProjectileLaunchTable::records();
  ASSERT_EQ(table.size(), simulated.size()) << "run build/tools/velmora_launchtable";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const LaunchRecord& t = table[i];
    const LaunchRecord& s = simulated[i];
    ASSERT_EQ(t, s) << "record " << i << ": table (" << t.dx << ", " << t.dy << ", " << t.vx << ", " << t.vy
                    << "), flight (" << s.dx << ", " << s.dy << ", " << s.vx << ", " << s.vy << ")";
  }
}

TEST(ProjectileLaunchTable, RecordsAreByDxAndEveryLaunchFliesInThem) {
  const std::span<const LaunchRecord> table = ProjectileLaunchTable::records();
  ASSERT_FALSE(table.empty());
  const std::vector<LaunchVelocity> set = LaunchTableVelocities();
  std::map<std::pair<double, double>, std::size_t> launchIndex;
  for (std::size_t i = 0; i < set.size(); ++i) launchIndex[{set[i].velocity.x, set[i].velocity.y}] = i;
  std::vector<int> perLaunch(set.size(), 0);
  std::size_t previousLaunch = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto at = launchIndex.find({table[i].vx, table[i].vy});
    ASSERT_NE(at, launchIndex.end()) << "record " << i << " has a velocity outside the launch set";
    ++perLaunch[at->second];
    EXPECT_GE(table[i].dy, -kLaunchTableDepth) << i;
    // Ordered by dx only: within one dx the launches keep the set's order.
    if (i > 0) {
      EXPECT_LE(table[i - 1].dx, table[i].dx) << i;
      if (table[i - 1].dx == table[i].dx) {
        EXPECT_LE(previousLaunch, at->second) << i;
      }
    }
    previousLaunch = at->second;
  }
  for (std::size_t i = 0; i < set.size(); ++i) {
    EXPECT_GT(perLaunch[i], 0) << set[i].speed << " at " << set[i].k;
  }
}

// Each record's cell is one the launch's ballistic path reaches at a whole
// 30 Hz step under the world's pull of 100 blocks per second squared, as the
// physics integrates it: velocity first, then position, and no body moves
// more than two blocks in one step (the fastest falls are slowed to that).
TEST(ProjectileLaunchTable, RecordsLieOnTheirLaunchesPaths) {
  constexpr double kStep = 1.0 / 30.0;
  constexpr double kGravity = 100.0;
  constexpr double kMaxMove = 2.0;
  std::map<std::pair<double, double>, std::set<std::pair<int, int>>> paths;
  for (const LaunchVelocity& v : LaunchTableVelocities()) {
    std::set<std::pair<int, int>>& cells = paths[{v.velocity.x, v.velocity.y}];
    double x = 0.0, y = 0.0, vx = v.velocity.x, vy = v.velocity.y;
    for (int n = 0; n < kMaxLaunchSteps && y > -kLaunchTableDepth - 1; ++n) {
      vy -= kGravity * kStep;
      const double move = std::hypot(vx, vy) * kStep;
      if (move > kMaxMove) {
        vx *= kMaxMove / move;
        vy *= kMaxMove / move;
      }
      x += vx * kStep;
      y += vy * kStep;
      cells.insert({static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))});
    }
  }
  for (const LaunchRecord& r : ProjectileLaunchTable::records()) {
    EXPECT_EQ(paths.at({r.vx, r.vy}).count({r.dx, r.dy}), 1u)
        << "(" << r.dx << ", " << r.dy << ") is off the path of (" << r.vx << ", " << r.vy << ")";
  }
}

// The lookup rule on a small table. Squared distances 0, 1 and 2 are near,
// 4 and 5 far (6 is no sum of two squares), 8 and beyond are out.
TEST(LaunchLookup, NearBeforeFarOnePickedByOneDraw) {
  const std::vector<LaunchRecord> table = {
      {0, 0, 1.0, 1.0},   {1, 1, 2.0, 2.0},   {3, 0, 3.0, 3.0},
      {3, 0, 3.0, 3.0},  // a repeat: weighs its velocity twice
      {10, 10, 5.0, 5.0}, {12, 10, 6.0, 6.0},
  };
  struct Case {
    const char* what;
    int qx;
    int qy;
    std::vector<Velocity> candidates;  // in table order; empty gives (0, 0)
  };
  const Case cases[] = {
      {"one near, one far: the near without a draw", 10, 9, {{5.0, 5.0}}},
      {"two near: one draw", 11, 10, {{5.0, 5.0}, {6.0, 6.0}}},
      {"the diagonal neighbour is near, far ones ignored", 1, 0, {{1.0, 1.0}, {2.0, 2.0}}},
      {"near list with a repeat", 2, 0, {{2.0, 2.0}, {3.0, 3.0}, {3.0, 3.0}}},
      {"only far at squared distance 4", 10, 12, {{5.0, 5.0}}},
      {"only far at squared distance 5, 8 is out", 13, 12, {{6.0, 6.0}}},
      {"two far repeats still draw", 5, 0, {{3.0, 3.0}, {3.0, 3.0}}},
      {"nothing within reach", 30, 30, {}},
      {"squared distance 8 is out", 14, 12, {}},
      {"extreme offsets", INT_MIN, INT_MAX, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSrand(1234);
    const std::uint32_t before = CRandState();
    const int draw = CRand();
    const std::uint32_t afterOneDraw = CRandState();
    SetCRandState(before);

    const Velocity got = LookupLaunchVelocity(table, c.qx, c.qy);
    if (c.candidates.empty()) {
      EXPECT_EQ(got, Velocity(0.0, 0.0));
      EXPECT_EQ(CRandState(), before);
    } else if (c.candidates.size() == 1) {
      EXPECT_EQ(got, c.candidates.front());
      EXPECT_EQ(CRandState(), before);
    } else {
      EXPECT_EQ(got, c.candidates[static_cast<std::size_t>(draw) % c.candidates.size()]);
      EXPECT_EQ(CRandState(), afterOneDraw);
    }
  }
}

TEST(LaunchLookup, EveryCandidateCanComeUpAndRepeatsWeighMore) {
  const std::vector<LaunchRecord> table = {{0, 0, 1.0, 0.0}, {0, 0, 1.0, 0.0}, {0, 0, 1.0, 0.0}, {1, 0, 2.0, 0.0}};
  CSrand(99);
  int first = 0;
  constexpr int kTries = 4000;
  for (int i = 0; i < kTries; ++i) {
    if (LookupLaunchVelocity(table, 0, 0).x == 1.0) ++first;
  }
  EXPECT_GT(first, kTries * 7 / 10);
  EXPECT_LT(first, kTries * 8 / 10);
}

TEST(ProjectileLaunchTable, LookupOnTheBuiltTable) {
  // The launch point itself is always reachable; far off, nothing is.
  EXPECT_NE(ProjectileLaunchTable::lookup(0, 0), Velocity(0.0, 0.0));
  EXPECT_EQ(ProjectileLaunchTable::lookup(0, 20), Velocity(0.0, 0.0));
  EXPECT_EQ(ProjectileLaunchTable::lookup(60, 0), Velocity(0.0, 0.0));
  EXPECT_EQ(ProjectileLaunchTable::lookup(-60, -5), Velocity(0.0, 0.0));
}

}  // namespace
}  // namespace tq
