#include "tq/main/options.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tq {

namespace {

// Whether the text begins with a decimal integer that fits an int, as the C
// library's number reading takes it (leading white space and a sign allowed).
bool BeginsWithInt(const char* text) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' || *p == '-') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

}  // namespace

bool CommandLine::has(const std::string& option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

std::string CommandLine::launchMode() const {
  if (portable) return "portable";
  if (itch) return "itch";
  return "steam";
}

void ParseCommandLine(int argc, const char* const* argv, CommandLine& line) {
  line.options.clear();
  line.development = false;
  line.portable = false;
  line.overrides.populate(Json::Value(Json::objectValue));
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg == nullptr) continue;
    const std::string text(arg);
    if (text.rfind("--", 0) == 0 || BeginsWithInt(arg)) line.options.push_back(text);
  }
  if (line.has("--low")) line.overrides.set("graphics_preset", std::string("legacy"));
  if (line.has("--debug")) {
    line.overrides.set("debug_mode", true);
    line.overrides.set("debug_menus", true);
  }
  if (line.has("--dev")) {
    line.development = true;
    line.portable = true;
  } else if (line.has("--portable")) {
    line.portable = true;
  }
  line.itch = line.has("--itch");
}

}  // namespace tq
