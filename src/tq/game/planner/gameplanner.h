#pragma once
// The game planner: turns a new game's seed into its regions. It takes a
// plan from the plan table, runs a fixed sequence of passes over its own copy
// (each adds, removes or rewrites regions, situations, features, doors, NPCs,
// loot and mobs) and hands the regions to the game with the plan's name and
// the start region.
//
// A planner lives for one planning call. Every random decision draws from its
// one source, in pass order, so the same seed always plans the same game.
// Passes never erase situations or features (they mark them removed) and
// only ever append regions, except through removeRegion, which renumbers
// everything that pointed past the removed region. Doors come in pairs, each
// naming the other by region and door number; door numbers follow from the
// order of a region's live situations and features, so every edit of doors
// goes through the door operations below, which keep the pairs intact.

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/game/plans/gameplan.h"
#include "tq/game/gameseed.h"
#include "tq/world/region.h"

namespace tq {

struct PlannedGame {
  std::string planName;
  std::vector<Region> regions;  // in index order
  std::vector<RegionWOItem> giveToPlayerItems;  // the planner leaves it empty
  int startRegionIndex = 0;
};

// A normal game (Beta and Test seeds; other modes are FATAL in the chooser).
PlannedGame PlanGame(GameSeed seed);
// Finishes the hand-built regions of a free-play game in place: names,
// scenery, story NPCs and mob sets.
void PlanFreeplay(std::vector<Region>& regions, GameSeed seed);

// A door of a region with its number there.
using DoorRef = std::pair<int, PlanFeature*>;

class GamePlanner {
 public:
  explicit GamePlanner(GameSeed seed);
  GamePlanner(const GamePlanner&) = delete;
  GamePlanner& operator=(const GamePlanner&) = delete;

  PlannedGame plan();

  // The region at that position (FATAL outside the list).
  Region& regionAtIndex(int index);
  const Region& regionAtIndex(int index) const;

  // The ruling king of the game: two candidates for the gentle characters,
  // three for the others.
  int chooseKingType();

  // ---- the passes, in the order plan runs them ----
  void createRegions();
  void verifyDoors();  // FATAL at the first broken pair
  void reduceAdvancedSmiths();
  void removeOptionalRegions();
  void addCastleComplex();
  void addForestRuins();
  void addPlayerRespite();
  void addVolcano();
  void addCharacterStartCave();
  void chooseStartRegion();
  void addAdditionalConnectors();
  void copySituationTagsToRegions();
  void simplifyRegions();
  void addCraftingStations();
  void addMerchants();
  void mergeOreFeatures();
  void addDefaultOres();
  void addStoneSlugs();
  void addTrees();
  void resolveRegionTypes();
  void addLockedDoorsAndKeys();
  void addRegionTemplates();
  void chooseDoorObjects();
  void addMoonstones();
  void addGoalObjects();
  void assignMoonTypes();
  void assignRegionAttributes();
  void consolidateHomes();
  void addHomesAndDoorFeatures();
  // Writes every live plan feature into its region's doors, NPCs, objects,
  // items and features; homes become region features on the way.
  void applyPlanToRegions();
  // Solomon's house grows the trees its template asks for in every game:
  // its trees feature, which otherwise only the starting lumber's hand-out
  // brings (after it, which still turns that lumber into the trees).
  void addStartHouseTrees();
  void mergeRegionOres();
  void nameRegions();
  void chooseRegionScenery();
  void addStoryNPCs();
  void addMiscNPCs();
  void addMiscStations();
  void assignCheckpoints();
  void addGiveToPlayerChest();
  void addExplorationRewards();
  void dropEmptyChests();
  void addInfestations();
  void assignMobSpawnSets();

  // ---- doors ----
  // The region's live situations in list order.
  std::vector<Situation*> situationsAtIndex(int regionIndex);
  std::vector<const Situation*> situationsAtIndex(int regionIndex) const;
  // The region's live doors with their numbers, in number order.
  std::vector<DoorRef> doorsAtIndex(int regionIndex);
  std::vector<std::pair<int, const PlanFeature*>> doorsAtIndex(int regionIndex) const;
  // The partner of a door; null when its region has no door of that number.
  PlanFeature* getTargetDoor(const PlanFeature& door);
  // Warns and throws GameError when the region has no door of that number.
  DoorRef doorAtIndex(int regionIndex, int doorNumber);
  // -1 when the feature is not one of the region's doors.
  int doorNumber(int regionIndex, const PlanFeature* door);
  // Appends the door to the situation and renumbers the partners of the
  // doors that come after it; the new door's number.
  int addDoorToSituation(Situation& sit, const PlanFeature& pf);
  // Marks the door removed and renumbers the partners of the doors after it;
  // its own partner is the caller's business.
  void removeDoor(int regionIndex, int doorNumber);
  // Erases the region and lowers every region index that pointed past it.
  void removeRegion(int regionIndex);
  // Puts the region of sitA between the two regions the pair joins: two new
  // doors there (one in each situation), the old pair retargeted to them.
  // The new doors joined to doorA and to doorB.
  std::pair<PlanFeature*, PlanFeature*> addDoorsBetweenDoors(PlanFeature& doorA, PlanFeature& doorB,
                                                              Situation& sitA, Situation& sitB);

  // ---- region queries ----
  // Regions owning a door into the region, in list order.
  std::vector<int> neighbourRegions(int regionIndex) const;
  // Door distances; 99 when there is no route. Regions in visited are not
  // passed through (callers pass an empty set).
  int distanceToRegionType(int regionIndex, RegionType type, std::set<int> visited) const;
  int distanceBetweenRegions(int from, int to, std::set<int> visited) const;
  // The first route found depth first in neighbour order (not always the
  // shortest), both ends included; empty when there is none.
  std::vector<int> findRegionPath(int from, int to, std::set<int> visited) const;
  // How far the region lies from safety (the start or a Solomon's house) and
  // from the start, as a fraction of the farthest region's distance; both
  // are worked out for every region on first use and kept from then on.
  float regionRemoteness(int regionIndex);
  float regionStartRemoteness(int regionIndex);
  // The region's share when loot of a group (0 cheap, 1 normal, 2 great) is
  // spread over the game; relative makes forests and mountains take a share
  // of the whole game's weight.
  float regionLootWeight(int lootGroup, const Region& region, bool relative);
  // The first region holding a live matching feature, or -1.
  int findWORegion(ResourceID wo, int recipeList) const;
  int findMerchantRegion(int recipeList) const;
  int findOreRegion(int oreType) const;
  PlanFeature* firstTreesFeature(const Region& region);
  PlanFeature* findHomeFeature(const Region& region, int featureIndex);
  // Door distance to the nearest safe place: the start or a Solomon's house.
  int safetyDistance(int regionIndex) const;
  // Respite regions, which get no enemies and no guards.
  bool isProtectedRegion(int regionIndex) const;
  // Whether the chosen plan carries the tag (its materials, plantable.h).
  bool planHasTag(int code) const;
  // The human characters, for whom the passes draw fewer and weaker enemies.
  bool isGentleCharacter() const;

  // ---- stations, merchants, ores and trees ----
  // Features other than doors (ore features) in the region's live
  // situations; removed features count too.
  int countNonDoorFeatures(const Region& region) const;
  int countOreFeatures(const Region& region) const;
  // The first surface connector that holds nothing but doors and is not a
  // respite, where the first stations and merchants may go; -1 for none.
  int freeConnectorSurface() const;
  // The i of the first region of the type; -1 for none.
  int firstRegionOfType(RegionType type) const;
  // The regions whose first trees feature is of ordinary trees (kind 0).
  int ordinaryTreeRegions();
  // Gives the occupant (a station or a merchant) a stone workshop in the
  // first region of the chosen region's type: both go into its central
  // situation (town standard, mountain lower, connector centre) under a
  // fresh feature index. what names the occupant when it has to be skipped
  // because the plan lacks a region of the type (regionIndex -1).
  void addWorkshop(int regionIndex, RegionType chosenType, PlanFeature occupant, const std::string& what);

  // ---- structures, pruning, start region and connectors ----
  // A knight of the ruling king.
  RegionNPC makeCastleKnight();
  // A new region of the type at the end of the list; draws its seed.
  Region& appendRegion(RegionType type);
  // A new situation of the region at the end of the plan, numbered by the
  // plan's situation count.
  Situation& appendSituation(int regionIndex, SituationType type);
  struct ConnectorSituations {
    Situation* left;
    Situation* centre;
    Situation* right;
  };
  // The left, centre and right situations of a new connector, in this order.
  ConnectorSituations appendConnectorSituations(int regionIndex);
  // The first live door of the region that leads into the other; null for
  // none.
  PlanFeature* doorTowards(int regionIndex, int otherIndex);
  // A door feature leading to that door of the region, of the object's look.
  static PlanFeature doorFeature(int toRegion, int toRegionDoor, RegionPosition position, const char* wo);
  // The underground classes of connectors: tunnels (caves, coves, tunnel
  // connectors and cave-kind custom caves) and corridors (built dungeons,
  // corridor connectors and the other custom caves).
  static bool isTunnelRegion(const Region& region);
  static bool isCorridorRegion(const Region& region);

  // ---- story ----
  // Appends a town guard of this game's guard type; a guard hostile to the
  // player's character stands guard (guard 1) when guardWhenHostile.
  RegionNPC& addTownGuard(Region& region, RegionPosition position, bool guardWhenHostile);
  // A cave spider or hive tick party, or one stray creature.
  void addRandomCreature(Region& region);
  // An iron chest the exploration rewards fill later; its object index.
  int addSpecialChest(Region& region, RegionPosition position);
  // The same, with bandits, hunters or one strong humanoid standing by it.
  int addGuardedSpecialChest(Region& region, RegionPosition position, int positionIndex);
  // Whether town guards attack the player's character.
  bool townGuardsHostile() const;
  int mTownGuardType = static_cast<int>(HumanType::TownGuard);

  // ---- loot ----
  // Loot groups: 0 cheap, 1 normal, 2 great.
  // One item or block for a reward chest. With a meanCount above 0 the
  // count is drawn around it when the entry goes into a chest; kind 0 stands
  // for an empty chest slot.
  struct RewardEntry {
    RegionWOItem item;
    double meanCount = 0.0;
  };
  using RewardEntries = std::vector<RewardEntry>;
  // Supplies packed into chests of their own, placed with the loot of their
  // group.
  struct SupplyBundle {
    int group = 0;
    RewardEntries entries;
  };
  // Chooses the region of each reward chest of one loot group: the queue
  // front first, then weighted draws. A Solomon's house, a custom cave or a
  // tunnel within one door of a Solomon's house takes one chest at most.
  class RewardRegionPicker {
   public:
    RewardRegionPicker(GamePlanner& planner, int lootGroup, std::vector<std::pair<int, float>> weights,
                       std::vector<int>& queue, const std::map<int, int>& chestCounts);
    Region& pick();

   private:
    // The region index, or -1 when the region is full; drawn tells whether
    // it came from a weighted draw.
    int tryNext(int& candidate, bool& drawn);
    bool isFull(int regionIndex) const;

    GamePlanner& mPlanner;
    int mLootGroup;
    std::vector<std::pair<int, float>> mWeights;
    std::vector<int>& mQueue;
    const std::map<int, int>& mChestCounts;
  };
  // Appends the game's loose loot to the three pools (cheap, normal, great).
  void buildLootPools(RewardEntries& cheap, RewardEntries& normal, RewardEntries& great);
  // What travels with an item into a chest: a pistol's bullets, a crossbow's
  // arrows, the headgear of three outfits.
  static std::vector<RegionWOItem> companionItems(const RegionWOItem& item);
  // The ordinary reward weapons (a special chest takes one each), with the
  // giant and ice weapons under their moons or by chance.
  RewardEntries makeWeaponList();
  RewardEntries makeSpecialWeaponList() const;
  // None to three outfits (one more for a gentle character), some split in
  // two.
  std::vector<RewardEntries> makeArmourSets();
  // One to three supply bundles (one more for a gentle character).
  std::vector<SupplyBundle> makeSupplyBundles();
  // Where a reward chest of the group goes in the region (index 0).
  std::pair<RegionPosition, int> rewardChestPosition(int lootGroup, const Region& region);
  // Fills the chest's sixteen slots from the front of the entries, with
  // drawn counts, aspects and companions; the entries that did not fit.
  RewardEntries addRewardItems(Region& region, RegionWO& chest, RewardEntries entries);
  // Packs the entries into up to eight chests of one kind and place, some
  // marked, some guarded; the rest is lost.
  void addRewardChests(Region& region, const RewardEntries& entries, int lootGroup);
  // The steps of addExplorationRewards, in its order.
  // Each special chest takes the first outfit left, else one to four great
  // (else normal) items; then the last weapon and maybe a few cheap items.
  // What does not fit goes to the normal pool.
  void fillSpecialChests(std::vector<RewardEntries>& sets, RewardEntries& weapons, RewardEntries& cheap,
                         RewardEntries& normal, RewardEntries& great);
  // "loot: " and the amount of each group the region is likely to get.
  void addLootNotes();
  // The regions that get the group's reward chests first: each kind of
  // region once (forests and mountains up to twice), none that holds a
  // special chest.
  std::vector<int> rewardQueue(int lootGroup);
  // Takes the next batch of one reward chest from the back of the pool: one
  // of each worn item, and a few empty slots.
  RewardEntries takeRewardBatch(RewardEntries& pool);
  // Dead-end caves and ruins that got nothing: a chest or two of gold.
  void addDeadEndGold();
  // Half of the time under a treasure moon: gold chests and a rainbow over
  // one surface region.
  void addTreasureMoonGold();
  // "rare", "few" ... "many" by the region's relative weight in the group;
  // empty for none.
  std::string lootAmountWord(int lootGroup, const Region& region);
  static std::string lootGroupWord(int lootGroup);

  GameSeed mSeed;
  Random mRandom;
  GamePlan mPlan;
  std::list<Region> mRegions;  // a region's index is its position and its i
  std::vector<RegionWOItem> mStage1GiveToPlayerItems;
  int mStartRegionIndex = 0;
  int mAdjacentStartRegionIndex = -1;
  std::set<int> mGoalRegions;
  std::set<int> mObjectiveRegions;
  std::set<int> mCastleRegions;
  std::set<int> mVolcanoRegions;
  std::set<int> mRespiteRegions;
  int mKingType = 0;  // a HumanType
  std::vector<std::pair<int, int>> mSpecialChests;  // region index, world-object index
  bool mNeedsTrees = false;
  std::vector<int> mMissingOres;
  int mPersonNameCounter = 0;
  int mNextFeatureIndex = 999;
  std::map<int, float> mSafetyRemoteness;
  std::map<int, float> mStartRemoteness;

 private:
  // For each region, the regions that own a door into it (neighbourRegions
  // of every region at once).
  std::vector<std::vector<int>> neighbourTable() const;
};

// Where a feature goes in its region when nothing else places it, by the
// kinds of region, situation and feature; (RP_INVALID, 0) with warnings for a
// combination that has no place. S owns F, R is the region of S.
std::pair<RegionPosition, int> PlanFeaturePosition(const Region& R, const Situation& S, const PlanFeature& F);

// Appends the creatures of one draw of the spawn set to the region's NPCs,
// all at the position; requests other than mobs and humanoids are skipped
// with a warning.
void AddSpawnSetNPCs(Random& random, Region& region, int spawnSet, RegionPosition position, int positionIndex);

// A deep cave flooded with lava to a level of 0.4, in its rock and style.
void SetDeepLavaFlood(RegionAttributes& attributes);

// The human type that sells the recipe list; 0 for a list without one.
int HumanTypeForRecipeList(int recipeList);
// The outfit code of the region's NPCs whose recipe list names no human
// type, by the region's variant.
int DefaultNPCCategory(const Region& region);

}  // namespace tq
