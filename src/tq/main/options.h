#pragma once
// The command line of the program: the options it keeps, the settings they
// override, and the launch mode they choose.

#include <string>
#include <vector>

#include "tq/common/data/dictionary.h"

namespace tq {

struct CommandLine {
  CommandLine() = default;
  // The overrides' Dictionary would be copied as a view: no copies.
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Every argument that begins with "--" or with a decimal integer in the
  // int range (after optional white space and a sign), in order.
  std::vector<std::string> options;
  // "--low": "graphics_preset" = "legacy"; "--debug": "debug_mode" and
  // "debug_menus" = true.
  Dictionary overrides;
  bool development = false;  // "--dev" (implies portable)
  bool portable = false;     // "--portable" or "--dev"
  bool itch = false;         // "--itch"

  bool has(const std::string& option) const;
  // "portable", else "itch", else "steam".
  std::string launchMode() const;
};

// Reads the arguments into a fresh line. Options are matched by exact string
// equality.
void ParseCommandLine(int argc, const char* const* argv, CommandLine& line);

}  // namespace tq
