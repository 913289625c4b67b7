#include "tq/common/fixedtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

namespace tq {
namespace {

// The crash handler's numbers read as the logger's stream and printf write them.
TEST(FixedTextTest, GeneralNumbersMatchPrintf) {
  const double values[] = {0.0,     0.5,      1.0,      12.5,   99.4,   99.5,    0.016666,  0.00012345,
                           1e-5,    123456.0, -3.75,    7.0 / 60, 1e300,  -0.0,    2.0 / 3.0, 1234.5678,
                           9.96,    0.0995,   1e-300,   2.5,    0.25};
  for (const int precision : {1, 2, 6}) {
    for (const double value : values) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*g", precision, value);
      char buffer[64];
      FixedText text(buffer, sizeof buffer);
      EXPECT_EQ(text.appendGeneral(value, precision).view(), expected) << value << " at " << precision;
    }
  }
  char buffer[16];
  EXPECT_EQ(FixedText(buffer, sizeof buffer).appendGeneral(std::nan(""), 2).view(), "nan");
  EXPECT_EQ(FixedText(buffer, sizeof buffer).appendGeneral(-INFINITY, 2).view(), "-inf");
}

TEST(FixedTextTest, IntegersAndPaddingAndTruncation) {
  char buffer[64];
  FixedText text(buffer, sizeof buffer);
  text.appendSigned(std::numeric_limits<std::int64_t>::min()).append(' ').appendUnsigned(0).append(' ');
  text.appendUnsigned(std::numeric_limits<std::uint64_t>::max()).append('|').appendPadded("WARN", 6).append('|');
  EXPECT_EQ(text.view(), "-9223372036854775808 0 18446744073709551615|WARN  |");
  EXPECT_FALSE(text.truncated());

  char small[6];
  FixedText cut(small, sizeof small);
  cut.append("abc").appendUnsigned(12345);
  EXPECT_EQ(cut.view(), "abc12");
  EXPECT_STREQ(small, "abc12");
  EXPECT_TRUE(cut.truncated());
}

TEST(FixedTextTest, UtcTimeMatchesTheCLibrary) {
  for (const std::int64_t seconds : {std::int64_t{0}, std::int64_t{951782400}, std::int64_t{951868799},
                                     std::int64_t{1798675199}, std::int64_t{4107542400}, std::int64_t{-1}}) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char expected[64];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S UTC", &parts);
    char buffer[64];
    EXPECT_EQ(FixedText(buffer, sizeof buffer).appendUtcTime(seconds).view(), expected) << seconds;
  }
}

}  // namespace
}  // namespace tq
