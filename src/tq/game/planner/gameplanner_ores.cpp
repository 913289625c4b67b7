// Ores, trees and stone slugs: the plans say where the crafting materials'
// ores lie, but a game also needs coal, salt and sugar, a second deposit of
// each ore, wood, and the deposits of one kind in one place merged into one
// with a frequency that fits their number. Now and then a small cave's lone
// gold or silver deposit comes alive as stone slugs.

#include <algorithm>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

constexpr int kCoal = 3;

bool IsLiveOre(const PlanFeature& feature) { return feature.type == PlanFeatureType::Ore && !feature.removed; }

bool HoldsType(const Situation& situation, PlanFeatureType type) {
  return std::any_of(situation.features.begin(), situation.features.end(),
                     [type](const PlanFeature& feature) { return feature.type == type; });
}

PlanFeature OreFeature(int oreType, int frequency) {
  PlanFeature ore(PlanFeatureType::Ore);
  ore.oreType = oreType;
  ore.oreFrequency = frequency;
  return ore;
}

// Whether an extra ore may go into the situation in this sweep: caves and
// tunnels at once, forests and mountains once those had three sweeps.
bool TakesDefaultOre(RegionType region, SituationType situation, int sweep) {
  switch (region) {
    case RegionType::ForestNew: return sweep >= 3 && (situation == ST_FOREST_CAVE || situation == ST_FOREST_UNDERFOREST);
    case RegionType::Mountain: return sweep >= 3 && (situation == ST_MOUNTAIN_LOWER || situation == ST_MOUNTAIN_UPPER);
    case RegionType::GenericCave:
    case RegionType::ConnectorTunnel: return situation == ST_CONNECTOR_CENTER;
    default: return false;
  }
}

// Richer deposits give more slugs.
int StoneSlugCount(int frequency) {
  switch (frequency) {
    case 1: return 12;
    case 2: return 10;
    case 3: return 8;
    case 4: return 6;
    case 5: return 4;
    default: return 8;
  }
}

}  // namespace

int GamePlanner::countOreFeatures(const Region& region) const {
  int count = 0;
  for (const Situation* situation : situationsAtIndex(region.i)) {
    for (const PlanFeature& feature : situation->features) {
      if (feature.type == PlanFeatureType::Ore) ++count;
    }
  }
  return count;
}

void GamePlanner::mergeOreFeatures() {
  for (const Region& region : mRegions) {
    for (Situation* situation : situationsAtIndex(region.i)) {
      for (auto a = situation->features.begin(); a != situation->features.end(); ++a) {
        if (!IsLiveOre(*a)) continue;
        int count = 1;
        for (auto b = std::next(a); b != situation->features.end(); ++b) {
          if (!IsLiveOre(*b) || b->oreType != a->oreType) continue;
          if (b->oreFrequency != 2) TQ_LOG(WARN) << "Ignoring ore distribution from Stage 1!";
          b->removed = true;
          ++count;
        }
        if (a->oreFrequency != 2) TQ_LOG(WARN) << "Ignoring ore distribution from Stage 1!";
        if (count == 1) {
          a->oreFrequency = mRandom.uniform() < 0.25 ? 4 : 3;
        } else if (count == 2) {
          a->oreFrequency = mRandom.uniform() < 0.25 ? 1 : 2;
        } else {
          a->oreFrequency = 1;
        }
      }
    }
  }
}

void GamePlanner::addDefaultOres() {
  // Taken from the back.
  std::vector<int> wanted = {kCoal, 6, 7};
  wanted.insert(wanted.end(), mMissingOres.begin(), mMissingOres.end());
  std::erase_if(wanted, [this](int ore) { return findOreRegion(ore) != -1; });
  // Every ore the plan has gets a second deposit.
  for (const int ore : {kCoal, 1, 2, 5, 4}) {
    if (findOreRegion(ore) != -1) wanted.push_back(ore);
  }

  for (int sweep = 0; sweep < 10 && !wanted.empty(); ++sweep) {
    std::vector<std::pair<int, Situation*>> candidates;
    for (Situation& situation : mPlan.situations) {
      if (situation.removed) continue;
      if (TakesDefaultOre(regionAtIndex(situation.regionIndex).type, situation.type, sweep)) {
        candidates.emplace_back(situation.regionIndex, &situation);
      }
    }
    mRandom.shuffle(candidates);
    for (const auto& p : candidates) {
      if (wanted.empty()) break;
      TQ_CHECK(p.second != nullptr);
      const int ore = wanted.back();
      wanted.pop_back();
      const RegionType type = regionAtIndex(p.first).type;
      // A cave or tunnel keeps to one deposit; the ore is lost, not tried elsewhere.
      if ((type == RegionType::GenericCave || type == RegionType::ConnectorTunnel) &&
          std::any_of(p.second->features.begin(), p.second->features.end(), IsLiveOre)) {
        continue;
      }
      p.second->features.push_back(OreFeature(ore, 3));
    }
  }
  if (!wanted.empty()) TQ_LOG(WARN) << "Couldn't add all default ores!";
}

void GamePlanner::addStoneSlugs() {
  static constexpr std::pair<int, const char*> kSlugs[] = {{2, "mob/stone_slug_gold"}, {4, "mob/stone_slug_silver"}};
  for (Region& region : mRegions) {
    if (region.type != RegionType::SubStonecove && region.type != RegionType::SubCaveCustom &&
        region.type != RegionType::ConnectorTunnel) {
      continue;
    }
    if (countOreFeatures(region) != 1 || mRandom.uniform() >= 0.25) continue;
    for (const auto& [oreType, mob] : kSlugs) {
      const auto holdsOre = [oreType = oreType](const Situation* situation) {
        return std::any_of(situation->features.begin(), situation->features.end(), [oreType](const PlanFeature& f) {
          return f.type == PlanFeatureType::Ore && f.oreType == oreType;
        });
      };
      const std::vector<Situation*> sits = situationsAtIndex(region.i);
      const auto sit = std::find_if(sits.begin(), sits.end(), holdsOre);
      if (sit == sits.end()) continue;
      int frequency = 4;
      for (PlanFeature& feature : (*sit)->features) {
        if (feature.type != PlanFeatureType::Ore || feature.oreType != oreType) continue;
        frequency = feature.oreFrequency;
        feature.removed = true;
      }
      RegionNPC slug;
      slug.kind = 8;
      slug.mob = GetResourceID(mob);
      slug.position = RegionPosition::Standard;
      region.npcs.insert(region.npcs.end(), static_cast<std::size_t>(StoneSlugCount(frequency)), slug);
    }
  }
}

void GamePlanner::addTrees() {
  const bool gentle = isGentleCharacter();
  int treeCount = ordinaryTreeRegions();
  static constexpr int kExtra[] = {1, 2};
  const int target = (gentle ? 1 : 0) + kExtra[mRandom.uniformInt(0, 1)] + treeCount;
  if (!mNeedsTrees) {
    // Gentle characters always get trees; the others not in every game.
    const double u = mRandom.uniform();
    const double limit = gentle ? 1.1 : treeCount > 0 ? 0.75 : 0.5;
    if (u > limit) return;
  }

  const auto holdsTreesOrBones = [](const Situation& situation) {
    return HoldsType(situation, PlanFeatureType::Trees) || HoldsType(situation, PlanFeatureType::Bones);
  };
  const int regionCount = static_cast<int>(mRegions.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (const int index : mRandom.shuffledRange(0, regionCount - 1)) {
      if (mRespiteRegions.count(index) != 0) continue;
      const Region& region = regionAtIndex(index);
      SituationType wanted = ST_STANDARD;
      bool allowed = false;
      bool anyInRegion = false;  // trees or bones anywhere in the region bar it
      switch (region.type) {
        case RegionType::ForestNew:
          wanted = ST_FOREST_SURFACE;
          allowed = pass == 0;
          break;
        case RegionType::Mountain: {
          static constexpr SituationType kSides[] = {ST_MOUNTAIN_OUTER_LEFT, ST_MOUNTAIN_OUTER_RIGHT};
          wanted = kSides[mRandom.uniformInt(0, 1)];
          allowed = pass == 1;
          break;
        }
        case RegionType::ConnectorSurface:
          wanted = ST_CONNECTOR_CENTER;
          allowed = pass == 1 && mVolcanoRegions.count(index) == 0;
          anyInRegion = true;
          break;
        default: continue;
      }
      if (!allowed || treeCount >= target) continue;
      const std::vector<Situation*> sits = situationsAtIndex(index);
      const auto sit =
          std::find_if(sits.begin(), sits.end(), [wanted](const Situation* s) { return s->type == wanted; });
      if (sit == sits.end()) continue;
      const bool barred = anyInRegion ? std::any_of(sits.begin(), sits.end(),
                                                    [&](const Situation* s) { return holdsTreesOrBones(*s); })
                                      : holdsTreesOrBones(**sit);
      if (barred) continue;
      PlanFeature trees(PlanFeatureType::Trees);
      trees.subType = 0;
      (*sit)->features.push_back(trees);
      ++treeCount;
    }
  }
}

}  // namespace tq
