#include "tq/platform/console.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ostream>

namespace tq::platform {

Console& StandardOutputConsole() {
  static Console console = [] {
    Console c;
    const char* term = std::getenv("TERM");
    c.ansi = isatty(STDOUT_FILENO) == 1 && !(term && std::strcmp(term, "dumb") == 0);
    return c;
  }();
  return console;
}

std::string AnsiEscapeForAttribute(std::uint16_t attribute) {
  const unsigned foreground = attribute & 0xF;
  if (foreground == kConsoleDefaultAttribute) return "\x1b[0m";
  // Windows orders the colour bits blue, green, red; ANSI red, green, blue.
  const unsigned ansiColour = ((foreground & 4) ? 1 : 0) | ((foreground & 2) ? 2 : 0) | ((foreground & 1) ? 4 : 0);
  const unsigned base = (foreground & 8) ? 90 : 30;
  return "\x1b[" + std::to_string(base + ansiColour) + "m";
}

bool GetConsoleTextAttribute(const Console& console, std::uint16_t& attribute) {
  attribute = console.attribute;
  return true;
}

void SetConsoleTextAttribute(Console& console, std::ostream& out, std::uint16_t attribute) {
  if (console.ansi && attribute != console.attribute) out << AnsiEscapeForAttribute(attribute);
  console.attribute = attribute;
}

void RestoreConsoleDefaults(Console& console, std::ostream& out) {
  SetConsoleTextAttribute(console, out, kConsoleDefaultAttribute);
  out.flush();
}

}  // namespace tq::platform
