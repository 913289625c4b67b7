#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tq/main/closesignals.h"

namespace tq {
namespace {

using namespace std::chrono_literals;

// A frame loop that never comes back for its close request: only the grace
// timer can end it (a hang ends the child with code 3 after a minute).
[[noreturn]] void StayStuck() {
  for (int i = 0; i < 60; ++i) std::this_thread::sleep_for(1s);
  ::_exit(3);
}

TEST(CloseSignalsTest, ARequestTheLoopTakesClosesAtItsOwnPace) {
  EXPECT_EXIT(
      {
        InstallCloseSignals(200ms);
        ::raise(SIGTERM);
        const bool taken = TakeCloseRequest();
        const bool takenTwice = TakeCloseRequest();
        // Well past the grace time: the loop said it is alive.
        std::this_thread::sleep_for(800ms);
        ::_exit(taken && !takenTwice ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST(CloseSignalsTest, ARequestTheStuckLoopNeverTakesEndsTheProcess) {
  for (const int signal : {SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          InstallCloseSignals(200ms);
          ::raise(signal);
          StayStuck();
        },
        testing::KilledBySignal(signal), "")
        << signal;
  }
}

TEST(CloseSignalsTest, ASecondSignalEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        InstallCloseSignals(std::chrono::minutes(5));
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        ::_exit(2);
      },
      testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace tq
