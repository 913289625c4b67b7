#pragma once
// A game's plan before any world exists: the planned regions, the situations
// inside them (the places where doors, NPCs, objects, ores, trees, homes and
// moonstones go) and the links between situations. The plan builders fill
// these records; the planner's passes edit them and finally write them into
// each region's records (tq/world/regionrecords.h).
//
// Passes never erase situations or features: they set `removed`, and every
// pass skips removed ones.

#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/world/regionrecords.h"
#include "tq/world/regiontype.h"

namespace tq {

struct Region;

enum SituationType : int {
  ST_STANDARD = 0,
  ST_CHILD = 1,  // a sub-place of a parent situation in the same region
  ST_FOREST_SURFACE = 2,
  ST_FOREST_UNDERFOREST = 3,
  ST_FOREST_SEAM = 4,
  ST_FOREST_CAVE = 5,  // printed as ST_UNKNOWN: it never had a printed name
  ST_CONNECTOR_LEFT = 6,
  ST_CONNECTOR_CENTER = 7,
  ST_CONNECTOR_RIGHT = 8,
  ST_MOUNTAIN_OUTER_LEFT = 9,
  ST_MOUNTAIN_OUTER_LEFT_ENTRANCE = 10,
  ST_MOUNTAIN_OUTER_RIGHT = 11,
  ST_MOUNTAIN_OUTER_RIGHT_ENTRANCE = 12,
  ST_MOUNTAIN_LOWER = 13,
  ST_MOUNTAIN_INNER_SEAM = 14,
  ST_MOUNTAIN_UPPER = 15,
  ST_MOUNTAIN_CASTLE = 16,
};

// Printed as PFT_REGION_FEATURE, PFT_DOOR ... (see PlanFeatureTypeName).
enum class PlanFeatureType : int {
  RegionFeature = 1,
  Door = 2,
  Bones = 3,
  Trees = 4,
  Ore = 5,
  MobGroup = 6,
  Npc = 7,
  Obstruction = 8,
  Seam = 9,
  Template = 10,
  Container = 11,
  Wo = 12,
  GiveToPlayer = 13,
  Home = 14,
  Moonstone = 15,
};

// One feature of a situation; which fields matter depends on the type, the
// others keep their defaults.
struct PlanFeature {
  PlanFeatureType type{};
  bool removed = false;
  // Features of one region with the same index (other than -1) form a group:
  // a home and its occupants, a region feature and the doors beside it.
  int index = -1;
  RegionDoor door;
  int subType = 0;  // bones kind; tree kind in the plan builders
  int oreType = 1;  // 1 iron, 2 gold, 3 coal, 4 silver, 5 jade, 6 salt, 7 sugar
  int oreFrequency = 2;  // 1 very common .. 5 very rare
  int mobGroup = 0;  // 0: eight stone slugs once written into the region
  int mobType = 32;  // 32 humanoid, 8 mob
  RecipeListType recipeList = RL_UNKNOWN;  // what an NPC sells, what a station crafts
  std::uint16_t obstructionBlock = 0;
  std::uint16_t seamBlock = 0;
  ResourceID templateId;  // a home's house or workshop template
  std::vector<RegionWOItem> containerItems;
  int woAttachment = 2;  // not read by the planner
  ResourceID wo;
  RegionFeature feature;
  std::vector<RegionWOItem> giveItems;  // handed to the player at the start
  int homeStyle = 0;  // 2 stone workshop, 3 wood workshop, else a plain house
  MoonstoneType moonstoneType = MoonstoneType::Pale;

  PlanFeature() = default;
  explicit PlanFeature(PlanFeatureType featureType) : type(featureType) {}

  friend bool operator==(const PlanFeature&, const PlanFeature&) = default;
};

struct Situation {
  int regionIndex = -1;  // into GamePlan::regions
  int parentIndex = -1;  // the parent of an ST_CHILD situation, else -1
  SituationType type = ST_STANDARD;
  std::list<PlanFeature> features;
  std::vector<Tag> tags;  // region tags the situation contributes (keys, gear)
  bool removed = false;
  int index = -1;  // own position in GamePlan::situations, the graph's vertex id

  explicit Situation(SituationType situationType) : type(situationType) {}

  friend bool operator==(const Situation&, const Situation&) = default;
};

struct RegionPlan {
  RegionType type = RegionType::Invalid;
  RegionAttributes attributes;

  friend bool operator==(const RegionPlan&, const RegionPlan&) = default;
};

// Links between situations as the plan builders declare them; nothing in
// planning reads it, it travels with the plan.
struct PlanGraph {
  struct Vertex {
    std::set<int> in;   // the ids with an edge into this vertex
    std::set<int> out;  // the ids this vertex has an edge to

    friend bool operator==(const Vertex&, const Vertex&) = default;
  };

  std::map<int, Vertex> vertices;
  int edgeCount = 0;  // distinct directed edges
  bool undirected = false;  // store every edge from the smaller id to the larger

  void addVertex(int id) { vertices[id]; }
  // Creates missing vertices and records the edge; edgeCount grows only for
  // an edge not yet recorded.
  void addEdge(int a, int b);

  friend bool operator==(const PlanGraph&, const PlanGraph&) = default;
};

struct GamePlan {
  std::string name;
  std::list<RegionPlan> regions;  // a region's index is its position
  std::list<Situation> situations;  // likewise for situations
  PlanGraph graph;
  std::vector<int> tags;  // the plan table entry's tags, once chosen

  GamePlan() = default;
  // The form every plan builder ends with; tags stay empty.
  GamePlan(std::string planName, const std::vector<RegionPlan>& planRegions,
           const std::vector<Situation>& planSituations, const PlanGraph& planGraph);
  // Moves the name, the lists and the tags; the graph is copied.
  GamePlan(GamePlan&& other);
  GamePlan(const GamePlan&) = default;
  GamePlan& operator=(const GamePlan&) = default;
  GamePlan& operator=(GamePlan&&) = default;

  friend bool operator==(const GamePlan&, const GamePlan&) = default;
};

// "ST_STANDARD" ...; "ST_UNKNOWN" for values without a name (5 among them).
const char* SituationTypeName(int type);
// "PFT_DOOR" ...; "PFT_UNKNOWN" for values without a name (0 among them).
const char* PlanFeatureTypeName(PlanFeatureType type);
inline const char* PlanFeatureTypeName(const PlanFeature& feature) { return PlanFeatureTypeName(feature.type); }

// The text planner messages use for a situation, e.g.
// "[3] RT_TOWN/ST_STANDARD [PFT_DOOR, PFT_NPC, ]"; the region part reads
// "Unknown" when the index lies outside the list, and the bracket is left out
// for a situation without features.
std::string SituationDescription(const std::list<Region>& regions, const Situation& situation);

// Whether a world object is a crafting station ("crafter" in the world-object
// table); false for an object without table entry.
bool IsCrafterObject(ResourceID wo);

// How many of the objects stand normally (attachment 2) and are crafting
// stations.
template <class It>
int CountCrafters(It first, It last) {
  int count = 0;
  for (It it = first; it != last; ++it) {
    if (it->attachment == 2 && IsCrafterObject(it->wo)) ++count;
  }
  return count;
}
template <class Container>
int CountCrafters(const Container& wos) {
  return CountCrafters(std::begin(wos), std::end(wos));
}

}  // namespace tq
