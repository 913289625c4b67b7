#include <gtest/gtest.h>

#include <string>

#include "tq/platform/clipboard.h"

namespace {

// The system clipboard under a display: what this process puts there it
// reads back.
TEST(SystemClipboard, RoundTripsASeed) {
  tq::platform::SetClipboard(nullptr);
  tq::SetClipboardText("velmora 42-abc");
  EXPECT_EQ(tq::GetClipboardText(), "velmora 42-abc");
}

}  // namespace
