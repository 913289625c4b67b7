#include <gtest/gtest.h>

#include "tq/common/calendar.h"

namespace {

struct Date {
  int y, m, d;
};

TEST(Calendar, JulianDayAcrossTheCalendarReform) {
  const struct {
    Date date;
    int julianDay;
  } cases[] = {
      {{2000, 1, 1}, 2451545},
      {{1582, 10, 15}, 2299161},  // first Gregorian day
      {{1582, 10, 4}, 2299160},   // the Julian day before it
      {{1970, 1, 1}, 2440588},
      {{1900, 3, 1}, 2415080},
      {{-1, 12, 31}, 1721423},  // 1 BC: there is no year 0
      {{1, 1, 1}, 1721424},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tq::JulianDay(c.date.y, c.date.m, c.date.d), c.julianDay) << c.date.y << "-" << c.date.m << "-" << c.date.d;
  }
}

TEST(Calendar, ValidDatesAndLeapYears) {
  const struct {
    Date date;
    bool valid;
  } cases[] = {
      {{1900, 2, 29}, false}, {{2000, 2, 29}, true}, {{2024, 2, 29}, true}, {{2023, 2, 29}, false},
      {{2023, 4, 31}, false}, {{2023, 12, 31}, true}, {{2023, 0, 1}, false}, {{2023, 13, 1}, false},
      {{2023, 1, 0}, false},  {{2023, 1, -3}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tq::IsValidDate(c.date.y, c.date.m, c.date.d), c.valid) << c.date.y << "-" << c.date.m << "-" << c.date.d;
  }
}

TEST(Calendar, StepDateBackCrossesMonthsAndYears) {
  const struct {
    Date from, to;
  } cases[] = {
      {{2000, 3, 1}, {2000, 2, 29}}, {{1900, 3, 1}, {1900, 2, 28}}, {{2000, 1, 1}, {1999, 12, 31}},
      {{2023, 5, 1}, {2023, 4, 30}}, {{2023, 5, 17}, {2023, 5, 16}},
  };
  for (const auto& c : cases) {
    Date d = c.from;
    tq::StepDateBack(d.y, d.m, d.d);
    EXPECT_TRUE(d.y == c.to.y && d.m == c.to.m && d.d == c.to.d)
        << c.from.y << "-" << c.from.m << "-" << c.from.d << " gave " << d.y << "-" << d.m << "-" << d.d;
  }
}

TEST(Calendar, MoonAgeOnKnownNewAndFullMoons) {
  // Dates of new moons (age 0 or 1) and full moons (age 14 or 15), UTC.
  const struct {
    Date date;
    int lowest, highest;
  } cases[] = {
      {{2000, 1, 6}, 0, 1},   {{2022, 1, 2}, 0, 1},   {{2024, 1, 11}, 0, 1},  {{2000, 1, 21}, 14, 15},
      {{2023, 12, 27}, 14, 15}, {{2024, 1, 25}, 14, 15}, {{2025, 1, 13}, 14, 15},
  };
  for (const auto& c : cases) {
    const int age = tq::MoonAge(c.date.y, c.date.m, c.date.d);
    EXPECT_GE(age, c.lowest) << c.date.y << "-" << c.date.m << "-" << c.date.d;
    EXPECT_LE(age, c.highest) << c.date.y << "-" << c.date.m << "-" << c.date.d;
    if (c.lowest == 14) {
      EXPECT_LE(tq::DaysToNearestFullMoon(c.date.y, c.date.m, c.date.d), 1);
    }
  }
  EXPECT_EQ(tq::MoonAge(2024, 1, 25), 15);
  EXPECT_EQ(tq::DaysUntilFullMoon(2024, 1, 11), 14);
  EXPECT_EQ(tq::DaysSinceFullMoon(2024, 1, 11), 15);
  EXPECT_EQ(tq::DaysToNearestFullMoon(2024, 1, 11), 14);
}

TEST(Calendar, MoonAgeCountsOnDayByDayAcrossNewYear) {
  // Early January can lie before the first new moon of its year's series; the
  // age must still carry on from the last days of December.
  Date d{1995, 1, 1};
  int previous = tq::MoonAge(d.y, d.m, d.d);
  for (int i = 0; i < 365 * 35; ++i) {
    ++d.d;
    if (!tq::IsValidDate(d.y, d.m, d.d)) {
      d.d = 1;
      if (++d.m > 12) {
        d.m = 1;
        ++d.y;
      }
    }
    const int age = tq::MoonAge(d.y, d.m, d.d);
    ASSERT_GE(age, 0);
    ASSERT_LE(age, 29);
    // Each day adds one, except at a new moon, where the count starts again.
    ASSERT_TRUE(age == (previous + 1) % 30 || age <= 1)
        << d.y << "-" << d.m << "-" << d.d << ": " << previous << " then " << age;
    previous = age;
  }
}

TEST(Calendar, FullMoonIsNeverMoreThanAMoonAway) {
  for (const Date& d : {Date{2024, 2, 10}, Date{1999, 12, 31}, Date{2023, 1, 1}}) {
    EXPECT_LE(tq::DaysUntilFullMoon(d.y, d.m, d.d), 30);
    EXPECT_LE(tq::DaysSinceFullMoon(d.y, d.m, d.d), 30);
  }
  // Dates that do not exist are stepped into real ones; the search still ends.
  EXPECT_LE(tq::DaysUntilFullMoon(2024, 14, 40), 50);
  EXPECT_LE(tq::DaysSinceFullMoon(2024, 0, 0), 50);
}

TEST(Calendar, CurrentDateIsValid) {
  int y = 0, m = 0, d = 0;
  tq::GetCurrentDate(y, m, d);
  EXPECT_GE(y, 2024);
  EXPECT_TRUE(tq::IsValidDate(y, m, d));
}

}  // namespace
