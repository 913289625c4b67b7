#include "tq/common/data/resourceref.h"

#include <regex>

#include "tq/common/log.h"

namespace tq {

namespace {
// Built once at start-up; matching with a const expression is thread-safe.
const std::regex gResourceRefPattern(R"(^\(([a-zA-Z0-9_./]*),\s*([a-zA-Z0-9_]*)\)$)",
                                     std::regex::ECMAScript);
}  // namespace

bool TrySplitResourceRef(const std::string& text, std::string& path, std::string& key) {
  std::smatch match;
  if (!std::regex_match(text, match, gResourceRefPattern)) return false;
  path = match[1].str();
  key = match[2].str();
  return true;
}

void SplitResourceRef(const std::string& text, std::string& path, std::string& key) {
  if (!TrySplitResourceRef(text, path, key)) TQ_LOG(FATAL) << "Couldn't split resource ref " << text;
}

}  // namespace tq
