#include "tq/generator/framework/worldprint.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tq/common/log.h"
#include "tq/generator/framework/worldprint_objects.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// Colour bytes of the log's console colours.
constexpr std::uint8_t kBlack = 0x0E;
constexpr std::uint8_t kDarkBlue = 0x0F;
constexpr std::uint8_t kDarkGreen = 0x10;
constexpr std::uint8_t kDarkRed = 0x12;
constexpr std::uint8_t kDarkMagenta = 0x13;
constexpr std::uint8_t kDarkYellow = 0x14;
constexpr std::uint8_t kGrey = 0x15;
constexpr std::uint8_t kDarkGrey = 0x16;
constexpr std::uint8_t kBlue = 0x17;
constexpr std::uint8_t kGreen = 0x18;
constexpr std::uint8_t kRed = 0x1A;
constexpr std::uint8_t kYellow = 0x1C;
constexpr std::uint8_t kWhite = 0x1D;

constexpr Glyph kUnknownGlyph = MakeGlyph('?', kDarkMagenta);

struct NamedGlyph {
  const char* name;  // in the build's block lists
  char character;
  std::uint8_t colour;
};

constexpr NamedGlyph kForegroundGlyphs[] = {
    {"INDESTRUCTIUM", '#', kGrey},
    {"BLUESTONE_BIG_1", '#', kBlue},
    {"BLUESTONE_BRICK", '#', kBlue},
    {"BLUESTONE_BRICK_BIG", '#', kBlue},
    {"BLUESTONE_DECORATIVE", '#', kBlue},
    {"BLUESTONE_GOLD_DECORATIVE", '#', kBlue},
    {"GLASS", '#', kBlue},
    {"GRAYSTONE_DECORATIVE", '#', kDarkGrey},
    {"SNAKE_STONE", '#', kDarkGrey},
    {"HEARTH", '#', kRed},
    {"REDSTONE", '#', kDarkRed},
    {"REDSTONE_DECORATIVE", '#', kDarkRed},
    {"SNOW", '#', kWhite},
    {"WOOD_PLANKS", '#', kDarkYellow},
    {"WOOD_PLANKS_DECORATIVE", '#', kDarkYellow},
    {"WOOD_PLANKS_DECORATIVE_2", '#', kDarkYellow},
    {"GOLD_BLOCK", 'g', kYellow},
    {"GOLD_BLOCK_2", 'g', kYellow},
    {"GOLD_DECORATIVE", 'g', kYellow},
    {"GOLD_FLOOR", 'g', kYellow},
    {"GOLD_ROOF", 'g', kYellow},
    {"GRANITE", 'g', kGrey},
    {"GRAYSTONE", 'g', kDarkGrey},
    {"GRAYSTONE_ARCH", 'g', kDarkGrey},
    {"GOLD_ORE", 'G', kYellow},
    {"GRAYSTONE_BIG_1", 'G', kDarkGrey},
    {"GRAYSTONE_BIG_2", 'G', kDarkGrey},
    {"GRAYSTONE_BIG_3", 'G', kDarkGrey},
    {"GRAYSTONE_BIG_4", 'G', kDarkGrey},
    {"GRAYSTONE_FLOOR", '=', kDarkGrey},
    {"GRAYSTONE_FLOOR_EDGE", '=', kDarkGrey},
    {"GRAYSTONE_STEP", '=', kDarkGrey},
    {"REDSTONE_STEP", '=', kDarkRed},
    {"WOOD_BEAM", '=', kDarkYellow},
    {"LADDER", '-', kDarkYellow},
    {"LADDER_STONE", '-', kDarkYellow},
    {"PLATFORM", '-', kDarkYellow},
    {"MOSS_PLATFORM", '-', kGreen},
    {"PYRESLAB", '-', kDarkRed},
    {"SNAKE_STONE_PLATFORM", '-', kDarkGrey},
    {"STONE_FLOOR", '-', kDarkGrey},
    {"STONE_BLOCK_1", '*', kDarkGrey},
    {"STONE_BLOCK_2", '*', kDarkGrey},
    {"STONE_BLOCK_3", '*', kDarkGrey},
    {"STONE_BLOCK_4", '*', kDarkGrey},
    {"WOOD_LATTICE", '+', kDarkYellow},
    {"WOOD_RAILING", '+', kDarkYellow},
    {"SALT_ORE", 's', kYellow},
    {"SAND", 's', kYellow},
    {"SOIL", 's', kGrey},
    {"STONE_BRICK", 's', kDarkGrey},
    {"STONE_BRICK_BIG", 's', kDarkGrey},
    {"SILVER_ORE", 'S', kYellow},
    {"ROOTS", 'v', kGrey},
    {"ROOTS_END", 'v', kGrey},
    {"SNOW_GRASS", 'v', kGreen},
    {"VINE", 'v', kDarkGreen},
    {"LEAVES", 'o', kDarkGreen},
    {"MUDSTONE", 'o', kGrey},
    {"WEAVER_EGG", 'o', kRed},
    {"HUSK", 'O', kDarkGrey},
    {"WEAVER_EGG_BIG", 'O', kRed},
    {"CLAY", 'c', kDarkYellow},
    {"COAL", 'c', kYellow},
    {"COBWEB", 'X', kDarkGrey},
    {"VULCANITE", 'X', kDarkGrey},
    {"ICE_SOLID", 'I', kBlue},
    {"IRON_ORE", 'I', kYellow},
    {"ICE", 'i', kBlue},
    {"ICE_STALACTITE", 'V', kBlue},
    {"ICE_STALAGMITE", '^', kBlue},
    {"JADE_ORE", 'J', kYellow},
    {"HANGING_MOSS", 'w', kDarkGreen},
    {"LUMBER", '|', kDarkYellow},
    {"STALACTITE", '|', kGrey},
    {"MOSS", 'm', kGrey},
    {"STONE", 'r', kGrey},
    {"SNOW_COVER", '_', kWhite},
    {"STONE_W_LICHEN", '~', kDarkGreen},
    {"GRAYSTONE_SLOPE4_EAST", '\\', kDarkGrey},
};
static_assert(std::size(kForegroundGlyphs) == 80);

constexpr NamedGlyph kWallGlyphs[] = {
    {"BLUESTONE_DECORATIVE_2_WALL", ',', kDarkBlue},
    {"BLUESTONE_DECORATIVE_WALL", ',', kDarkBlue},
    {"BLUESTONE_WALL", '.', kDarkBlue},
    {"GOLD_WALL", '.', kDarkYellow},
    {"GOLD_WALL_DECORATIVE", ',', kDarkYellow},
    {"HIVE_EGG_WALL", 'o', kDarkBlue},
    {"HIVE_SPARSE_WALL", '.', kDarkBlue},
    {"HIVE_WALL", ',', kDarkBlue},
    {"REDSTONE_ALT2_WALL", '\'', kDarkRed},
    {"REDSTONE_ALT_WALL", ',', kDarkRed},
    {"REDSTONE_WALL", '.', kDarkRed},
    {"WOOD_HUT_WALL", '|', kDarkGrey},
    {"WOOD_HUT_ZIGZAG_WALL", '~', kDarkGrey},
    {"WOOD_WALL", '.', kDarkGrey},
};

// Glyphs by block id; 0 for an id without an entry.
std::vector<Glyph> GlyphsById(std::size_t ids, const NamedGlyph* begin, const NamedGlyph* end,
                              std::uint16_t (*findId)(const std::string&)) {
  std::vector<Glyph> glyphs(ids + 1, 0);
  for (const NamedGlyph* entry = begin; entry != end; ++entry) {
    const std::uint16_t id = findId(entry->name);
    if (id != 0) glyphs[id] = MakeGlyph(entry->character, entry->colour);
  }
  return glyphs;
}

Glyph ForegroundTableGlyph(std::uint16_t type) {
  static const std::vector<Glyph> glyphs =
      GlyphsById(ForegroundBlockNames().size(), std::begin(kForegroundGlyphs), std::end(kForegroundGlyphs),
                 &FindForegroundBlockId);
  return type < glyphs.size() ? glyphs[type] : 0;
}

Glyph WallGlyph(std::uint16_t type) {
  static const std::vector<Glyph> glyphs =
      GlyphsById(WallBlockNames().size(), std::begin(kWallGlyphs), std::end(kWallGlyphs), &FindWallBlockId);
  if (type == 0) return MakeGlyph('.', kBlack);
  const Glyph glyph = type < glyphs.size() ? glyphs[type] : 0;
  return glyph != 0 ? glyph : MakeGlyph('.', kDarkBlue);
}

Glyph BlockGlyph(const BlockData& cell) {
  if (cell.empty()) {
    if (cell.fluid) return MakeGlyph('~', cell.fluidKind == 2 ? kYellow : kBlue);
    return WallGlyph(cell.background.type);
  }
  const Block& block = cell.foreground;
  const Glyph glyph = ForegroundTableGlyph(ResolveSlopedBlock(block.type));
  if (glyph == 0) return kUnknownGlyph;
  if (!GetBlockInfo(block.type, true).isSloped()) return glyph;
  return MakeGlyph(block.flipH == block.flipV ? '/' : '\\', GlyphColour(glyph));
}

// The glyph of an object; a vertical door also reports how many cells it
// covers going up.
Glyph ObjectGlyph(const WorldObjectInfo& object, int& cells) {
  cells = 1;
  switch (object.kind) {
    case WorldObjectType::WorldObject:
      break;
    case WorldObjectType::Plant:
      switch (ClassifyPlant(static_cast<int>(object.plant.value))) {
        case PlantSpecies::Lunarbuds: return MakeGlyph('V', kGrey);
        case PlantSpecies::Bluecap: return MakeGlyph('V', kBlue);
        case PlantSpecies::Other: return MakeGlyph('V', kDarkGreen);
      }
      return MakeGlyph('V', kDarkGreen);
    default:
      return MakeGlyph('o', kYellow);
  }
  switch (FindNamedObject(object.type)) {
    case NamedObject::DoorOrSign: return MakeGlyph('>', kYellow);
    case NamedObject::GlowWyrm: return MakeGlyph('g', kBlue);
    case NamedObject::BluecapSide: return MakeGlyph('v', kBlue);
    case NamedObject::Stone: return MakeGlyph('.', kGrey);
    case NamedObject::Torch: return MakeGlyph('*', kYellow);
    default: break;  // the picture knows wall torches and spikes by their table entry
  }
  int doorSize = 1;
  switch (ClassifyByTable(object.type, doorSize)) {
    case TableObject::Unknown: return MakeGlyph('?', kYellow);
    case TableObject::WallAttached: return MakeGlyph('o', kDarkGreen);
    case TableObject::VerticalDoor: cells = doorSize; return MakeGlyph('|', kDarkYellow);
    case TableObject::Special: return MakeGlyph('$', kYellow);
    case TableObject::Plain: return MakeGlyph('+', kDarkYellow);
  }
  return MakeGlyph('?', kYellow);
}

bool IsBlankGlyph(Glyph glyph) { return GlyphCharacter(glyph) == ' ' || GlyphColour(glyph) == kBlack; }

void LogBlankLines(int& count) {
  if (count <= 0) return;
  TQ_LOG(INFO) << "<< " << count << " blank lines >>";
  count = 0;
}

}  // namespace

void PrintGlyphs(const Array2D<Glyph>& picture, const sf::IntRect& view) {
  const int width = picture.width();
  const int height = picture.height();
  if (width <= 0 || height <= 0) return;

  int topRow = height - 1;
  int bottomRow = 0;
  if (view.height > 0) {
    topRow = std::max(std::min(view.top, height - 1), 0);
    bottomRow = std::max(view.top - view.height, -1) + 1;
  }
  int firstColumn = 0;
  int endColumn = width;
  if (view.width > 0) {
    firstColumn = view.left > width - 1 ? width - 1 : std::max(view.left, 0);
    endColumn = std::min(view.left + view.width, width);
  }

  int blankRows = 0;
  std::string text;
  for (int y = topRow; y >= bottomRow; --y) {
    text.clear();
    bool blank = true;
    for (int x = firstColumn; x < endColumn; ++x) {
      const Glyph glyph = picture.at(x, y);
      text += static_cast<char>(GlyphColour(glyph));
      text += GlyphCharacter(glyph);
      if (!IsBlankGlyph(glyph)) blank = false;
    }
    if (blank) {
      ++blankRows;
      continue;
    }
    LogBlankLines(blankRows);
    TQ_LOG(INFO) << text << static_cast<char>(kGrey);
  }
  LogBlankLines(blankRows);
}

void DrawGlyphText(Array2D<Glyph>& picture, const std::string& text, int x, int y, bool centred, int pad) {
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  if (centred) x -= length / 2;
  for (int column = x - pad; column < x + length + pad; ++column) {
    if (picture.inBounds(column, y)) picture.at(column, y) = kBlankGlyph;
  }
  for (int k = 0; k < length; ++k) {
    if (picture.inBounds(x + k, y)) picture.at(x + k, y) = MakeGlyph(text[static_cast<std::size_t>(k)], kWhite);
  }
}

void DrawGlyphFrame(Array2D<Glyph>& picture, const sf::IntRect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const int lastColumn = rect.left + rect.width - 1;
  const int firstRow = rect.top - 1;
  const int lastRow = rect.top - rect.height;
  for (int y = firstRow; y >= lastRow; --y) {
    const bool edgeRow = y == firstRow || y == lastRow;
    for (int x = rect.left; x <= lastColumn; ++x) {
      const bool edgeColumn = x == rect.left || x == lastColumn;
      if (!picture.inBounds(x, y) || (!edgeRow && !edgeColumn)) continue;
      const char character = edgeRow && edgeColumn ? '+' : (edgeColumn ? '|' : '-');
      picture.at(x, y) = MakeGlyph(character, kDarkMagenta);
    }
  }
}

Array2D<Glyph> PrintWorldGlyphsWith(const Array2D<BlockData>& blocks, const std::vector<WorldObjectInfo>& objects,
                                    const std::function<bool(int x, int y, Glyph& glyph)>& cellGlyph) {
  const int width = blocks.width();
  const int height = blocks.height();
  Array2D<Glyph> picture(width, height, 0);
  Array2D<int> objectAt(width, height, -1);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const WorldObjectInfo& object = objects[i];
    if (objectAt.inBounds(object.x, object.y)) objectAt.at(object.x, object.y) = static_cast<int>(i);
  }

  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      Glyph glyph = kUnknownGlyph;
      const int index = objectAt.at(x, y);
      if (index != -1) {
        int cells = 1;
        glyph = ObjectGlyph(objects[static_cast<std::size_t>(index)], cells);
        // A door also covers the cells above its anchor, up to the top row.
        for (int k = 1; k < cells && y + k < height; ++k) picture.at(x, y + k) = glyph;
      } else if (!cellGlyph(x, y, glyph)) {
        glyph = BlockGlyph(blocks.at(x, y));
      }
      picture.at(x, y) = glyph;
    }
  }
  return picture;
}

}  // namespace tq
