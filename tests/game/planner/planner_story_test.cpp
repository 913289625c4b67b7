#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "renderer/support/fatal.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq::test {
namespace {

using RT = RegionType;
using RP = RegionPosition;
using HT = HumanType;
using CRT = CustomRegionType;

constexpr int kStorySeeds = 60;

// Joins two regions both ways: a door feature in a situation of each (what
// the region queries read) and a region door of each (what the door guards
// read), each appended to its region's doors.
void StoryLink(PlanFixture& f, int a, int b, const char* woA = "wo/door_internal", RP positionA = RP::Standard,
               const char* woB = "wo/door_internal") {
  f.add(a, {DoorTo(b, 0)});
  f.add(b, {DoorTo(a, 0)});
  RegionDoor there;
  there.toRegion = b;
  there.wo = GetResourceID(woA);
  there.position = positionA;
  f.region(a).doors.push_back(there);
  RegionDoor back;
  back.toRegion = a;
  back.wo = GetResourceID(woB);
  f.region(b).doors.push_back(back);
}

// Runs the pass over a fresh fixture for each of the seeds.
void ForStorySeeds(const std::vector<RT>& types, int character, const std::function<void(PlanFixture&)>& build,
                   const std::function<void(PlanFixture&)>& check) {
  for (int seed = 1; seed <= kStorySeeds; ++seed) {
    SCOPED_TRACE(seed);
    PlanFixture f(types, PlannerSeed(static_cast<std::uint32_t>(seed), GameMode::Test, character));
    build(f);
    f.planner.addStoryNPCs();
    check(f);
  }
}

std::vector<const RegionNPC*> StoryNPCsWith(const Region& region, const std::function<bool(const RegionNPC&)>& take) {
  std::vector<const RegionNPC*> out;
  for (const RegionNPC& npc : region.npcs) {
    if (take(npc)) out.push_back(&npc);
  }
  return out;
}

bool IsMob(const RegionNPC& npc, const char* mob) { return npc.kind == 8 && npc.mob == GetResourceID(mob); }

bool IsTownGuard(const RegionNPC& npc) { return npc.role == 9; }

TEST(StoryNPCs, SolomonsHousesByTheirCustomType) {
  const std::set<std::string> snailNames = {"Puppet", "Franc",    "Rogor", "Suzann", "Moebius",
                                            "Flint",  "Terrence", "Tim",   "Murph",  "Shrew"};
  struct Case {
    CRT house;
    const char* what;
  };
  for (const Case c : {Case{CRT::StartSolomonsHouse, "abode"}, Case{CRT::StartTemple, "temple"},
                       Case{CRT::StartGrove, "grove"}, Case{CRT::StartCrashSite, "nothing"},
                       Case{CRT::StartWerewolfDen, "nothing"}, Case{CRT::StartContractHouse, "nothing"},
                       Case{CRT::StartFibb, "abode"}}) {
    SCOPED_TRACE(c.what);
    std::set<int> snailCounts;
    ForStorySeeds(
        {RT::SolomonsHouse, RT::ForestNew, RT::Town, RT::Mountain, RT::Ember}, 0,
        [&c](PlanFixture& f) { f.region(0).attributes.customRegionType = c.house; },
        [&](PlanFixture& f) {
          const Region& house = f.region(0);
          const std::string what = c.what;
          if (what == "nothing") {
            EXPECT_TRUE(house.npcs.empty());
            EXPECT_TRUE(house.wos.empty());
            return;
          }
          if (what == "grove") {
            ASSERT_GE(house.npcs.size(), 1u);
            ASSERT_LE(house.npcs.size(), 3u);
            for (const RegionNPC& npc : house.npcs) EXPECT_TRUE(IsMob(npc, "mob/lantern"));
            return;
          }
          if (what == "temple") {
            ASSERT_EQ(house.wos.size(), 1u);
            EXPECT_EQ(house.wos[0].wo, GetResourceID("wo/toolbench_crusader"));
            EXPECT_EQ(house.wos[0].recipeList, RL_TOOLBENCH_HOLY);
            EXPECT_EQ(house.wos[0].position, RP::NearFeatureSpawn);
            EXPECT_LE(house.npcs.size(), 2u);
            for (const RegionNPC& npc : house.npcs) {
              EXPECT_EQ(npc.kind, 16);
              EXPECT_EQ(npc.category, 2);
              EXPECT_TRUE(npc.humanType == HT::IronKnightMedium || npc.humanType == HT::IronKnightStrong);
              EXPECT_EQ(npc.position, RP::NearFeatureSpawn);
            }
            return;
          }
          // Slugs, then Solomon, then his snails, the first half at his side.
          const auto solomon = std::find_if(house.npcs.begin(), house.npcs.end(),
                                            [](const RegionNPC& npc) { return IsMob(npc, "mob/solomon"); });
          ASSERT_NE(solomon, house.npcs.end());
          const int s = static_cast<int>(solomon - house.npcs.begin());
          EXPECT_TRUE(s == 1 || s == 2) << s;
          for (int k = 0; k < s; ++k) EXPECT_TRUE(IsMob(house.npcs[static_cast<std::size_t>(k)], "mob/stone_slug"));
          EXPECT_EQ(solomon->role, 8);
          EXPECT_EQ(solomon->getName(), "Solomon");
          EXPECT_EQ(solomon->position, RP::SolomonSpawn);
          const int snails = static_cast<int>(house.npcs.size()) - s - 1;
          snailCounts.insert(snails);
          for (int k = 0; k < snails; ++k) {
            const RegionNPC& snail = house.npcs[static_cast<std::size_t>(s + 1 + k)];
            EXPECT_TRUE(IsMob(snail, "mob/snail") || IsMob(snail, "mob/stone_slug_wizard"));
            EXPECT_EQ(snailNames.count(snail.getName()), 1u) << snail.getName();
            if (k < snails / 2) {
              EXPECT_EQ(snail.position, RP::NearNpc);
              EXPECT_EQ(snail.positionIndex, s);
            } else {
              EXPECT_EQ(snail.position, RP::Standard);
            }
          }
        });
    if (std::string(c.what) == "abode") {
      EXPECT_EQ(*snailCounts.begin(), 1);
      EXPECT_GE(*snailCounts.rbegin(), 4) << "the larger families come too";
      EXPECT_LE(*snailCounts.rbegin(), 6);
    }
  }
}

// A town, a forest whose signpost leads into it, and a mountain whose gate
// faces the town (a town's own signpost to the mountain gets no knight).
std::vector<RT> GuardedTownTypes() { return {RT::Town, RT::ForestNew, RT::Mountain}; }

void BuildGuardedTown(PlanFixture& f) {
  StoryLink(f, 1, 0, "wo/signpost");
  StoryLink(f, 0, 2, "wo/signpost");
}

void ExpectTownGuards(PlanFixture& f, bool hostile, bool wanderersAlways) {
  const Region& town = f.region(0);
  const std::vector<const RegionNPC*> guards = StoryNPCsWith(town, IsTownGuard);
  const std::vector<const RegionNPC*> atTheDoor = StoryNPCsWith(f.region(1), IsTownGuard);
  if (guards.empty()) {
    EXPECT_TRUE(atTheDoor.empty()) << "the door guards come with the town's";
    return;
  }
  ASSERT_EQ(atTheDoor.size(), 1u);
  EXPECT_EQ(atTheDoor[0]->position, RP::NearDoor);
  EXPECT_EQ(atTheDoor[0]->positionIndex, 0);
  std::vector<const RegionNPC*> all = guards;
  all.push_back(atTheDoor[0]);
  int wanderers = 0;
  for (const RegionNPC* guard : all) {
    EXPECT_EQ(guard->kind, 16);
    EXPECT_EQ(guard->mobType, 16);
    EXPECT_TRUE(guard->fromPlan);
    EXPECT_EQ(guard->getName(), "town guard");
    EXPECT_EQ(guard->humanType, all[0]->humanType) << "one guard type a game";
    EXPECT_TRUE(guard->humanType == HT::TownGuard || guard->humanType == HT::IronKnightMedium ||
                guard->humanType == HT::SilverKnightMedium);
    EXPECT_EQ(guard->extraFlag, !hostile);
    const bool wanders = guard->position == RP::Standard;
    wanderers += wanders ? 1 : 0;
    EXPECT_EQ(guard->guard, hostile && !wanders ? 1 : 0);
  }
  EXPECT_EQ(guards[0]->position, RP::SignLeft);
  EXPECT_EQ(guards[1]->position, RP::SignRight);
  if (wanderersAlways) {
    EXPECT_GE(wanderers, 2);
    EXPECT_LE(wanderers, 4);
  }
}

TEST(StoryNPCs, TownGuardsTurnOnOutlawsOnly) {
  struct Case {
    int character;
    bool hostile;
  };
  // Without a roster only the outlaws are known enemies of towns.
  for (const Case c : {Case{0, false}, Case{40, false}, Case{268, true}, Case{269, true}, Case{300, false}}) {
    SCOPED_TRACE(c.character);
    int townsWithGuards = 0;
    ForStorySeeds(GuardedTownTypes(), c.character, BuildGuardedTown, [&](PlanFixture& f) {
      ExpectTownGuards(f, c.hostile, c.character == 300);
      townsWithGuards += StoryNPCsWith(f.region(0), IsTownGuard).empty() ? 0 : 1;
    });
    EXPECT_GT(townsWithGuards, kStorySeeds * 3 / 4);
    EXPECT_LT(townsWithGuards, kStorySeeds) << "some towns go unguarded";
  }
}

class StoryWithRoster : public CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    LogCapture quiet;  // no portraits without a package
    gCore->characterManager->load();
  }
};

TEST_F(StoryWithRoster, TownGuardsAreHostileToMonstrousCharacters) {
  struct Case {
    int character;
    bool hostile;
  };
  // Tovrin, the lemon and the amphibian are monstrous but welcome; an unknown
  // id plays as the roster's first character, a human.
  for (const Case c : {Case{40, false}, Case{300, true}, Case{264, true}, Case{268, true}, Case{0, false},
                       Case{2, false}, Case{16, false}, Case{999, false}}) {
    SCOPED_TRACE(c.character);
    ForStorySeeds(GuardedTownTypes(), c.character, BuildGuardedTown,
                  [&](PlanFixture& f) { ExpectTownGuards(f, c.hostile, c.character == 300); });
  }
}

TEST(StoryNPCs, TheCastleKingCarriesTheOutlawsContract) {
  struct Case {
    int character;
    bool goal;
    std::size_t knights;
    bool proof;
  };
  for (const Case c : {Case{0, true, 2, false}, Case{268, true, 2, true}, Case{269, true, 2, true},
                       Case{268, false, 3, false}, Case{40, true, 1, false}, Case{40, false, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.character << (c.goal ? " goal" : ""));
    ForStorySeeds(
        {RT::SubCastle}, c.character,
        [&c](PlanFixture& f) {
          f.planner.mKingType = static_cast<int>(HT::JadeKing);
          if (c.goal) f.planner.mGoalRegions = {0};
        },
        [&c](PlanFixture& f) {
          const Region& castle = f.region(0);
          std::size_t first = 0;
          if (c.goal) {
            ASSERT_FALSE(castle.npcs.empty());
            const RegionNPC& king = castle.npcs[0];
            EXPECT_EQ(king.humanType, HT::JadeKing);
            EXPECT_EQ(king.role, 16);
            EXPECT_EQ(king.position, RP::CastleKing);
            EXPECT_EQ(king.equipment[0], c.proof ? GetResourceID("item/contract_proof") : ResourceID());
            first = 1;
          }
          ASSERT_EQ(castle.npcs.size(), first + c.knights);
          for (std::size_t k = first; k < castle.npcs.size(); ++k) {
            const RegionNPC& knight = castle.npcs[k];
            EXPECT_TRUE(knight.humanType == HT::JadeKnightWeak || knight.humanType == HT::JadeKnightMedium);
            EXPECT_EQ(knight.position, k == first ? RP::NearDoor : RP::NearFeatureSpawn);
            EXPECT_EQ(knight.guard, k == first ? 2 : 0);
          }
        });
  }
}

TEST(StoryNPCs, TheTombKingsSarcophagusIsASpecialChest) {
  const std::set<std::string> kings = {"Boney", "Skellington", "Charles", "Potato", "Skeletom"};
  ForStorySeeds(
      {RT::Town, RT::SubTomb}, 0,
      [](PlanFixture& f) {
        Region& tomb = f.region(1);
        tomb.wos.resize(2);  // already planned objects
        tomb.features.resize(3);
      },
      [&kings](PlanFixture& f) {
        const Region& tomb = f.region(1);
        ASSERT_EQ(tomb.features.size(), 4u);
        EXPECT_EQ(tomb.features[3].type, 321);
        ASSERT_EQ(tomb.wos.size(), 3u);
        const RegionWO& sarcophagus = tomb.wos[2];
        EXPECT_EQ(sarcophagus.wo, GetResourceID("wo/golden_sarcophagus"));
        EXPECT_EQ(sarcophagus.position, RP::NearFeature);
        EXPECT_EQ(sarcophagus.positionIndex, 3);
        EXPECT_EQ(f.planner.mSpecialChests, (std::vector<std::pair<int, int>>{{1, 2}}));
        EXPECT_EQ(tomb.stringList, (std::vector<std::string>{"Special chest: 2"}));

        ASSERT_GE(tomb.npcs.size(), 2u);
        const RegionNPC& king = tomb.npcs[0];
        EXPECT_EQ(king.humanType, HT::SkeletonKing);
        EXPECT_EQ(king.position, RP::NearFeature);
        EXPECT_EQ(king.positionIndex, 3);
        EXPECT_EQ(kings.count(king.getName()), 1u);
        EXPECT_EQ(sarcophagus.getName(), king.getName() + "'s sarcophagus");
        EXPECT_LE(tomb.npcs.size(), 4u);
        for (std::size_t k = 1; k < tomb.npcs.size(); ++k) {
          EXPECT_EQ(tomb.npcs[k].position, RP::TombAntechamber);
          EXPECT_EQ(tomb.npcs[k].getName(), "skeleton guard");
        }
        EXPECT_TRUE(tomb.respawnOutside);
      });
}

TEST(StoryNPCs, DeadEndsKeepTheirChestOnTheFarSide) {
  struct Case {
    RT type;
    RP door;
    RP chest;
  };
  for (const Case c : {Case{RT::ConnectorTunnel, RP::TunnelLeft, RP::TunnelRight},
                       Case{RT::ConnectorTunnel, RP::TunnelRight, RP::TunnelLeft},
                       Case{RT::ConnectorCorridor, RP::Standard, RP::TunnelLeft},
                       Case{RT::SubCaveCustom, RP::Standard, RP::NearFeatureWo}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    int chests = 0;
    ForStorySeeds(
        {RT::Town, RT::ForestNew, c.type}, 0,
        [&c](PlanFixture& f) {
          StoryLink(f, 1, 0);
          StoryLink(f, 2, 1, "wo/door_internal", c.door);
        },
        [&](PlanFixture& f) {
          const Region& end = f.region(2);
          ASSERT_LE(end.wos.size(), 1u);
          if (end.wos.empty()) return;
          ++chests;
          EXPECT_EQ(end.wos[0].wo, GetResourceID("wo/chest_iron"));
          EXPECT_EQ(end.wos[0].position, c.chest);
          EXPECT_EQ(f.planner.mSpecialChests, (std::vector<std::pair<int, int>>{{2, 0}}));
          EXPECT_EQ(end.stringList, (std::vector<std::string>{"Special chest: 0"}));
          // Whoever guards it stands by it.
          for (const RegionNPC& npc : end.npcs) {
            if (npc.position == RP::NearWo) {
              EXPECT_EQ(npc.positionIndex, 0);
            }
          }
        });
    EXPECT_GT(chests, kStorySeeds / 2);
    EXPECT_LT(chests, kStorySeeds);
  }

  // A way through, or a custom cave at the start, holds no chest.
  for (const RT type : {RT::ConnectorTunnel, RT::SubCaveCustom}) {
    ForStorySeeds(
        {RT::Town, RT::ForestNew, type}, 0,
        [type](PlanFixture& f) {
          StoryLink(f, 1, 0);
          StoryLink(f, 2, 1);
          if (type == RT::ConnectorTunnel) {
            StoryLink(f, 2, 0);
          } else {
            f.planner.mStartRegionIndex = 2;
          }
        },
        [](PlanFixture& f) {
          EXPECT_TRUE(f.region(2).wos.empty());
          EXPECT_TRUE(f.planner.mSpecialChests.empty());
        });
  }
}

TEST(StoryNPCs, SolomonsGuideWaitsInTheBlockedTunnelAtHisDoor) {
  struct Case {
    int planLevel;
    std::uint16_t block;
    bool guide;
  };
  for (const Case c : {Case{0, 214, true}, Case{15, 214, true}, Case{16, 214, false}, Case{0, 35, false}}) {
    SCOPED_TRACE(testing::Message() << c.planLevel << " " << c.block);
    for (int seed = 1; seed <= 10; ++seed) {
      GameSeed gameSeed = PlannerSeed(static_cast<std::uint32_t>(seed));
      gameSeed.planLevel = static_cast<std::uint8_t>(c.planLevel);
      PlanFixture f({RT::Town, RT::ConnectorTunnel, RT::SolomonsHouse}, gameSeed);
      f.region(2).attributes.customRegionType = CRT::StartCrashSite;
      StoryLink(f, 1, 0);
      StoryLink(f, 1, 2);
      RegionFeature rock;
      rock.type = 24;
      rock.block = c.block;
      f.region(1).features.push_back(rock);
      f.planner.addStoryNPCs();
      const std::vector<const RegionNPC*> guides =
          StoryNPCsWith(f.region(1), [](const RegionNPC& npc) { return npc.role == 10; });
      ASSERT_EQ(guides.size(), c.guide ? 1u : 0u);
      if (!c.guide) continue;
      EXPECT_EQ(guides[0]->kind, 16);
      EXPECT_EQ(guides[0]->mobType, 16);
      EXPECT_EQ(guides[0]->category, 2);
      EXPECT_EQ(guides[0]->position, RP::NearDoor);
      EXPECT_EQ(guides[0]->positionIndex, 1) << "the door into the house";
    }
  }
}

// The abode, the forest, a path, the town, a tunnel, the mountain, the
// volcano: the forest's route to the town crosses the path, its route to the
// mountain only the tunnel.
std::vector<RT> PetTypes() {
  return {RT::SolomonsHouse, RT::ForestNew, RT::ConnectorSurface, RT::Town,
          RT::ConnectorTunnel, RT::Mountain,  RT::Ember};
}

void BuildPetRoads(PlanFixture& f) {
  StoryLink(f, 0, 1);
  StoryLink(f, 1, 2);
  StoryLink(f, 2, 3);
  StoryLink(f, 1, 4);
  StoryLink(f, 4, 5);
  StoryLink(f, 5, 6);
}

TEST(StoryNPCs, SolomonsPetsWaitAlongTheRoads) {
  struct Pet {
    const char* mob;
    int role;
    int region;
  };
  for (const CRT house : {CRT::StartSolomonsHouse, CRT::StartTemple}) {
    const bool pets = house == CRT::StartSolomonsHouse;
    ForStorySeeds(
        PetTypes(), 0,
        [house](PlanFixture& f) {
          BuildPetRoads(f);
          f.region(0).attributes.customRegionType = house;
        },
        [pets](PlanFixture& f) {
          for (const Pet pet :
               {Pet{"mob/solomon_bumpy", 11, 2}, Pet{"mob/solomon_cone", 12, 1}, Pet{"mob/solomon_spiky", 13, 5}}) {
            SCOPED_TRACE(pet.mob);
            for (int r = 0; r < 7; ++r) {
              const std::vector<const RegionNPC*> found =
                  StoryNPCsWith(f.region(r), [&pet](const RegionNPC& npc) { return IsMob(npc, pet.mob); });
              ASSERT_EQ(found.size(), pets && r == pet.region ? 1u : 0u) << r;
              if (!found.empty()) {
                EXPECT_EQ(found[0]->role, pet.role);
              }
            }
          }
        });
  }
}

TEST(StoryNPCs, SolomonsPetsNeedEveryRegionOfTheirRoads) {
  struct Case {
    RT missing;
    const char* text;
  };
  for (const Case c : {Case{RT::ForestNew, "Check failed: (forestIt != mRegions.end()): "},
                       Case{RT::Town, "Check failed: (townIt != mRegions.end()): "},
                       Case{RT::Mountain, "Check failed: (mountainIt != mRegions.end()): "},
                       Case{RT::Ember, "Check failed: (volcanoIt != mRegions.end()): "}}) {
    std::vector<RT> types = PetTypes();
    std::replace(types.begin(), types.end(), c.missing, RT::SubRoom);
    PlanFixture f(types);
    BuildPetRoads(f);
    f.region(0).attributes.customRegionType = CRT::StartSolomonsHouse;
    TQ_EXPECT_FATAL(f.planner.addStoryNPCs(), c.text);
  }
}

TEST(StoryNPCs, RespiteRegionsAreLeftAlone) {
  // A town (so that its signposts get guards), a mountain gate, a castle
  // door and a skull moon: the respite gets none of them, its twin does.
  const std::vector<RT> types = {RT::Town, RT::ConnectorSurface, RT::ConnectorSurface, RT::Mountain, RT::SubCastle};
  int twinNPCs = 0;
  ForStorySeeds(
      types, 0,
      [](PlanFixture& f) {
        for (const int r : {1, 2}) {
          StoryLink(f, r, 0, "wo/signpost");
          StoryLink(f, r, 3, "wo/signpost");
          StoryLink(f, r, 4);
          f.region(r).moonType = 10;
        }
        f.planner.mRespiteRegions = {1};
      },
      [&twinNPCs](PlanFixture& f) {
        EXPECT_TRUE(f.region(1).npcs.empty());
        EXPECT_TRUE(f.region(1).wos.empty());
        EXPECT_TRUE(f.region(1).stringList.empty());
        twinNPCs += static_cast<int>(f.region(2).npcs.size());
      });
  EXPECT_GT(twinNPCs, 3 * kStorySeeds);
}

TEST(StoryNPCs, SkullMoonSkeletonsGrowWithTheDistanceFromSafety) {
  // A row from the start: beaches on the surface, a room at the far end.
  struct Row {
    int region;
    HT skeleton;
    int fewest, most;
  };
  const std::vector<RT> types = {RT::Beach, RT::Beach, RT::Beach, RT::Beach, RT::Beach, RT::Beach, RT::SubRoom};
  ForStorySeeds(
      types, 0,
      [](PlanFixture& f) {
        for (int r = 0; r + 1 < 7; ++r) StoryLink(f, r, r + 1);
        for (int r = 0; r < 7; ++r) f.region(r).moonType = 10;
      },
      [](PlanFixture& f) {
        for (const Row row : {Row{0, HT::CursedSkeletonWeak, 1, 2}, Row{2, HT::CursedSkeletonWeak, 1, 2},
                              Row{3, HT::CursedSkeletonWeak, 2, 4}, Row{4, HT::CursedSkeletonWeak, 2, 4},
                              Row{5, HT::CursedSkeletonMedium, 3, 5}, Row{6, HT::CursedSkeletonWeak, 2, 4}}) {
          const Region& region = f.region(row.region);
          SCOPED_TRACE(row.region);
          EXPECT_GE(static_cast<int>(region.npcs.size()), row.fewest);
          EXPECT_LE(static_cast<int>(region.npcs.size()), row.most);
          for (const RegionNPC& npc : region.npcs) EXPECT_EQ(npc.humanType, row.skeleton);
        }
      });
}

TEST(StoryNPCs, TheCrusadersMeetWerewolvesAtRuinsAndChests) {
  const std::set<HT> others = {HT::IronKnightMedium, HT::PrimalSavageMedium, HT::FireDemonMedium, HT::MossKnight,
                               HT::Hunter,           HT::Princess,           HT::SilverKnightMedium, HT::Zombie};
  for (const int character : {0, 260, 261}) {
    SCOPED_TRACE(character);
    int keepers = 0;
    ForStorySeeds(
        {RT::Town, RT::ForestNew, RT::SubRuins}, character,
        [](PlanFixture& f) {
          StoryLink(f, 1, 0);
          StoryLink(f, 2, 1);
          for (int n = 0; n < 3; ++n) {
            RegionFeature ruins;
            ruins.type = n == 1 ? 20 : 66;
            f.region(1).features.push_back(ruins);
          }
        },
        [&](PlanFixture& f) {
          for (const int r : {1, 2}) {
            for (const RegionNPC& npc : f.region(r).npcs) {
              if (npc.kind != 32 || npc.guard != 1) continue;  // spawn-set parties aside
              ++keepers;
              if (character == 0) {
                EXPECT_EQ(others.count(npc.humanType), 1u) << static_cast<int>(npc.humanType);
              } else {
                EXPECT_EQ(npc.humanType, HT::Werewolf);
              }
              if (r == 1) {
                EXPECT_EQ(npc.position, RP::NearFeatureDoor);
                EXPECT_TRUE(npc.positionIndex == 0 || npc.positionIndex == 2) << "at the ruins' doors";
              } else {
                EXPECT_EQ(npc.position, RP::NearWo);
              }
            }
          }
        });
    EXPECT_GT(keepers, kStorySeeds / 2);
  }
}

TEST(StoryNPCs, MountainKnightsServeTheRulingKing) {
  struct Case {
    int king;
    int moon;
    std::set<HT> knights;
    int fewest, most;  // of the castle's
  };
  const std::vector<Case> cases = {
      {static_cast<int>(HT::IronKing), 0, {HT::IronKnightWeak, HT::IronKnightMedium, HT::IronKnightStrong}, 4, 6},
      {static_cast<int>(HT::JadeKing), 0, {HT::JadeKnightWeak, HT::JadeKnightMedium}, 4, 6},
      {static_cast<int>(HT::SilverKing), 9, {HT::SilverKnightWeak, HT::SilverKnightMedium}, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.king);
    ForStorySeeds(
        {RT::Mountain}, 0,
        [&c](PlanFixture& f) {
          f.planner.mKingType = c.king;
          f.region(0).moonType = c.moon;
        },
        [&c](PlanFixture& f) {
          std::vector<const RegionNPC*> castle =
              StoryNPCsWith(f.region(0), [](const RegionNPC& npc) { return npc.position == RP::MountainCastle; });
          const int k = static_cast<int>(castle.size());
          EXPECT_GE(k, c.fewest);
          EXPECT_LE(k, c.most);
          for (int i = 0; i < k; ++i) {
            EXPECT_EQ(c.knights.count(castle[static_cast<std::size_t>(i)]->humanType), 1u);
            if (i <= k / 3) {
              EXPECT_EQ(castle[static_cast<std::size_t>(i)]->guard, 2) << i;
            }
          }
          for (const RegionNPC& npc : f.region(0).npcs) {
            if (npc.kind != 32 || npc.position == RP::MountainCastle) continue;
            EXPECT_TRUE(npc.position == RP::MountainLower || npc.position == RP::MountainUpper);
            EXPECT_EQ(c.knights.count(npc.humanType), 1u);
            EXPECT_NE(npc.humanType, HT::IronKnightStrong) << "the strong ones keep to the castle";
          }
        });
  }
}

TEST(StoryNPCs, FreeplayRegionsGetTheirStoryNPCs) {
  // Hand-made regions: signposts that lead nowhere yet, no plan behind them.
  std::vector<Region> regions(4);
  const RT types[] = {RT::Town, RT::ForestNew, RT::Mountain, RT::FreebuildEmpty};
  for (int r = 0; r < 4; ++r) {
    regions[static_cast<std::size_t>(r)].i = r;
    regions[static_cast<std::size_t>(r)].type = types[r];
    for (const RP sign : {RP::SignLeft, RP::SignRight}) {
      RegionDoor door;
      door.position = sign;
      door.wo = GetResourceID("wo/signpost");
      regions[static_cast<std::size_t>(r)].doors.push_back(door);
    }
  }
  std::vector<Region> again;
  for (const Region& region : regions) {
    Region copy;
    copy.i = region.i;
    copy.type = region.type;
    copy.doors = region.doors;
    again.push_back(std::move(copy));
  }
  PlanFreeplay(regions, PlannerSeed(5, GameMode::Freeplay));
  PlanFreeplay(again, PlannerSeed(5, GameMode::Freeplay));
  ASSERT_EQ(regions.size(), 4u);
  EXPECT_FALSE(regions[1].npcs.empty()) << "the forest's slugs";
  EXPECT_FALSE(regions[2].npcs.empty()) << "the mountain's knights";
  EXPECT_TRUE(regions[3].npcs.empty());
  for (std::size_t r = 0; r < regions.size(); ++r) {
    ASSERT_EQ(regions[r].npcs.size(), again[r].npcs.size()) << r;
    for (std::size_t n = 0; n < regions[r].npcs.size(); ++n) {
      EXPECT_EQ(regions[r].npcs[n].mob, again[r].npcs[n].mob);
      EXPECT_EQ(regions[r].npcs[n].humanType, again[r].npcs[n].humanType);
    }
  }

  // A hand-made abode sends the pets to the regions they look for, with no
  // roads between them.
  std::vector<Region> abode(5);
  const RT abodeTypes[] = {RT::SolomonsHouse, RT::ForestNew, RT::Town, RT::Mountain, RT::Ember};
  for (int r = 0; r < 5; ++r) {
    abode[static_cast<std::size_t>(r)].i = r;
    abode[static_cast<std::size_t>(r)].type = abodeTypes[r];
  }
  abode[0].attributes.customRegionType = CRT::StartSolomonsHouse;
  PlanFreeplay(abode, PlannerSeed(5, GameMode::Freeplay));
  for (const auto& [mob, region] : {std::pair{"mob/solomon_bumpy", 2}, std::pair{"mob/solomon_cone", 1},
                                    std::pair{"mob/solomon_spiky", 3}}) {
    const auto& npcs = abode[static_cast<std::size_t>(region)].npcs;
    EXPECT_TRUE(std::any_of(npcs.begin(), npcs.end(), [mob](const RegionNPC& npc) { return IsMob(npc, mob); }))
        << mob;
  }
}

}  // namespace
}  // namespace tq::test
