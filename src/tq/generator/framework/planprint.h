#pragma once
// Text pictures of a generator's plan grids in the log, one message per grid
// row, top row first (rows are y-up), for the generators' debug dumps.
// Neither form changes anything or draws from a random source.

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

// Over a terrain grid and the plan grid beside it (normally of the same
// size; a cell it does not reach reads as its out-of-range cell). The
// printer writes a cell's text and returns true, or returns false for the
// fallback: "." for a terrain cell whose first flag is clear, "@" otherwise.
// An empty printer throws std::bad_function_call at the first cell.
template <typename PlanCell>
void PrintPlan(
    const Array2D<TerrainCell>& terrain, const Array2D<PlanCell>& plan,
    const std::type_identity_t<std::function<bool(const TerrainCell&, const PlanCell&, std::ostream&)>>& printer) {
  TQ_LOG(INFO) << "-- PLAN --\n";
  for (int y = terrain.height() - 1; y >= 0; --y) {
    std::ostringstream line;
    for (int x = 0; x < terrain.width(); ++x) {
      const TerrainCell& cell = terrain.at(x, y);
      if (!printer(cell, plan.at(x, y), line)) line << (cell.flag1 ? "@" : ".");
    }
    TQ_LOG(INFO) << line.str();
  }
}

// Over one grid: the printer sets a glyph and returns true, or returns false
// for colour 15 and ".". Each cell adds its colour byte and its character.
template <typename Cell>
void PrintPlan(const Array2D<Cell>& grid,
               const std::type_identity_t<std::function<bool(const sf::Vector2<int>&, const Cell&, Glyph&)>>& printer) {
  TQ_LOG(INFO) << "-- PLAN --\n";
  for (int y = grid.height() - 1; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < grid.width(); ++x) {
      Glyph glyph = 0;
      if (printer(sf::Vector2<int>(x, y), grid.at(x, y), glyph)) {
        line += static_cast<char>(GlyphColour(glyph));
        line += GlyphCharacter(glyph);
      } else {
        line += '\x0F';
        line += '.';
      }
    }
    TQ_LOG(INFO) << line;
  }
}

}  // namespace tq
