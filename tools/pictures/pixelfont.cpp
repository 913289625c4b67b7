#include "pictures/pixelfont.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <vector>

namespace tq::tools {

namespace {

// Big-endian fields, as TrueType stores them. Readers answer 0 past the end;
// the callers check the sizes they rely on.
std::uint32_t ReadU(const std::string& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    v <<= 8;
    if (at + static_cast<std::size_t>(i) < d.size()) v |= static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  }
  return v;
}
std::uint16_t U16(const std::string& d, std::size_t at) { return static_cast<std::uint16_t>(ReadU(d, at, 2)); }
std::int16_t I16(const std::string& d, std::size_t at) { return static_cast<std::int16_t>(U16(d, at)); }
std::uint32_t U32(const std::string& d, std::size_t at) { return ReadU(d, at, 4); }

void PutU(std::string& d, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    d[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
    v >>= 8;
  }
}
void AppendU(std::string& d, std::uint32_t v, int bytes) {
  d.append(static_cast<std::size_t>(bytes), '\0');
  PutU(d, d.size() - static_cast<std::size_t>(bytes), v, bytes);
}

struct Table {
  std::string tag;
  std::string bytes;
};

struct Point {
  int x = 0;
  int y = 0;
  bool onCurve = true;
};
using Contour = std::vector<Point>;

struct Outline {
  std::vector<Contour> contours;
  int yMin() const {
    int v = std::numeric_limits<int>::max();
    for (const Contour& c : contours)
      for (const Point& p : c) v = std::min(v, p.y);
    return v;
  }
  int yMax() const {
    int v = std::numeric_limits<int>::min();
    for (const Contour& c : contours)
      for (const Point& p : c) v = std::max(v, p.y);
    return v;
  }
};

int ContourYMin(const Contour& c) {
  int v = std::numeric_limits<int>::max();
  for (const Point& p : c) v = std::min(v, p.y);
  return v;
}

// A simple glyph's contours; false for an empty or composite glyph or bytes
// that run out.
bool DecodeGlyph(const std::string& g, Outline& out) {
  if (g.size() < 10) return false;
  const int contours = I16(g, 0);
  if (contours <= 0) return false;
  std::size_t at = 10;
  std::vector<int> ends;
  for (int i = 0; i < contours; ++i, at += 2) ends.push_back(U16(g, at));
  const int points = ends.back() + 1;
  at += 2 + U16(g, at);  // the glyph's instructions
  std::vector<std::uint8_t> flags;
  while (static_cast<int>(flags.size()) < points) {
    if (at >= g.size()) return false;
    const std::uint8_t f = static_cast<std::uint8_t>(g[at++]);
    flags.push_back(f);
    if (f & 0x08) {
      if (at >= g.size()) return false;
      for (int r = static_cast<unsigned char>(g[at++]); r > 0; --r) flags.push_back(f);
    }
  }
  flags.resize(static_cast<std::size_t>(points));
  std::vector<Point> all(static_cast<std::size_t>(points));
  // x then y: a short delta is one byte with its sign in the flag, a long one
  // two; "same" repeats the previous value.
  const auto coordinates = [&](std::uint8_t shortBit, std::uint8_t sameBit, int Point::*field) {
    int value = 0;
    for (int i = 0; i < points; ++i) {
      const std::uint8_t f = flags[static_cast<std::size_t>(i)];
      if (f & shortBit) {
        const int delta = static_cast<unsigned char>(at < g.size() ? g[at] : 0);
        ++at;
        value += (f & sameBit) ? delta : -delta;
      } else if (!(f & sameBit)) {
        value += I16(g, at);
        at += 2;
      }
      all[static_cast<std::size_t>(i)].*field = value;
    }
  };
  coordinates(0x02, 0x10, &Point::x);
  coordinates(0x04, 0x20, &Point::y);
  if (at > g.size()) return false;
  int first = 0;
  for (int end : ends) {
    if (end < first || end >= points) return false;
    Contour c;
    for (int i = first; i <= end; ++i) {
      Point p = all[static_cast<std::size_t>(i)];
      p.onCurve = flags[static_cast<std::size_t>(i)] & 0x01;
      c.push_back(p);
    }
    out.contours.push_back(std::move(c));
    first = end + 1;
  }
  return true;
}

// A simple glyph without instructions, every coordinate a two-byte delta.
std::string EncodeGlyph(const Outline& outline, int& xMin, int& yMin, int& xMax, int& yMax) {
  xMin = yMin = std::numeric_limits<int>::max();
  xMax = yMax = std::numeric_limits<int>::min();
  for (const Contour& c : outline.contours) {
    for (const Point& p : c) {
      xMin = std::min(xMin, p.x);
      yMin = std::min(yMin, p.y);
      xMax = std::max(xMax, p.x);
      yMax = std::max(yMax, p.y);
    }
  }
  std::string g;
  AppendU(g, static_cast<std::uint16_t>(outline.contours.size()), 2);
  for (int v : {xMin, yMin, xMax, yMax}) AppendU(g, static_cast<std::uint16_t>(v), 2);
  int end = -1;
  for (const Contour& c : outline.contours) {
    end += static_cast<int>(c.size());
    AppendU(g, static_cast<std::uint16_t>(end), 2);
  }
  AppendU(g, 0, 2);
  for (const Contour& c : outline.contours)
    for (const Point& p : c) g.push_back(p.onCurve ? '\x01' : '\x00');
  for (int Point::*field : {&Point::x, &Point::y}) {
    int previous = 0;
    for (const Contour& c : outline.contours) {
      for (const Point& p : c) {
        AppendU(g, static_cast<std::uint16_t>(p.*field - previous), 2);
        previous = p.*field;
      }
    }
  }
  return g;
}

// The glyph of a code point from the (3, 1) or (0, 3) format 4 character map;
// 0 when it has none.
std::uint16_t GlyphOf(const std::string& cmap, std::uint16_t code) {
  const std::uint16_t subtables = U16(cmap, 2);
  for (std::uint16_t i = 0; i < subtables; ++i) {
    const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
    const std::uint16_t platform = U16(cmap, record);
    const std::uint16_t encoding = U16(cmap, record + 2);
    const std::size_t at = U32(cmap, record + 4);
    if (!((platform == 3 && encoding == 1) || (platform == 0 && encoding == 3)) || U16(cmap, at) != 4) continue;
    const std::size_t segments = U16(cmap, at + 6) / 2;
    const std::size_t ends = at + 14;
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t rangeOffsets = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
      if (code > U16(cmap, ends + 2 * s)) continue;
      const std::uint16_t start = U16(cmap, starts + 2 * s);
      if (code < start) return 0;
      const std::uint16_t delta = U16(cmap, deltas + 2 * s);
      const std::uint16_t rangeOffset = U16(cmap, rangeOffsets + 2 * s);
      if (rangeOffset == 0) return static_cast<std::uint16_t>(code + delta);
      const std::uint16_t glyph = U16(cmap, rangeOffsets + 2 * s + rangeOffset + 2 * (code - start));
      return glyph == 0 ? 0 : static_cast<std::uint16_t>(glyph + delta);
    }
    return 0;
  }
  return 0;
}

std::uint32_t Checksum(const std::string& bytes) {
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 4) sum += U32(bytes, at);
  return sum;
}

// The unaccented capital of an accented one.
char BaseCapital(std::uint16_t code) {
  if (code <= 0xC5) return 'A';
  if (code <= 0xCB) return 'E';
  if (code <= 0xCF) return 'I';
  if (code == 0xD1) return 'N';
  if (code <= 0xD6) return 'O';
  if (code <= 0xDC) return 'U';
  return 'Y';
}

}  // namespace

std::string PixelFontWithFullCapitals(const std::string& ttf, std::string& error) {
  const std::uint16_t tableCount = U16(ttf, 4);
  if (ttf.size() < 12 + 16 * static_cast<std::size_t>(tableCount) || U32(ttf, 0) != 0x00010000u) {
    error = "not a TrueType font";
    return {};
  }
  std::vector<Table> tables;
  std::map<std::string, std::size_t> index;
  for (std::uint16_t i = 0; i < tableCount; ++i) {
    const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
    const std::size_t at = U32(ttf, record + 8);
    const std::size_t length = U32(ttf, record + 12);
    if (at > ttf.size() || length > ttf.size() - at) {
      error = "a table runs past the end of the file";
      return {};
    }
    index[ttf.substr(record, 4)] = tables.size();
    tables.push_back({ttf.substr(record, 4), ttf.substr(at, length)});
  }
  for (const char* tag : {"head", "maxp", "loca", "glyf", "cmap", "hhea", "hmtx"}) {
    if (!index.count(tag)) {
      error = std::string("no ") + tag + " table";
      return {};
    }
  }
  std::string& head = tables[index["head"]].bytes;
  std::string& maxp = tables[index["maxp"]].bytes;
  std::string& loca = tables[index["loca"]].bytes;
  std::string& glyf = tables[index["glyf"]].bytes;
  std::string& hmtx = tables[index["hmtx"]].bytes;
  const std::string& cmap = tables[index["cmap"]].bytes;
  const std::string& hhea = tables[index["hhea"]].bytes;
  if (head.size() < 54 || maxp.size() < 10 || hhea.size() < 36) {
    error = "head, maxp or hhea too short";
    return {};
  }
  const bool longOffsets = I16(head, 50) != 0;
  const std::size_t glyphs = U16(maxp, 4);
  if (loca.size() < (glyphs + 1) * (longOffsets ? 4 : 2)) {
    error = "loca too short";
    return {};
  }
  const auto offset = [&](std::size_t g) -> std::size_t {
    return longOffsets ? U32(loca, 4 * g) : 2 * static_cast<std::size_t>(U16(loca, 2 * g));
  };
  std::vector<std::string> glyphBytes(glyphs);
  for (std::size_t g = 0; g < glyphs; ++g) {
    const std::size_t begin = offset(g);
    const std::size_t end = offset(g + 1);
    if (end < begin || end > glyf.size()) {
      error = "loca points outside glyf";
      return {};
    }
    glyphBytes[g] = glyf.substr(begin, end - begin);
  }
  const auto outlineOf = [&](std::uint16_t code, Outline& out) {
    const std::uint16_t g = GlyphOf(cmap, code);
    return g != 0 && g < glyphs && DecodeGlyph(glyphBytes[g], out);
  };

  Outline x;
  if (!outlineOf('x', x)) {
    error = "no outline for x";
    return {};
  }
  const int xHeight = x.yMax();
  const std::size_t metrics = U16(hhea, 34);
  int fontYMax = I16(head, 42);
  int maxPoints = U16(maxp, 6);
  int maxContours = U16(maxp, 8);
  for (const std::uint16_t capital : kFullAccentedCapitals) {
    Outline base;
    Outline small;
    const char letter = BaseCapital(capital);
    if (!outlineOf(static_cast<std::uint16_t>(letter), base) || !outlineOf(static_cast<std::uint16_t>(capital + 0x20), small)) {
      error = "no outline for the letters of U+" + std::to_string(capital);
      return {};
    }
    // The small letter's accent: its contours wholly above the x-height, set
    // as far above the capital as they stand above the small letter.
    const int lift = base.yMax() - xHeight;
    Outline full = base;
    for (const Contour& c : small.contours) {
      if (ContourYMin(c) <= xHeight) continue;
      Contour lifted = c;
      for (Point& p : lifted) p.y += lift;
      full.contours.push_back(std::move(lifted));
    }
    if (full.contours.size() == base.contours.size()) {
      error = "no accent above the x-height in U+" + std::to_string(capital + 0x20);
      return {};
    }
    const std::uint16_t g = GlyphOf(cmap, capital);
    if (g == 0 || g >= glyphs) {
      error = "no glyph for U+" + std::to_string(capital);
      return {};
    }
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    glyphBytes[g] = EncodeGlyph(full, xMin, yMin, xMax, yMax);
    fontYMax = std::max(fontYMax, yMax);
    int points = 0;
    for (const Contour& c : full.contours) points += static_cast<int>(c.size());
    maxPoints = std::max(maxPoints, points);
    maxContours = std::max(maxContours, static_cast<int>(full.contours.size()));
    // The left side bearing is the outline's left edge.
    const std::size_t lsb = g < metrics ? 4 * g + 2 : 4 * metrics + 2 * (g - metrics);
    if (lsb + 2 > hmtx.size()) {
      error = "hmtx too short";
      return {};
    }
    PutU(hmtx, lsb, static_cast<std::uint16_t>(xMin), 2);
  }

  // glyf and loca anew; two-byte offsets while they reach.
  glyf.clear();
  std::vector<std::size_t> offsets;
  for (const std::string& g : glyphBytes) {
    offsets.push_back(glyf.size());
    glyf += g;
    glyf.append((4 - glyf.size() % 4) % 4, '\0');
  }
  offsets.push_back(glyf.size());
  const bool newLong = glyf.size() > 2 * 0xFFFFu;
  loca.clear();
  for (const std::size_t at : offsets) AppendU(loca, static_cast<std::uint32_t>(newLong ? at : at / 2), newLong ? 4 : 2);
  PutU(head, 50, newLong ? 1 : 0, 2);
  PutU(head, 42, static_cast<std::uint16_t>(fontYMax), 2);
  PutU(maxp, 6, static_cast<std::uint16_t>(maxPoints), 2);
  PutU(maxp, 8, static_cast<std::uint16_t>(maxContours), 2);
  PutU(head, 8, 0, 4);

  // The same directory, the tables four-byte aligned in its order.
  std::string out = ttf.substr(0, 12 + 16 * static_cast<std::size_t>(tableCount));
  std::size_t headAt = 0;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::size_t record = 12 + 16 * i;
    const Table& table = tables[i];
    PutU(out, record + 4, Checksum(table.bytes), 4);
    PutU(out, record + 8, static_cast<std::uint32_t>(out.size()), 4);
    PutU(out, record + 12, static_cast<std::uint32_t>(table.bytes.size()), 4);
    if (table.tag == "head") headAt = out.size();
    out += table.bytes;
    out.append((4 - out.size() % 4) % 4, '\0');
  }
  PutU(out, headAt + 8, 0xB1B0AFBAu - Checksum(out), 4);
  return out;
}

}  // namespace tq::tools
