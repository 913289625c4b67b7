#include "tq/common/fixedtext.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace tq {

namespace {

long double PowerOfTen(int exponent) {
  long double result = 1.0L;
  const bool negative = exponent < 0;
  for (int i = 0; i < (negative ? -exponent : exponent); ++i) result *= 10.0L;
  return negative ? 1.0L / result : result;
}

// value * 10^exponent, multiplying by the power where that keeps more digits.
long double ScaleByTen(long double value, int exponent) {
  return exponent >= 0 ? value * PowerOfTen(exponent) : value / PowerOfTen(-exponent);
}

}  // namespace

FixedText::FixedText(char* buffer, std::size_t capacity) : mBuffer(buffer), mCapacity(capacity) {
  if (mCapacity > 0) mBuffer[0] = '\0';
}

FixedText& FixedText::append(char c) {
  if (mSize + 1 < mCapacity) {
    mBuffer[mSize++] = c;
    mBuffer[mSize] = '\0';
  } else {
    mTruncated = true;
  }
  return *this;
}

FixedText& FixedText::append(std::string_view text) {
  for (const char c : text) append(c);
  return *this;
}

FixedText& FixedText::appendUnsigned(std::uint64_t value) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) append(digits[--count]);
  return *this;
}

FixedText& FixedText::appendSigned(std::int64_t value) {
  if (value < 0) {
    append('-');
    // Negated in unsigned arithmetic: the lowest value has no positive twin.
    return appendUnsigned(0u - static_cast<std::uint64_t>(value));
  }
  return appendUnsigned(static_cast<std::uint64_t>(value));
}

FixedText& FixedText::appendPadded(std::string_view text, std::size_t width) {
  append(text);
  for (std::size_t i = text.size(); i < width; ++i) append(' ');
  return *this;
}

FixedText& FixedText::appendGeneral(double value, int precision) {
  precision = precision < 1 ? 1 : (precision > 15 ? 15 : precision);
  if (std::signbit(value)) append('-');
  if (std::isnan(value)) return append("nan");
  if (std::isinf(value)) return append("inf");
  const long double magnitude = std::fabs(static_cast<long double>(value));
  if (magnitude == 0.0L) return append('0');

  // The decimal exponent and the precision's digits of the rounded value.
  // Found by scaling, not by log10: the C library's mathematics is not on
  // the list of calls a signal handler may make.
  int exponent = 0;
  for (long double m = magnitude; m >= 10.0L; m /= 10.0L) ++exponent;
  for (long double m = magnitude; m < 1.0L; m *= 10.0L) --exponent;
  const long double lowest = PowerOfTen(precision - 1);
  const long double highest = PowerOfTen(precision);
  long double scaled = ScaleByTen(magnitude, precision - 1 - exponent);
  if (scaled >= highest) {
    ++exponent;
    scaled = ScaleByTen(magnitude, precision - 1 - exponent);
  } else if (scaled < lowest) {
    --exponent;
    scaled = ScaleByTen(magnitude, precision - 1 - exponent);
  }
  // Rounded half to even, as nearbyint does in the default rounding mode.
  auto digitsValue = static_cast<std::uint64_t>(scaled);
  const long double fraction = scaled - static_cast<long double>(digitsValue);
  if (fraction > 0.5L || (fraction == 0.5L && (digitsValue & 1u) != 0)) ++digitsValue;
  if (static_cast<long double>(digitsValue) >= highest) {
    digitsValue /= 10;
    ++exponent;
  }
  char digits[16];
  for (int i = precision - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + digitsValue % 10);
    digitsValue /= 10;
  }
  // Trailing zeros are never printed.
  int used = precision;
  while (used > 1 && digits[used - 1] == '0') --used;

  if (exponent < -4 || exponent >= precision) {
    append(digits[0]);
    if (used > 1) {
      append('.');
      append(std::string_view(digits + 1, static_cast<std::size_t>(used - 1)));
    }
    append('e');
    append(exponent < 0 ? '-' : '+');
    const int shown = exponent < 0 ? -exponent : exponent;
    if (shown < 10) append('0');
    return appendUnsigned(static_cast<std::uint64_t>(shown));
  }
  if (exponent < 0) {
    append("0.");
    for (int i = 0; i < -exponent - 1; ++i) append('0');
    return append(std::string_view(digits, static_cast<std::size_t>(used)));
  }
  const int whole = exponent + 1;
  append(std::string_view(digits, static_cast<std::size_t>(whole)));
  if (used > whole) {
    append('.');
    append(std::string_view(digits + whole, static_cast<std::size_t>(used - whole)));
  }
  return *this;
}

FixedText& FixedText::appendUtcTime(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t inDay = seconds % 86400;
  if (inDay < 0) {
    inDay += 86400;
    --days;
  }
  // The civil date of a day count (the proleptic Gregorian calendar, counted
  // in eras of 400 years from 0000-03-01).
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  const auto twoDigits = [this](std::int64_t value) {
    append(static_cast<char>('0' + value / 10));
    append(static_cast<char>('0' + value % 10));
  };
  appendSigned(year);
  append('-');
  twoDigits(month);
  append('-');
  twoDigits(day);
  append(' ');
  twoDigits(inDay / 3600);
  append(':');
  twoDigits(inDay / 60 % 60);
  append(':');
  twoDigits(inDay % 60);
  return append(" UTC");
}

bool WriteFully(int descriptor, const char* bytes, std::size_t size) {
  if (descriptor < 0) return false;
  while (size > 0) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace tq
