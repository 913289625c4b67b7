// The sprite database's writer and whole-file forms. The record reader lives
// with the loader (spriteloader.cpp), whose messages it logs.
#include "tq/renderer/sprites/spritedb.h"

#include <bit>
#include <cstring>
#include <set>

namespace tq {

SpriteDbMapHeader::SpriteDbMapHeader() {
  std::memset(name, 0, sizeof(name));
  for (auto& c : colours) c = spritedb::kEmptyColour;
  for (auto& c : keyColours) c = spritedb::kEmptyColour;
  for (auto& c : emitKeyColours) c = spritedb::kEmptyColour;
}

std::string_view SpriteDbMapHeader::nameText() const {
  std::size_t length = 0;
  while (length < static_cast<std::size_t>(spritedb::kMaxNameLength) && name[length] != '\0') ++length;
  return std::string_view(name, length);
}

bool SpriteDbMapHeader::setName(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(spritedb::kMaxNameLength)) return false;
  if (text.find('\0') != std::string_view::npos) return false;
  std::memset(name, 0, sizeof(name));
  std::memcpy(name, text.data(), text.size());
  return true;
}

// --- Writer --------------------------------------------------------------------

void SpriteDbWriter::u8(std::uint8_t value) { mOut->push_back(static_cast<char>(value)); }

void SpriteDbWriter::i16(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  u8(static_cast<std::uint8_t>(bits & 0xFF));
  u8(static_cast<std::uint8_t>(bits >> 8));
}

void SpriteDbWriter::u32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void SpriteDbWriter::f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }

void SpriteDbWriter::zeros(int count) { mOut->append(static_cast<std::size_t>(count), '\0'); }

void SpriteDbWriter::rect(const SpriteDbRect& r) {
  i16(r.x);
  i16(r.y);
  i16(r.width);
  i16(r.height);
}

void SpriteDbWriter::writeCount(std::int32_t count) { u32(static_cast<std::uint32_t>(count)); }

void SpriteDbWriter::writeMap(const SpriteDbMapHeader& header, std::uint8_t modeCount) {
  u32(spritedb::kMarker);
  mOut->append(header.name, sizeof(header.name));
  for (auto c : header.colours) u32(c);
  u8(modeCount);
  zeros(3);
  u32(header.defaultAnimation.value);
  for (const auto& r : header.platformRects) rect(r);
  rect(header.sensorRect);
  rect(header.colRect);
  for (auto c : header.keyColours) u32(c);
  for (auto c : header.emitKeyColours) u32(c);
  f32(header.emitStrength);
}

void SpriteDbWriter::writeMode(const SpriteDbModeHeader& header, std::uint8_t frameCount) {
  u32(header.name.value);
  u8(header.pivotCount);
  u8(header.framesPerSecond);
  u8(frameCount);
  zeros(1);
}

void SpriteDbWriter::writeFrame(const SpriteDbFrameHeader& header, std::uint8_t polygonCount) {
  i16(header.left);
  i16(header.top);
  i16(header.width);
  i16(header.height);
  i16(header.originX);
  i16(header.originY);
  for (auto p : header.pivots) i16(p);
  u8(polygonCount);
  zeros(3);
}

void SpriteDbWriter::writePolygon(const SpriteDbPolygon& polygon) {
  u8(polygon.pointCount);
  zeros(3);
  for (auto v : polygon.points) f32(v);
  f32(polygon.centreX);
  f32(polygon.centreY);
}

// --- Whole files ---------------------------------------------------------------

namespace {

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

template <typename T>
bool FitsByte(const std::vector<T>& list) {
  return list.size() <= 255;
}

}  // namespace

bool WriteSpriteDatabase(const SpriteDbFile& file, std::string& out, std::string* error) {
  if (file.maps.size() > static_cast<std::size_t>(INT32_MAX)) return Fail(error, "too many sprite maps");
  std::string bytes;
  SpriteDbWriter writer(bytes);
  writer.writeCount(static_cast<std::int32_t>(file.maps.size()));
  for (const auto& map : file.maps) {
    const std::string name(map.header.nameText());
    if (!FitsByte(map.modes)) return Fail(error, "more than 255 modes in sprite map " + name);
    writer.writeMap(map.header, static_cast<std::uint8_t>(map.modes.size()));
    for (const auto& mode : map.modes) {
      if (!FitsByte(mode.frames)) return Fail(error, "more than 255 frames in a mode of sprite map " + name);
      writer.writeMode(mode.header, static_cast<std::uint8_t>(mode.frames.size()));
      for (const auto& frame : mode.frames) {
        if (!FitsByte(frame.polygons)) return Fail(error, "more than 255 polygons in a frame of sprite map " + name);
        writer.writeFrame(frame.header, static_cast<std::uint8_t>(frame.polygons.size()));
        for (const auto& polygon : frame.polygons) writer.writePolygon(polygon);
      }
    }
  }
  out = std::move(bytes);
  return true;
}

// Sub-records are appended only once read, so a count that the bytes cannot
// back never allocates more than the bytes themselves.
bool ReadSpriteDatabase(std::string_view bytes, SpriteDbFile& file) {
  file.maps.clear();
  SpriteDbReader reader(bytes.data(), bytes.size());
  std::int32_t count = 0;
  if (!reader.readCount(count)) return false;
  for (std::int32_t m = 0; m < count; ++m) {
    SpriteDbFile::Map map;
    int modeCount = 0;
    if (!reader.readMarker() || !reader.readMapHeader(map.header, modeCount)) return false;
    for (int i = 0; i < modeCount; ++i) {
      SpriteDbFile::Mode mode;
      int frameCount = 0;
      if (!reader.readModeHeader(mode.header, frameCount)) return false;
      for (int f = 0; f < frameCount; ++f) {
        SpriteDbFile::Frame frame;
        int polygonCount = 0;
        if (!reader.readFrameHeader(frame.header, polygonCount)) return false;
        for (int p = 0; p < polygonCount; ++p) {
          SpriteDbPolygon polygon;
          if (!reader.readPolygon(polygon)) return false;
          frame.polygons.push_back(polygon);
        }
        mode.frames.push_back(std::move(frame));
      }
      map.modes.push_back(std::move(mode));
    }
    file.maps.push_back(std::move(map));
  }
  return true;
}

std::vector<std::string> CheckSpriteDatabaseLimits(const SpriteDbFile& file) {
  using namespace spritedb;
  std::vector<std::string> problems;
  if (file.maps.size() > static_cast<std::size_t>(kMaxSpriteMaps)) {
    problems.push_back("more than " + std::to_string(kMaxSpriteMaps) + " sprite maps");
  }
  std::size_t modes = 0;
  std::size_t polygons = 0;
  std::set<std::string, std::less<>> names;
  for (const auto& map : file.maps) {
    const std::string name(map.header.nameText());
    if (!names.insert(name).second) problems.push_back("sprite map " + name + " is given twice");
    if (map.modes.size() > static_cast<std::size_t>(kMaxModesPerMap)) {
      problems.push_back("more than " + std::to_string(kMaxModesPerMap) + " modes in sprite map " + name);
    }
    modes += map.modes.size();
    for (const auto& mode : map.modes) {
      if (mode.header.pivotCount > kMaxPivots) {
        problems.push_back("more than " + std::to_string(kMaxPivots) + " pivots in a mode of sprite map " + name);
      }
      if (mode.frames.size() > static_cast<std::size_t>(kMaxFramesPerMode)) {
        problems.push_back("more than " + std::to_string(kMaxFramesPerMode) + " frames in a mode of sprite map " +
                           name);
      }
      for (const auto& frame : mode.frames) {
        polygons += frame.polygons.size();
        if (frame.polygons.size() > static_cast<std::size_t>(kMaxPolygonsPerFrame)) {
          problems.push_back("more than " + std::to_string(kMaxPolygonsPerFrame) +
                             " polygons in a frame of sprite map " + name);
        }
        for (const auto& polygon : frame.polygons) {
          if (polygon.pointCount > kMaxPointsPerPolygon) {
            problems.push_back("more than " + std::to_string(kMaxPointsPerPolygon) +
                               " points in a polygon of sprite map " + name);
          }
        }
      }
    }
  }
  if (modes > static_cast<std::size_t>(kMaxModeRecords)) {
    problems.push_back("more than " + std::to_string(kMaxModeRecords) + " modes in all");
  }
  if (polygons > static_cast<std::size_t>(kMaxPolygons)) {
    problems.push_back("more than " + std::to_string(kMaxPolygons) + " polygons in all");
  }
  return problems;
}

}  // namespace tq
