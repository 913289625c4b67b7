// Block definitions and the block index (BlockManager): one definition of
// the built package damaged at a time, resolved with the blocks it refers to
// over the package's block sheet; or a small index damaged, resolved with
// its blocks. Resolution stops through its documented FATAL paths; a table
// that resolves numbers its blocks in list order.

#include <json/json.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <typeinfo>

#include "fuzz/harness/fuzz.h"
#include "tq/common/dictionary.h"
#include "tq/common/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/resourceid.h"
#include "tq/common/resourceref.h"
#include "tq/renderer/imageresourceloader.h"
#include "tq/system/resourcemanager.h"
#include "tq/world/blockmanager.h"

namespace tq::fuzz {

namespace {

constexpr int kIndexTag = -1;

std::string Ref(const std::string& name) { return "(" + name + ", block)"; }

std::string NameOfRef(const std::string& ref) {
  // "(block/x, block)" -> "block/x"
  if (ref.size() < 2 || ref.front() != '(') return ref;
  return ref.substr(1, ref.find(',') - 1);
}

class BlocksDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    const Json::Value index = Parse(ReadFile(PackageFolder() + "blocks.json"));
    mSheetRef = index["sprite_sheet"].asString();
    for (bool walls : {false, true}) {
      for (const Json::Value& ref : index[walls ? "wall_list" : "block_list"]) {
        const std::string name = NameOfRef(ref.asString());
        mOrder.push_back(name);
        if (walls) mWalls.insert(name);
        mDefinitions[name] = ReadFile(PackageFolder() + name + ".block");
      }
    }
    std::vector<Seed> seeds;
    for (std::size_t i = 0; i < mOrder.size(); ++i) {
      seeds.push_back({mOrder[i] + ".block", mDefinitions[mOrder[i]], 0, static_cast<int>(i)});
    }
    // A small index: every 20th block with what it refers to.
    std::set<std::string> some;
    for (std::size_t i = 0; i < mOrder.size(); i += 20) closure(mOrder[i], some);
    seeds.push_back({"blocks.json (every 20th block)", indexText(some), 0, kIndexTag});
    return seeds;
  }

  void setUp() override {
    mSheet = std::make_unique<ImageResource>();
    mSheet->image = std::make_unique<sf::Image>();
    std::string name, type;
    SplitResourceRef(mSheetRef, name, type);
    mSheetName = name;
    if (!mSheet->image->loadFromFile(PackageFolder() + name + "." + type)) {
      throw std::runtime_error("the block sheet " + name + " did not load");
    }
  }

  std::string run(const Input& input) override {
    std::set<std::string> blocks;
    std::string indexJson;
    std::string damaged;  // the block whose definition is the input
    if (input.seed->tag == kIndexTag) {
      indexJson = input.bytes;
      for (const std::string& name : listed(input.seed->bytes)) closure(name, blocks);
    } else {
      damaged = mOrder[static_cast<std::size_t>(input.seed->tag)];
      closure(damaged, blocks);
      indexJson = indexText(blocks);
    }

    BlockManager manager;
    ResourceTable table;
    manager.setResourceTable(&table);
    LoadedResource sheet;
    sheet.id = GetResourceID(mSheetName);
    sheet.classType = &typeid(ImageResource);
    sheet.object = mSheet.get();
    table.insert(sheet);
    for (const std::string& name : blocks) {
      auto definition = std::make_unique<Dictionary>();
      JsonTools::LoadString(definition.get(), name == damaged ? input.bytes : mDefinitions[name]);
      BlockInfo* info = manager.queueBlock(name + ".block", name, std::move(definition));
      LoadedResource record;
      record.id = GetResourceID(name);
      record.typeId = static_cast<int>(GetResourceTypeID("block"));
      record.classType = &typeid(BlockInfo);
      record.object = info;
      record.name = name;
      table.insert(record);
    }
    Dictionary index;
    JsonTools::LoadString(&index, indexJson);
    try {
      manager.loadIndex(index);
      manager.resolveInheritance();
    } catch (const std::runtime_error&) {
      // Resolution stops by throwing after its FATAL message, also once
      // FATAL no longer throws by itself.
      if (FatalsLogged() == 0) throw;
      return {};
    }
    if (!manager.loaded()) return {};
    for (bool walls : {false, true}) {
      const std::uint16_t count = walls ? manager.wallCount() : manager.blockCount();
      if (count != (walls ? manager.index().wallRefs.size() : manager.index().blockRefs.size())) {
        return "the table's size is not the index's";
      }
      for (std::uint16_t id = 1; id < count; ++id) {
        const BlockInfo& info = walls ? manager.getWallInfo(id) : manager.getBlockInfo(id);
        if (info.id != id || info.isWall != walls) return "block " + info.specName + " has another id or layer";
      }
    }
    return {};
  }

 private:
  static Json::Value Parse(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
  }

  // The block and the blocks its undamaged definition refers to, recursively.
  void closure(const std::string& name, std::set<std::string>& out) {
    if (mDefinitions.count(name) == 0 || !out.insert(name).second) return;
    const Json::Value definition = Parse(mDefinitions[name]);
    for (const char* key : {"same_as", "spawn_fg_block", "spawn_bg_block"}) {
      if (definition.isObject() && definition[key].isString()) closure(definition[key].asString(), out);
    }
  }

  std::vector<std::string> listed(const std::string& indexText) {
    std::vector<std::string> names;
    const Json::Value index = Parse(indexText);
    for (const char* list : {"block_list", "wall_list"}) {
      for (const Json::Value& ref : index[list]) names.push_back(NameOfRef(ref.asString()));
    }
    return names;
  }

  // An index of the blocks in package order, foreground and walls apart.
  std::string indexText(const std::set<std::string>& blocks) {
    Json::Value index(Json::objectValue);
    index["version"] = 1;
    index["sprite_sheet"] = mSheetRef;
    index["block_list"] = Json::Value(Json::arrayValue);
    index["wall_list"] = Json::Value(Json::arrayValue);
    for (const std::string& name : mOrder) {
      if (blocks.count(name) != 0) index[mWalls.count(name) ? "wall_list" : "block_list"].append(Ref(name));
    }
    return Json::writeString(Json::StreamWriterBuilder(), index);
  }

  std::string mSheetRef;
  std::string mSheetName;
  std::vector<std::string> mOrder;  // foreground blocks, then walls
  std::set<std::string> mWalls;
  std::map<std::string, std::string> mDefinitions;
  std::unique_ptr<ImageResource> mSheet;
};

}  // namespace

std::unique_ptr<Driver> MakeBlocksDriver() { return std::make_unique<BlocksDriver>(); }

}  // namespace tq::fuzz
