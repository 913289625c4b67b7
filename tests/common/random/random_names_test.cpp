#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tq/common/random/nametables.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"

namespace {

std::vector<std::string> NameList(int excludedClass) {
  std::vector<std::string> list;
  for (const tq::FirstName& entry : tq::gFirstNames) {
    if (entry.nameClass != excludedClass) list.push_back(entry.name);
  }
  return list;
}

TEST(NameTables, FirstNamesHaveTheirSizeClassesAndOpeningRows) {
  ASSERT_EQ(std::size(tq::gFirstNames), 193u);
  int classCounts[3] = {};
  std::set<std::string> distinct;
  for (const tq::FirstName& entry : tq::gFirstNames) {
    ASSERT_GE(entry.nameClass, 0);
    ASSERT_LE(entry.nameClass, 2);
    ++classCounts[entry.nameClass];
    EXPECT_GT(std::strlen(entry.name), 0u);
    distinct.insert(entry.name);
  }
  EXPECT_EQ(classCounts[0], 108);
  EXPECT_EQ(classCounts[1], 64);
  EXPECT_EQ(classCounts[2], 21);
  EXPECT_EQ(distinct.size(), 193u);
  EXPECT_EQ(NameList(2).size(), 172u);
  EXPECT_EQ(NameList(1).size(), 129u);

  const std::pair<const char*, int> opening[] = {{"Abele", 0}, {"Adalegar", 1}, {"Adan", 0}, {"Adem", 0}};
  for (std::size_t i = 0; i < std::size(opening); ++i) {
    EXPECT_STREQ(tq::gFirstNames[i].name, opening[i].first);
    EXPECT_EQ(tq::gFirstNames[i].nameClass, opening[i].second);
  }
  bool sawArana = false;
  for (const tq::FirstName& entry : tq::gFirstNames) {
    if (std::string(entry.name) == "Arana") {
      sawArana = true;
      EXPECT_EQ(entry.nameClass, 2);
    }
  }
  EXPECT_TRUE(sawArana);
}

TEST(NameTables, TownTablesHaveTheirSizesAndOpeningRows) {
  struct Case {
    const char* const* table;
    std::size_t size;
    std::size_t expected;
    std::vector<std::string> opening;
  };
  const Case cases[] = {
      {tq::gTavernNames, std::size(tq::gTavernNames), 918, {"Pig and Guardian", "The Komodo's Shank", "Pink Rabbit Pub"}},
      {tq::gOutfitterNames, std::size(tq::gOutfitterNames), 951, {"The Stinghouse", "The Greatswordhouse", "The Silver Comb"}},
      {tq::gStoreNames, std::size(tq::gStoreNames), 832, {"The Black Plate", "The Plate's Lump Packet", "The Brown Jar"}},
      {tq::gSignTexts, std::size(tq::gSignTexts), 9999, {"Give Way to Hole", "Beware Mudcrab", "Jump Over the Tree"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.size, c.expected);
    for (std::size_t i = 0; i < c.opening.size(); ++i) EXPECT_EQ(c.table[i], c.opening[i]);
    for (std::size_t i = 0; i < c.size; ++i) {
      ASSERT_NE(c.table[i], nullptr);
      EXPECT_GT(std::strlen(c.table[i]), 0u) << "entry " << i;
    }
  }
}

TEST(PickPersonName, KindsChooseTheListAndAlwaysDrawBothShuffles) {
  const std::vector<std::string> first = NameList(2);
  const std::vector<std::string> second = NameList(1);
  for (int seed : {1, 77, -12345, 2147483646}) {
    tq::Random reference(static_cast<std::uint32_t>(seed));
    const std::vector<int> firstOrder = reference.shuffledRange(0, 171);
    const std::vector<int> secondOrder = reference.shuffledRange(0, 128);
    for (unsigned index : {0u, 1u, 6u, 7u, 128u, 171u, 172u, 1000u}) {
      const std::string fromFirst = first[firstOrder[index % 172]];
      const std::string fromSecond = second[secondOrder[index % 129]];
      EXPECT_EQ(tq::PickPersonName(seed, index, 1), fromFirst);
      EXPECT_EQ(tq::PickPersonName(seed, index, 2), fromSecond);
      EXPECT_EQ(tq::PickPersonName(seed, index, 5), fromSecond);
      EXPECT_EQ(tq::PickPersonName(seed, index, 0), index % 2 == 0 ? fromFirst : fromSecond);
    }
  }
}

TEST(PickPersonName, SameArgumentsGiveTheSameNameAndIndicesCoverTheList) {
  EXPECT_STREQ(tq::PickPersonName(42, 7, 0), tq::PickPersonName(42, 7, 0));
  EXPECT_STREQ(tq::PickPersonName(42, 7, 0), tq::PickPersonName(42, 7, 2));  // odd index: second list

  std::set<std::string> firstNames;
  for (unsigned i = 0; i < 172; ++i) firstNames.insert(tq::PickPersonName(9, i, 1));
  EXPECT_EQ(firstNames.size(), 172u);
  for (const tq::FirstName& entry : tq::gFirstNames) {
    EXPECT_EQ(firstNames.count(entry.name) == 1, entry.nameClass != 2) << entry.name;
  }
  EXPECT_STREQ(tq::PickPersonName(9, 3, 1), tq::PickPersonName(9, 3 + 172, 1));
}

TEST(PickTownName, EachKindUsesItsOwnShuffle) {
  for (int seed : {3, -8, 99999}) {
    tq::Random reference(static_cast<std::uint32_t>(seed));
    const std::vector<int> taverns = reference.shuffledRange(0, 917);
    const std::vector<int> outfitters = reference.shuffledRange(0, 950);
    const std::vector<int> stores = reference.shuffledRange(0, 831);
    const std::vector<int> signs = reference.shuffledRange(0, 9998);
    for (unsigned index : {0u, 5u, 917u, 5000u}) {
      EXPECT_STREQ(tq::PickTownName(seed, index, 0), tq::gTavernNames[taverns[index % 918]]);
      EXPECT_STREQ(tq::PickTownName(seed, index, 1), tq::gOutfitterNames[outfitters[index % 951]]);
      EXPECT_STREQ(tq::PickTownName(seed, index, 2), tq::gStoreNames[stores[index % 832]]);
      EXPECT_STREQ(tq::PickTownName(seed, index, 3), tq::gSignTexts[signs[index % 9999]]);
      EXPECT_STREQ(tq::PickTownName(seed, index, -1), tq::gSignTexts[signs[index % 9999]]);
    }
  }
}

TEST(PickTownName, SignIndexWrapsAroundTheTable) {
  tq::Random reference(11);
  reference.shuffledRange(0, 917);
  reference.shuffledRange(0, 950);
  reference.shuffledRange(0, 831);
  const std::vector<int> signs = reference.shuffledRange(0, 9998);
  EXPECT_STREQ(tq::PickTownName(11, 10000, 3), tq::gSignTexts[signs[1]]);
  EXPECT_STREQ(tq::PickTownName(11, 10000, 3), tq::PickTownName(11, 1, 3));
}

}  // namespace
