// Region kinds and templates: the plans leave the start region and some
// caves generic. The start becomes Solomon's house (with the house of the
// player's character), a generic cave a stone cove or a custom cave by its ore
// and its entrances. Later every region stamped from a template gets its
// template feature.

#include <algorithm>
#include <set>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/game/objects/customregions.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

using CRT = CustomRegionType;

// The start house of the character; the others draw one of Solomon's.
CRT StartHouse(int character) {
  switch (character) {
    case 260:
    case 261: return CRT::StartTemple;
    case 8: return CRT::StartGrove;
    case 256:
    case 257: return CRT::StartCrashSite;
    case 268:
    case 269: return CRT::StartContractHouse;
    case 300: return CRT::StartWerewolfDen;
    default: return CRT::StartSolomonsHouse;
  }
}

// Doors at the region's entrances, removed ones too.
int EntranceDoors(const std::vector<Situation*>& situations) {
  int count = 0;
  for (const Situation* situation : situations) {
    for (const PlanFeature& feature : situation->features) {
      if (feature.type == PlanFeatureType::Door && feature.door.position == RegionPosition::Entrance) ++count;
    }
  }
  return count;
}

bool HasTemplateFeature(const Region& region, const std::vector<Situation*>& situations) {
  const auto isTemplate = [](const RegionFeature& feature) { return feature.type == 2; };
  if (std::any_of(region.features.begin(), region.features.end(), isTemplate)) return true;
  for (const Situation* situation : situations) {
    for (const PlanFeature& feature : situation->features) {
      if (!feature.removed && feature.type == PlanFeatureType::RegionFeature && isTemplate(feature.feature)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void GamePlanner::resolveRegionTypes() {
  for (Region& region : mRegions) {
    if (region.type == RegionType::GenericStart) {
      region.type = RegionType::SolomonsHouse;
      region.attributes.customRegionType = StartHouse(mSeed.character);
      continue;
    }
    if (region.type != RegionType::GenericCave) continue;

    const std::vector<Situation*> sits = situationsAtIndex(region.i);
    TQ_CHECK(sits.size() == 1);
    const int entrances = EntranceDoors(sits);
    bool ore = false;
    for (const Situation* situation : sits) {
      ore = ore || std::any_of(situation->features.begin(), situation->features.end(),
                               [](const PlanFeature& f) { return f.type == PlanFeatureType::Ore; });
    }
    // Caves with ore or many ways in are stone coves; the others mostly
    // custom caves, less often the more entrances they have.
    bool cove = ore || entrances > 5;
    if (!cove) cove = mRandom.uniform() < (entrances >= 4 ? 0.5 : 0.3);
    region.type = cove ? RegionType::SubStonecove : RegionType::SubCaveCustom;
    if (!cove) continue;
    if (entrances <= 2) {
      region.attributes.sizeScale = 1.0;
    } else if (entrances <= 4) {
      region.attributes.sizeScale = mRandom.uniformReal(1.2, 1.3);
    } else {
      region.attributes.sizeScale = mRandom.uniformReal(1.6, 1.8);
    }
  }
}

void GamePlanner::addRegionTemplates() {
  static constexpr const char* kCastles[] = {
      "template/castle_final/castle", "template/castle_final/castle2", "template/castle_final/castle3",
      "template/castle_final/castle4"};
  static constexpr const char* kArchives[] = {"template/archive_test/archive_1", "template/archive_test/archive_2"};
  static constexpr const char* kHiveConnectors[] = {"template/hiveconnectors/hive_big_1",
                                                    "template/hiveconnectors/hive_big_2"};
  static constexpr std::uint8_t kFewEntranceCaves[] = {93, 94, 90, 91, 92};

  for (Region& region : mRegions) {
    const std::vector<Situation*> sits = situationsAtIndex(region.i);
    if (HasTemplateFeature(region, sits)) continue;
    ResourceID templateId;
    switch (region.type) {
      case RegionType::SolomonsHouse:
        if (region.attributes.customRegionType == CRT::Unknown) {
          region.attributes.customRegionType = CRT::StartSolomonsHouse;
        }
        templateId = CustomRegionTemplate(region.attributes.customRegionType, mRandom);
        break;
      case RegionType::SubCastle: templateId = GetResourceID(kCastles[mRandom.uniformInt(0, 3)]); break;
      case RegionType::SubCaveCustom: {
        TQ_CHECK(sits.size() == 1);
        const int entrances = EntranceDoors(sits);
        CRT customRegionType = CRT::CaveChasm;
        if (entrances > 5) TQ_LOG(WARN) << "Too many entrances (" << entrances << ") for custom cave!";
        if (entrances <= 2) {
          customRegionType = static_cast<CRT>(ChooseCustomRegionType(mRegions, mRandom, kFewEntranceCaves));
        }
        TQ_CHECK(customRegionType != CustomRegionType::Unknown);
        region.attributes.customRegionType = customRegionType;
        templateId = CustomRegionTemplate(customRegionType, mRandom);
        break;
      }
      case RegionType::SubPyreArchive: templateId = GetResourceID(kArchives[mRandom.uniformInt(0, 1)]); break;
      case RegionType::SubSurfaceCustom: {
        const int toMountain = distanceToRegionType(region.i, RegionType::Mountain, {});
        const int toForest = distanceToRegionType(region.i, RegionType::ForestNew, {});
        std::set<std::uint8_t> candidates = {65, 67, 72, 73};
        // The climb needs a forest nearby too.
        if (toForest <= 2) candidates.insert(70);
        if (toMountain <= 2) candidates.insert({66, 68, 71, 74, 76});
        if (toForest <= 2) candidates.insert({66, 69, 71, 74, 75});
        region.attributes.customRegionType = static_cast<CRT>(ChooseCustomRegionType(mRegions, mRandom, candidates));
        templateId = CustomRegionTemplate(region.attributes.customRegionType, mRandom);
        break;
      }
      case RegionType::ConnectorHive: templateId = GetResourceID(kHiveConnectors[mRandom.uniformInt(0, 1)]); break;
      default: continue;
    }
    const bool flipped = mRandom.uniform() < 0.5;
    AddTemplateFeature(region, flipped, templateId);
  }
}

}  // namespace tq
