#pragma once
// What the AI controller's source files share and nobody else needs.

#include <cstddef>
#include <deque>
#include <vector>

#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aipath.h"

namespace tq {

// Path-cell records, reused: a taken record starts as the default cell.
struct AIController::PathCellPool {
  PathCell* take() {
    PathCell* cell = nullptr;
    if (!freed.empty()) {
      cell = freed.back();
      freed.pop_back();
    } else if (next < records.size()) {
      cell = &records[next++];
    } else {
      cell = &records.emplace_back();
      ++next;
    }
    *cell = PathCell();
    return cell;
  }
  void give(PathCell* cell) {
    if (cell != nullptr) freed.push_back(cell);
  }
  // Every record back; the storage is kept for the next build.
  void reset() {
    freed.clear();
    next = 0;
  }
  // Every record back and its storage freed.
  void release() {
    std::deque<PathCell>().swap(records);
    std::vector<PathCell*>().swap(freed);
    next = 0;
  }
  std::size_t inUse() const { return next - freed.size(); }

  std::deque<PathCell> records;  // stable addresses
  std::vector<PathCell*> freed;
  std::size_t next = 0;
};

// The grid cell of a world cell, and back.
inline sf::Vector2i GridCellOf(sf::Vector2i worldCell) { return worldCell + gPathGridOrigin; }
inline sf::Vector2i WorldCellOf(sf::Vector2i gridCell) { return gridCell - gPathGridOrigin; }
inline bool InPathGrid(int i, int j) { return i >= 0 && j >= 0 && i < kPathGridSize && j < kPathGridSize; }

}  // namespace tq
