#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tq/main/options.h"

namespace tq {
namespace {

void Parse(std::vector<const char*> args, CommandLine& line) {
  args.insert(args.begin(), "velmora");
  ParseCommandLine(static_cast<int>(args.size()), args.data(), line);
}

TEST(CommandLine, KeepsOptionsAndNumbersOnly) {
  CommandLine line;
  Parse({"--low", "-debug", "play", "42", " -7x", "+3", "99999999999", "--portable=1", "--"}, line);
  EXPECT_EQ(line.options, (std::vector<std::string>{"--low", "42", " -7x", "+3", "--portable=1", "--"}));
  // Only exact matches count.
  EXPECT_FALSE(line.portable);
  EXPECT_EQ(line.overrides.get<std::string>("graphics_preset", ""), "legacy");
  EXPECT_FALSE(line.overrides.has("debug_mode"));
}

TEST(CommandLine, LaunchModes) {
  struct Case {
    std::vector<const char*> args;
    std::string mode;
    bool development;
  };
  const Case cases[] = {
      {{}, "steam", false},
      {{"--itch"}, "itch", false},
      {{"--portable"}, "portable", false},
      {{"--dev"}, "portable", true},
      {{"--dev", "--itch"}, "portable", true},
  };
  for (const Case& c : cases) {
    CommandLine line;
    Parse(c.args, line);
    EXPECT_EQ(line.launchMode(), c.mode);
    EXPECT_EQ(line.development, c.development);
    EXPECT_TRUE(line.overrides.keys().empty());
  }
}

TEST(CommandLine, DebugSwitchesBothDebugSettings) {
  CommandLine line;
  Parse({"--debug"}, line);
  EXPECT_TRUE(line.overrides.get<bool>("debug_mode", false));
  EXPECT_TRUE(line.overrides.get<bool>("debug_menus", false));
}

}  // namespace
}  // namespace tq
