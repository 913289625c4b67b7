#include "tq/generator/framework/worldgenrecords.h"

#include <array>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "tq/common/data/archive.h"
#include "tq/common/data/archive_geometry.h"
#include "tq/generator/framework/planblocks.h"

namespace tq {

namespace {

void SerialiseId(Archive& archive, ResourceID& id) { archive.serialise(id.value); }
void SerialiseId(Archive& archive, EntityID& id) { archive.serialise(id.value); }

// Two values of one field hold the same bits; a fixed string's whole buffer
// is stored, so it is compared whole.
template <typename T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_floating_point_v<T> || std::has_unique_object_representations_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <int N>
bool SameBits(const vek::fixed_string<N>& a, const vek::fixed_string<N>& b) {
  return a.size() == b.size() && std::memcmp(a.buffer(), b.buffer(), N + 1) == 0;
}

// Every field of a status slot. A field added to the slot stops the build
// here until it is listed (and so compared) too.
auto SlotFields(const SerialisedStatusEffect& slot) {
  const auto& [notify, visible, type, altName, durationType, duration, value, damageType, colour, flare, glowColour,
               illuminateFactor, renderFlags, mobInfoId, reservedA, reservedB] = slot;
  return std::tie(notify, visible, type, altName, durationType, duration, value, damageType, colour, flare, glowColour,
                  illuminateFactor, renderFlags, mobInfoId, reservedA, reservedB);
}

// A slot that holds, bit for bit, what an empty slot holds: it is written as
// the empty slot's bytes, and reading those bytes into it changes nothing.
bool IsEmptySlot(const SerialisedStatusEffect& slot) {
  static const SerialisedStatusEffect kEmpty;
  return std::apply(
      [&](const auto&... a) {
        return std::apply([&](const auto&... b) { return (SameBits(a, b) && ...); }, SlotFields(kEmpty));
      },
      SlotFields(slot));
}

// The bytes of a run of empty slots in a form (1 to 3), as long as the
// longest array of slots.
const std::string& EmptySlotRun(std::uint32_t form) {
  static const std::array<std::string, 3> kRuns = [] {
    std::array<std::string, 3> runs;
    for (std::uint32_t f = 1; f <= 3; ++f) {
      const std::string slot = ArchivedBytes([f](Archive& archive) { SerialisedStatusEffect().serialise(archive, f); });
      for (int i = 0; i < SerialisedNPC::kStatusEffectCount; ++i) runs[f - 1] += slot;
    }
    return runs;
  }();
  return kRuns[form - 1];
}

// Each effect in the given form, with no size of its own. Most slots are
// empty, and a run of them goes as one block instead of some twenty stream
// calls a slot (over five thousand for one NPC's slots).
void SerialiseEffects(Archive& archive, SerialisedStatusEffect* effects, int count, std::uint32_t form) {
  const std::string& emptyRun = EmptySlotRun(form);
  const std::size_t slotSize = emptyRun.size() / SerialisedNPC::kStatusEffectCount;
  int i = 0;
  while (i < count) {
    int run = 0;
    while (i + run < count && run < SerialisedNPC::kStatusEffectCount && IsEmptySlot(effects[i + run])) ++run;
    if (run == 0) {
      effects[i++].serialise(archive, form);
    } else if (archive.out()) {
      archive.outStream().write(emptyRun.data(), static_cast<std::streamsize>(run * slotSize));
      i += run;
    } else {
      // Where the bytes stop being empty slots, the slot is read as usual.
      const std::string_view block(emptyRun.data(), slotSize);
      const int skipped = static_cast<int>(SkipRepeatedBlock(archive.inStream(), block, static_cast<std::size_t>(run)));
      i += skipped;
      if (skipped < run) effects[i++].serialise(archive, form);
    }
  }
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
  // The doubles go as one block, as they lie in memory (the archive's form of
  // each): a plan holds thousands of these, and the archive makes a stream
  // call of every value. Version 1 stores the first two.
  if (archive.out()) reserved = 0.0;
  std::array<double, 4> values{reserved, treeShare, wallShare, openShare};
  const std::size_t count = version >= 2 ? 4 : 2;
  if (archive.out()) {
    archive.outStream().write(reinterpret_cast<const char*>(values.data()),
                              static_cast<std::streamsize>(count * sizeof(double)));
    return;
  }
  std::istream& in = archive.inStream();
  in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * sizeof(double)));
  // A short read keeps, as value by value would, only the values read whole.
  const std::size_t whole = static_cast<std::size_t>(in.gcount()) / sizeof(double);
  double* fields[] = {&reserved, &treeShare, &wallShare, &openShare};
  for (std::size_t i = 0; i < whole; ++i) *fields[i] = values[i];
}

}  // namespace tq
