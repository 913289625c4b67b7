// The default package's names.bin: it reads back whole, every group a region
// can reach has lists that all hold names, "<NPC>" stands exactly in the
// lists the game substitutes, and every list can name any region without
// falling back on an unsuitable name.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "content/support/package_files.h"
#include "support/temp_folder.h"
#include "tq/game/names/namegenerator.h"

namespace tq::test {
namespace {

TEST(PackagedNames, EveryGroupHoldsListsOfNamesWithThePlaceholderWhereTheGameReplacesIt) {
  const std::string bytes = ReadFileBytes(kPackage / NameGenerator::kFileName);
  ASSERT_FALSE(bytes.empty()) << "build the package first (ninja)";
  NameGenerator names;
  std::istringstream in(bytes);
  ASSERT_TRUE(names.read(in));
  std::ostringstream again;
  ASSERT_TRUE(names.write(again));
  EXPECT_EQ(again.str(), bytes);  // nothing after the thirteenth group

  // The codes the generator gives regions, and their opposites.
  const std::set<int> known = {1, 2, 3, 13, 14, 17, 18, 27, 28, 29, 30, 31, 32, 49, 50};
  // Tags that no region can contradict.
  const std::set<int> neverZero = {3, 49};
  for (int g = 0; g < NameGenerator::kGroupCount; ++g) {
    const NameGroup& group = names.mGroups[static_cast<std::size_t>(g)];
    // Every group is reachable (group 11 through the starting houses of other kinds).
    ASSERT_FALSE(group.empty()) << "group " << g;
    if (g == 2 || g == 3) { EXPECT_GE(group.size(), 3u) << "group " << g << " lacks its <NPC> list"; }
    std::set<std::string> seen;
    for (std::size_t l = 0; l < group.size(); ++l) {
      const NameList& list = group[l];
      SCOPED_TRACE("group " + std::to_string(g) + " list " + std::to_string(l));
      EXPECT_GT(list.weight, 0.0f);
      ASSERT_FALSE(list.candidates.empty());
      bool suitsAny = false;
      for (const NameCandidate& candidate : list.candidates) {
        const std::string name = candidate.text();
        EXPECT_LT(name.size(), 32u) << name;
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(seen.insert(name).second) << "twice in the group: " << name;
        EXPECT_EQ(name.find("<NPC>") != std::string::npos, list.usesNpc) << name;
        bool zeroable = false;
        for (const std::uint8_t tag : candidate.tags) {
          if (tag == 0) continue;
          EXPECT_EQ(known.count(tag), 1u) << name << " has tag " << int{tag};
          zeroable = zeroable || neverZero.count(tag) == 0;
        }
        suitsAny = suitsAny || (candidate.weight > 0.0f && !zeroable);
      }
      EXPECT_TRUE(suitsAny) << "no name of the list suits every region";
    }
  }
}

}  // namespace
}  // namespace tq::test
