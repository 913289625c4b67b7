#pragma once
// A headless core over a fresh portable user folder: the working directory,
// user folder and resource folder are one temporary folder.

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicsprobes.h"

namespace tq::test {

GraphicsProbes FakeProbes(bool fbo, bool vbo, const std::string& renderer);

class CoreTest : public ::testing::Test {
 protected:
  CoreTest();
  ~CoreTest() override;

  // Makes tq::gCore with the overrides (JSON object text) and probes.
  CoreSystem& start(const std::string& overrides = "{}",
                    const GraphicsProbes& probes = FakeProbes(true, true, ""));
  // Shuts the core down and makes it again over the same folder.
  CoreSystem& restart(const std::string& overrides = "{}");

  void writeSettings(const std::string& json) const;
  std::string settingsText() const;

  TempFolder folder;
};

}  // namespace tq::test
