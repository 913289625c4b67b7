// Crafting stations: the two basic ones every game needs, the optional ones
// drawn for this game, each put into a stone workshop in a town, on the
// mountain or in a free surface connector. A game without some stations has
// to make up for them elsewhere: trees for wood, iron and coal ore.

#include <algorithm>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

struct Station {
  const char* wo;
  RecipeListType recipeList;
};

constexpr int kMintCharacter = 268;

bool Holds(const std::vector<Station>& stations, RecipeListType list) {
  return std::any_of(stations.begin(), stations.end(), [list](const Station& s) { return s.recipeList == list; });
}

}  // namespace

int GamePlanner::countNonDoorFeatures(const Region& region) const {
  int count = 0;
  for (const Situation* situation : situationsAtIndex(region.i)) {
    for (const PlanFeature& feature : situation->features) {
      if (feature.type != PlanFeatureType::Door) ++count;
    }
  }
  return count;
}

int GamePlanner::freeConnectorSurface() const {
  for (const Region& region : mRegions) {
    if (region.type == RegionType::ConnectorSurface && countNonDoorFeatures(region) == 0 &&
        mRespiteRegions.count(region.i) == 0) {
      return region.i;
    }
  }
  return -1;
}

int GamePlanner::firstRegionOfType(RegionType type) const {
  for (const Region& region : mRegions) {
    if (region.type == type) return region.i;
  }
  return -1;
}

int GamePlanner::ordinaryTreeRegions() {
  int count = 0;
  for (const Region& region : mRegions) {
    const PlanFeature* trees = firstTreesFeature(region);
    if (trees != nullptr && trees->subType == 0) ++count;
  }
  return count;
}

void GamePlanner::addWorkshop(int regionIndex, RegionType chosenType, PlanFeature occupant, const std::string& what) {
  if (regionIndex < 0) {
    TQ_LOG(WARN) << "No region of type " << RegionTypeToString(chosenType) << " for " << what << ", skipped.";
    return;
  }
  const RegionType regionType = regionAtIndex(regionIndex).type;
  TQ_GCHECK(regionType == RegionType::Town || regionType == RegionType::Mountain ||
            regionType == RegionType::ConnectorSurface);
  // The first region of the type takes it, which need not be the chosen one
  // (a second free surface connector never gets any).
  const auto it = std::find_if(mRegions.begin(), mRegions.end(),
                               [regionType](const Region& region) { return region.type == regionType; });
  TQ_CHECK(it != mRegions.end()) << "Couldn't find region: " << RegionTypeToString(regionType);
  if (it == mRegions.end()) return;

  const SituationType wanted = regionType == RegionType::Mountain           ? ST_MOUNTAIN_LOWER
                               : regionType == RegionType::ConnectorSurface ? ST_CONNECTOR_CENTER
                                                                             : ST_STANDARD;
  const std::vector<Situation*> sits = situationsAtIndex(it->i);
  const auto sit_it =
      std::find_if(sits.begin(), sits.end(), [wanted](const Situation* situation) { return situation->type == wanted; });
  TQ_GCHECK(sit_it != sits.end());

  PlanFeature home(PlanFeatureType::Home);
  home.homeStyle = 2;
  home.index = mNextFeatureIndex++;
  occupant.index = home.index;
  (*sit_it)->features.push_back(home);
  (*sit_it)->features.push_back(std::move(occupant));
}

void GamePlanner::addCraftingStations() {
  static constexpr Station kOptional[] = {{"wo/loom", RL_LOOM},
                                          {"wo/toolbench_mechanical", RL_MECHANICAL_TOOLBENCH},
                                          {"wo/toolbench_magical", RL_MAGICAL_TOOLBENCH},
                                          {"wo/workbench", RL_WORKBENCH},
                                          {"wo/cauldron", RL_CAULDRON}};
  static constexpr Station kMint = {"wo/mint", RL_MINT};

  const int host = freeConnectorSurface();
  int allowance = mRandom.uniform() < 0.5 ? 0 : 99;
  const bool town = firstRegionOfType(RegionType::Town) != -1;
  const bool gentle = isGentleCharacter();

  std::vector<Station> stations = {{"wo/bloomery", RL_BLOOMERY}, {"wo/grindstone", RL_GRINDSTONE}};
  if (mSeed.character == kMintCharacter) stations.push_back(kMint);
  std::erase_if(stations, [this](const Station& s) { return findWORegion(GetResourceID(s.wo), s.recipeList) != -1; });

  std::vector<Station> dropped;
  for (const Station& optional : kOptional) {
    if (gentle || mRandom.uniform() < 0.75) {
      stations.push_back(optional);
    } else {
      dropped.push_back(optional);
    }
  }
  // A second mint is possible for the character who starts with one.
  if (mRandom.uniform() < 0.25) stations.push_back(kMint);

  // Without these stations wood has to come from trees.
  if (Holds(dropped, RL_LOOM) || Holds(dropped, RL_WORKBENCH) || Holds(dropped, RL_MECHANICAL_TOOLBENCH) ||
      Holds(dropped, RL_MAGICAL_TOOLBENCH)) {
    if (ordinaryTreeRegions() == 0) mNeedsTrees = true;
  }
  if (Holds(dropped, RL_MECHANICAL_TOOLBENCH)) {
    if (findOreRegion(1) == -1) mMissingOres.push_back(1);
    if (findOreRegion(3) == -1) mMissingOres.push_back(3);
  }

  // Every region is chosen (and drawn for) before any station is placed.
  const RegionType preferred = town ? RegionType::Town : RegionType::Mountain;
  std::vector<std::pair<int, RegionType>> choices;
  for (const Station& station : stations) {
    const RecipeListType list = station.recipeList;
    bool atOnce = false;
    double x = 0.5;
    if (list == RL_WORKBENCH || list == RL_CAULDRON) {
      atOnce = gentle;
      x = 0.8;
    } else if (list == RL_LOOM) {
      x = 0.8;
    } else if (list == RL_MINT) {
      atOnce = mSeed.character == kMintCharacter;
      x = 0.3;
    }
    const RegionType type = atOnce || mRandom.uniform() <= x ? preferred : RegionType::Mountain;
    if (host != -1 && allowance < 2) {
      ++allowance;
      choices.emplace_back(host, type);
    } else {
      choices.emplace_back(firstRegionOfType(type), type);
    }
  }

  for (std::size_t k = 0; k < stations.size(); ++k) {
    PlanFeature feature(PlanFeatureType::Wo);
    feature.wo = GetResourceID(stations[k].wo);
    feature.recipeList = stations[k].recipeList;
    addWorkshop(choices[k].first, choices[k].second, feature, std::string("station ") + stations[k].wo);
  }
}

}  // namespace tq
