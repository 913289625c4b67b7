#pragma once
// The block tables: every foreground block type and every wall type, indexed
// by type id, with the lookups the rest of the game uses.
//
// Loading, on the start-up loading thread: the resource manager hands each
// "block" resource to loadBlock, which queues its definition; load reads the
// index "blocks.json"; resolveInheritance parses the definitions parents
// first, numbers them in list order, links families and slopes, resolves
// spawn blocks and samples particle colours from the block sprite sheet.
// Afterwards nothing changes and every read is lock-free.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tq/common/strongalias.h"
#include "tq/world/blockinfo.h"

namespace tq {

class Dictionary;
class ResourceTable;

// The index as read from "blocks.json". Entry 0 of each list is the invalid
// id and an empty name, so that list position equals block id.
struct BlockIndex {
  int version = 0;
  ResourceID spriteSheet;
  std::vector<ResourceID> blockRefs;
  std::vector<ResourceID> wallRefs;
  std::vector<std::string> blockNames;
  std::vector<std::string> wallNames;
};

class BlockManager {
 public:
  // A loaded definition waiting for resolution.
  struct PendingBlock {
    std::string path;
    std::string name;
    std::unique_ptr<Dictionary> definition;
    BlockInfo* info = nullptr;
  };

  // Empty tables with the two air records as entry 0.
  BlockManager();
  ~BlockManager();
  BlockManager(const BlockManager&) = delete;
  BlockManager& operator=(const BlockManager&) = delete;

  // The loader of resource kind "block": reads the definition file from the
  // package and queues it. FATAL "Couldn't load block <path>" when it does
  // not load. Returns the new record.
  void* loadBlock(const std::string& path, const std::string& name, ResourceID id);
  // Queues an already loaded definition (what loadBlock does after reading).
  BlockInfo* queueBlock(const std::string& path, const std::string& name, std::unique_ptr<Dictionary> definition);

  // Reads the index "blocks" from the resource table. FATAL when missing.
  void load();
  // Reads an index that is already at hand.
  void loadIndex(const Dictionary& index);

  // Parses every queued definition and completes the tables. See blockmanager_resolve.cpp.
  void resolveInheritance();

  // Once the item table is complete (after the weapon and hat tables): a
  // block whose drop names no item drops none, with a warning naming the
  // block and the item.
  void checkSpawnItems();

  // Fills the record from the definition, starting from a copy of the
  // parent when there is one. A drop count outside 1 to kMaxBlockDropCount or
  // a chance outside (0, 1] leaves the block without its drop, with a warning.
  void parseBlock(const PendingBlock& pending, const std::string& name, const Dictionary& definition,
                  BlockInfo& info, const BlockInfo* parent);
  // The sprite keys of a definition; may change the record's side paddings
  // and append to its sample rectangles.
  BlockSprite parseBlockSprite(BlockInfo& info, const Dictionary& definition);

  // The record of an id; the air record for ids past the table.
  const BlockInfo& getBlockInfo(std::uint16_t id) const;
  const BlockInfo& getWallInfo(std::uint16_t id) const;
  // The id of a foreground block or wall by its list name; 0 when unknown.
  std::uint16_t findBlockId(const std::string& name) const;
  std::uint16_t findWallId(const std::string& name) const;

  // Foreground: equal, or one is the other's "same_as" parent.
  bool sameBaseBlock(std::uint16_t a, std::uint16_t b) const;
  // Walls: equal, or b is in a's family.
  bool hasVariant(std::uint16_t a, std::uint16_t b) const;
  // Foreground: the nearest sloped variant up the parent chain, or the
  // topmost block examined when the chain has none.
  std::uint16_t getSlopedVariant(std::uint16_t id) const;

  std::uint16_t blockCount() const { return mBlocks.count; }
  std::uint16_t wallCount() const { return mWalls.count; }
  const BlockIndex& index() const { return mIndex; }
  ResourceID sampleSheet() const { return mSampleSheet; }
  const BlockTable<BlockInfo>& blocks() const { return mBlocks; }
  const BlockTable<BlockInfo>& walls() const { return mWalls; }
  const BlockTable<BlockSprite>& blockSprites() const { return mBlockSprites; }
  const BlockTable<BlockSprite>& wallSprites() const { return mWallSprites; }
  const std::unordered_map<std::uint16_t, std::uint16_t>& blockSlopes() const { return mBlockSlopes; }
  const std::unordered_map<std::uint16_t, std::uint16_t>& wallSlopes() const { return mWallSlopes; }
  const std::vector<PendingBlock>& pending() const { return mPending; }
  bool loaded() const { return mLoaded; }

  // The editor's palette lists, filled by resolution: air, then every block
  // type (foreground) or wall type (background) in id order. Each entry is
  // the type's list name and its id.
  using PaletteList = std::vector<std::pair<std::string, std::uint16_t>>;
  const PaletteList& foregroundPalette() const { return mForegroundPalette; }
  const PaletteList& backgroundPalette() const { return mBackgroundPalette; }

  // Where block records and the sprite sheet are looked up during
  // resolution; null (the default) means the core's resource table.
  void setResourceTable(const ResourceTable* table) { mResourceTable = table; }

 private:
  const ResourceTable* resourceTable() const;
  bool runInheritancePasses();
  void numberBlocks(bool walls);
  void linkParents(bool walls);
  void buildFamilies(bool walls);
  void linkBaseBlocks(bool walls);
  void buildSlopeMaps();
  void resolveSpawnBlocks();
  void sampleParticleColours();
  void buildPaletteLists();

  std::vector<PendingBlock> mPending;
  BlockIndex mIndex;
  ResourceID mSampleSheet;
  BlockTable<BlockInfo> mBlocks;
  BlockTable<BlockInfo> mWalls;
  std::unordered_map<std::uint16_t, std::uint16_t> mBlockSlopes;
  std::unordered_map<std::uint16_t, std::uint16_t> mWallSlopes;
  BlockTable<BlockSprite> mBlockSprites;
  BlockTable<BlockSprite> mWallSprites;
  PaletteList mForegroundPalette;
  PaletteList mBackgroundPalette;
  bool mLoaded = false;
  const ResourceTable* mResourceTable = nullptr;
};

// The pool every block record comes from; it lives until the process ends.
BlockInfo* NewBlockInfo();

// The lookups of the core's block manager. Foreground true: the block table,
// else the wall table.
const BlockInfo& GetBlockInfo(std::uint16_t id, bool foreground);
bool BlocksMatch(std::uint16_t a, std::uint16_t b, bool foreground);
// The unsloped form of a sloped block (its parent), else the block itself.
std::uint16_t ResolveSlopedBlock(std::uint16_t id);
std::uint16_t ResolveSlopedWall(std::uint16_t id);

// FATAL "Check failed: (o.has(field)): <label> expected "<field>" field" when
// the dictionary lacks the key; false then.
bool RequireField(const char* label, const Dictionary& o, const char* field);
// "FIN" 1, "NET" 2, "HRV" 3, "DIG" 4, "CHP" 5, "ORE" 6, "SMS" 7, else 0.
MiningType ParseMiningType(const std::string& text);
// The free tile of a sprite from its "free_tile" object: absolute "x"/"y", or
// "dx"/"dy" added to the base.
void ReadFreeTile(const Dictionary& o, BlockSprite& sprite, int baseX, int baseY);

// The most items one broken block may drop (the block table's own limit).
inline constexpr int kMaxBlockDropCount = 99;

// The widest block sprite sheet there can be, in pixels (no texture is
// larger). Sheet coordinates read from a definition lie in [0, side), paddings
// in [0, side] and sizes in tiles in [0, side / 8], so that every sum and
// product made from them fits in an int.
inline constexpr int kMaxBlockSheetSide = 1 << 15;

// A number read from the definition of a block (or computed from one in 64
// bits) that must lie in [lo, hi]. Outside, it warns "Block <resource name>:
// <where> "<key>" gives <value>, outside <lo> to <hi>; using <fallback>" and
// returns the fallback, which is what the key's getter gives for a value of
// the wrong type.
int CheckedBlockValue(ResourceID block, const char* where, const char* key, long long value, int lo, int hi,
                      int fallback);

}  // namespace tq
