// Block definition files, the index and block sprite keys.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "world/support/block_fixture.h"

namespace tq {
namespace {

using test::DiesByThrow;
using test::JsonDict;
using test::LogCapture;

// Parses one definition as resolution would, with or without a parent.
BlockInfo Parse(const std::string& json, const BlockInfo* parent = nullptr) {
  BlockManager manager;
  const BlockManager::PendingBlock pending{"block/test.block", "block/test", nullptr, nullptr};
  BlockInfo info;
  manager.parseBlock(pending, pending.name, *JsonDict(json), info, parent);
  return info;
}

std::string Simple(const std::string& extra = "") {
  std::string json = R"({"name": "Test", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 16, "y": 24})";
  if (!extra.empty()) json += ", " + extra;
  return json + "}";
}

std::string SpriteName(const std::string& keys) { return R"({"name": "Test", )" + keys + "}"; }

// ---- Definitions ----

TEST(BlockDefinition, DefaultsWithoutParent) {
  const BlockInfo b = Parse(Simple());
  EXPECT_TRUE(b.parsed);
  EXPECT_EQ(b.name, "Test");
  EXPECT_EQ(b.specName, "test");
  EXPECT_EQ(b.resourceId, GetResourceID("block/test"));
  EXPECT_EQ(b.collision, COLLISION_TYPE_FULL);
  EXPECT_EQ(b.sfxMaterial, TargetSoundMaterial::Generic);
  EXPECT_FALSE(b.isPorous);
  EXPECT_EQ(b.renderLayer, RENDER_LAYER_FOREGROUND);
  EXPECT_EQ(b.damageType, MiningType::Ore);
  EXPECT_EQ(b.sameAs, ResourceID());
  EXPECT_EQ(b.soilType, SoilType::NONE);
  for (double p : b.spritePadding) EXPECT_DOUBLE_EQ(p, 0.125);
}

TEST(BlockDefinition, SlopedGeometrySetsBothFlipsBeforeTheFlipKeys) {
  const BlockInfo both = Parse(Simple(R"("geometry": "GEOMETRY_TYPE_SLOPED")"));
  EXPECT_EQ(both.geometry, GEOMETRY_TYPE_SLOPED);
  EXPECT_TRUE(both.isFlippableHorizontally);
  EXPECT_TRUE(both.isFlippableVertically);
  const BlockInfo one = Parse(Simple(R"("geometry": "GEOMETRY_TYPE_SLOPED", "is_flippable_vertically": false)"));
  EXPECT_TRUE(one.isFlippableHorizontally);
  EXPECT_FALSE(one.isFlippableVertically);
}

TEST(BlockDefinition, DecoratorOffsetsReferToTheLastAbsoluteValue) {
  const BlockInfo b = Parse(Simple(R"("has_decorators": true, "decoration_mode": "DECORATE_RANDOMLY",
      "decoration_probability": 0.25,
      "decorators": [{"x": 4, "y": 8}, {"dx": 8, "dy": 0}, {"dx": 16, "y": 24}])"));
  ASSERT_EQ(b.decorators.size(), 3u);
  EXPECT_EQ(b.decorators[0].x, 4);
  EXPECT_EQ(b.decorators[0].y, 8);
  EXPECT_EQ(b.decorators[1].x, 12);
  EXPECT_EQ(b.decorators[1].y, 8);
  EXPECT_EQ(b.decorators[2].x, 20);
  EXPECT_EQ(b.decorators[2].y, 24);
  EXPECT_EQ(b.decorationMode, DECORATE_RANDOMLY);
  EXPECT_DOUBLE_EQ(b.decorationProbability, 0.25);

  // A sixteenth decorator does not fit.
  std::string many = R"("has_decorators": true, "decorators": [)";
  for (int i = 0; i < 16; ++i) many += std::string(i ? "," : "") + R"({"x": 1, "y": 2})";
  LogCapture log;
  const BlockInfo full = Parse(Simple(many + "]"));
  EXPECT_EQ(full.decorators.size(), 15u);
  EXPECT_EQ(log.count("inlined_vector::push_back exceeded capacity"), 1);
}

TEST(BlockDefinition, EdgeDecoratorsAreRelativeToTheBasePosition) {
  const BlockInfo b = Parse(Simple(R"("has_edge_decorators": true, "edge_decorators": {
      "tile_base_pos": {"x": 100, "y": 200}, "tile_n": {"dx": 8, "dy": 0, "padding": 2}, "tile_sw": {"x": 3, "y": 4}})"));
  EXPECT_TRUE(b.hasEdgeDecorators);
  EXPECT_TRUE(b.edgeDecorators[0].present);
  EXPECT_EQ(b.edgeDecorators[0].x, 108);
  EXPECT_EQ(b.edgeDecorators[0].y, 200);
  EXPECT_EQ(b.edgeDecorators[0].padding, 2);
  EXPECT_FALSE(b.edgeDecorators[1].present);
  EXPECT_TRUE(b.edgeDecorators[6].present);
  EXPECT_EQ(b.edgeDecorators[6].x, 3);
}

TEST(BlockDefinition, ChildRulesForInheritedAndResetKeys) {
  BlockInfo parent = Parse(Simple(R"("has_decorators": true, "decorators": [{"x": 1, "y": 1}],
      "soil_type": "NATURAL", "structural_foundation": "STRONG", "crumble_level": 3, "doc": "rock",
      "flammable": true, "internal_wo": "wo/thing", "colour_shift": {"hue": 0.5})"));
  parent.resourceId = GetResourceID("block/parent");

  // Decorators stay (flag cleared); platform collision moves it to the
  // background and makes it porous; the rest is inherited.
  const BlockInfo child = Parse(Simple(R"("collision": "COLLISION_TYPE_PLATFORM", "crumble_level": -2)"), &parent);
  EXPECT_FALSE(child.hasDecorators);
  EXPECT_EQ(child.decorators.size(), 1u);
  EXPECT_EQ(child.renderLayer, RENDER_LAYER_BACKGROUND);
  EXPECT_TRUE(child.isPorous);
  EXPECT_FALSE(child.hasCrumbleLevel);
  EXPECT_EQ(child.crumbleLevel, 0);
  EXPECT_EQ(child.sameAs, parent.resourceId);
  EXPECT_EQ(child.soilType, SoilType::NATURAL);
  EXPECT_EQ(child.structuralFoundation, FoundationLevel::STRONG);
  EXPECT_EQ(child.doc, "rock");
  EXPECT_TRUE(child.flammable);
  EXPECT_EQ(child.internalWo, ResourceID());
  EXPECT_TRUE(child.hasColourShift);
  EXPECT_FLOAT_EQ(child.hue, 0.5f);

  // "same_as" naming a third block drops the soil; naming the parent keeps it.
  EXPECT_EQ(Parse(Simple(R"("same_as": "block/other")"), &parent).soilType, SoilType::NONE);
  EXPECT_EQ(Parse(Simple(R"("same_as": "block/parent")"), &parent).soilType, SoilType::NATURAL);
  // A crumble level is kept by a child that does not name one.
  EXPECT_TRUE(Parse(Simple(), &parent).hasCrumbleLevel);
}

TEST(BlockDefinition, MiningTypesWarnOnlyForUnknownCodes) {
  LogCapture log;
  const BlockInfo b = Parse(Simple(R"("damage_type": "XYZ", "secondary_damage_type": "ORE")"));
  EXPECT_EQ(b.damageType, MiningType::None);
  EXPECT_EQ(b.secondaryDamageType, MiningType::Ore);
  EXPECT_EQ(log.count("Unknown damage_type \"XYZ\" in block Test"), 1);
  EXPECT_EQ(log.count("secondary_damage_type"), 0);
  for (const auto& [code, type] : {std::pair{"FIN", MiningType::Fine}, std::pair{"NET", MiningType::Net},
                                   std::pair{"HRV", MiningType::Harvest}, std::pair{"DIG", MiningType::Dig},
                                   std::pair{"CHP", MiningType::Chop}, std::pair{"SMS", MiningType::Smash}}) {
    EXPECT_EQ(ParseMiningType(code), type) << code;
  }
}

TEST(BlockDefinition, WarningsForDeprecatedKeysAndParticleTypes) {
  LogCapture log;
  const BlockInfo b = Parse(Simple(R"("tinting": 1, "particle_colour": 2, "particle_type": "SPARKS",
      "spawn_block_on_destroy": 5, "is_porous": "yes")"));
  EXPECT_TRUE(log.contains("tinting/tint_colour are deprecated! found in block/test.block"));
  EXPECT_TRUE(log.contains("particle_colour is deprecated! found in block/test.block"));
  EXPECT_TRUE(log.contains("Unknown particle type: SPARKS for block test"));
  EXPECT_EQ(b.particleType, BlockParticleType::STONE);
  // Present keys of the wrong type read as false.
  EXPECT_FALSE(b.spawnBlockOnDestroy);
  EXPECT_FALSE(b.isPorous);
}

TEST(BlockDefinitionDeathTest, FatalDefinitions) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})",
       R"(Check failed: \(o\.has\(field\)\): block expected "name" field)"},
      {R"({"name": "T", "geometry": "ROUND"})", "Unknown block geometry type in block/test.block"},
      {R"({"name": "T", "has_decorators": true, "decoration_mode": "SOMETIMES"})", "Unknown decoration mode: SOMETIMES"},
      {R"({"name": "T", "has_decorators": true, "decorators": [{"x": 1}]})", "Bad decorator spec"},
      {R"({"name": "T", "has_edge_decorators": true, "edge_decorators": {"tile_e": {"y": 1}}})",
       "block_sprite.tile_xx doesn't have an x coord"},
      {R"({"name": "T", "collision": "COLLISION_TYPE_SOFT"})", "Unknown collision type: COLLISION_TYPE_SOFT"},
      {R"({"name": "T", "natural_foundation": "DEEP"})", "Unknown foundation level: DEEP"},
      {R"({"name": "T"})", R"(Check failed: \(o\.has\(field\)\): block_sprite expected "type" field)"},
      {R"({"name": "T", "type": "BLOCK_TYPE_ROUND"})", "Unknown blocksprite type BLOCK_TYPE_ROUND"},
      {R"({"name": "T", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0}})",
       R"(Check failed: \(o\.has\(field\)\): block_sprite\.tile expected "y" field)"},
      {R"({"name": "T", "type": "BLOCK_TYPE_TILED", "tiles_wide": 17, "tiles_high": 1})",
       "Block T is too wide for tiling!"},
      {R"({"name": "T", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}, "free_tile": {"y": 0}})",
       R"(Check failed: \(o\.has\("x"\) \|\| o\.has\("dx"\)\): )"},
      {R"({"name": "T", "type": "BLOCK_TYPE_TILED_WITH_EDGES", "tiles_wide": 1, "tiles_high": 1,
          "tile": {"x": 0, "y": 0}, "tile_n": {"dx": 1}})",
       "block_sprite.tile_xx doesn't have a y coord"},
      {R"({"name": "T", "type": "BLOCK_TYPE_BRANCH", "tile_00": [{"x": 0, "y": 0}], "tile_01": [], "tile_10": [],
          "tile_11": []})",
       R"(Check failed: \(tileList\.size\(\) == 2\): Block T doesn't have 2 blocks per tile spec in tile_00)"},
      {R"({"name": "T", "type": "BLOCK_TYPE_SNAKE", "layers": {},
          "internal_corners": {"south_east": [{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0}]}})",
       R"(Check failed: \(tileList\.size\(\) <= SnakeBlockSprite::MaxLayers\): Internal corner south_east has too many layers)"},
      {R"({"name": "T", "type": "BLOCK_TYPE_EDGED",
          "edges": {"north": [{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0}]}})",
       R"(Check failed: \(tileList\.size\(\) <= EdgedBlockSprite::MaxVars\): Block north has too many tiles)"},
      {R"({"name": "T", "type": "BLOCK_TYPE_SIMPLE_VARYING", "tiles": [{"y": 0}]})",
       R"(block_sprite\.tile\[0\] expected "dx" field)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_DEATH(DiesByThrow([&] { Parse(c.json); }), c.message);
  }
}

// ---- The index ----

std::string Index(int blocks, const std::string& walls = "[]") {
  std::string list;
  for (int i = 0; i < blocks; ++i) list += std::string(i ? "," : "") + "\"(block/b" + std::to_string(i) + ", block)\"";
  return R"~({"version": 7, "sprite_sheet": "(texture/blocks, png)", "block_list": [)~" + list +
         R"(], "wall_list": )" + walls + "}";
}

TEST(BlockIndex, ListsBecomeIdOrderedReferences) {
  BlockManager manager;
  LogCapture log;
  manager.loadIndex(*JsonDict(Index(1023, R"~(["(block/b5, block)", "(block/w, block)"])~")));
  const BlockIndex& index = manager.index();
  EXPECT_EQ(index.version, 7);
  EXPECT_EQ(index.spriteSheet, GetResourceID("texture/blocks"));
  ASSERT_EQ(index.blockRefs.size(), 1024u);
  EXPECT_EQ(index.blockRefs[0], ResourceID());
  EXPECT_EQ(index.blockNames[1], "block/b0");
  EXPECT_EQ(index.blockRefs[1], GetResourceID("block/b0"));
  ASSERT_EQ(index.wallNames.size(), 3u);
  EXPECT_EQ(index.wallNames[2], "block/w");
  // The same reference in both lists only warns.
  EXPECT_EQ(log.count("Block resource conflict!block/b5"), 1);
}

TEST(BlockIndexDeathTest, FatalIndexes) {
  struct Case {
    std::string json;
    const char* message;
  };
  const Case cases[] = {
      {Index(1024), R"(Check failed: \(fglist\.size\(\) < 1024\): Registering too many block\.type\(\)s in the block_list)"},
      {Index(0, R"~(["(block/w, png)"])~"), R"~(Check failed: \(type == "block"\): Not a block type: \(block/w, png\))~"},
      {R"~({"sprite_sheet": "(texture/blocks, png)", "block_list": ["(block/a, wo)"]})~",
       R"~(Check failed: \(type == "block"\): Not of block type: \(block/a, wo\))~"},
      {R"~({"sprite_sheet": "(texture/blocks, jpg)"})~", R"(Check failed: \(spriteSheetType == "png"\): )"},
      {R"({"block_list": []})", R"(block_sprite expected "sprite_sheet" field)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 80));
    EXPECT_DEATH(DiesByThrow([&] { BlockManager().loadIndex(*JsonDict(c.json)); }), c.message);
  }
}

// ---- Sprites ----

TEST(BlockSprite, SimpleTileSampleAndFreeTile) {
  const BlockInfo b = Parse(Simple());
  EXPECT_EQ(b.sprite.type, BLOCK_TYPE_SIMPLE);
  ASSERT_EQ(b.sampleRects.size(), 1u);
  EXPECT_EQ(b.sampleRects[0], sf::Rect<int>(16, 24, 8, 8));
  EXPECT_EQ(b.sprite.freeTileX, 16);
  EXPECT_EQ(b.sprite.freeTileY, 24);
  for (double p : b.spritePadding) EXPECT_DOUBLE_EQ(p, 0.125);

  const BlockInfo moved = Parse(Simple(R"("free_tile": {"dx": 1, "dy": 0}, "render_layer_index": 3)"));
  EXPECT_EQ(moved.sprite.freeTileX, 17);
  EXPECT_EQ(moved.sprite.freeTileY, 24);
  EXPECT_EQ(moved.sprite.renderLayerIndex, 3);
  const BlockInfo edged = Parse(SpriteName(R"("type": "BLOCK_TYPE_EDGED", "edges": {}, "free_tile": {"dx": 1, "dy": 0})"));
  EXPECT_EQ(edged.sprite.freeTileX, 1);
  EXPECT_EQ(edged.sprite.freeTileY, 0);
}

TEST(BlockSprite, TiledWithOnePaddedTile) {
  const BlockInfo b = Parse(SpriteName(R"("type": "BLOCK_TYPE_TILED", "tiles_wide": 2, "tiles_high": 2,
                                      "tile": {"x": 0, "y": 0, "padding": 1})"));
  const BlockSprite& s = b.sprite;
  EXPECT_EQ(s.tiledCells[0][0], (PaddedTile{0, 0, 1}));
  EXPECT_EQ(s.tiledCells[0][1], (PaddedTile{10, 0, 1}));
  EXPECT_EQ(s.tiledCells[1][0], (PaddedTile{0, 10, 1}));
  EXPECT_EQ(s.tiledCells[1][1], (PaddedTile{10, 10, 1}));
  ASSERT_EQ(b.sampleRects.size(), 4u);
  EXPECT_EQ(b.sampleRects[0], sf::Rect<int>(-1, 1, 10, 10));
  EXPECT_EQ(b.sampleRects[1], sf::Rect<int>(-1, 11, 10, 10));
  EXPECT_EQ(b.sampleRects[2], sf::Rect<int>(9, 1, 10, 10));
  EXPECT_EQ(b.sampleRects[3], sf::Rect<int>(9, 11, 10, 10));
  for (double p : b.spritePadding) EXPECT_DOUBLE_EQ(p, 0.125);

  const BlockInfo listed = Parse(SpriteName(R"("type": "BLOCK_TYPE_TILED", "tiles_wide": 2, "tiles_high": 2,
      "tiles": [{"x": 1, "y": 2}, {"x": 3, "y": 4}, {"x": 5, "y": 6, "padding": 2}])"));
  EXPECT_EQ(listed.sprite.tiledCells[0][1], (PaddedTile{3, 4, 0}));
  EXPECT_EQ(listed.sprite.tiledCells[1][0], (PaddedTile{5, 6, 2}));
  ASSERT_EQ(listed.sampleRects.size(), 3u);
  EXPECT_EQ(listed.sampleRects[2], sf::Rect<int>(3, 8, 12, 12));
}

TEST(BlockSprite, EdgedListsAndSidePaddings) {
  const std::string four = R"([{"x": 0, "y": 0}, {"x": 8, "y": 0}, {"x": 16, "y": 0}, {"x": 24, "y": 0, "padding": 2}])";
  const BlockInfo b = Parse(SpriteName(R"("type": "BLOCK_TYPE_EDGED", "fill_colour": "#102030", "fill_pattern": "FILL_PATTERN_MOSS",
      "edge_group": 4, "edges": {"north": )" + four + R"(, "north_east": [{"x": 1, "y": 2, "padding": 4}]})"));
  const EdgedBlockSprite& e = b.sprite.edged;
  EXPECT_EQ(e.edges[SPRITE_DIR_NORTH].size(), 4u);
  EXPECT_EQ(e.edges[SPRITE_DIR_NORTH_EAST].size(), 1u);
  EXPECT_EQ(e.edgeGroup, 4);
  EXPECT_EQ(e.fillColour, sf::Color(0x10, 0x20, 0x30));
  EXPECT_EQ(e.fillPatternColour, sf::Color::Black);
  EXPECT_EQ(e.fillPattern, FILL_PATTERN_MOSS);
  EXPECT_DOUBLE_EQ(b.spritePadding[0], 0.5);  // the diagonal raises north
  EXPECT_DOUBLE_EQ(b.spritePadding[2], 0.125);
  ASSERT_EQ(b.sampleRects.size(), 4u);
  EXPECT_EQ(b.sampleRects[3], sf::Rect<int>(22, 2, 12, 12));

  LogCapture log;
  const BlockInfo odd = Parse(SpriteName(R"("type": "BLOCK_TYPE_EDGED", "fill_pattern": "STRIPES", "edges": {})"));
  EXPECT_EQ(odd.sprite.edged.fillPattern, FILL_PATTERN_SOLID);
  EXPECT_TRUE(log.contains("Unknown fill pattern STRIPES in Test"));

}

TEST(BlockSprite, OrientedTreeBranchAndSnake) {
  const BlockInfo oriented = Parse(SpriteName(R"("type": "BLOCK_TYPE_SIMPLE_ORIENTED", "tile_00": {"x": 8, "y": 16, "padding": 1})"));
  ASSERT_EQ(oriented.sampleRects.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(oriented.sprite.orientedTiles[i], (PaddedTile{8, 16, 1}));
    EXPECT_EQ(oriented.sampleRects[i], sf::Rect<int>(8, 16, 8, 8));
  }
  for (double p : oriented.spritePadding) EXPECT_DOUBLE_EQ(p, 0.0);

  BlockInfo parent;
  for (double& p : parent.spritePadding) p = 1.0;
  const BlockInfo tree = Parse(SpriteName(R"("type": "BLOCK_TYPE_TREE", "tiles_wide": 3, "tiles_high": 2,
      "tile": {"x": 40, "y": 48}, "tile_e": {"x": 1, "y": 2}, "tile_w": {"x": 3, "y": 4})"), &parent);
  EXPECT_DOUBLE_EQ(tree.spritePadding[0], 0.0);
  EXPECT_DOUBLE_EQ(tree.spritePadding[1], 0.0);
  EXPECT_DOUBLE_EQ(tree.spritePadding[2], 0.25);
  EXPECT_DOUBLE_EQ(tree.spritePadding[3], 0.25);
  ASSERT_EQ(tree.sampleRects.size(), 1u);
  EXPECT_EQ(tree.sampleRects[0], sf::Rect<int>(40, 48, 24, 16));
  EXPECT_EQ(tree.sprite.treeTiles[2].x, 3);

  const BlockInfo branch = Parse(SpriteName(R"("type": "BLOCK_TYPE_BRANCH",
      "tile_00": [{"x": 0, "y": 0}, {"x": 8, "y": 0}], "tile_01": [{"x": 16, "y": 0}, {"x": 24, "y": 0}],
      "tile_10": [{"x": 32, "y": 0}, {"x": 40, "y": 0}], "tile_11": [{"x": 48, "y": 0, "padding": 1}, {"x": 56, "y": 0}])"));
  EXPECT_EQ(branch.sprite.branchTiles[3][0], (PaddedTile{48, 0, 1}));
  EXPECT_EQ(branch.sampleRects.size(), 4u);

  const BlockInfo snake = Parse(SpriteName(R"("type": "BLOCK_TYPE_SNAKE", "tiles_wide": 2, "tiles_high": 3,
      "layers": {"north": [{"x": 8, "y": 8, "padding": 2}], "west": [{"x": 0, "y": 0, "padding": 8}]},
      "internal_corners": {"north_east": [{"x": 5, "y": 6}]}, "internal_decorations": {"x": 7, "y": 9, "padding": 1})"));
  EXPECT_EQ(snake.sprite.snake.fillColour, sf::Color(0, 0, 0, 255));
  EXPECT_EQ(snake.sprite.snake.layers[SPRITE_DIR_NORTH].size(), 1u);
  EXPECT_EQ(snake.sprite.snake.internalCorners[1].size(), 1u);
  EXPECT_EQ(snake.sprite.snake.internalDecoration, (PaddedTile{7, 9, 1}));
  EXPECT_DOUBLE_EQ(snake.spritePadding[0], 0.25);
  EXPECT_DOUBLE_EQ(snake.spritePadding[3], 1.0);
  ASSERT_EQ(snake.sampleRects.size(), 1u);
}

TEST(BlockSprite, VaryingCountsPaddingsAndWarnings) {
  std::string tiles = R"({"x": 0, "y": 0})";
  for (int i = 1; i < 20; ++i) tiles += R"(, {"dx": )" + std::to_string(8 * i) + R"(, "dy": 0, "padding": 2})";
  LogCapture log;
  const BlockInfo b = Parse(SpriteName(R"("type": "BLOCK_TYPE_SIMPLE_VARYING", "num_variations": 3, "tiles": [)" + tiles + "]"));
  EXPECT_EQ(b.sprite.variationCount, 16);
  EXPECT_EQ(log.count("Block Test has too many variations!"), 4);
  EXPECT_EQ(log.count("num_variations is deprecated. Block Test is still using it."), 1);
  EXPECT_EQ(b.sprite.variationX[15], 120);
  EXPECT_EQ(b.sprite.variationY[15], 0);
  EXPECT_EQ(b.sprite.variationPadding, 2);
  for (double p : b.spritePadding) EXPECT_DOUBLE_EQ(p, 0.25);
  ASSERT_EQ(b.sampleRects.size(), 4u);
  EXPECT_EQ(b.sampleRects[0], sf::Rect<int>(0, 0, 8, 8));
  EXPECT_EQ(b.sampleRects[1], sf::Rect<int>(6, 2, 12, 12));

}

TEST(BlockSprite, TiledWithEdgesTilesDefaultToTheFirst) {
  const BlockInfo b = Parse(SpriteName(R"("type": "BLOCK_TYPE_TILED_WITH_EDGES", "tiles_wide": 2, "tiles_high": 1,
      "use_manual_edges": true, "tile": {"x": 64, "y": 32}, "tile_n": {"dx": 8, "dy": 0}, "tile_nesw": {"x": 1, "y": 2})"));
  const BlockSprite& s = b.sprite;
  EXPECT_TRUE(s.useManualEdges);
  EXPECT_EQ(s.edgeTileX[1], 72);
  EXPECT_EQ(s.edgeTileX[2], 64);
  EXPECT_EQ(s.edgeTileX[15], 1);
  ASSERT_EQ(b.sampleRects.size(), 4u);
  EXPECT_EQ(b.sampleRects[0], sf::Rect<int>(72, 32, 8, 8));
  EXPECT_EQ(b.sampleRects[1], sf::Rect<int>(64, 32, 8, 8));
  EXPECT_EQ(s.freeTileX, 64);
}

// Numbers near the ends of the int range used to overflow in the sums made
// from them (padded rectangles, tiled cells, relative offsets, tree sizes).
// Each is refused with a warning naming the block and key, and reads as the
// key's default: 0, or the base for an offset.
TEST(BlockSprite, NumbersOffTheSheetAreRefused) {
  const std::string kMax = "2147483647";
  const std::string kMin = "-2147483648";
  struct Case {
    std::string keys;
    std::string warning;
    std::function<void(const BlockInfo&)> check;
  };
  const std::vector<Case> cases = {
      {R"("type": "BLOCK_TYPE_SIMPLE", "tile": {"x": )" + kMax + R"(, "y": 24})",
       R"(Block block/test: tile "x" gives 2147483647, outside 0 to 32767; using 0)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.sprite.tileX, 0);
         EXPECT_EQ(b.sampleRects[0], sf::Rect<int>(0, 24, 8, 8));
       }},
      {R"("type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 16, "y": 24}, "free_tile": {"dx": )" + kMax + R"(, "dy": -25})",
       R"(Block block/test: free_tile "dx" gives 2147483663, outside 0 to 32767; using 16)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.sprite.freeTileX, 16);
         EXPECT_EQ(b.sprite.freeTileY, 24);
       }},
      {R"("type": "BLOCK_TYPE_SIMPLE_VARYING", "tiles": [{"x": 32000, "y": 0}, {"dx": )" + kMax +
           R"(, "dy": 8, "padding": )" + kMax + "}]",
       R"(Block block/test: block_sprite.tile[1] "dx" gives 2147515647, outside 0 to 32767; using 32000)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.sprite.variationX[1], 32000);
         EXPECT_EQ(b.sprite.variationY[1], 8);
         EXPECT_EQ(b.sprite.variationPadding, 0);
         EXPECT_EQ(b.sampleRects[1], sf::Rect<int>(32000, 8, 8, 8));
       }},
      {R"("type": "BLOCK_TYPE_TILED", "tiles_wide": 16, "tiles_high": 2, "tile": {"x": 8, "y": 0, "padding": )" + kMax +
           "}",
       R"(Block block/test: tile "padding" gives 2147483647, outside 0 to 32768; using 0)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.sprite.tiledCells[1][15], (PaddedTile{128, 8, 0}));
         for (double p : b.spritePadding) EXPECT_DOUBLE_EQ(p, 0.125);
       }},
      {R"("type": "BLOCK_TYPE_TILED", "tiles_wide": )" + kMin + R"(, "tiles_high": 1, "tiles": [{"x": 1, "y": 2}])",
       R"(Block block/test: block_sprite "tiles_wide" gives -2147483648, outside 0 to 16; using 0)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.sprite.tiledWide, 0);
         EXPECT_TRUE(b.sampleRects.empty());
       }},
      {R"("type": "BLOCK_TYPE_TILED_WITH_EDGES", "tiles_wide": -1, "tiles_high": 1, "tile": {"x": 64, "y": 32},
          "tile_n": {"dx": )" + kMin + R"(, "dy": 0}, "tile_e": {"x": 32767, "y": 32768})",
       R"(Block block/test: tile_n "dx" gives -2147483584, outside 0 to 32767; using 64)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.sprite.edgeTileX[1], 64);
         EXPECT_EQ(b.sprite.edgeTileX[2], 32767);  // the last column is on the sheet
         EXPECT_EQ(b.sprite.edgeTileY[2], 0);
         EXPECT_EQ(b.sprite.edgeTilesWide, 0);
       }},
      {R"("type": "BLOCK_TYPE_EDGED", "edges": {"north": [{"x": 0, "y": 0, "padding": )" + kMin +
           R"(}], "east": [{"x": 8, "y": 0, "padding": 32768}]})",
       R"(Block block/test: edges.north "padding" gives -2147483648, outside 0 to 32768; using 0)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.sampleRects[0], sf::Rect<int>(0, 0, 8, 8));
         EXPECT_DOUBLE_EQ(b.spritePadding[2], 4096.0);  // the largest padding is kept
       }},
      {R"("type": "BLOCK_TYPE_TREE", "tiles_wide": )" + kMax + R"(, "tiles_high": 4096, "tile": {"x": 40, "y": 48},
          "tile_e": {"x": 1, "y": 2}, "tile_w": {"x": 3, "y": 4})",
       R"(Block block/test: block_sprite "tiles_wide" gives 2147483647, outside 0 to 4096; using 0)",
       [](const BlockInfo& b) { EXPECT_EQ(b.sampleRects[0], sf::Rect<int>(40, 48, 0, 32768)); }},
      {R"("type": "BLOCK_TYPE_SNAKE", "tiles_wide": -3, "layers": {},
          "internal_decorations": {"x": 7, "y": )" + kMin + "}",
       R"(Block block/test: internal_decorations "y" gives -2147483648, outside 0 to 32767; using 0)",
       [](const BlockInfo& b) { EXPECT_EQ(b.sprite.snake.internalDecoration, (PaddedTile{7, 0, 0})); }},
      {R"("type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}, "has_decorators": true,
          "decorators": [{"x": 4, "y": 8}, {"dx": )" + kMax + R"(, "dy": 0}, {"x": -1, "dy": 1}])",
       R"(Block block/test: decorators "dx" gives 2147483651, outside 0 to 32767; using 4)",
       [](const BlockInfo& b) {
         ASSERT_EQ(b.decorators.size(), 3u);
         EXPECT_EQ(b.decorators[1].x, 4);
         EXPECT_EQ(b.decorators[2].x, 0);  // an absolute value that is refused reads as 0
         EXPECT_EQ(b.decorators[2].y, 9);
       }},
      {R"("type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}, "has_edge_decorators": true, "edge_decorators": {
          "tile_base_pos": {"x": 100, "y": )" + kMax + R"(},
          "tile_n": {"dx": )" + kMin + R"(, "dy": 5, "padding": -1}})",
       R"(Block block/test: edge_decorators.tile_n "dx" gives -2147483548, outside 0 to 32767; using 100)",
       [](const BlockInfo& b) {
         EXPECT_EQ(b.edgeDecorators[0].x, 100);
         EXPECT_EQ(b.edgeDecorators[0].y, 5);  // from the refused base, which reads as 0
         EXPECT_EQ(b.edgeDecorators[0].padding, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    LogCapture log;
    const BlockInfo b = Parse(SpriteName(c.keys));
    EXPECT_TRUE(log.contains(c.warning));
    c.check(b);
  }
}

}  // namespace
}  // namespace tq
