// Region positions: turning a plan's placement (a named spot, an absolute
// cell, or a spot near something placed earlier) into a generator cell; the
// region's features as the generator found them; and the shared pass that
// places the plan's NPCs and world objects after generation.
//
// (0, 0) is the mark of an unresolved position throughout, (-1, -1) that of a
// planned object given up.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/strongalias.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

const sf::Vector2<int> kUnresolved(0, 0);
const sf::Vector2<int> kGivenUp(-1, -1);

// Positions near something placed by the pass itself: they wait for later
// passes. A feature's door is not among them: the generator has set it.
bool IsNearType(RegionPosition type) {
  const int value = static_cast<int>(type);
  return value >= static_cast<int>(RegionPosition::NearNpc) && value <= static_cast<int>(RegionPosition::NearFeatureWo);
}

const Template* FeatureTemplate(ResourceID id) {
  if (id.value == 0 || gCore == nullptr || gCore->resources == nullptr) return nullptr;
  return gCore->resources->get<Template>(id);
}

int ClampInto(int value, int lo, int hi) { return std::max(lo, std::min(value, hi)); }

// What a planned object is called in messages.
std::string PlannedObjectName(const RegionWO& planned) {
  return planned.hasName ? planned.getName() : GetResourceName(planned.wo);
}

// The record a planned object is placed as, in the top object layer.
WorldObjectInfo PlannedObjectRecord(const RegionWO& planned, const std::vector<RegionWOItem>& items) {
  WorldObjectInfo woi;
  woi.kind = static_cast<WorldObjectType>(planned.attachment);  // the record kind: 2 places, 1 skips
  woi.type = planned.wo;
  woi.sprite = planned.extraId;
  woi.woValue = static_cast<int>(planned.recipeList);
  woi.layer = 3;
  if (planned.hasName) woi.name = planned.getName();
  woi.woFlag = planned.extraByte;
  if (planned.hasInventory) {
    for (int slot = 0; slot < RegionWO::MaxInventorySize; ++slot) {
      const int index = planned.inventory[slot];
      const bool held = index != -1 && index >= 0 && static_cast<std::size_t>(index) < items.size();
      woi.items[slot] = held ? items[static_cast<std::size_t>(index)] : EmptyWorldObjectSlot();
    }
  }
  return woi;
}

}  // namespace

sf::Vector2<int> WorldGeneratorImpl::resolveRegionPosition(RegionPosition type, int nearIndex, int x, int y) {
  TQ_CHECK(nearIndex >= 0);
  if (nearIndex < 0) return kUnresolved;

  // Drawn whatever the type, so that the numbers after a resolution do not
  // depend on which kind of position it was.
  const int dy = mRandom->uniformInt(-1, 3);
  const int dx = mRandom->uniformInt(-4, 4);
  const int fy = mRandom->uniformInt(-1, 1);
  const int fx = mRandom->uniformInt(-1, 1);
  const auto near = [dx, dy](sf::Vector2<int> cell) {
    return cell == kUnresolved ? kUnresolved : sf::Vector2<int>(cell.x + dx, cell.y + dy);
  };
  const auto index = static_cast<std::size_t>(nearIndex);

  switch (type) {
    case RegionPosition::Absolute:
      return {x, y};

    case RegionPosition::NearNpc: {
      const std::size_t own = std::min(mNpcs.size(), static_cast<std::size_t>(std::max(mNpcCount, 0)));
      if (index >= mNpcs.size() - own) {
        TQ_LOG(WARN) << "RP_NEAR_NPC index out of bounds!";
        return kUnresolved;
      }
      return near(mNpcs[own + index].cell);
    }

    case RegionPosition::NearDoor:
      if (index >= mDoorPositions.size()) {
        TQ_LOG(WARN) << "RP_NEAR_DOOR index out of bounds!";
        return kUnresolved;
      }
      return near(mDoorPositions[index]);

    case RegionPosition::NearWo:
      // A given-up object (-1, -1) is not unresolved: the search starts there.
      if (index >= mRegionWOPositions.size()) {
        TQ_LOG(WARN) << "RP_NEAR_WO index out of bounds!";
        return kUnresolved;
      }
      return near(mRegionWOPositions[index]);

    case RegionPosition::NearFeature:
    case RegionPosition::NearFeatureSpawn:
    case RegionPosition::NearFeatureWo:
    case RegionPosition::NearFeatureDoor: {
      if (index >= mFeatures.size()) return kUnresolved;
      const SerialisedFeature& f = mFeatures[index];
      if (type == RegionPosition::NearFeatureDoor) return f.doorCell;
      if (f.kind == 0) return {f.cell.x + dx, f.cell.y + dy};

      const Template* t = FeatureTemplate(f.templateId);
      if (t != nullptr && type != RegionPosition::NearFeature) {
        const bool spawn = type == RegionPosition::NearFeatureSpawn;
        const std::vector<Template::Element> anchors = t->getElements(spawn ? "spawn" : "wo", f.flipped);
        if (!anchors.empty()) {
          sf::Vector2<int> origin = f.origin;
          if (origin.x == 0 && origin.y == 0) {
            const int anchorColumn = f.flipped ? t->w - t->anchorX - 1 : t->anchorX;
            origin = {f.cell.x - anchorColumn, f.cell.y - (t->h - t->anchorY - 1)};
          }
          // Asking again for the same feature and type hands out the next
          // anchor, starting from one fixed by the region's seed.
          int& handedOut = mAnchorCounts[{nearIndex, static_cast<int>(type)}];
          const auto count = static_cast<std::uint32_t>(handedOut);
          ++handedOut;
          const std::uint32_t key =
              region().seed + static_cast<std::uint32_t>(nearIndex) + static_cast<std::uint32_t>(type);
          const std::uint32_t k = (count + IntHash::Hash(key)) % static_cast<std::uint32_t>(anchors.size());
          const Template::Element& anchor = anchors[k];
          // One off the grid leaves the feature's other cells to answer.
          if (const std::optional<sf::Vector2i> cell = ElementCell(mBlocks, origin, anchor.x, anchor.y)) return *cell;
        }
      }
      if (type == RegionPosition::NearFeatureWo && f.objectCell != kUnresolved) return f.objectCell;
      if (type == RegionPosition::NearFeatureSpawn && f.spawnCell != kUnresolved) return f.spawnCell;
      if (f.area.width != 0 && f.area.height != 0) {
        const sf::IntRect inner(f.area.left + 2, f.area.top - 2, std::max(f.area.width - 4, 1),
                                std::max(f.area.height - 4, 1));
        const int px = mRandom->uniformInt(inner.left, inner.left + inner.width);
        const int py = mRandom->uniformInt(inner.top - 2 - inner.height, inner.top - 2);
        return {px + fx, py + fy};
      }
      return near(f.cell);
    }

    case RegionPosition::House:
      return kUnresolved;  // generators place their houses themselves

    default:
      break;
  }

  sf::Vector2<int> p = getPosition(type, x, y, nearIndex);
  if (p == kUnresolved) p = getPosition(RegionPosition::Standard, x, y, nearIndex);
  if (p == kUnresolved) {
    const sf::IntRect& b = mBounds;
    const int py = mRandom->uniformInt(b.top - kWorldFrame - b.height, b.top - kWorldFrame);
    const int px = mRandom->uniformInt(b.left - kWorldFrame, b.left - kWorldFrame + b.width);
    p = {px, py};
  }
  return p;
}

void WorldGeneratorImpl::loadFeatures() {
  TQ_CHECK(mFeatures.empty());
  if (!mFeatures.empty()) return;
  const std::vector<RegionFeature>& features = region().features;
  mFeatures.reserve(features.size());
  for (std::size_t i = 0; i < features.size(); ++i) {
    const RegionFeature& feature = features[i];
    // The generator's own answer only: a feature it cannot place stays at
    // (0, 0) rather than landing somewhere at random.
    SerialisedFeature f;
    f.kind = feature.type;
    f.templateId = feature.templateId;
    f.cell = getPosition(feature.position, feature.positionOffset.x, feature.positionOffset.y, feature.positionIndex);
    f.featureIndex = static_cast<int>(i);
    mFeatures.push_back(f);
  }
}

void WorldGeneratorImpl::addRegionWOs() {
  Region& where = region();
  const sf::IntRect b = mBounds;

  // The generator's own NPCs: a seed and a number each; the discarded draws
  // keep the numbers after this step where they have always been.
  mNpcCount = static_cast<int>(mNpcs.size());
  for (std::size_t k = 0; k < mNpcs.size(); ++k) {
    mNpcs[k].seed = mRandom->uniformInt(1, 2147483647);
    mNpcs[k].number = static_cast<int>(k) + 1;
    for (int i = 0; i < 999; ++i) mRandom->uniform();
  }

  const std::vector<RegionNPC>& plannedNpcs = where.npcs;
  const std::vector<RegionWO>& plannedObjects = where.wos;
  mNpcs.resize(mNpcs.size() + plannedNpcs.size());
  const std::size_t firstObject = mRegionWOPositions.size();
  mRegionWOPositions.resize(firstObject + plannedObjects.size(), kUnresolved);
  mDoorPositions.resize(mDoorPositions.size() + where.doors.size(), kUnresolved);

  for (int layer : {1, 0, 3}) {
    for (const WorldObjectInfo& woi : mObjects[layer]) {
      if (woi.isDoor && woi.doorIndex >= 0 && static_cast<std::size_t>(woi.doorIndex) < mDoorPositions.size()) {
        mDoorPositions[static_cast<std::size_t>(woi.doorIndex)] = {woi.x, woi.y};
      }
    }
  }

  const sf::IntRect allowed(b.left - kWorldFrame + 2, b.top - kWorldFrame - 2, std::max(b.width - 4, 1),
                            std::max(b.height - 4, 1));
  std::size_t placed = 0;
  std::size_t resolved = 0;
  // The first pass places what stands on its own, later ones what is near
  // something placed before.
  for (int pass = 0; pass < 100 && (placed < plannedNpcs.size() || resolved < plannedObjects.size()); ++pass) {
    const bool nearPass = pass > 0;

    for (std::size_t i = 0; i < plannedNpcs.size(); ++i) {
      const RegionNPC& plan = plannedNpcs[i];
      SerialisedNPC& s = mNpcs[static_cast<std::size_t>(mNpcCount) + i];
      if (s.cell != kUnresolved || IsNearType(plan.position) != nearPass) continue;
      const sf::Vector2<int> p = resolveRegionPosition(plan.position, plan.positionIndex, plan.positionOffset.x,
                                                       plan.positionOffset.y);
      if (nearPass && p == kUnresolved) continue;
      s.cell.x = ClampInto(p.x, b.left - kWorldFrame, b.left - kWorldFrame + b.width - 1);
      s.cell.y = ClampInto(p.y, b.top - kWorldFrame - b.height + 1, b.top - kWorldFrame);

      s.kind = plan.kind;
      s.npcValue1 = static_cast<int>(plan.humanType);
      s.npcId = plan.mobType;
      s.npcValue2 = plan.category;
      s.mob = plan.mob;
      s.npcValue3 = static_cast<int>(plan.recipeList);
      s.npcFlag1 = plan.fromPlan;
      s.npcFlag2 = plan.nameList;
      s.npcValue4 = plan.role;
      s.npcByte = plan.guard;
      std::copy(std::begin(plan.equipment), std::end(plan.equipment), std::begin(s.npcIds));
      s.seed = mRandom->uniformInt(1, 2147483647);
      if (plan.hasName) {
        s.hasName = true;
        std::memset(s.npcName, 0, sizeof(s.npcName));
        std::memcpy(s.npcName, plan.name, strnlen(plan.name, SerialisedNPC::kNameSize - 1));
      }
      s.hostile = plan.kind == 16 && !plan.extraFlag;
      s.aiState = 0;
      if (s.number == 0) s.number = mNpcCount + static_cast<int>(placed) + 1;
      ++placed;
    }

    for (std::size_t j = 0; j < plannedObjects.size(); ++j) {
      const RegionWO& planned = plannedObjects[j];
      sf::Vector2<int>& entry = mRegionWOPositions[firstObject + j];
      if (entry != kUnresolved) continue;
      if (planned.attachment == static_cast<int>(WorldObjectType::Removed)) {
        entry = kGivenUp;
        ++resolved;
        continue;
      }
      if (IsNearType(planned.position) != nearPass) continue;
      const sf::Vector2<int> p = resolveRegionPosition(planned.position, planned.positionIndex,
                                                       planned.positionOffset.x, planned.positionOffset.y);
      if (nearPass && p == kUnresolved) continue;

      WorldObjectInfo woi = PlannedObjectRecord(planned, where.items);
      // Only world objects of a known type can be placed; anything else in a
      // plan is given up here rather than stopping generation.
      const WOInfo* info = FindWOInfo(planned.wo);
      const AttachmentType at = info != nullptr ? info->attachment : AttachmentType::Invalid;
      const bool placeable = woi.kind == WorldObjectType::WorldObject &&
                             (at == AttachmentType::Normal || at == AttachmentType::Directional ||
                              at == AttachmentType::Floating);
      if (!placeable) {
        TQ_LOG(WARN) << "RegionWO only supports AttachmentType::Normal and AttachmentType::Directional and "
                        "AT_FLOATING atm";
        entry = kGivenUp;
        ++resolved;
        continue;
      }

      const PlacementResult result = tryPlaceWorldObject(woi, at, p.x, p.y, allowed);
      if (result.ok) {
        entry = {woi.x, woi.y};
      } else {
        entry = kGivenUp;
        TQ_LOG(WARN) << "Couldn't add RegionWO: " << PlannedObjectName(planned);
        TQ_LOG(INFO) << "Reasons: ";
        for (int code : std::set<int>(result.reasons.begin(), result.reasons.end())) {
          TQ_LOG(INFO) << WOPlacementFailureName(code);
        }
      }
      ++resolved;
    }
  }
}

}  // namespace tq
