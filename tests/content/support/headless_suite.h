#pragma once
// A suite over the tools' headless core on the built default package,
// started once for the suite in a scratch folder and stopped after it.

#include <gtest/gtest.h>

#include "common/headlesscore.h"
#include "support/temp_folder.h"

namespace tq::test {

class HeadlessPackageSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new TempFolder();
    ASSERT_TRUE(tools::StartHeadlessCore(*folder / "core", VELMORA_DEFAULT_PACKAGE));
  }
  static void TearDownTestSuite() {
    tools::StopHeadlessCore();
    delete folder;
    folder = nullptr;
  }
  // The scratch folder, for what a test writes beside the core.
  static inline TempFolder* folder = nullptr;
};

}  // namespace tq::test
