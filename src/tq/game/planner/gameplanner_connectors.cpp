// Lengthening the ways between neighbouring regions with new connectors,
// handing situation tags to their regions, and turning sparsely furnished
// regions into other kinds (custom rooms, plain caves, custom surfaces),
// merging their situations where the new kind wants one area.

#include <algorithm>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/objects/customregions.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

using RP = RegionPosition;
using RT = RegionType;

bool IsSurfaceKind(RT type) {
  return type == RT::Town || type == RT::ForestNew || type == RT::Mountain || type == RT::Ember ||
         type == RT::SubSurfaceCustom || type == RT::ConnectorSurface;
}

using RegionPairs = std::vector<std::pair<int, int>>;

// Shuffles the pairs and keeps a fifth to a third of them (at least one);
// an empty list draws nothing.
void KeepSome(Random& random, RegionPairs& pairs) {
  if (pairs.empty()) return;
  random.shuffle(pairs);
  const double share = random.uniformReal(0.2, 0.3);
  pairs.resize(static_cast<std::size_t>(CeilToInt(share * static_cast<double>(pairs.size()))));
}

// Door, occupant and other feature counts of a region's live situations.
struct FeatureCounts {
  int doors = 0;
  int occupants = 0;
  int others = 0;
};

// Every door of the situations, removed ones included.
template <class F>
void ForEachDoor(const std::vector<Situation*>& situations, F&& f) {
  for (Situation* situation : situations) {
    for (PlanFeature& feature : situation->features) {
      if (feature.type == PlanFeatureType::Door) f(feature);
    }
  }
}

}  // namespace

void GamePlanner::addAdditionalConnectors() {
  const ResourceID signpost = GetResourceID("wo/signpost");
  const ResourceID internalDoor = GetResourceID("wo/door_internal");

  // A new connector between the pair, in the castle or volcano set when
  // either end is.
  const auto makeConnector = [this](RT type, int first, int second) -> ConnectorSituations {
    Region& connector = appendRegion(type);
    connector.stringList.push_back("Additional Connector");
    const auto inSet = [first, second](const std::set<int>& set) { return set.count(first) + set.count(second) > 0; };
    if (inSet(mVolcanoRegions)) mVolcanoRegions.insert(connector.i);
    if (inSet(mCastleRegions)) mCastleRegions.insert(connector.i);
    return appendConnectorSituations(connector.i);
  };

  // Surface connectors between neighbouring surface regions.
  RegionPairs surfacePairs;
  {
    const std::vector<std::vector<int>> neighbours = neighbourTable();
    for (const Region& region : mRegions) {
      if (!IsSurfaceKind(region.type)) continue;
      for (const int neighbour : neighbours[static_cast<std::size_t>(region.i)]) {
        if (IsSurfaceKind(regionAtIndex(neighbour).type) && region.i < neighbour)
          surfacePairs.emplace_back(region.i, neighbour);
      }
    }
  }
  KeepSome(mRandom, surfacePairs);
  for (const auto& [indexOfFirstRegion, indexOfSecondRegion] : surfacePairs) {
    PlanFeature* doorOfFirstRegion = doorTowards(indexOfFirstRegion, indexOfSecondRegion);
    TQ_CHECK(doorOfFirstRegion != nullptr);
    if (doorOfFirstRegion == nullptr) continue;
    PlanFeature* doorOfSecondRegion = getTargetDoor(*doorOfFirstRegion);
    TQ_CHECK(doorOfSecondRegion != nullptr);
    if (doorOfSecondRegion == nullptr) continue;
    TQ_CHECK(doorOfSecondRegion->door.toRegion == indexOfFirstRegion);
    if (doorOfFirstRegion->door.locked || doorOfSecondRegion->door.locked) continue;

    const ConnectorSituations sits = makeConnector(RT::ConnectorSurface, indexOfFirstRegion, indexOfSecondRegion);
    // Each new signpost stands on the side its old counterpart stood on.
    const bool firstLeft = doorOfFirstRegion->door.position == RP::SignLeft;
    const bool secondLeft = doorOfSecondRegion->door.position == RP::SignLeft;
    auto [back, on] = addDoorsBetweenDoors(*doorOfFirstRegion, *doorOfSecondRegion, secondLeft ? *sits.left : *sits.right,
                                           firstLeft ? *sits.left : *sits.right);
    back->door.position = secondLeft ? RP::SignLeft : RP::SignRight;
    back->door.wo = signpost;
    on->door.position = firstLeft ? RP::SignLeft : RP::SignRight;
    on->door.wo = signpost;
  }

  // Tunnels and corridors underground; both lists are complete before the
  // first one is made.
  RegionPairs tunnelPairs;
  RegionPairs corridorPairs;
  {
    const std::vector<std::vector<int>> neighbours = neighbourTable();
    for (const Region& region : mRegions) {
      const bool surface = IsSurfaceRegion(region.type);
      for (const int neighbour : neighbours[static_cast<std::size_t>(region.i)]) {
        const Region& other = regionAtIndex(neighbour);
        if (surface) {
          // Met only from the surface side.
          if (isTunnelRegion(other)) {
            tunnelPairs.emplace_back(region.i, neighbour);
          } else if (isCorridorRegion(other)) {
            corridorPairs.emplace_back(region.i, neighbour);
          }
        } else if (!IsSurfaceRegion(other.type) && region.i < neighbour) {
          if (isTunnelRegion(region) && isTunnelRegion(other)) {
            tunnelPairs.emplace_back(region.i, neighbour);
          } else if (isCorridorRegion(region) && isCorridorRegion(other)) {
            corridorPairs.emplace_back(region.i, neighbour);
          }
        }
      }
    }
  }
  const auto threeParts = [this](int index) {
    const Region& region = regionAtIndex(index);
    return (isTunnelRegion(region) || isCorridorRegion(region)) && situationsAtIndex(index).size() == 3;
  };
  for (RegionPairs* pairs : {&tunnelPairs, &corridorPairs}) {
    const RT type = pairs == &tunnelPairs ? RT::ConnectorTunnel : RT::ConnectorCorridor;
    KeepSome(mRandom, *pairs);
    for (const auto& [indexOfFirstRegion, indexOfSecondRegion] : *pairs) {
      const bool fThree = threeParts(indexOfFirstRegion);
      const bool sThree = threeParts(indexOfSecondRegion);
      PlanFeature* doorOfFirstRegion = doorTowards(indexOfFirstRegion, indexOfSecondRegion);
      TQ_CHECK(doorOfFirstRegion != nullptr);
      if (doorOfFirstRegion == nullptr) continue;
      PlanFeature* doorOfSecondRegion = getTargetDoor(*doorOfFirstRegion);
      TQ_CHECK(doorOfSecondRegion != nullptr);
      if (doorOfSecondRegion == nullptr) continue;
      if (doorOfFirstRegion->door.locked || doorOfSecondRegion->door.locked) continue;

      const ConnectorSituations sits = makeConnector(type, indexOfFirstRegion, indexOfSecondRegion);
      // A three-part end keeps its sides: the connector lies on the side its
      // door points to.
      RP side;
      if (fThree) {
        side = doorOfFirstRegion->door.position == RP::TunnelRight ? RP::TunnelLeft : RP::TunnelRight;
      } else if (sThree) {
        side = doorOfSecondRegion->door.position == RP::TunnelLeft ? RP::TunnelLeft : RP::TunnelRight;
      } else {
        side = mRandom.pick({RP::TunnelLeft, RP::TunnelLeft, RP::TunnelRight});
      }
      const RP otherSide = side == RP::TunnelLeft ? RP::TunnelRight : RP::TunnelLeft;
      const bool left = side == RP::TunnelLeft;
      auto [back, on] = addDoorsBetweenDoors(*doorOfFirstRegion, *doorOfSecondRegion, left ? *sits.left : *sits.right,
                                             left ? *sits.right : *sits.left);
      back->door.position = side;
      back->door.wo = internalDoor;
      on->door.position = otherSide;
      on->door.wo = internalDoor;
    }
  }
}

void GamePlanner::copySituationTagsToRegions() {
  for (Region& region : mRegions) {
    std::vector<Tag> tags;
    for (const Situation* situation : situationsAtIndex(region.i)) {
      for (const Tag& tag : situation->tags) {
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
      }
    }
    std::stable_sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.kind < b.kind; });
    region.tags.insert(region.tags.end(), tags.begin(), tags.end());
  }
}

void GamePlanner::simplifyRegions() {
  using C = CustomRegionType;
  static constexpr std::uint8_t kRooms[] = {
      static_cast<std::uint8_t>(C::RoomFoodCache),   static_cast<std::uint8_t>(C::RoomGallery),
      static_cast<std::uint8_t>(C::RoomGaol),        static_cast<std::uint8_t>(C::RoomReadingRoom),
      static_cast<std::uint8_t>(C::RoomCorridor),    static_cast<std::uint8_t>(C::RoomStudy),
      static_cast<std::uint8_t>(C::RoomBarracks),    static_cast<std::uint8_t>(C::RoomSmallConnector),
      static_cast<std::uint8_t>(C::RoomMachine)};
  static constexpr std::uint8_t kTunnelSurfaces[] = {
      static_cast<std::uint8_t>(C::TunnelToSurfaceCave), static_cast<std::uint8_t>(C::TunnelToSurfaceForest),
      static_cast<std::uint8_t>(C::TunnelToSurfaceMine), static_cast<std::uint8_t>(C::TunnelToSurfaceWell)};

  for (Region& region : mRegions) {
    if (mRespiteRegions.count(region.i) > 0) continue;
    const std::vector<Situation*> situations = situationsAtIndex(region.i);
    FeatureCounts counts;
    for (const Situation* situation : situations) {
      for (const PlanFeature& feature : situation->features) {
        if (feature.removed) continue;
        switch (feature.type) {
          case PlanFeatureType::Door: ++counts.doors; break;
          case PlanFeatureType::Npc:
          case PlanFeatureType::Container:
          case PlanFeatureType::Wo: ++counts.occupants; break;
          default: ++counts.others; break;
        }
      }
    }
    const int o = counts.occupants;
    const bool bare = counts.others == 0 && counts.doors <= 2;
    const bool castle = mCastleRegions.count(region.i) > 0;

    // Only an eligible region draws, also when it can never be converted.
    const auto drawAgainst = [this](double p) { return mRandom.uniform() <= p; };
    const auto doorsToEntrance = [&situations] {
      ForEachDoor(situations, [](PlanFeature& door) { door.door.position = RP::Entrance; });
    };
    const auto customRoom = [this, &region] {
      const auto room = static_cast<C>(ChooseCustomRegionType(mRegions, mRandom, kRooms));
      const ResourceID roomTemplate = CustomRegionTemplate(room, mRandom);
      region.attributes.customRegionType = room;
      // The gallery only reads one way round.
      const bool flipped = room == C::RoomGallery ? false : mRandom.uniform() < 0.5;
      AddTemplateFeature(region, flipped, roomTemplate);
    };
    // Everything into the first situation, which becomes a plain one; door
    // numbers stay as they were.
    const auto merge = [&situations] {
      Situation* first = situations.front();
      for (std::size_t n = 1; n < situations.size(); ++n) {
        Situation* other = situations[n];
        first->features.splice(first->features.end(), other->features);
        first->tags.insert(first->tags.end(), other->tags.begin(), other->tags.end());
        other->removed = true;
      }
      first->type = ST_STANDARD;
    };

    switch (region.type) {
      case RT::SubRuins: {
        if (region.attributes.styleA != 0) break;
        if (!bare || castle) break;
        const double p = o <= 2 ? 0.25 : o <= 4 ? 0.18 : o <= 8 ? 0.1 : 0.0;
        if (!drawAgainst(p)) break;
        region.type = RT::SubCaveCustom;
        customRoom();
        break;
      }
      case RT::ConnectorTunnel: {
        if (!bare) break;
        if (!drawAgainst(o <= 2 ? 0.5 : o <= 4 ? 0.25 : -1.0)) break;
        region.type = RT::GenericCave;
        doorsToEntrance();
        if (!situations.empty()) merge();
        break;
      }
      case RT::ConnectorSurface: {
        if (!bare) break;
        if (!drawAgainst(o <= 2 ? 0.5 : o <= 4 ? 0.25 : o <= 8 ? 0.125 : -1.0)) break;
        region.type = RT::SubSurfaceCustom;
        // Centre signs go to a free side, else to either.
        int left = 0;
        int right = 0;
        ForEachDoor(situations, [&](const PlanFeature& door) {
          if (door.door.position == RP::SignLeft) ++left;
          if (door.door.position == RP::SignRight) ++right;
        });
        ForEachDoor(situations, [&](PlanFeature& door) {
          if (door.door.position != RP::SignCenter) return;
          if (left == 0) {
            door.door.position = RP::SignLeft;
            left = 1;
          } else if (right == 0) {
            door.door.position = RP::SignRight;
            right = 1;
          } else {
            door.door.position = mRandom.pick({RP::SignLeft, RP::SignRight});
          }
        });
        if (!situations.empty()) merge();
        break;
      }
      case RT::ConnectorCorridor: {
        if (!bare || castle) break;
        if (!drawAgainst(o <= 2 ? 0.5 : o <= 4 ? 0.25 : -1.0)) break;
        region.type = RT::SubCaveCustom;
        doorsToEntrance();
        if (!situations.empty()) merge();
        customRoom();
        break;
      }
      case RT::ConnectorTunnelSurface: {
        if (!bare || o > 2) break;
        if (!(mRandom.uniform() < 0.8)) break;
        const auto kind = static_cast<C>(ChooseCustomRegionType(mRegions, mRandom, kTunnelSurfaces));
        region.type = RT::SubSurfaceCustom;
        region.attributes.customRegionType = kind;
        const ResourceID kindTemplate = CustomRegionTemplate(kind, mRandom);
        AddTemplateFeature(region, mRandom.uniform() < 0.5, kindTemplate);
        break;
      }
      default: break;
    }
  }
}

}  // namespace tq
