// Where a plan feature goes when nothing else places it, and the creatures of
// a spawn set as a region's NPC records.

#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq {

namespace {

using RP = RegionPosition;

void WarnIllegalPosition(const Region& R, const Situation& S, const PlanFeature& F) {
  TQ_LOG(WARN) << "Illegal feature position: " << RegionTypeToString(R.type) << "/" << SituationTypeName(S.type)
               << "/" << PlanFeatureTypeName(F);
}

bool IsOneOf(PlanFeatureType type, std::initializer_list<PlanFeatureType> types) {
  for (const PlanFeatureType t : types) {
    if (t == type) return true;
  }
  return false;
}

// Region features that carry their own place: houses and the rooms.
bool PlacesItself(const PlanFeature& F) {
  if (F.type != PlanFeatureType::RegionFeature) return false;
  const int t = F.feature.type;
  return t == 1 || t == 256 || t == 286 || t == 320 || t == 321 || t == 322;
}

// Invalid when the combination has no place.
RP DefaultPosition(const Region& R, const Situation& S, const PlanFeature& F) {
  using T = PlanFeatureType;
  switch (R.type) {
    case RegionType::ForestNew:
      switch (S.type) {
        case ST_FOREST_SURFACE: return RP::ForestSurface;
        case ST_FOREST_UNDERFOREST:
        case ST_FOREST_CAVE:
          // Trees and bones belong on the surface; they go where asked all the same.
          if (IsOneOf(F.type, {T::Trees, T::Bones})) WarnIllegalPosition(R, S, F);
          return S.type == ST_FOREST_CAVE ? RP::ForestCave : RP::ForestUnderforest;
        default: return RP::Invalid;
      }
    case RegionType::Mountain:
      switch (S.type) {
        case ST_MOUNTAIN_OUTER_LEFT:
        case ST_MOUNTAIN_OUTER_LEFT_ENTRANCE: return RP::MountainSurfaceLeft;
        case ST_MOUNTAIN_OUTER_RIGHT:
        case ST_MOUNTAIN_OUTER_RIGHT_ENTRANCE: return RP::MountainSurfaceRight;
        case ST_MOUNTAIN_LOWER: return RP::MountainLower;
        case ST_MOUNTAIN_UPPER: return RP::MountainUpper;
        case ST_MOUNTAIN_CASTLE: return RP::MountainCastle;
        default: return RP::Invalid;
      }
    case RegionType::SubCaveCustom:
    case RegionType::SubSurfaceCustom:
      if (IsOneOf(F.type, {T::MobGroup, T::Container, T::Wo})) return RP::NearFeatureWo;
      if (F.type == T::Npc) return RP::NearFeatureSpawn;
      return RP::Invalid;
    case RegionType::ConnectorTunnel:
    case RegionType::ConnectorSurface:
    case RegionType::ConnectorCorridor:
    case RegionType::ConnectorTunnelSurface:
    case RegionType::ConnectorHive: {
      if (IsOneOf(F.type, {T::Bones, T::Trees, T::Ore})) return RP::Standard;
      // Surface connectors put things by their signposts, the others in
      // their tunnels.
      const bool signs =
          R.type == RegionType::ConnectorSurface || R.type == RegionType::ConnectorTunnelSurface;
      if (F.type == T::Obstruction && S.type != ST_CONNECTOR_CENTER) WarnIllegalPosition(R, S, F);
      switch (S.type) {
        case ST_CONNECTOR_LEFT: return signs ? RP::SignLeft : RP::TunnelLeft;
        case ST_CONNECTOR_CENTER: return RP::Center;
        case ST_CONNECTOR_RIGHT: return signs ? RP::SignRight : RP::TunnelRight;
        default: return RP::Invalid;
      }
    }
    case RegionType::SolomonsHouse:
    case RegionType::Town:
    case RegionType::SubStonecove:
    case RegionType::SubCastle:
    case RegionType::SubRuins:
    case RegionType::SubCathedral:
    case RegionType::SubTomb:
    case RegionType::SubPyreCathedral:
    case RegionType::FreebuildEmpty: return RP::Standard;
    default: return RP::Invalid;
  }
}

}  // namespace

std::pair<RegionPosition, int> PlanFeaturePosition(const Region& R, const Situation& S, const PlanFeature& F) {
  if (PlacesItself(F)) return {F.feature.position, F.feature.positionIndex};
  const RP position = DefaultPosition(R, S, F);
  if (position != RP::Invalid) return {position, 0};
  WarnIllegalPosition(R, S, F);
  TQ_LOG(WARN) << "Feature Position could not be determined!";
  return {RP::Invalid, 0};
}

void AddSpawnSetNPCs(Random& random, Region& region, int spawnSet, RegionPosition position, int positionIndex) {
  const MobSpawnRequestList requests =
      SpawnMobSet(random, static_cast<int>(region.seed), static_cast<MobSpawnSet>(spawnSet));
  for (const MobSpawnRequest& request : requests) {
    RegionNPC npc;
    npc.kind = static_cast<int>(request.type);
    // The request's variant is its story role; its own role is how it talks.
    npc.role = request.variant;
    npc.position = position;
    npc.positionIndex = positionIndex;
    if (!request.name.empty()) npc.setName(request.name);
    if (request.type == MobType::Mob) {
      npc.mob = request.mob;
    } else if (request.type == MobType::Humanoid) {
      npc.humanType = request.humanType;
      npc.nameList = true;
    } else {
      TQ_LOG(WARN) << "This function only handles MobType::Mob and MobType::Humanoid for now.";
      continue;
    }
    region.npcs.push_back(npc);
  }
}

}  // namespace tq
