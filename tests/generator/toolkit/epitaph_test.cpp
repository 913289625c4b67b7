// Gravestone epitaphs: the centred layout, the draws per epitaph, and the
// authored dedications against the stone's width.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/toolkit/epitaph.h"

namespace tq {
namespace {

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Epitaph, Layout) {
  struct Case {
    const char* name;
    std::string dedication, burial, fateLine, expected;
  };
  const Case cases[] = {
      {"one line each, centred", "The Miller", "rests here.", "She exploded.",
       Spaces(9) + "The Miller rests here." + Spaces(9) + "\n" + Spaces(13) + "She exploded." + Spaces(13)},
      {"a dedication longer than the line is split after the middle",
       "Old Alderman Bartholomew Quince of the Eastern Downs", "lies here.", "He exploded.",
       Spaces(4) + "Old Alderman Bartholomew Quince" + Spaces(4) + "\n" + Spaces(4) +
           " of the Eastern Downs lies here." + Spaces(4) + "\n" + Spaces(14) + "He exploded." + Spaces(14)},
      {"a split line longer than the line gets no padding", std::string(50, 'a'), "lies here.", "It exploded.",
       std::string(50, 'a') + "\n lies here.\n" + Spaces(14) + "It exploded." + Spaces(14)},
      {"a first line longer than the line gets no padding", "Here lies a very long dedication", "is buried here.",
       "He forgot to eat.",
       "Here lies a very long dedication is buried here.\n" + Spaces(11) + "He forgot to eat." + Spaces(11)},
      {"a fate line over 40 sets the width", "Tom", "lies here.", std::string(44, 'x'),
       Spaces(15) + "Tom lies here." + Spaces(15) + "\n" + std::string(44, 'x')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayOutEpitaph(c.dedication, c.burial, c.fateLine), c.expected) << c.name;
  }
}

// Two draws for a whole epitaph, five for any other; every line of the
// latter fills the stone's width (39 with an odd remainder).
TEST(Epitaph, DrawsAndLines) {
  const std::vector<EpitaphDedication>& list = EpitaphDedications();
  ASSERT_EQ(list.size(), kEpitaphDedicationCount);
  int whole = 0;
  int named = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    Random peek(seed);
    peek.uniform();
    const EpitaphDedication& dedication = list[static_cast<std::size_t>(peek.uniformInt(0, 57))];

    Random random(seed);
    const std::string epitaph = GenerateEpitaph(random);
    Random expected(seed);
    for (int i = 0; i < (dedication.pronoun == 4 ? 2 : 5); ++i) expected.uniform();
    EXPECT_EQ(random.state, expected.state);

    if (dedication.pronoun == 4) {
      ++whole;
      EXPECT_EQ(epitaph, dedication.text);
      continue;
    }
    ++named;
    const std::vector<std::string> lines = Lines(epitaph);
    ASSERT_EQ(lines.size(), 2u) << epitaph;
    EXPECT_NE(lines[0].find(dedication.text + " "), std::string::npos) << epitaph;
    const std::string pronoun = dedication.pronoun == 0 ? "He " : dedication.pronoun == 1 ? "She " : "It ";
    EXPECT_NE(lines[1].find(pronoun), std::string::npos) << epitaph;
    for (const std::string& line : lines) {
      EXPECT_TRUE(line.size() == 39 || line.size() == 40) << '"' << line << '"';
      EXPECT_EQ(line.find_first_not_of(' '), line.size() - 1 - line.find_last_not_of(' ')) << '"' << line << '"';
    }
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(named, 0);
}

// A name shares its line with the longest burial phrase; a whole epitaph
// stands alone.
TEST(Epitaph, DedicationsFitTheStone) {
  for (const EpitaphDedication& d : EpitaphDedications()) {
    const std::size_t length = d.pronoun == 4 ? d.text.size() : d.text.size() + std::string(" is buried here.").size();
    EXPECT_LE(length, static_cast<std::size_t>(kEpitaphWidth)) << d.text;
    EXPECT_TRUE(d.pronoun >= 0 && d.pronoun <= 4) << d.text;
  }
}

}  // namespace
}  // namespace tq
