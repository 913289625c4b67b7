#include "tq/generator/framework/worldprint_objects.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/womanager.h"

namespace tq {

NamedObject FindNamedObject(ResourceID type) {
  // Resolved once: the ids of the names never change.
  static const auto named = [] {
    static constexpr std::pair<const char*, NamedObject> names[] = {
        {"wo/door_internal_moss_cave", NamedObject::DoorOrSign},
        {"wo/door_internal_wooden_bluestone", NamedObject::DoorOrSign},
        {"wo/door_internal", NamedObject::DoorOrSign},
        {"wo/door_internal_cave", NamedObject::DoorOrSign},
        {"wo/door_internal_wooden", NamedObject::DoorOrSign},
        {"wo/signpost", NamedObject::DoorOrSign},
        {"wo/glow_wyrm", NamedObject::GlowWyrm},
        {"wo/plant_bluecap_side", NamedObject::BluecapSide},
        {"wo/stone", NamedObject::Stone},
        {"wo/torch", NamedObject::Torch},
        {"wo/torch_wall", NamedObject::TorchWall},
        {"wo/crag_spike", NamedObject::Spike},
        {"wo/spike_bone", NamedObject::Spike},
        {"wo/brass_spikes_small", NamedObject::Spike},
    };
    std::array<std::pair<ResourceID, NamedObject>, std::size(names)> ids;
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = {GetResourceID(names[i].first), names[i].second};
    return ids;
  }();
  for (const auto& [id, what] : named) {
    if (id == type) return what;
  }
  return NamedObject::None;
}

TableObject ClassifyByTable(ResourceID type, int& doorSize) {
  const WOInfo* info = FindWOInfo(type);
  if (info == nullptr) return TableObject::Unknown;
  if (info->attachment == AttachmentType::Wall) return TableObject::WallAttached;
  if (info->interactive == 0) return TableObject::Plain;
  if (info->attachment == AttachmentType::Door) {
    doorSize = info->doorSize;
    return TableObject::VerticalDoor;
  }
  return TableObject::Special;
}

namespace {

// Whether the core's plant table lists the plant under the species. Read
// from the table at each call: a process may load more than one package
// (the tests do), so nothing of one table is kept for the next.
bool OfSpecies(int plantId, const char* species) {
  if (gCore == nullptr || gCore->plantManager == nullptr) return false;
  const auto& bySpecies = gCore->plantManager->plantsBySpecies;
  const auto it = bySpecies.find(species);
  return it != bySpecies.end() && std::find(it->second.begin(), it->second.end(), plantId) != it->second.end();
}

}  // namespace

PlantSpecies ClassifyPlant(int plantId) {
  if (OfSpecies(plantId, "mesa_lunarbuds")) return PlantSpecies::Lunarbuds;
  if (OfSpecies(plantId, "palus_bluecap")) return PlantSpecies::Bluecap;
  return PlantSpecies::Other;
}

}  // namespace tq
