#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/capture_logger.h"
#include "tq/common/data/resourceref.h"

namespace {

TEST(ResourceRef, SplitsPathAndKey) {
  const struct {
    const char* text;
    const char* path;
    const char* key;
  } cases[] = {
      {"(sprite/gui, icon)", "sprite/gui", "icon"},
      {"(sprite/body/legs,spritemap)", "sprite/body/legs", "spritemap"},
      {"(a.b_c/D9,\t \tkey_2)", "a.b_c/D9", "key_2"},
      {"(, )", "", ""},
  };
  for (const auto& c : cases) {
    std::string path = "old", key = "old";
    tq::SplitResourceRef(c.text, path, key);
    EXPECT_EQ(path, c.path) << c.text;
    EXPECT_EQ(key, c.key) << c.text;
  }
}

TEST(ResourceRefDeathTest, AnythingElseIsFatalAndLeavesTheOutputs) {
  const char* bad[] = {
      "sprite/gui, icon",     // no parentheses
      "(sprite/gui , icon)",  // blank before the comma
      "(sprite/gui, icon) ",  // trailing text
      "(sprite gui, icon)",   // blank inside the path
      "(sprite/gui, ic.on)",  // the key allows no dot
      "(sprite/gui)",
      "",
  };
  for (const char* text : bad) {
    EXPECT_EXIT(
        {
          tq::test::LogCapture log;
          std::string path = "p";
          std::string key = "k";
          try {
            tq::SplitResourceRef(text, path, key);
          } catch (const std::runtime_error&) {
            const bool ok = log.count(std::string("Couldn't split resource ref ") + text + "\n") == 1 &&
                            path == "p" && key == "k";
            std::_Exit(ok ? 0 : 1);
          }
          std::_Exit(2);
        },
        testing::ExitedWithCode(0), "")
        << text;
  }
}

}  // namespace
