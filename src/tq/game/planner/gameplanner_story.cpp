// The story pass: Solomon and his snails, town guards, the king's knights,
// snow creatures and strays, dungeon bosses, bandits on the roads, Solomon's
// pets, and the special chests whose contents the exploration rewards choose
// later. Everything goes straight into the region records.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq {

namespace {

using RP = RegionPosition;
using HT = HumanType;

constexpr int kIceMoon = 11;
constexpr int kGiantMoon = 9;
constexpr int kSkullMoon = 10;

// Solomon's snails and the kings of tombs are named from these.
constexpr const char* kSnailNames[] = {"Puppet", "Franc", "Rogor",    "Suzann", "Moebius",
                                       "Flint",  "Tim",   "Terrence", "Murph",  "Shrew"};
constexpr const char* kTombKingNames[] = {"Boney", "Skellington", "Charles", "Potato", "Skeletom"};

RegionNPC StoryCreature(const char* mob, RP position = RP::Standard) {
  RegionNPC npc;
  npc.kind = 8;
  npc.mob = GetResourceID(mob);
  npc.position = position;
  return npc;
}

RegionNPC StoryHumanoid(HumanType type, RP position = RP::Standard) {
  RegionNPC npc;
  npc.kind = 32;
  npc.humanType = type;
  npc.position = position;
  return npc;
}

void AddStoryCreatures(Region& region, int count, const char* mob, RP position = RP::Standard) {
  for (int n = 0; n < count; ++n) region.npcs.push_back(StoryCreature(mob, position));
}

// The crusader and the spartan hunt werewolves where others meet the usual
// guards.
bool MeetsWerewolves(const GameSeed& seed) { return seed.character == 260 || seed.character == 261; }

// The outlaws: the king carries their contract, and towns turn on them.
bool IsOutlaw(int character) { return character == 268 || character == 269; }

int CountNPCsOfKind(const Region& region, int kind) {
  return static_cast<int>(
      std::count_if(region.npcs.begin(), region.npcs.end(), [kind](const RegionNPC& npc) { return npc.kind == kind; }));
}

int CountFeaturesOfType(const Region& region, int type) {
  return static_cast<int>(std::count_if(region.features.begin(), region.features.end(),
                                        [type](const RegionFeature& feature) { return feature.type == type; }));
}

int AppendTreasureRoom(Region& region) {
  RegionFeature room;
  room.type = 321;
  region.features.push_back(room);
  return static_cast<int>(region.features.size()) - 1;
}

void NoteSpecialChest(Region& region, int woIndex) {
  region.stringList.push_back("Special chest: " + std::to_string(woIndex));
}

}  // namespace

bool GamePlanner::townGuardsHostile() const {
  // The roster's record of the character (its first record when none
  // matches); without a roster (no core) only the id speaks.
  int id = mSeed.character;
  int monstrous = 0;
  if (gCore != nullptr && gCore->characterManager != nullptr && !gCore->characterManager->characters.empty()) {
    const PlayableCharacter& character =
        FindPlayableCharacter(gCore->characterManager->characters, static_cast<std::int16_t>(id));
    id = character.id;
    monstrous = character.monstrous;
  }
  if (IsOutlaw(id)) return true;
  return monstrous != 0 && id != 0 && id != 2 && id != 16;
}

RegionNPC& GamePlanner::addTownGuard(Region& region, RegionPosition position, bool guardWhenHostile) {
  RegionNPC guard;
  guard.kind = 16;
  guard.mobType = 16;
  guard.humanType = static_cast<HumanType>(mTownGuardType);
  guard.fromPlan = true;
  guard.position = position;
  guard.nameList = mRandom.uniform() < 0.75;
  guard.role = 9;
  guard.setName("town guard");
  if (townGuardsHostile()) {
    guard.extraFlag = false;
    if (guardWhenHostile) guard.guard = 1;
  }
  region.npcs.push_back(guard);
  return region.npcs.back();
}

void GamePlanner::addRandomCreature(Region& region) {
  if (mRandom.uniform() < 0.33) {
    const int set = mRandom.chooseWeighted({std::pair{static_cast<int>(MS_CAVE_SPIDERS), 1.0f},
                                            std::pair{static_cast<int>(MS_HIVE_TICKS), 0.5f}});
    AddSpawnSetNPCs(mRandom, region, set, RP::Standard, 0);
    return;
  }
  const char* mob = mRandom.chooseWeighted({std::pair{"mob/ig", 1.0f}, std::pair{"mob/snail_spiky", 1.0f},
                                            std::pair{"mob/spider_green", 1.0f},
                                            std::pair{"mob/stone_slug_wizard", 0.25f}});
  region.npcs.push_back(StoryCreature(mob));
}

int GamePlanner::addSpecialChest(Region& region, RegionPosition position) {
  RegionWO chest;
  chest.attachment = 2;
  chest.wo = GetResourceID("wo/chest_iron");
  chest.position = position;
  chest.positionIndex = 0;
  region.wos.push_back(chest);
  const int index = static_cast<int>(region.wos.size()) - 1;
  mSpecialChests.emplace_back(region.i, index);
  NoteSpecialChest(region, index);
  return index;
}

int GamePlanner::addGuardedSpecialChest(Region& region, RegionPosition position, int positionIndex) {
  const int index = addSpecialChest(region, position);
  region.wos[static_cast<std::size_t>(index)].positionIndex = positionIndex;
  if (mRandom.uniform() < 0.6) {
    const int set = mRandom.chooseWeighted({std::pair{static_cast<int>(MS_NAMELESS), 1.0f},
                                            std::pair{static_cast<int>(MS_BANDITS), 1.0f},
                                            std::pair{static_cast<int>(MS_HUNTERS), 1.0f}});
    AddSpawnSetNPCs(mRandom, region, set, RP::NearWo, index);
    return index;
  }
  RegionNPC keeper = StoryHumanoid(
      mRandom.pick({HT::IronKnightMedium, HT::PrimalSavageMedium, HT::FireDemonMedium, HT::MossKnight, HT::Hunter,
                    HT::Princess, HT::SilverKnightMedium, HT::Zombie}),
      RP::NearWo);
  if (MeetsWerewolves(mSeed)) keeper.humanType = HT::Werewolf;
  keeper.positionIndex = index;
  keeper.guard = 1;
  region.npcs.push_back(keeper);
  return index;
}

void GamePlanner::addStoryNPCs() {
  mTownGuardType = static_cast<int>(
      mRandom.pick({HT::SilverKnightMedium, HT::IronKnightMedium, HT::TownGuard, HT::TownGuard, HT::TownGuard}));
  const bool townGuards = mRandom.uniform() < 0.9;
  const bool gentle = isGentleCharacter();
  const int character = mSeed.character;

  const Region* solomonsHouse = nullptr;
  for (const Region& region : mRegions) {
    if (region.type == RegionType::SolomonsHouse &&
        region.attributes.customRegionType == CustomRegionType::StartSolomonsHouse) {
      solomonsHouse = &region;
      break;
    }
  }

  // The ruling king's knights, for the mountain's castle.
  const auto kingsKnight = [this](bool strongToo) {
    if (mKingType == static_cast<int>(HT::JadeKing)) return mRandom.pick({HT::JadeKnightWeak, HT::JadeKnightMedium});
    if (mKingType == static_cast<int>(HT::SilverKing)) {
      return mRandom.pick({HT::SilverKnightWeak, HT::SilverKnightMedium});
    }
    if (strongToo) return mRandom.pick({HT::IronKnightWeak, HT::IronKnightMedium, HT::IronKnightStrong});
    return mRandom.pick({HT::IronKnightWeak, HT::IronKnightMedium});
  };
  const auto addKnights = [this](Region& region, int count) {
    for (int n = 0; n < count; ++n) region.npcs.push_back(makeCastleKnight());
  };

  int index = -1;
  for (Region& R : mRegions) {
    ++index;
    if (isProtectedRegion(index)) continue;
    const int neighbours = static_cast<int>(neighbourRegions(index).size());
    const bool nextToSolomon = distanceToRegionType(index, RegionType::SolomonsHouse, {}) == 1;
    const bool castle = mCastleRegions.count(index) != 0;
    const int planned = CountNPCsOfKind(R, 16);
    const int ores = CountFeaturesOfType(R, 20);
    const int doors = static_cast<int>(R.doors.size());
    const bool goal = mGoalRegions.count(index) != 0;
    const int moon = R.moonType;
    const bool snowing = R.attributes.snowing;

    switch (R.type) {
      case RegionType::SolomonsHouse: {
        switch (R.attributes.customRegionType) {
          case CustomRegionType::StartTemple: {
            const int k = mRandom.uniform() < 0.3 ? mRandom.uniformInt(0, 2) : 0;
            for (int n = 0; n < k; ++n) {
              RegionNPC crusader;
              crusader.kind = 16;
              crusader.mobType = 16;
              crusader.category = 2;
              crusader.humanType = mRandom.pick({HT::IronKnightMedium, HT::IronKnightStrong});
              crusader.position = RP::NearFeatureSpawn;
              R.npcs.push_back(crusader);
            }
            RegionWO bench;
            bench.attachment = 2;
            bench.wo = GetResourceID("wo/toolbench_crusader");
            bench.recipeList = RL_TOOLBENCH_HOLY;
            bench.position = RP::NearFeatureSpawn;
            R.wos.push_back(bench);
            break;
          }
          case CustomRegionType::StartGrove: AddStoryCreatures(R, mRandom.uniformInt(1, 3), "mob/lantern"); break;
          case CustomRegionType::StartCrashSite:
          case CustomRegionType::StartWerewolfDen:
          case CustomRegionType::StartContractHouse: break;
          default: {
            AddStoryCreatures(R, mRandom.uniformInt(1, 2), "mob/stone_slug");
            RegionNPC solomon = StoryCreature("mob/solomon", RP::SolomonSpawn);
            solomon.role = 8;
            solomon.setName("Solomon");
            R.npcs.push_back(solomon);
            const int s = static_cast<int>(R.npcs.size()) - 1;
            const int n = mRandom.uniform() < 0.8 ? mRandom.uniformInt(1, 3) : mRandom.uniformInt(4, 6);
            const int half = n / 2;
            for (int k = 0; k < n; ++k) {
              RegionNPC snail = StoryCreature(mRandom.uniform() < 0.9 ? "mob/snail" : "mob/stone_slug_wizard");
              if (k < half) {
                snail.position = RP::NearNpc;
                snail.positionIndex = s;
              }
              snail.setName(mRandom.pick(kSnailNames));
              R.npcs.push_back(snail);
            }
            break;
          }
        }
        break;
      }
      case RegionType::Town: {
        if (!townGuards) break;
        addTownGuard(R, RP::SignLeft, true);
        addTownGuard(R, RP::SignRight, true);
        if (mRandom.uniform() < 0.75) addTownGuard(R, RP::TownCenter, true);
        const bool wanderers = mRandom.uniform() < 0.1;
        if (wanderers || character == 300) {
          const int count = mRandom.uniformInt(2, 4);
          for (int n = 0; n < count; ++n) addTownGuard(R, RP::Standard, false);
        }
        break;
      }
      case RegionType::Mountain: {
        const double p = moon == kIceMoon ? 0.8 : snowing ? 0.3 : 0.1;
        const double f = moon == kGiantMoon ? 0.6 : 1.0;
        if (mRandom.uniform() < p) {
          const int m = mRandom.uniformInt(3, 6);
          AddStoryCreatures(R, m, "mob/snow_menace", RP::MountainSky);
          AddStoryCreatures(R, m / 2, "mob/snow_menace_sentry", RP::MountainUpper);
          if (!gentle && mRandom.uniform() < 0.5) {
            AddStoryCreatures(R, mRandom.uniformInt(1, 2), "mob/snow_menace", RP::MountainSurface);
          }
        }
        const int k = static_cast<int>(std::ceil(mRandom.uniformInt(4, 6) * f));
        for (int i = 0; i < k; ++i) {
          RegionNPC knight = StoryHumanoid(kingsKnight(true), RP::MountainCastle);
          knight.fromPlan = true;
          knight.nameList = mRandom.uniform() < 0.8;
          knight.guard = static_cast<std::uint8_t>(i <= k / 3 ? 2 : mRandom.pick({1, 0}));
          R.npcs.push_back(knight);
        }
        const int m = static_cast<int>(std::ceil(mRandom.uniformInt(3, 6) * f));
        for (int i = 0; i < m; ++i) {
          RegionNPC knight = StoryHumanoid(kingsKnight(false));
          knight.fromPlan = true;
          knight.nameList = mRandom.uniform() < 0.6;
          knight.position = mRandom.pick({RP::MountainLower, RP::MountainUpper});
          R.npcs.push_back(knight);
        }
        break;
      }
      case RegionType::ForestNew: {
        AddStoryCreatures(R, gentle ? mRandom.uniformInt(4, 8) : mRandom.uniformInt(3, 5), "mob/stone_slug",
                          RP::ForestSurface);
        if (!gentle && mRandom.uniform() < 0.33) addRandomCreature(R);
        if (mRandom.uniform() < 0.66) addRandomCreature(R);
        const double p = moon == kIceMoon ? 0.8 : snowing ? 0.33 : 0.0;
        if (mRandom.uniform() < p) {
          AddStoryCreatures(R, mRandom.uniformInt(2, 4), "mob/snow_menace_sentry", RP::ForestSurface);
        }
        for (std::size_t j = 0; j < R.features.size(); ++j) {
          if (R.features[j].type != 66 || mRandom.uniform() >= 0.33) continue;
          RegionNPC keeper = StoryHumanoid(mRandom.pick({HT::IronKnightMedium, HT::PrimalSavageMedium, HT::Hunter,
                                                         HT::SilverKnightMedium, HT::Zombie}),
                                           RP::NearFeatureDoor);
          if (MeetsWerewolves(mSeed)) keeper.humanType = HT::Werewolf;
          keeper.positionIndex = static_cast<int>(j);
          keeper.guard = 1;
          R.npcs.push_back(keeper);
        }
        break;
      }
      case RegionType::SubHive: {
        if (goal) {
          RegionNPC queen = StoryCreature("mob/spider_queen");
          queen.role = 16;
          R.npcs.push_back(queen);
        }
        if (mRandom.uniform() < 0.75) addSpecialChest(R, RP::Standard);
        AddStoryCreatures(R, mRandom.uniformInt(2, 6), "mob/spider_sentinel");
        break;
      }
      case RegionType::SubCastle: {
        if (goal) {
          RegionNPC king = StoryHumanoid(static_cast<HumanType>(mKingType), RP::CastleKing);
          king.role = 16;
          king.fromPlan = true;
          king.nameList = mRandom.uniform() < 0.66;
          if (IsOutlaw(character)) king.equipment[0] = GetResourceID("item/contract_proof");
          R.npcs.push_back(king);
        }
        const int n = gentle ? 1 : goal ? 2 : 3;
        for (int i = 0; i < n; ++i) {
          RegionNPC knight = makeCastleKnight();
          if (i == 0) {
            knight.position = RP::NearDoor;
            knight.positionIndex = 0;
            knight.guard = 2;
          } else {
            knight.position = RP::NearFeatureSpawn;
          }
          R.npcs.push_back(knight);
        }
        break;
      }
      case RegionType::ConnectorSurface: {
        const double p = moon == kIceMoon ? 0.6 : snowing ? 0.5 : 0.1;
        if (mRandom.uniform() < p) {
          AddStoryCreatures(R, mRandom.uniformInt(1, 2), "mob/snow_menace");
          AddStoryCreatures(R, mRandom.uniformInt(1, 3), "mob/snow_menace_sentry");
        }
        if (!gentle && mRandom.uniform() < 0.3) {
          RegionNPC stranger = StoryHumanoid(mRandom.uniform() < 0.66
                                                 ? mRandom.pick({HT::Bandit, HT::Hunter, HT::PrimalSavageMedium})
                                                 : mRandom.pick({HT::IronKnightMedium, HT::SilverKnightMedium,
                                                                 HT::JadeKnightMedium}));
          if (mRandom.uniform() < 0.33) {
            stranger.position = RP::Center;
          } else {
            stranger.position = RP::NearDoor;
            stranger.positionIndex = mRandom.uniformInt(0, doors - 1);
            stranger.guard = 1;
          }
          stranger.nameList = mRandom.uniform() < 0.66;
          R.npcs.push_back(stranger);
        }
        break;
      }
      case RegionType::ConnectorTunnel:
      case RegionType::ConnectorCorridor: {
        if (castle) {
          addKnights(R, mRandom.uniformInt(0, 1));
          break;
        }
        const bool tunnel = R.type == RegionType::ConnectorTunnel;
        const double a = tunnel ? 0.2 : 0.33;
        const double b = tunnel ? 0.4 : 0.5;
        const double u = mRandom.uniform();
        const int k = nextToSolomon ? (u < a ? 1 : 0) : (u < b ? mRandom.pick({1, 2}) : 0);
        const bool bandits = !gentle && k > 0 && neighbours > 1;
        const bool post = mRandom.uniform() < 0.66 && !gentle;
        if (bandits) {
          RegionNPC bandit =
              StoryHumanoid(k == 1 ? mRandom.pick({HT::Bandit, HT::IronKnightWeak, HT::AngryMob})
                                   : mRandom.pick({HT::IronKnightMedium, HT::SilverKnightMedium, HT::JadeKnightMedium}));
          if (post) {
            bandit.position = RP::NearDoor;
            bandit.positionIndex = mRandom.uniformInt(0, doors - 1);
            bandit.guard = 2;
          } else {
            bandit.position = RP::Center;
          }
          bandit.nameList = mRandom.uniform() < 0.66;
          bandit.setName("guard");
          R.npcs.push_back(bandit);
        }
        if (neighbours == 1) {
          // The chest waits at the far end of a dead end.
          const RP far = !R.doors.empty() && R.doors.front().position == RP::TunnelLeft ? RP::TunnelRight
                                                                                         : RP::TunnelLeft;
          if (planned == 0 || (planned == 1 && mRandom.uniform() < 0.2)) {
            if (mRandom.uniform() < 0.75) addGuardedSpecialChest(R, far, 0);
          } else if (mRandom.uniform() < 0.75) {
            addSpecialChest(R, far);
          }
        }
        if (tunnel && nextToSolomon && mSeed.planLevel < 16) {
          const bool blocked = std::any_of(R.features.begin(), R.features.end(), [](const RegionFeature& feature) {
            return feature.type == 24 && feature.block == 214;
          });
          if (blocked) {
            RegionNPC guide;
            guide.kind = 16;
            guide.humanType = HT::Normal;
            guide.mobType = 16;
            guide.category = 2;
            guide.role = 10;
            for (int j = 0; j < doors; ++j) {
              const int to = R.doors[static_cast<std::size_t>(j)].toRegion;
              if (to < 0 || to >= static_cast<int>(mRegions.size())) continue;
              if (regionAtIndex(to).type != RegionType::SolomonsHouse) continue;
              guide.position = RP::NearDoor;
              guide.positionIndex = j;
              break;
            }
            R.npcs.push_back(guide);
          }
        }
        break;
      }
      case RegionType::SubRuins: {
        const int styleB = R.attributes.styleB;
        if (castle) {
          int n = mRandom.uniformInt(2, 4);
          if (styleB == 2) n = mRandom.uniformInt(5, 7);
          if (gentle) n = styleB == 2 ? mRandom.uniformInt(2, 3) : 1;
          addKnights(R, n);
          break;
        }
        const bool c = styleB >= 1 && mRandom.uniform() < 0.5;
        const bool lively = planned == 0 || c;
        bool chest = neighbours == 1 && mRandom.uniform() < 0.95;
        if (!chest) chest = mRandom.uniform() < (lively ? 0.8 : 0.25);
        if (chest) addGuardedSpecialChest(R, RP::NearFeature, AppendTreasureRoom(R));
        if (lively && mRandom.uniform() < 0.3) addRandomCreature(R);
        break;
      }
      case RegionType::SubTomb: {
        const std::string name = mRandom.pick(kTombKingNames);
        const int room = AppendTreasureRoom(R);
        RegionWO sarcophagus;
        sarcophagus.attachment = 2;
        sarcophagus.wo = GetResourceID("wo/golden_sarcophagus");
        sarcophagus.position = RP::NearFeature;
        sarcophagus.positionIndex = room;
        sarcophagus.setName(name + "'s sarcophagus");
        R.wos.push_back(sarcophagus);
        const int chest = static_cast<int>(R.wos.size()) - 1;
        mSpecialChests.emplace_back(index, chest);
        NoteSpecialChest(R, chest);
        RegionNPC king = StoryHumanoid(HT::SkeletonKing, RP::NearFeature);
        king.positionIndex = room;
        king.setName(name);
        R.npcs.push_back(king);
        const int guards = mRandom.uniformInt(1, 3);
        for (int n = 0; n < guards; ++n) {
          RegionNPC guard =
              StoryHumanoid(mRandom.pick({HT::CursedSkeletonWeak, HT::CursedSkeletonMedium}), RP::TombAntechamber);
          guard.setName("skeleton guard");
          R.npcs.push_back(guard);
        }
        R.respawnOutside = true;
        break;
      }
      case RegionType::SubPyreArchive:
        AddStoryCreatures(R, gentle ? 1 : 2, "mob/sentry", RP::NearFeatureSpawn);
        break;
      case RegionType::SubCaveCustom: {
        if (safetyDistance(index) == 0) break;
        if (castle) {
          addKnights(R, mRandom.uniformInt(1, 2));
          break;
        }
        if (neighbours != 1) break;
        if (planned == 0 || (planned == 1 && mRandom.uniform() < 0.2)) {
          if (mRandom.uniform() < 0.75) addGuardedSpecialChest(R, RP::NearFeatureWo, 0);
        } else if (mRandom.uniform() < 0.75) {
          addSpecialChest(R, RP::NearFeatureWo);
        }
        break;
      }
      case RegionType::SubStonecove: {
        if (planned == 0 && neighbours == 1 && ores == 0 && mRandom.uniform() < 0.75) {
          if (mRandom.uniform() < 0.75) {
            addGuardedSpecialChest(R, RP::Standard, 0);
          } else {
            addSpecialChest(R, RP::Standard);
          }
        }
        break;
      }
      default: break;
    }

    // Guards at the doors into towns, the mountain and the castle.
    const ResourceID signpost = GetResourceID("wo/signpost");
    for (int j = 0; j < static_cast<int>(R.doors.size()); ++j) {
      const RegionDoor& door = R.doors[static_cast<std::size_t>(j)];
      // Hand-made regions may hold doors that lead nowhere yet.
      if (door.toRegion < 0 || door.toRegion >= static_cast<int>(mRegions.size())) continue;
      const RegionType to = regionAtIndex(door.toRegion).type;
      const bool sign = door.wo == signpost;
      bool knight = false;
      if (to == RegionType::Town && sign && townGuards) {
        addTownGuard(R, RP::NearDoor, true).positionIndex = j;
      } else if (to == RegionType::Mountain && R.type != RegionType::Town && sign) {
        knight = !gentle || mRandom.uniform() < 0.5;
      } else if (to == RegionType::SubCastle && !sign) {
        knight = true;
      }
      if (knight) {
        RegionNPC sentry = makeCastleKnight();
        sentry.position = RP::NearDoor;
        sentry.positionIndex = j;
        sentry.guard = 1;
        R.npcs.push_back(sentry);
      }
    }

    if (moon == kSkullMoon) {
      const int d = safetyDistance(index);
      const bool surface = IsSurfaceRegion(R.type);
      mRandom.uniformInt(1, 2);  // drawn and not used
      int count = 0;
      HumanType skeleton = HT::CursedSkeletonWeak;
      if (d <= 2) {
        count = mRandom.uniformInt(1, 2);
      } else if (d > 4 && surface) {
        count = mRandom.uniformInt(3, 5);
        skeleton = HT::CursedSkeletonMedium;
      } else {
        count = mRandom.uniformInt(2, 4);
      }
      for (int n = 0; n < count; ++n) R.npcs.push_back(StoryHumanoid(skeleton));
    }
  }

  if (solomonsHouse == nullptr) return;

  // Solomon's pets wait along the roads, each on the first surface connector
  // of its route, else at the route's start or end.
  const auto firstOfType = [this](RegionType type) {
    return std::find_if(mRegions.begin(), mRegions.end(), [type](const Region& region) { return region.type == type; });
  };
  const auto addPet = [this](int from, int to, int fallback, const char* mob, int role) {
    int home = fallback;
    for (const int step : findRegionPath(from, to, {})) {
      const RegionType type = regionAtIndex(step).type;
      if (type == RegionType::ConnectorSurface || type == RegionType::SubSurfaceCustom) {
        home = step;
        break;
      }
    }
    RegionNPC pet = StoryCreature(mob);
    pet.role = role;
    regionAtIndex(home).npcs.push_back(pet);
  };
  const auto forestIt = firstOfType(RegionType::ForestNew);
  TQ_CHECK(forestIt != mRegions.end());
  const auto townIt = firstOfType(RegionType::Town);
  TQ_CHECK(townIt != mRegions.end());
  if (forestIt == mRegions.end() || townIt == mRegions.end()) return;
  const int forest = static_cast<int>(std::distance(mRegions.begin(), forestIt));
  const int town = static_cast<int>(std::distance(mRegions.begin(), townIt));
  addPet(forest, town, town, "mob/solomon_bumpy", 11);
  const auto mountainIt = firstOfType(RegionType::Mountain);
  TQ_CHECK(mountainIt != mRegions.end());
  if (mountainIt == mRegions.end()) return;
  const int mountain = static_cast<int>(std::distance(mRegions.begin(), mountainIt));
  addPet(forest, mountain, forest, "mob/solomon_cone", 12);
  const auto volcanoIt = firstOfType(RegionType::Ember);
  TQ_CHECK(volcanoIt != mRegions.end());
  if (volcanoIt == mRegions.end()) return;
  const int volcano = static_cast<int>(std::distance(mRegions.begin(), volcanoIt));
  addPet(mountain, volcano, mountain, "mob/solomon_spiky", 13);
}

}  // namespace tq
