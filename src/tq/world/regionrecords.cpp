#include "tq/world/regionrecords.h"

#include <algorithm>
#include <cstring>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"

namespace tq {

namespace {

// Bytes the stored form keeps but this build does not use: written as zeros,
// read and dropped.
template <std::size_t N>
void Unused(Archive& archive) {
  char bytes[N] = {};
  archive.serialise(bytes);
}

void SerialiseId(Archive& archive, ResourceID& id) { archive.serialise(id.value); }

// A 16-bit block id stored zero-extended to 32 bits; reading keeps the low
// 16 bits.
void SerialiseWideBlock(Archive& archive, std::uint16_t& block) {
  std::uint32_t stored = block;
  archive.serialise(stored);
  if (!archive.out()) block = static_cast<std::uint16_t>(stored & 0xFFFFu);
}

// An 8-bit value stored zero-extended to 32 bits.
void SerialiseWideByte(Archive& archive, std::uint8_t& value) {
  std::uint32_t stored = value;
  archive.serialise(stored);
  if (!archive.out()) value = static_cast<std::uint8_t>(stored & 0xFFu);
}

// A fixed text field: all its bytes; a read one always ends in a zero.
void SerialiseText(Archive& archive, char (&text)[kRegionTextSize]) {
  archive.serialise(text);
  if (!archive.out()) text[kRegionTextSize - 1] = '\0';
}

void SetText(char (&text)[kRegionTextSize], bool& flag, const std::string& value) {
  std::memset(text, 0, sizeof(text));
  std::memcpy(text, value.data(), std::min(value.size(), sizeof(text) - 1));
  flag = true;
}

std::string GetText(const char (&text)[kRegionTextSize]) {
  return std::string(text, strnlen(text, kRegionTextSize));
}

}  // namespace

// ---------------------------------------------------------------------------

void RegionDoor::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(toRegion);
  archive.serialise(toRegionDoor);
  Unused<4>(archive);
  SerialiseId(archive, wo);
  SerialiseId(archive, woSprite);
  Unused<4>(archive);
  if (version >= 2) {
    archive.serialise(position);
    archive.serialise(positionOffset);
    archive.serialise(positionIndex);
    Unused<3>(archive);
    Unused<128>(archive);
  }
  if (version >= 3) {
    archive.serialise(locked);
    SerialiseId(archive, key);
  }
}

// ---------------------------------------------------------------------------

void RegionNPC::setName(const std::string& text) { SetText(name, hasName, text); }

std::string RegionNPC::getName() const { return GetText(name); }

void RegionNPC::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(kind);
  archive.serialise(humanType);
  archive.serialise(mobType);
  archive.serialise(category);
  SerialiseId(archive, mob);
  archive.serialise(recipeList);
  archive.serialise(fromPlan);
  archive.serialise(nameList);
  archive.serialise(position);
  archive.serialise(positionOffset);
  archive.serialise(positionIndex);
  archive.serialise(hasName);
  SerialiseText(archive, name);
  if (version >= 2) archive.serialise(extraFlag);
  if (version >= 3) archive.serialise(role);
  if (version >= 4) {
    archive.serialise(guard);
    for (ResourceID& id : equipment) SerialiseId(archive, id);
  }
}

// ---------------------------------------------------------------------------

void RegionWO::setName(const std::string& text) { SetText(name, hasName, text); }

std::string RegionWO::getName() const { return GetText(name); }

void RegionWO::setInventorySlot(int slot, int itemIndex) {
  if (!(slot >= 0 && slot < MaxInventorySize)) {
    TQ_LOG(FATAL) << "Check failed: (inventoryIndex >= 0 && inventoryIndex < MaxInventorySize): ";
    return;
  }
  if (!hasInventory) {
    std::fill(std::begin(inventory), std::end(inventory), -1);
    hasInventory = true;
  }
  inventory[slot] = itemIndex;
}

void RegionWO::serialise(Archive& archive, std::uint32_t version) {
  if (archive.out()) {
    if (!hasName) std::memset(name, 0, sizeof(name));
    if (!hasInventory) std::fill(std::begin(inventory), std::end(inventory), -1);
  }
  archive.serialise(attachment);
  SerialiseId(archive, wo);
  SerialiseId(archive, extraId);
  archive.serialise(recipeList);
  archive.serialise(position);
  archive.serialise(positionOffset);
  archive.serialise(positionIndex);
  archive.serialise(hasName);
  SerialiseText(archive, name);
  if (version >= 2) {
    archive.serialise(hasInventory);
    archive.serialise(inventory);
  }
  if (version >= 3) archive.serialise(extraByte);
}

// ---------------------------------------------------------------------------

void RegionWOItem::addAspect(int code) {
  for (int& aspect : aspects) {
    if (aspect == 0) {
      aspect = code;
      return;
    }
  }
}

void RegionWOItem::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(kind);
  archive.serialise(count);
  archive.serialise(block);
  archive.serialise(layer);
  SerialiseId(archive, item);
  archive.serialise(extraByte);
  archive.serialise(extraByte2);
  if (version >= 2) {
    archive.serialise(extraFlag);
    archive.serialise(aspects);
  }
}

// ---------------------------------------------------------------------------

void RegionFeature::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(type);
  SerialiseId(archive, templateId);
  archive.serialise(position);
  archive.serialise(positionOffset);
  archive.serialise(positionIndex);
  archive.serialise(isCustom);
  archive.serialise(flipped);
  if (version >= 2) {
    archive.serialise(scale);
    archive.serialise(subType);
    archive.serialise(oreType);
    archive.serialise(oreFrequency);
    SerialiseWideBlock(archive, block);
  }
  if (version >= 3) {
    archive.serialise(extraKind);
    archive.serialise(houseType);
  }
  if (version >= 4) SerialiseWideBlock(archive, hiveBlock);
}

// ---------------------------------------------------------------------------

void RegionCheckPoint::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(checkpointValue);
  archive.serialise(hasName);
  SerialiseText(archive, checkpointName);
}

// ---------------------------------------------------------------------------

void RegionAttributes::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(variant);
  archive.serialise(snowing);
  archive.serialise(styleA);
  archive.serialise(styleB);
  archive.serialise(styleC);
  if (version >= 2) {
    archive.serialise(flooded);
    archive.serialise(floodLevel);
    SerialiseWideByte(archive, floodFluid);
    SerialiseWideBlock(archive, forestSeamBlock);
    SerialiseWideBlock(archive, blockA);
    SerialiseWideBlock(archive, blockB);
    SerialiseWideBlock(archive, blockC);
    archive.serialise(blockD);
    archive.serialise(sizeScale);
    archive.serialise(blockE);
    archive.serialise(blockF);
    archive.serialise(styleD);
    archive.serialise(sizeA);
    archive.serialise(blockG);
    archive.serialise(mountainSeamBlock);
  }
  if (version >= 3) {
    archive.serialise(background);
    archive.serialise(palette);
    archive.serialise(sky);
  }
  if (version >= 4) {
    archive.serialise(primaryMobSet);
    archive.serialise(secondaryMobSet);
  }
  if (version >= 5) {
    archive.serialise(commonMobSet);
    archive.serialise(spawnCostLimits);
    archive.serialise(forestMobSets);
    archive.serialise(mountainMobSets);
  }
  if (version >= 6) archive.serialise(hiveScale);
  if (version >= 7) archive.serialise(byteB);
  if (version >= 8) archive.serialise(checkpointMode);
  if (version >= 9) archive.serialise(raining);
  if (version >= 10) archive.serialise(rareFlag);
  if (version >= 11) archive.serialise(skyBow);
  if (version >= 12) {
    archive.serialise(flagB);
    archive.serialise(fractionB);
    // stored as one byte, zero-extended on reading
    std::uint8_t stored = static_cast<std::uint8_t>(kindB);
    archive.serialise(stored);
    if (!archive.out()) kindB = stored;
  }
  if (version >= 13) {
    std::uint8_t stored = static_cast<std::uint8_t>(customRegionType);
    archive.serialise(stored);
    if (!archive.out()) customRegionType = static_cast<CustomRegionType>(stored);
  }
}

}  // namespace tq
