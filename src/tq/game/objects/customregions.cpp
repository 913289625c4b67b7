#include "tq/game/objects/customregions.h"

#include <algorithm>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/gameerror.h"
#include "tq/common/random/random.h"
#include "tq/world/region.h"

namespace tq {

namespace {

const char* FixedTemplate(CustomRegionType type) {
  using T = CustomRegionType;
  switch (type) {
    case T::StartTemple: return "template/starting_areas/crusader_start";
    case T::StartCrashSite: return "template/starting_areas/zevo_start";
    case T::StartGrove: return "template/starting_areas/elemental_start";
    case T::StartWerewolfDen: return "template/starting_areas/elemental_start";
    case T::StartContractHouse: return "template/starting_areas/outlaw_start";
    case T::StartWizardHouse: return "template/starting_areas/radizid_house";
    case T::StartFibb: return "template/starting_areas/fibb_start";
    case T::TunnelToSurfaceCave: return "template/custom_tunnel_surface/cave_tunneltosurface";
    case T::TunnelToSurfaceMine: return "template/custom_tunnel_surface/mine_tunneltosurface";
    case T::TunnelToSurfaceForest: return "template/custom_tunnel_surface/forest_tunneltosurface";
    case T::TunnelToSurfaceWell: return "template/custom_tunnel_surface/well_tunneltosurface";
    case T::RoomFoodCache: return "template/custom_ruin/food_cache";
    case T::RoomGallery: return "template/custom_ruin/gallery";
    case T::RoomGaol: return "template/custom_ruin/gaol";
    case T::RoomReadingRoom: return "template/custom_ruin/reading_room";
    case T::RoomBarracks: return "template/custom_cave_more/barracks";
    case T::RoomBellTower: return "template/custom_cave_more/bell_tower";
    case T::RoomCathedralSewer: return "template/custom_cave_more/cathedral_sewer";
    case T::RoomCorridor: return "template/custom_cave_more/corridor";
    case T::RoomMachine: return "template/custom_cave_more/machine";
    case T::RoomSmallConnector: return "template/custom_cave_more/small_connector";
    case T::RoomStudy: return "template/custom_cave_more/study";
    case T::SurfaceStable: return "template/custom_surface/stable";
    case T::SurfaceCache: return "template/custom_surface/cache";
    case T::SurfacePantheon: return "template/custom_surface/pantheon";
    case T::SurfacePodTown: return "template/custom_surface/podtown";
    case T::SurfaceRoyalHideout: return "template/custom_surface/royal_hideout";
    case T::SurfaceBeach: return "template/custom_surface_more/beach_1";
    case T::SurfaceClimb: return "template/custom_surface_more/climb";
    case T::SurfaceGrove: return "template/custom_surface_more/grove";
    case T::SurfacePyramid: return "template/custom_surface_more/pyramid";
    case T::SurfaceSandpit: return "template/custom_surface_more/sandpit";
    case T::SurfaceStatue: return "template/custom_surface_more/statue";
    case T::SurfaceWitchHut: return "template/custom_surface_more/witch_hut";
    case T::SurfaceIceCave: return "template/custom_surface_more/ice_cave";
    case T::CaveIce: return "template/custom_cave_more/cave_ice";
    case T::CaveLake: return "template/custom_cave_more/cave_lake";
    case T::CaveChasm: return "template/forest_subregions/feature_chasm";
    case T::CaveGrotto: return "template/forest_subregions/feature_grotto";
    case T::CaveHouse: return "template/forest_subregions/feature_house";
    default: return nullptr;
  }
}

int RegionsOfType(const std::list<Region>& regions, std::uint8_t type) {
  return static_cast<int>(std::count_if(regions.begin(), regions.end(), [type](const Region& region) {
    return static_cast<std::uint8_t>(region.attributes.customRegionType) == type;
  }));
}

}  // namespace

ResourceID CustomRegionTemplate(CustomRegionType type, Random& random) {
  if (type == CustomRegionType::Unknown) return ResourceID{};
  if (type == CustomRegionType::StartSolomonsHouse) {
    static constexpr const char* kHouses[] = {
        "template/Solomon_abode/solomon_house", "template/Solomon_abode/solomon_house2",
        "template/Solomon_abode/solomon_house3", "template/Solomon_abode/solomon_house4"};
    return GetResourceID(kHouses[random.uniformInt(0, 3)]);
  }
  const char* name = FixedTemplate(type);
  if (name == nullptr) throw GameError();
  return GetResourceID(name);
}

void AddTemplateFeature(Region& region, bool flipped, ResourceID templateId) {
  RegionFeature feature;
  feature.type = 2;
  feature.templateId = templateId;
  feature.isCustom = true;
  feature.flipped = flipped;
  region.features.push_back(feature);
}

std::uint8_t ChooseCustomRegionType(const std::list<Region>& regions, Random& random,
                                    std::span<const std::uint8_t> candidates) {
  const int last = static_cast<int>(candidates.size()) - 1;
  for (int limit = 0; limit <= 2; ++limit) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::uint8_t value = candidates[static_cast<std::size_t>(random.uniformInt(0, last))];
      if (RegionsOfType(regions, value) <= limit) return value;
    }
  }
  return candidates[static_cast<std::size_t>(random.uniformInt(0, last))];
}

std::uint8_t ChooseCustomRegionType(const std::list<Region>& regions, Random& random,
                                    const std::set<std::uint8_t>& candidates) {
  const std::vector<std::uint8_t> ordered(candidates.begin(), candidates.end());
  return ChooseCustomRegionType(regions, random, ordered);
}

}  // namespace tq
