#pragma once
// The block content builder: reads the readable block table
// (content/blocks/blocks.csv) and writes what the game loads of it into a
// package folder: "blocks.json", one "block/<key>.block" definition per
// block type and the placeholder block sprite sheet "texture/blocks.png".

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::blocks {

// One line of the table (see content/blocks/README.md for the columns).
struct BlockRow {
  bool wall = false;
  std::string key;         // the list name, "STONE"
  std::string name;        // display name
  std::string collision;   // FULL, NONE, PLATFORM, STACKABLE, LADDER
  std::string geometry;    // FULL, SLOPED
  std::string sameAs;      // list name of the parent type, or empty
  double health = 5.0;
  std::string mining;      // mining type code
  int level = 0;
  std::string drop;        // "self", "none" or the list name of a block of the same layer
  std::string light;       // OPAQUE, TRANSPARENT, SNOW
  bool flammable = false;
  bool cover = false;
  std::string porous;      // "y", "n" or "-" (by collision)
  std::string soil;        // NONE, NATURAL, ROCK, STRANGE
  std::string foundation;  // structural: NONE, WEAK, NORMAL, STRONG
  std::string natural;     // natural foundation
  std::string render;      // FG, BG or "-" (by collision)
  std::string sfx;         // sound material name
  std::string particle;    // particle type
  std::string sprite;      // SIMPLE or VARYING
  int variants = 1;
  std::string colour;      // "#rrggbb"
  std::string texture;     // placeholder picture kind
  std::vector<std::string> flags;
  // From the flag "emitter:<key>": the world object "wo/<key>" that the
  // region puts into the block's cells (a glow, a sparkle).
  std::string emitter;
  // From the flag "support:<sides>" (letters of n, e, s, w): the sides a
  // block may be held on; one that loses them all falls when its holder is
  // broken (a tree's trunk and leaves over the cut).
  std::string support;
  // From the flag "decorators:<count>:<probability>": overlay tiles the
  // generators put on the block at random, each cell with the probability;
  // "decorators:<count>:manual": tiles only the generators pick, by number.
  int decorators = 0;
  double decorationProbability = 0.0;
  bool manualDecorators = false;
  // From the flag "item:<key>[:<count>[:<chance>[:proper]]]": the item
  // "item/<key>" that breaking the block gives besides its block drop, tried
  // count times with the chance each; "proper" only for the block's own
  // mining type.
  std::string dropItem;
  int dropItemCount = 1;
  double dropItemChance = 1.0;
  bool dropItemNeedsProperTool = false;

  bool hasFlag(const std::string& flag) const;
};

// "block/" + the lower-case key: the resource and table name of a block.
std::string ResourceName(const std::string& key);

// Reads the table; false with a message naming the line on a bad line, and
// on a table the game would refuse at start (two rows of one key, a same_as
// naming no row of its layer, more rows in a layer than its list holds).
bool ReadBlockTable(const std::filesystem::path& csv, std::vector<BlockRow>& rows, std::string& error);

// Writes blocks.json, block/*.block and texture/blocks.png under the folder.
bool WriteBlockContent(const std::vector<BlockRow>& rows, const std::filesystem::path& packageDir, std::string& error);

// Where the sheet keeps the tiles the renderer uses by fixed position.
constexpr int kSheetWidth = 1024;
constexpr int kSheetHeight = 1024;

}  // namespace velmora::blocks
