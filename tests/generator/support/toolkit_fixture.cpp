#include "generator/support/toolkit_fixture.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <json/json.h>

#include "renderer/sprite_fixtures.h"
#include "support/temp_folder.h"
#include "tq/system/core/core.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {

namespace {

// The block definitions and index the build wrote into the default package
// (from content/blocks), and the items the blocks drop (a drop naming no
// item is left out at load), read once per run.
struct GameBlockFiles {
  std::vector<std::pair<std::string, std::string>> definitions;  // resource name, JSON
  std::vector<std::pair<std::string, std::string>> items;        // resource name, JSON
  std::string index;
  std::string error;

  GameBlockFiles() {
    const std::filesystem::path package(VELMORA_PACKAGE_DIR);
    std::error_code ec;
    std::set<std::string> dropped;
    for (const auto& entry : std::filesystem::directory_iterator(package / "block", ec)) {
      if (entry.path().extension() != ".block") continue;
      definitions.emplace_back("block/" + entry.path().stem().string(), ReadFileBytes(entry.path()));
      Json::Value definition;
      std::istringstream(definitions.back().second) >> definition;
      if (definition["spawn_item_on_destroy"].isString()) dropped.insert(definition["spawn_item_on_destroy"].asString());
    }
    if (ec || definitions.empty()) error = "no block definitions in " + (package / "block").string();
    std::sort(definitions.begin(), definitions.end());
    for (const std::string& item : dropped) items.emplace_back(item, ReadFileBytes(package / (item + ".item")));
    index = ReadFileBytes(package / "blocks.json");
  }
};

const GameBlockFiles& GameBlocks() {
  static const GameBlockFiles files;
  return files;
}

}  // namespace

void AddGameBlocks(TestPackage& package) {
  const GameBlockFiles& files = GameBlocks();
  ASSERT_TRUE(files.error.empty()) << files.error;
  for (const auto& [name, json] : files.definitions) package.add("block", name, json);
  for (const auto& [name, json] : files.items) package.add("item", name, json);
  package.add("json", "blocks", files.index);
}

void ToolkitTest::SetUp() {
  TestPackage package;
  AddGameBlocks(package);
  addContent(package);
  package.withCoreFiles();
  CoreSystem& core = startWithPackage(package);
  core.loadResources();
  ASSERT_TRUE(core.resourcesLoaded.load());
}

// The lists are fixed for the run, and a lookup by name walks a whole list:
// tests that fill grids name a block once a cell.
namespace {
std::uint16_t CachedId(std::unordered_map<std::string, std::uint16_t>& ids, const char* name,
                       std::uint16_t (*find)(const std::string&)) {
  const auto [at, added] = ids.try_emplace(name, 0);
  if (added) at->second = find(at->first);
  return at->second;
}
}  // namespace

std::uint16_t ToolkitTest::Fg(const char* name) {
  static std::unordered_map<std::string, std::uint16_t> ids;
  const std::uint16_t id = CachedId(ids, name, &FindForegroundBlockId);
  EXPECT_NE(id, 0) << name;
  return id;
}

std::uint16_t ToolkitTest::Wall(const char* name) {
  static std::unordered_map<std::string, std::uint16_t> ids;
  const std::uint16_t id = CachedId(ids, name, &FindWallBlockId);
  EXPECT_NE(id, 0) << name;
  return id;
}

Array2D<BlockData> EmptyGrid(int width, int height) {
  Array2D<BlockData> grid;
  grid.resize(width, height, BlockData());
  return grid;
}

SpriteDbFile::Map StandingSprite(const char* name, int width, int height) {
  const auto w = static_cast<std::int16_t>(width);
  const auto h = static_cast<std::int16_t>(height);
  const auto originX = static_cast<std::int16_t>(width / 2);
  const auto originY = static_cast<std::int16_t>(height - 1);
  SpriteDbFile::Map map = Map(name, {Mode("wrld", {Frame(0, 0, w, h, originX, originY)})});
  map.header.colRect = {static_cast<std::int16_t>(-originX), static_cast<std::int16_t>(-originY), w, h};
  return map;
}

bool SameCells(const Array2D<BlockData>& a, const Array2D<BlockData>& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int x = 0; x < a.width(); ++x) {
    for (int y = 0; y < a.height(); ++y) {
      const BlockData& p = a.at(x, y);
      const BlockData& q = b.at(x, y);
      if (p.foreground != q.foreground || p.background != q.background || p.foregroundExtra != q.foregroundExtra ||
          p.backgroundExtra != q.backgroundExtra || p.spare != q.spare || p.fluid != q.fluid || p.fire != q.fire ||
          p.fluidKind != q.fluidKind) {
        return false;
      }
    }
  }
  return true;
}

int DrawsBetween(Random before, const Random& after) {
  for (int n = 0; n <= 100; ++n) {
    if (before.state == after.state) return n;
    before.uniform();
  }
  return -1;
}

}  // namespace tq::test
