#pragma once
// The console's text colour. Messages carry colour bytes that select a
// Windows-style text attribute (low nibble: blue 1, green 2, red 4, bright 8);
// on a terminal they become ANSI escapes, elsewhere they are dropped.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tq::platform {

// Attribute 7 is the console's own default colour.
constexpr std::uint16_t kConsoleDefaultAttribute = 7;

struct Console {
  bool ansi = false;  // whether the output understands ANSI escapes
  std::uint16_t attribute = kConsoleDefaultAttribute;
};

// The process's standard output: ANSI when it is a terminal (and TERM is not
// "dumb").
Console& StandardOutputConsole();

// The escape that selects an attribute's foreground colour.
std::string AnsiEscapeForAttribute(std::uint16_t attribute);

bool GetConsoleTextAttribute(const Console& console, std::uint16_t& attribute);
// Writes the escape for the attribute to out when the console understands it.
void SetConsoleTextAttribute(Console& console, std::ostream& out, std::uint16_t attribute);
// Leaves the terminal in its own default colour.
void RestoreConsoleDefaults(Console& console, std::ostream& out);

}  // namespace tq::platform
