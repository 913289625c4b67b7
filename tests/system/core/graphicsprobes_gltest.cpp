#include <gtest/gtest.h>

#include "tq/system/core/graphicsprobes.h"
#include "tq/system/core/gputable.h"

namespace tq {
namespace {

TEST(GraphicsProbes, TheDriverAnswersWithoutAWindow) {
  const GraphicsProbes probes = SystemGraphicsProbes();
  const std::string renderer = probes.rendererName();
  EXPECT_FALSE(renderer.empty());
  // Mesa's compatibility contexts offer both.
  EXPECT_TRUE(probes.supportsFBO());
  EXPECT_TRUE(probes.supportsVBO());
  // The software renderer is no card of the table.
  if (renderer.find("llvmpipe") != std::string::npos) {
    EXPECT_EQ(FindGpu(renderer), -1);
  }
}

}  // namespace
}  // namespace tq
