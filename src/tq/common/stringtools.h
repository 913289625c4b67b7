#pragma once
// Small text functions: case changes for display, trimming, token
// replacement, two string metrics and the fuzzy match of the search boxes.
// Characters are single bytes; case and class tests are the C library's, so
// bytes outside ASCII are left as they are and count as neither space nor
// graphic. All are reentrant.

#include <string>

namespace tq {

std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);
// The first byte upper-cased, the rest unchanged.
std::string CapitaliseFirst(const std::string& text);
// Lower-cased, then the first byte of every word upper-cased; a hyphen starts
// a new word ("iron-sword of DOOM" -> "Iron-Sword Of Doom").
std::string TitleCase(const std::string& text);
// Title case with a leading article in lower case ("a bow" -> "a Bow").
std::string WithArticle(const std::string& text);

// Every byte that is in the set replaced by '_'.
std::string ReplaceCharsWithUnderscore(const std::string& text, const std::string& set);
// Every occurrence of search replaced; replacements are never searched again.
// An empty search text leaves the text as it is.
std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement);

// Without leading and trailing blanks (' ' only).
std::string TrimSpaces(const std::string& text);
// Without leading and trailing white space.
std::string Trim(const std::string& text);
// Without leading white space.
std::string TrimLeft(const std::string& text);

// Levenshtein distance with unit costs.
int EditDistance(const std::string& a, const std::string& b);
// Length of the longest common subsequence.
int LongestCommonSubsequence(const std::string& a, const std::string& b);

// Whether the query (trimmed of blanks, case ignored) occurs in the text; with
// fuzzy set and a query of more than two bytes, also whether some window of
// the longer of the two, as long as the shorter, is within edit distance 1 of
// the shorter. An empty query matches.
bool FuzzyContains(const std::string& text, const std::string& query, bool fuzzy);

// The shortest text that reads back as the number ("1.0000001", "1e+300",
// "2147483648", "nan"), for messages about values read from files.
std::string ShortestNumberText(double value);

}  // namespace tq
