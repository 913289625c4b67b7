#include "itemcontent.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "common/toolsupport.h"
#include "tq/game/iteminfo.h"

namespace velmora::items {

namespace {

constexpr int kColumns = 6;

bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (const char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// The first five cells split at commas; the last cell is the rest of the
// line, so that the JSON of the extra keys may hold commas.
std::vector<std::string> SplitRow(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (static_cast<int>(cells.size()) < kColumns - 1) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) break;
    cells.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}

bool ParseRow(const std::vector<std::string>& cells, ItemRow& row, std::string& problem) {
  if (static_cast<int>(cells.size()) != kColumns) {
    problem = "expected " + std::to_string(kColumns) + " columns";
    return false;
  }
  row.key = cells[0];
  if (!ValidKey(row.key)) {
    problem = "bad key \"" + row.key + "\" (lower-case letters, digits and _)";
    return false;
  }
  row.name = cells[1];
  row.type = cells[2];
  const std::optional<tq::ItemType> type = tq::ItemTypeFromResourceWord(row.type);
  if (!type) {
    problem = "unknown type \"" + row.type + "\"";
    return false;
  }
  if (*type == tq::ItemType::WearableHat) {
    problem = "headwear belongs in the hat table, not in item resources";
    return false;
  }
  const std::string& dur = cells[3];
  const auto [end, ec] = std::from_chars(dur.data(), dur.data() + dur.size(), row.durability);
  if (ec != std::errc() || end != dur.data() + dur.size() || row.durability < 0) {
    problem = "bad durability grade \"" + dur + "\"";
    return false;
  }
  if (cells[4] != "y" && cells[4] != "n") {
    problem = "stackable is y or n";
    return false;
  }
  row.stackable = cells[4] == "y";
  row.extra = Json::Value(Json::objectValue);
  if (cells[5] != "-") {
    std::string error;
    if (!tq::tools::ParseJson(cells[5], row.extra, error) || !row.extra.isObject()) {
      problem = "extra keys are not a JSON object: " + error;
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadItemTable(const std::filesystem::path& csv, std::vector<ItemRow>& rows, std::string& error) {
  std::ifstream in(csv);
  if (!in) {
    error = "cannot read " + csv.string();
    return false;
  }
  rows.clear();
  std::set<std::string> keys;
  bool header = true;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    if (header) {  // the column names
      header = false;
      continue;
    }
    ItemRow row;
    std::string problem;
    if (!ParseRow(SplitRow(line), row, problem)) {
      error = csv.string() + ":" + std::to_string(lineNumber) + ": " + problem;
      return false;
    }
    if (!keys.insert(row.key).second) {
      error = csv.string() + ":" + std::to_string(lineNumber) + ": duplicate key " + row.key;
      return false;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

Json::Value ItemResource(const ItemRow& row) {
  Json::Value item(Json::objectValue);
  item["name"] = row.name;
  item["type"] = row.type;
  item["sprite"] = "(sprite/item/" + row.key + ", icon)";
  if (row.durability > 0) item["DUR"] = row.durability;
  if (row.stackable) item["stackable"] = true;
  for (const std::string& key : row.extra.getMemberNames()) item[key] = row.extra[key];
  return item;
}

bool WriteItemContent(const std::vector<ItemRow>& rows, const std::filesystem::path& packageDir, std::string& error) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "\t";
  for (const ItemRow& row : rows) {
    const std::filesystem::path path = packageDir / "item" / (row.key + ".item");
    if (!tq::tools::WriteWholeFile(path.string(), Json::writeString(writer, ItemResource(row)) + "\n")) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace velmora::items
