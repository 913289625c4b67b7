#pragma once
// A two-dimensional grid of cells for world generation. Cell (x, y) lies at
// x + y * width (row 0 is the bottom row). Every access outside the grid lands
// on one spare element, the out-of-range element, instead of failing, so
// generators can read the neighbours of border cells and draw shapes across
// the edge without bounds checks of their own. A value written out of range
// stays there until the next resize or reset; test inBounds to tell the spare
// element from a real cell.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/data/archive.h"
#include "tq/common/debugallocations.h"
#include "tq/common/loglite.h"

namespace tq {

template <typename T>
class Array2D {
 public:
  Array2D() = default;

  Array2D(int width, int height, const T& value) {
    if (!sizeIsValid("Creating Array2D", width, height)) return;
    mData.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), value);
    mWidth = width;
    mHeight = height;
  }

  T& at(int x, int y) { return inBounds(x, y) ? mData[index(x, y)] : mOutside; }
  const T& at(int x, int y) const { return inBounds(x, y) ? mData[index(x, y)] : mOutside; }
  T& at(sf::Vector2<int> position) { return at(position.x, position.y); }
  const T& at(sf::Vector2<int> position) const { return at(position.x, position.y); }

  bool inBounds(int x, int y) const { return x >= 0 && x < mWidth && y >= 0 && y < mHeight; }

  int width() const { return mWidth; }
  int height() const { return mHeight; }

  // Sets the size and every cell, old and new, to fill; the out-of-range
  // element goes back to T(). May throw std::bad_alloc, leaving the grid as
  // it was.
  void resize(int width, int height, const T& fill) {
    if (!sizeIsValid("Resizing Array2D", width, height)) return;
    if (gDebugAllocations) {
      // the product is taken in 32 bits on purpose: the report's figure
      const std::uint32_t bytes = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) *
                                  static_cast<std::uint32_t>(sizeof(T));
      if ((bytes >> 20) != 0) {
        loglite::info("Resizing Array2D<" + TypeNameOf<T>() + "> (width x height, megabytes)",
                      std::to_string(width) + "x" + std::to_string(height), std::to_string(bytes >> 20));
      }
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    mData.assign(count, fill);
    mWidth = width;
    mHeight = height;
    mOutside = T();
  }

  // Gives the storage back: 0 by 0 with a fresh out-of-range element.
  void reset() {
    std::vector<T>().swap(mData);
    mWidth = 0;
    mHeight = 0;
    mOutside = T();
  }

  // Exchanges the cells of two grids of the same size, each keeping its own
  // out-of-range element; false, with nothing exchanged, for other sizes.
  bool swapCells(Array2D& other) {
    if (other.mWidth != mWidth || other.mHeight != mHeight) return false;
    mData.swap(other.mData);
    return true;
  }

  friend bool operator==(const Array2D& a, const Array2D& b) {
    return a.mWidth == b.mWidth && a.mHeight == b.mHeight && a.mData == b.mData;
  }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth);
  }

  static bool sizeIsValid(const char* what, int width, int height) {
    if (width >= 0 && height >= 0) return true;
    loglite::check(false, what, std::to_string(width), std::to_string(height));
    return false;  // reached once FATAL no longer throws: the grid stays as it was
  }

  std::vector<T> mData;
  int mWidth = 0;
  int mHeight = 0;
  T mOutside{};
};

// Archive form of a grid of records: uint32 width, uint32 height, then every
// cell as a record, column by column (x outer, y inner, from the bottom).
template <typename T>
void Serialise(Archive& archive, Array2D<T>& grid) {
  if (archive.out()) {
    archive.serialise(static_cast<std::uint32_t>(grid.width()));
    archive.serialise(static_cast<std::uint32_t>(grid.height()));
    for (int x = 0; x < grid.width(); ++x) {
      for (int y = 0; y < grid.height(); ++y) archive.serialiseStruct(grid.at(x, y));
    }
    return;
  }
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  archive.serialise(width);
  archive.serialise(height);
  if (!archive.inStream()) return;
  const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  constexpr std::uint32_t kMaxSide = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  if (width > kMaxSide || height > kMaxSide) {
    archive.reportAllocationFailure(count, sizeof(T), "array", "The grid's sides exceed the largest int");
    return;
  }
  // The cells come column by column: read them first, then place them.
  std::vector<T> cells;
  if (!archive.readRecords(count, cells, "array")) return;
  const bool resized = archive.allocate(count, sizeof(T), "array", [&] {
    grid.resize(static_cast<int>(width), static_cast<int>(height), T());
  });
  if (!resized) return;
  std::size_t i = 0;
  for (int x = 0; x < static_cast<int>(width) && i < cells.size(); ++x) {
    for (int y = 0; y < static_cast<int>(height) && i < cells.size(); ++y) grid.at(x, y) = cells[i++];
  }
}

}  // namespace tq
