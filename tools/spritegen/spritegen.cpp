#include "spritegen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <json/json.h>

#include "../common/pixelcanvas.h"
#include "../common/toolsupport.h"
#include "itemicons.h"

namespace tq::tools {

namespace {

const std::set<std::string> kKinds = {"block", "item",     "creature", "bodypart", "wo",
                                      "gui",   "particle", "plant",    "gib"};
const std::set<std::string> kEntryKeys = {"name",   "kind",  "shape",   "colour",    "size",   "origin",
                                          "pivots", "modes", "default", "platforms", "sensor", "collision", "keys"};
// What a gib is drawn in: flesh, lighter flesh, bone, bone highlight.
constexpr std::size_t kGibKeys = 4;
const std::set<std::string> kModeKeys = {"name", "frames", "fps", "size", "origin", "pivots", "shape", "colour"};

bool ReadPair(const Json::Value& value, int& a, int& b) {
  if (!value.isArray() || value.size() != 2 || !value[0].isInt() || !value[1].isInt()) return false;
  a = value[0].asInt();
  b = value[1].asInt();
  return true;
}

// The origin a kind's frames get unless the manifest says otherwise.
std::string DefaultOrigin(const std::string& kind) {
  if (kind == "wo" || kind == "creature" || kind == "plant") return "bottom";
  return "centre";
}

bool ReadOrigin(const Json::Value& value, int width, int height, int& x, int& y) {
  if (value.isString()) {
    const std::string text = value.asString();
    x = width / 2;
    if (text == "centre") y = height / 2;
    else if (text == "bottom") y = height - 1;
    else if (text == "top") y = 0;
    else return false;
    return true;
  }
  return ReadPair(value, x, y);
}

bool ReadPivots(const Json::Value& value, std::vector<std::pair<int, int>>& out) {
  if (!value.isArray() || value.size() > static_cast<unsigned>(spritedb::kMaxPivots)) return false;
  out.clear();
  for (const Json::Value& p : value) {
    int x = 0, y = 0;
    if (!ReadPair(p, x, y)) return false;
    out.emplace_back(x, y);
  }
  return true;
}

bool FitsInt16(int v) { return v >= -32768 && v <= 32767; }

// One [x, y, width, height] rectangle of non-zero size (a zero-sized one
// would read back as absent).
bool ReadRect(const Json::Value& r, SpriteDbRect& rect) {
  if (!r.isArray() || r.size() != 4) return false;
  int v[4];
  for (unsigned i = 0; i < 4; ++i) {
    if (!r[i].isInt() || !FitsInt16(r[i].asInt())) return false;
    v[i] = r[i].asInt();
  }
  if (v[2] == 0 || v[3] == 0) return false;
  rect.x = static_cast<std::int16_t>(v[0]);
  rect.y = static_cast<std::int16_t>(v[1]);
  rect.width = static_cast<std::int16_t>(v[2]);
  rect.height = static_cast<std::int16_t>(v[3]);
  return true;
}

// Up to the database's number of platform rectangles.
bool ReadPlatforms(const Json::Value& value, std::vector<SpriteDbRect>& out) {
  if (!value.isArray() || value.size() > static_cast<unsigned>(spritedb::kPlatformRects)) return false;
  out.clear();
  for (const Json::Value& r : value) {
    SpriteDbRect rect;
    if (!ReadRect(r, rect)) return false;
    out.push_back(rect);
  }
  return true;
}

// Key colours, at most the database's slots. (ParseColour never gives the
// colour that marks an empty slot.)
bool ReadKeys(const Json::Value& value, std::vector<sf::Color>& out) {
  if (!value.isArray() || value.size() > static_cast<unsigned>(spritedb::kKeyColours)) return false;
  out.clear();
  for (const Json::Value& k : value) {
    sf::Color colour;
    if (!k.isString() || !ParseColour(k.asString(), colour)) return false;
    out.push_back(colour);
  }
  return true;
}

}  // namespace

bool ParseSpriteManifest(const std::string& text, const std::string& fileName, std::vector<SpriteSpec>& out,
                         std::string& error) {
  Json::Value root;
  std::string parseError;
  if (!ParseJson(text, root, parseError)) {
    error = fileName + ": " + parseError;
    return false;
  }
  if (!root.isObject() || !root["sprites"].isArray()) {
    error = fileName + ": expected an object with a \"sprites\" array";
    return false;
  }
  const Json::Value defaults = root.get("defaults", Json::Value(Json::objectValue));
  if (!defaults.isObject()) {
    error = fileName + ": \"defaults\" must be an object";
    return false;
  }
  int index = 0;
  for (const Json::Value& raw : root["sprites"]) {
    ++index;
    auto fail = [&](const std::string& what) {
      std::string name;
      if (!JsonText(raw, "name", name)) name = "no name";
      error = fileName + ": sprite " + std::to_string(index) + " (" + name + "): " + what;
      return false;
    };
    if (!raw.isObject()) return fail("not an object");
    Json::Value entry = defaults;
    for (const std::string& key : raw.getMemberNames()) {
      if (!kEntryKeys.count(key)) return fail("unknown member \"" + key + "\"");
      entry[key] = raw[key];
    }
    for (const std::string& key : defaults.getMemberNames()) {
      if (!kEntryKeys.count(key)) return fail("unknown member \"" + key + "\" in defaults");
    }

    SpriteSpec spec;
    if (!JsonText(entry, "name", spec.name)) return fail("\"name\" must be text");
    if (spec.name.empty() || spec.name.size() > static_cast<std::size_t>(spritedb::kMaxNameLength)) {
      return fail("the name must have 1 to 63 characters");
    }
    if (!JsonText(entry, "kind", spec.kind)) return fail("\"kind\" must be text");
    if (!kKinds.count(spec.kind)) return fail("unknown kind \"" + spec.kind + "\"");
    if (!JsonText(entry, "shape", spec.shape)) return fail("\"shape\" must be text");
    if (entry.isMember("colour")) {
      if (!entry["colour"].isString() || !ParseColour(entry["colour"].asString(), spec.colour)) {
        return fail("\"colour\" must be \"#rrggbb\" or \"#rrggbbaa\"");
      }
      spec.hasColour = true;
    }
    int width = 0, height = 0;
    if (!ReadPair(entry["size"], width, height) || width < 1 || height < 1 || width > 1024 || height > 1024) {
      return fail("\"size\" must be [width, height], 1 to 1024 each");
    }
    const Json::Value origin = entry.get("origin", DefaultOrigin(spec.kind));
    std::vector<std::pair<int, int>> pivots;
    if (entry.isMember("pivots") && !ReadPivots(entry["pivots"], pivots)) {
      return fail("\"pivots\" must hold at most four [x, y] points");
    }
    if (entry.isMember("platforms") && !ReadPlatforms(entry["platforms"], spec.platforms)) {
      return fail("\"platforms\" must hold at most three [x, y, width, height] rectangles of non-zero size");
    }
    if (entry.isMember("sensor") && !ReadRect(entry["sensor"], spec.sensor)) {
      return fail("\"sensor\" must be one [x, y, width, height] rectangle of non-zero size");
    }
    if (entry.isMember("collision") && !ReadRect(entry["collision"], spec.collision)) {
      return fail("\"collision\" must be one [x, y, width, height] rectangle of non-zero size");
    }
    if (entry.isMember("keys") && !ReadKeys(entry["keys"], spec.keys)) {
      return fail("\"keys\" must hold at most 16 colours \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (spec.kind == "gib" && spec.keys.size() < kGibKeys) {
      return fail("a gib needs four \"keys\": flesh, lighter flesh, bone and bone highlight");
    }
    if (!entry["modes"].isArray() || entry["modes"].empty()) return fail("\"modes\" must be a non-empty array");
    if (entry["modes"].size() > static_cast<unsigned>(spritedb::kMaxModesPerMap)) return fail("more than 48 modes");
    std::set<std::string> modeNames;
    for (const Json::Value& m : entry["modes"]) {
      if (!m.isObject()) return fail("a mode is not an object");
      for (const std::string& key : m.getMemberNames()) {
        if (!kModeKeys.count(key)) return fail("unknown mode member \"" + key + "\"");
      }
      SpriteModeSpec mode;
      if (!JsonText(m, "name", mode.name)) return fail("a mode's \"name\" must be text");
      if (mode.name.size() != 4) return fail("mode name \"" + mode.name + "\" must have four characters");
      if (!modeNames.insert(mode.name).second) return fail("mode \"" + mode.name + "\" is given twice");
      const Json::Value frames = m.get("frames", 1);
      const Json::Value fps = m.get("fps", 8);
      if (!frames.isInt() || frames.asInt() < 1 || frames.asInt() > spritedb::kMaxFramesPerMode) {
        return fail("mode \"" + mode.name + "\": \"frames\" must be 1 to 16");
      }
      if (!fps.isInt() || fps.asInt() < 0 || fps.asInt() > 255) {
        return fail("mode \"" + mode.name + "\": \"fps\" must be 0 to 255");
      }
      mode.frames = frames.asInt();
      mode.fps = fps.asInt();
      mode.width = width;
      mode.height = height;
      if (m.isMember("size") && (!ReadPair(m["size"], mode.width, mode.height) || mode.width < 1 ||
                                 mode.height < 1 || mode.width > 1024 || mode.height > 1024)) {
        return fail("mode \"" + mode.name + "\": \"size\" must be [width, height], 1 to 1024 each");
      }
      if (!ReadOrigin(m.get("origin", origin), mode.width, mode.height, mode.originX, mode.originY) ||
          !FitsInt16(mode.originX) || !FitsInt16(mode.originY)) {
        return fail("mode \"" + mode.name + "\": \"origin\" must be [x, y], \"centre\", \"bottom\" or \"top\"");
      }
      mode.pivots = pivots;
      if (m.isMember("pivots") && !ReadPivots(m["pivots"], mode.pivots)) {
        return fail("mode \"" + mode.name + "\": \"pivots\" must hold at most four [x, y] points");
      }
      if (!JsonText(m, "shape", mode.shape)) return fail("mode \"" + mode.name + "\": \"shape\" must be text");
      if (m.isMember("colour")) {
        if (!m["colour"].isString() || !ParseColour(m["colour"].asString(), mode.colour)) {
          return fail("mode \"" + mode.name + "\": \"colour\" must be \"#rrggbb\" or \"#rrggbbaa\"");
        }
        mode.hasColour = true;
      }
      spec.modes.push_back(std::move(mode));
    }
    if (!JsonText(entry, "default", spec.defaultMode)) return fail("\"default\" must be text");
    if (!spec.defaultMode.empty() && !modeNames.count(spec.defaultMode)) {
      return fail("default mode \"" + spec.defaultMode + "\" is not one of its modes");
    }
    out.push_back(std::move(spec));
  }
  return true;
}

SpritePalette PaletteFor(const SpriteSpec& spec) {
  const std::uint32_t h = HashText(spec.name);
  const double hue = h % 360;
  const double jitter = ((h >> 9) % 100) / 100.0;
  sf::Color base;
  if (spec.hasColour) base = spec.colour;
  else if (spec.kind == "item" && ItemMaterialColourForName(spec.name, base)) {
    // the material the item's name gives
  } else if (spec.kind == "particle") base = sf::Color(240, 240, 240);
  else if (spec.kind == "gui") base = Hsv(hue, 0.65, 0.95);
  else if (spec.kind == "item") base = Hsv(hue, 0.55 + 0.3 * jitter, 0.85);
  else if (spec.kind == "creature") base = Hsv(hue, 0.6, 0.75);
  else if (spec.kind == "bodypart") base = Hsv(20 + jitter * 25, 0.45, 0.85);
  else if (spec.kind == "plant") base = Hsv(90 + jitter * 60, 0.65, 0.7);
  else if (spec.kind == "block") base = Hsv(20 + jitter * 30, 0.35, 0.55);
  else if (spec.kind == "gib" && !spec.keys.empty()) base = spec.keys[0];
  else base = Hsv(hue, 0.3 + 0.2 * jitter, 0.65);  // world objects: muted
  return {AvoidKeyColour(base), Shade(base, 0.55), Shade(base, 1.4)};
}

namespace {

const sf::Color kInk(20, 16, 24);
const sf::Color kFlame(255, 170, 40);
const sf::Color kFlameCore(255, 240, 140);
const sf::Color kGlass(150, 200, 235);
const sf::Color kGold(235, 195, 60);
const sf::Color kWhite(250, 250, 250);

int Scaled(int size, int frame, int frames) {
  if (frames <= 1) return size;
  return std::max(1, static_cast<int>(std::lround(size * static_cast<double>(frames - frame) / frames)));
}

void DrawParticle(const SpriteSpec& spec, const SpritePalette& pal, int frame, int frames, PixelCanvas& c) {
  const int w = Scaled(c.width(), frame, frames);
  const int h = Scaled(c.height(), frame, frames);
  const int x = (c.width() - w) / 2;
  const int y = (c.height() - h) / 2;
  if (spec.shape == "ring") {
    c.fillEllipse(x, y, w, h, pal.base);
    if (w > 2 && h > 2) c.fillEllipse(x + 1, y + 1, w - 2, h - 2, sf::Color::Transparent);
  } else if (spec.shape == "spark") {
    c.line(x, y + h / 2, x + w - 1, y + h / 2, pal.base);
    c.line(x + w / 2, y, x + w / 2, y + h - 1, pal.base);
    c.set(x + w / 2, y + h / 2, kWhite);
  } else if (spec.shape == "glow") {
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        const double d = std::hypot((i + 0.5 - cx) / (w / 2.0), (j + 0.5 - cy) / (h / 2.0));
        if (d >= 1.0) continue;
        sf::Color p = pal.base;
        p.a = static_cast<sf::Uint8>(std::lround(255.0 * (1.0 - d) * (1.0 - d)));
        c.set(i, j, p);
      }
    }
  } else if (spec.shape == "bubble") {
    // A glass bubble that holds an item: a dark outer ring, then a rim of
    // full colour and a glint, round a see-through middle. The ring gives an
    // edge on light ground, the rim one on dark ground, whatever tints it.
    const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::min(w, h) / 2.0;
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
        if (d >= r) continue;
        sf::Color p = pal.base;
        if (d >= r - 1.0) p = kInk;
        else if (d < r - 2.0) p.a = 96;
        c.set(i, j, p);
      }
    }
    if (w >= 8 && h >= 8) {
      const int gx = x + w / 4 + 1, gy = y + h / 4 + 1;
      c.set(gx, gy, pal.base);
      c.set(gx + 1, gy, pal.base);
      c.set(gx, gy + 1, pal.base);
    }
  } else {
    c.fillEllipse(x, y, w, h, pal.base);
    if (w >= 3 && h >= 3) c.set(x + w / 3, y + h / 3, pal.light);
  }
}

void DrawGui(const SpriteSpec& spec, const SpritePalette& pal, PixelCanvas& c) {
  static const char* const shapes[] = {"circle", "diamond", "square", "triangle"};
  const std::string shape = spec.shape.empty() ? shapes[HashText(spec.name) % 4] : spec.shape;
  const int w = c.width(), h = c.height();
  const int x0 = w > 2 ? 1 : 0, y0 = h > 2 ? 1 : 0;
  const int iw = w - 2 * x0, ih = h - 2 * y0;
  if (shape == "frame") {
    c.fillRect(0, 0, w, h, Shade(pal.base, 0.35));
    c.strokeRect(0, 0, w, h, pal.base);
    c.strokeRect(1, 1, w - 2, h - 2, pal.dark);
    return;
  }
  // The item overlays and the empty merchant slot, drawn to read at 8 x 8.
  if (shape == "crack") {
    // A thin jagged split from the top right to the bottom left with a short
    // branch, outlined so that it shows over the item under it.
    const int pts[][2] = {{w - 2, 1}, {w / 2, h / 2 - 1}, {w / 2, h / 2}, {1, h - 2}};
    for (int i = 0; i < 3; ++i) c.line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], pal.base);
    c.line(w / 2 + 1, h / 2 + 1, w / 2 + 2, h / 2 + 2, pal.base);
    c.outline(kInk);
    return;
  }
  if (shape == "padlock") {
    // A steel shackle over a body with a dark keyhole.
    const sf::Color steel(196, 200, 210);
    const int bodyTop = h / 2;
    c.fillRect(w / 4, 2, 1, bodyTop - 2, steel);
    c.fillRect(w - 1 - w / 4, 2, 1, bodyTop - 2, steel);
    c.fillRect(w / 4 + 1, 1, w - 2 - 2 * (w / 4), 1, steel);
    c.fillRect(1, bodyTop, w - 2, h - 1 - bodyTop, pal.base);
    c.fillRect(1, bodyTop, w - 2, 1, pal.light);
    c.fillRect(w / 2 - 1, bodyTop + 1, 2, std::max(1, (h - 1 - bodyTop) / 2), pal.dark);
    c.outline(kInk);
    return;
  }
  // The recipe lists' tools over a crafter: a claw hammer for building, a
  // pickaxe for tools, steel heads on handles of the icon's colour.
  if (shape == "hammer" || shape == "pick") {
    const sf::Color steel(196, 200, 210);
    const sf::Color edge = Shade(steel, 0.7);
    const int mid = w / 2;
    const int handleTop = shape == "hammer" ? 3 : 2;
    c.fillRect(mid - 1, handleTop, 2, h - 1 - handleTop, pal.base);
    c.fillRect(mid, handleTop, 1, h - 1 - handleTop, pal.dark);
    if (shape == "hammer") {
      // The striking face on the left, the bar, and the claw bent down on
      // the right.
      const int face = std::max(2, w / 4);
      c.fillRect(1, 0, face, std::max(3, h / 3), steel);
      c.fillRect(1, 0, face, 1, Shade(steel, 1.2));
      c.fillRect(1 + face, 1, w - 3 - face, 2, steel);
      c.line(w - 3, 2, w - 2, 4, edge);
      c.line(w - 4, 2, w - 3, 4, steel);
    } else {
      // A head curving down to a point at each end.
      c.fillRect(3, 1, w - 6, 2, steel);
      c.fillRect(3, 1, w - 6, 1, Shade(steel, 1.2));
      c.line(2, 2, 1, std::max(4, h / 3 + 1), steel);
      c.line(w - 3, 2, w - 2, std::max(4, h / 3 + 1), steel);
      c.line(3, 3, 2, std::max(4, h / 3 + 1), edge);
      c.line(w - 4, 3, w - 3, std::max(4, h / 3 + 1), edge);
    }
    c.outline(kInk);
    return;
  }
  if (shape == "empty") {
    // The sign for nothing: a quiet ring crossed by a slash, no outline.
    c.fillEllipse(0, 0, w, h, pal.base);
    c.fillEllipse(1, 1, w - 2, h - 2, sf::Color::Transparent);
    c.line(w - 2, 1, 1, h - 2, pal.base);
    return;
  }
  if (shape == "diamond") {
    for (int j = 0; j < ih; ++j) {
      const double t = 1.0 - std::fabs((j + 0.5) - ih / 2.0) / (ih / 2.0);
      const int half = static_cast<int>(std::lround(t * iw / 2.0));
      c.fillRect(x0 + iw / 2 - half, y0 + j, 2 * half, 1, pal.base);
    }
  } else if (shape == "square") {
    c.fillRect(x0, y0, iw, ih, pal.base);
  } else if (shape == "triangle") {
    for (int j = 0; j < ih; ++j) {
      const int half = static_cast<int>(std::lround((j + 1) * iw / (2.0 * ih)));
      c.fillRect(x0 + iw / 2 - half, y0 + j, std::max(1, 2 * half), 1, pal.base);
    }
  } else {
    c.fillEllipse(x0, y0, iw, ih, pal.base);
  }
  c.set(x0 + iw / 3, y0 + ih / 3, pal.light);
  c.outline(kInk);
}

// The modes that show the item itself (its icon, held, lying in the world,
// equipped and its glow): they take the item's family picture. The worn
// pictures of hats and shields ("frnt", "back") keep the plain drawing.
bool ShowsTheItem(const SpriteModeSpec& mode) {
  return mode.name == "icon" || mode.name == "held" || mode.name == "wrld" || mode.name == "e___" ||
         mode.name == "add_";
}

void DrawItem(const SpriteSpec& spec, const SpriteModeSpec& mode, const SpritePalette& pal, PixelCanvas& c) {
  const int w = c.width(), h = c.height();
  if (ShowsTheItem(mode)) {
    const std::string family = spec.shape.empty() ? ItemShapeForName(spec.name) : spec.shape;
    if (IsItemFamilyShape(family)) {
      DrawItemFamily(family, pal.base, pal.dark, pal.light, c);
      return;
    }
  }
  if (spec.shape == "invalid") {
    c.fillRect(0, 0, w, h, sf::Color(40, 40, 40));
    c.line(0, 0, w - 1, h - 1, sf::Color(230, 40, 40));
    c.line(w - 1, 0, 0, h - 1, sf::Color(230, 40, 40));
    c.strokeRect(0, 0, w, h, sf::Color(230, 40, 40));
    return;
  }
  static const char* const shapes[] = {"gem", "tool", "blob"};
  const std::string shape = spec.shape.empty() ? shapes[HashText(spec.name) % 3] : spec.shape;
  if (shape == "tool") {
    c.line(1, h - 2, w - 2, 1, pal.dark);
    c.fillRect(w - 1 - std::max(2, w / 3), 1, std::max(2, w / 3), std::max(2, h / 4), pal.base);
  } else if (shape == "gem") {
    for (int j = 1; j < h - 1; ++j) {
      const double t = 1.0 - std::fabs((j + 0.5) - h / 2.0) / (h / 2.0);
      const int half = std::max(1, static_cast<int>(std::lround(t * (w - 2) / 2.0)));
      c.fillRect(w / 2 - half, j, 2 * half, 1, pal.base);
    }
  } else {
    c.fillEllipse(1, 1, w - 2, h - 2, pal.base);
  }
  c.set(w / 3, h / 3, pal.light);
  c.outline(kInk);
}

void DrawCreature(const SpritePalette& pal, int frame, PixelCanvas& c) {
  const int w = c.width(), h = c.height();
  const int bob = frame % 2;
  const int legs = std::max(1, h / 6);
  const int bodyH = h - legs - 1 - bob;
  c.fillEllipse(1, 1 + bob, w - 2, bodyH, pal.base);
  c.fillEllipse(2, 1 + bob + bodyH / 2, w - 4, bodyH / 2, pal.light);
  const int eyeY = 1 + bob + bodyH / 3;
  for (int ex : {w / 3, w - 1 - w / 3}) {
    c.set(ex, eyeY, kWhite);
    c.set(ex, eyeY + 1, kInk);
  }
  const int footShift = frame % 2 == 0 ? 0 : 1;
  c.fillRect(w / 3 - footShift, h - 1 - legs, 1, legs, pal.dark);
  c.fillRect(w - 1 - w / 3 + footShift, h - 1 - legs, 1, legs, pal.dark);
  c.outline(kInk);
}

// A body part: a rounded box lit down its left side, outlined. A humanoid's
// legs, torso and head are hung on each other with the upper piece drawn over
// the lower one's end, so an end where a piece joins another is open: the
// fill runs to the frame's edge there with no outline across it, and the
// joint shows the two pieces' colours meeting, never a dark row. "legs" are
// open at the top, "head" at the bottom, "torso" at both ends.
void DrawBodyPart(const SpriteSpec& spec, const SpritePalette& pal, PixelCanvas& c) {
  const int w = c.width(), h = c.height();
  const bool openTop = spec.shape == "legs" || spec.shape == "torso";
  const bool openBottom = spec.shape == "head" || spec.shape == "torso";
  // Rows [wideTop, wideBottom) are filled across, the rows beyond them up to
  // the narrow limits only inside the corners.
  const int wideTop = openTop ? 0 : 2;
  const int wideBottom = openBottom ? h : h - 2;
  const int narrowTop = openTop ? 0 : 1;
  const int narrowBottom = openBottom ? h : h - 1;
  c.fillRect(1, wideTop, w - 2, wideBottom - wideTop, pal.base);
  c.fillRect(2, narrowTop, w - 4, narrowBottom - narrowTop, pal.base);
  c.fillRect(2, wideTop, std::max(1, (w - 4) / 3), wideBottom - wideTop, pal.light);
  c.outline(kInk);
}

void DrawPlant(const SpriteSpec& spec, const SpritePalette& pal, int frame, PixelCanvas& c) {
  const int w = c.width(), h = c.height();
  const std::uint32_t hash = HashText(spec.name);
  const sf::Color accent = Hsv((hash >> 3) % 360, 0.7, 0.95);
  const int sway = frame % 2;
  if (spec.shape == "grass") {
    for (int x = 0; x < w; x += 2) c.line(x, h - 1, x + sway, h - 1 - (h / 2 + static_cast<int>((hash >> x) % (h / 2 + 1))), pal.base);
    return;
  }
  if (spec.shape == "mushroom") {
    c.fillRect(w / 2 - 1, h / 2, 2, h - h / 2, kWhite);
    c.fillEllipse(0, h / 5, w, h / 2, accent);
    c.set(w / 3, h / 3, kWhite);
    c.outline(kInk);
    return;
  }
  if (spec.shape == "hanging") {
    c.line(w / 2, 0, w / 2 + sway, h - 2, pal.dark);
    for (int y = 2; y < h - 1; y += 3) c.set(w / 2 + (y % 2 ? 1 : -1) + sway, y, pal.base);
    c.fillEllipse(w / 2 - 1, h - 3, 3, 3, accent);
    return;
  }
  c.line(w / 2, h - 1, w / 2 + sway, h / 3, pal.dark);
  c.fillEllipse(1, h / 2, w / 2, std::max(2, h / 4), pal.base);
  c.fillEllipse(w / 2, h / 2 - h / 6, w / 2 - 1, std::max(2, h / 4), pal.base);
  if (spec.shape == "flower" || spec.shape == "fruit") {
    c.fillEllipse(w / 2 - 2 + sway, h / 3 - 2, 4, 4, accent);
  } else {
    c.fillEllipse(w / 2 - 1 + sway, h / 3 - 1, 3, 3, pal.light);
  }
  c.outline(Shade(pal.dark, 0.5));
}

void DrawWorldObject(const SpriteSpec& spec, const SpritePalette& pal, int frame, PixelCanvas& c) {
  const int w = c.width(), h = c.height();
  const std::string& shape = spec.shape;
  if (shape == "door" && w <= 2) {
    // A door swung open, seen edge on: its wood between dark ends.
    c.fillRect(0, 0, w, h, pal.base);
    c.fillRect(0, 0, w, 1, kInk);
    c.fillRect(0, h - 1, w, 1, kInk);
  } else if (shape == "door") {
    c.fillRect(0, 0, w, h, pal.base);
    c.fillRect(1, 1, w - 2, h / 2 - 1, pal.light);
    c.fillRect(1, h / 2 + 1, w - 2, h / 2 - 2, pal.light);
    c.set(w - 2, h / 2, kGold);
    c.strokeRect(0, 0, w, h, kInk);
  } else if (shape == "chest") {
    // The whole frame: a chest's box is its frame, and a player has to see
    // how high it stands to jump it.
    c.fillRect(0, 0, w, h, pal.base);
    c.fillRect(0, 0, w, std::max(1, h / 4), pal.light);
    c.fillRect(0, h / 4, w, 1, pal.dark);
    c.fillRect(w / 2 - 1, h / 4, 2, 3, kGold);
    c.strokeRect(0, 0, w, h, kInk);
  } else if (shape == "window") {
    c.fillRect(0, 0, w, h, pal.dark);
    c.fillRect(1, 1, w - 2, h - 2, kGlass);
    c.line(w / 2, 1, w / 2, h - 2, pal.dark);
    c.line(1, h / 2, w - 2, h / 2, pal.dark);
    c.strokeRect(0, 0, w, h, kInk);
  } else if (shape == "light" || shape == "lantern") {
    // A stand (or a hanging frame) with a flame that flickers frame by frame.
    const int flameH = std::max(2, h / 3) - frame % 2;
    if (shape == "lantern") {
      c.line(w / 2, 0, w / 2, h / 4, pal.dark);
      c.fillRect(1, h / 4, w - 2, h - h / 4, pal.dark);
      c.fillEllipse(2, h / 4 + 1, w - 4, h - h / 4 - 2, kFlame);
      c.fillEllipse(w / 2 - 1, h / 2, 2, std::max(1, flameH / 2), kFlameCore);
    } else {
      c.fillRect(w / 2 - 1, h / 3, 2, h - h / 3, pal.base);
      c.fillRect(w / 2 - 2, h - 2, 4, 2, pal.dark);
      c.fillEllipse(w / 2 - 2, h / 3 - flameH, 4, flameH + 1, kFlame);
      c.fillEllipse(w / 2 - 1, h / 3 - flameH / 2, 2, std::max(1, flameH / 2), kFlameCore);
    }
    c.outline(kInk);
  } else if (shape == "mushrooms") {
    // Three small caps on pale stems, the way they grow out of a wall or a
    // ledge: each cap lit on top and outlined, with the wall between them.
    const sf::Color stem(226, 214, 190);
    const int cw = std::max(3, w / 2), ch = std::max(2, h / 4);
    const int caps[3][2] = {{0, h / 4}, {w - cw, 1}, {w / 4, h / 2 + 1}};
    for (const auto& cap : caps) {
      const int sx = cap[0] + cw / 2;
      c.fillRect(sx, cap[1] + ch - 1, 1, std::max(1, std::min(h - (cap[1] + ch - 1), h / 4)), stem);
    }
    for (const auto& cap : caps) {
      c.fillEllipse(cap[0], cap[1], cw, ch, pal.base);
      c.fillRect(cap[0] + 1, cap[1] + ch - 1, cw - 2, 1, pal.dark);
      c.set(cap[0] + cw / 3, cap[1], pal.light);
    }
    c.outline(kInk);
  } else if (shape == "leaves") {
    // A sprig of leaves on a wall: a dark stalk with lit leaves either side.
    c.line(w / 2, h - 1, w / 2, h / 4, pal.dark);
    c.fillEllipse(0, h / 2, w / 2, std::max(2, h / 4), pal.base);
    c.fillEllipse(w / 2, h / 4, w / 2, std::max(2, h / 4), pal.base);
    c.fillEllipse(w / 4, 0, w / 2, std::max(2, h / 4), pal.light);
    c.outline(Shade(pal.dark, 0.5));
  } else if (shape == "egg" || shape == "round") {
    c.fillEllipse(0, 0, w, h, pal.base);
    if (shape == "egg") {
      c.set(w / 3, h / 2, pal.dark);
      c.set(2 * w / 3, h / 3, pal.dark);
      c.set(w / 2, 2 * h / 3, pal.dark);
    }
    c.set(w / 3, h / 4, pal.light);
  } else if (shape == "shelf") {
    for (int y = 1; y < h; y += std::max(3, h / 2)) c.fillRect(0, y, w, 2, pal.base);
    c.fillRect(1, 0, 1, h, pal.dark);
    c.fillRect(w - 2, 0, 1, h, pal.dark);
  } else if (shape == "bed") {
    c.fillRect(0, h / 2, w, h / 2, pal.dark);
    c.fillRect(1, h / 3, w - 2, h / 3, pal.base);
    c.fillRect(1, h / 3, w / 4, h / 4, kWhite);
    c.outline(kInk);
  } else if (shape == "barrel") {
    c.fillEllipse(0, 0, w, h, pal.base);
    c.fillRect(1, 0, w - 2, h, pal.base);
    c.fillRect(0, h / 4, w, 1, pal.dark);
    c.fillRect(0, 3 * h / 4, w, 1, pal.dark);
    c.strokeRect(0, 0, w, h, kInk);
  } else if (shape == "bones") {
    c.line(0, h - 1, w - 1, h / 2, kWhite);
    c.line(0, h / 2, w - 1, h - 1, kWhite);
    c.fillEllipse(w / 2 - 2, 0, 4, std::max(2, h / 2), kWhite);
    c.outline(kInk);
  } else if (shape == "books") {
    for (int x = 0; x < w; x += 2) {
      const sf::Color book = Hsv((HashText(spec.name) + x * 57) % 360, 0.6, 0.7);
      c.fillRect(x, (x / 2) % 2, 2, h - (x / 2) % 2, book);
    }
  } else if (shape == "spike") {
    c.fillRect(w / 2, h / 3, 1, h - h / 3, pal.dark);
    c.fillEllipse(w / 2 - 2, 0, 5, std::max(3, h / 3), kWhite);
    c.set(w / 2 - 1, h / 6, kInk);
    c.set(w / 2 + 1, h / 6, kInk);
  } else if (shape == "branch") {
    c.line(0, h - 1, w - 1, 0, pal.base);
    c.line(w / 2, h / 2, w / 2 + 2, h - 1, pal.base);
    c.outline(Shade(pal.dark, 0.5));
  } else if (shape == "column") {
    c.fillRect(1, 0, w - 2, 3, pal.light);
    c.fillRect(2, 3, w - 4, h - 6, pal.base);
    c.fillRect(1, h - 3, w - 2, 3, pal.light);
    for (int x = 3; x < w - 3; x += 3) c.fillRect(x, 3, 1, h - 6, pal.dark);
    c.outline(kInk);
  } else if (shape == "curl") {
    c.fillEllipse(0, 0, w, h, pal.base);
    c.fillEllipse(2, 2, w - 4, h - 4, sf::Color::Transparent);
    c.fillRect(w / 2, 0, w - w / 2, h / 2, sf::Color::Transparent);
    c.set(w / 2, h / 2, pal.light);
  } else if (shape == "crafter") {
    c.fillRect(0, h / 3, w, h - h / 3, pal.base);
    c.fillRect(0, h / 3, w, 2, pal.light);
    c.fillRect(w / 4, h / 2, w / 2, h / 4, pal.dark);
    c.fillEllipse(w / 3, 0, w / 3, h / 3, Shade(pal.base, 1.2));
    c.outline(kInk);
  } else if (shape == "signpost") {
    // A post with two arrow boards, one pointing each way (a crossed box is
    // a crate: players walked past signs drawn so).
    const int post = w / 2 - 1;
    const int board = std::max(2, h / 4);
    c.fillRect(post, 1, 2, h - 1, pal.dark);
    c.fillRect(post - 1, h - 1, 4, 1, pal.dark);
    auto arrow = [&](int top, bool right) {
      const int tip = std::max(1, board / 2);
      const int left = right ? 1 : tip + 1;
      const int length = w - 2 - tip - 1;
      c.fillRect(left, top, length, board, pal.base);
      c.fillRect(left, top, length, 1, pal.light);
      for (int k = 0; k < tip && board - 2 * k > 0; ++k) {
        c.fillRect(right ? left + length + k : left - 1 - k, top + k, 1, board - 2 * k, pal.base);
      }
      // The writing on the board.
      c.fillRect(left + 2, top + board / 2, std::max(1, length - 4), 1, pal.dark);
    };
    arrow(1, true);
    arrow(1 + board + 1, false);
    c.outline(kInk);
  } else {  // box
    c.fillRect(0, 0, w, h, pal.base);
    c.fillRect(1, 1, w - 2, 1, pal.light);
    c.line(1, 1, w - 2, h - 2, pal.dark);
    c.line(w - 2, 1, 1, h - 2, pal.dark);
    c.strokeRect(0, 0, w, h, kInk);
  }
  // A marker pixel that walks along the bottom row shows animation frames.
  if (frame > 0 && shape != "light" && shape != "lantern") c.set(frame % w, h - 1, kGold);
}

void DrawBlock(const SpriteSpec& spec, const SpritePalette& pal, PixelCanvas& c) {
  const int w = c.width(), h = c.height();
  c.fillRect(0, 0, w, h, pal.base);
  c.strokeRect(0, 0, w, h, pal.dark);
  const std::uint32_t hash = HashText(spec.name);
  for (int i = 0; i < 3; ++i) {
    c.set(1 + static_cast<int>((hash >> (i * 5)) % std::max(1, w - 2)),
          1 + static_cast<int>((hash >> (i * 5 + 15)) % std::max(1, h - 2)), pal.light);
  }
}

// A piece of gore in the map's key colours alone, so that the palette (the
// victim's blood colour, and whether it has bones) recolours every pixel.
// Shapes: "chunk" (default), "limb" (a bone sticking out of one end), "organ"
// (no bone) and "meat" (a rib along one side); the name varies the details.
void DrawGib(const SpriteSpec& spec, PixelCanvas& c) {
  const sf::Color flesh = spec.keys[0], lighter = spec.keys[1], bone = spec.keys[2], boneLight = spec.keys[3];
  const int w = c.width(), h = c.height();
  const std::uint32_t hash = HashText(spec.name);
  const bool flip = (hash & 1u) != 0;
  auto px = [&](int x) { return flip ? w - 1 - x : x; };
  if (spec.shape == "limb") {
    const int boneLength = std::max(1, w / 3);
    const int fleshH = std::max(1, h - (h > 2 ? 1 : 0));
    for (int x = 0; x < w - boneLength; ++x) {
      for (int y = h - fleshH; y < h; ++y) c.set(px(x), y, y == h - fleshH ? lighter : flesh);
    }
    const int boneY = h - 1 - fleshH / 2;
    for (int x = w - boneLength; x < w; ++x) c.set(px(x), boneY, bone);
    c.set(px(w - 1), boneY, boneLight);
    if (boneY > 0) c.set(px(w - 1), boneY - 1, bone);
  } else if (spec.shape == "organ") {
    c.fillEllipse(0, 0, w, h, lighter);
    c.fillRect(1, h - 1 - static_cast<int>(hash >> 3) % 2, std::max(1, w - 2), 1, flesh);
    c.set(px(std::max(0, w / 3)), std::max(0, h / 3), flesh);
  } else if (spec.shape == "meat") {
    c.fillRect(0, 1, w, h - 1, flesh);
    c.fillRect(1, 0, std::max(1, w - 2), 1, flesh);
    for (int x = 1 + static_cast<int>(hash >> 4) % 2; x < w - 1; x += 2) c.set(px(x), 1, lighter);
    for (int y = 1; y < h; ++y) c.set(px(0), y, bone);
    c.set(px(0), 1, boneLight);
  } else {  // chunk
    c.fillEllipse(0, 0, w, h, flesh);
    if (w > 2 && h > 2) c.set(px(1), 1, lighter);
    const int bx = 1 + static_cast<int>(hash >> 2) % std::max(1, w - 2);
    const int by = h - 1 - static_cast<int>(hash >> 5) % std::max(1, h / 2);
    c.set(px(bx), by, bone);
    if (bx + 1 < w) c.set(px(bx + 1), std::max(0, by - 1), boneLight);
  }
}

}  // namespace

void DrawSpriteFrame(const SpriteSpec& sprite, const SpriteModeSpec& mode, int frame, PixelCanvas& canvas) {
  SpriteSpec spec = sprite;
  if (!mode.shape.empty()) spec.shape = mode.shape;
  if (mode.hasColour) {
    spec.hasColour = true;
    spec.colour = mode.colour;
  }
  const SpritePalette pal = PaletteFor(spec);
  if (spec.kind == "particle") DrawParticle(spec, pal, frame, mode.frames, canvas);
  else if (spec.kind == "gui") DrawGui(spec, pal, canvas);
  else if (spec.kind == "item") DrawItem(spec, mode, pal, canvas);
  else if (spec.kind == "creature") DrawCreature(pal, frame, canvas);
  else if (spec.kind == "bodypart") DrawBodyPart(spec, pal, canvas);
  else if (spec.kind == "plant") DrawPlant(spec, pal, frame, canvas);
  else if (spec.kind == "block") DrawBlock(spec, pal, canvas);
  else if (spec.kind == "gib") DrawGib(spec, canvas);
  else DrawWorldObject(spec, pal, frame, canvas);
}

bool BuildSprites(const std::vector<SpriteSpec>& specs, int sheetWidth, BuiltSprites& out, std::string& error) {
  constexpr int kGap = 1;
  struct Slot {
    std::size_t spec, mode;
    int frame, w, h, x = 0, y = 0;
  };
  std::vector<Slot> slots;
  std::set<std::string> names;
  for (std::size_t s = 0; s < specs.size(); ++s) {
    if (!names.insert(specs[s].name).second) {
      error = "sprite map " + specs[s].name + " is given twice";
      return false;
    }
    for (std::size_t m = 0; m < specs[s].modes.size(); ++m) {
      const SpriteModeSpec& mode = specs[s].modes[m];
      if (mode.width + 2 * kGap > sheetWidth) {
        error = "sprite map " + specs[s].name + " is wider than the sheet";
        return false;
      }
      for (int f = 0; f < mode.frames; ++f) slots.push_back({s, m, f, mode.width, mode.height});
    }
  }

  // Shelf packing: tallest frames first, rows left to right.
  std::vector<std::size_t> order(slots.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (slots[a].h != slots[b].h) return slots[a].h > slots[b].h;
    return slots[a].w > slots[b].w;
  });
  int x = kGap, y = kGap, rowHeight = 0;
  for (std::size_t i : order) {
    Slot& slot = slots[i];
    if (x + slot.w + kGap > sheetWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    slot.x = x;
    slot.y = y;
    x += slot.w + kGap;
    rowHeight = std::max(rowHeight, slot.h);
  }
  const int used = y + rowHeight + kGap;
  const int sheetHeight = std::max(8, (used + 7) / 8 * 8);
  if (sheetHeight > 32767) {
    error = "the sprite sheet would be taller than 32767 pixels";
    return false;
  }

  out.sheet.create(static_cast<unsigned>(sheetWidth), static_cast<unsigned>(sheetHeight), sf::Color::Transparent);
  out.database.maps.clear();
  out.database.maps.resize(specs.size());
  for (std::size_t s = 0; s < specs.size(); ++s) {
    const SpriteSpec& spec = specs[s];
    SpriteDbFile::Map& map = out.database.maps[s];
    map.header.setName(spec.name);
    const SpritePalette pal = PaletteFor(spec);
    map.header.colours[0] = pal.base.toInteger();
    map.header.colours[1] = pal.dark.toInteger();
    map.header.colours[2] = pal.light.toInteger();
    if (!spec.defaultMode.empty()) map.header.defaultAnimation = FourCC(spec.defaultMode);
    for (std::size_t p = 0; p < spec.platforms.size(); ++p) map.header.platformRects[p] = spec.platforms[p];
    map.header.sensorRect = spec.sensor;
    map.header.colRect = spec.collision;
    for (std::size_t k = 0; k < spec.keys.size(); ++k) map.header.keyColours[k] = spec.keys[k].toInteger();
    map.modes.resize(spec.modes.size());
    for (std::size_t m = 0; m < spec.modes.size(); ++m) {
      const SpriteModeSpec& mode = spec.modes[m];
      SpriteDbFile::Mode& dbMode = map.modes[m];
      dbMode.header.name = FourCC(mode.name);
      dbMode.header.pivotCount = static_cast<std::uint8_t>(mode.pivots.size());
      dbMode.header.framesPerSecond = static_cast<std::uint8_t>(mode.fps);
      dbMode.frames.resize(static_cast<std::size_t>(mode.frames));
    }
  }
  for (const Slot& slot : slots) {
    const SpriteSpec& spec = specs[slot.spec];
    const SpriteModeSpec& mode = spec.modes[slot.mode];
    PixelCanvas canvas(slot.w, slot.h);
    DrawSpriteFrame(spec, mode, slot.frame, canvas);
    canvas.copyTo(out.sheet, slot.x, slot.y);
    SpriteDbFrameHeader& frame = out.database.maps[slot.spec].modes[slot.mode].frames[slot.frame].header;
    frame.left = static_cast<std::int16_t>(slot.x);
    frame.top = static_cast<std::int16_t>(slot.y);
    frame.width = static_cast<std::int16_t>(slot.w);
    frame.height = static_cast<std::int16_t>(slot.h);
    frame.originX = static_cast<std::int16_t>(mode.originX);
    frame.originY = static_cast<std::int16_t>(mode.originY);
    for (std::size_t p = 0; p < mode.pivots.size(); ++p) {
      frame.pivots[2 * p] = static_cast<std::int16_t>(mode.pivots[p].first);
      frame.pivots[2 * p + 1] = static_cast<std::int16_t>(mode.pivots[p].second);
    }
  }

  const std::vector<std::string> problems = CheckSpriteDatabaseLimits(out.database);
  if (!problems.empty()) {
    error = problems.front();
    return false;
  }
  return true;
}

}  // namespace tq::tools
