#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/richstring.h"

namespace tq {
namespace {

using test::CoreTest;
using test::LogCapture;

TEST_F(CoreTest, SecondInitialiseIsFatal) {
  CoreSystem& first = start();
  EXPECT_EXIT(
      {
        Dictionary overrides;
        try {
          CoreSystem::Initialise(overrides, true);
        } catch (const std::runtime_error& e) {
          if (std::string(e.what()) == "Fatal Error (Check LOG)" && gCore == &first) std::exit(5);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(5), "Check failed: \\(gCore == nullptr\\): \\[Core\\] CoreSystem::Initialise\\(\\) called more than once!");
}

TEST_F(CoreTest, NotificationsAgeTogetherAndVanishAfterEightSeconds) {
  CoreSystem& core = start();
  LogCapture log;
  core.notify("one");
  core.notify("two");
  core.notifyError("three");
  EXPECT_TRUE(log.contains("[Core] one"));
  EXPECT_TRUE(log.contains("!WARN") && log.contains("[Core] three"));
  // Before resources are loaded an error line is plain text.
  EXPECT_EQ(core.getNotifications().back().text, "three");

  core.resourcesLoaded = true;
  core.notifyError("four");
  // Once resources are loaded it carries the error icon.
  EXPECT_EQ(core.getNotifications().back().text,
            gui::RichString().appendSprite("sprite/gui/d_error", "icon", false).appendText("four").toMarkup());
  EXPECT_NE(core.getNotifications().back().text.find("@{sprite/gui/d_error:icon}"), std::string::npos);

  core.update(8.0f);
  EXPECT_EQ(core.getNotifications().size(), 4u);
  core.notify("four");
  core.update(0.01f);
  const std::vector<Notification> left = core.getNotifications();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].text, "four");
  EXPECT_FLOAT_EQ(left[0].age, 0.01f);
}

TEST_F(CoreTest, NotifyFromAnotherThreadWhileTheQueueAges) {
  CoreSystem& core = start();
  LogCapture log;
  std::thread loader([&core] {
    for (int i = 0; i < 2000; ++i) core.notify("line");
  });
  for (int i = 0; i < 2000; ++i) core.update(0.0f);
  loader.join();
  EXPECT_EQ(core.getNotifications().size(), 2000u);
}

TEST_F(CoreTest, IndicatorsAndTimers) {
  CoreSystem& core = start();
  core.showSavingIndicator();
  core.loadingIndicatorTime = 0.25f;
  core.update(0.5f);
  EXPECT_FLOAT_EQ(core.savingIndicatorTime, 0.5f);
  EXPECT_FLOAT_EQ(core.loadingIndicatorTime, -0.25f);
  core.update(0.5f);
  EXPECT_FLOAT_EQ(core.loadingIndicatorTime, -0.25f);
  EXPECT_FLOAT_EQ(core.totalTime, 1.0f);
}

TEST_F(CoreTest, ShutdownInAnyState) {
  {
    LogCapture log;
    CoreSystem::shutdown();  // no core: only the log line
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("[Core] Shutting down systems"));
  }
  start();
  CoreSystem::shutdown();  // systems never loaded
  EXPECT_EQ(gCore, nullptr);

  LogCapture log;
  CoreSystem& core = start();
  core.loadSystems();
  EXPECT_TRUE(core.mSystemsLoaded);
  EXPECT_TRUE(log.contains("[Core] Loading systems"));
  CoreSystem::shutdown();
  EXPECT_EQ(gCore, nullptr);
}

}  // namespace
}  // namespace tq
