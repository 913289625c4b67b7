#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/planner/gameplanner_mobs.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq::test {
namespace {

using RT = RegionType;
using RP = RegionPosition;
using CRT = CustomRegionType;
using Infest = InfestationType;

constexpr int kMobPaleMoon = 8;
constexpr int kMobSkullMoon = 10;
constexpr int kMobSanguineMoon = 13;
constexpr int kMobFrogMoon = 17;
constexpr int kUntouched = 777;

// While alive, a spawn set gives one creature whose role names the set, so
// that a test sees which set was placed where.
class MarkedSpawnSets {
 public:
  MarkedSpawnSets() {
    SetSpawnMobSetForTests([](Random&, int, MobSpawnSet set) {
      MobSpawnRequest request;
      request.variant = static_cast<int>(set);
      request.mob = GetResourceID("mob/frog");
      return MobSpawnRequestList{request};
    });
  }
  ~MarkedSpawnSets() { SetSpawnMobSetForTests({}); }
  MarkedSpawnSets(const MarkedSpawnSets&) = delete;
  MarkedSpawnSets& operator=(const MarkedSpawnSets&) = delete;
};

TEST(Infestations, KindsHaveTheirNames) {
  EXPECT_EQ(InfestationTypeName(0), "None");
  EXPECT_EQ(InfestationTypeName(Infest::GreenSpiders), "Infestation GreenSpiders");
  EXPECT_EQ(InfestationTypeName(Infest::IceFlies), "Infestation Ice Flies");
  EXPECT_EQ(InfestationTypeName(Infest::Nameless), "Mob Nameless");
  EXPECT_EQ(InfestationTypeName(15), "Unknown(15)");
  EXPECT_EQ(InfestationTypeName(-2), "Unknown(-2)");
}

// The creatures and sizes of a swarm; first empty for the game's own bug,
// moth or grot (the allowed names).
struct SwarmRule {
  std::vector<std::string> first;
  std::string second;
  int least;
  int most;
};

const std::map<Infest, SwarmRule>& SwarmRules() {
  static const std::map<Infest, SwarmRule> rules = {
      {Infest::Grasshoppers, {{"mob/cricket"}, "", 10, 14}},
      {Infest::Frogs, {{"mob/frog"}, "", 6, 10}},
      {Infest::Bugs, {{"mob/bug_1", "mob/bug_2", "mob/bug_3", "mob/bug_4"}, "", 10, 14}},
      {Infest::Spiders, {{"mob/spider"}, "mob/spider_baby", 6, 10}},
      {Infest::GreenSpiders, {{"mob/spider_green"}, "", 4, 8}},
      {Infest::Moths, {{"mob/moth_dust", "mob/moth_orange"}, "", 10, 14}},
      {Infest::Grots, {{"mob/grot", "mob/grot_sewer"}, "", 8, 10}},
      {Infest::DarkMoths, {{"mob/moth_dark"}, "", 10, 14}},
      {Infest::Bats, {{"mob/bat"}, "", 4, 8}},
      {Infest::SpikySnails, {{"mob/snail_spiky"}, "mob/snail", 4, 8}},
      {Infest::IceFlies, {{"mob/butterfly_ice"}, "mob/snail", 10, 20}},
  };
  return rules;
}

std::set<RP> FirstPositions(RT type) {
  if (type == RT::ForestNew) return {RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave};
  if (type == RT::Mountain) return {RP::MountainSurface, RP::MountainLower, RP::MountainUpper};
  return {RP::Standard};
}

// Walks a region's challenge notes and the NPC groups and crates they added,
// in order, and checks each group against its kind. Kinds seen go into seen;
// the game's bug, moth and grot into gameMobs (one of each per game).
void CheckChallengeGroups(const Region& region, bool gentle, std::map<Infest, int>& seen,
                          std::map<Infest, std::set<ResourceID>>& gameMobs) {
  std::size_t npc = 0;
  std::size_t wo = 0;
  for (const std::string& note : region.stringList) {
    ASSERT_EQ(note.rfind("challenge: ", 0), 0u) << note;
    Infest kind = Infest::None;
    for (int k = 1; k <= 14; ++k) {
      if (note == "challenge: " + InfestationTypeName(k)) kind = static_cast<Infest>(k);
    }
    ASSERT_NE(kind, Infest::None) << note;
    ++seen[kind];

    ASSERT_LT(npc, region.npcs.size()) << note;
    const std::size_t base = npc;
    const RegionNPC& leader = region.npcs[base];
    EXPECT_TRUE(FirstPositions(region.type).count(leader.position)) << note << " at " << int(leader.position);
    EXPECT_EQ(leader.positionIndex, 0);
    std::size_t end = base + 1;
    while (end < region.npcs.size() && region.npcs[end].position == RP::NearNpc) {
      EXPECT_EQ(region.npcs[end].positionIndex, static_cast<int>(base)) << note;
      ++end;
    }
    const int n = static_cast<int>(end - base);
    npc = end;

    const auto rule = SwarmRules().find(kind);
    if (rule != SwarmRules().end()) {
      const SwarmRule& swarm = rule->second;
      EXPECT_GE(n, swarm.least) << note;
      EXPECT_LE(n, swarm.most) << note;
      const ResourceID first = leader.mob;
      EXPECT_TRUE(std::any_of(swarm.first.begin(), swarm.first.end(),
                              [&](const std::string& name) { return GetResourceID(name) == first; }))
          << note << ": " << GetResourceName(first);
      if (swarm.first.size() > 1) gameMobs[kind].insert(first);
      const ResourceID second = swarm.second.empty() ? first : GetResourceID(swarm.second);
      for (int k = 0; k < n; ++k) {
        const RegionNPC& creature = region.npcs[base + static_cast<std::size_t>(k)];
        EXPECT_EQ(creature.kind, 8);
        // A quarter lead (rounded down), the second kind makes up the rest.
        EXPECT_EQ(creature.mob, k < n / 4 ? first : second) << note << " record " << k << " of " << n;
      }
      continue;
    }

    if (kind == Infest::Explorers) {
      EXPECT_GE(n, 2);
      EXPECT_LE(n, 4);
    } else {
      EXPECT_GE(n, gentle ? 1 : 4) << note;
      EXPECT_LE(n, gentle ? 3 : 6) << note;
    }
    for (int k = 0; k < n; ++k) {
      const RegionNPC& person = region.npcs[base + static_cast<std::size_t>(k)];
      if (kind == Infest::AngryNPCs) {
        EXPECT_EQ(person.kind, 16);
        EXPECT_EQ(person.humanType, HumanType::AngryMob);
        EXPECT_EQ(person.mobType, 16);
        EXPECT_TRUE(std::set<int>({256, 257, 258, 32}).count(person.category)) << person.category;
        EXPECT_EQ(person.getName(), "angry mob");
        EXPECT_FALSE(person.extraFlag);
      } else if (kind == Infest::Explorers) {
        EXPECT_EQ(person.kind, 16);
        EXPECT_EQ(person.humanType, HumanType::Normal);
        EXPECT_EQ(person.mobType, 16);
        EXPECT_EQ(person.category, 316);
        EXPECT_EQ(person.getName(), "explorer");
        EXPECT_TRUE(person.extraFlag);
      } else {
        EXPECT_EQ(person.kind, 32);
        EXPECT_EQ(person.humanType, HumanType::Nameless);
        EXPECT_TRUE(person.fromPlan);
        EXPECT_TRUE(person.nameList);
        EXPECT_FALSE(person.hasName);
      }
    }
    if (kind != Infest::Explorers) continue;
    // The crates stand by the first explorer.
    const std::size_t firstCrate = wo;
    while (wo < region.wos.size() && region.wos[wo].positionIndex == static_cast<int>(base)) {
      EXPECT_EQ(region.wos[wo].wo, GetResourceID("wo/crates"));
      EXPECT_EQ(region.wos[wo].position, RP::NearNpc);
      EXPECT_EQ(region.wos[wo].attachment, 2);
      ++wo;
    }
    EXPECT_GE(wo - firstCrate, 2u);
    EXPECT_LE(wo - firstCrate, 5u);
  }
  EXPECT_EQ(npc, region.npcs.size()) << "records without a challenge";
  EXPECT_EQ(wo, region.wos.size()) << "crates without explorers";
}

struct ChallengeRegion {
  RT type;
  CRT custom = CRT::Unknown;
  int moon = 0;
};

TEST(Infestations, EveryChallengeAddsItsGroupAndNote) {
  const std::vector<ChallengeRegion> regions = {
      {RT::Town},
      {RT::ForestNew},
      {RT::Mountain},
      {RT::SolomonsHouse},
      {RT::SubStonecove},
      {RT::SubHive},
      {RT::SubCastle},
      {RT::SubRuins},
      {RT::SubCathedral},
      {RT::SubTomb},
      {RT::SubPyreCathedral},
      {RT::SubCaveCustom, CRT::RoomFoodCache},
      {RT::SubCaveCustom, CRT::CaveLake},
      {RT::SubCaveCustom, CRT::CaveGrotto},
      {RT::SubCaveCustom, CRT::RoomGallery},
      {RT::SubSurfaceCustom},
      {RT::SubSurfaceCustom, CRT::SurfaceWitchHut},
      {RT::ConnectorTunnel},
      {RT::ConnectorSurface},
      {RT::ConnectorCorridor},
      {RT::ConnectorTunnelSurface},
      {RT::Ember},
      {RT::Town, CRT::Unknown, kMobFrogMoon},
      {RT::ForestNew, CRT::Unknown, kMobFrogMoon},
      {RT::Mountain, CRT::Unknown, kMobFrogMoon},
  };
  std::vector<RT> types;
  for (const ChallengeRegion& region : regions) types.push_back(region.type);

  for (const int character : {0, 32}) {
    SCOPED_TRACE(character);
    std::map<Infest, int> seen;
    for (std::uint32_t number = 1; number <= 300; ++number) {
      PlanFixture f(types, PlannerSeed(number, GameMode::Test, character));
      for (std::size_t k = 0; k < regions.size(); ++k) {
        f.region(static_cast<int>(k)).attributes.customRegionType = regions[k].custom;
        f.region(static_cast<int>(k)).moonType = regions[k].moon;
      }
      f.planner.addInfestations();
      std::map<Infest, std::set<ResourceID>> gameMobs;
      for (std::size_t k = 0; k < regions.size(); ++k) {
        SCOPED_TRACE(RegionTypeToString(regions[k].type));
        CheckChallengeGroups(f.region(static_cast<int>(k)), character == 32, seen, gameMobs);
        if (testing::Test::HasFailure()) return;
      }
      for (const auto& [kind, mobs] : gameMobs) EXPECT_EQ(mobs.size(), 1u) << "one of each per game";
    }
    for (int k = 1; k <= 14; ++k) EXPECT_GT(seen[static_cast<Infest>(k)], 0) << InfestationTypeName(k);
  }
}

TEST(Infestations, FrogMoonsBringFrogsEvenToRespites) {
  // A frog-moon town, cove and protected connector; a castle lake (which
  // never draws frogs of its own) and an unprotected connector.
  const std::vector<RT> types = {RT::Town, RT::SubStonecove, RT::ConnectorSurface, RT::SubCaveCustom,
                                 RT::ConnectorSurface};
  std::map<int, std::set<int>> frogCounts;
  int otherChallenges = 0;
  for (std::uint32_t number = 1; number <= 300; ++number) {
    PlanFixture f(types, PlannerSeed(number));
    for (int k = 0; k < 3; ++k) f.region(k).moonType = kMobFrogMoon;
    f.region(3).attributes.customRegionType = CRT::CaveLake;
    f.planner.mCastleRegions.insert(3);
    f.planner.mRespiteRegions.insert(2);
    f.planner.addInfestations();
    for (int k = 0; k < 4; ++k) {
      const std::vector<std::string>& notes = f.region(k).stringList;
      frogCounts[k].insert(static_cast<int>(
          std::count(notes.begin(), notes.end(), "challenge: " + InfestationTypeName(Infest::Frogs))));
    }
    for (const std::string& note : f.region(2).stringList) EXPECT_EQ(note, "challenge: Infestation Frogs");
    otherChallenges += static_cast<int>(f.region(4).stringList.size());
  }
  EXPECT_EQ(frogCounts[0], (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(frogCounts[1], (std::set<int>{1, 2, 3}));
  EXPECT_EQ(frogCounts[2], (std::set<int>{1, 2, 3}));
  EXPECT_EQ(frogCounts[3], (std::set<int>{0})) << "a castle cave takes no challenge of its own";
  EXPECT_GT(otherChallenges, 0);
}

using Limits6 = std::vector<float>;

Limits6 AllLimits(float value) { return Limits6(6, value); }

// One region (after a town that draws first) given to assignMobSpawnSets over
// many seeds, every set and limit preset to kUntouched; what it can end with.
struct MobSetCase {
  const char* what;
  RT type;
  CRT custom = CRT::Unknown;
  int moon = 0;
  int character = 0;
  bool respite = false;
  int styleD = 1;
  bool start = false;
  // "common", "forest0".."forest4", "mountain0".."mountain5", "primary",
  // "secondary": the values each slot takes.
  std::map<std::string, std::set<int>> sets = {};
  std::set<Limits6> limits = {};  // empty: not checked
  // "set <code> @<position>" (a spawn set's creatures) or "<mob> @<position>":
  // how many of each a region gets.
  std::map<std::string, std::set<int>> npcs = {};
  // The mob-set slots not listed keep their values and no other NPCs come.
  bool othersUntouched = true;
};

std::string NpcLabel(const RegionNPC& npc) {
  const std::string at = " @" + std::to_string(static_cast<int>(npc.position));
  if (npc.role != 0) return "set " + std::to_string(npc.role) + at;
  return GetResourceName(npc.mob) + at;
}

std::vector<std::string> MobSetSlots() {
  std::vector<std::string> slots = {"common"};
  for (int k = 0; k < 5; ++k) slots.push_back("forest" + std::to_string(k));
  for (int k = 0; k < 6; ++k) slots.push_back("mountain" + std::to_string(k));
  return slots;
}

void CheckMobSetCase(const MobSetCase& c) {
  SCOPED_TRACE(c.what);
  MarkedSpawnSets marked;
  std::map<std::string, std::set<int>> sets;
  std::set<Limits6> limits;
  std::map<std::string, std::set<int>> npcs;
  for (std::uint32_t number = 1; number <= 400; ++number) {
    PlanFixture f({RT::Town, c.type}, PlannerSeed(number, GameMode::Test, c.character));
    Region& region = f.region(1);
    RegionAttributes& a = region.attributes;
    a.primaryMobSet = a.secondaryMobSet = a.commonMobSet = kUntouched;
    std::fill(std::begin(a.forestMobSets), std::end(a.forestMobSets), kUntouched);
    std::fill(std::begin(a.mountainMobSets), std::end(a.mountainMobSets), kUntouched);
    std::fill(std::begin(a.spawnCostLimits), std::end(a.spawnCostLimits), 9.0f);
    a.customRegionType = c.custom;
    a.styleD = c.styleD;
    region.moonType = c.moon;
    if (c.respite) f.planner.mRespiteRegions.insert(1);
    if (c.start) f.planner.mStartRegionIndex = 1;
    f.planner.assignMobSpawnSets();

    sets["common"].insert(a.commonMobSet);
    sets["primary"].insert(a.primaryMobSet);
    sets["secondary"].insert(a.secondaryMobSet);
    for (int k = 0; k < 5; ++k) sets["forest" + std::to_string(k)].insert(a.forestMobSets[k]);
    for (int k = 0; k < 6; ++k) sets["mountain" + std::to_string(k)].insert(a.mountainMobSets[k]);
    limits.insert(Limits6(std::begin(a.spawnCostLimits), std::end(a.spawnCostLimits)));
    std::map<std::string, int> counts;
    for (const auto& entry : c.npcs) counts[entry.first] = 0;
    for (const RegionNPC& npc : region.npcs) ++counts[NpcLabel(npc)];
    for (const auto& [label, n] : counts) npcs[label].insert(n);
  }
  for (const auto& [slot, expected] : c.sets) EXPECT_EQ(sets[slot], expected) << slot;
  if (c.othersUntouched) {
    for (const std::string& slot : MobSetSlots()) {
      if (c.sets.count(slot) == 0) {
        EXPECT_EQ(sets[slot], std::set<int>{kUntouched}) << slot;
      }
    }
  }
  if (!c.limits.empty()) {
    EXPECT_EQ(limits, c.limits);
  }
  if (c.othersUntouched || !c.npcs.empty()) {
    EXPECT_EQ(npcs, c.npcs);
  }
}

TEST(MobSets, EachRegionKindGetsItsSetsLimitsAndFixedCreatures) {
  const std::string wolf = "mob/hound_white_wolf @130";
  const std::string sentry = "mob/sentry @304";
  const std::string eye = "mob/flying_eye @304";
  const MobSetCase cases[] = {
      {.what = "Solomon's first house",
       .type = RT::SolomonsHouse,
       .custom = CRT::StartSolomonsHouse,
       .sets = {{"common", {1}}},
       .limits = {AllLimits(-1)},
       .npcs = {{"set 8240 @1", {0, 1, 2}}}},
      {.what = "another Solomon's house",
       .type = RT::SolomonsHouse,
       .sets = {{"common", {1}}},
       .limits = {AllLimits(-1)}},
      {.what = "town", .type = RT::Town, .sets = {{"common", {1, 4496}}}, .limits = {AllLimits(3)}},
      {.what = "forest",
       .type = RT::ForestNew,
       .sets = {{"forest0", {4096, 4097, 4098, 4102}},
                {"forest1", {4128, 4129}},
                {"forest2", {4112, 4113}},
                {"forest3", {4144, 4145, 4146}},
                {"forest4", {kUntouched, 8256}}},
       .limits = {AllLimits(-1)}},
      {.what = "sanguine forest",
       .type = RT::ForestNew,
       .moon = kMobSanguineMoon,
       .sets = {{"forest0", {4096, 4097, 4098, 4102}},
                {"forest1", {4146}},
                {"forest2", {4112, 4113}},
                {"forest3", {4146}},
                {"forest4", {kUntouched, 8256}}}},
      {.what = "mountain",
       .type = RT::Mountain,
       .sets = {{"mountain0", {1, 4576, 4577}},
                {"mountain1", {4596, 8257}},
                {"mountain2", {1, 4604, 8192}},
                {"mountain3", {1, 4194}}},
       .limits = {{2, 6, 10, 2, 2, 5}},
       .npcs = {{"set 4612 @137", {0, 1}}, {wolf, {1, 2, 3}}}},
      {.what = "sanguine mountain, gentle",
       .type = RT::Mountain,
       .moon = kMobSanguineMoon,
       .character = 32,
       .sets = {{"mountain0", {1, 4576, 4577}},
                {"mountain1", {4146}},
                {"mountain2", {1, 4604, 8192}},
                {"mountain3", {1, 4194}}},
       .npcs = {{"set 4612 @137", {0, 1}}, {wolf, {1}}}},
      {.what = "ember",
       .type = RT::Ember,
       .sets = {{"forest3", {4160}}},
       .limits = {{4, 6, 10, 3, 3, 5}},
       .npcs = {{"set 4160 @9", {1}}, {sentry, {2, 3}}, {eye, {3, 4, 5, 6, 7, 8}}}},
      {.what = "sanguine ember, gentle",
       .type = RT::Ember,
       .moon = kMobSanguineMoon,
       .character = 41,
       .sets = {{"forest3", {4146}}},
       .npcs = {{"set 4160 @9", {1}}, {sentry, {1}}, {eye, {2}}}},
      {.what = "cove",
       .type = RT::SubStonecove,
       .sets = {{"common", {1, 4408, 4409, 8256, 8257, 4194}}},
       .limits = {AllLimits(2), {2, 2, 3, 2, 2, 3}, {2, 2, 5, 2, 2, 5}}},
      {.what = "hive",
       .type = RT::SubHive,
       .sets = {{"common", {4192, 4193, 4194, 4195}}},
       .limits = {{3, 10, 10, 3, 3, 3}, {3, 15, 15, 3, 3, 3}}},
      {.what = "castle", .type = RT::SubCastle, .sets = {{"common", {1, 8209}}}, .limits = {AllLimits(3)}},
      {.what = "ruins",
       .type = RT::SubRuins,
       .sets = {{"common", {1, 4352, 4353}}},
       .limits = {AllLimits(1)},
       .npcs = {{"set 4354 @1", {0, 1}}}},
      {.what = "tomb",
       .type = RT::SubTomb,
       .sets = {{"common", {1, 4352, 4353}}},
       .limits = {AllLimits(1)},
       .npcs = {{"set 4354 @1", {0, 1}}}},
      {.what = "cave of the cave kinds",
       .type = RT::SubCaveCustom,
       .custom = CRT::CaveGrotto,
       .sets = {{"common", {1, 4408, 4409, 8256, 8257, 4194}}},
       .limits = {AllLimits(2), {2, 2, 3, 2, 2, 3}, {2, 2, 5, 2, 2, 5}}},
      {.what = "other custom cave",
       .type = RT::SubCaveCustom,
       .custom = CRT::RoomGallery,
       .sets = {{"common", {1, 258, 4352, 8209}}},
       .limits = {AllLimits(2)}},
      {.what = "wizard's house",
       .type = RT::SubCaveCustom,
       .custom = CRT::StartWizardHouse,
       .sets = {{"common", {8256}}},
       .limits = {AllLimits(2)}},
      {.what = "fish house", .type = RT::SubCaveCustom, .custom = CRT::StartFibb, .sets = {{"common", {8200}}}},
      {.what = "cathedral",
       .type = RT::SubCathedral,
       .sets = {{"common", {4376}}},
       .limits = {AllLimits(1)},
       .npcs = {{"set 64 @1", {1}}}},
      {.what = "pyre cathedral",
       .type = RT::SubPyreCathedral,
       .sets = {{"common", {4376}}},
       .limits = {AllLimits(1)},
       .npcs = {{"set 64 @1", {1}}}},
      {.what = "tunnel",
       .type = RT::ConnectorTunnel,
       .sets = {{"common", {1, 4408, 4409, 8256, 8257}}},
       .limits = {AllLimits(2), {4, 2, 10, 4, 2, 10}}},
      {.what = "sanguine tunnel",
       .type = RT::ConnectorTunnel,
       .moon = kMobSanguineMoon,
       .sets = {{"common", {4146}}},
       .limits = {AllLimits(2)}},
      {.what = "surface connector",
       .type = RT::ConnectorSurface,
       .sets = {{"common", {1, 4426, 4427}}},
       .limits = {AllLimits(3)},
       .npcs = {{"set 4428 @1", {0, 1}}}},
      {.what = "respite surface connector",
       .type = RT::ConnectorSurface,
       .respite = true,
       .sets = {{"common", {1, 4426, 4427}}},
       .limits = {AllLimits(3)}},
      {.what = "second test region", .type = RT::Test2, .limits = {{30, 30, 30, 10, 10, 10}}},
      {.what = "veil dungeon", .type = RT::SubVeilDungeon, .limits = {AllLimits(-1)}},
      {.what = "hive connector", .type = RT::ConnectorHive, .sets = {{"common", {1}}}, .limits = {AllLimits(-1)}},
      // Stand-ins: some of the time handled as another kind, else untouched.
      {.what = "custom surface",
       .type = RT::SubSurfaceCustom,
       .sets = {{"common", {kUntouched, 1, 4426, 4427}}},
       .limits = {AllLimits(9), AllLimits(3)},
       .npcs = {{"set 4428 @1", {0, 1}}}},
      {.what = "corridor",
       .type = RT::ConnectorCorridor,
       .sets = {{"common", {kUntouched, 1, 4352, 4353}}},
       .limits = {AllLimits(9), AllLimits(1)},
       .npcs = {{"set 4354 @1", {0, 1}}}},
      {.what = "tunnel to the surface",
       .type = RT::ConnectorTunnelSurface,
       .sets = {{"common", {kUntouched, 1, 4426, 4427, 4408, 4409, 8256, 8257}}},
       .limits = {AllLimits(9), AllLimits(3), AllLimits(2), {4, 2, 10, 4, 2, 10}},
       .npcs = {{"set 4428 @1", {0, 1}}}},
  };
  for (const MobSetCase& c : cases) CheckMobSetCase(c);
}

TEST(MobSets, PaleMoonsLowerTheThirdAndSixthLimits) {
  const MobSetCase cases[] = {
      {.what = "pale mountain",
       .type = RT::Mountain,
       .moon = kMobPaleMoon,
       .limits = {{2, 6, 8, 2, 2, 4}},
       .othersUntouched = false},
      {.what = "pale hive",
       .type = RT::SubHive,
       .moon = kMobPaleMoon,
       .limits = {{3, 10, 8, 3, 3, 2.4f}, {3, 15, 12, 3, 3, 2.4f}},
       .othersUntouched = false},
      {.what = "pale castle", .type = RT::SubCastle, .moon = kMobPaleMoon, .limits = {{3, 3, 2.4f, 3, 3, 2.4f}},
       .othersUntouched = false},
      {.what = "pale ruins", .type = RT::SubRuins, .moon = kMobPaleMoon, .limits = {{1, 1, 0.8f, 1, 1, 0.8f}},
       .othersUntouched = false},
      // The tomb shares the ruins' sets but not their pale-moon rule.
      {.what = "pale tomb", .type = RT::SubTomb, .moon = kMobPaleMoon, .limits = {AllLimits(1)},
       .othersUntouched = false},
      {.what = "pale fish house", .type = RT::SubCaveCustom, .custom = CRT::StartFibb, .moon = kMobPaleMoon,
       .limits = {{2, 2, 1, 2, 2, 1}}, .othersUntouched = false},
      {.what = "pale tunnel", .type = RT::ConnectorTunnel, .moon = kMobPaleMoon,
       .limits = {{2, 2, 1, 2, 2, 1}, {4, 2, 5, 4, 2, 5}}, .othersUntouched = false},
      {.what = "pale town", .type = RT::Town, .moon = kMobPaleMoon, .limits = {AllLimits(3)}, .othersUntouched = false},
      // Scaled as what it is handled as; an untouched one keeps its limits.
      {.what = "pale custom surface", .type = RT::SubSurfaceCustom, .moon = kMobPaleMoon,
       .limits = {AllLimits(9), {3, 3, 1.5f, 3, 3, 1.5f}}, .othersUntouched = false},
      {.what = "pale corridor", .type = RT::ConnectorCorridor, .moon = kMobPaleMoon,
       .limits = {AllLimits(9), {1, 1, 0.8f, 1, 1, 0.8f}}, .othersUntouched = false},
  };
  for (const MobSetCase& c : cases) CheckMobSetCase(c);
}

TEST(HumanSets, RegionsAwayFromSafetyGetTheirHumansByKind) {
  const std::set<int> humans = {16, 32, 48};
  const std::set<int> maybeHumans = {kUntouched, 16, 32, 48};
  const MobSetCase cases[] = {
      {.what = "forest",
       .type = RT::ForestNew,
       .sets = {{"primary", humans}, {"secondary", {kUntouched, 256, 257, 258, 259}}},
       .othersUntouched = false},
      {.what = "mountain",
       .type = RT::Mountain,
       .sets = {{"primary", humans}, {"secondary", {kUntouched, 256, 257, 258, 259}}},
       .othersUntouched = false},
      {.what = "ember",
       .type = RT::Ember,
       .sets = {{"primary", {kUntouched, 64}}, {"secondary", {kUntouched, 258, 259}}},
       .othersUntouched = false},
      {.what = "cathedral", .type = RT::SubCathedral, .sets = {{"primary", {64}}, {"secondary", {kUntouched}}},
       .othersUntouched = false},
      {.what = "pyre cathedral", .type = RT::SubPyreCathedral, .sets = {{"primary", {64}}}, .othersUntouched = false},
      {.what = "custom surface", .type = RT::SubSurfaceCustom,
       .sets = {{"primary", maybeHumans}, {"secondary", {kUntouched}}}, .othersUntouched = false},
      {.what = "tunnel", .type = RT::ConnectorTunnel, .sets = {{"primary", maybeHumans}}, .othersUntouched = false},
      {.what = "surface connector", .type = RT::ConnectorSurface, .sets = {{"primary", maybeHumans}},
       .othersUntouched = false},
      {.what = "tunnel without style", .type = RT::ConnectorTunnel, .styleD = 0, .sets = {{"primary", {kUntouched}}},
       .othersUntouched = false},
      {.what = "town", .type = RT::Town, .sets = {{"primary", {kUntouched}}, {"secondary", {kUntouched}}},
       .othersUntouched = false},
      // Safe places get none.
      {.what = "start forest", .type = RT::ForestNew, .start = true, .sets = {{"primary", {1}}, {"secondary", {1}}},
       .othersUntouched = false},
      {.what = "Solomon's house", .type = RT::SolomonsHouse, .sets = {{"primary", {1}}, {"secondary", {1}}},
       .othersUntouched = false},
      {.what = "respite forest", .type = RT::ForestNew, .respite = true,
       .sets = {{"primary", {1}}, {"secondary", {1}}}, .othersUntouched = false},
      // Characters of their own.
      {.what = "forest of the crusader", .type = RT::ForestNew, .character = 260,
       .sets = {{"primary", {16, 32, 48, 70}}}, .othersUntouched = false},
      {.what = "forest of 261", .type = RT::ForestNew, .character = 261, .sets = {{"primary", {16, 32, 48, 70}}},
       .othersUntouched = false},
      {.what = "sanguine forest of 300", .type = RT::ForestNew, .moon = kMobSanguineMoon, .character = 300,
       .sets = {{"primary", {261}}}, .othersUntouched = false},
      {.what = "sanguine ember of 300", .type = RT::Ember, .moon = kMobSanguineMoon, .character = 300,
       .sets = {{"primary", {261}}}, .othersUntouched = false},
      {.what = "sanguine custom surface of 300", .type = RT::SubSurfaceCustom, .moon = kMobSanguineMoon,
       .character = 300, .sets = {{"primary", maybeHumans}}, .othersUntouched = false},
      {.what = "sanguine forest of another", .type = RT::ForestNew, .moon = kMobSanguineMoon,
       .sets = {{"primary", humans}}, .othersUntouched = false},
  };
  for (const MobSetCase& c : cases) CheckMobSetCase(c);
}

bool RepeatsWithin(const std::vector<int>& sets, std::size_t period) {
  for (std::size_t k = period; k < sets.size(); ++k) {
    if (sets[k] != sets[k - period]) return false;
  }
  return true;
}

// The shortest period (1 to 3) the sets repeat with; 0 for none.
std::size_t HumanPeriod(const std::vector<int>& sets) {
  for (std::size_t period = 1; period <= 3; ++period) {
    if (RepeatsWithin(sets, period)) return period;
  }
  return 0;
}

TEST(HumanSets, AreDealtOutInTurnAndSkullMoonsTakeSkeletonsOutOfTurn) {
  // The start town, three forests, a skull-moon forest, then five forests.
  std::vector<RT> types(10, RT::ForestNew);
  types[0] = RT::Town;
  constexpr int kSkull = 4;
  std::set<std::size_t> periods;
  int skullOutOfTurn = 0;
  for (std::uint32_t number = 1; number <= 300; ++number) {
    MarkedSpawnSets marked;
    PlanFixture f(types, PlannerSeed(number));
    f.region(kSkull).moonType = kMobSkullMoon;
    f.planner.assignMobSpawnSets();
    std::vector<int> sets;
    for (int k = 1; k < 10; ++k) {
      if (k != kSkull) sets.push_back(f.region(k).attributes.primaryMobSet);
    }
    const int skull = f.region(kSkull).attributes.primaryMobSet;
    const bool skeletonsDealt = std::count(sets.begin(), sets.end(), 48) != 0;
    if (skull == 48 && !skeletonsDealt) {
      // The skull moon's skeletons leave the turn to the next forest.
      ++skullOutOfTurn;
    } else if (skull != 48) {
      sets.insert(sets.begin() + (kSkull - 1), skull);
    } else {
      continue;  // skeletons are dealt too: either way fits
    }
    const std::size_t period = HumanPeriod(sets);
    ASSERT_NE(period, 0u) << number;
    periods.insert(period);
    for (const int set : sets) EXPECT_TRUE(set == 16 || set == 32 || set == 48) << set;
  }
  EXPECT_EQ(periods, (std::set<std::size_t>{1, 2, 3}));
  EXPECT_GT(skullOutOfTurn, 0);
}

TEST(MobSets, FreeplayRegionsGetTheirSetsToo) {
  std::vector<Region> regions(4);
  const RT types[] = {RT::Town, RT::Mountain, RT::ForestNew, RT::FreebuildEmpty};
  for (int k = 0; k < 4; ++k) {
    regions[static_cast<std::size_t>(k)].i = k;
    regions[static_cast<std::size_t>(k)].type = types[k];
    regions[static_cast<std::size_t>(k)].seed = 100u + static_cast<std::uint32_t>(k);
  }
  MarkedSpawnSets marked;
  std::vector<Region> again;
  for (const Region& region : regions) {
    Region copy;
    copy.i = region.i;
    copy.type = region.type;
    copy.seed = region.seed;
    again.push_back(std::move(copy));
  }
  PlanFreeplay(regions, PlannerSeed(8, GameMode::Freeplay));
  PlanFreeplay(again, PlannerSeed(8, GameMode::Freeplay));
  ASSERT_EQ(regions.size(), 4u);
  EXPECT_EQ(Limits6(std::begin(regions[0].attributes.spawnCostLimits), std::end(regions[0].attributes.spawnCostLimits)),
            AllLimits(3));
  EXPECT_EQ(Limits6(std::begin(regions[1].attributes.spawnCostLimits), std::end(regions[1].attributes.spawnCostLimits)),
            (Limits6{2, 6, 10, 2, 2, 5}));
  EXPECT_FALSE(regions[1].npcs.empty()) << "wolves";
  EXPECT_NE(regions[2].attributes.forestMobSets[0], 1);
  // No doors join hand-made regions: only the start (the first) is safe.
  EXPECT_EQ(regions[0].attributes.primaryMobSet, 1);
  EXPECT_TRUE(std::set<int>({16, 32, 48}).count(regions[1].attributes.primaryMobSet));
  EXPECT_TRUE(std::set<int>({16, 32, 48}).count(regions[2].attributes.primaryMobSet));
  for (std::size_t k = 0; k < regions.size(); ++k) {
    EXPECT_EQ(regions[k].attributes, again[k].attributes);
    EXPECT_EQ(regions[k].npcs.size(), again[k].npcs.size());
  }
}

}  // namespace
}  // namespace tq::test
