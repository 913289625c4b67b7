#pragma once
// Calendar and moon-phase arithmetic: the main menu wants to know whether a
// full moon is near.

#include <functional>

namespace tq {

// Today's local date: month 1 to 12, day of the month from 1.
void GetCurrentDate(int& year, int& month, int& day);
// Tests fix today's date with a source of their own; an empty one restores
// the clock.
void SetCurrentDateForTests(std::function<void(int& year, int& month, int& day)> source);

// The Julian day number of a date; Julian calendar before 15 October 1582,
// Gregorian from then on. There is no year 0: year -1 is 1 BC.
int JulianDay(int year, int month, int day);

// Whole days since the last new moon, 0 to 29 (15 counts as full moon).
int MoonAge(int year, int month, int day);

// Whether the day exists in that month (Gregorian leap years).
bool IsValidDate(int year, int month, int day);

// Moves the date one day back, into the previous month or year when needed.
void StepDateBack(int& year, int& month, int& day);

// Days to the next / since the last day of moon age 15, counting today as 0;
// both give up at 50.
int DaysUntilFullMoon(int year, int month, int day);
int DaysSinceFullMoon(int year, int month, int day);
// The smaller of the two.
int DaysToNearestFullMoon(int year, int month, int day);

}  // namespace tq
