// Odds and ends for the player to stumble on: a few optional sellers and
// crafting stations scattered over caves, dungeons, forests, mountains and
// connectors, and where the region generators put checkpoints.

#include <algorithm>
#include <optional>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random_names.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/plans/plantable.h"

namespace tq {

namespace {

using RP = RegionPosition;
using RT = RegionType;

// The plan table's material tags.
constexpr int kIronTag = kPlanTagIron;
constexpr int kSilverTag = kPlanTagSilver;
constexpr int kGoldTag = kPlanTagGold;
constexpr int kBoneTag = kPlanTagBone;

constexpr RecipeListType kMiscSellers[] = {
    RL_TOOL_MERCHANT, RL_MERCHANT_BASIC, RL_MERCHANT_RANGER, RL_LOOTER_1, RL_LOOTER_2,
    RL_FOREST_WEAVER, RL_SHIELDSMITH, RL_SINISTER_MERCHANT, RL_WIZARD, RL_WIZARD_FISH,
    RL_FRUIT_SELLER, RL_BONE_SELLER, RL_CRYSTAL_SELLER, RL_COAL_SELLER, RL_SALT_SELLER,
    RL_SUGAR_SELLER, RL_WOOD_SELLER,
};

struct MiscStation {
  const char* wo;
  RecipeListType recipeList;
};

constexpr MiscStation kAlwaysStations[] = {
    {"wo/loom", RL_LOOM},
    {"wo/workbench", RL_WORKBENCH},
    {"wo/cauldron", RL_CAULDRON},
    {"wo/forge_cold", RL_FROZEN_FORGE},
    {"wo/toolbench_primal", RL_PRIMAL_TOOLBENCH},
    {"wo/toolbench_mechanical", RL_MECHANICAL_TOOLBENCH},
    {"wo/toolbench_magical", RL_MAGICAL_TOOLBENCH},
    {"wo/mint", RL_MINT},
};

struct MaterialStations {
  int tag;
  std::vector<MiscStation> stations;
};

const MaterialStations kMaterialStations[] = {
    {kBoneTag, {{"wo/toolbox_bones", RL_TOOLBOX_BONES}, {"wo/toolbench_bones", RL_TOOLBENCH_BONES}}},
    {kIronTag,
     {{"wo/forge_iron_small", RL_IRON_FORGE}, {"wo/forge_iron", RL_ADVANCED_IRON_FORGE},
      {"wo/forge_rusted", RL_RUSTED_FORGE}}},
    {kSilverTag, {{"wo/forge_silver_small", RL_SILVER_FORGE}, {"wo/forge_silver", RL_ADVANCED_SILVER_FORGE}}},
    {kGoldTag, {{"wo/forge_gold_small", RL_GOLD_FORGE}, {"wo/forge_gold", RL_ADVANCED_GOLD_FORGE}}},
};

// Regions in a random order; the first where place answers a position takes
// the entry. place may draw (position picks), also for a region it turns
// down.
template <class Place>
std::optional<std::pair<int, RP>> FindMiscPlace(GamePlanner& planner, Place place) {
  const std::vector<int> order = planner.mRandom.shuffledRange(0, static_cast<int>(planner.mRegions.size()) - 1);
  for (const int index : order) {
    const Region& region = planner.regionAtIndex(index);
    if (planner.mRespiteRegions.count(index) != 0) continue;
    if (const std::optional<RP> position = place(region)) return std::make_pair(index, *position);
  }
  return std::nullopt;
}

// Types that get a checkpoint of their own (2) when something there is
// worth coming back to.
bool MayHoldCheckpoint(RT type) {
  const int t = static_cast<int>(type);
  return type == RT::GenericCave || type == RT::SubStonecove || (t >= 12 && t <= 16) ||
         type == RT::SubPyreCathedral || (t >= 21 && t <= 26);
}

}  // namespace

void GamePlanner::addMiscNPCs() {
  const bool half = mRandom.uniform() < 0.1;
  const int c = mRandom.uniformInt(2, 6);
  const int total = static_cast<int>(std::size(kMiscSellers));
  const int keep = half ? total / 2 : std::min(total, c);

  std::vector<RecipeListType> sellers(std::begin(kMiscSellers), std::end(kMiscSellers));
  mRandom.shuffle(sellers);
  sellers.resize(keep);

  for (const RecipeListType list : sellers) {
    // Sellers keep out of the castle complex and the volcano, whose custom
    // caves and dungeons are the enemy's.
    const auto outsideStrongholds = [this](const Region& region) {
      return mCastleRegions.count(region.i) == 0 && mVolcanoRegions.count(region.i) == 0;
    };
    const auto place = [&](const Region& region) -> std::optional<RP> {
      switch (region.type) {
        case RT::SolomonsHouse:
        case RT::SubCaveCustom:
        case RT::SubSurfaceCustom:
          if (outsideStrongholds(region)) return RP::NearFeatureSpawn;
          return std::nullopt;
        case RT::ForestNew: return mRandom.pick({RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave});
        case RT::Mountain:
          return mRandom.pick(
              {RP::MountainSurfaceLeft, RP::MountainSurfaceRight, RP::MountainLower, RP::MountainUpper});
        case RT::SubRuins:
        case RT::SubCathedral:
        case RT::SubTomb:
        case RT::SubPyreCathedral:
        case RT::ConnectorTunnel:
        case RT::ConnectorSurface:
        case RT::ConnectorCorridor:
        case RT::ConnectorTunnelSurface:
          if (outsideStrongholds(region)) return RP::Standard;
          return std::nullopt;
        default: return std::nullopt;
      }
    };
    const auto found = FindMiscPlace(*this, place);
    if (!found) {
      TQ_LOG(WARN) << "Couldn't find region for misc npc.";
      continue;
    }

    RegionNPC npc;
    npc.kind = 16;
    npc.mobType = 32;
    const int humanType = HumanTypeForRecipeList(list);
    if (humanType == 0) {
      TQ_LOG(WARN) << "Couldn't determine human type for recipe list: " << RecipeListTypeToString(list);
    }
    npc.humanType = static_cast<HumanType>(humanType);
    npc.category = 2;
    npc.recipeList = list;
    npc.fromPlan = true;
    npc.position = found->second;
    npc.positionIndex = 0;
    npc.nameList = mRandom.uniform() <= 0.5;
    npc.setName(PickPersonName(static_cast<int>(mSeed.number), static_cast<unsigned>(mPersonNameCounter),
                               npc.nameList ? 1 : 2));
    ++mPersonNameCounter;
    regionAtIndex(found->first).npcs.push_back(npc);
  }
}

void GamePlanner::addMiscStations() {
  std::vector<MiscStation> stations(std::begin(kAlwaysStations), std::end(kAlwaysStations));
  for (const MaterialStations& group : kMaterialStations) {
    // The plan's own materials always get theirs; the others now and then.
    if (mRandom.uniform() < 0.33 || planHasTag(group.tag)) {
      stations.insert(stations.end(), group.stations.begin(), group.stations.end());
    }
  }

  const int keep = std::min(static_cast<int>(stations.size()), mRandom.uniformInt(1, 4));
  mRandom.shuffle(stations);
  stations.resize(keep);

  for (const MiscStation& station : stations) {
    const auto place = [this](const Region& region) -> std::optional<RP> {
      switch (region.type) {
        case RT::SolomonsHouse:
        case RT::SubCaveCustom:
        case RT::SubSurfaceCustom: return RP::NearFeatureWo;
        case RT::ForestNew: return mRandom.pick({RP::ForestSurface, RP::ForestUnderforest});
        case RT::Mountain: return mRandom.pick({RP::MountainLower, RP::MountainUpper});
        case RT::SubRuins: return RP::Standard;
        default: return std::nullopt;
      }
    };
    const auto found = FindMiscPlace(*this, place);
    if (!found) {
      TQ_LOG(WARN) << "Couldn't find region for misc wo.";
      continue;
    }
    RegionWO wo;
    wo.attachment = 2;
    wo.wo = GetResourceID(station.wo);
    wo.recipeList = station.recipeList;
    wo.position = found->second;
    wo.positionIndex = 0;
    regionAtIndex(found->first).wos.push_back(wo);
  }
}

void GamePlanner::assignCheckpoints() {
  const std::vector<std::vector<int>> neighbourLists = neighbourTable();
  for (Region& region : mRegions) {
    int locked = 0;
    const std::vector<Situation*> situations = situationsAtIndex(region.i);
    if (!situations.empty()) {
      for (const PlanFeature& feature : situations.front()->features) {
        if (!feature.removed && feature.type == PlanFeatureType::Door && feature.door.locked) ++locked;
      }
    }
    const bool goal = mGoalRegions.count(region.i) != 0;
    region.attributes.checkpointMode = 1;
    if (!MayHoldCheckpoint(region.type)) continue;

    const std::vector<int>& neighbours = neighbourLists[static_cast<std::size_t>(region.i)];
    const bool nearGoal = std::any_of(neighbours.begin(), neighbours.end(),
                                      [this](int neighbour) { return mGoalRegions.count(neighbour) != 0; });
    const int sellers = static_cast<int>(std::count_if(region.npcs.begin(), region.npcs.end(), [](const RegionNPC& npc) {
      return npc.kind == 16 && npc.mobType == 32;
    }));
    const int crafters = CountCrafters(region.wos);
    // A goal region keeps the plain setting whatever it holds.
    if ((nearGoal || locked + sellers + crafters > 0) && !goal) region.attributes.checkpointMode = 2;
    if (mRespiteRegions.count(region.i) != 0 || region.i == mStartRegionIndex) region.attributes.checkpointMode = 2;
  }
}

}  // namespace tq
