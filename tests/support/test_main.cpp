// The gtest entry of every test executable: logs go to standard error without
// colours unless a test captures them, and death tests re-execute the binary
// so that a child's FATAL never touches the parent's state.
#include <gtest/gtest.h>

#include <iostream>

#include "tq/common/loggers.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static tq::platform::Console plainConsole;
  cpplog::WindowsOstreamLogger logger(std::cerr, plainConsole);
  tq::gLogger = &logger;
  const int result = RUN_ALL_TESTS();
  tq::gLogger = nullptr;
  return result;
}
