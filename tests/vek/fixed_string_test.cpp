#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "support/capture_logger.h"
#include "vek/fixed_string.h"

namespace {

TEST(FixedString, TruncatesOrThrowsWhenTooLong) {
  tq::test::LogCapture log;
  const std::string forty(40, 'n');

  vek::fixed_string<32> cut(true);
  cut = forty;
  EXPECT_EQ(cut.str(), std::string(32, 'n'));
  EXPECT_EQ(cut.size(), 32u);
  EXPECT_TRUE(log.lines().empty());

  vek::fixed_string<32> strict;
  strict = "kept";
  EXPECT_THROW(
      {
        try {
          strict = forty;
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "fixed_string is too long!");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(log.count("fixed_string is too long! (, )"), 1);
  EXPECT_EQ(strict.str(), "kept");  // unchanged by the failed assignment
}

TEST(FixedString, AssignmentFormsAndPrinting) {
  vek::fixed_string<8> s;
  EXPECT_TRUE(s.empty());
  s = std::string("12345678");
  EXPECT_EQ(s.size(), 8u);
  const char text[] = {'a', 'b', '\0', 'c'};
  s.assign(text, text + 4);  // an embedded NUL ends the text
  EXPECT_EQ(s.str(), "ab");
  s = "hey";
  std::ostringstream out;
  out << s;
  EXPECT_EQ(out.str(), "fixed_string<8>\"hey\"");
  EXPECT_TRUE(s == vek::fixed_string<8>("hey"));
  s = nullptr;
  EXPECT_TRUE(s.empty());
}

}  // namespace
