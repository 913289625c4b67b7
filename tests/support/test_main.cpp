// The gtest entry of every test executable: logs go to standard error without
// colours unless a test captures them, death tests re-execute the binary
// so that a child's FATAL never touches the parent's state, and audio plays
// into OpenAL Soft's null device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

#include "tq/common/loggers.h"
#include "tq/common/random/crandom.h"

namespace {

// Tests never write into the real user folder: the user's data folder is a
// fresh temporary one for the whole run, shared with the children of death
// tests and removed by the process that made it.
class TemporaryDataHome {
 public:
  TemporaryDataHome() {
    if (const char* inherited = std::getenv("VELMORA_TEST_DATA_HOME")) {
      mPath = inherited;
    } else {
      std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
      if (::mkdtemp(pattern.data()) != nullptr) {
        mPath = pattern;
        mOwner = true;
        ::setenv("VELMORA_TEST_DATA_HOME", mPath.c_str(), 1);
      }
    }
    if (!mPath.empty()) ::setenv("XDG_DATA_HOME", mPath.c_str(), 1);
  }
  ~TemporaryDataHome() {
    std::error_code ignored;
    if (mOwner) std::filesystem::remove_all(mPath, ignored);
  }

 private:
  std::string mPath;
  bool mOwner = false;
};

}  // namespace

int main(int argc, char** argv) {
  const TemporaryDataHome dataHome;
  // Tests hear nothing and need no sound card: OpenAL Soft's null device
  // plays for them whatever the shell says (a test that wants another driver
  // sets its own, and children inherit this one).
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  // A test plays the same whatever second it starts in: the game reseeds
  // its cosmetic randomness (a jump's strength among it) from a fixed seed,
  // not the clock. VELMORA_TEST_FRESH_SEED picks another, to look for a
  // test that passes only for some.
  const char* freshSeed = std::getenv("VELMORA_TEST_FRESH_SEED");
  tq::FixCFreshSeed(freshSeed != nullptr ? static_cast<std::uint32_t>(std::strtoul(freshSeed, nullptr, 10)) : 1u);
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static tq::platform::Console plainConsole;
  cpplog::WindowsOstreamLogger logger(std::cerr, plainConsole);
  tq::gLogger = &logger;
  const int result = RUN_ALL_TESTS();
  tq::gLogger = nullptr;
  return result;
}
