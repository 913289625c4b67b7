#pragma once
// The records a sprite is kept in once loaded: a sprite map (one named sprite
// with up to 48 modes), a sprite resource (one mode: an animation of up to 16
// frames), frames with pivots and collision polygons, and the multi-part
// composite sprite. All of them are plain values with inline storage: they are
// copied whole and never allocate, so components can embed a sprite map.
//
// This header stays light on purpose (component records include it): only the
// small SFML value types, no drawables or textures.

#include <cstdint>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/strongalias.h"
#include "vek/fixed_string.h"
#include "vek/inlined_vector.h"

namespace tq {

constexpr int MaxSpriteFrames = 16;
constexpr int MaxSpriteModes = 48;
constexpr int MaxSpritePivots = 4;
constexpr int MaxFramePolygons = 8;
constexpr int MaxPolygonPoints = 8;
constexpr int MaxCompositeParts = 24;

namespace detail {
// Logs "FixedMap: tried to insert too many elements" as a warning.
void LogFixedMapFull();

// The hash a FixedMap key starts probing from: Bob Jenkins' integer hash of
// a FourCC or integer key, MurmurHash2 (resource seed) of a name's characters.
inline std::uint32_t FixedMapHash(FourCC key) { return IntHash::Hash(key.value); }
template <typename Key>
std::uint32_t FixedMapHash(const Key& key) {
  return IntHash::Hash(static_cast<std::uint32_t>(key));
}
template <int M>
std::uint32_t FixedMapHash(const vek::fixed_string<M>& key) {
  return MurmurHash2(key.c_str(), static_cast<int>(key.size()));
}
}  // namespace detail

// An open-addressing map with N slots and no allocation. The start slot of a
// key is its hash (see detail::FixedMapHash) modulo N; probing walks forward
// and wraps. Lookups never stop at an empty slot, so a missing key visits
// every slot; of two equal keys the one inserted first is found. Names match
// when their lengths and characters are equal.
template <typename Key, typename Value, int N>
class FixedMap {
  static_assert(N > 0, "FixedMap needs at least one slot");

 public:
  struct Slot {
    Key key{};
    Value value{};
    bool used = false;
  };

  explicit FixedMap(Value missing = Value(-1)) : mMissing(missing) {}

  // Stores the pair in the first free slot of the key's probe sequence and
  // returns that slot; -1 (after a warning) when no slot is free. Does not
  // look for an existing equal key.
  int insert(const Key& key, const Value& value) {
    if (mCount >= static_cast<std::uint32_t>(N)) {
      detail::LogFixedMapFull();
      return -1;
    }
    const int start = startSlot(key);
    int slot = start;
    do {
      if (!mSlots[slot].used) {
        mSlots[slot].key = key;
        mSlots[slot].value = value;
        mSlots[slot].used = true;
        ++mCount;
        return slot;
      }
      slot = slot + 1 == N ? 0 : slot + 1;
    } while (slot != start);
    detail::LogFixedMapFull();
    return -1;
  }

  // The value stored under the key, or the missing value.
  const Value& find(const Key& key) const {
    const int slot = findSlot(key);
    return slot < 0 ? mMissing : mSlots[slot].value;
  }

  bool contains(const Key& key) const { return findSlot(key) >= 0; }

  std::uint32_t size() const { return mCount; }
  static constexpr int slotCount() { return N; }
  const Slot& slot(int index) const { return mSlots[index]; }

  static int startSlot(const Key& key) {
    return static_cast<int>(detail::FixedMapHash(key) % static_cast<std::uint32_t>(N));
  }

 private:
  int findSlot(const Key& key) const {
    const int start = startSlot(key);
    int slot = start;
    do {
      if (mSlots[slot].used && mSlots[slot].key == key) return slot;
      slot = slot + 1 == N ? 0 : slot + 1;
    } while (slot != start);
    return -1;
  }

  std::uint32_t mCount = 0;
  Slot mSlots[N];
  Value mMissing;
};

// One animation frame: a rectangle of the sprite sheet (pixels, y down), its
// origin from the rectangle's top-left corner, pivots in the same space and
// indices into the polygon store gSpritePolygons.
struct SpriteFrame {
  struct Pivot {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };

  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  // Only the first pivotCount of the owning resource are meaningful.
  Pivot pivots[MaxSpritePivots];
  vek::inlined_vector<unsigned short, MaxFramePolygons> polygons;
};

// One collision outline of a frame, in sheet pixels relative to the origin.
struct SpritePolygon {
  vek::inlined_vector<sf::Vector2<double>, MaxPolygonPoints> points;
  sf::Vector2<double> centre;
};

// One mode of a sprite map: an animation played at a fixed rate, with the
// colour map its pixels are recoloured by.
struct SpriteResource {
  static constexpr int KeyColourSlots = 16;

  SpriteResource();

  // A texture and at least one frame; callers check this before drawing.
  bool valid() const;

  ResourceID texture{};  // the invalid id (0) while unset
  vek::inlined_vector<SpriteFrame, MaxSpriteFrames> frames;
  std::int32_t frameCount = 0;
  std::int32_t pivotCount = 0;
  float frameTime = 0.0f;  // seconds per frame; 0 for a rate of 0
  float duration = 0.0f;   // frameCount x frameTime
  std::int32_t keyColourEnabled[KeyColourSlots];
  sf::Color keyColours[KeyColourSlots];
  sf::Color emitKeyColours[KeyColourSlots];
  sf::Glsl::Vec4 keyColourVectors[KeyColourSlots];
  sf::Glsl::Vec4 emitKeyColourVectors[KeyColourSlots];
  float emitStrength = 0.0f;
  bool hasBounds = false;
  sf::IntRect bounds;  // the first sized frame relative to its origin
};

// One named sprite of the game with its modes. The modes map to indices into
// the loader's array of sprite resources.
struct SpriteMap {
  SpriteMap();

  // Used by the loader once per mode, in file order. Past 48 modes the mode
  // is logged and not named.
  void addMode(FourCC mode, int spriteIndex);

  // The resource of a mode, or an empty (invalid) resource when the map has
  // no such mode.
  const SpriteResource& getSprite(FourCC mode) const;

  bool hasHitRect = false;
  sf::IntRect hitRect;        // all sized frames but "icon" and "held", drawn and mirrored
  sf::IntRect facingHitRect;  // the same without the mirrored copies
  FourCC defaultAnimation;
  bool hasColRect = false;
  sf::IntRect colRect;  // relative to the frames' origin
  vek::inlined_vector<sf::FloatRect, 4> platformRects;
  vek::inlined_vector<sf::FloatRect, 4> sensorRects;
  vek::inlined_vector<sf::Color, 4> colours;
  FixedMap<FourCC, int, MaxSpriteModes> modes;
  vek::inlined_vector<FourCC, MaxSpriteModes> modeList;  // in the order added
  FourCC firstMode;
};

// The shared empty resource handed out for a missing mode.
const SpriteResource& EmptySpriteResource();

// A multi-part sprite: parts hang on pivots of their parent's frame.
struct CompositeSprite {
  struct ChildSprite {
    ChildSprite();

    vek::fixed_string<32> name{true};
    vek::inlined_vector<short, MaxCompositeParts> children;  // indices into parts
    ResourceID spriteMapId{};
    bool hasPart = true;
    std::uint8_t parentPivot = 255;
    std::uint16_t index = 0;
    std::int32_t z = 0;
    const SpriteMap* spriteMap = nullptr;  // resolved after loading
  };

  struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
  };

  CompositeSprite();

  std::int32_t rootIndex = -1;
  vek::inlined_vector<ChildSprite, MaxCompositeParts> parts;
  bool hasHitRect = false;
  Rect hitRect;
  bool hasHit2Rect = false;
  Rect hit2Rect;
  bool hasColRect = false;
  Rect colRect;
};

}  // namespace tq
