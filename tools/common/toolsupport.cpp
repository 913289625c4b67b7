#include "toolsupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <json/json.h>

#include "tq/common/data/resourceid.h"
#include "tq/platform/atomicfile.h"

namespace tq::tools {

namespace fs = std::filesystem;

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = std::move(text).str();
  return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string error;
  if (!platform::WriteFileAtomically(path, bytes, &error)) {
    std::cerr << "error: couldn't write " << path << ": " << error << "\n";
    return false;
  }
  return true;
}

bool ParseJson(const std::string& text, Json::Value& out, std::string& error) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  error.clear();
  // The reader throws past its nesting limit.
  try {
    return reader->parse(text.data(), text.data() + text.size(), &out, &error);
  } catch (const Json::Exception& e) {
    error = e.what();
    return false;
  }
}

bool JsonText(const Json::Value& object, const char* key, std::string& out) {
  out.clear();
  if (!object.isObject()) return false;
  const Json::Value* value = object.find(key, key + std::strlen(key));
  if (value == nullptr || value->isNull()) return true;
  if (!value->isString()) return false;
  out = value->asString();
  return true;
}

bool ReadJsonFile(const std::string& path, Json::Value& out, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = path + ": cannot read the file";
    return false;
  }
  if (ParseJson(text, out, error)) return true;
  error = path + ": " + error;
  return false;
}

namespace {

std::string Trimmed(const std::string& text) {
  const char* const space = " \t\r";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The first `columns` - 1 cells end at commas; the last is the rest of the line.
std::vector<std::string> SplitCells(const std::string& line, std::size_t columns) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (cells.size() + 1 < columns) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) break;
    cells.push_back(Trimmed(line.substr(start, comma - start)));
    start = comma + 1;
  }
  cells.push_back(Trimmed(line.substr(start)));
  return cells;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

}  // namespace

std::string CsvProblem(const std::string& source, int line, const std::string& problem) {
  return source + ":" + std::to_string(line) + ": " + problem;
}

bool ParseCsvTable(const std::string& text, const std::string& source, std::size_t columns, CsvTable& out,
                   std::string& error) {
  out = CsvTable();
  bool header = true;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string content = Trimmed(line);
    if (content.empty() || content[0] == '#') continue;
    if (header) {
      out.headerLine = number;
      out.header = SplitCells(line, std::string::npos);
      header = false;
      continue;
    }
    std::vector<std::string> cells = SplitCells(line, columns);
    if (cells.size() != columns) {
      error = CsvProblem(source, number,
                         "expected " + std::to_string(columns) + " columns, found " + std::to_string(cells.size()));
      return false;
    }
    out.rows.push_back(CsvRow{number, std::move(cells)});
  }
  if (header) {
    error = source + ": no header line";
    return false;
  }
  return true;
}

bool ReadCsvTable(const std::string& path, std::size_t columns, CsvTable& out, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  return ParseCsvTable(text, path, columns, out, error);
}

bool CheckCsvHeader(const CsvTable& table, const std::string& source, const std::vector<std::string>& columns,
                    std::string& error) {
  if (table.header == columns) return true;
  error = CsvProblem(source, table.headerLine, "the header must be " + Joined(columns));
  return false;
}

std::uint32_t HashText(const std::string& text) { return MurmurHash2(text.data(), static_cast<int>(text.size())); }

sf::Color Hsv(double hue, double saturation, double value, std::uint8_t alpha) {
  hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
  const double c = value * saturation;
  const double x = c * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
  const double m = value - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60.0)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto byte = [m](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround((v + m) * 255.0), 0L, 255L)); };
  return AvoidKeyColour(sf::Color(byte(r), byte(g), byte(b), alpha));
}

sf::Color Shade(sf::Color colour, double factor) {
  auto channel = [factor](std::uint8_t v) {
    const double out = factor <= 1.0 ? v * factor : v + (255.0 - v) * (factor - 1.0);
    return static_cast<std::uint8_t>(std::clamp(std::lround(out), 0L, 255L));
  };
  return AvoidKeyColour(sf::Color(channel(colour.r), channel(colour.g), channel(colour.b), colour.a));
}

bool ParseColour(const std::string& text, sf::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  std::uint32_t value = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  if (text.size() == 7) value = (value << 8) | 0xFFu;
  out = AvoidKeyColour(sf::Color(value));
  return true;
}

sf::Color AvoidKeyColour(sf::Color colour) {
  if (colour.r == 255 && colour.g == 0 && colour.b == 255 && colour.a == 255) colour.g = 1;
  return colour;
}

}  // namespace tq::tools
