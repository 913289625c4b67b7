#pragma once
// A block manager over a resource table of the test's own: definitions from
// JSON text are queued as the "block" loader would queue them and registered
// under their resource names, so that resolution runs without a core.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockmanager.h"

namespace tq::test {

inline std::unique_ptr<Dictionary> JsonDict(const std::string& text) {
  auto dict = std::make_unique<Dictionary>();
  EXPECT_TRUE(JsonTools::LoadString(dict.get(), text)) << text;
  return dict;
}

// For death tests: the child dies only when the failed check threw.
inline void DiesByThrow(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::runtime_error&) {
    std::abort();
  }
}

struct MiniBlocks {
  BlockManager manager;
  ResourceTable table;
  std::vector<std::string> blockList;
  std::vector<std::string> wallList;

  MiniBlocks() { manager.setResourceTable(&table); }

  // Queues the definition under "block/<key>" and registers its record.
  BlockInfo* define(const std::string& key, const std::string& json) {
    const std::string name = "block/" + key;
    BlockInfo* info = manager.queueBlock(name + ".block", name, JsonDict(json));
    LoadedResource record;
    record.id = GetResourceID(name);
    record.typeId = static_cast<int>(GetResourceTypeID("block"));
    record.classType = &typeid(BlockInfo);
    record.object = info;
    record.name = name;
    table.insert(record);
    return info;
  }
  // A plain block with the given extra keys (JSON members without braces).
  BlockInfo* simple(const std::string& key, const std::string& extra = "") {
    std::string json = R"({"name": ")" + key + R"(", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0})";
    if (!extra.empty()) json += ", " + extra;
    return define(key, json + "}");
  }
  MiniBlocks& fg(const std::string& key) {
    blockList.push_back(key);
    return *this;
  }
  MiniBlocks& wall(const std::string& key) {
    wallList.push_back(key);
    return *this;
  }

  // Reads an index of the listed blocks, then resolves.
  void resolve() {
    std::string json = R"~({"sprite_sheet": "(texture/test_blocks, png)", "block_list": [)~";
    for (std::size_t i = 0; i < blockList.size(); ++i) json += (i ? ", " : "") + Ref(blockList[i]);
    json += R"(], "wall_list": [)";
    for (std::size_t i = 0; i < wallList.size(); ++i) json += (i ? ", " : "") + Ref(wallList[i]);
    json += "]}";
    manager.loadIndex(*JsonDict(json));
    manager.resolveInheritance();
  }

  std::uint16_t id(const std::string& key) const { return manager.findBlockId("block/" + key); }
  std::uint16_t wallId(const std::string& key) const { return manager.findWallId("block/" + key); }
  const BlockInfo& info(const std::string& key) const { return manager.getBlockInfo(id(key)); }

  static std::string Ref(const std::string& key) { return "\"(block/" + key + ", block)\""; }
};

}  // namespace tq::test
