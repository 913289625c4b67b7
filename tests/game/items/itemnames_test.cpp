// Aspect and tag words and the display names aspects give an item.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/game/items/itemnames.h"

namespace tq {
namespace {

// The next draw of a copy: equal for two sources in the same state.
double NextDraw(Random random) { return random.uniform(); }

// A seed whose first uniform draw falls on the asked side of the limit.
Random SourceWhoseFirstDraw(bool below, double limit) {
  for (std::uint32_t seed = 1;; ++seed) {
    Random random(seed);
    if ((NextDraw(random) < limit) == below) return random;
  }
}

TEST(ItemNames, AspectAndTagWords) {
  EXPECT_EQ(StringToItemAspect("fire"), ItemAspect::Fire);
  EXPECT_EQ(StringToItemAspect("miner"), ItemAspect::Miner);
  EXPECT_EQ(StringToItemAspect("defective"), ItemAspect::Defective);
  EXPECT_EQ(StringToItemTag("ITT_WATER_ATTUNED"), ItemTag::WaterAttuned);
  EXPECT_EQ(StringToItemTag("ITT_MANIC"), ItemTag::Manic);
  test::LogCapture log;
  EXPECT_EQ(StringToItemAspect("Fire"), ItemAspect::None);
  EXPECT_EQ(StringToItemTag("itt_manic"), ItemTag::None);
  EXPECT_EQ(log.count("Unknown ItemAspect Fire"), 1);
  EXPECT_EQ(log.count("itt_manic"), 1);
}

TEST(ItemNames, AspectsWithoutWordsDrawNothing) {
  const std::vector<ItemNameRequest> requests = {
      {{}, false, "sword"},
      {{ItemAspect::Perfect}, true, "sword"},
      {{ItemAspect::Cursed}, false, "sword"},
      {{ItemAspect::None, static_cast<ItemAspect>(99)}, false, "sword"},
  };
  for (const ItemNameRequest& request : requests) {
    Random random(7);
    const Random before = random;
    EXPECT_EQ(GenerateItemName(request, random), "sword");
    EXPECT_EQ(NextDraw(random), NextDraw(before));
  }
}

TEST(ItemNames, SideOfTheFirstAffixFollowsOneDraw) {
  // Below 0.7 a prefix, else a suffix; single words draw nothing more.
  Random low = SourceWhoseFirstDraw(true, 0.7);
  EXPECT_EQ(GenerateItemName({{ItemAspect::Cursed}, true, "sword"}, low), "cursed sword");
  Random high = SourceWhoseFirstDraw(false, 0.7);
  Random afterOne = high;
  afterOne.uniform();
  EXPECT_EQ(GenerateItemName({{ItemAspect::Defective}, false, "sword"}, high), "sword of shonk");
  EXPECT_EQ(NextDraw(high), NextDraw(afterOne));
}

TEST(ItemNames, AfterASuffixEveryAffixIsAPrefix) {
  Random random = SourceWhoseFirstDraw(false, 0.7);
  const std::string name = GenerateItemName({{ItemAspect::Fire, ItemAspect::Ice, ItemAspect::Miner}, false, "sword"},
                                            random);
  // miner's/worker's, then freezing/mountain/ice, then the base name and the fire suffix.
  EXPECT_NE(name.find(" sword of flames"), std::string::npos) << name;
  const std::string front = name.substr(0, name.find(" sword"));
  const std::vector<std::string> allowed = {"miner's freezing", "miner's mountain", "miner's ice",
                                            "worker's freezing", "worker's mountain", "worker's ice"};
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), front), allowed.end()) << name;
}

TEST(ItemNames, TheSameSeedGivesTheSameName) {
  const ItemNameRequest request{{ItemAspect::Sharp, ItemAspect::Giant, ItemAspect::Poisonous, ItemAspect::Fast},
                                false, "axe"};
  std::vector<std::string> names;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random a(seed);
    Random b(seed);
    const std::string name = GenerateItemName(request, a);
    EXPECT_EQ(name, GenerateItemName(request, b));
    EXPECT_EQ(NextDraw(a), NextDraw(b));
    // At most one suffix.
    int suffixes = 0;
    for (std::size_t at = name.find(" of "); at != std::string::npos; at = name.find(" of ", at + 1)) ++suffixes;
    EXPECT_LE(suffixes, 1) << name;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_GT(std::unique(names.begin(), names.end()) - names.begin(), 5);
}

}  // namespace
}  // namespace tq
