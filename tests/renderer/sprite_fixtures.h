#pragma once
// Small sprite databases for the sprite tests: records built in a line each,
// and a stand-in for the resource package that serves them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tq/renderer/sprites/spritedb.h"
#include "tq/renderer/sprites/spriteloader.h"

namespace tq::test {

inline FourCC Code(const char* text) { return FourCC(std::string(text)); }

inline SpriteDbFile::Frame Frame(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                                 std::int16_t originX = 0, std::int16_t originY = 0) {
  SpriteDbFile::Frame frame;
  frame.header.left = left;
  frame.header.top = top;
  frame.header.width = width;
  frame.header.height = height;
  frame.header.originX = originX;
  frame.header.originY = originY;
  return frame;
}

// A rectangle of a map record (platforms, sensor, collision), in pixels.
inline SpriteDbRect PixelRect(int x, int y, int w, int h) {
  SpriteDbRect r;
  r.x = static_cast<std::int16_t>(x);
  r.y = static_cast<std::int16_t>(y);
  r.width = static_cast<std::int16_t>(w);
  r.height = static_cast<std::int16_t>(h);
  return r;
}

inline SpriteDbFile::Mode Mode(const char* name, std::vector<SpriteDbFile::Frame> frames, std::uint8_t fps = 10,
                               std::uint8_t pivots = 0) {
  SpriteDbFile::Mode mode;
  mode.header.name = Code(name);
  mode.header.framesPerSecond = fps;
  mode.header.pivotCount = pivots;
  mode.frames = std::move(frames);
  return mode;
}

inline SpriteDbFile::Map Map(const std::string& name, std::vector<SpriteDbFile::Mode> modes = {}) {
  SpriteDbFile::Map map;
  EXPECT_TRUE(map.header.setName(name));
  map.modes = std::move(modes);
  return map;
}

inline std::string SpriteDbBytes(const SpriteDbFile& file) {
  std::string out;
  std::string error;
  EXPECT_TRUE(WriteSpriteDatabase(file, out, &error)) << error;
  return out;
}

// The resource package as the loader sees it.
class FakeSpriteFiles : public SpriteFileSource {
 public:
  bool hasFile(const std::string& name) const override { return files.count(name) != 0; }
  bool readFile(const std::string& name, std::string& out) override {
    ++reads;
    if (failReads || !hasFile(name)) return false;
    out = files.at(name);
    return true;
  }

  void setDatabase(const std::string& bytes) { files[allSpritesBinaryFilename] = bytes; }

  std::map<std::string, std::string> files;
  bool failReads = false;
  int reads = 0;
};

}  // namespace tq::test
