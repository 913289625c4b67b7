#include "tq/common/calendar.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

namespace tq {

namespace {

constexpr int kMaxFullMoonSearch = 50;
constexpr double kRadiansPerDegree = 0.0174532925;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 31;  // not a month: keeps the lookup in bounds
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

double Frac(double x) { return x - std::floor(x); }

void StepDateForward(int& year, int& month, int& day) {
  ++day;
  if (!IsValidDate(year, month, day)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
}

// Terms of the new-moon series of one year: new moon number b of the series
// falls on Julian day NewMoon(b).
struct NewMoonSeries {
  int k;
  double t, t2, t3, u, m, mPrime, f;

  explicit NewMoonSeries(int year) {
    k = static_cast<int>(std::floor((year - 1900) * 12.3685));
    t = (year - 1899.5) / 100.0;
    t2 = t * t;
    t3 = t2 * t;
    u = 0.0001178 * t2 - 0.000000155 * t3 + (0.75933 + 0.53058868 * k) - (0.000837 * t + 0.000335 * t2);
    m = 360.0 * Frac(0.08084821133 * k) + 359.2242 - 0.0000333 * t2 - 0.00000347 * t3;
    mPrime = 360.0 * Frac(0.07171366128 * k) + 306.0253 + 0.0107306 * t2 + 0.00001236 * t3;
    f = 360.0 * Frac(0.08519585128 * k) + 21.2964 - 0.0016528 * t2 - 0.00000239 * t3;
  }

  int NewMoon(int b) const {
    const double m1 = (m + 29.10535608 * b) * kRadiansPerDegree;
    const double m2 = (mPrime + 385.81691806 * b) * kRadiansPerDegree;
    const double f2 = 2.0 * (f + 390.67050646 * b) * kRadiansPerDegree;
    const double s = 1.530588 * b + u - ((0.1734 - 0.000393 * t) * std::sin(m1) + 0.4068 * std::sin(m2)) +
                     (0.0161 * std::sin(2.0 * m2) + 0.0104 * std::sin(f2)) -
                     (0.0074 * std::sin(m1 - m2) - 0.0051 * std::sin(m1 + m2)) +
                     (0.0021 * std::sin(2.0 * m1) + 0.001 * std::sin(f2 - m2)) + 1.0 / 2880.0;
    return 29 * k + 28 * b + static_cast<int>(std::floor(s)) + 2415020;
  }
};

std::function<void(int&, int&, int&)>& CurrentDateSource() {
  static std::function<void(int&, int&, int&)> source;
  return source;
}

}  // namespace

void SetCurrentDateForTests(std::function<void(int& year, int& month, int& day)> source) {
  CurrentDateSource() = std::move(source);
}

void GetCurrentDate(int& year, int& month, int& day) {
  if (CurrentDateSource()) {
    CurrentDateSource()(year, month, day);
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

int JulianDay(int year, int month, int day) {
  const int y = year < 0 ? year + 1 : year;
  int jy, jm;
  if (month > 2) {
    jy = y;
    jm = month + 1;
  } else {
    jy = y - 1;
    jm = month + 13;
  }
  int j = static_cast<int>(std::floor(365.25 * jy)) + static_cast<int>(std::floor(30.6001 * jm)) + day + 1720995;
  if (day + 31 * (month + 12 * y) >= 588829) {
    const int a = static_cast<int>(std::floor(0.01 * jy));
    j += 2 - a + static_cast<int>(std::floor(0.25 * a));
  }
  return j;
}

int MoonAge(int year, int month, int day) {
  const int d = JulianDay(year, month, day);
  const NewMoonSeries series(year);
  // The series of a year starts near its beginning; a date in the first days of
  // January can lie before its first new moon, so the search walks back as well
  // as forward to the last new moon before the date. The bounds only guard
  // against nonsense years.
  int b = 0;
  while (series.NewMoon(b) >= d && b > -1000) --b;
  while (series.NewMoon(b + 1) < d && b < 1000) ++b;
  const int age = (d - series.NewMoon(b)) % 30;
  return age < 0 ? age + 30 : age;
}

bool IsValidDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= DaysInMonth(year, month);
}

void StepDateBack(int& year, int& month, int& day) {
  if (--day >= 1) return;
  if (--month < 1) {
    month = 12;
    --year;
  }
  day = DaysInMonth(year, month);
}

int DaysUntilFullMoon(int year, int month, int day) {
  int i = 0;
  while (MoonAge(year, month, day) != 15 && i < kMaxFullMoonSearch) {
    StepDateForward(year, month, day);
    ++i;
  }
  return i;
}

int DaysSinceFullMoon(int year, int month, int day) {
  int i = 0;
  while (MoonAge(year, month, day) != 15 && i < kMaxFullMoonSearch) {
    StepDateBack(year, month, day);
    ++i;
  }
  return i;
}

int DaysToNearestFullMoon(int year, int month, int day) {
  return std::min(DaysUntilFullMoon(year, month, day), DaysSinceFullMoon(year, month, day));
}

}  // namespace tq
