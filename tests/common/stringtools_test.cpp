#include <gtest/gtest.h>

#include <string>

#include "tq/common/stringtools.h"

namespace {

struct TextCase {
  std::string in;
  std::string out;
};

TEST(StringTools, CaseChanges) {
  EXPECT_EQ(tq::ToUpper("iron \xe9 sword1"), "IRON \xe9 SWORD1");
  EXPECT_EQ(tq::ToLower("IRON \xc9 Sword"), "iron \xc9 sword");
  EXPECT_EQ(tq::CapitaliseFirst(""), "");
  EXPECT_EQ(tq::CapitaliseFirst("iron SWORD"), "Iron SWORD");
}

TEST(StringTools, TitleCase) {
  const TextCase cases[] = {
      {"", ""},
      {"--x", "--X"},
      {"IRON  SWORD", "Iron  Sword"},
      {"iron-sword of DOOM", "Iron-Sword Of Doom"},
      {"a", "A"},
      {"x\ty\nz", "X\tY\nZ"},
      // a byte outside ASCII is neither graphic nor space: it separates words
      {"caf\xe9oak", "Caf\xe9Oak"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(tq::TitleCase(c.in), c.out) << c.in;
}

TEST(StringTools, WithArticle) {
  const TextCase cases[] = {
      {"a bow", "a Bow"},        {"an ox", "an Ox"},     {"a x", "A X"},
      {"an", "An"},              {"an x", "An X"},       {"another axe", "Another Axe"},
      {"A GIANT SLIME", "a Giant Slime"}, {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(tq::WithArticle(c.in), c.out) << c.in;
}

TEST(StringTools, Replacement) {
  EXPECT_EQ(tq::ReplaceAll("<NPC> met <NPC>.", "<NPC>", "Tom"), "Tom met Tom.");
  // a replacement that contains the token is not searched again
  EXPECT_EQ(tq::ReplaceAll("<NPC>!", "<NPC>", "<NPC><NPC>"), "<NPC><NPC>!");
  EXPECT_EQ(tq::ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(tq::ReplaceAll("[Forest]", "[Forest]", ""), "");
  EXPECT_EQ(tq::ReplaceAll("text", "", "x"), "text");

  EXPECT_EQ(tq::ReplaceCharsWithUnderscore("a b/c:d", " /:"), "a_b_c_d");
  EXPECT_EQ(tq::ReplaceCharsWithUnderscore("__a__", "_"), "__a__");
  EXPECT_EQ(tq::ReplaceCharsWithUnderscore("abc", ""), "abc");
}

TEST(StringTools, Trimming) {
  EXPECT_EQ(tq::TrimSpaces(""), "");
  EXPECT_EQ(tq::TrimSpaces("   "), "");
  EXPECT_EQ(tq::TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(tq::TrimSpaces("\t a \t"), "\t a \t");  // only blanks are trimmed
  EXPECT_EQ(tq::Trim("\t a b\r\n"), "a b");
  EXPECT_EQ(tq::Trim(" \t\n "), "");
  EXPECT_EQ(tq::Trim(""), "");
  EXPECT_EQ(tq::TrimLeft("\t a \t"), "a \t");
  EXPECT_EQ(tq::TrimLeft("  "), "");
}

TEST(StringTools, Metrics) {
  struct MetricCase {
    std::string a;
    std::string b;
    int distance;
    int common;
  };
  const MetricCase cases[] = {
      {"flaw", "lawn", 2, 3},
      {"", "abc", 3, 0},
      {"abc", "", 3, 0},
      {"", "", 0, 0},
      {"kitten", "sitting", 3, 4},
      {"abcdefghijklmno", "abcdefgXijklmno", 1, 14},
      {"abc", "abc", 0, 3},
  };
  for (const MetricCase& c : cases) {
    EXPECT_EQ(tq::EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(tq::EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    EXPECT_EQ(tq::LongestCommonSubsequence(c.a, c.b), c.common) << c.a << " / " << c.b;
    EXPECT_EQ(tq::LongestCommonSubsequence(c.b, c.a), c.common) << c.b << " / " << c.a;
  }
}

TEST(StringTools, FuzzyContains) {
  struct FuzzyCase {
    std::string text;
    std::string query;
    bool fuzzy;
    bool matches;
  };
  const FuzzyCase cases[] = {
      {"Iron Sword", "SWORD", false, true},
      {"Iron Sword", " sword ", false, true},
      {"Iron Sword", "swird", true, true},   // last window of the text
      {"Iron Sword", "swird", false, false},
      {"Iron Sword", "sx", true, false},     // too short for the fuzzy step
      {"Iron Sword", "  ", false, true},     // empty after trimming
      {"Iron Sword", "", true, true},
      {"axe", "axf", true, true},            // equal lengths: one window
      {"axe", "bxf", true, false},
      {"axe", "axes!", true, true},          // query longer: its first window equals the text
      {"axe", "bxyz", true, false},          // ... and no window of this one comes within 1
      {"Iron Sword", "wood", true, true},
      {"Iron Sword", "gold", true, false},
  };
  for (const FuzzyCase& c : cases) {
    EXPECT_EQ(tq::FuzzyContains(c.text, c.query, c.fuzzy), c.matches)
        << c.text << " / " << c.query << " fuzzy " << c.fuzzy;
  }
}

}  // namespace
