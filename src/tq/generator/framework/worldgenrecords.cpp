#include "tq/generator/framework/worldgenrecords.h"

#include "tq/common/data/archive.h"
#include "tq/common/data/archive_geometry.h"

namespace tq {

namespace {

void SerialiseId(Archive& archive, ResourceID& id) { archive.serialise(id.value); }
void SerialiseId(Archive& archive, EntityID& id) { archive.serialise(id.value); }

// Each effect in the given form, with no size of its own.
void SerialiseEffects(Archive& archive, SerialisedStatusEffect* effects, int count, std::uint32_t form) {
  for (int i = 0; i < count; ++i) effects[i].serialise(archive, form);
}

}  // namespace

void WGSave::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(width);
  archive.serialise(height);
  archive.serialise(spawn);
  archive.serialise(horizon);
  if (version >= 2) archive.serialise(fogHeight);
}

void DeprecatedSubChunkData::serialise(Archive& archive, std::uint32_t /*version*/) {
  std::uint8_t byteValue = 0;
  std::int32_t intValue = 0;
  archive.serialise(byteValue);
  archive.serialise(intValue);
  byteValue = 0;
  archive.serialise(byteValue);
  intValue = 0;
  archive.serialise(intValue);
  intValue = 0;
  archive.serialise(intValue);
  byteValue = 0;
  archive.serialise(byteValue);
  intValue = 0;
  archive.serialise(intValue);
}

void SerialisedNPC::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(kind);
  archive.serialise(npcValue1);
  archive.serialise(npcId);
  archive.serialise(npcValue2);
  SerialiseId(archive, mob);
  archive.serialise(npcValue3);
  archive.serialise(npcFlag1);
  archive.serialise(npcFlag2);
  archive.serialise(position);
  archive.serialise(x);
  archive.serialise(y);
  archive.serialise(positionIndex);
  archive.serialise(seed);
  archive.serialise(dead);
  archive.serialise(cell);
  archive.serialise(savedPosition);
  SerialiseId(archive, entity);
  archive.serialise(hasName);
  archive.serialise(npcName);
  if (!archive.out()) npcName[kNameSize - 1] = '\0';
  archive.serialise(aiState);
  archive.serialise(health);
  archive.serialise(hostile);
  archive.serialise(extraFlag1);
  archive.serialise(extraFlag2);
  if (version >= 2) {
    archive.serialise(healthExtra1);
    archive.serialise(healthExtra2);
  }
  if (version >= 3) archive.serialise(number);
  if (version >= 4) archive.serialise(npcValue4);
  if (version >= 5) {
    // Written from default records; read into scratch records and dropped.
    SerialisedStatusEffect retired[kRetiredStatusEffectCount];
    SerialiseEffects(archive, retired, kRetiredStatusEffectCount, 1);
  }
  if (version >= 6) {
    archive.serialise(npcByte);
    for (ResourceID& id : npcIds) SerialiseId(archive, id);
  }
  // The same array in each later form; on reading the last form wins.
  if (version >= 7) SerialiseEffects(archive, statusEffects, kStatusEffectCount, 1);
  if (version >= 8) SerialiseEffects(archive, statusEffects, kStatusEffectCount, 2);
  if (version >= 9) SerialiseEffects(archive, statusEffects, kStatusEffectCount, 3);
}

void SerialisedFeature::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(kind);
  SerialiseId(archive, templateId);
  archive.serialise(cell);
  Serialise(archive, area);
  archive.serialise(doorCell);
  archive.serialise(flipped);
  if (version >= 2) archive.serialise(origin);
  if (version >= 3) {
    archive.serialise(objectCell);
    archive.serialise(spawnCell);
  }
}

void AmbientSoundSubChunk::serialise(Archive& archive, std::uint32_t version) {
  if (archive.out()) reserved = 0.0;
  archive.serialise(reserved);
  archive.serialise(treeShare);
  if (version >= 2) {
    archive.serialise(wallShare);
    archive.serialise(openShare);
  }
}

}  // namespace tq
