#include "tq/world/region.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <exception>
#include <optional>
#include <sstream>

#include <json/json.h>

#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::uint32_t kDoorVersion = 3;
constexpr std::uint32_t kNpcVersion = 4;
constexpr std::uint32_t kWOVersion = 3;
constexpr std::uint32_t kItemVersion = 2;
constexpr std::uint32_t kFeatureVersion = 4;
constexpr std::uint32_t kAttributesVersion = 13;
constexpr std::uint32_t kTagVersion = 1;
constexpr std::uint32_t kCheckPointVersion = 1;

template <typename T>
std::string ListBlob(std::vector<T>& list, std::uint32_t version) {
  std::ostringstream bytes;
  {
    Archive archive(&bytes, "OutArchive");
    archive.serialiseMarker();
    archive.serialiseVersion(version);
    archive.serialiseVector(list);
  }
  return Base64Encode(bytes.str());
}

// This build's block names, encoded once.
const std::string& BlockDatabaseBlob() {
  static const std::string blob = [] {
    std::ostringstream bytes;
    {
      Archive archive(&bytes, "OutArchive");
      archive.serialiseMarker();
      WriteBlockDatabase(archive);
    }
    return Base64Encode(bytes.str());
  }();
  return blob;
}

// The decoded bytes of a blob key as a stream; empty when the key is missing.
std::optional<std::istringstream> OpenBlob(const Dictionary& in, const char* key) {
  if (!in.has(key)) return std::nullopt;
  return std::istringstream(Base64Decode(in.get<std::string>(key, std::string())));
}

// A list blob replaces the list. A blob whose marker does not verify is not
// read any further (the marker error has been reported).
template <typename T>
void ReadListBlob(const Dictionary& in, const char* key, const char* archiveName, std::uint32_t version,
                  std::vector<T>& list) {
  std::optional<std::istringstream> bytes = OpenBlob(in, key);
  if (!bytes) return;
  Archive archive(&*bytes, archiveName);
  archive.serialiseMarker();
  if (archive.fail()) return;
  archive.serialiseVersion(version);
  archive.serialiseVector(list);
}

// A resource id written by old specs as decimal text; 0 when it is not one.
ResourceID ParseDecimalId(const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return ResourceID(0);
  return ResourceID(static_cast<unsigned int>(value));
}

// Seeds are unsigned 32-bit; older writers stored them signed.
std::uint32_t ReadSeed(const Dictionary& in) {
  if (!in.has("seed")) return 0;
  const Json::Value& value = (*in.view())["seed"];
  if (value.isUInt()) return value.asUInt();
  if (value.isInt()) return static_cast<std::uint32_t>(value.asInt());
  return in.get<unsigned>("seed", 0u);
}

// A spent spawn cost: a number that a float holds (a larger one would read
// as infinity). Anything else throws, and the costs are refused.
float ReadSpawnCost(const Json::Value& value) {
  if (!value.isNumeric()) throw std::invalid_argument("spent spawn cost is not a number");
  const double cost = value.asDouble();
  if (!(std::fabs(cost) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    throw std::out_of_range("spent spawn cost out of range");
  }
  return static_cast<float>(cost);
}

void MapBlock(const BlockDatabase& database, std::uint16_t& block, bool wall) {
  if (block != 0) block = database.map(block, wall);
}

}  // namespace

Region::Region() = default;
Region::~Region() = default;
Region::Region(Region&&) noexcept = default;
Region& Region::operator=(Region&&) noexcept = default;

void Region::writeSpec(Dictionary& out) {
  out.set("i", static_cast<double>(i));
  out.set("name", name);
  out.set("type", RegionTypeToString(type));
  out.set("w", static_cast<double>(w));
  out.set("h", static_cast<double>(h));
  out.set("moonType", moonType);
  out.set("seed", static_cast<unsigned>(seed));
  out.set("discovered", discovered);
  out.set("visited", visited);
  out.set("respawnOutside", respawnOutside);
  out.set("isGoal", isGoal);
  Json::Value costs(Json::arrayValue);
  // A cost that is not finite would be written as text the reader refuses.
  for (float cost : spent_spawn_costs) costs.append(std::isfinite(cost) ? static_cast<double>(cost) : 0.0);
  out.set("spent_spawn_costs", costs);

  out.set("_block_database", BlockDatabaseBlob());
  out.set("_door_data", ListBlob(doors, kDoorVersion));
  out.set("_npc_data", ListBlob(npcs, kNpcVersion));
  out.set("_wo_data", ListBlob(wos, kWOVersion));
  out.set("_item_data", ListBlob(items, kItemVersion));
  out.set("_feature_data", ListBlob(features, kFeatureVersion));
  {
    std::ostringstream bytes;
    {
      Archive archive(&bytes, "OutArchive");
      archive.serialiseMarker();
      archive.serialiseVersion(kAttributesVersion);
      archive.serialise(attributes);
    }
    out.set("_attributes", Base64Encode(bytes.str()));
  }
  out.set("_tags", ListBlob(tags, kTagVersion));
  out.set("_checkpoints", ListBlob(checkpoints, kCheckPointVersion));
}

void Region::readSpec(const Dictionary& in) {
  i = in.get<int>("i", 1);
  name = in.get<std::string>("name", std::string());
  type = static_cast<RegionType>(StringToRegionType(in.get<std::string>("type", std::string())));
  w = in.get<int>("w", 1);
  h = in.get<int>("h", 1);
  moonType = in.get<int>("moonType", 0);
  seed = ReadSeed(in);
  discovered = in.get<bool>("discovered", true);
  visited = in.get<bool>("visited", false);
  respawnOutside = in.get<bool>("respawnOutside", false);
  isGoal = in.get<bool>("isGoal", in.get<bool>("hasMoonstone", false));

  for (float& cost : spent_spawn_costs) cost = 0.0f;
  if (in.has("spent_spawn_costs")) {
    try {
      const Json::Value& costs = in.getArray("spent_spawn_costs");
      for (Json::ArrayIndex k = 0; k < 6 && k < costs.size(); ++k) spent_spawn_costs[k] = ReadSpawnCost(costs[k]);
    } catch (const std::exception&) {
      TQ_LOG(WARN) << "Warning! Bad spent spawn costs!";
      for (float& cost : spent_spawn_costs) cost = 0.0f;
    }
  }

  blockDatabase.reset();
  if (std::optional<std::istringstream> bytes = OpenBlob(in, "_block_database")) {
    Archive archive(&*bytes, "Region::Block Database");
    archive.serialiseMarker();
    if (!archive.fail()) blockDatabase.serialise(archive);
  } else {
    TQ_LOG(INFO) << "No _block_database found in region spec, must be an old spec.";
  }

  doors.clear();
  if (in.has("doors")) {
    const Json::Value& oldDoors = in.getArray("doors");
    for (Json::ArrayIndex k = 0; k < oldDoors.size(); ++k) {
      const Dictionary element(&oldDoors[k]);
      RegionDoor door;
      door.toRegion = element.get<int>("toRegion", 0);
      door.toRegionDoor = element.get<int>("toRegionDoor", -1);
      door.wo = ParseDecimalId(element.get<std::string>("wo", "0"));
      door.woSprite = ParseDecimalId(element.get<std::string>("woSprite", "0"));
      doors.push_back(door);
    }
  }

  ReadListBlob(in, "_door_data", "Region::Door Data", kDoorVersion, doors);
  ReadListBlob(in, "_npc_data", "Region::Npc Data", kNpcVersion, npcs);
  ReadListBlob(in, "_wo_data", "Region::WO Data", kWOVersion, wos);
  ReadListBlob(in, "_item_data", "Region::Item Data", kItemVersion, items);
  ReadListBlob(in, "_feature_data", "Region::Feature Data", kFeatureVersion, features);
  if (std::optional<std::istringstream> bytes = OpenBlob(in, "_attributes")) {
    Archive archive(&*bytes, "Region::Attributes");
    archive.serialiseMarker();
    if (!archive.fail()) {
      archive.serialiseVersion(kAttributesVersion);
      // Attributes written before version 5 may be shorter than they claim.
      std::optional<ScopedArchiveErrorsAreFatal> tolerant;
      if (archive.version() < 5) tolerant.emplace(false);
      RegionAttributes stored;
      archive.serialise(stored);
      attributes = stored;
    }
    MapBlock(blockDatabase, attributes.forestSeamBlock, false);
    MapBlock(blockDatabase, attributes.blockA, false);
    MapBlock(blockDatabase, attributes.blockB, false);
    MapBlock(blockDatabase, attributes.blockC, false);
    MapBlock(blockDatabase, attributes.blockD, false);
    MapBlock(blockDatabase, attributes.blockE, false);
    MapBlock(blockDatabase, attributes.blockG, false);
    MapBlock(blockDatabase, attributes.mountainSeamBlock, false);
    MapBlock(blockDatabase, attributes.blockF, true);
  }
  ReadListBlob(in, "_tags", "Region::Tags", kTagVersion, tags);
  ReadListBlob(in, "_checkpoints", "Region::CheckPoints", kCheckPointVersion, checkpoints);

  for (RegionNPC& npc : npcs) {
    if (npc.kind == 64) {
      npc.kind = 8;
      npc.mob = GetResourceID("mob/solomon");
      npc.role = 8;
    }
  }
  for (RegionFeature& feature : features) {
    if (feature.type == 24) MapBlock(blockDatabase, feature.block, false);
  }
}

void Region::addWOItem(RegionWO& wo, const RegionWOItem& item, int slot) {
  if (!(slot >= 0 && slot < RegionWO::MaxInventorySize)) {
    TQ_LOG(FATAL) << "Check failed: (index >= 0 && index < RegionWO::MaxInventorySize): ";
    return;
  }
  const int index = static_cast<int>(items.size());
  items.push_back(item);
  wo.setInventorySlot(slot, index);
}

std::string DescribeRegionWOItem(const RegionWOItem& item) {
  std::string text;
  if (item.kind == 1) {
    // The block type's name from the block table; the built-in list name
    // while no table is loaded (tools, tests).
    const BlockManager* blocks = gCore != nullptr ? gCore->blockManager : nullptr;
    const auto names = item.layer == 1 ? WallBlockNames() : ForegroundBlockNames();
    if (blocks != nullptr && blocks->loaded()) {
      text = GetBlockInfo(item.block, item.layer != 1).name;
    } else if (item.block == 0) {
      text = "AIR";
    } else if (item.block <= names.size()) {
      text = names[item.block - 1];
    } else {
      text = "UNKNOWN_BLOCK";
    }
  } else if (item.kind == 2) {
    // The item type's name; its resource name while no item table exists (tools, tests).
    if (gCore != nullptr && gCore->itemManager != nullptr) {
      const ItemInfo* info = GetItemInfo(item.item);
      text = info != nullptr ? info->name : GetResourceName(item.item);
    } else {
      text = GetResourceName(item.item);
    }
  } else {
    return "<nothing>";
  }
  if (item.count > 1) text += "(" + std::to_string(item.count) + ")";
  return text;
}

}  // namespace tq
