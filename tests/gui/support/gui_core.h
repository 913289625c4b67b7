#pragma once
// A headless core for GUI tests over a fresh portable folder, made with
// settings overrides (JSON object text) and shut down at the end.

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "tq/system/core/core.h"

namespace tq::test {

class GuiCoreTest : public ::testing::Test {
 protected:
  GuiCoreTest();
  ~GuiCoreTest() override;

  CoreSystem& start(const std::string& overrides = "{}");

  TempFolder folder;
};

}  // namespace tq::test
