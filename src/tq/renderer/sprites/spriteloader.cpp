#include "tq/renderer/sprites/spriteloader.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/screenrect.h"
#include "tq/renderer/sprites/spritedb.h"

namespace tq {

const char* const allSpritesBinaryFilename = "all_sprites.bin";
const char* const spriteSheetResourceName = "png/spritesheet";

vek::inlined_vector<SpritePolygon, MaxSpritePolygons> gSpritePolygons;

namespace {
const SpriteLoader* gActiveSpriteLoader = nullptr;
}  // namespace

const SpriteLoader* GetActiveSpriteLoader() { return gActiveSpriteLoader; }
void SetActiveSpriteLoader(const SpriteLoader* loader) { gActiveSpriteLoader = loader; }

// --- Reading the database's records -----------------------------------------------

bool SpriteDbReader::take(std::size_t bytes) {
  if (bytes > remaining()) {
    TQ_LOG(FATAL) << "Sprites file ends inside a record (offset " << mPosition << ", " << bytes
                  << " bytes needed, " << remaining() << " left)";
    return false;
  }
  return true;
}

std::uint8_t SpriteDbReader::u8() { return static_cast<std::uint8_t>(mData[mPosition++]); }

std::int16_t SpriteDbReader::i16() {
  const std::uint16_t low = u8();
  const std::uint16_t high = u8();
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::uint32_t SpriteDbReader::u32() {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(u8()) << (8 * i);
  return value;
}

float SpriteDbReader::f32() { return std::bit_cast<float>(u32()); }

bool SpriteDbReader::padding(int bytes) {
  for (int i = 0; i < bytes; ++i) {
    if (u8() != 0) {
      TQ_LOG(FATAL) << "Bad padding found in sprites file";
      return false;
    }
  }
  return true;
}

SpriteDbRect SpriteDbReader::rect() {
  SpriteDbRect r;
  r.x = i16();
  r.y = i16();
  r.width = i16();
  r.height = i16();
  return r;
}

bool SpriteDbReader::readCount(std::int32_t& count) {
  if (!take(spritedb::kCountBytes)) return false;
  count = static_cast<std::int32_t>(u32());
  return true;
}

bool SpriteDbReader::readMarker() {
  if (!take(4)) return false;
  if (u32() != spritedb::kMarker) {
    TQ_LOG(FATAL) << "Bad marker found in sprites file";
    return false;
  }
  return true;
}

bool SpriteDbReader::readMapHeader(SpriteDbMapHeader& header, int& modeCount) {
  if (!take(spritedb::kMapRecordBytes - 4)) return false;
  for (auto& c : header.name) c = static_cast<char>(u8());
  for (auto& c : header.colours) c = u32();
  modeCount = u8();
  if (!padding(3)) return false;
  header.defaultAnimation = FourCC(u32());
  for (auto& r : header.platformRects) r = rect();
  header.sensorRect = rect();
  header.colRect = rect();
  for (auto& c : header.keyColours) c = u32();
  for (auto& c : header.emitKeyColours) c = u32();
  header.emitStrength = f32();
  return true;
}

bool SpriteDbReader::readModeHeader(SpriteDbModeHeader& header, int& frameCount) {
  if (!take(spritedb::kModeRecordBytes)) return false;
  header.name = FourCC(u32());
  header.pivotCount = u8();
  header.framesPerSecond = u8();
  frameCount = u8();
  return padding(1);
}

bool SpriteDbReader::readFrameHeader(SpriteDbFrameHeader& header, int& polygonCount) {
  if (!take(spritedb::kFrameRecordBytes)) return false;
  header.left = i16();
  header.top = i16();
  header.width = i16();
  header.height = i16();
  header.originX = i16();
  header.originY = i16();
  for (auto& p : header.pivots) p = i16();
  polygonCount = u8();
  return padding(3);
}

bool SpriteDbReader::readPolygon(SpriteDbPolygon& polygon) {
  if (!take(spritedb::kPolygonRecordBytes)) return false;
  polygon.pointCount = u8();
  if (!padding(3)) return false;
  for (auto& v : polygon.points) v = f32();
  polygon.centreX = f32();
  polygon.centreY = f32();
  return true;
}

// --- The loader -------------------------------------------------------------------

struct SpriteLoader::Impl {
  Impl() { resourceToSpriteMap.reserve(MaxSprites); }

  vek::inlined_vector<SpriteMap, MaxSpriteMaps> spriteMaps;
  vek::inlined_vector<SpriteResource, MaxSprites> sprites;
  std::unordered_map<ResourceID, SpriteMap*> resourceToSpriteMap;
};

namespace {

// The colour map of a sprite map, copied into each of its modes.
struct ColourRecord {
  std::int32_t keyColourEnabled[SpriteResource::KeyColourSlots] = {};
  sf::Color keyColours[SpriteResource::KeyColourSlots];
  sf::Color emitKeyColours[SpriteResource::KeyColourSlots];
  float emitStrength = 0.0f;
};

const sf::Color kTransparent(0, 0, 0, 0);

ColourRecord DecodeColourRecord(const SpriteDbMapHeader& header) {
  ColourRecord record;
  for (int i = 0; i < SpriteResource::KeyColourSlots; ++i) {
    record.keyColours[i] = kTransparent;
    record.emitKeyColours[i] = kTransparent;
  }
  for (int i = 0; i < spritedb::kKeyColours; ++i) {
    if (header.keyColours[i] == spritedb::kEmptyColour) continue;
    record.keyColourEnabled[i] = 1;
    record.keyColours[i] = sf::Color(header.keyColours[i]);
  }
  for (int i = 0; i < spritedb::kEmitKeyColours; ++i) {
    if (header.emitKeyColours[i] != spritedb::kEmptyColour) record.emitKeyColours[i] = sf::Color(header.emitKeyColours[i]);
  }
  record.emitStrength = header.emitStrength;
  return record;
}

sf::Glsl::Vec4 Normalised(const sf::Color& c) {
  return sf::Glsl::Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

sf::FloatRect ToFloatRect(const SpriteDbRect& r) {
  return sf::FloatRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                       static_cast<float>(r.height));
}

bool IsSized(const SpriteFrame& frame) { return frame.width != 0 && frame.height != 0; }

// A sized frame relative to its origin; a negative size counts as 1.
sf::IntRect FrameRect(const SpriteFrame& frame) {
  return sf::IntRect(-frame.originX, -frame.originY, std::max(frame.width, 1), std::max(frame.height, 1));
}

const FourCC kIconMode(std::uint32_t{'i'} | std::uint32_t{'c'} << 8 | std::uint32_t{'o'} << 16 |
                       std::uint32_t{'n'} << 24);
const FourCC kHeldMode(std::uint32_t{'h'} | std::uint32_t{'e'} << 8 | std::uint32_t{'l'} << 16 |
                       std::uint32_t{'d'} << 24);

// Inventory pictures take no part in a sprite's body.
bool IsPictureMode(FourCC mode) { return mode == kIconMode || mode == kHeldMode; }

}  // namespace

SpriteLoader::SpriteLoader() : pImpl(std::make_unique<Impl>()) {}

SpriteLoader::~SpriteLoader() {
  if (gActiveSpriteLoader == this) gActiveSpriteLoader = nullptr;
}

const SpriteMap* SpriteLoader::findSpriteMap(ResourceID id) const {
  const auto found = pImpl->resourceToSpriteMap.find(id);
  return found == pImpl->resourceToSpriteMap.end() ? nullptr : found->second;
}

std::size_t SpriteLoader::spriteMapCount() const { return pImpl->spriteMaps.size(); }
const SpriteMap& SpriteLoader::spriteMap(std::size_t index) const { return pImpl->spriteMaps[index]; }
std::size_t SpriteLoader::spriteCount() const { return pImpl->sprites.size(); }
const SpriteResource& SpriteLoader::sprite(std::size_t index) const { return pImpl->sprites[index]; }

bool SpriteLoader::load() {
  TQ_LOG(INFO) << "SpriteLoader: Loading Sprites";
  if (mSource == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (tq::gCore->resourcePackage != nullptr): ";
    return false;
  }
  if (!mSource->hasFile(allSpritesBinaryFilename)) {
    TQ_LOG(FATAL) << "Check failed: (gCore->resourcePackage->hasFile(allSpritesBinaryFilename)): "
                  << "Couldn't load " << allSpritesBinaryFilename;
    return false;
  }
  static const ResourceID sheet = GetResourceID(spriteSheetResourceName);

  std::string buffer;
  buffer.reserve(1000000);
  if (!mSource->readFile(allSpritesBinaryFilename, buffer)) {
    TQ_LOG(FATAL) << "Couldn't load sprites file: " << allSpritesBinaryFilename;
    return false;
  }

  SpriteDbReader reader(buffer.data(), buffer.size());
  std::int32_t count = 0;
  if (!reader.readCount(count)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!loadSpriteMap(reader, sheet)) return false;
  }
  TQ_LOG(INFO) << "Loaded " << pImpl->resourceToSpriteMap.size() << " sprites";
  return true;
}

bool SpriteLoader::loadSpriteMap(SpriteDbReader& reader, ResourceID sheet) {
  if (!reader.readMarker()) return false;
  if (pImpl->spriteMaps.full()) {
    TQ_LOG(FATAL) << "Not enough capacity for sprites. Capacity = " << MaxSpriteMaps;
    return false;
  }

  SpriteDbMapHeader header;
  int modeCount = 0;
  if (!reader.readMapHeader(header, modeCount)) return false;

  SpriteMap spriteMap;
  for (auto c : header.colours) {
    if (c != spritedb::kEmptyColour) spriteMap.colours.push_back(sf::Color(c));
  }
  for (const auto& r : header.platformRects) {
    if (r.present()) spriteMap.platformRects.push_back(ToFloatRect(r));
  }
  if (header.sensorRect.present()) spriteMap.sensorRects.push_back(ToFloatRect(header.sensorRect));
  if (header.colRect.present()) {
    spriteMap.colRect = sf::IntRect(header.colRect.x, header.colRect.y, header.colRect.width, header.colRect.height);
    spriteMap.hasColRect = true;
  }
  const ColourRecord colours = DecodeColourRecord(header);

  for (int m = 0; m < modeCount; ++m) {
    if (pImpl->sprites.full()) {
      TQ_CHECK(!pImpl->sprites.full()) << "Not enough sprite storage!";
      return false;
    }
    SpriteDbModeHeader modeHeader;
    int frameCount = 0;
    if (!reader.readModeHeader(modeHeader, frameCount)) return false;

    SpriteResource sprite;
    sprite.texture = sheet;
    // The file has room for four pivot pairs; a larger count means no more.
    sprite.pivotCount = std::min<int>(modeHeader.pivotCount, MaxSpritePivots);
    sprite.frameCount = frameCount;
    if (modeHeader.framesPerSecond != 0) {
      sprite.frameTime = 1.0f / static_cast<float>(modeHeader.framesPerSecond);
      sprite.duration = static_cast<float>(sprite.frameCount) * sprite.frameTime;
    }

    for (int f = 0; f < frameCount; ++f) {
      SpriteDbFrameHeader frameHeader;
      int polygonCount = 0;
      if (!reader.readFrameHeader(frameHeader, polygonCount)) return false;
      SpriteFrame frame;
      frame.left = frameHeader.left;
      frame.top = frameHeader.top;
      frame.width = frameHeader.width;
      frame.height = frameHeader.height;
      frame.originX = frameHeader.originX;
      frame.originY = frameHeader.originY;
      for (int p = 0; p < sprite.pivotCount; ++p) {
        frame.pivots[p].x = frameHeader.pivots[2 * p];
        frame.pivots[p].y = frameHeader.pivots[2 * p + 1];
      }

      for (int q = 0; q < polygonCount; ++q) {
        SpriteDbPolygon stored;
        if (!reader.readPolygon(stored)) return false;
        SpritePolygon polygon;
        // The record holds eight points; past them the list refuses (and
        // logs) each further point.
        for (int k = 0; k < stored.pointCount; ++k) {
          if (k < MaxPolygonPoints) {
            polygon.points.emplace_back(static_cast<double>(stored.points[2 * k]),
                                        static_cast<double>(stored.points[2 * k + 1]));
          } else {
            polygon.points.emplace_back(0.0, 0.0);
          }
        }
        polygon.centre = sf::Vector2<double>(stored.centreX, stored.centreY);
        if (gSpritePolygons.full()) {
          TQ_LOG(WARN) << "Exceed polygon capacity! " << MaxSpritePolygons;
          continue;
        }
        gSpritePolygons.push_back(polygon);
        frame.polygons.push_back(static_cast<unsigned short>(gSpritePolygons.size() - 1));
      }

      if (!(sprite.frames.size() < MaxSpriteFrames)) {
        TQ_CHECK(sprite.frames.size() < MaxSpriteFrames);
        return false;
      }
      sprite.frames.push_back(frame);
    }

    for (int i = 0; i < SpriteResource::KeyColourSlots; ++i) {
      sprite.keyColourEnabled[i] = colours.keyColourEnabled[i];
      sprite.keyColours[i] = colours.keyColours[i];
      sprite.emitKeyColours[i] = colours.emitKeyColours[i];
      sprite.keyColourVectors[i] = Normalised(colours.keyColours[i]);
      sprite.emitKeyColourVectors[i] = Normalised(colours.emitKeyColours[i]);
    }
    sprite.emitStrength = colours.emitStrength;

    for (const auto& frame : sprite.frames) {
      if (IsSized(frame)) {
        sprite.bounds = FrameRect(frame);
        sprite.hasBounds = true;
        break;
      }
    }

    pImpl->sprites.push_back(sprite);
    spriteMap.addMode(modeHeader.name, static_cast<int>(pImpl->sprites.size() - 1));
  }

  spriteMap.defaultAnimation = header.defaultAnimation != FourCC() ? header.defaultAnimation : spriteMap.firstMode;

  // Visits the sized frames of the modes a sprite's body is measured by, in
  // the order the modes were added, until the visitor returns false.
  const auto bodyFrames = [&](auto&& visit) {
    for (const FourCC mode : spriteMap.modeList) {
      if (IsPictureMode(mode)) continue;
      const SpriteResource& sprite = pImpl->sprites[static_cast<std::size_t>(spriteMap.modes.find(mode))];
      for (const auto& frame : sprite.frames) {
        if (IsSized(frame) && !visit(frame)) return;
      }
    }
  };

  if (!spriteMap.hasColRect) {
    bodyFrames([&](const SpriteFrame& frame) {
      spriteMap.colRect = FrameRect(frame);
      spriteMap.hasColRect = true;
      return false;
    });
  }

  if (spriteMap.hasHitRect) {
    TQ_CHECK(!spriteMap.hasHitRect);
    return false;
  }
  sf::IntRect hit(0, 0, 0, 0);
  sf::IntRect facing(0, 0, 0, 0);
  bodyFrames([&](const SpriteFrame& frame) {
    const sf::IntRect drawn = FrameRect(frame);
    const sf::IntRect mirrored(frame.originX - drawn.width, drawn.top, drawn.width, drawn.height);
    hit = UnionScreenRect(hit, drawn);
    facing = UnionScreenRect(facing, drawn);
    hit = UnionScreenRect(hit, mirrored);
    return true;
  });
  if (hit.width > 0 && hit.height > 0) {
    spriteMap.hasHitRect = true;
    spriteMap.hitRect = hit;
    spriteMap.facingHitRect = facing;
  }

  pImpl->spriteMaps.push_back(spriteMap);
  const ResourceID spriteNameResourceID = GetResourceID(std::string(header.nameText()));
  if (pImpl->resourceToSpriteMap.count(spriteNameResourceID) != 0) {
    TQ_CHECK(pImpl->resourceToSpriteMap.count(spriteNameResourceID) == 0);
    return false;
  }
  pImpl->resourceToSpriteMap.emplace(spriteNameResourceID, &pImpl->spriteMaps.back());
  return true;
}

}  // namespace tq
