// Who lives in each region: challenges (swarms of small creatures, angry
// villagers, explorers with their crates, the nameless) and then every
// region's mob spawn sets and spawn cost limits, a few fixed creatures and the
// human spawn sets dealt out over the regions away from safety.

#include "tq/game/planner/gameplanner_mobs.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/plans/plantable.h"

namespace tq {

std::string InfestationTypeName(int kind) {
  switch (static_cast<InfestationType>(kind)) {
    case InfestationType::None: return "None";
    case InfestationType::Grasshoppers: return "Infestation Grasshoppers";
    case InfestationType::Frogs: return "Infestation Frogs";
    case InfestationType::Bugs: return "Infestation Bugs";
    case InfestationType::Spiders: return "Infestation Spiders";
    case InfestationType::GreenSpiders: return "Infestation GreenSpiders";
    case InfestationType::Moths: return "Infestation Moths";
    case InfestationType::Grots: return "Infestation Grots";
    case InfestationType::DarkMoths: return "Infestation Dark Moths";
    case InfestationType::Bats: return "Infestation Bats";
    case InfestationType::SpikySnails: return "Infestation Spiky Snails";
    case InfestationType::IceFlies: return "Infestation Ice Flies";
    case InfestationType::AngryNPCs: return "Mob AngryNPCs";
    case InfestationType::Explorers: return "Mob Explorers";
    case InfestationType::Nameless: return "Mob Nameless";
  }
  return "Unknown(" + std::to_string(kind) + ")";
}

namespace {

using IT = InfestationType;
using RP = RegionPosition;
using RT = RegionType;
using Limits = std::array<float, 6>;

// The moons (Region::moonType).
constexpr int kPaleMoon = 8;
constexpr int kSkullMoon = 10;
constexpr int kSanguineMoon = 13;
constexpr int kFrogMoon = 17;

// Spawn sets without a name of their own.
constexpr int kForestUnder2 = 4129;
constexpr int kSanguineCave = 4146;
constexpr int kSanguineHumans = 261;

struct Challenge {
  IT kind;
  int regionIndex;
  RP positionType;
  int positionIndex;
};

int Weighted(Random& random, std::initializer_list<std::pair<int, float>> list) {
  return random.chooseWeighted(list);
}

// Towns, forests and mountains draw challenges more often.
bool IsTownLike(RT type) { return type == RT::Town || type == RT::ForestNew || type == RT::Mountain; }

RegionNPC Creature(ResourceID mob, RP position, int positionIndex) {
  RegionNPC npc;
  npc.kind = 8;
  npc.mob = mob;
  npc.position = position;
  npc.positionIndex = positionIndex;
  return npc;
}

// A swarm's creatures: the first mob leads, the second (when there is one)
// makes up the rest; count is the inclusive range of its size.
struct Swarm {
  const char* first;  // null: the game's own bug, moth or grot
  const char* second;
  int least;
  int most;
};

Swarm SwarmOf(IT kind) {
  switch (kind) {
    case IT::Grasshoppers: return {"mob/cricket", nullptr, 10, 14};
    case IT::Frogs: return {"mob/frog", nullptr, 6, 10};
    case IT::Bugs: return {nullptr, nullptr, 10, 14};
    case IT::Spiders: return {"mob/spider", "mob/spider_baby", 6, 10};
    case IT::GreenSpiders: return {"mob/spider_green", nullptr, 4, 8};
    case IT::Moths: return {nullptr, nullptr, 10, 14};
    case IT::Grots: return {nullptr, nullptr, 8, 10};
    case IT::DarkMoths: return {"mob/moth_dark", nullptr, 10, 14};
    case IT::Bats: return {"mob/bat", nullptr, 4, 8};
    case IT::SpikySnails: return {"mob/snail_spiky", "mob/snail", 4, 8};
    case IT::IceFlies: return {"mob/butterfly_ice", "mob/snail", 10, 20};
    default: return {nullptr, nullptr, 0, 0};
  }
}

// The kinds of person a challenge can bring.
RegionNPC ChallengePerson(Random& random, IT kind) {
  RegionNPC npc;
  if (kind == IT::AngryNPCs) {
    npc.kind = 16;
    npc.humanType = HumanType::AngryMob;
    npc.mobType = 16;
    npc.category = random.pick({256, 257, 258, 32});
    npc.setName("angry mob");
    npc.extraFlag = false;
  } else if (kind == IT::Explorers) {
    npc.kind = 16;
    npc.humanType = HumanType::Normal;
    npc.mobType = 16;
    npc.category = 316;
    npc.setName("explorer");
  } else {
    npc.kind = 32;
    npc.humanType = HumanType::Nameless;
    npc.fromPlan = true;
    npc.nameList = true;
  }
  return npc;
}

// A challenge of the region's own kind, by the region's type.
void AddOwnChallenge(GamePlanner& planner, const Region& region, int regionIndex, std::vector<Challenge>& challenges) {
  Random& random = planner.mRandom;
  const auto add = [&](IT kind, RP position = RP::Standard) {
    challenges.push_back({kind, regionIndex, position, 0});
  };
  const auto one = [&](std::initializer_list<IT> kinds) { add(random.pick(kinds)); };
  const auto at = [&](std::initializer_list<RP> positions) { return random.pick(positions); };
  switch (region.type) {
    case RT::SolomonsHouse: one({IT::Moths, IT::Bugs}); break;
    case RT::Town: one({IT::Grasshoppers, IT::Moths, IT::Explorers}); break;
    case RT::ForestNew: {
      const int v = std::clamp(random.uniformInt(-1, 2), 0, 2);
      if (v == 1) {
        add(IT::Explorers, RP::ForestCave);
      } else if (v == 2) {
        add(IT::AngryNPCs, RP::ForestSurface);
      } else {
        const IT kind = random.pick({IT::Grasshoppers, IT::Moths, IT::Spiders, IT::Grots, IT::SpikySnails});
        for (int k = 0; k < 2; ++k) add(kind, at({RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave}));
      }
      break;
    }
    case RT::Mountain: {
      const int v = std::clamp(random.uniformInt(-1, 1), 0, 1);
      if (v == 1) {
        add(IT::Explorers, RP::MountainLower);
      } else {
        const IT kind = random.pick(
            {IT::Bugs, IT::GreenSpiders, IT::Spiders, IT::Moths, IT::DarkMoths, IT::Bats, IT::IceFlies});
        for (int k = 0; k < 2; ++k) add(kind, at({RP::MountainLower, RP::MountainUpper}));
      }
      break;
    }
    case RT::SubStonecove: one({IT::Grasshoppers, IT::SpikySnails, IT::Grots, IT::Explorers}); break;
    case RT::SubHive: one({IT::DarkMoths, IT::Bats, IT::Explorers}); break;
    case RT::SubCastle: one({IT::Bugs, IT::Spiders, IT::DarkMoths, IT::Bats}); break;
    case RT::SubRuins:
    case RT::SubCathedral:
    case RT::SubTomb:
    case RT::SubPyreCathedral: one({IT::Bugs, IT::Spiders, IT::DarkMoths, IT::Bats, IT::Explorers}); break;
    case RT::SubCaveCustom: {
      if (planner.mCastleRegions.count(regionIndex) != 0) break;
      const int custom = static_cast<int>(region.attributes.customRegionType);
      if (custom == static_cast<int>(CustomRegionType::RoomFoodCache)) {
        add(IT::Bugs);
      } else if (custom == static_cast<int>(CustomRegionType::CaveIce)) {
        // The ice cave stays empty.
      } else if (custom == static_cast<int>(CustomRegionType::CaveLake)) {
        add(IT::Frogs);
      } else if (custom >= static_cast<int>(CustomRegionType::CaveChasm) &&
                 custom <= static_cast<int>(CustomRegionType::CaveHouse)) {
        one({IT::Grasshoppers, IT::SpikySnails, IT::Grots, IT::Explorers});
      } else {
        one({IT::Bugs, IT::IceFlies, IT::AngryNPCs});
      }
      break;
    }
    case RT::SubSurfaceCustom: {
      IT kind = random.pick({IT::Grasshoppers, IT::Moths});
      switch (region.attributes.customRegionType) {
        case CustomRegionType::SurfaceStable:
        case CustomRegionType::SurfaceCache:
        case CustomRegionType::SurfacePodTown:
        case CustomRegionType::SurfaceGrove:
        case CustomRegionType::SurfaceSandpit:
        case CustomRegionType::SurfaceWitchHut:
        case CustomRegionType::SurfaceIceCave: kind = random.pick({IT::Grasshoppers, IT::Moths, IT::Nameless}); break;
        default: break;
      }
      add(kind);
      break;
    }
    case RT::ConnectorTunnel:
    case RT::ConnectorCorridor: {
      const int v = std::clamp(random.uniformInt(-1, 1), 0, 1);
      if (v == 1) {
        add(IT::Explorers);
      } else {
        one({IT::Bugs, IT::Spiders, IT::Moths, IT::DarkMoths, IT::Bats, IT::IceFlies});
      }
      break;
    }
    case RT::ConnectorSurface:
    case RT::ConnectorTunnelSurface: {
      const int v = std::clamp(random.uniformInt(-1, 1), 0, 1);
      if (v == 1) {
        add(IT::AngryNPCs);
      } else {
        one({IT::Grasshoppers, IT::Spiders});
      }
      break;
    }
    default: break;
  }
}

}  // namespace

void GamePlanner::addInfestations() {
  std::vector<Challenge> challenges;

  // One kind may plague the whole game.
  IT gameKind = IT::None;
  double townChance = 0.5;
  double otherChance = 0.33;
  if (mRandom.uniform() <= 0.05) {
    gameKind = mRandom.pick({IT::Spiders, IT::GreenSpiders, IT::DarkMoths});
    if (mRandom.uniform() < 0.1) gameKind = IT::Bats;
  } else if (mRandom.uniform() <= 0.1) {
    gameKind = mRandom.pick({IT::Grasshoppers, IT::Bugs, IT::Moths, IT::Grots, IT::IceFlies});
    townChance = 0.7;
    otherChance = 0.66;
  }

  int regionIndex = 0;
  for (const Region& region : mRegions) {
    const int R = regionIndex++;
    const RT type = region.type;
    const auto add = [&](IT kind, RP position) { challenges.push_back({kind, R, position, 0}); };
    const auto at = [&](std::initializer_list<RP> positions) { return mRandom.pick(positions); };

    // The frog moon brings frogs even to the respites.
    if (region.moonType == kFrogMoon) {
      if (type == RT::ForestNew) {
        const int n = mRandom.uniformInt(2, 5);
        for (int k = 0; k < n; ++k) add(IT::Frogs, at({RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave}));
      } else if (type == RT::Mountain) {
        const int n = mRandom.uniformInt(2, 5);
        for (int k = 0; k < n; ++k) add(IT::Frogs, at({RP::MountainSurface, RP::MountainLower, RP::MountainUpper}));
      } else {
        const int few = mRandom.uniformInt(1, 3);
        const int many = mRandom.uniformInt(2, 5);
        const int n = type == RT::Town ? many : few;
        for (int k = 0; k < n; ++k) add(IT::Frogs, RP::Standard);
      }
    }
    if (isProtectedRegion(R)) continue;

    const bool townLike = IsTownLike(type);
    IT kind = IT::None;
    if (gameKind != IT::None && mRandom.uniform() <= (townLike ? townChance : otherChance)) kind = gameKind;
    bool added = false;
    if (kind != IT::None) {
      switch (type) {
        case RT::SolomonsHouse:
          if (kind == IT::Grasshoppers || kind == IT::Frogs || kind == IT::Bugs || kind == IT::Moths ||
              kind == IT::Grots || kind == IT::IceFlies) {
            add(kind, RP::Standard);
            added = true;
          }
          break;
        case RT::Town:
        case RT::SubStonecove:
        case RT::SubRuins:
        case RT::SubCaveCustom:
        case RT::SubCathedral:
        case RT::SubTomb:
        case RT::SubPyreCathedral:
        case RT::SubSurfaceCustom:
        case RT::ConnectorTunnel:
        case RT::ConnectorSurface:
        case RT::ConnectorCorridor:
        case RT::ConnectorTunnelSurface:
          add(kind, RP::Standard);
          added = true;
          break;
        case RT::ForestNew:
          for (int k = 0; k < 4; ++k) add(kind, at({RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave}));
          added = true;
          break;
        case RT::Mountain:
          for (int k = 0; k < 4; ++k) add(kind, at({RP::MountainLower, RP::MountainUpper, RP::MountainSurface}));
          added = true;
          break;
        default: break;
      }
    }

    double ownChance = townLike ? 0.2 : 0.1;
    if (added) ownChance *= 0.5;
    if (mRandom.uniform() < ownChance) AddOwnChallenge(*this, region, R, challenges);
  }

  // The game's own bug, moth and grot.
  const ResourceID bug = GetResourceID(mRandom.pick({"mob/bug_1", "mob/bug_2", "mob/bug_3", "mob/bug_4"}));
  const ResourceID moth = GetResourceID(mRandom.pick({"mob/moth_dust", "mob/moth_orange"}));
  const ResourceID grot = GetResourceID(mRandom.pick({"mob/grot", "mob/grot_sewer"}));

  for (const Challenge& challenge : challenges) {
    Region& region = regionAtIndex(challenge.regionIndex);
    const int kind = static_cast<int>(challenge.kind);
    region.stringList.push_back("challenge: " + InfestationTypeName(kind));
    if (kind < 1 || kind > 14) {
      TQ_LOG(WARN) << "Unimplemented challenge! (type=" << kind << ")";
      continue;
    }
    // The group gathers around its first member.
    const int base = static_cast<int>(region.npcs.size());
    const auto position = [&](int k) { return k == 0 ? challenge.positionType : RP::NearNpc; };
    const auto positionIndex = [&](int k) { return k == 0 ? challenge.positionIndex : base; };

    if (kind <= static_cast<int>(IT::IceFlies)) {
      const Swarm swarm = SwarmOf(challenge.kind);
      ResourceID first;
      if (challenge.kind == IT::Bugs) {
        first = bug;
      } else if (challenge.kind == IT::Moths) {
        first = moth;
      } else if (challenge.kind == IT::Grots) {
        first = grot;
      } else {
        first = GetResourceID(swarm.first);
      }
      const ResourceID second = swarm.second != nullptr ? GetResourceID(swarm.second) : first;
      const int n = mRandom.uniformInt(swarm.least, swarm.most);
      for (int k = 0; k < n; ++k) {
        region.npcs.push_back(Creature(k < n / 4 ? first : second, position(k), positionIndex(k)));
      }
      continue;
    }

    int npcCount = 0;
    if (challenge.kind == IT::Explorers) {
      npcCount = mRandom.uniformInt(2, 4);
    } else {
      npcCount = isGentleCharacter() ? mRandom.uniformInt(1, 3) : mRandom.uniformInt(4, 6);
    }
    const int crates = challenge.kind == IT::Explorers ? mRandom.uniformInt(2, 5) : 0;
    TQ_CHECK(npcCount > 0);
    for (int k = 0; k < npcCount; ++k) {
      RegionNPC npc = ChallengePerson(mRandom, challenge.kind);
      npc.position = position(k);
      npc.positionIndex = positionIndex(k);
      region.npcs.push_back(npc);
    }
    const ResourceID crate = GetResourceID("wo/crates");
    for (int k = 0; k < crates; ++k) {
      RegionWO wo;
      wo.attachment = 2;
      wo.wo = crate;
      wo.position = RP::NearNpc;
      wo.positionIndex = base;
      region.wos.push_back(wo);
    }
  }
}

namespace {

// Sets drawn for under-forest caves, coves and tunnels set their limits by
// how hard they are.
float CaveLimit(int set) {
  if (set == MS_CAVE_SPIDERS || set == MS_CAVE_MITES) return 3.0f;
  if (set == MS_HIVE_TICKS) return 5.0f;
  return 2.0f;
}

// The stand-in type some regions are handled as; false when the region keeps
// whatever sets and limits it has.
bool MobSetType(Random& random, RT type, RT& handledAs) {
  handledAs = type;
  switch (type) {
    case RT::SubSurfaceCustom:
      if (random.uniform() >= 0.33) return false;
      handledAs = RT::ConnectorSurface;
      return true;
    case RT::ConnectorCorridor:
      if (random.uniform() >= 0.33) return false;
      handledAs = RT::SubRuins;
      return true;
    case RT::ConnectorTunnelSurface:
      if (random.uniform() >= 0.5) return false;
      handledAs = random.pick({RT::ConnectorSurface, RT::ConnectorTunnel});
      return true;
    default: return true;
  }
}

}  // namespace

void GamePlanner::assignMobSpawnSets() {
  const bool gentle = isGentleCharacter();
  const ResourceID wolf = GetResourceID("mob/hound_white_wolf");
  const ResourceID sentry = GetResourceID("mob/sentry");
  const ResourceID flyingEye = GetResourceID("mob/flying_eye");

  int regionIndex = 0;
  for (Region& region : mRegions) {
    const int R = regionIndex++;
    RT t = region.type;
    if (!MobSetType(mRandom, region.type, t)) continue;

    RegionAttributes& a = region.attributes;
    const bool sanguine = region.moonType == kSanguineMoon;
    const auto spawnSetNPCs = [&](int set, RP position) { AddSpawnSetNPCs(mRandom, region, set, position, 0); };
    Limits limits;
    limits.fill(-1.0f);
    switch (t) {
      case RT::SolomonsHouse:
        a.commonMobSet = MS_NONE;
        if (a.customRegionType == CustomRegionType::StartSolomonsHouse &&
            Weighted(mRandom, {{MS_NONE, 0.4f}, {MS_SNAIL_PARTY, 0.6f}}) == MS_SNAIL_PARTY) {
          const int parties = mRandom.uniformInt(1, 2);
          for (int k = 0; k < parties; ++k) spawnSetNPCs(MS_SNAIL_PARTY, RP::Standard);
        }
        break;
      case RT::Town:
        a.commonMobSet = mRandom.uniform() < 0.33 ? MS_TOWN_ANIMALS : MS_NONE;
        limits.fill(3.0f);
        break;
      case RT::ForestNew:
        a.forestMobSets[0] = Weighted(mRandom, {{MS_FOREST_SURFACE_1, 0.5f},
                                                {MS_FOREST_SURFACE_2, 0.5f},
                                                {MS_FOREST_SURFACE_3, 0.5f},
                                                {MS_FOREST_SURFACE_SKUNKY, 0.2f}});
        a.forestMobSets[2] = Weighted(mRandom, {{MS_FOREST_POND_1, 0.5f}, {MS_FOREST_POND_2, 0.5f}});
        a.forestMobSets[1] = Weighted(mRandom, {{MS_FOREST_UNDER_1, 0.5f}, {kForestUnder2, 0.5f}});
        a.forestMobSets[3] =
            Weighted(mRandom, {{MS_FOREST_CAVE_1, 0.5f}, {MS_FOREST_CAVE_2, 0.5f}, {kSanguineCave, 0.1f}});
        if (sanguine) {
          a.forestMobSets[1] = kSanguineCave;
          a.forestMobSets[3] = kSanguineCave;
        }
        if (mRandom.uniform() < 0.75) a.forestMobSets[4] = MS_CAVE_SPIDERS;
        break;
      case RT::Mountain: {
        a.mountainMobSets[0] =
            Weighted(mRandom, {{MS_NONE, 0.1f}, {MS_MOUNTAIN_SURFACE_1, 0.45f}, {MS_MOUNTAIN_SURFACE_2, 0.45f}});
        a.mountainMobSets[1] = Weighted(mRandom, {{MS_MOUNTAIN_LOWER_1, 0.6f}, {MS_CAVE_MITES, 0.3f}});
        a.mountainMobSets[2] =
            Weighted(mRandom, {{MS_NONE, 0.3f}, {MS_MOUNTAIN_UPPER_1, 0.8f}, {MS_GREEN_FROGS, 0.4f}});
        a.mountainMobSets[3] =
            Weighted(mRandom, {{MS_NONE, 0.4f}, {MS_MOUNTAIN_CASTLE_1, 0.8f}, {MS_HIVE_TICKS, 0.1f}});
        // The castle's garrison is placed once, not spawned.
        if (a.mountainMobSets[3] == MS_MOUNTAIN_CASTLE_1) {
          spawnSetNPCs(MS_MOUNTAIN_CASTLE_1, RP::MountainCastle);
          a.mountainMobSets[3] = MS_NONE;
        }
        if (sanguine) a.mountainMobSets[1] = kSanguineCave;
        const int wolves = gentle ? 1 : mRandom.uniformInt(1, 3);
        for (int k = 0; k < wolves; ++k) region.npcs.push_back(Creature(wolf, RP::MountainSurface, 0));
        limits = {2.0f, 6.0f, 10.0f, 2.0f, 2.0f, 5.0f};
        break;
      }
      case RT::Ember: {
        a.forestMobSets[3] = sanguine ? kSanguineCave : MS_VOLCANO_CAVE_1;
        spawnSetNPCs(MS_VOLCANO_CAVE_1, RP::SignCenter);
        const int sentries = gentle ? 1 : mRandom.uniformInt(2, 3);
        for (int k = 0; k < sentries; ++k) region.npcs.push_back(Creature(sentry, RP::VolcanoLava, 0));
        const int eyes = gentle ? 2 : mRandom.uniformInt(3, 8);
        for (int k = 0; k < eyes; ++k) region.npcs.push_back(Creature(flyingEye, RP::VolcanoLava, 0));
        limits = {4.0f, 6.0f, 10.0f, 3.0f, 3.0f, 5.0f};
        break;
      }
      case RT::SubStonecove: {
        a.commonMobSet = Weighted(mRandom, {{MS_NONE, 0.3f},
                                            {MS_CONNECTOR_TUNNEL_1, 0.2f},
                                            {MS_CONNECTOR_TUNNEL_2, 0.2f},
                                            {MS_CAVE_SPIDERS, 0.1f},
                                            {MS_CAVE_MITES, 0.1f},
                                            {MS_HIVE_TICKS, 0.1f}});
        const float k = CaveLimit(a.commonMobSet);
        limits = {2.0f, 2.0f, k, 2.0f, 2.0f, k};
        break;
      }
      case RT::SubHive: {
        a.commonMobSet =
            Weighted(mRandom, {{MS_HIVE_1, 0.5f}, {MS_HIVE_2, 0.5f}, {MS_HIVE_TICKS, 0.2f}, {MS_HIVE_GREEN, 0.2f}});
        const float k = a.commonMobSet == MS_HIVE_TICKS ? 15.0f : 10.0f;
        limits = {3.0f, k, k, 3.0f, 3.0f, 3.0f};
        break;
      }
      case RT::SubCastle:
        a.commonMobSet = mRandom.uniform() < 0.33 ? MS_BUG_PARTY : MS_NONE;
        limits.fill(3.0f);
        break;
      case RT::SubRuins:
      case RT::SubTomb:
        a.commonMobSet = Weighted(
            mRandom, {{MS_NONE, 0.5f}, {MS_TOMB_RUINS_1, 0.1f}, {MS_TOMB_RUINS_2, 0.1f}, {MS_TOMB_RARE, 0.05f}});
        // The rare ones are placed once, not spawned.
        if (a.commonMobSet == MS_TOMB_RARE) {
          spawnSetNPCs(MS_TOMB_RARE, RP::Standard);
          a.commonMobSet = MS_NONE;
        }
        limits.fill(1.0f);
        break;
      case RT::SubCaveCustom: {
        const CustomRegionType custom = a.customRegionType;
        if (custom >= CustomRegionType::CaveIce && custom <= CustomRegionType::CaveHouse) {
          a.commonMobSet = Weighted(mRandom, {{MS_NONE, 0.2f},
                                              {MS_CONNECTOR_TUNNEL_1, 0.3f},
                                              {MS_CONNECTOR_TUNNEL_2, 0.3f},
                                              {MS_CAVE_SPIDERS, 0.1f},
                                              {MS_CAVE_MITES, 0.1f},
                                              {MS_HIVE_TICKS, 0.1f}});
        } else {
          a.commonMobSet = Weighted(
              mRandom, {{MS_NONE, 1.0f}, {MS_BANDITS, 0.3f}, {MS_TOMB_RUINS_1, 0.2f}, {MS_BUG_PARTY, 0.3f}});
        }
        float k = CaveLimit(a.commonMobSet);
        if (custom == CustomRegionType::StartWizardHouse) {
          a.commonMobSet = MS_CAVE_SPIDERS;
          k = 2.0f;
        } else if (custom == CustomRegionType::StartFibb) {
          a.commonMobSet = MS_FISH;
          k = 2.0f;
        }
        limits = {2.0f, 2.0f, k, 2.0f, 2.0f, k};
        break;
      }
      case RT::SubCathedral:
      case RT::SubPyreCathedral:
        a.commonMobSet = MS_CATHEDRAL_1;
        spawnSetNPCs(MS_FIRE_DEMONS, RP::Standard);
        limits.fill(1.0f);
        break;
      case RT::ConnectorTunnel:
        a.commonMobSet = Weighted(mRandom, {{MS_NONE, 0.5f},
                                            {MS_CONNECTOR_TUNNEL_1, 0.5f},
                                            {MS_CONNECTOR_TUNNEL_2, 0.5f},
                                            {MS_CAVE_SPIDERS, 0.2f},
                                            {MS_CAVE_MITES, 0.2f}});
        if (sanguine) a.commonMobSet = kSanguineCave;
        limits.fill(2.0f);
        if ((a.commonMobSet == MS_CAVE_SPIDERS || a.commonMobSet == MS_CAVE_MITES) && mRandom.uniform() >= 0.7) {
          limits = {4.0f, 2.0f, 10.0f, 4.0f, 2.0f, 10.0f};
        }
        break;
      case RT::ConnectorSurface:
        if (isProtectedRegion(R)) {
          a.commonMobSet =
              Weighted(mRandom, {{MS_NONE, 0.2f}, {MS_CONNECTOR_SURFACE_1, 0.35f}, {MS_CONNECTOR_SURFACE_2, 0.35f}});
        } else {
          a.commonMobSet = Weighted(mRandom, {{MS_NONE, 0.2f},
                                              {MS_CONNECTOR_SURFACE_1, 0.35f},
                                              {MS_CONNECTOR_SURFACE_2, 0.35f},
                                              {MS_CONNECTOR_SURFACE_RARE, 0.1f}});
          if (a.commonMobSet == MS_CONNECTOR_SURFACE_RARE) {
            spawnSetNPCs(MS_CONNECTOR_SURFACE_RARE, RP::Standard);
            a.commonMobSet = MS_NONE;
          }
        }
        limits.fill(3.0f);
        break;
      case RT::Test2: limits = {30.0f, 30.0f, 30.0f, 10.0f, 10.0f, 10.0f}; break;
      default: break;
    }
    std::copy(limits.begin(), limits.end(), a.spawnCostLimits);

    // Under the pale moon fewer creatures come at once.
    if (region.moonType == kPaleMoon) {
      double scale = 1.0;
      if (t == RT::ForestNew || t == RT::Mountain || t == RT::SubHive || t == RT::SubCastle || t == RT::SubRuins) {
        scale = 0.8;
      } else if (t == RT::SubCaveCustom || t == RT::ConnectorTunnel || t == RT::ConnectorSurface) {
        scale = 0.5;
      }
      a.spawnCostLimits[2] = static_cast<float>(a.spawnCostLimits[2] * scale);
      a.spawnCostLimits[5] = static_cast<float>(a.spawnCostLimits[5] * scale);
    }
  }

  // The game's human sets, dealt out in turn.
  const float savages = planHasTag(kPlanTagBone) ? 1.0f : 0.8f;
  const float skeletons = planHasTag(kPlanTagSilver) ? 0.2f : 0.1f;
  const bool werewolves = mSeed.character == 260 || mSeed.character == 261;
  std::vector<int> humanSets;
  const int entries = mRandom.uniformInt(1, 3);
  for (int k = 0; k < entries; ++k) {
    int set =
        Weighted(mRandom, {{MS_PRIMAL_SAVAGES, savages}, {MS_IRON_KNIGHTS, 1.0f}, {MS_CURSED_SKELETONS, skeletons}});
    if (werewolves && mRandom.uniform() < 0.125) set = MS_WEREWOLVES;
    humanSets.push_back(set);
  }
  mRandom.shuffle(humanSets);
  std::size_t cursor = 0;
  const auto nextHumanSet = [&](const Region& region) {
    if (region.moonType == kSkullMoon && mRandom.uniform() < 0.8) return static_cast<int>(MS_CURSED_SKELETONS);
    const int set = humanSets[cursor];
    cursor = (cursor + 1) % humanSets.size();
    return set;
  };

  regionIndex = 0;
  for (Region& region : mRegions) {
    const int R = regionIndex++;
    RegionAttributes& a = region.attributes;
    const int d = safetyDistance(R);
    if (d == 0 || isProtectedRegion(R)) {
      a.primaryMobSet = MS_NONE;
      a.secondaryMobSet = MS_NONE;
      continue;
    }
    const double humanChance = gentle && d <= 2 ? 0.05 : 0.3;
    bool sanguineHumans = false;
    switch (region.type) {
      case RT::ForestNew:
      case RT::Mountain:
        if (mRandom.uniform() < 0.75) {
          a.secondaryMobSet = mRandom.pick({MS_MOSS_KNIGHTS, MS_HUNTERS, MS_BANDITS, MS_NAMELESS});
        }
        a.primaryMobSet = nextHumanSet(region);
        sanguineHumans = true;
        break;
      case RT::Ember:
        if (mRandom.uniform() < 0.33) {
          if (mRandom.uniform() < 0.75) a.secondaryMobSet = mRandom.pick({MS_BANDITS, MS_NAMELESS});
          a.primaryMobSet = MS_FIRE_DEMONS;
        }
        sanguineHumans = true;
        break;
      case RT::SubCathedral:
      case RT::SubPyreCathedral:
        a.primaryMobSet = MS_FIRE_DEMONS;
        sanguineHumans = true;
        break;
      case RT::SubSurfaceCustom:
        if (mRandom.uniform() < humanChance) a.primaryMobSet = nextHumanSet(region);
        break;
      case RT::ConnectorTunnel:
      case RT::ConnectorSurface:
        if (a.styleD > 0 && mRandom.uniform() < humanChance) a.primaryMobSet = nextHumanSet(region);
        break;
      default: break;
    }
    if (sanguineHumans && region.moonType == kSanguineMoon && mSeed.character == 300) {
      a.primaryMobSet = kSanguineHumans;
    }
  }

  // Hive connectors spawn nothing.
  for (Region& region : mRegions) {
    if (region.type != RT::ConnectorHive) continue;
    region.attributes.commonMobSet = MS_NONE;
    std::fill(std::begin(region.attributes.spawnCostLimits), std::end(region.attributes.spawnCostLimits), -1.0f);
  }
}

}  // namespace tq
