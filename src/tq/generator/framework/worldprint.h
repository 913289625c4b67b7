#pragma once
// Debugging views of a generated region: the glyph picture (one coloured
// character per block cell, printed to the log) and the HTML dump. Neither
// changes the region and neither draws from a random source.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

struct Region;

// One picture cell: character * 256 + colour byte (a console colour code
// from 14 to 29).
using Glyph = std::uint16_t;

constexpr Glyph MakeGlyph(char character, std::uint8_t colour) {
  return static_cast<Glyph>(static_cast<std::uint8_t>(character) * 256u + colour);
}
constexpr char GlyphCharacter(Glyph glyph) { return static_cast<char>(glyph >> 8); }
constexpr std::uint8_t GlyphColour(Glyph glyph) { return static_cast<std::uint8_t>(glyph & 0xFFu); }

constexpr Glyph kBlankGlyph = 0x200E;  // a space in black

// A text a generator attaches to a cell for the HTML dump; laid out to the
// right of (x, y), one character per cell.
struct DebugLabel {
  int x = 0;
  int y = 0;
  std::string colour = "#ffffff";
  std::string text;
};

// Writes the picture's rows to the log, top row first. A view width or height
// of 0 or less means all columns or all rows.
void PrintGlyphs(const Array2D<Glyph>& picture, const sf::IntRect& view = sf::IntRect());
void DrawGlyphText(Array2D<Glyph>& picture, const std::string& text, int x, int y, bool centred, int pad);
void DrawGlyphFrame(Array2D<Glyph>& picture, const sf::IntRect& rect);

// The generators' common picture builder. objects holds layers 0..3 in order.
// The callback must not be empty; returning true keeps the glyph it wrote.
template <typename UserBlock>
using GlyphCallback =
    std::function<bool(const sf::Vector2<int>& position, BlockData& cell, UserBlock& user, bool& flag, Glyph& glyph)>;

// Non-template worker: cellGlyph is asked for every cell without an object.
Array2D<Glyph> PrintWorldGlyphsWith(const Array2D<BlockData>& blocks, const std::vector<WorldObjectInfo>& objects,
                                    const std::function<bool(int x, int y, Glyph& glyph)>& cellGlyph);

// The user-block type comes from the grid, so that a lambda can be passed.
template <typename UserBlock>
Array2D<Glyph> PrintWorldGlyphs(Array2D<BlockData>& blocks, Array2D<UserBlock>& userBlocks,
                                const std::vector<WorldObjectInfo>& objects,
                                const std::type_identity_t<GlyphCallback<UserBlock>>& callback) {
  return PrintWorldGlyphsWith(blocks, objects, [&](int x, int y, Glyph& glyph) {
    bool flag = false;
    return callback(sf::Vector2<int>(x, y), blocks.at(x, y), userBlocks.at(x, y), flag, glyph);
  });
}

// (HTML colour, HTML glyph text) of an object in the HTML dump.
std::pair<std::string, std::string> WorldObjectHtmlGlyph(const WorldObjectInfo& object);

// Writes the region as an HTML table to a uniquely named file in the user
// folder's debug folder, and the same page to world.html there. view is the
// region rectangle in grid cells ({left, top, width, height}, top the largest
// row). Failures to write are logged as warnings.
void WriteWorldHtml(const sf::IntRect& view, const Region& region, const Array2D<BlockData>& blocks,
                    const std::vector<WorldObjectInfo>& objects, const std::vector<DebugLabel>& labels);

}  // namespace tq
