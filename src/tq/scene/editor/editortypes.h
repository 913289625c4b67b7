#pragma once
// The region editor's plain records: its tools, the elements a designer
// marks in a region (template areas, anchors, notes, hard bounds), the block
// palette's cells and the objects tool's choice.

#include <cstddef>
#include <cstdint>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/data/resourceid.h"

namespace tq {

class Archive;

// The editor's tools, with their button labels in the editor window.
enum EditorTool : int {
  ET_BLOCKS = 0,      // "BL"
  ET_OBJECTS = 1,     // "OB"
  ET_MOBS = 2,        // "MO"
  ET_ITEMS = 3,       // "IT"
  ET_SOUNDS = 4,      // "SFX"
  ET_FLUIDS = 5,      // "FL"
  ET_TEMPLATES = 6,   // "TE"
  ET_ELEMENTS = 7,    // "ELS"
  ET_LOOK = 8,        // "RE"
  ET_INF = 9,         // "INF"
  ET_REC = 10,        // "REC"
  ET_MAP = 11,        // "MAP"
  ET_CON = 12,        // "CON"
};

enum EditorElementKind : std::int32_t {
  EEK_OBJECT = 0,       // a template area
  EEK_ANCHOR = 1,       // a named point
  EEK_NOTE = 2,         // a free text marker
  EEK_HARD_BOUNDS = 3,  // the solid bounds of the object of the same name
};

// One element the editor placed. Rectangles are x (left), y (top), w, h in
// world blocks with y up, so they cover y - h .. y.
struct EditorElement {
  static constexpr int kNameCapacity = 128;
  static constexpr int kNoteCapacity = 256;
  // The version the element list is stored with.
  static constexpr std::uint32_t kRecordVersion = 2;

  std::int32_t mKind = EEK_OBJECT;
  char mNameBuffer[kNameCapacity] = {};  // filled only when archived
  char mNoteBuffer[kNoteCapacity] = {};  // filled only when archived
  double mRect[4] = {0.0, 0.0, 0.0, 0.0};
  double mPoint[2] = {0.0, 0.0};
  bool mExportBackground = true;
  std::string mName;
  std::string mNote;
  // Screen rectangles the overlay refreshes each time it draws the element:
  // its shape grown by 10 pixels, and (rectangles) shrunk by 10 pixels.
  sf::FloatRect mHitBox;
  sf::FloatRect mInnerBox;

  // Read back, an element of an unknown kind is a note and a coordinate that
  // is no number or lies far beyond any region is 0, each with a warning.
  void serialise(Archive& archive, std::uint32_t version);
};

// Objects and hard bounds are rectangles; anchors and notes are points.
inline bool IsRectangleKind(std::int32_t kind) { return kind == EEK_OBJECT || kind == EEK_HARD_BOUNDS; }

// The one name rule: an element's name is cut to 32 characters.
std::string TruncatedElementName(std::string name);
void TruncateElementName(EditorElement& element);

// Copies text into a fixed buffer, cut to capacity - 1 characters and the
// rest zeroed, so that a NUL always ends it.
void CopyToBuffer(char* buffer, std::size_t capacity, const std::string& text);
template <std::size_t N>
void CopyToBuffer(char (&buffer)[N], const std::string& text) {
  CopyToBuffer(buffer, N, text);
}

// One cell of the editor's block palette.
struct PaletteEntry {
  bool foreground = true;
  std::uint16_t block = 0;
  sf::Sprite icon;
  bool selected = false;
  bool used = false;
};

// The blocks tool's brush kind as four flags (the window sets them together
// with the fill flag).
struct BrushShape {
  bool draw = true;
  bool square = true;
  bool smooth = false;
  bool smoothDraw = false;
};

// What the objects tool places.
struct ObjectChoice {
  static constexpr int kSpecial = 0;
  static constexpr int kWorldObject = 1;
  static constexpr int kPlant = 2;
  int kind = kWorldObject;
  ResourceID info;    // the world-object or plant info; invalid: nothing chosen
  ResourceID sprite;  // the chosen sprite of a world object
  std::string specialName;
  // A stored placement point with its own attach direction.
  bool hasPoint = false;
  sf::Vector2<double> point{0.0, 0.0};
  sf::Vector2i side{0, 0};
};

// The sounds tool's block sounds: which of the mining, mining-failure,
// destruction and placing sounds is chosen, and the choices of the mining
// table's three columns.
struct SoundChoice {
  bool mining = false;
  bool failure = false;
  bool destruction = false;
  bool placing = false;
  int weaponMaterial = 0;
  int weaponType = 0;
};

}  // namespace tq
