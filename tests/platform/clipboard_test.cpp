#include <gtest/gtest.h>

#include <string>

#include "tq/platform/clipboard.h"

namespace {

// Installs an in-memory clipboard for the scope.
class MemoryClipboardScope {
 public:
  MemoryClipboardScope() { tq::platform::SetClipboard(&clipboard); }
  ~MemoryClipboardScope() { tq::platform::SetClipboard(nullptr); }
  tq::platform::MemoryClipboard clipboard;
};

TEST(Clipboard, TextGoesThroughTheInstalledBackend) {
  MemoryClipboardScope scope;
  EXPECT_EQ(tq::GetClipboardText(), "");
  tq::SetClipboardText("SEED-1234");
  EXPECT_EQ(tq::GetClipboardText(), "SEED-1234");
  EXPECT_EQ(scope.clipboard.getText(), "SEED-1234");
  tq::SetClipboardText(std::string("a\0b", 3));
  EXPECT_EQ(tq::GetClipboardText(), std::string("a\0b", 3));
  tq::SetClipboardText("");
  EXPECT_EQ(tq::GetClipboardText(), "");
}

TEST(Clipboard, BackendsCanBeSwapped) {
  tq::platform::MemoryClipboard first;
  tq::platform::MemoryClipboard second;
  tq::platform::SetClipboard(&first);
  tq::SetClipboardText("one");
  tq::platform::SetClipboard(&second);
  EXPECT_EQ(tq::GetClipboardText(), "");
  EXPECT_EQ(&tq::platform::CurrentClipboard(), &second);
  tq::platform::SetClipboard(nullptr);
  EXPECT_EQ(&tq::platform::CurrentClipboard(), &tq::platform::SystemClipboard());
  EXPECT_EQ(first.getText(), "one");
}

}  // namespace
