#include "tq/game/plans/planvalidator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"

namespace tq {

namespace {

using RT = RegionType;
using RP = RegionPosition;
using PFT = PlanFeatureType;

std::string Name(RT type) { return RegionTypeToString(type); }
std::string Name(RP position) { return RegionPositionToString(position); }
std::string SituationName(int type) { return type == ST_FOREST_CAVE ? "ST_FOREST_CAVE" : SituationTypeName(type); }

// The region feature types, the blocks and the stations the plans use.
constexpr int kFeatureTypes[] = {64, 65, 66, 67, 68, 140, 141, 143, 144};
constexpr int kHive = 67;
constexpr std::uint16_t kSeamBlocks[] = {35, 106, 214};
constexpr std::uint16_t kObstructionBlocks[] = {81, 214, 266};
constexpr std::uint16_t kHiveBlocks[] = {238, 266};

struct Station {
  const char* wo;
  RecipeListType recipeList;
};
constexpr Station kStations[] = {
    {"wo/bloomery", RL_BLOOMERY},
    {"wo/forge_iron", RL_IRON_FORGE},
    {"wo/forge_silver", RL_ADVANCED_SILVER_FORGE},
    {"wo/forge_silver_small", RL_SILVER_FORGE},
    {"wo/forge_gold", RL_ADVANCED_GOLD_FORGE},
    {"wo/forge_gold_small", RL_GOLD_FORGE},
    {"wo/forge_rusted", RL_RUSTED_FORGE},
    {"wo/grindstone", RL_GRINDSTONE},
    {"wo/toolbench", RL_TOOLBENCH},
    {"wo/toolbench_bones", RL_TOOLBENCH_BONES},
    {"wo/toolbox_bones", RL_TOOLBOX_BONES},
    {"wo/toolbox_upgraded", RL_TOOLBOX_MINER},
};
constexpr RecipeListType kTraders[] = {RL_IRON_WEAPON_MASTER, RL_IRON_ARMOURSMITH, RL_BONE_CARVER,
                                       RL_BONE_CARVER_MINER,  RL_BONE_MASTER,      RL_SILVERSMITH,
                                       RL_ADVANCED_SILVERSMITH, RL_GOLDSMITH,      RL_ADVANCED_GOLDSMITH};
constexpr const char* kKeys[] = {"key_bone", "key_iron", "key_silver", "key_gold"};
constexpr int kGeneralTags[] = {32, 64, 65, 96, 97, 128, 129};
constexpr MiningType kMiningTags[] = {MiningType::Dig, MiningType::Chop, MiningType::Ore, MiningType::Smash};

template <class Range, class T>
bool Contains(const Range& range, const T& value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

bool IsKey(ResourceID item) {
  return std::any_of(std::begin(kKeys), std::end(kKeys),
                     [&](const char* key) { return item == GetResourceID(std::string("item/") + key); });
}

bool IsSignPosition(RP position) {
  return position == RP::SignLeft || position == RP::SignCenter || position == RP::SignRight;
}

// A feature with the fields its kind may set put back to their defaults; a
// feature that sets nothing else equals the constructor's.
PlanFeature WithoutItsFields(PlanFeature feature) {
  const PlanFeature blank(feature.type);
  switch (feature.type) {
    case PFT::Door:
      feature.index = blank.index;
      feature.door.toRegion = blank.door.toRegion;
      feature.door.toRegionDoor = blank.door.toRegionDoor;
      feature.door.position = blank.door.position;
      feature.door.wo = blank.door.wo;
      feature.door.locked = blank.door.locked;
      feature.door.key = blank.door.key;
      break;
    case PFT::RegionFeature:
      feature.index = blank.index;
      feature.feature.type = blank.feature.type;
      feature.feature.hiveBlock = blank.feature.hiveBlock;
      break;
    case PFT::Ore:
      feature.oreType = blank.oreType;
      feature.oreFrequency = blank.oreFrequency;
      break;
    case PFT::Seam: feature.seamBlock = blank.seamBlock; break;
    case PFT::Obstruction: feature.obstructionBlock = blank.obstructionBlock; break;
    case PFT::Wo:
      feature.index = blank.index;
      feature.recipeList = blank.recipeList;
      feature.wo = blank.wo;
      break;
    case PFT::Npc:
      feature.index = blank.index;
      feature.recipeList = blank.recipeList;
      break;
    case PFT::Home:
      feature.index = blank.index;
      feature.homeStyle = blank.homeStyle;
      break;
    case PFT::Moonstone: feature.moonstoneType = blank.moonstoneType; break;
    case PFT::GiveToPlayer: feature.giveItems = blank.giveItems; break;
    case PFT::MobGroup: feature.mobGroup = blank.mobGroup; break;
    default: break;
  }
  return feature;
}

// The door positions a situation's doors take, by the situation's kind and
// its region's; empty: the situation holds no door.
std::vector<RP> DoorPositions(RT region, int situation) {
  switch (situation) {
    case ST_STANDARD:
      if (region == RT::ConnectorHive) return {RP::TunnelLeft, RP::TunnelRight};
      if (region == RT::Town) return {RP::SignLeft, RP::SignRight, RP::TunnelCenter};
      return {RP::Entrance};
    case ST_CONNECTOR_LEFT:
    case ST_CONNECTOR_CENTER:
    case ST_CONNECTOR_RIGHT: {
      const int side = situation - ST_CONNECTOR_LEFT;
      if (region == RT::ConnectorSurface) return {std::array{RP::SignLeft, RP::SignCenter, RP::SignRight}[side]};
      if (region == RT::ConnectorTunnelSurface) {
        return {std::array{RP::SignLeft, RP::TunnelCenter, RP::SignRight}[side]};
      }
      return {std::array{RP::TunnelLeft, RP::TunnelCenter, RP::TunnelRight}[side]};
    }
    case ST_FOREST_SURFACE: return {RP::SignLeft, RP::SignRight};
    case ST_MOUNTAIN_OUTER_LEFT: return {RP::SignLeft};
    case ST_MOUNTAIN_OUTER_RIGHT: return {RP::SignRight};
    case ST_FOREST_UNDERFOREST:
    case ST_FOREST_CAVE:
    case ST_CHILD:
    case ST_MOUNTAIN_LOWER:
    case ST_MOUNTAIN_UPPER:
    case ST_MOUNTAIN_CASTLE: return {RP::NearFeatureDoor};
    default: return {};
  }
}

// The situation kinds of a region, in index order; ST_CHILD situations of a
// forest come on top, after these.
std::vector<int> SituationKinds(RT region) {
  switch (region) {
    case RT::ForestNew: return {ST_FOREST_SURFACE, ST_FOREST_UNDERFOREST, ST_FOREST_SEAM, ST_FOREST_CAVE};
    case RT::Mountain:
      return {ST_MOUNTAIN_OUTER_LEFT,  ST_MOUNTAIN_OUTER_LEFT_ENTRANCE, ST_MOUNTAIN_OUTER_RIGHT,
              ST_MOUNTAIN_OUTER_RIGHT_ENTRANCE, ST_MOUNTAIN_LOWER, ST_MOUNTAIN_INNER_SEAM,
              ST_MOUNTAIN_UPPER, ST_MOUNTAIN_CASTLE};
    case RT::ConnectorTunnel:
    case RT::ConnectorSurface:
    case RT::ConnectorCorridor:
    case RT::ConnectorTunnelSurface: return {ST_CONNECTOR_LEFT, ST_CONNECTOR_CENTER, ST_CONNECTOR_RIGHT};
    case RT::GenericStart:
    case RT::GenericCave:
    case RT::SubRuins:
    case RT::SubHive:
    case RT::SubCastle:
    case RT::SubTomb:
    case RT::ConnectorHive:
    case RT::Town: return {ST_STANDARD};
    default: return {};
  }
}

// The layouts whose plans name every field they set and those written as
// rows (a layout in full and its variants); both keep the stricter
// conventions below, and each kind some of its own.
constexpr std::string_view kFullyNamedLayouts[] = {"b5_3_", "b5_4_", "b0_4_", "b0_5_", "b0_6_"};
constexpr std::string_view kRowLayouts[] = {"b5_2_", "b0_1_", "b0_2_", "b0_3_"};

template <std::size_t N>
bool InLayouts(const std::string& name, const std::string_view (&layouts)[N]) {
  return std::any_of(std::begin(layouts), std::end(layouts),
                     [&](std::string_view layout) { return name.starts_with(layout); });
}

// The links inside a region, as pairs of the positions of its situations in
// SituationKinds order; a forest's children join their owners on top.
std::vector<std::pair<int, int>> InnerLinks(RT region) {
  switch (region) {
    case RT::ForestNew: return {{0, 1}, {1, 2}, {2, 3}};
    case RT::Mountain: return {{0, 1}, {2, 3}, {1, 4}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
    case RT::ConnectorTunnel:
    case RT::ConnectorSurface:
    case RT::ConnectorCorridor:
    case RT::ConnectorTunnelSurface: return {{0, 1}, {1, 2}};
    default: return {};
  }
}

// Door k of a region: the k-th PFT_DOOR over its situations in order.
struct DoorRef {
  int situation;
  const PlanFeature* feature;
};

class Checker {
 public:
  explicit Checker(const GamePlan& plan) : mPlan(plan) {
    for (const RegionPlan& region : plan.regions) mRegions.push_back(region.type);
    for (const Situation& situation : plan.situations) mSituations.push_back(&situation);
    mRegionSituations.resize(mRegions.size());
    mDoors.resize(mRegions.size());
    for (int s = 0; s < situationCount(); ++s) {
      const int r = mSituations[s]->regionIndex;
      if (r < 0 || r >= regionCount()) continue;
      mRegionSituations[r].push_back(s);
      for (const PlanFeature& feature : mSituations[s]->features) {
        if (feature.type == PFT::Door) mDoors[r].push_back({s, &feature});
      }
    }
  }

  std::vector<PlanProblem> run() {
    if (!checkNumbering()) return mProblems;  // the rest relies on the indices
    checkRegionKinds();
    checkSituationKinds();
    checkChildren();
    checkDoors();
    checkGroups();
    checkMoonstones();
    checkLocks();
    checkGraph();
    checkFeatures();
    checkTags();
    const bool rows = InLayouts(mPlan.name, kRowLayouts);
    if (rows || InLayouts(mPlan.name, kFullyNamedLayouts)) checkStrictConventions(!rows);
    if (rows) checkRowConventions();
    return mProblems;
  }

 private:
  int regionCount() const { return static_cast<int>(mRegions.size()); }
  int situationCount() const { return static_cast<int>(mSituations.size()); }

  void problem(int situation, std::string what) { mProblems.push_back({mPlan.name, situation, std::move(what)}); }

  // Reports each graph link that is not wanted ("the link a-b <extra>") and
  // each wanted one the graph lacks ("no link joins the situations a and b
  // <missing>").
  void compareLinks(const std::set<std::pair<int, int>>& links, const std::set<std::pair<int, int>>& wanted,
                    const std::string& extra, const std::string& missing) {
    for (const auto& link : links) {
      if (!wanted.count(link)) {
        problem(link.first, "the link " + std::to_string(link.first) + "-" + std::to_string(link.second) + " " + extra);
      }
    }
    for (const auto& link : wanted) {
      if (!links.count(link)) {
        problem(link.first, "no link joins the situations " + std::to_string(link.first) + " and " +
                                std::to_string(link.second) + " " + missing);
      }
    }
  }

  // The first situation of a region, where a problem of the region shows.
  int firstSituation(int region) const {
    return region >= 0 && region < regionCount() && !mRegionSituations[region].empty()
               ? mRegionSituations[region].front()
               : -1;
  }

  static std::string DoorName(int region, int door) {
    return "door " + std::to_string(door) + " of region " + std::to_string(region);
  }

  // False when the indices are too broken for the other checks.
  bool checkNumbering() {
    if (!mPlan.tags.empty()) problem(-1, "the plan carries tags of its own; the table gives them");
    if (regionCount() < 11 || regionCount() > 25) {
      problem(-1, std::to_string(regionCount()) + " regions, not 11 to 25");
    }
    if (situationCount() < 28 || situationCount() > 56) {
      problem(-1, std::to_string(situationCount()) + " situations, not 28 to 56");
    }
    const std::size_t counted = mProblems.size();
    for (int s = 0; s < situationCount(); ++s) {
      const Situation& situation = *mSituations[s];
      if (situation.index != s) problem(s, "its index is " + std::to_string(situation.index));
      if (situation.regionIndex < 0 || situation.regionIndex >= regionCount()) {
        problem(s, "region " + std::to_string(situation.regionIndex) + " is not a region of the plan");
      }
    }
    for (int r = 0; r < regionCount(); ++r) {
      if (mRegionSituations[r].empty()) problem(-1, "region " + std::to_string(r) + " has no situation");
    }
    const bool sound = mProblems.size() == counted && regionCount() > 0;
    for (int s = 0; s < situationCount(); ++s) {
      if (mSituations[s]->removed) problem(s, "marked removed");
      for (const PlanFeature& feature : mSituations[s]->features) {
        if (feature.removed) problem(s, std::string("a removed ") + PlanFeatureTypeName(feature));
      }
    }
    std::set<int> vertices;
    for (const auto& [id, vertex] : mPlan.graph.vertices) vertices.insert(id);
    std::set<int> expected;
    for (int s = 0; s < situationCount(); ++s) expected.insert(s);
    if (vertices != expected) {
      problem(-1, "the graph's vertices are not the situations 0 to " + std::to_string(situationCount() - 1));
    }
    return sound;
  }

  void checkRegionKinds() {
    for (const RT kind : {RT::GenericStart, RT::Town, RT::ForestNew, RT::Mountain, RT::SubCastle}) {
      std::vector<int> regions;
      for (int r = 0; r < regionCount(); ++r) {
        if (mRegions[r] == kind) regions.push_back(r);
      }
      if (regions.empty()) problem(-1, "no " + Name(kind) + " region");
      for (std::size_t i = 1; i < regions.size(); ++i) {
        problem(firstSituation(regions[i]),
                "region " + std::to_string(regions[i]) + " is a second " + Name(kind) + " region");
      }
    }
    const bool classThree = mPlan.name.starts_with("b3_");
    for (int r = 0; r < regionCount(); ++r) {
      if (mRegions[r] != RT::GenericStart) continue;
      const std::vector<int>& own = mRegionSituations[r];
      const Situation& situation = *mSituations[own.front()];
      if (own.size() != 1 || situation.type != ST_STANDARD || situation.features.empty() ||
          situation.features.front().type != PFT::Door ||
          situation.features.front().door.position != RP::Entrance) {
        problem(own.front(), "the start region's situation is not one ST_STANDARD opening with an entrance door");
      }
      if (!classThree && (r != 0 || own.front() != 0)) {
        problem(own.front(), "the start region is not region 0 with situation 0");
      }
    }
    if (classThree && (mRegions[0] != RT::ForestNew || mSituations[0]->type != ST_FOREST_SURFACE)) {
      problem(0, "a b3 plan begins with the forest and its surface");
    }
  }

  void checkSituationKinds() {
    for (int r = 0; r < regionCount(); ++r) {
      const std::vector<int> kinds = SituationKinds(mRegions[r]);
      const std::vector<int>& own = mRegionSituations[r];
      if (kinds.empty()) {
        problem(own.front(), "region " + std::to_string(r) + " is of a kind no plan uses: " + Name(mRegions[r]));
        continue;
      }
      std::vector<int> main;
      for (const int s : own) {
        if (mRegions[r] == RT::ForestNew && mSituations[s]->type == ST_CHILD) {
          if (main.size() < kinds.size()) problem(s, "a forest child before the forest's four situations");
          continue;
        }
        main.push_back(s);
      }
      bool right = main.size() == kinds.size();
      for (std::size_t i = 0; right && i < main.size(); ++i) {
        right = mSituations[main[i]]->type == kinds[i] && main[i] == main[0] + static_cast<int>(i);
      }
      if (!right) {
        std::string listed;
        for (const int kind : kinds) listed += (listed.empty() ? "" : ", ") + SituationName(kind);
        problem(own.front(), "region " + std::to_string(r) + " (" + Name(mRegions[r]) +
                                 ") does not hold " + listed + " at consecutive indices");
      }
    }
    for (const int kind : {ST_FOREST_SURFACE, ST_FOREST_CAVE, ST_MOUNTAIN_OUTER_RIGHT}) {
      const auto count = std::count_if(mSituations.begin(), mSituations.end(),
                                       [&](const Situation* situation) { return situation->type == kind; });
      if (count != 1) problem(-1, std::to_string(count) + " " + SituationName(kind) + " situations, not one");
    }
  }

  void checkChildren() {
    for (int s = 0; s < situationCount(); ++s) {
      const Situation& situation = *mSituations[s];
      if (situation.type != ST_CHILD) {
        if (situation.parentIndex != -1) problem(s, "not a child, but parentIndex " + std::to_string(situation.parentIndex));
        continue;
      }
      const int parent = situation.parentIndex;
      if (mRegions[situation.regionIndex] != RT::ForestNew) problem(s, "a child outside the forest");
      if (parent < 0 || parent >= s) {
        problem(s, "its owner " + std::to_string(parent) + " does not come before it");
        continue;
      }
      const Situation& owner = *mSituations[parent];
      if (owner.regionIndex != situation.regionIndex ||
          (owner.type != ST_FOREST_CAVE && owner.type != ST_FOREST_UNDERFOREST)) {
        problem(s, "its owner " + std::to_string(parent) + " is not its forest's cave or underforest");
      }
    }
  }

  void checkDoors() {
    for (int r = 0; r < regionCount(); ++r) {
      for (int d = 0; d < static_cast<int>(mDoors[r].size()); ++d) {
        const DoorRef& ref = mDoors[r][d];
        const RegionDoor& door = ref.feature->door;
        const int t = door.toRegion;
        const int k = door.toRegionDoor;
        if (t < 0 || t >= regionCount() || k < 0 || k >= static_cast<int>(mDoors[t].size())) {
          problem(ref.situation, DoorName(r, d) + " leads to " + DoorName(t, k) + ", which does not exist");
          continue;
        }
        const RegionDoor& back = mDoors[t][k].feature->door;
        if (back.toRegion != r || back.toRegionDoor != d) {
          problem(ref.situation, "one-way door: " + DoorName(r, d) + " leads to " + DoorName(t, k) +
                                     ", which leads to " + DoorName(back.toRegion, back.toRegionDoor));
        } else if (back.locked != door.locked) {
          problem(ref.situation, DoorName(r, d) + " and its other end disagree on the lock");
        }

        const Situation& situation = *mSituations[ref.situation];
        const std::vector<RP> positions = DoorPositions(mRegions[r], situation.type);
        if (!Contains(positions, door.position)) {
          problem(ref.situation, DoorName(r, d) + " stands at " + Name(door.position) + ", not where a " +
                                     SituationName(situation.type) + " of " + Name(mRegions[r]) + " has its doors");
        }
        const char* wo = IsSignPosition(door.position) ? "wo/signpost" : "wo/door_internal";
        if (door.wo != GetResourceID(wo)) problem(ref.situation, DoorName(r, d) + " is not shown as " + wo);
        if (door.positionIndex != 0 || !door.name.empty() || door.woSprite != ResourceID() ||
            door.positionOffset != sf::Vector2i(0, 0)) {
          problem(ref.situation, DoorName(r, d) + " sets a field the planner fills");
        }
      }
    }
  }

  void checkGroups() {
    for (int r = 0; r < regionCount(); ++r) {
      std::set<int> groups;
      std::map<int, int> featureOfGroup;  // group -> situation of its region feature
      for (const int s : mRegionSituations[r]) {
        for (const PlanFeature& feature : mSituations[s]->features) {
          if (feature.index != -1) groups.insert(feature.index);
          if (feature.type == PFT::RegionFeature) {
            if (feature.index == -1) {
              problem(s, "a region feature without a group");
            } else if (!featureOfGroup.emplace(feature.index, s).second) {
              problem(s, "group " + std::to_string(feature.index) + " of region " + std::to_string(r) +
                             " has a second region feature");
            }
          }
          if (feature.type == PFT::Door && feature.door.position == RP::NearFeatureDoor &&
              !featureOfGroup.count(feature.index)) {
            problem(s, "a door near the feature of group " + std::to_string(feature.index) + " of region " +
                           std::to_string(r) + ", which no earlier region feature opens");
          }
        }
      }
      int expected = 0;
      for (const int group : groups) {
        if (group != expected++) {
          problem(firstSituation(r), "the groups of region " + std::to_string(r) + " are not numbered 0, 1, 2, ...");
          break;
        }
      }
    }
  }

  void checkMoonstones() {
    int pale = 0;
    int mesa = 0;
    for (int s = 0; s < situationCount(); ++s) {
      const RT region = mRegions[mSituations[s]->regionIndex];
      for (const PlanFeature& feature : mSituations[s]->features) {
        if (feature.type != PFT::Moonstone) continue;
        if (feature.moonstoneType == MoonstoneType::Pale) {
          ++pale;
          if (region != RT::SubHive) problem(s, "a pale moonstone outside a hive");
        } else if (feature.moonstoneType == MoonstoneType::Mesa) {
          ++mesa;
          if (region != RT::SubCastle) problem(s, "a mesa moonstone outside the castle");
        } else {
          problem(s, "a moonstone neither pale nor mesa");
        }
      }
    }
    if (pale != 1 || mesa != 1) {
      problem(-1, std::to_string(pale) + " pale and " + std::to_string(mesa) + " mesa moonstones, not one each");
    }
    const auto hives = std::count(mRegions.begin(), mRegions.end(), RT::SubHive);
    if (hives < 1 || hives > 2) problem(-1, std::to_string(hives) + " hives, not one or two");
  }

  void checkLocks() {
    std::set<ResourceID> given;
    for (int s = 0; s < situationCount(); ++s) {
      for (const PlanFeature& feature : mSituations[s]->features) {
        if (feature.type != PFT::GiveToPlayer) continue;
        if (mRegions[mSituations[s]->regionIndex] != RT::GenericStart) {
          problem(s, "items handed to the player outside the start region");
        }
        for (const RegionWOItem& item : feature.giveItems) given.insert(item.item);
      }
    }
    int locked = 0;
    for (int r = 0; r < regionCount(); ++r) {
      for (int d = 0; d < static_cast<int>(mDoors[r].size()); ++d) {
        const RegionDoor& door = mDoors[r][d].feature->door;
        if (!door.locked) {
          if (door.key != ResourceID()) problem(mDoors[r][d].situation, DoorName(r, d) + " has a key but no lock");
          continue;
        }
        ++locked;
        if (!IsKey(door.key)) {
          problem(mDoors[r][d].situation, DoorName(r, d) + " is locked without one of the four keys");
        } else if (!given.count(door.key)) {
          problem(mDoors[r][d].situation, DoorName(r, d) + " is locked with " + GetResourceName(door.key) +
                                              ", which the player is not given");
        }
      }
    }
    if (locked > 4) problem(-1, std::to_string(locked / 2) + " locked door pairs, more than two");
  }

  // Undirected links of the graph, each a < b; an edge without its reverse
  // is reported.
  std::set<std::pair<int, int>> links() {
    std::set<std::pair<int, int>> links;
    for (const auto& [a, vertex] : mPlan.graph.vertices) {
      for (const int b : vertex.out) {
        const auto other = mPlan.graph.vertices.find(b);
        if (other == mPlan.graph.vertices.end() || !other->second.out.count(a)) {
          problem(a, "the graph's edge " + std::to_string(a) + "->" + std::to_string(b) + " has no reverse");
        }
        if (a != b) links.emplace(std::min(a, b), std::max(a, b));
      }
    }
    return links;
  }

  // Whether the links join every situation.
  bool connected(const std::set<std::pair<int, int>>& links) const {
    std::vector<int> parent(mSituations.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    const std::function<int(int)> root = [&](int i) { return parent[i] == i ? i : parent[i] = root(parent[i]); };
    int parts = situationCount();
    for (const auto& [a, b] : links) {
      if (a < 0 || b >= situationCount()) continue;
      const int ra = root(a);
      const int rb = root(b);
      if (ra != rb) {
        parent[ra] = rb;
        --parts;
      }
    }
    return parts <= 1;
  }

  void checkGraph() {
    if (mPlan.graph.undirected) problem(-1, "the graph stores its edges one way");
    const std::set<std::pair<int, int>> all = links();
    const int count = static_cast<int>(all.size());
    if (count != situationCount() - 1 && count != situationCount()) {
      problem(-1, "the graph has " + std::to_string(count) + " links, neither a tree's nor one cycle's");
    }
    if (!connected(all)) problem(-1, "the graph does not join every situation");
    if (mPlan.graph.edgeCount != 2 * count) problem(-1, "the graph's edge count is not twice its links");
  }

  void checkFeatures() {
    for (int s = 0; s < situationCount(); ++s) {
      const RT region = mRegions[mSituations[s]->regionIndex];
      for (const PlanFeature& feature : mSituations[s]->features) {
        const std::string kind = PlanFeatureTypeName(feature);
        if (feature.type == PFT::Template || feature.type == PFT::Container ||
            PlanFeatureTypeName(feature) == std::string("PFT_UNKNOWN")) {
          problem(s, "a " + kind + " feature, which no plan holds");
          continue;
        }
        if (!(WithoutItsFields(feature) == PlanFeature(feature.type))) {
          problem(s, "a " + kind + " sets a field its kind does not set");
        }
        switch (feature.type) {
          case PFT::RegionFeature:
            if (!Contains(kFeatureTypes, feature.feature.type)) {
              problem(s, "region feature type " + std::to_string(feature.feature.type) + " is not one the plans use");
            }
            if (!Contains(kHiveBlocks, feature.feature.hiveBlock) ||
                (feature.feature.type != kHive && feature.feature.hiveBlock != RegionFeature().hiveBlock)) {
              problem(s, "hive block " + std::to_string(feature.feature.hiveBlock) + " on feature type " +
                             std::to_string(feature.feature.type));
            }
            break;
          case PFT::Ore:
            if (!Contains(std::array{1, 2, 3, 4}, feature.oreType) || feature.oreFrequency != 2) {
              problem(s, "ore " + OreTypeToString(feature.oreType) + " at frequency " +
                             std::to_string(feature.oreFrequency));
            }
            break;
          case PFT::Seam:
            if (!Contains(kSeamBlocks, feature.seamBlock)) problem(s, "seam block " + std::to_string(feature.seamBlock));
            break;
          case PFT::Obstruction:
            if (!Contains(kObstructionBlocks, feature.obstructionBlock)) {
              problem(s, "obstruction block " + std::to_string(feature.obstructionBlock));
            }
            break;
          case PFT::Wo: {
            const bool paired = std::any_of(std::begin(kStations), std::end(kStations), [&](const Station& station) {
              return feature.wo == GetResourceID(station.wo) && feature.recipeList == station.recipeList;
            });
            if (!paired) {
              problem(s, GetResourceName(feature.wo) + " with " + RecipeListTypeToString(feature.recipeList) +
                             " is not a station of the plans");
            }
            break;
          }
          case PFT::Npc:
            if (!Contains(kTraders, feature.recipeList)) {
              problem(s, "a trader of " + RecipeListTypeToString(feature.recipeList));
            }
            break;
          case PFT::Home:
            if (feature.homeStyle != 2) problem(s, "a home of style " + std::to_string(feature.homeStyle));
            break;
          case PFT::GiveToPlayer: checkGiven(s, feature); break;
          case PFT::MobGroup:
            if (feature.mobGroup != 0) problem(s, "a mob group of kind " + std::to_string(feature.mobGroup));
            break;
          default: break;
        }
        if ((feature.type == PFT::Wo || feature.type == PFT::Npc || feature.type == PFT::Home) &&
            region != RT::Town && region != RT::SubRuins && region != RT::ConnectorSurface &&
            region != RT::Mountain) {
          problem(s, "a " + kind + " in " + Name(region) + ", outside towns, ruins, surface connectors and mountains");
        }
      }
    }
  }

  void checkGiven(int s, const PlanFeature& feature) {
    if (feature.giveItems.size() != 1) {
      problem(s, "a hand-out of " + std::to_string(feature.giveItems.size()) + " items, not one");
      return;
    }
    const RegionWOItem& item = feature.giveItems.front();
    RegionWOItem bare(item.item, item.count);
    const bool key = IsKey(item.item) && item.count == 1;
    const bool lumber = item.item == GetResourceID("item/lumber") && item.count == 16;
    if (!(item == bare) || !(key || lumber)) {
      problem(s, "the player is handed " + GetResourceName(item.item) + " x " + std::to_string(item.count));
    }
  }

  void checkTags() {
    for (int s = 0; s < situationCount(); ++s) {
      const std::vector<Tag>& tags = mSituations[s]->tags;
      if (tags.size() < 2 || tags.size() > 10) problem(s, std::to_string(tags.size()) + " tags, not 2 to 10");
      for (const Tag& tag : tags) {
        Tag bare;
        bool known = false;
        if (tag.kind == 0) {
          known = Contains(kGeneralTags, tag.gearTag);
          bare = Tag::general(tag.gearTag);
        } else if (tag.kind == 1) {
          known = Contains(kMiningTags, static_cast<MiningType>(tag.miningType)) &&
                  (tag.miningLevel == 1 || tag.miningLevel == 2);
          bare = Tag::mining(tag.miningType, tag.miningLevel);
        } else if (tag.kind == 3) {
          const std::string text = tag.getText();
          known = Contains(std::vector<std::string>(std::begin(kKeys), std::end(kKeys)), text) &&
                  tag.item == GetResourceID("item/" + text);
          bare = Tag::itemTag(tag.item, text.c_str());
        }
        // Fields outside the tag's kind stay at their defaults.
        const bool plain = bare.kind == tag.kind && bare.gearTag == tag.gearTag && bare.miningType == tag.miningType &&
                           bare.miningLevel == tag.miningLevel && bare.damageType == tag.damageType &&
                           bare.damage == tag.damage && bare.item == tag.item && bare.count == tag.count &&
                           bare.getText() == tag.getText();
        if (!known || !plain) problem(s, "the tag \"" + tag.describe() + "\" is not one the plans use");
      }
    }
  }

  // The door pairs as the situations that hold their two ends.
  std::set<std::pair<int, int>> doorPairSituations(int& pairs) const {
    std::set<std::pair<int, int>> joined;
    pairs = 0;
    for (int r = 0; r < regionCount(); ++r) {
      for (int d = 0; d < static_cast<int>(mDoors[r].size()); ++d) {
        const RegionDoor& door = mDoors[r][d].feature->door;
        const int t = door.toRegion;
        const int k = door.toRegionDoor;
        if (t < 0 || t >= regionCount() || k < 0 || k >= static_cast<int>(mDoors[t].size())) continue;
        if (std::make_pair(r, d) > std::make_pair(t, k)) continue;  // each pair once
        ++pairs;
        const int a = mDoors[r][d].situation;
        const int b = mDoors[t][k].situation;
        joined.emplace(std::min(a, b), std::max(a, b));
      }
    }
    return joined;
  }

  void checkStrictConventions(bool withoutBones) {
    for (int r = 0; r < regionCount(); ++r) {
      if (mRegions[r] != RT::ForestNew) continue;
      const auto children = std::count_if(mRegionSituations[r].begin(), mRegionSituations[r].end(),
                                          [&](int s) { return mSituations[s]->type == ST_CHILD; });
      if (children < 2 || children > 3) {
        problem(firstSituation(r), "the forest has " + std::to_string(children) + " children, not two or three");
      }
    }
    for (int s = 0; s < situationCount(); ++s) {
      for (const PlanFeature& feature : mSituations[s]->features) {
        if (withoutBones && feature.type == PFT::Bones) problem(s, "a PFT_BONES feature");
        if (feature.type == PFT::Door && feature.index != -1 && feature.door.position != RP::NearFeatureDoor) {
          problem(s, "a door of group " + std::to_string(feature.index) + " at " + Name(feature.door.position));
        }
      }
    }

    int pairs = 0;
    const std::set<std::pair<int, int>> doorLinks = doorPairSituations(pairs);
    if (pairs != regionCount() - 1) {
      problem(-1, std::to_string(pairs) + " door pairs for " + std::to_string(regionCount()) + " regions");
    }
    std::vector<int> parent(mRegions.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    const std::function<int(int)> root = [&](int i) { return parent[i] == i ? i : parent[i] = root(parent[i]); };
    int parts = regionCount();
    for (const auto& [a, b] : doorLinks) {
      const int ra = root(mSituations[a]->regionIndex);
      const int rb = root(mSituations[b]->regionIndex);
      if (ra != rb) {
        parent[ra] = rb;
        --parts;
      }
    }
    if (parts != 1) problem(-1, "the door pairs do not join every region");

    std::set<std::pair<int, int>> all;
    for (const auto& [a, vertex] : mPlan.graph.vertices) {
      for (const int b : vertex.out) {
        if (a != b) all.emplace(std::min(a, b), std::max(a, b));
      }
    }
    if (static_cast<int>(all.size()) != situationCount() - 1) {
      problem(-1, "the graph has " + std::to_string(all.size()) + " links, not a tree's " +
                      std::to_string(situationCount() - 1));
    }
    std::set<std::pair<int, int>> crossing;
    for (const auto& link : all) {
      if (link.first < 0 || link.second >= situationCount()) continue;  // the numbering check says so
      if (mSituations[link.first]->regionIndex != mSituations[link.second]->regionIndex) crossing.insert(link);
    }
    compareLinks(crossing, doorLinks, "joins two regions without a door pair", "of a door pair");
    if (static_cast<int>(doorLinks.size()) != pairs) problem(-1, "two door pairs join the same two situations");
  }

  // The conventions of the layouts written as rows.
  void checkRowConventions() {
    // Regions come first in region order; the forest is region 1 with its
    // four situations at 1 to 4.
    for (int r = 1; r < regionCount(); ++r) {
      if (firstSituation(r) < firstSituation(r - 1)) {
        problem(firstSituation(r), "region " + std::to_string(r) + " comes before region " + std::to_string(r - 1));
      }
    }
    if (regionCount() < 2 || mRegions[1] != RT::ForestNew || mRegionSituations[1].size() < 4 ||
        mRegionSituations[1][0] != 1 || mRegionSituations[1][3] != 4) {
      problem(-1, "region 1 is not the forest with its situations at 1 to 4");
    }
    for (int s = 0; s < situationCount(); ++s) {
      const std::size_t tags = mSituations[s]->tags.size();
      if (tags < 3 || tags > 7) problem(s, std::to_string(tags) + " tags, not 3 to 7");
    }

    // A signpost leads to a signpost of the other side, a door to a door.
    for (int r = 0; r < regionCount(); ++r) {
      for (int d = 0; d < static_cast<int>(mDoors[r].size()); ++d) {
        const RegionDoor& door = mDoors[r][d].feature->door;
        const int t = door.toRegion;
        const int k = door.toRegionDoor;
        if (t < 0 || t >= regionCount() || k < 0 || k >= static_cast<int>(mDoors[t].size())) continue;
        const RP here = door.position;
        const RP there = mDoors[t][k].feature->door.position;
        const bool paired = IsSignPosition(here)
                                ? (here == RP::SignLeft && there == RP::SignRight) ||
                                      (here == RP::SignRight && there == RP::SignLeft)
                                : !IsSignPosition(there);
        if (!paired) {
          problem(mDoors[r][d].situation, DoorName(r, d) + " at " + Name(here) + " leads to " + DoorName(t, k) +
                                              " at " + Name(there));
        }
      }
    }

    for (int r = 0; r < regionCount(); ++r) {
      // Each region feature's group has one door beside it.
      std::map<int, int> doorsOfGroup;
      std::set<int> featureGroups;
      std::set<int> homeGroups;
      for (const int s : mRegionSituations[r]) {
        for (const PlanFeature& feature : mSituations[s]->features) {
          if (feature.type == PFT::RegionFeature) featureGroups.insert(feature.index);
          if (feature.type == PFT::Door && feature.index != -1) ++doorsOfGroup[feature.index];
        }
      }
      for (const int group : featureGroups) {
        if (doorsOfGroup[group] != 1) {
          problem(firstSituation(r), "group " + std::to_string(group) + " of region " + std::to_string(r) + " has " +
                                         std::to_string(doorsOfGroup[group]) + " doors beside its feature");
        }
      }
      // Homes, stations and crafters: groups 0, 1, 2 ... in list order, a
      // home opening a new one, the others keeping the last or opening one.
      for (const int s : mRegionSituations[r]) {
        int next = 0;
        for (const PlanFeature& feature : mSituations[s]->features) {
          if (feature.type != PFT::Home && feature.type != PFT::Wo && feature.type != PFT::Npc) continue;
          homeGroups.insert(feature.index);
          const bool keeps = feature.type != PFT::Home && next > 0 && feature.index == next - 1;
          if (keeps) continue;
          if (feature.index != next) {
            problem(s, std::string("a ") + PlanFeatureTypeName(feature) + " of group " +
                           std::to_string(feature.index) + " where group " + std::to_string(next) +
                           (next > 0 && feature.type != PFT::Home ? " or " + std::to_string(next - 1)
                                                                    : std::string()) +
                           " comes");
          }
          next = feature.index + 1;
        }
      }
      for (const int group : homeGroups) {
        if (featureGroups.count(group)) {
          problem(firstSituation(r), "group " + std::to_string(group) + " of region " + std::to_string(r) +
                                         " is a region feature's and a home's");
        }
      }
    }

    // The links inside a region are those of its kind, and a child's with
    // its owner.
    std::set<std::pair<int, int>> expected;
    for (int r = 0; r < regionCount(); ++r) {
      std::vector<int> main;
      for (const int s : mRegionSituations[r]) {
        if (mSituations[s]->type == ST_CHILD) {
          expected.emplace(std::min(s, mSituations[s]->parentIndex), std::max(s, mSituations[s]->parentIndex));
        } else {
          main.push_back(s);
        }
      }
      for (const auto& [a, b] : InnerLinks(mRegions[r])) {
        if (b < static_cast<int>(main.size())) expected.emplace(main[a], main[b]);
      }
    }
    std::set<std::pair<int, int>> inner;
    for (const auto& [a, vertex] : mPlan.graph.vertices) {
      for (const int b : vertex.out) {
        if (a >= 0 && a < b && b < situationCount() &&
            mSituations[a]->regionIndex == mSituations[b]->regionIndex) {
          inner.emplace(a, b);
        }
      }
    }
    compareLinks(inner, expected, "inside a region is not one its kind has", "of one region");
  }

  const GamePlan& mPlan;
  std::vector<RT> mRegions;
  std::vector<const Situation*> mSituations;
  std::vector<std::vector<int>> mRegionSituations;
  std::vector<std::vector<DoorRef>> mDoors;
  std::vector<PlanProblem> mProblems;
};

// The features variants of a layout share: doors, region features, seams,
// obstructions and moonstones, in their order.
std::vector<PlanFeature> SharedFeatures(const Situation& situation) {
  std::vector<PlanFeature> shared;
  for (const PlanFeature& feature : situation.features) {
    if (feature.type == PFT::Door || feature.type == PFT::RegionFeature || feature.type == PFT::Seam ||
        feature.type == PFT::Obstruction || feature.type == PFT::Moonstone) {
      shared.push_back(feature);
    }
  }
  return shared;
}

}  // namespace

std::string PlanProblem::text() const {
  return plan + (situation >= 0 ? ", situation " + std::to_string(situation) : std::string()) + ": " + what;
}

std::vector<PlanProblem> ValidatePlan(const GamePlan& plan) { return Checker(plan).run(); }

std::vector<PlanProblem> ValidateLayoutVariants(const std::vector<GamePlan>& variants) {
  std::vector<PlanProblem> problems;
  if (variants.empty()) return problems;
  const GamePlan& base = variants.front();
  for (std::size_t v = 1; v < variants.size(); ++v) {
    const GamePlan& plan = variants[v];
    const auto report = [&](int situation, const std::string& what) {
      problems.push_back({plan.name, situation, what + " differ from " + base.name + "'s"});
    };
    if (plan.regions != base.regions) report(-1, "the regions");
    if (!(plan.graph == base.graph)) report(-1, "the graph's links");
    if (plan.situations.size() != base.situations.size()) {
      report(-1, "the number of situations");
      continue;
    }
    auto other = base.situations.begin();
    for (const Situation& situation : plan.situations) {
      const Situation& own = *other++;
      if (situation.regionIndex != own.regionIndex || situation.type != own.type ||
          situation.parentIndex != own.parentIndex || situation.index != own.index) {
        report(situation.index, "region, type or owner");
      } else if (SharedFeatures(situation) != SharedFeatures(own)) {
        report(situation.index, "doors, region features, seams, obstructions or moonstones");
      }
    }
  }
  return problems;
}

}  // namespace tq
