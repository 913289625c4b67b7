#pragma once
// The sprite database "all_sprites.bin": every sprite map of the game with its
// colours, rectangles and colour map, its modes, their frames with pivots and
// their collision polygons. The game only reads it (SpriteLoader); the content
// tools write it through SpriteDbWriter, so both sides share this one layout.
//
// Layout (all numbers little-endian, records back to back, padding bytes 0):
//   file        int32 map count (0 or less: none), then that many map records
//   map (216)   uint32 marker 0xF00DF00D, char[64] name (text before the first
//               zero byte), 4 colours, uint8 mode count, 3 padding, FourCC
//               default animation, 5 rectangles (3 platform, sensor,
//               collision), 16 key colours, 4 emit key colours, float32 emit
//               strength; then its mode records
//   mode (8)    FourCC name, uint8 pivot count, uint8 frames per second,
//               uint8 frame count, 1 padding; then its frame records
//   frame (32)  int16 left, top, width, height, origin x, origin y, 8 x int16
//               pivots, uint8 polygon count, 3 padding; then its polygons
//   polygon (76) uint8 point count, 3 padding, 16 x float32 points, 2 x float32
//               centre
// A colour is a uint32 0xRRGGBBAA; 0xFF00FFFF marks an empty slot. A FourCC
// holds its first character in the low byte. A rectangle is 4 x int16 (x, y,
// width, height) and is absent when its width or height is 0.
//
// The reader checks the marker before anything else of a map record, each
// padding byte on its own, and that every record lies inside the bytes that
// remain; each failure is logged at FATAL with the loader's messages ("Bad
// marker found in sprites file", "Bad padding found in sprites file").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tq/common/fourcc.h"

namespace tq {

namespace spritedb {
constexpr std::uint32_t kMarker = 0xF00DF00Du;
constexpr std::uint32_t kEmptyColour = 0xFF00FFFFu;  // opaque magenta
constexpr int kNameBytes = 64;
constexpr int kMaxNameLength = kNameBytes - 1;
constexpr int kMapColours = 4;
constexpr int kKeyColours = 16;
constexpr int kEmitKeyColours = 4;
constexpr int kPlatformRects = 3;
constexpr int kPivotValues = 8;   // four x, y pairs
constexpr int kPointValues = 16;  // eight x, y pairs
constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kMapRecordBytes = 216;  // with the marker
constexpr std::size_t kModeRecordBytes = 8;
constexpr std::size_t kFrameRecordBytes = 32;
constexpr std::size_t kPolygonRecordBytes = 76;

// The limits the loader enforces or relies on.
constexpr int kMaxSpriteMaps = 2000;
constexpr int kMaxModeRecords = 4300;  // in the whole file
constexpr int kMaxPolygons = 6000;     // in the whole file
constexpr int kMaxFramesPerMode = 16;
constexpr int kMaxModesPerMap = 48;
constexpr int kMaxPolygonsPerFrame = 8;
constexpr int kMaxPointsPerPolygon = 8;
constexpr int kMaxPivots = 4;
}  // namespace spritedb

struct SpriteDbRect {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;

  bool present() const { return width != 0 && height != 0; }
  bool operator==(const SpriteDbRect&) const = default;
};

// A map record as stored, without its marker and mode count.
struct SpriteDbMapHeader {
  SpriteDbMapHeader();

  // The name field as stored: the text runs to the first zero byte.
  char name[spritedb::kNameBytes];
  std::uint32_t colours[spritedb::kMapColours];
  FourCC defaultAnimation;
  SpriteDbRect platformRects[spritedb::kPlatformRects];
  SpriteDbRect sensorRect;
  SpriteDbRect colRect;
  std::uint32_t keyColours[spritedb::kKeyColours];
  std::uint32_t emitKeyColours[spritedb::kEmitKeyColours];
  float emitStrength = 0.0f;

  // The name's text: the bytes before the first zero, at most 63 of them.
  std::string_view nameText() const;
  // False (leaving the name as it was) for a text of more than 63 bytes or
  // one with a zero byte inside.
  bool setName(std::string_view text);

  bool operator==(const SpriteDbMapHeader&) const = default;
};

// A mode record as stored, without its frame count.
struct SpriteDbModeHeader {
  FourCC name;
  std::uint8_t pivotCount = 0;
  std::uint8_t framesPerSecond = 0;

  bool operator==(const SpriteDbModeHeader&) const = default;
};

// A frame record as stored, without its polygon count.
struct SpriteDbFrameHeader {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t originX = 0;
  std::int16_t originY = 0;
  std::int16_t pivots[spritedb::kPivotValues] = {};

  bool operator==(const SpriteDbFrameHeader&) const = default;
};

struct SpriteDbPolygon {
  std::uint8_t pointCount = 0;
  float points[spritedb::kPointValues] = {};  // x0, y0, ..., x7, y7
  float centreX = 0.0f;
  float centreY = 0.0f;

  bool operator==(const SpriteDbPolygon&) const = default;
};

// Reads the records of a database held in memory, strictly in file order.
// Every call returns false after logging at FATAL when the record is bad or
// runs past the end; the caller stops there (after the first FATAL of the run
// the log no longer throws).
class SpriteDbReader {
 public:
  SpriteDbReader(const char* data, std::size_t size) : mData(data), mSize(size) {}

  bool readCount(std::int32_t& count);
  // The marker comes first and alone, so that a caller can check its own
  // limits between the marker and the rest of the record.
  bool readMarker();
  bool readMapHeader(SpriteDbMapHeader& header, int& modeCount);
  bool readModeHeader(SpriteDbModeHeader& header, int& frameCount);
  bool readFrameHeader(SpriteDbFrameHeader& header, int& polygonCount);
  bool readPolygon(SpriteDbPolygon& polygon);

  std::size_t position() const { return mPosition; }
  std::size_t remaining() const { return mSize - mPosition; }

 private:
  bool take(std::size_t bytes);
  std::uint8_t u8();
  std::int16_t i16();
  std::uint32_t u32();
  float f32();
  bool padding(int bytes);
  SpriteDbRect rect();

  const char* mData;
  std::size_t mSize;
  std::size_t mPosition = 0;
};

// Appends records to a byte string in file order. Counts are stored as given
// (they must fit their fields: 0 to 255); the caller writes the sub-records
// that a count announces.
class SpriteDbWriter {
 public:
  explicit SpriteDbWriter(std::string& out) : mOut(&out) {}

  void writeCount(std::int32_t count);
  void writeMap(const SpriteDbMapHeader& header, std::uint8_t modeCount);  // with its marker
  void writeMode(const SpriteDbModeHeader& header, std::uint8_t frameCount);
  void writeFrame(const SpriteDbFrameHeader& header, std::uint8_t polygonCount);
  void writePolygon(const SpriteDbPolygon& polygon);

 private:
  void u8(std::uint8_t value);
  void i16(std::int16_t value);
  void u32(std::uint32_t value);
  void f32(float value);
  void zeros(int count);
  void rect(const SpriteDbRect& r);

  std::string* mOut;
};

// A whole database in memory, for the content tools and for checks.
struct SpriteDbFile {
  struct Frame {
    SpriteDbFrameHeader header;
    std::vector<SpriteDbPolygon> polygons;
    bool operator==(const Frame&) const = default;
  };
  struct Mode {
    SpriteDbModeHeader header;
    std::vector<Frame> frames;
    bool operator==(const Mode&) const = default;
  };
  struct Map {
    SpriteDbMapHeader header;
    std::vector<Mode> modes;
    bool operator==(const Map&) const = default;
  };

  std::vector<Map> maps;

  bool operator==(const SpriteDbFile&) const = default;
};

// The file's bytes; false (with the reason in error) when a count does not
// fit its field (more than 255 modes, frames or polygons in one record).
bool WriteSpriteDatabase(const SpriteDbFile& file, std::string& out, std::string* error = nullptr);

// Reads a whole database; false after a FATAL message for a bad file.
bool ReadSpriteDatabase(std::string_view bytes, SpriteDbFile& file);

// The limits of the game that a database breaks, one text each (empty when it
// loads as written): too many maps, modes, frames, polygons, points or pivots,
// and names given twice.
std::vector<std::string> CheckSpriteDatabaseLimits(const SpriteDbFile& file);

}  // namespace tq
