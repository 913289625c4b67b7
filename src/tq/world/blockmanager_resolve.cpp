// Turning the queued block definitions into the finished tables: parents
// before children, numbering in list order, "same_as" parents and families,
// base blocks, slope maps, spawn blocks and particle colours.

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr int kMaxInheritancePasses = 32;

[[noreturn]] void Stop(const char* what) { throw std::runtime_error(what); }

struct SampledColour {
  sf::Color colour;
  int brightness = 0;
};

// Appends the distinct colours of the block's sample rectangles to the list,
// in walking order. The brightness follows from the colour, so `seen` (the
// colours already listed) tells whether a pixel is new.
void CollectColours(const sf::Image& image, const BlockInfo& info, bool anyBrightness,
                    std::vector<SampledColour>& list, std::set<std::uint32_t>& seen) {
  const auto size = image.getSize();
  for (const sf::Rect<int>& rect : info.sampleRects) {
    // Only the part on the sheet is walked, whatever the padding made of the
    // rectangle; the ends are computed in 64 bits.
    const long long left = std::max<long long>(rect.left, 0);
    const long long top = std::max<long long>(rect.top, 0);
    const long long right = std::min<long long>(static_cast<long long>(rect.left) + rect.width, size.x);
    const long long bottom = std::min<long long>(static_cast<long long>(rect.top) + rect.height, size.y);
    for (long long x = left; x < right; ++x) {
      for (long long y = top; y < bottom; ++y) {
        const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (c.a != 255) continue;
        const int brightness = c.r + c.g + c.b;
        if (!anyBrightness && brightness <= 30) continue;
        if (seen.insert(c.toInteger()).second) list.push_back(SampledColour{c, brightness});
      }
    }
  }
}

void SampleColours(const sf::Image& image, BlockInfo& info) {
  std::vector<SampledColour> list;
  std::set<std::uint32_t> seen;
  CollectColours(image, info, false, list, seen);
  if (list.size() < 3) CollectColours(image, info, true, list, seen);
  std::stable_sort(list.begin(), list.end(),
                   [](const SampledColour& a, const SampledColour& b) { return a.brightness < b.brightness; });

  info.particleColours.clear();
  const std::size_t n = std::min<std::size_t>(4, list.size());
  int lastTaken = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0 || list[i].brightness >= lastTaken + 20) {
      info.particleColours.push_back(list[i].colour);
      lastTaken = list[i].brightness;
    }
  }
  if (list.empty()) return;
  const sf::Color brightest = list.back().colour;
  if (info.particleColours.size() == 4) {
    info.particleColours[3] = brightest;
  } else {
    while (info.particleColours.size() < 4) info.particleColours.push_back(brightest);
  }
}

}  // namespace

void BlockManager::resolveInheritance() {
  // 1. The sheet the particle colours come from.
  mSampleSheet = mIndex.spriteSheet;

  // 2. Parents before children.
  const bool passesEnded = runInheritancePasses();
  if (!passesEnded) Stop("Exiting!");

  // 3-4. Numbering in list order, sprite tables by the same names.
  mBlockSprites.clear();
  mWallSprites.clear();
  numberBlocks(false);
  numberBlocks(true);

  // 5-8. Parents, families and base blocks, foreground then walls.
  linkParents(false);
  buildFamilies(false);
  linkBaseBlocks(false);
  linkParents(true);
  buildFamilies(true);
  linkBaseBlocks(true);

  // 9-11.
  buildSlopeMaps();
  resolveSpawnBlocks();
  sampleParticleColours();
  buildPaletteLists();

  // 12.
  mLoaded = true;
}

void BlockManager::buildPaletteLists() {
  const auto fill = [](const BlockTable<BlockInfo>& table, PaletteList& list) {
    list.clear();
    list.reserve(table.count);
    for (std::uint16_t id = 0; id < table.count; ++id) {
      const BlockInfo* info = table.at(id);
      if (info == nullptr) continue;
      list.emplace_back(id == 0 ? std::string("block/air") : info->specName, id);
    }
  };
  fill(mBlocks, mForegroundPalette);
  fill(mWalls, mBackgroundPalette);
}

bool BlockManager::runInheritancePasses() {
  std::vector<const BlockInfo*> loopList;
  int endingPass = 0;
  for (int pass = 1; pass <= kMaxInheritancePasses && endingPass == 0; ++pass) {
    bool foundUnparsed = false;
    for (PendingBlock& pending : mPending) {
      BlockInfo& info = *pending.info;
      if (info.parsed) continue;
      if (!foundUnparsed) loopList.push_back(&info);
      foundUnparsed = true;
      if (info.inheritsFrom.empty()) {
        parseBlock(pending, pending.name, *pending.definition, info, nullptr);
        continue;
      }
      // Every parsed definition of that name serves as the parent in turn.
      for (const PendingBlock& parent : mPending) {
        if (parent.name == info.inheritsFrom && parent.info->parsed && parent.info != &info) {
          parseBlock(pending, pending.name, *pending.definition, info, parent.info);
        }
      }
    }
    if (!foundUnparsed) endingPass = pass;
  }
  mPending.clear();

  if (endingPass >= 1 && endingPass < kMaxInheritancePasses) return true;
  TQ_LOG(WARN) << "Potential inherits_from loop found in blocks! Blocks in loop:";
  for (const BlockInfo* info : loopList) TQ_LOG(INFO) << info->name;
  TQ_LOG(FATAL) << "Exiting!";
  return false;
}

void BlockManager::numberBlocks(bool walls) {
  const std::vector<ResourceID>& refs = walls ? mIndex.wallRefs : mIndex.blockRefs;
  const std::vector<std::string>& names = walls ? mIndex.wallNames : mIndex.blockNames;
  BlockTable<BlockInfo>& table = walls ? mWalls : mBlocks;
  BlockTable<BlockSprite>& sprites = walls ? mWallSprites : mBlockSprites;
  const ResourceTable* resources = resourceTable();

  for (std::size_t i = 1; i < refs.size(); ++i) {
    BlockInfo* bs = resources != nullptr ? resources->get<BlockInfo>(refs[i]) : nullptr;
    TQ_CHECK(bs != nullptr) << (walls ? "BGBlockInfo " : "BlockInfo ") << "\"" << names[i] << "\""
                            << " isn't in resource manager.\n";
    if (bs == nullptr) Stop("block not loaded");
    bs->id = static_cast<std::uint16_t>(i);
    bs->block = Block(bs->id);
    bs->isWall = walls;
    bs->specName = names[i];
    const std::uint16_t id = table.add(bs->specName, bs);
    TQ_CHECK(id == i);
    if (id != i) Stop("block id");
    if (sprites.hasName(bs->specName)) {
      TQ_LOG(FATAL) << "Error: Duplicate block name \"" << bs->specName << "\" in block " << bs->specName;
      Stop("duplicate block name");
    }
    sprites.add(bs->specName, &bs->sprite);
  }
}

void BlockManager::linkParents(bool walls) {
  BlockTable<BlockInfo>& table = walls ? mWalls : mBlocks;
  const ResourceTable* resources = resourceTable();
  for (std::uint16_t i = 1; i < table.count; ++i) {
    BlockInfo* blockInfo = table.at(i);
    TQ_CHECK(blockInfo != nullptr);
    if (blockInfo == nullptr) Stop("table");
    if (blockInfo->sameAs.value == 0) continue;
    const BlockInfo* asres = resources != nullptr ? resources->get<BlockInfo>(blockInfo->sameAs) : nullptr;
    TQ_CHECK(asres != nullptr) << "No block with id: " << blockInfo->sameAs;
    if (asres == nullptr) Stop("same_as");
    const BlockInfo* as = table.at(asres->id);
    TQ_CHECK(as != nullptr) << "Couldn't find same_as block\n";
    if (as == nullptr) Stop("same_as");
    blockInfo->parent = as->id;
  }
}

void BlockManager::buildFamilies(bool walls) {
  BlockTable<BlockInfo>& table = walls ? mWalls : mBlocks;
  for (std::uint16_t root = 1; root < table.count; ++root) {
    BlockInfo* parentInfo = table.at(root);
    TQ_CHECK(parentInfo != nullptr);
    if (parentInfo == nullptr) Stop("table");
    if (parentInfo->parent != 0) continue;

    std::vector<std::uint16_t> family{root};
    bool appended = true;
    while (appended) {
      appended = false;
      for (std::uint16_t id = 1; id < table.count; ++id) {
        const BlockInfo* childInfo = table.at(id);
        TQ_CHECK(childInfo != nullptr);
        if (childInfo == nullptr) Stop("table");
        if (std::find(family.begin(), family.end(), id) != family.end()) continue;
        if (std::find(family.begin(), family.end(), childInfo->parent) == family.end()) continue;
        family.push_back(id);
        appended = true;
      }
    }
    for (std::uint16_t member : family) table.at(member)->variants = family;
  }
}

void BlockManager::linkBaseBlocks(bool walls) {
  BlockTable<BlockInfo>& table = walls ? mWalls : mBlocks;
  const ResourceTable* resources = resourceTable();
  for (std::uint16_t i = 1; i < table.count; ++i) {
    BlockInfo* blockInfo = table.at(i);
    TQ_CHECK(blockInfo != nullptr);
    if (blockInfo == nullptr) Stop("table");
    if (blockInfo->baseBlockRef.value == 0) continue;
    const BlockInfo* asres = resources != nullptr ? resources->get<BlockInfo>(blockInfo->baseBlockRef) : nullptr;
    TQ_CHECK(asres != nullptr) << "No base block with id: " << blockInfo->baseBlockRef << " in block "
                               << blockInfo->specName;
    if (asres == nullptr) Stop("base_block");
    const BlockInfo* as = table.at(asres->id);
    TQ_CHECK(as != nullptr);
    if (as == nullptr) Stop("base_block");
    blockInfo->baseBlock = as->id;
  }
}

void BlockManager::buildSlopeMaps() {
  for (int stage = 1; stage <= 2; ++stage) {
    for (bool walls : {false, true}) {
      BlockTable<BlockInfo>& table = walls ? mWalls : mBlocks;
      auto& slopes = walls ? mWallSlopes : mBlockSlopes;
      for (std::uint16_t i = 1; i < table.count; ++i) {
        const BlockInfo* info = table.at(i);
        if (info == nullptr || info->id == 0 || info->geometry != GEOMETRY_TYPE_SLOPED || info->parent == 0) continue;
        const BlockInfo* parent = table.at(info->parent);
        const bool named = parent != nullptr && info->specName == parent->specName + "_slope";
        if (stage == 1 && named) slopes[info->parent] = info->id;
        if (stage == 2 && !named) slopes.emplace(info->parent, info->id);
      }
    }
  }
}

void BlockManager::resolveSpawnBlocks() {
  for (bool walls : {false, true}) {
    BlockTable<BlockInfo>& table = walls ? mWalls : mBlocks;
    for (std::uint16_t i = 1; i < table.count; ++i) {
      BlockInfo* info = table.at(i);
      if (info == nullptr) continue;
      if (info->hasSpawnFgBlock) {
        if (const BlockInfo* found = mBlocks.find(info->spawnFgBlockName)) {
          info->spawnFgBlock = found->id;
        } else {
          TQ_LOG(WARN) << "Bad spawn_fg_block block ref: " << info->spawnFgBlockName << " in block spec "
                       << info->specName;
          info->hasSpawnFgBlock = false;
        }
      }
      if (info->hasSpawnBgBlock) {
        if (const BlockInfo* found = mWalls.find(info->spawnBgBlockName)) {
          info->spawnBgBlock = found->id;
        } else {
          TQ_LOG(WARN) << "Bad spawn_bg_block block ref: " << info->spawnBgBlockName << " in block spec "
                       << info->specName;
          info->hasSpawnBgBlock = false;
        }
      }
    }
  }
}

void BlockManager::sampleParticleColours() {
  const ResourceTable* resources = resourceTable();
  const ImageResource* sheet = resources != nullptr ? resources->get<ImageResource>(mSampleSheet) : nullptr;
  if (sheet == nullptr || sheet->image == nullptr) return;
  for (bool walls : {false, true}) {
    BlockTable<BlockInfo>& table = walls ? mWalls : mBlocks;
    for (std::uint16_t i = 1; i < table.count; ++i) {
      if (BlockInfo* info = table.at(i)) SampleColours(*sheet->image, *info);
    }
  }
}

}  // namespace tq
