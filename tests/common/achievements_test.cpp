#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tq/common/achievements.h"

namespace {

struct Row {
  int id;
  const char* platformName;
  const char* title;
  const char* description;
};

const std::vector<Row> kExpected = {
    {8, "EARLY_ACCESS_GAME_COMPLETED", "Complete Game", "Complete a game."},
    {16, "UNLOCK_TUVRIN", "Unlock Tuvrin", "Complete a game with Tovrin."},
    {17, "UNLOCK_CRUSADER", "Unlock Crusader", "Recover the lost totem."},
    {18, "UNLOCK_ZEVO", "Unlock Zevo", "Deploy the beacon."},
    {19, "UNLOCK_ELEMENTAL", "Unlock Elemental", "Rescue the halcyon heart."},
    {21, "UNLOCK_RADIZID", "Unlock Radizid", "Use a staff."},
    {24, "UNLOCK_OUTLAW", "Unlock Outlaw", "Kill a ruler."},
    {25, "UNLOCK_HUNTER", "Unlock Hunter", "Kill the villagers."},
    {22, "UNLOCK_METEOR", "Unlock Ririri", "Touch the igniting moonstone."},
    {27, "UNLOCK_ZAVA", "Unlock Zava", "Complete a game with Zevo."},
    {64, "COMPLETE_NUCLEAR_OPTION", "Nuclear Option", "Complete the game with Tuvrin."},
    {128, "KILL_GROT_MILK", "Grot Milk?", "Kill a grot with a grot leg."},
    {129, "KILL_SNOW_MENACE_WITH_ARROW", "Sharpshooter", "Kill a snow menace with a projectile."},
    {130, "KILL_WHILE_BLIND", "Blindsided", "Kill a human while blind."},
    {131, "KILL_KING", "Kingslayer", "Kill a king."},
    {134, "KILL_SPIDER_QUEEN", "Once Bitten", "Kill a spider queen."},
    {196, "CRAFTING_MEAD", "Brewer", "Craft mead."},
    {256, "WIELD_GIANT_WEAPON", "That's Heavy", "Wield a giant weapon."},
    {300, "WEAR_BATMAN", "I'm Batman", "Wear batsuit and owl mask."},
    {350, "OTHER_SNAIL_CATCHER", "Snailcatcher", "Net a snail."},
    {351, "OTHER_MOTH_CATCHER", "Mothcatcher", "Net a moth."},
    {354, "OTHER_FOUND_MOONSTONE", "Moonstoned", "Find a moonstone."},
};

TEST(Achievements, TableHoldsTheTwentyTwoEntriesInOrderAllLocked) {
  const std::vector<tq::Achievement> table = tq::AchievementTable();
  ASSERT_EQ(table.size(), kExpected.size());
  std::set<int> ids;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const tq::Achievement& a = table[i];
    const Row& row = kExpected[i];
    EXPECT_EQ(a.id, row.id) << i;
    EXPECT_EQ(a.platformName, row.platformName) << i;
    EXPECT_EQ(a.title, row.title) << i;
    EXPECT_EQ(a.description, row.description) << i;
    EXPECT_FALSE(a.unlocked) << i;
    EXPECT_TRUE(a.shownWhileLocked) << i;
    EXPECT_TRUE(a.hasPlatformName) << i;
    EXPECT_GE(a.id, 0);
    EXPECT_LT(a.id, 512) << "every id has a flag in the application state";
    ids.insert(a.id);
  }
  EXPECT_EQ(ids.size(), table.size()) << "ids are distinct";
  for (int missing : {20, 23, 26}) {
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [&](const tq::Achievement& a) { return a.id == missing; }))
        << missing;
  }
}

TEST(Achievements, EachCallGivesAFreshList) {
  std::vector<tq::Achievement> first = tq::AchievementTable();
  const std::vector<tq::Achievement> second = tq::AchievementTable();
  EXPECT_EQ(first, second);
  first[3].unlocked = true;
  EXPECT_FALSE(second[3].unlocked);
  EXPECT_FALSE(tq::AchievementTable()[3].unlocked);
}

TEST(Achievements, PlatformNameFlagFollowsTheName) {
  const tq::Achievement without(5, "t", "d", "");
  EXPECT_FALSE(without.hasPlatformName);
  EXPECT_FALSE(without.unlocked);
  EXPECT_TRUE(without.shownWhileLocked);
  EXPECT_TRUE(tq::Achievement(5, "t", "d", "X").hasPlatformName);
}

}  // namespace
