// The planner object, its two entry points and the passes that run first.

#include "tq/game/planner/gameplanner.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/game/plans/plantable.h"

namespace tq {

namespace {

// The tags of the plan a free-play game stands in for: the test plan, a
// normal game, iron and silver.
constexpr int kFreeplayPlanTags[] = {1, 0, 5, 6};

// Whether a live humanoid feature sells the recipe list.
bool IsSmith(const PlanFeature& feature, RecipeListType list) {
  return !feature.removed && feature.type == PlanFeatureType::Npc && feature.mobType == 32 &&
         feature.recipeList == list;
}

}  // namespace

PlannedGame PlanGame(GameSeed seed) {
  // The enemy spawn sets pick their bands from the cosmetic source: seeded
  // here as a new game seeds it, so that a seed plans the same game on any
  // thread and after anything else that drew from it.
  CSrand(seed.number);
  GamePlanner planner(seed);
  return planner.plan();
}

void PlanFreeplay(std::vector<Region>& regions, GameSeed seed) {
  CSrand(seed.number);  // as in PlanGame
  GamePlanner planner(seed);
  planner.mPlan.name = "test plan";
  planner.mPlan.tags.assign(std::begin(kFreeplayPlanTags), std::end(kFreeplayPlanTags));
  planner.mRegions.clear();
  for (Region& region : regions) {
    // Emptied names make the naming pass name every region.
    region.name.clear();
    planner.mRegions.push_back(std::move(region));
  }
  planner.nameRegions();
  planner.chooseRegionScenery();
  planner.addStoryNPCs();
  planner.assignMobSpawnSets();
  regions.clear();
  for (Region& region : planner.mRegions) regions.push_back(std::move(region));
}

GamePlanner::GamePlanner(GameSeed seed) : mSeed(seed), mRandom(seed.number) {}

PlannedGame GamePlanner::plan() {
  mPlan = ChooseGamePlan(mSeed, mRandom);

  // The key pass locks doors afresh, and the iron forge the plans name is the
  // small one in every game.
  const ResourceID forgeIron = GetResourceID("wo/forge_iron");
  const ResourceID forgeIronSmall = GetResourceID("wo/forge_iron_small");
  for (Situation& situation : mPlan.situations) {
    for (PlanFeature& feature : situation.features) {
      if (feature.type == PlanFeatureType::Door && feature.door.locked) {
        feature.door.locked = false;
        feature.door.key = ResourceID{};
      }
      if (feature.wo == forgeIron) feature.wo = forgeIronSmall;
    }
  }
  mKingType = chooseKingType();

  createRegions();
  verifyDoors();
  for (const Region& region : mRegions) {
    if (region.type == RegionType::GenericStart) {
      mStartRegionIndex = region.i;
      break;
    }
  }
  reduceAdvancedSmiths();
  removeOptionalRegions();
  verifyDoors();
  addCastleComplex();
  addForestRuins();
  addPlayerRespite();
  addVolcano();
  addCharacterStartCave();
  chooseStartRegion();
  addAdditionalConnectors();
  copySituationTagsToRegions();
  simplifyRegions();
  addCraftingStations();
  addMerchants();
  mergeOreFeatures();
  addDefaultOres();
  addStoneSlugs();
  addTrees();
  resolveRegionTypes();
  addLockedDoorsAndKeys();
  addRegionTemplates();
  chooseDoorObjects();
  addMoonstones();
  addGoalObjects();
  assignMoonTypes();
  assignRegionAttributes();
  consolidateHomes();
  addHomesAndDoorFeatures();
  applyPlanToRegions();
  addStartHouseTrees();
  mergeRegionOres();
  nameRegions();
  chooseRegionScenery();
  addStoryNPCs();
  addMiscNPCs();
  addMiscStations();
  assignCheckpoints();
  addGiveToPlayerChest();
  addExplorationRewards();
  dropEmptyChests();
  addInfestations();
  assignMobSpawnSets();

  PlannedGame game;
  game.planName = mPlan.name;
  game.regions.reserve(mRegions.size());
  for (Region& region : mRegions) game.regions.push_back(std::move(region));
  game.startRegionIndex = mStartRegionIndex;
  return game;
}

// The two forms log their checks spelled apart (a blank after the cast);
// messages are matched as written.
Region& GamePlanner::regionAtIndex(int index) {
  TQ_CHECK(index >= 0 && index < (int) mRegions.size());
  if (index < 0 || index >= static_cast<int>(mRegions.size())) throw std::out_of_range("no region at that index");
  return *std::next(mRegions.begin(), index);
}

const Region& GamePlanner::regionAtIndex(int index) const {
  TQ_CHECK(index >= 0 && index < (int)mRegions.size());
  if (index < 0 || index >= static_cast<int>(mRegions.size())) throw std::out_of_range("no region at that index");
  return *std::next(mRegions.begin(), index);
}

int GamePlanner::chooseKingType() {
  if (isGentleCharacter()) {
    static constexpr int kKings[] = {static_cast<int>(HumanType::IronKing), static_cast<int>(HumanType::JadeKing)};
    return kKings[mRandom.uniformInt(0, 1)];
  }
  static constexpr int kKings[] = {static_cast<int>(HumanType::IronKing), static_cast<int>(HumanType::JadeKing),
                                   static_cast<int>(HumanType::SilverKing)};
  return kKings[mRandom.uniformInt(0, 2)];
}

void GamePlanner::createRegions() {
  for (const RegionPlan& planned : mPlan.regions) {
    Region region;
    region.i = static_cast<int>(mRegions.size());
    region.seed = static_cast<std::uint32_t>(mRandom.uniformInt(1, 2147483647));
    region.type = planned.type;
    mRegions.push_back(std::move(region));
  }
}

void GamePlanner::reduceAdvancedSmiths() {
  static constexpr std::pair<RecipeListType, RecipeListType> kPlainOf[] = {
      {RL_ADVANCED_GOLDSMITH, RL_GOLDSMITH}, {RL_ADVANCED_SILVERSMITH, RL_SILVERSMITH}};
  for (const Region& region : mRegions) {
    for (Situation* situation : situationsAtIndex(region.i)) {
      for (PlanFeature& feature : situation->features) {
        for (const auto& [advanced, plain] : kPlainOf) {
          if (!IsSmith(feature, advanced)) continue;
          // A plain smith of the metal already there makes this one surplus;
          // otherwise it becomes the plain one (and a second advanced one
          // then finds it).
          int plainSmiths = 0;
          for (const PlanFeature& other : situation->features) {
            if (IsSmith(other, plain)) ++plainSmiths;
          }
          if (plainSmiths > 0) {
            feature.removed = true;
          } else {
            feature.recipeList = plain;
          }
          break;
        }
      }
    }
  }
}

}  // namespace tq
