#pragma once
// Values that depend on a cave corner's position alone, remembered for the
// cave callbacks. GenerateCaves asks most corners about four times (once for
// each raster cell around them, more where shapes overlap), while the noise
// a callback reads at a corner is a pure function of the corner: the first
// answer stands for the later asks, bit for bit.
//
// The memo holds the corners of two corner columns. The shape pass walks a
// raster's columns left to right and the cells of column x ask corner
// columns x and x + 1, so every corner asked again from the next cell up or
// the next column along finds its values. A corner asked again by a later
// shape may find its column gone; its values are then worked out again, to
// the same result. Corners outside the rows the memo was sized for, or off
// the whole numbers, are always worked out.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tq {

template <int Slots>
class CornerMemo {
  static_assert(Slots > 0 && Slots <= 32, "one known bit per slot");

 private:
  struct Entry;

 public:
  // Sized for corner rows 0 .. rows - 1; forgets every value.
  void reset(int rows) {
    mRows = rows > 0 ? rows : 0;
    mEntries.assign(static_cast<std::size_t>(kColumns) * static_cast<std::size_t>(mRows), Entry{});
  }

  // Frees the memo; every value is then worked out.
  void release() {
    mRows = 0;
    std::vector<Entry>().swap(mEntries);
  }

  // The remembered values of one corner, as at() answers them.
  class Corner {
   public:
    explicit Corner(Entry* entry) : mEntry(entry) {}

    // The value of slot: make() the first time it is asked at this corner,
    // the same value after. make must be a function of the corner alone.
    template <typename Make>
    double get(int slot, Make&& make) {
      if (mEntry == nullptr) return make();
      const std::uint32_t bit = std::uint32_t{1} << slot;
      if ((mEntry->known & bit) == 0) {
        mEntry->values[slot] = make();
        mEntry->known |= bit;
      }
      return mEntry->values[slot];
    }

   private:
    Entry* mEntry;
  };

  // The corner (x, y), taking over the place of the column it displaces.
  Corner at(double x, double y) {
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    if (cx != x || cy != y || cx < 0 || cy < 0 || cy >= mRows) return Corner(nullptr);
    Entry& entry = mEntries[static_cast<std::size_t>(cx % kColumns) * static_cast<std::size_t>(mRows) +
                            static_cast<std::size_t>(cy)];
    if (entry.column != cx) {
      entry.column = cx;
      entry.known = 0;
    }
    return Corner(&entry);
  }

 private:
  static constexpr int kColumns = 2;

  struct Entry {
    int column = -1;
    std::uint32_t known = 0;
    double values[Slots] = {};
  };

  int mRows = 0;
  std::vector<Entry> mEntries;
};

}  // namespace tq
