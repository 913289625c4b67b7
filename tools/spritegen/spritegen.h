#pragma once
// The placeholder sprite generator: reads readable sprite manifests, draws
// simple pixel art for every frame (shapes and colours by kind), packs the
// frames into one sprite sheet and describes them as a sprite database.
//
// Manifest: a JSON object with "sprites" (an array of sprite entries) and an
// optional "defaults" object whose members every entry takes unless it gives
// its own. Entry members:
//   "name"    the sprite map's name, at most 63 characters ("sprite/wo/egg")
//   "kind"    block, item, creature, bodypart, wo, gui, particle, plant or
//             gib (a small piece of gore drawn in its key colours only)
//   "shape"   a drawing hint of the kind (see spritegen.cpp; the item
//             families in itemicons.h), optional; an item map without one
//             takes the family its name gives; a body part's "legs",
//             "torso" or "head" leaves the ends where it joins the next
//             piece open (no outline), to be overlapped by that piece
//   "colour"  "#rrggbb", optional (else a colour from the name: an item
//             map's material, or one made from the name's letters)
//   "size"    [width, height] in pixels, the frames' size
//   "origin"  [x, y], or "centre", "bottom" or "top" (default by kind)
//   "pivots"  up to four [x, y] points, the same in every frame
//   "modes"   array of {"name": four characters, "frames": 1..16 (1),
//             "fps": 0..255 (8), and optionally its own "size", "origin",
//             "pivots", "shape" and "colour"}
//   "default" the default animation's name (else the first mode)
//   "platforms" up to three [x, y, width, height] rectangles in pixels from
//             the origin (y down) that creatures can stand on
//   "sensor"  one [x, y, width, height] rectangle in pixels from the origin
//             (y down) whose touch the object notices (spikes, traps)
//   "collision" one [x, y, width, height] rectangle in pixels from the origin
//             (y down): the body a pointer or a blow finds, where it is not
//             the first frame's (a door drawn one cell high and stretched
//             over its height)
//   "keys"    up to 16 key colours ("#rrggbb" or "#rrggbbaa"): pixels of key
//             colour i take palette entry i of the renderable. A gib gives
//             four: flesh, lighter flesh, bone and bone highlight

#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include "tq/renderer/sprites/spritedb.h"

namespace tq::tools {

struct SpriteModeSpec {
  std::string name;
  int frames = 1;
  int fps = 8;
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  std::vector<std::pair<int, int>> pivots;
  // Drawing overrides of this mode (empty / unset: the sprite's own).
  std::string shape;
  bool hasColour = false;
  sf::Color colour;
};

struct SpriteSpec {
  std::string name;
  std::string kind;
  std::string shape;
  bool hasColour = false;
  sf::Color colour;
  std::string defaultMode;
  std::vector<SpriteModeSpec> modes;
  std::vector<SpriteDbRect> platforms;
  SpriteDbRect sensor;  // absent unless given
  SpriteDbRect collision;  // absent unless given
  std::vector<sf::Color> keys;  // the map's key colours, in palette order
};

// Appends the manifest's entries to out; false with a message naming the
// file and the entry for anything malformed or unknown.
bool ParseSpriteManifest(const std::string& text, const std::string& fileName, std::vector<SpriteSpec>& out,
                         std::string& error);

// The three colours a sprite is drawn with (base, dark, light).
struct SpritePalette {
  sf::Color base;
  sf::Color dark;
  sf::Color light;
};
SpritePalette PaletteFor(const SpriteSpec& spec);

class PixelCanvas;
// Draws frame `frame` of `mode` into a canvas of the mode's size.
void DrawSpriteFrame(const SpriteSpec& spec, const SpriteModeSpec& mode, int frame, PixelCanvas& canvas);

struct BuiltSprites {
  sf::Image sheet;
  SpriteDbFile database;
};

// Draws and packs every frame (rows of frames sorted by height, one clear
// pixel between frames) into a sheet `sheetWidth` pixels wide, and builds the
// database in the order of specs. False with a message when names repeat,
// the game's limits are broken or a frame is wider than the sheet.
bool BuildSprites(const std::vector<SpriteSpec>& specs, int sheetWidth, BuiltSprites& out, std::string& error);

}  // namespace tq::tools
