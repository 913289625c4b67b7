#pragma once
// tq::CompositeDriver: a body made of several part entities, each driven
// separately, with a fixed lookup from part name to part index.

#include <cstdint>
#include <string_view>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "vek/fixed_string.h"
#include "vek/inlined_vector.h"

namespace tq {

// Part name to part index in 24 entries, no allocation. The home entry of a
// name is its MurmurHash2 (resource seed) modulo 24; probing walks forward
// and wraps. A name longer than 32 characters is refused by its fixed string.
class PartIndexMap {
 public:
  static constexpr int kEntries = 24;

  struct Entry {
    vek::fixed_string<32> name;
    std::int32_t index = 0;
    bool occupied = false;
  };

  // Stores the pair in the first free entry from the name's home; false
  // when every entry is taken.
  bool insert(std::string_view name, std::int32_t index);
  // The part index of the name, or -1 after a full cycle.
  std::int32_t find(std::string_view name) const;

  static int homeEntry(std::string_view name);
  std::uint32_t size() const { return mCount; }
  const Entry& entry(int i) const { return mEntries[i]; }

 private:
  std::uint32_t mCount = 0;
  Entry mEntries[kEntries];
  std::uint32_t mTrailer = 0;
};

struct CompositeDriver : Component {
  static constexpr int kMaxParts = 24;

  // One part of the body.
  struct SubDriver {
    EntityID part = InvalidID;  // the child entity that shows this part
    std::uint32_t state[4] = {0, 0, 0, 0};
  };

  CompositeDriver() = default;
  CompositeDriver(const CompositeDriver&) = default;
  CompositeDriver& operator=(const CompositeDriver&) = default;
  ~CompositeDriver() { parts.clear(); }

  std::int32_t value = 0;
  vek::inlined_vector<SubDriver, kMaxParts> parts;  // in part-index order
  PartIndexMap partIndexByName;
};

}  // namespace tq
