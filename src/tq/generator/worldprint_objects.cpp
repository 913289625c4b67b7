#include "tq/generator/worldprint_objects.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "tq/common/resourceid.h"
#include "tq/system/core.h"
#include "tq/system/plantmanager.h"
#include "tq/system/womanager.h"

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

struct SpeciesLists {
  std::vector<int> lunarbuds;
  std::vector<int> bluecap;
};

// Read from the core's plant table at the first use that finds one, then
// kept for the rest of the run.
const SpeciesLists* KeptSpeciesLists() {
  static std::mutex mutex;
  static std::unique_ptr<const SpeciesLists> kept;
  std::lock_guard lock(mutex);
  if (kept == nullptr && gCore != nullptr && gCore->plantManager != nullptr) {
    auto lists = std::make_unique<SpeciesLists>();
    lists->lunarbuds = gCore->plantManager->plantsOfSpecies("mesa_lunarbuds");
    lists->bluecap = gCore->plantManager->plantsOfSpecies("palus_bluecap");
    kept = std::move(lists);
  }
  return kept.get();
}

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

PlantSpecies ClassifyPlant(int plantId) {
  const SpeciesLists* lists = KeptSpeciesLists();
  if (lists == nullptr) return PlantSpecies::Other;
  if (Contains(lists->lunarbuds, plantId)) return PlantSpecies::Lunarbuds;
  if (Contains(lists->bluecap, plantId)) return PlantSpecies::Bluecap;
  return PlantSpecies::Other;
}

}  // namespace tq
