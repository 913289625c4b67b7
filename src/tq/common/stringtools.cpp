#include "tq/common/stringtools.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <locale>
#include <vector>

namespace tq {

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsGraph(char c) { return std::isgraph(static_cast<unsigned char>(c)) != 0; }
bool IsWordByte(char c) { return IsGraph(c) && c != '-'; }

std::string LowerWithLocale(std::string text) {
  const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
  facet.tolower(text.data(), text.data() + text.size());
  return text;
}

}  // namespace

std::string ToUpper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = Upper(c);
  return out;
}

std::string ToLower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = Lower(c);
  return out;
}

std::string CapitaliseFirst(const std::string& text) {
  std::string out = text;
  if (!out.empty()) out[0] = Upper(out[0]);
  return out;
}

std::string TitleCase(const std::string& text) {
  std::string out = ToLower(text);
  const std::size_t n = out.size();
  std::size_t i = 0;
  while (i < n) {
    out[i] = Upper(out[i]);
    ++i;
    while (i < n && IsWordByte(out[i])) ++i;
    while (i < n && !IsWordByte(out[i])) ++i;
  }
  return out;
}

std::string WithArticle(const std::string& text) {
  const std::string t = TitleCase(text);
  if (t.size() >= 4 && t.compare(0, 2, "A ") == 0) return "a " + t.substr(2);
  if (t.size() >= 5 && t.compare(0, 3, "An ") == 0) return "an " + t.substr(3);
  return t;
}

std::string ReplaceCharsWithUnderscore(const std::string& text, const std::string& set) {
  std::string out = text;
  std::size_t pos = out.find_first_of(set);
  while (pos != std::string::npos) {
    out[pos] = '_';
    pos = out.find_first_of(set, pos + 1);
  }
  return out;
}

std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement) {
  std::string out = text;
  if (search.empty()) return out;
  std::size_t pos = out.find(search);
  while (pos != std::string::npos) {
    out.replace(pos, search.size(), replacement);
    pos = out.find(search, pos + replacement.size());
  }
  return out;
}

std::string TrimSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string Trim(const std::string& text) {
  auto begin = std::find_if_not(text.begin(), text.end(), IsSpace);
  auto end = std::find_if_not(text.rbegin(), text.rend(), IsSpace).base();
  if (begin >= end) return {};
  return std::string(begin, end);
}

std::string TrimLeft(const std::string& text) {
  return std::string(std::find_if_not(text.begin(), text.end(), IsSpace), text.end());
}

int EditDistance(const std::string& a, const std::string& b) {
  std::vector<int> row(a.size() + 1);
  for (std::size_t j = 0; j <= a.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= b.size(); ++i) {
    int diagonal = row[0];  // i - 1
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= a.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[j - 1] != b[i - 1] ? 1 : 0)});
      diagonal = above;
    }
  }
  return row[a.size()];
}

int LongestCommonSubsequence(const std::string& a, const std::string& b) {
  // Two rows of the (a + 1) x (b + 1) table are enough for the last cell.
  std::vector<int> previous(b.size() + 1, 0);
  std::vector<int> current(b.size() + 1, 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = 0;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1
                                        : std::max(current[j - 1], previous[j]);
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

bool FuzzyContains(const std::string& text, const std::string& query, bool fuzzy) {
  std::string q = TrimSpaces(query);
  if (q.empty()) return true;
  const std::string t = LowerWithLocale(text);
  q = LowerWithLocale(q);
  if (t.find(q) != std::string::npos) return true;
  if (!fuzzy || q.size() <= 2) return false;

  const std::string& longer = t.size() >= q.size() ? t : q;
  const std::string& shorter = t.size() >= q.size() ? q : t;
  for (std::size_t start = 0; start + shorter.size() <= longer.size(); ++start) {
    if (EditDistance(longer.substr(start, shorter.size()), shorter) < 2) return true;
  }
  return false;
}

std::string ShortestNumberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace tq
