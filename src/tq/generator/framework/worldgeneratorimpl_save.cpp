// The generator save inside the region plan: marker, save version, the
// header (WGSave), the retired sub-chunk grid, the NPCs, the features, then
// whatever the generator appends of its own plan.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/generator/framework/planblocks.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/region.h"

namespace tq {

namespace {

// The retired NPC kind: Solomon was once a kind of his own.
constexpr int kRetiredSolomonKind = 64;
// Only statuses with at least this much time left are worth keeping.
constexpr double kMinimumRemainingSeconds = 1.0;

void RefreshNpc(SerialisedNPC& npc, Entity& entity) {
  npc.savedPosition = entity.position;
  if (entity.has<Health>()) {
    const Health& health = entity.get<Health>();
    npc.health = static_cast<int>(health.health);
    npc.healthExtra1 = health.mRecentHitIndex;
    npc.healthExtra2 = static_cast<int>(health.playerDamage);
  }
  if (entity.has<AIControl>()) {
    const AIControl& ai = entity.get<AIControl>();
    // A villager once provoked stays hostile in the save.
    if (!ai.friendly) npc.hostile = true;
    npc.aiState = ai.aiState;
  }
  if (entity.has<Effectable>()) {
    for (SerialisedStatusEffect& slot : npc.statusEffects) slot = SerialisedStatusEffect();
    int next = 0;
    for (const Status& status : entity.get<Effectable>().statuses) {
      if (next >= SerialisedNPC::kStatusEffectCount) break;
      const StatusEffect& effect = status.effect;
      if (effect.durationType != EffectDuration::Temporary) continue;
      if (effect.duration - status.elapsed < kMinimumRemainingSeconds) continue;
      if (!IsPersistentStatusEffect(effect.type)) continue;
      npc.statusEffects[next++] = SerialisedStatusEffect(status);
    }
  }
}

// The retired sub-chunk grid of a region of width by height chunks, after
// its version; read, it is dropped.
void SerialiseRetiredGrid(Archive& archive, int width, int height) {
  archive.serialiseVersion(DeprecatedSubChunkData::kVersion);
  Array2D<DeprecatedSubChunkData> retired(width * 16, height * 16, DeprecatedSubChunkData());
  archive.serialise(retired);
}

// The grid holds nothing but zeros: for a region of one chunk, the size every
// region is saved at, it is always these bytes.
const std::string& RetiredGridOfOneChunk() {
  static const std::string kBytes = ArchivedBytes([](Archive& archive) { SerialiseRetiredGrid(archive, 1, 1); });
  return kBytes;
}

// One record after its version block; false when it could not be read.
template <typename T>
bool ReadPart(Archive& archive, T& record) {
  archive.serialiseVersion(T::kVersion);
  archive.serialiseStruct(record);
  return !archive.fail();
}

// The retired grid, recognised whole when it has the size of one chunk's,
// else read (and dropped) as a grid of any size.
bool ReadRetiredGrid(Archive& archive) {
  if (SkipRepeatedBlock(archive.inStream(), RetiredGridOfOneChunk(), 1) == 0) SerialiseRetiredGrid(archive, 0, 0);
  return !archive.fail();
}

// A list of records after its version block. These lists have always been
// written in a block with a version: one of version 0 has no record sizes to
// check the records against, and is damage.
template <typename T>
bool ReadRecordList(Archive& archive, std::vector<T>& list) {
  archive.serialiseVersion(T::kVersion);
  if (!archive.fail() && archive.version() == 0) {
    TQ_LOG(WARN) << archive.name() << ": a list of " << TypeNameOf<T>() << " without a version";
    return false;
  }
  archive.serialise(list);
  return !archive.fail();
}

// A live NPC's last position, in world cells: inside the world of a region
// of width by height chunks and its frame.
bool SavedPositionInWorld(sf::Vector2<double> position, int width, int height) {
  const double right = (static_cast<double>(width) + 2.0) * 256.0;
  const double top = (static_cast<double>(height) + 2.0) * 256.0;
  // Written so that NaN fails.
  return position.x >= 0.0 && position.x <= right && position.y >= 0.0 && position.y <= top;
}

}  // namespace

void WorldGeneratorImpl::refreshNpcsFromEntities() {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  EntitySystem& entities = *gCore->entitySystem;
  for (SerialisedNPC& npc : mNpcs) {
    if (npc.dead || !entities.has(npc.entity)) continue;
    RefreshNpc(npc, entities.getEntity(npc.entity));
  }
}

void WorldGeneratorImpl::writeSave(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(kSaveVersion);

  archive.serialiseVersion(WGSave::kVersion);
  WGSave header;
  header.width = mWidth;
  header.height = mHeight;
  header.spawn = mSpawnPosition;
  header.horizon = mHorizon;
  header.fogHeight = mFogHeight;
  archive.serialiseStruct(header);

  if (mWidth == 1 && mHeight == 1) {
    archive.serialiseRawBinaryString(RetiredGridOfOneChunk());
  } else {
    SerialiseRetiredGrid(archive, mWidth, mHeight);
  }

  refreshNpcsFromEntities();
  archive.serialiseVersion(SerialisedNPC::kVersion);
  archive.serialise(mNpcs);
  archive.serialiseVersion(SerialisedFeature::kVersion);
  archive.serialise(mFeatures);

  savePlan(out);
}

void WorldGeneratorImpl::readSave(std::istream& in) {
  Archive archive(&in, "\"" + region().name + "\"");
  archive.serialiseMarker();
  std::int32_t version = 0;
  archive.serialise(version);
  if (!archive.fail() && version != kSaveVersion) return;

  // Every part is read whole before the next, and nothing is taken unless
  // all of them were: a failed read is a failed load, never half a plan.
  WGSave header;
  std::vector<SerialisedNPC> npcs;
  std::vector<SerialisedFeature> features;
  const bool read = !archive.fail() && ReadPart(archive, header) && ReadRetiredGrid(archive) &&
                    ReadRecordList(archive, npcs) && ReadRecordList(archive, features);
  if (!read) {
    TQ_LOG(WARN) << archive.name() << ": the generator save is damaged; the region keeps no NPCs, features or plan";
    mNpcs.clear();
    mFeatures.clear();
    return;
  }

  // This build generates regions of one chunk only: a save of another size
  // is damaged, and its size would later be written out (and allocated).
  if (header.width == 1 && header.height == 1) {
    mWidth = header.width;
    mHeight = header.height;
  } else {
    TQ_LOG(WARN) << archive.name() << ": region size " << header.width << "x" << header.height
                 << " in the generator save is not supported; kept " << mWidth << "x" << mHeight;
  }
  mSpawnPosition = header.spawn;
  mHorizon = header.horizon;
  mFogHeight = header.fogHeight;

  for (SerialisedNPC& npc : npcs) {
    if (npc.kind == kRetiredSolomonKind) {
      npc.kind = 8;
      npc.npcValue4 = 8;
      npc.mob = GetResourceID("mob/solomon");
    }
    // The spawn search starts from these cells: out in the void they are
    // damage (and their sums would leave int). Unplaced is the default.
    if (!PlanPointInWorld(npc.cell, mWidth, mHeight)) {
      TQ_LOG(WARN) << archive.name() << ": NPC " << npc.npcId << " at cell (" << npc.cell.x << ", " << npc.cell.y
                   << ") outside the world; taken as unplaced";
      npc.cell = sf::Vector2<int>(0, 0);
    }
    if (!SavedPositionInWorld(npc.savedPosition, mWidth, mHeight)) {
      TQ_LOG(WARN) << archive.name() << ": NPC " << npc.npcId << " last seen outside the world; position dropped";
      npc.savedPosition = sf::Vector2<double>(0.0, 0.0);
    }
  }
  for (SerialisedFeature& feature : features) {
    // An area of a negative or huge size, or far off, cannot be one the
    // generator stamped; width 0 is no area.
    if (!PlanRectInWorld(feature.area, mWidth, mHeight)) {
      TQ_LOG(WARN) << archive.name() << ": feature area (" << feature.area.left << ", " << feature.area.top << ", "
                   << feature.area.width << ", " << feature.area.height << ") outside the world; dropped";
      feature.area = sf::IntRect(0, 0, 0, 0);
    }
  }
  mNpcs = std::move(npcs);
  mFeatures = std::move(features);

  loadPlan(in);
}

}  // namespace tq
