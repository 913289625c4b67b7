#pragma once
// Small helpers shared by the content tools: whole-file reads and writes,
// strict JSON reading and the colours the placeholder art is drawn with.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>

namespace Json {
class Value;
}

namespace tq::tools {

// The whole file, bytes as stored; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Writes the file (creating its folders) through a temporary file that is
// renamed over the old one; false with a message on standard error.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Parses a JSON document strictly (no comments, no trailing commas); false
// with the parser's message in error.
bool ParseJson(const std::string& text, Json::Value& out, std::string& error);
// The file parsed as ParseJson does; false with "<path>: <problem>".
bool ReadJsonFile(const std::string& path, Json::Value& out, std::string& error);
// The text of an object's member: true with it, or with an empty text when
// the member is absent or null; false when it is of another type (or the
// value is no object).
bool JsonText(const Json::Value& object, const char* key, std::string& out);

// A readable table (content/*/*.csv): UTF-8 lines; blank lines and lines
// starting with '#' are skipped; the first other line is the header; each
// row is split at its first columns - 1 commas and the last column runs to
// the end of the line, so it may hold commas.
struct CsvRow {
  int line = 0;                    // 1-based, for messages
  std::vector<std::string> cells;  // one per column, spaces around each trimmed
};
struct CsvTable {
  int headerLine = 0;
  std::vector<std::string> header;  // split at every comma
  std::vector<CsvRow> rows;
};

// False with "<source>:<line>: <problem>" for a row of fewer columns, or
// "<source>: no header line" for a table without one.
bool ParseCsvTable(const std::string& text, const std::string& source, std::size_t columns, CsvTable& out,
                   std::string& error);
bool ReadCsvTable(const std::string& path, std::size_t columns, CsvTable& out, std::string& error);
// False with a message naming the header line unless it names exactly these columns in order.
bool CheckCsvHeader(const CsvTable& table, const std::string& source, const std::vector<std::string>& columns,
                    std::string& error);
// "<source>:<line>: <problem>", the form of every table message.
std::string CsvProblem(const std::string& source, int line, const std::string& problem);

// A stable 32-bit hash of a text, the same on every machine.
std::uint32_t HashText(const std::string& text);

// Hue in [0, 360), saturation and value in [0, 1].
sf::Color Hsv(double hue, double saturation, double value, std::uint8_t alpha = 255);
// The colour scaled towards black (factor < 1) or white (factor > 1).
sf::Color Shade(sf::Color colour, double factor);
// "#rrggbb" or "#rrggbbaa"; false for any other text.
bool ParseColour(const std::string& text, sf::Color& out);
// Pictures load with opaque magenta turned transparent: no drawn pixel may be
// exactly that colour, so it is nudged to a neighbour.
sf::Color AvoidKeyColour(sf::Color colour);

}  // namespace tq::tools
