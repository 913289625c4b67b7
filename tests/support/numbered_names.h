#pragma once
// Resource names that differ only in a trailing number.

#include <string>
#include <vector>

namespace tq::test {

// prefix + "1" up to prefix + count.
inline std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

}  // namespace tq::test
