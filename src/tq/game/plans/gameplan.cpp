#include "tq/game/plans/gameplan.h"

#include <utility>

#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"

namespace tq {

void PlanGraph::addEdge(int a, int b) {
  if (undirected && b < a) std::swap(a, b);
  Vertex& from = vertices[a];
  Vertex& to = vertices[b];
  if (from.out.insert(b).second) ++edgeCount;
  to.in.insert(a);
}

GamePlan::GamePlan(std::string planName, const std::vector<RegionPlan>& planRegions,
                   const std::vector<Situation>& planSituations, const PlanGraph& planGraph)
    : name(std::move(planName)),
      regions(planRegions.begin(), planRegions.end()),
      situations(planSituations.begin(), planSituations.end()),
      graph(planGraph) {}

GamePlan::GamePlan(GamePlan&& other)
    : name(std::move(other.name)),
      regions(std::move(other.regions)),
      situations(std::move(other.situations)),
      graph(other.graph),
      tags(std::move(other.tags)) {}

const char* SituationTypeName(int type) {
  switch (type) {
    case ST_STANDARD: return "ST_STANDARD";
    case ST_CHILD: return "ST_CHILD";
    case ST_FOREST_SURFACE: return "ST_FOREST_SURFACE";
    case ST_FOREST_UNDERFOREST: return "ST_FOREST_UNDERFOREST";
    case ST_FOREST_SEAM: return "ST_FOREST_SEAM";
    case ST_CONNECTOR_LEFT: return "ST_CONNECTOR_LEFT";
    case ST_CONNECTOR_CENTER: return "ST_CONNECTOR_CENTER";
    case ST_CONNECTOR_RIGHT: return "ST_CONNECTOR_RIGHT";
    case ST_MOUNTAIN_OUTER_LEFT: return "ST_MOUNTAIN_OUTER_LEFT";
    case ST_MOUNTAIN_OUTER_LEFT_ENTRANCE: return "ST_MOUNTAIN_OUTER_LEFT_ENTRANCE";
    case ST_MOUNTAIN_OUTER_RIGHT: return "ST_MOUNTAIN_OUTER_RIGHT";
    case ST_MOUNTAIN_OUTER_RIGHT_ENTRANCE: return "ST_MOUNTAIN_OUTER_RIGHT_ENTRANCE";
    case ST_MOUNTAIN_LOWER: return "ST_MOUNTAIN_LOWER";
    case ST_MOUNTAIN_INNER_SEAM: return "ST_MOUNTAIN_INNER_SEAM";
    case ST_MOUNTAIN_UPPER: return "ST_MOUNTAIN_UPPER";
    case ST_MOUNTAIN_CASTLE: return "ST_MOUNTAIN_CASTLE";
    default: return "ST_UNKNOWN";
  }
}

const char* PlanFeatureTypeName(PlanFeatureType type) {
  switch (type) {
    case PlanFeatureType::RegionFeature: return "PFT_REGION_FEATURE";
    case PlanFeatureType::Door: return "PFT_DOOR";
    case PlanFeatureType::Bones: return "PFT_BONES";
    case PlanFeatureType::Trees: return "PFT_TREES";
    case PlanFeatureType::Ore: return "PFT_ORE";
    case PlanFeatureType::MobGroup: return "PFT_MOB_GROUP";
    case PlanFeatureType::Npc: return "PFT_NPC";
    case PlanFeatureType::Obstruction: return "PFT_OBSTRUCTION";
    case PlanFeatureType::Seam: return "PFT_SEAM";
    case PlanFeatureType::Template: return "PFT_TEMPLATE";
    case PlanFeatureType::Container: return "PFT_CONTAINER";
    case PlanFeatureType::Wo: return "PFT_WO";
    case PlanFeatureType::GiveToPlayer: return "PFT_GIVE_TO_PLAYER";
    case PlanFeatureType::Home: return "PFT_HOME";
    case PlanFeatureType::Moonstone: return "PFT_MOONSTONE";
  }
  return "PFT_UNKNOWN";
}

std::string SituationDescription(const std::list<Region>& regions, const Situation& situation) {
  std::string text;
  const int index = situation.regionIndex;
  if (index < 0 || index >= static_cast<int>(regions.size())) {
    text = "Unknown";
  } else {
    text = "[" + std::to_string(index) + "] " + RegionTypeToString(std::next(regions.begin(), index)->type);
  }
  text += "/";
  text += SituationTypeName(situation.type);
  if (!situation.features.empty()) {
    text += " [";
    for (const PlanFeature& feature : situation.features) {
      text += PlanFeatureTypeName(feature);
      text += ", ";
    }
    text += "]";
  }
  return text;
}

bool IsCrafterObject(ResourceID wo) {
  const WOInfo* info = FindWOInfo(wo);
  return info != nullptr && info->type == WOType::Crafter;
}

}  // namespace tq
