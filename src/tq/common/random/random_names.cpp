#include "tq/common/random/random_names.h"

#include <cstdint>
#include <mutex>
#include <vector>

#include "tq/common/random/nametables.h"
#include "tq/common/random/random.h"

namespace tq {

namespace {

struct NameLists {
  std::vector<const char*> first;   // classes 1 and 0, in table order
  std::vector<const char*> second;  // classes 2 and 0, in table order
};

// Split once, on first use, and complete before any thread reads the lists.
const NameLists& GetNameLists() {
  static NameLists lists;
  static std::once_flag once;
  std::call_once(once, [] {
    for (const FirstName& entry : gFirstNames) {
      if (entry.nameClass != 2) lists.first.push_back(entry.name);
      if (entry.nameClass != 1) lists.second.push_back(entry.name);
    }
  });
  return lists;
}

const char* PickShuffled(const std::vector<int>& shuffled, const char* const* table, unsigned index) {
  return table[shuffled[index % shuffled.size()]];
}

}  // namespace

const char* PickPersonName(int seed, unsigned index, int kind) {
  const NameLists& lists = GetNameLists();
  Random random(static_cast<std::uint32_t>(seed));
  // Both shuffles are always drawn, in this order, whichever list is used.
  const std::vector<int> firstOrder = random.shuffledRange(0, static_cast<int>(lists.first.size()) - 1);
  const std::vector<int> secondOrder = random.shuffledRange(0, static_cast<int>(lists.second.size()) - 1);
  const bool useFirst = kind == 1 || (kind == 0 && index % 2 == 0);
  return useFirst ? PickShuffled(firstOrder, lists.first.data(), index)
                  : PickShuffled(secondOrder, lists.second.data(), index);
}

const char* PickTownName(int seed, unsigned index, int kind) {
  Random random(static_cast<std::uint32_t>(seed));
  // All four shuffles are always drawn, in this order.
  const std::vector<int> taverns = random.shuffledRange(0, static_cast<int>(kTavernNameCount) - 1);
  const std::vector<int> outfitters = random.shuffledRange(0, static_cast<int>(kOutfitterNameCount) - 1);
  const std::vector<int> stores = random.shuffledRange(0, static_cast<int>(kStoreNameCount) - 1);
  const std::vector<int> signs = random.shuffledRange(0, static_cast<int>(kSignTextCount) - 1);
  switch (kind) {
    case 0:
      return PickShuffled(taverns, gTavernNames, index);
    case 1:
      return PickShuffled(outfitters, gOutfitterNames, index);
    case 2:
      return PickShuffled(stores, gStoreNames, index);
    default:
      return PickShuffled(signs, gSignTexts, index);
  }
}

}  // namespace tq
