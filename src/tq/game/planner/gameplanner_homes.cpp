// Homes and what the doors of some regions bring with them: towns, mountains
// and ruins lose duplicate sellers and stations, towns and mountains fold
// their occupants into a few homes, every occupant that needs a roof gets
// one, and doors add tunnel entrances, entrance rooms and signpost looks.
//
// A home is a PFT_HOME feature; its occupants are the features of its
// situation that share its feature index.

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

using T = PlanFeatureType;

bool HasHome(const std::list<PlanFeature>& features, std::size_t count, int index, bool anyIndex) {
  std::size_t seen = 0;
  for (const PlanFeature& feature : features) {
    if (seen++ == count) break;
    if (feature.type == T::Home && (anyIndex || feature.index == index)) return true;
  }
  return false;
}

bool HasHome(const std::vector<PlanFeature>& features, int index, bool anyIndex) {
  return std::any_of(features.begin(), features.end(), [&](const PlanFeature& feature) {
    return feature.type == T::Home && (anyIndex || feature.index == index);
  });
}

// Sellers and crafting stations met twice in a situation: the later ones go.
void RemoveDuplicates(Situation& situation) {
  std::set<std::pair<ResourceID, int>> objects;
  std::set<int> sellers;
  for (PlanFeature& feature : situation.features) {
    if (feature.removed) continue;
    if (feature.type == T::Wo) {
      const std::pair<ResourceID, int> object{feature.wo, feature.recipeList};
      // Two chests may stand side by side; two equal stations may not.
      if (objects.count(object) > 0 && IsCrafterObject(feature.wo)) feature.removed = true;
      objects.insert(object);
    } else if (feature.type == T::Npc && feature.mobType == 32 && feature.recipeList != 0) {
      if (sellers.count(feature.recipeList) > 0) feature.removed = true;
      sellers.insert(feature.recipeList);
    }
  }
}

}  // namespace

void GamePlanner::consolidateHomes() {
  for (const Region& region : mRegions) {
    const RegionType type = region.type;
    if (type != RegionType::Town && type != RegionType::Mountain && type != RegionType::SubRuins) continue;
    const std::vector<Situation*> situations = situationsAtIndex(region.i);
    // A region that lost all its situations has nothing to tidy.
    if (situations.empty()) continue;
    Situation& situation = *situations.front();
    RemoveDuplicates(situation);
    if (type == RegionType::SubRuins) continue;
    const bool town = type == RegionType::Town;

    // The homes with their occupants; the null entry gathers the homeless.
    std::vector<PlanFeature*> homes{nullptr};
    std::map<PlanFeature*, std::vector<PlanFeature*>> occupants;
    for (PlanFeature& feature : situation.features) {
      if (!feature.removed && feature.type == T::Home) homes.push_back(&feature);
    }
    int members = 0;
    for (PlanFeature* home : homes) {
      occupants[home];
      if (home == nullptr || home->index == -1) continue;
      for (PlanFeature& feature : situation.features) {
        if (&feature == home || feature.removed || feature.index != home->index) continue;
        occupants[home].push_back(&feature);
        ++members;
      }
    }
    for (PlanFeature& feature : situation.features) {
      if (feature.removed || feature.type != T::Npc) continue;
      if (feature.index != -1 && findHomeFeature(region, feature.index) != nullptr) continue;
      occupants[nullptr].push_back(&feature);
      ++members;
    }

    // Four homes or more: the fullest few take in the occupants of the rest.
    if (homes.size() >= 5) {
      std::stable_sort(homes.begin(), homes.end(), [&occupants](PlanFeature* a, PlanFeature* b) {
        if ((a == nullptr) != (b == nullptr)) return b == nullptr;
        return occupants[a].size() > occupants[b].size();
      });
      const std::size_t keep = static_cast<std::size_t>(std::max(members / 4 + 1, 3));
      for (std::size_t k = keep; k < homes.size(); ++k) {
        std::vector<PlanFeature*>& leaving = occupants[homes[k]];
        while (!leaving.empty()) {
          const auto firstThree = homes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, homes.size()));
          const auto it = std::min_element(homes.begin(), firstThree, [&occupants](PlanFeature* a, PlanFeature* b) {
            return occupants[a].size() < occupants[b].size();
          });
          TQ_CHECK(it != homes.end());
          TQ_CHECK(*it != nullptr);
          if (it == homes.end() || *it == nullptr) break;
          std::vector<PlanFeature*>& staying = occupants[*it];
          // Towns spread their people one at a time; elsewhere a household
          // moves together.
          const std::size_t moving = town ? 1 : leaving.size();
          for (std::size_t m = 0; m < moving; ++m) {
            leaving.front()->index = (*it)->index;
            staying.push_back(leaving.front());
            leaving.erase(leaving.begin());
          }
        }
      }
    }

    for (PlanFeature* home : homes) {
      if (home == nullptr) continue;
      const std::vector<PlanFeature*>& inside = occupants[home];
      if (home->index == -1 || inside.empty()) {
        home->removed = true;
        continue;
      }
      if (!town) continue;
      const auto objects = std::count_if(inside.begin(), inside.end(), [](const PlanFeature* f) {
        return f->type == T::Wo || f->type == T::Container;
      });
      const auto people =
          std::count_if(inside.begin(), inside.end(), [](const PlanFeature* f) { return f->type == T::Npc; });
      // A small household lives in a plain house.
      if (objects <= 2 && people <= 2) home->homeStyle = 1;
    }

    // Each home stands before its occupants.
    for (auto home = situation.features.begin(); home != situation.features.end(); ++home) {
      if (home->removed || home->type != T::Home || home->index == -1) continue;
      const auto first = std::find_if(situation.features.begin(), situation.features.end(),
                                      [&home](const PlanFeature& f) { return !f.removed && f.index == home->index; });
      if (first != situation.features.end() &&
          std::distance(situation.features.begin(), first) < std::distance(situation.features.begin(), home)) {
        std::swap(*first, *home);
      }
    }
  }
}

void GamePlanner::addHomesAndDoorFeatures() {
  const ResourceID signpost = GetResourceID("wo/signpost");
  const ResourceID internalDoor = GetResourceID("wo/door_internal");
  for (Situation& situation : mPlan.situations) {
    if (situation.removed) continue;
    if (situation.regionIndex < 0 || situation.regionIndex >= static_cast<int>(mRegions.size())) {
      TQ_LOG(WARN) << "Situation: " << SituationDescription(mRegions, situation) << " in invalid region.";
      continue;
    }
    const Region& region = regionAtIndex(situation.regionIndex);
    const std::size_t n = situation.features.size();
    std::vector<PlanFeature> added;

    // Who lives under a roof here.
    const auto needsHome = [&] {
      switch (region.type) {
        case RegionType::Town:
        case RegionType::SubRuins:
        case RegionType::SubTomb: return true;
        case RegionType::Mountain:
          return situation.type == ST_MOUNTAIN_LOWER || situation.type == ST_MOUNTAIN_UPPER ||
                 situation.type == ST_MOUNTAIN_CASTLE;
        case RegionType::ConnectorSurface:
          // One home at most in the middle of a surface, none in a respite.
          return situation.type == ST_CONNECTOR_CENTER && mRespiteRegions.count(region.i) == 0 &&
                 !HasHome(situation.features, n, -1, true) && !HasHome(added, -1, true);
        default: return false;
      }
    };

    std::size_t seen = 0;
    for (PlanFeature& feature : situation.features) {
      if (seen++ == n) break;
      if (feature.removed) continue;
      if (feature.type == T::Npc || feature.type == T::Wo || feature.type == T::Container) {
        if (!needsHome()) continue;
        if (feature.index != -1 && (HasHome(situation.features, situation.features.size(), feature.index, false) ||
                                    HasHome(added, feature.index, false))) {
          continue;
        }
        PlanFeature home(T::Home);
        home.homeStyle = 0;
        if (feature.index == -1) feature.index = mNextFeatureIndex++;
        home.index = feature.index;
        added.push_back(home);
        continue;
      }
      if (feature.type != T::Door) continue;

      RegionDoor& door = feature.door;
      switch (region.type) {
        case RegionType::Town:
        case RegionType::ConnectorTunnelSurface: {
          if (door.position != RegionPosition::TunnelCenter) break;
          static constexpr const char* kEntrances[] = {"template/connectors/cave_tunnel_entrance",
                                                       "template/connectors/ruins_tunnel_entrance",
                                                       "template/connectors/forest_tunnel_entrance"};
          PlanFeature entrance(T::RegionFeature);
          entrance.feature.type = 256;
          entrance.feature.templateId = GetResourceID(kEntrances[mRandom.uniformInt(0, 2)]);
          entrance.feature.position = RegionPosition::TunnelCenter;
          added.push_back(entrance);
          break;
        }
        case RegionType::ConnectorTunnel: {
          if (door.position == RegionPosition::TunnelCenter) break;
          TQ_CHECK(feature.door.position == RegionPosition::TunnelLeft ||
                   feature.door.position == RegionPosition::TunnelRight);
          // A built door opens from ruins; a cave door from rock or forest.
          static constexpr const char* kNatural[] = {"template/connectors/cave_tunnel_entrance",
                                                     "template/connectors/forest_tunnel_entrance"};
          const char* entranceTemplate = door.wo == internalDoor ? "template/connectors/ruins_tunnel_entrance"
                                                                 : kNatural[mRandom.uniformInt(0, 1)];
          PlanFeature entrance(T::RegionFeature);
          entrance.feature.type = 256;
          entrance.feature.templateId = GetResourceID(entranceTemplate);
          entrance.feature.position = door.position;
          added.push_back(entrance);
          break;
        }
        case RegionType::SubRuins:
        case RegionType::SubCathedral:
        case RegionType::SubTomb:
        case RegionType::SubPyreCathedral: {
          TQ_CHECK(feature.door.position == RegionPosition::Entrance);
          // The entrance opens into a room of its own.
          PlanFeature room(T::RegionFeature);
          room.feature.type = 320;
          room.feature.position = RegionPosition::Standard;
          room.index = mNextFeatureIndex++;
          feature.index = room.index;
          door.position = RegionPosition::NearFeatureDoor;
          door.positionIndex = static_cast<int>(n) - 1;
          added.push_back(room);
          break;
        }
        case RegionType::SubSurfaceCustom: {
          if (door.wo != signpost) break;
          const char* sprite = nullptr;
          switch (region.attributes.customRegionType) {
            case CustomRegionType::SurfacePantheon:
            case CustomRegionType::SurfaceRoyalHideout:
            case CustomRegionType::SurfaceIceCave: sprite = "sprite/wo/signpost_mesa"; break;
            case CustomRegionType::SurfaceClimb: sprite = "sprite/wo/signpost_pyre"; break;
            case CustomRegionType::SurfaceBeach:
            case CustomRegionType::SurfacePyramid:
            case CustomRegionType::SurfaceSandpit: sprite = "sprite/wo/signpost_veil"; break;
            default: sprite = mRandom.uniformInt(0, 1) == 0 ? "sprite/wo/signpost" : "sprite/wo/signpost_pale"; break;
          }
          door.woSprite = GetResourceID(sprite);
          break;
        }
        case RegionType::ConnectorSurface: {
          if (door.wo != signpost) break;
          // Only this end: the far end keeps the look it was given.
          const char* sprite = nullptr;
          switch (regionAtIndex(door.toRegion).type) {
            case RegionType::Town: sprite = "sprite/wo/signpost"; break;
            case RegionType::ForestNew: sprite = "sprite/wo/signpost_pale"; break;
            case RegionType::Mountain: sprite = "sprite/wo/signpost_mesa"; break;
            case RegionType::Ember: sprite = "sprite/wo/signpost_pyre"; break;
            default: sprite = mRandom.uniformInt(0, 1) == 0 ? "sprite/wo/signpost" : "sprite/wo/signpost_pale"; break;
          }
          door.woSprite = GetResourceID(sprite);
          break;
        }
        default: break;
      }
    }
    situation.features.insert(situation.features.end(), added.begin(), added.end());
  }
}

}  // namespace tq
