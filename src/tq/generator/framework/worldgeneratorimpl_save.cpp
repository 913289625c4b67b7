// The generator save inside the region plan: marker, save version, the
// header (WGSave), the retired sub-chunk grid, the NPCs, the features, then
// whatever the generator appends of its own plan.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/generator/framework/planblocks.h"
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
  if (version != kSaveVersion) return;

  archive.serialiseVersion(WGSave::kVersion);
  WGSave header;
  archive.serialiseStruct(header);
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

  if (SkipRepeatedBlock(archive.inStream(), RetiredGridOfOneChunk(), 1) == 0) SerialiseRetiredGrid(archive, 0, 0);

  archive.serialiseVersion(SerialisedNPC::kVersion);
  archive.serialise(mNpcs);
  for (SerialisedNPC& npc : mNpcs) {
    if (npc.kind != kRetiredSolomonKind) continue;
    npc.kind = 8;
    npc.npcValue4 = 8;
    npc.mob = GetResourceID("mob/solomon");
  }

  archive.serialiseVersion(SerialisedFeature::kVersion);
  archive.serialise(mFeatures);

  loadPlan(in);
}

}  // namespace tq
