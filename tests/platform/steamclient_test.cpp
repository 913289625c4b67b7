#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tq/platform/steamclient.h"

namespace tq::platform {
namespace {

namespace steam = platform::steam;

class SteamClientTest : public ::testing::Test {
 protected:
  ~SteamClientTest() override { steam::Shutdown(); }
  std::string store() const { return folder.file("stats.json"); }
  test::TempFolder folder;
};

TEST_F(SteamClientTest, StatisticsNeedTheClientAndTheirArrival) {
  bool achieved = true;
  EXPECT_FALSE(steam::UserStats::RequestCurrentStats());  // not running
  EXPECT_FALSE(steam::Init(folder.file("missing/stats.json")));
  ASSERT_TRUE(steam::Init(store()));
  EXPECT_TRUE(steam::IsRunning());
  EXPECT_FALSE(steam::UserStats::GetAchievement("A", &achieved));
  EXPECT_FALSE(steam::UserStats::SetAchievement("A"));
  EXPECT_FALSE(steam::UserStats::StoreStats());

  std::vector<int> results;
  const int id = steam::RegisterCallback(
      std::function<void(const steam::UserStatsReceived&)>([&](const steam::UserStatsReceived& r) {
        results.push_back(r.result);
      }));
  ASSERT_TRUE(steam::UserStats::RequestCurrentStats());
  EXPECT_TRUE(results.empty());  // only delivered by RunCallbacks
  steam::RunCallbacks();
  EXPECT_EQ(results, std::vector<int>{steam::kResultOK});
  steam::RunCallbacks();
  EXPECT_EQ(results.size(), 1u);

  EXPECT_TRUE(steam::UserStats::GetAchievement("A", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_FALSE(steam::UserStats::SetAchievement(""));
  EXPECT_TRUE(steam::UserStats::SetAchievement("A"));
  EXPECT_TRUE(steam::UserStats::SetAchievement("B"));
  EXPECT_TRUE(steam::UserStats::ClearAchievement("B"));
  EXPECT_TRUE(steam::UserStats::StoreStats());
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"stats.json"});

  steam::Shutdown();
  ASSERT_TRUE(steam::Init(store()));
  ASSERT_TRUE(steam::UserStats::RequestCurrentStats());
  steam::UnregisterCallback(id);
  steam::RunCallbacks();
  EXPECT_EQ(results.size(), 1u);
  EXPECT_TRUE(steam::UserStats::GetAchievement("A", &achieved));
  EXPECT_TRUE(achieved);
  EXPECT_TRUE(steam::UserStats::GetAchievement("B", &achieved));
  EXPECT_FALSE(achieved);
}

}  // namespace
}  // namespace tq::platform
