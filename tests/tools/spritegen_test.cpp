// The placeholder sprite generator: manifests, drawing, packing and the
// database it describes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <iterator>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "common/pixelcanvas.h"
#include "spritegen/itemicons.h"
#include "spritegen/spritegen.h"
#include "tq/renderer/sprites/spritedb.h"

namespace tq::tools {
namespace {

std::vector<SpriteSpec> Parse(const std::string& text) {
  std::vector<SpriteSpec> specs;
  std::string error;
  EXPECT_TRUE(ParseSpriteManifest(text, "test.json", specs, error)) << error;
  return specs;
}

TEST(SpriteManifest, EntriesTakeTheDefaultsUnlessTheyGiveTheirOwn) {
  const auto specs = Parse(R"({
    "defaults": {"kind": "gui", "size": [8, 8], "modes": [{"name": "icon"}]},
    "sprites": [
      {"name": "sprite/gui/a"},
      {"name": "sprite/wo/b", "kind": "wo", "size": [16, 24], "pivots": [[1, 2]],
       "modes": [{"name": "wrld", "frames": 4, "fps": 12}, {"name": "open", "size": [8, 8], "origin": [0, 0]}],
       "default": "open"}
    ]})");
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].kind, "gui");
  ASSERT_EQ(specs[0].modes.size(), 1u);
  EXPECT_EQ(specs[0].modes[0].width, 8);
  EXPECT_EQ(specs[0].modes[0].originX, 4);  // gui icons: centred
  EXPECT_EQ(specs[0].modes[0].originY, 4);

  const SpriteSpec& b = specs[1];
  EXPECT_EQ(b.kind, "wo");
  EXPECT_EQ(b.defaultMode, "open");
  ASSERT_EQ(b.modes.size(), 2u);
  EXPECT_EQ(b.modes[0].frames, 4);
  EXPECT_EQ(b.modes[0].fps, 12);
  EXPECT_EQ(b.modes[0].originX, 8);  // world objects stand on their bottom centre
  EXPECT_EQ(b.modes[0].originY, 23);
  EXPECT_EQ(b.modes[1].width, 8);
  EXPECT_EQ(b.modes[1].originX, 0);
  ASSERT_EQ(b.modes[1].pivots.size(), 1u);
  EXPECT_EQ(b.modes[1].pivots[0], std::make_pair(1, 2));
}

TEST(SpriteManifest, MalformedEntriesAreRejectedWithTheirName) {
  const std::string good = R"("name": "sprite/x", "kind": "item", "size": [8, 8])";
  const struct {
    std::string entry;
    std::string expected;
  } cases[] = {
      {R"({"name": "sprite/x", "kind": "item", "size": [8, 8], "modes": [{"name": "ic"}]})", "four characters"},
      {"{" + good + R"(, "modes": [{"name": "icon", "frames": 17}]})", "\"frames\" must be 1 to 16"},
      {"{" + good + R"(, "modes": [{"name": "icon"}, {"name": "icon"}]})", "given twice"},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "colour": "red"})", "\"colour\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "default": "wrld"})", "not one of its modes"},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "sise": [1, 1]})", "unknown member \"sise\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "pivots": [[0,0],[0,0],[0,0],[0,0],[0,0]]})", "\"pivots\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "platforms": [[0,0,1,1],[0,0,1,1],[0,0,1,1],[0,0,1,1]]})",
       "\"platforms\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "platforms": [[0, 0, 8, 0]]})", "non-zero size"},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "platforms": [[0, 0, 8]]})", "\"platforms\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "sensor": [[0, 0, 8, 8]]})", "\"sensor\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "sensor": [0, 0, 0, 8]})", "\"sensor\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "collision": [0, 0, 8]})", "\"collision\""},
      {R"({"name": "sprite/x", "kind": "monster", "size": [8, 8], "modes": [{"name": "icon"}]})", "unknown kind"},
      {R"({"name": "sprite/x", "kind": "item", "modes": [{"name": "icon"}]})", "\"size\""},
      {R"({"name": "sprite/x", "kind": "item", "size": [8, 8], "modes": []})", "\"modes\""},
      {R"({"name": ")" + std::string(64, 'n') + R"(", "kind": "item", "size": [8, 8], "modes": [{"name": "icon"}]})",
       "1 to 63 characters"},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "keys": ["#101010", 7]})", "\"keys\""},
      {"{" + good + R"(, "modes": [{"name": "icon"}], "keys": [)" + [] {
         std::string keys = "\"#101010\"";
         for (int i = 0; i < 16; ++i) keys += ", \"#101010\"";
         return keys;
       }() + "]}",
       "\"keys\""},
      {R"({"name": "sprite/gib/x", "kind": "gib", "size": [4, 4], "modes": [{"name": "wrld"}],
          "keys": ["#77212e", "#832433", "#ddd2b4"]})",
       "a gib needs four"},
  };
  for (const auto& c : cases) {
    std::vector<SpriteSpec> specs;
    std::string error;
    EXPECT_FALSE(ParseSpriteManifest(R"({"sprites": [)" + c.entry + "]}", "test.json", specs, error)) << c.entry;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("test.json: sprite 1"), std::string::npos) << error;
  }
  std::vector<SpriteSpec> specs;
  std::string error;
  EXPECT_FALSE(ParseSpriteManifest("{\"sprites\": [}", "broken.json", specs, error));
  EXPECT_NE(error.find("broken.json"), std::string::npos);
}

TEST(SpriteBuild, FramesArePackedApartInsideTheSheetAndDescribedInOrder) {
  const auto specs = Parse(R"({"sprites": [
      {"name": "sprite/particle/fx", "kind": "particle", "size": [8, 8],
       "modes": [{"name": "fire", "frames": 4}, {"name": "bubl", "frames": 3, "shape": "ring"}]},
      {"name": "sprite/wo/door", "kind": "wo", "shape": "door", "size": [8, 32], "modes": [{"name": "wrld"}],
       "platforms": [[-4, -31, 8, 2], [-4, -12, 8, 1]], "sensor": [-4, -8, 8, 9], "collision": [-4, -31, 8, 32]},
      {"name": "sprite/gui/icon", "kind": "gui", "size": [8, 8], "modes": [{"name": "icon"}], "pivots": [[2, 3]]},
      {"name": "sprite/creature/slime", "kind": "creature", "size": [16, 12],
       "modes": [{"name": "walk", "frames": 2}]}
    ]})");
  BuiltSprites built;
  std::string error;
  ASSERT_TRUE(BuildSprites(specs, 40, built, error)) << error;

  const auto& maps = built.database.maps;
  ASSERT_EQ(maps.size(), 4u);
  EXPECT_EQ(maps[0].header.nameText(), "sprite/particle/fx");
  EXPECT_EQ(maps[3].header.nameText(), "sprite/creature/slime");
  ASSERT_EQ(maps[0].modes.size(), 2u);
  EXPECT_EQ(maps[0].modes[0].header.name, FourCC("fire"));
  EXPECT_EQ(maps[0].modes[0].frames.size(), 4u);
  EXPECT_EQ(maps[0].modes[1].frames.size(), 3u);
  EXPECT_EQ(maps[1].header.platformRects[0], (SpriteDbRect{-4, -31, 8, 2}));
  EXPECT_EQ(maps[1].header.platformRects[1], (SpriteDbRect{-4, -12, 8, 1}));
  EXPECT_FALSE(maps[1].header.platformRects[2].present());
  EXPECT_FALSE(maps[0].header.platformRects[0].present());
  EXPECT_EQ(maps[1].header.sensorRect, (SpriteDbRect{-4, -8, 8, 9}));
  EXPECT_FALSE(maps[0].header.sensorRect.present());
  EXPECT_EQ(maps[1].header.colRect, (SpriteDbRect{-4, -31, 8, 32}));
  EXPECT_FALSE(maps[0].header.colRect.present());
  EXPECT_EQ(maps[2].modes[0].header.pivotCount, 1);
  EXPECT_EQ(maps[2].modes[0].frames[0].header.pivots[0], 2);
  EXPECT_EQ(maps[2].modes[0].frames[0].header.pivots[1], 3);

  // Every frame lies inside the sheet, no two frames touch, and each shows
  // something.
  const sf::Vector2u size = built.sheet.getSize();
  EXPECT_EQ(size.x, 40u);
  EXPECT_EQ(size.y % 8, 0u);
  std::vector<SpriteDbFrameHeader> frames;
  for (const auto& map : maps)
    for (const auto& mode : map.modes)
      for (const auto& frame : mode.frames) frames.push_back(frame.header);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    ASSERT_GE(f.left, 1);
    ASSERT_GE(f.top, 1);
    ASSERT_LT(f.left + f.width, static_cast<int>(size.x));
    ASSERT_LT(f.top + f.height, static_cast<int>(size.y));
    bool drawn = false;
    for (int y = f.top; y < f.top + f.height; ++y)
      for (int x = f.left; x < f.left + f.width; ++x)
        drawn |= built.sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a != 0;
    EXPECT_TRUE(drawn) << "frame " << i;
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      const auto& g = frames[j];
      const bool apart = f.left + f.width + 1 <= g.left || g.left + g.width + 1 <= f.left ||
                         f.top + f.height + 1 <= g.top || g.top + g.height + 1 <= f.top;
      EXPECT_TRUE(apart) << "frames " << i << " and " << j;
    }
  }

  // No drawn pixel is the colour that loading turns transparent.
  for (unsigned y = 0; y < size.y; ++y)
    for (unsigned x = 0; x < size.x; ++x) ASSERT_NE(built.sheet.getPixel(x, y), sf::Color(255, 0, 255, 255));

  // The database survives the game's writer and reader unchanged.
  std::string bytes;
  ASSERT_TRUE(WriteSpriteDatabase(built.database, bytes, &error)) << error;
  SpriteDbFile back;
  ASSERT_TRUE(ReadSpriteDatabase(bytes, back));
  EXPECT_EQ(back, built.database);
}

TEST(SpriteBuild, RepeatedNamesAndOversizedFramesFail) {
  BuiltSprites built;
  std::string error;
  auto twice = Parse(R"({"sprites": [
      {"name": "sprite/a", "kind": "item", "size": [8, 8], "modes": [{"name": "icon"}]},
      {"name": "sprite/a", "kind": "item", "size": [8, 8], "modes": [{"name": "held"}]}]})");
  EXPECT_FALSE(BuildSprites(twice, 64, built, error));
  EXPECT_NE(error.find("sprite/a is given twice"), std::string::npos) << error;

  auto wide = Parse(R"({"sprites": [{"name": "sprite/a", "kind": "item", "size": [64, 8], "modes": [{"name": "icon"}]}]})");
  EXPECT_FALSE(BuildSprites(wide, 64, built, error));
  EXPECT_NE(error.find("wider than the sheet"), std::string::npos) << error;
}

// A gib's palette entries 0 to 3 recolour it (the victim's blood, and bone
// or none): the map carries the four keys and nothing else, and every pixel
// of every shape, down to the smallest, is one of them, bone where it has one.
TEST(SpriteBuild, GibsAreDrawnInTheirKeyColoursAloneAndCarryThem) {
  const auto specs = Parse(R"({
    "defaults": {"kind": "gib", "keys": ["#77212e", "#832433", "#ddd2b4", "#f2ecd8"], "modes": [{"name": "wrld"}]},
    "sprites": [
      {"name": "sprite/gib/a", "size": [3, 3]}, {"name": "sprite/gib/b", "size": [5, 4]},
      {"name": "sprite/gib/c", "size": [7, 3], "shape": "limb"}, {"name": "sprite/gib/d", "size": [8, 4], "shape": "limb"},
      {"name": "sprite/gib/e", "size": [4, 4], "shape": "organ"}, {"name": "sprite/gib/f", "size": [6, 5], "shape": "organ"},
      {"name": "sprite/gib/g", "size": [4, 3], "shape": "meat"}, {"name": "sprite/gib/h", "size": [7, 5], "shape": "meat"}
    ]})");
  BuiltSprites built;
  std::string error;
  ASSERT_TRUE(BuildSprites(specs, 64, built, error)) << error;
  const std::uint32_t keys[] = {0x77212EFFu, 0x832433FFu, 0xDDD2B4FFu, 0xF2ECD8FFu};
  for (const auto& map : built.database.maps) {
    SCOPED_TRACE(std::string(map.header.nameText()));
    for (int k = 0; k < spritedb::kKeyColours; ++k) {
      EXPECT_EQ(map.header.keyColours[k], k < 4 ? keys[k] : spritedb::kEmptyColour) << k;
    }
    const auto& f = map.modes[0].frames[0].header;
    int counts[4] = {};
    for (int y = f.top; y < f.top + f.height; ++y)
      for (int x = f.left; x < f.left + f.width; ++x) {
        const sf::Color c = built.sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (c.a == 0) continue;
        const std::uint32_t* key = std::find(std::begin(keys), std::end(keys), c.toInteger());
        ASSERT_NE(key, std::end(keys)) << "pixel " << x - f.left << "," << y - f.top;
        ++counts[key - keys];
      }
    EXPECT_GT(counts[0] + counts[1], 0);
    const bool organ = map.header.nameText() == "sprite/gib/e" || map.header.nameText() == "sprite/gib/f";
    EXPECT_EQ(counts[2] > 0, !organ);
  }
  // Other kinds keep no keys.
  const auto plain = Parse(R"({"sprites": [{"name": "sprite/item/gem", "kind": "item", "size": [8, 8], "modes": [{"name": "icon"}]}]})");
  ASSERT_TRUE(BuildSprites(plain, 64, built, error));
  EXPECT_EQ(built.database.maps[0].header.keyColours[0], spritedb::kEmptyColour);
}

// A chest's box is its frame: the picture reaches the frame's every edge,
// so what a player sees is what stops them (one drawn a cell short of its
// box stood on air).
TEST(SpriteBuild, AChestFillsItsFrame) {
  const auto specs = Parse(R"({"sprites": [
      {"name": "sprite/wo/chest_a", "kind": "wo", "shape": "chest", "size": [16, 16], "modes": [{"name": "wrld"}]},
      {"name": "sprite/wo/chest_b", "kind": "wo", "shape": "chest", "size": [24, 16], "modes": [{"name": "wrld"}]}]})");
  BuiltSprites built;
  std::string error;
  ASSERT_TRUE(BuildSprites(specs, 64, built, error)) << error;
  for (const auto& map : built.database.maps) {
    SCOPED_TRACE(std::string(map.header.nameText()));
    const auto& f = map.modes[0].frames[0].header;
    for (int y = f.top; y < f.top + f.height; ++y) {
      for (int x = f.left; x < f.left + f.width; ++x) {
        EXPECT_GT(built.sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a, 0)
            << "pixel " << x - f.left << "," << y - f.top;
      }
    }
  }
}

TEST(SpriteBuild, TheSameManifestDrawsTheSameSheet) {
  const auto specs = Parse(R"({"sprites": [
      {"name": "sprite/wo/plant_fern", "kind": "plant", "size": [8, 16], "modes": [{"name": "wrld", "frames": 2}]},
      {"name": "sprite/item/gem", "kind": "item", "size": [8, 8], "modes": [{"name": "icon"}]}]})");
  BuiltSprites a, b;
  std::string error;
  ASSERT_TRUE(BuildSprites(specs, 64, a, error));
  ASSERT_TRUE(BuildSprites(specs, 64, b, error));
  ASSERT_EQ(a.sheet.getSize(), b.sheet.getSize());
  const std::size_t bytes = static_cast<std::size_t>(a.sheet.getSize().x) * a.sheet.getSize().y * 4;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.sheet.getPixelsPtr()), bytes),
            std::string(reinterpret_cast<const char*>(b.sheet.getPixelsPtr()), bytes));
}

// The item grid's overlays, the empty merchant slot and the recipe lists'
// tools over a crafter: each shape keeps the icon's clear edge where it has
// no outline and looks like no other.
TEST(SpriteBuild, TheWidgetIconShapesAreDistinctPictures) {
  const auto specs = Parse(R"({"defaults": {"kind": "gui", "size": [8, 8], "modes": [{"name": "icon"}]},
      "sprites": [{"name": "sprite/gui/it_broken", "shape": "crack", "colour": "#e86a3c"},
                  {"name": "sprite/gui/it_locked", "shape": "padlock", "colour": "#e0b040"},
                  {"name": "sprite/gui/empty_merchant_slot", "shape": "empty", "colour": "#8a92a4"},
                  {"name": "sprite/gui/plain", "shape": "circle", "colour": "#8a92a4"},
                  {"name": "sprite/gui/i_craft_build", "shape": "hammer", "colour": "#a07040"},
                  {"name": "sprite/gui/i_craft", "shape": "pick", "colour": "#a07040"}]})");
  ASSERT_EQ(specs.size(), 6u);
  std::vector<std::vector<sf::Color>> pictures;
  for (const SpriteSpec& spec : specs) {
    PixelCanvas canvas(8, 8);
    DrawSpriteFrame(spec, spec.modes[0], 0, canvas);
    std::vector<sf::Color> pixels;
    int drawn = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        pixels.push_back(canvas.get(x, y));
        drawn += canvas.get(x, y).a > 0;
      }
    }
    EXPECT_GE(drawn, 12) << spec.name;
    EXPECT_LT(drawn, 64) << spec.name;  // the item or the slot shows through
    for (const auto& other : pictures) EXPECT_NE(pixels, other) << spec.name;
    pictures.push_back(pixels);
  }
  // The padlock's keyhole is dark on its body; the empty slot's ring is open
  // in the middle but for its slash.
  PixelCanvas lock(8, 8);
  DrawSpriteFrame(specs[1], specs[1].modes[0], 0, lock);
  EXPECT_LT(lock.get(3, 5).r, lock.get(2, 6).r);
  PixelCanvas empty(8, 8);
  DrawSpriteFrame(specs[2], specs[2].modes[0], 0, empty);
  EXPECT_EQ(empty.get(2, 2).a, 0);
  EXPECT_GT(empty.get(4, 3).a, 0);
}

// Wall growths (mushrooms, side plants) hang on the back wall in the dark and
// under water: drawn as a plain filled circle they read as flat orbs floating
// in the air. Each shows the parts it is made of: an outline, shading, and
// more than its base colour and one glint.
TEST(SpriteBuild, WallGrowthsAreDrawnAsWhatTheyAreNotAsFlatDiscs) {
  std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/content/sprites/wo.json");
  ASSERT_TRUE(file) << "no world-object sprite manifest";
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<SpriteSpec> specs = Parse(text.str());
  const std::set<std::string> growths = {"sprite/wo/moss_wall_mushrooms", "sprite/wo/moss_wall_edge_mushrooms_top",
                                         "sprite/wo/moss_wall_edge_mushrooms_left",
                                         "sprite/wo/moss_wall_edge_mushrooms_right", "sprite/wo/plant_bluecap_side",
                                         "sprite/wo/plant_cave_side"};
  int seen = 0;
  for (const SpriteSpec& spec : specs) {
    if (growths.count(spec.name) == 0) continue;
    SCOPED_TRACE(spec.name);
    ++seen;
    ASSERT_FALSE(spec.modes.empty());
    const SpriteModeSpec& mode = spec.modes[0];
    ASSERT_GT(mode.width, 0);
    ASSERT_GT(mode.height, 0);
    PixelCanvas canvas(mode.width, mode.height);
    DrawSpriteFrame(spec, mode, 0, canvas);
    const SpritePalette pal = PaletteFor(spec);
    int drawn = 0, base = 0, dark = 0;  // opaque, of the base colour, near black
    std::set<std::uint32_t> colours;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        const sf::Color p = canvas.get(x, y);
        if (p.a == 0) continue;
        ++drawn;
        colours.insert(p.toInteger());
        base += p == pal.base;
        dark += p.r + p.g + p.b < 120;
      }
    }
    EXPECT_GE(colours.size(), 4u) << "one flat colour and a glint";
    EXPECT_GE(dark, 4) << "no outline";
    EXPECT_LT(base, drawn * 2 / 3) << "mostly the one base colour";
  }
  EXPECT_EQ(seen, static_cast<int>(growths.size()));
}

// Which pixels of an 8 x 8 item picture are drawn.
std::string ItemPictureSilhouette(const PixelCanvas& canvas) {
  std::string mask;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) mask += canvas.get(x, y).a > 0 ? '#' : '.';
  return mask;
}

TEST(ItemPictures, EveryFamilyHasASilhouetteOfItsOwn) {
  const std::vector<std::string> shapes = ItemFamilyShapes();
  EXPECT_GE(shapes.size(), 40u);
  std::map<std::string, std::string> seen;
  for (const std::string& shape : shapes) {
    PixelCanvas canvas(8, 8);
    DrawItemFamily(shape, sf::Color(200, 40, 40), sf::Color(110, 20, 20), sf::Color(255, 80, 80), canvas);
    const std::string mask = ItemPictureSilhouette(canvas);
    EXPECT_NE(mask.find('#'), std::string::npos) << shape;
    const auto [it, added] = seen.emplace(mask, shape);
    EXPECT_TRUE(added) << shape << " draws the outline of " << it->second;
    // Stretched to a held or worn size it still draws.
    PixelCanvas small(5, 3);
    DrawItemFamily(shape, sf::Color(200, 40, 40), sf::Color(110, 20, 20), sf::Color(255, 80, 80), small);
    EXPECT_NE(ItemPictureSilhouette(small).find('#'), std::string::npos) << shape;
  }
}

TEST(ItemPictures, AnItemsKeyNamesItsFamilyAndItsMaterial) {
  const struct {
    const char* map;
    const char* shape;
    std::optional<sf::Color> colour;
  } cases[] = {
      {"sprite/item/iron_ingot", "ingot", sf::Color(142, 146, 156)},
      {"sprite/item/gold_ingot", "ingot", sf::Color(232, 192, 64)},
      {"sprite/item/silver_raw", "ore", sf::Color(220, 220, 232)},
      {"sprite/item/coal", "ore", sf::Color(42, 42, 48)},
      {"sprite/item/fruit_red", "fruit", sf::Color(208, 48, 48)},
      {"sprite/item/coin", "coin", sf::Color(232, 192, 64)},   // a coin is golden
      {"sprite/item/pickaxe", "pick", sf::Color(142, 146, 156)},  // with an iron head
      {"sprite/item/golden_shovel", "shovel", sf::Color(232, 192, 64)},
      {"sprite/item/skull_mask", "mask", sf::Color(232, 224, 200)},   // not a skull
      {"sprite/item/fish_staff", "staff", std::nullopt},               // not a fish
      {"sprite/item/outlaws_hat", "hat", std::nullopt},                // the outlaw's coat is a robe
      {"sprite/item/armour_outlaw", "robe", std::nullopt},
      {"sprite/item/jagged_hatchet", "axe", sf::Color(142, 146, 156)},
      {"sprite/item/small_wicker_basket", "container", sf::Color(160, 112, 64)},
      {"sprite/item/wicker_basket", "hat", sf::Color(160, 112, 64)},   // the one worn on the head
      {"sprite/item/armour_light_rags_yellow", "rags", sf::Color(232, 208, 64)},
      {"sprite/item/key_bone", "key", sf::Color(232, 224, 200)},
      {"sprite/item/net", "net", sf::Color(200, 196, 170)},
      {"sprite/item/bascinet", "helmet", sf::Color(142, 146, 156)},
      // Each crafting station is a picture of its own.
      {"sprite/item/workbench", "workbench", sf::Color(160, 112, 64)},
      {"sprite/item/toolbench", "toolbench", sf::Color(160, 112, 64)},
      {"sprite/item/toolbox", "toolbox", sf::Color(196, 52, 40)},
      {"sprite/item/forge_iron", "forge", sf::Color(142, 146, 156)},
      {"sprite/item/bloomery", "bloomery", sf::Color(172, 96, 60)},
      {"sprite/item/cauldron", "cauldron", sf::Color(64, 64, 76)},
      {"sprite/item/qurial", "", std::nullopt},                        // its manifest says
      {"sprite/armour/iron/chest", "", std::nullopt},                  // not an item map
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    EXPECT_EQ(ItemShapeForName(c.map), c.shape);
    sf::Color colour;
    EXPECT_EQ(ItemMaterialColourForName(c.map, colour), c.colour.has_value());
    if (c.colour) EXPECT_EQ(colour, *c.colour);
  }
}

TEST(ItemPictures, TheManifestsShapeAndColourHoldAndWornPicturesStayPlain) {
  const auto specs = Parse(R"({"defaults": {"kind": "item", "size": [8, 8]}, "sprites": [
      {"name": "sprite/item/iron_ingot", "modes": [{"name": "icon"}, {"name": "frnt"}]},
      {"name": "sprite/item/gold_ingot", "shape": "coin", "colour": "#30c030", "modes": [{"name": "icon"}]}]})");
  ASSERT_EQ(specs.size(), 2u);
  auto draw = [](const SpriteSpec& spec, std::size_t mode) {
    PixelCanvas canvas(8, 8);
    DrawSpriteFrame(spec, spec.modes[mode], 0, canvas);
    return canvas;
  };
  auto family = [](const char* shape, sf::Color base) {
    PixelCanvas canvas(8, 8);
    const SpritePalette pal = PaletteFor(SpriteSpec{"x", "item", "", true, base});
    DrawItemFamily(shape, pal.base, pal.dark, pal.light, canvas);
    return canvas;
  };
  const PixelCanvas ingot = draw(specs[0], 0);
  EXPECT_EQ(ItemPictureSilhouette(ingot), ItemPictureSilhouette(family("ingot", sf::Color(142, 146, 156))));
  EXPECT_EQ(ingot.get(3, 4), sf::Color(142, 146, 156));
  EXPECT_NE(ItemPictureSilhouette(draw(specs[0], 1)), ItemPictureSilhouette(ingot));
  const PixelCanvas coin = draw(specs[1], 0);
  EXPECT_EQ(ItemPictureSilhouette(coin), ItemPictureSilhouette(family("coin", sf::Color(48, 192, 48))));
  EXPECT_EQ(coin.get(3, 4), sf::Color(48, 192, 48));
}

// The moon machine holds the three moonstones side by side: each is told by
// its colour, in a hue band (twelve of 30 degrees, red centred on 0) of its
// own and at least a band's width from the others.
TEST(ItemPictures, TheThreeMoonstonesAreOfThreeHues) {
  auto hue = [](sf::Color c) {
    const double r = c.r, g = c.g, b = c.b;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 1.0) return 0.0;
    double h = hi == r ? 60.0 * (g - b) / (hi - lo) : hi == g ? 120.0 + 60.0 * (b - r) / (hi - lo)
                                                              : 240.0 + 60.0 * (r - g) / (hi - lo);
    return h < 0.0 ? h + 360.0 : h;
  };
  std::vector<double> hues;
  std::set<int> bands;
  for (const char* stone : {"sprite/item/moonstone_pale", "sprite/item/moonstone_mesa", "sprite/item/moonstone_pyre"}) {
    EXPECT_EQ(ItemShapeForName(stone), "moonstone") << stone;
    sf::Color colour;
    ASSERT_TRUE(ItemMaterialColourForName(stone, colour)) << stone;
    hues.push_back(hue(colour));
    EXPECT_TRUE(bands.insert(static_cast<int>((hues.back() + 15.0) / 30.0) % 12).second)
        << stone << " shares a hue band (hue " << hues.back() << ")";
  }
  for (std::size_t i = 0; i < hues.size(); ++i) {
    for (std::size_t j = i + 1; j < hues.size(); ++j) {
      const double d = std::abs(hues[i] - hues[j]);
      EXPECT_GE(std::min(d, 360.0 - d), 30.0) << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace tq::tools
