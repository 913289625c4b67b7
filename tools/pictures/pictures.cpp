#include "pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "../common/pixelcanvas.h"
#include "../common/toolsupport.h"
#include "tq/common/random/noise.h"
#include "tq/common/random/random.h"

namespace tq::tools {

namespace {

const sf::Color kInk(16, 14, 22);
const sf::Color kWhite(245, 245, 245);

sf::Color Mix(sf::Color a, sf::Color b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [t](int x, int y) { return static_cast<sf::Uint8>(std::lround(x + (y - x) * t)); };
  return AvoidKeyColour(sf::Color(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)));
}

}  // namespace

sf::Image MakeRandomTexture() {
  constexpr unsigned kSize = 256;
  Random random(20240101u);
  sf::Image image;
  image.create(kSize, kSize);
  for (unsigned y = 0; y < kSize; ++y) {
    for (unsigned x = 0; x < kSize; ++x) {
      auto channel = [&random] { return static_cast<sf::Uint8>(random.uniformInt(0, 255)); };
      const sf::Uint8 r = channel(), g = channel(), b = channel(), a = channel();
      image.setPixel(x, y, AvoidKeyColour(sf::Color(r, g, b, a)));
    }
  }
  return image;
}

const std::vector<CursorCell>& CursorCells() {
  static const std::vector<CursorCell> cells = {
      {{0, 16, 16, 16}, {4, 4}},  {{96, 32, 16, 16}, {4, 4}}, {{16, 32, 16, 16}, {7, 7}},
      {{16, 16, 16, 16}, {8, 6}}, {{32, 16, 16, 16}, {6, 12}}, {{0, 32, 16, 16}, {7, 7}},
      {{0, 32, 16, 16}, {7, 7}},  {{32, 32, 16, 16}, {6, 7}}, {{48, 32, 16, 16}, {6, 7}},
      {{48, 16, 16, 16}, {4, 4}}, {{64, 16, 16, 16}, {4, 4}}, {{80, 16, 16, 16}, {4, 4}},
      {{96, 16, 16, 16}, {4, 4}},
  };
  return cells;
}

namespace {

// An arrow whose tip is the hot spot, filled with fill, with an optional badge
// in the lower right corner.
void Arrow(PixelCanvas& c, sf::Vector2i tip, sf::Color fill, sf::Color badge) {
  for (int j = 0; j < 9; ++j) c.fillRect(tip.x, tip.y + j, j * 2 / 3 + 1, 1, fill);
  c.line(tip.x + 1, tip.y + 7, tip.x + 4, tip.y + 10, fill);
  c.line(tip.x + 2, tip.y + 7, tip.x + 5, tip.y + 10, fill);
  if (badge.a != 0) c.fillEllipse(10, 10, 5, 5, badge);
  c.outline(kInk);
}

void Crosshair(PixelCanvas& c, sf::Vector2i centre, sf::Color colour) {
  c.line(centre.x - 6, centre.y, centre.x - 2, centre.y, colour);
  c.line(centre.x + 2, centre.y, centre.x + 6, centre.y, colour);
  c.line(centre.x, centre.y - 6, centre.x, centre.y - 2, colour);
  c.line(centre.x, centre.y + 2, centre.x, centre.y + 6, colour);
  c.set(centre.x, centre.y, colour);
  c.outline(kInk);
}

void Hand(PixelCanvas& c, sf::Vector2i tip, sf::Color fill) {
  c.fillRect(tip.x - 1, tip.y, 3, 6, fill);        // the pointing finger
  c.fillRect(tip.x - 4, tip.y + 5, 9, 6, fill);    // the hand
  c.fillRect(tip.x - 5, tip.y + 6, 1, 3, fill);    // the thumb
  c.outline(kInk);
}

// A speech bubble whose tail ends at the hot spot, below it.
void Bubble(PixelCanvas& c, sf::Vector2i tail, sf::Color fill) {
  c.fillEllipse(tail.x - 5, tail.y - 12, 13, 9, fill);
  c.line(tail.x, tail.y, tail.x + 2, tail.y - 4, fill);
  c.line(tail.x + 1, tail.y, tail.x + 3, tail.y - 4, fill);
  c.outline(kInk);
}

// A door round the hot spot; a locked one carries a red lock.
void Door(PixelCanvas& c, sf::Vector2i centre, sf::Color fill, bool locked) {
  c.fillRect(centre.x - 4, centre.y - 6, 9, 13, fill);
  c.set(centre.x + 2, centre.y, kInk);
  if (locked) c.fillRect(centre.x - 1, centre.y - 1, 3, 3, sf::Color(220, 70, 60));
  c.outline(kInk);
}

// An arrow pointing up from the hot spot, or one pointing down that hangs
// from it.
void VerticalArrow(PixelCanvas& c, sf::Vector2i hot, bool up, sf::Color fill) {
  if (up) {
    for (int k = 0; k < 4; ++k) c.fillRect(hot.x - k, hot.y + k, 2 * k + 1, 1, fill);
    c.fillRect(hot.x - 1, hot.y + 4, 3, 6, fill);
  } else {
    c.fillRect(hot.x - 1, hot.y, 3, 6, fill);
    for (int k = 0; k < 4; ++k) c.fillRect(hot.x - 3 + k, hot.y + 6 + k, 7 - 2 * k, 1, fill);
  }
  c.outline(kInk);
}

// The whole drawing made see-through, so it reads as the same cursor dimmed.
void Dim(PixelCanvas& c, sf::Uint8 alpha) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      sf::Color colour = c.get(x, y);
      if (colour.a == 0) continue;
      colour.a = std::min(colour.a, alpha);
      c.set(x, y, colour);
    }
  }
}

}  // namespace

const sf::Color kHandSkin(250, 225, 200);
// The interaction hand's skin in shadow.
const sf::Color kDimmedHand(150, 135, 122);
constexpr sf::Uint8 kDimmedAlpha = 176;

sf::Image MakeCursors() {
  sf::Image image;
  image.create(112, 48, sf::Color::Transparent);
  const auto& cells = CursorCells();
  const sf::Color none = sf::Color::Transparent;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i == 6) continue;  // the same picture as sprite 5
    PixelCanvas c(16, 16);
    const sf::Vector2i hot = cells[i].hotSpot;
    // By the cursor kinds the overlay draws with each sprite.
    switch (i) {
      case 0: Arrow(c, hot, kWhite, none); break;                          // arrow
      case 1: Arrow(c, hot, sf::Color(250, 220, 120), none); break;        // unreachable, block (drawn larger)
      // Any kind dimmed (a usable object out of reach or out of sight, or
      // the player off the ground): the interaction hand itself, darker and
      // see-through, its fingertip on the hot spot like the bright one's, so
      // it reads as "not from here", never as "forbidden".
      case 2:
        Hand(c, hot, kDimmedHand);
        Dim(c, kDimmedAlpha);
        break;
      case 3: Hand(c, hot, kHandSkin); break;                             // interact
      case 4: Bubble(c, hot, kWhite); break;                              // talk
      case 5: Crosshair(c, hot, kWhite); break;                  // attack, aim
      case 7: Door(c, hot, sf::Color(190, 140, 90), false); break;        // door
      case 8: Door(c, hot, sf::Color(190, 140, 90), true); break;         // locked door
      case 9: VerticalArrow(c, hot, true, kWhite); break;                    // peek up
      case 10: VerticalArrow(c, hot, false, kWhite); break;                  // peek down
      case 11: Arrow(c, hot, kWhite, sf::Color(80, 150, 230)); break;
      default: Arrow(c, hot, kWhite, sf::Color(240, 200, 60)); break;
    }
    c.copyTo(image, cells[i].rect.left, cells[i].rect.top);
  }
  return image;
}

namespace {

// Letters of a 3 x 5 pixel font, enough for the button names.
const char* const* Glyph(char letter) {
  static const char* const a[] = {"###", "# #", "###", "# #", "# #"};
  static const char* const b[] = {"## ", "# #", "## ", "# #", "## "};
  static const char* const x[] = {"# #", "# #", " # ", "# #", "# #"};
  static const char* const y[] = {"# #", "# #", " # ", " # ", " # "};
  static const char* const l[] = {"#  ", "#  ", "#  ", "#  ", "###"};
  static const char* const r[] = {"## ", "# #", "## ", "# #", "# #"};
  static const char* const three[] = {"###", "  #", " ##", "  #", "###"};
  switch (letter) {
    case 'A': return a;
    case 'B': return b;
    case 'X': return x;
    case 'Y': return y;
    case 'L': return l;
    case 'R': return r;
    default: return three;
  }
}

void Letters(PixelCanvas& c, int left, int top, const std::string& text, sf::Color colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* const* glyph = Glyph(text[i]);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 3; ++x)
        if (glyph[y][x] == '#') c.set(left + static_cast<int>(i) * 4 + x, top + y, colour);
  }
}

sf::Image ToImage(const PixelCanvas& c) {
  sf::Image image;
  image.create(static_cast<unsigned>(c.width()), static_cast<unsigned>(c.height()), sf::Color::Transparent);
  c.copyTo(image, 0, 0);
  return image;
}

// A face button: a disc with a darker rim, a lit upper edge and its letter.
sf::Image FaceButton(char letter, sf::Color face, sf::Color ink) {
  PixelCanvas c(kHintPictureHeight, kHintPictureHeight);
  c.fillEllipse(0, 0, 10, 10, Shade(face, 0.55));
  c.fillEllipse(1, 1, 8, 8, face);
  c.line(3, 1, 6, 1, Shade(face, 1.25));
  Letters(c, 3, 3, std::string(1, letter), ink);
  return ToImage(c);
}

// A shoulder button: a rounded bar, taller towards its outer end.
sf::Image Bumper(const std::string& name, bool left) {
  const sf::Color face(150, 156, 168);
  PixelCanvas c(18, kHintPictureHeight);
  c.fillRect(1, 1, 16, 8, Shade(face, 0.5));
  c.fillRect(2, 2, 14, 6, face);
  c.line(3, 2, 14, 2, Shade(face, 1.2));
  // Round the corners; the outer end keeps more of its top.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{16, 1}, std::pair{1, 8}, std::pair{16, 8}}) {
    c.set(x, y, sf::Color::Transparent);
  }
  c.set(left ? 15 : 2, 1, sf::Color::Transparent);
  c.set(left ? 14 : 3, 1, sf::Color::Transparent);
  Letters(c, 6, 3, name, kWhite);
  c.outline(kInk);
  return ToImage(c);
}

// The right stick pressed in: a grey stick top with "R3", a little wider
// than the face buttons to fit both letters.
sf::Image StickPress() {
  const sf::Color face(128, 134, 148);
  PixelCanvas c(kHintPictureHeight + 2, kHintPictureHeight);
  c.fillEllipse(0, 0, 12, 10, Shade(face, 0.4));
  c.fillEllipse(1, 1, 10, 8, face);
  c.line(4, 1, 7, 1, Shade(face, 1.3));
  Letters(c, 2, 3, "R3", kWhite);
  return ToImage(c);
}

// The small Back (view) button in the middle of the pad: a grey pill, as
// wide as the stick press, with an arrow pointing back.
sf::Image BackButton() {
  const sf::Color face(120, 126, 140);
  PixelCanvas c(kHintPictureHeight + 2, kHintPictureHeight);
  c.fillEllipse(0, 0, 12, 10, Shade(face, 0.45));
  c.fillEllipse(1, 1, 10, 8, face);
  c.line(4, 1, 7, 1, Shade(face, 1.3));
  c.fillRect(3, 4, 1, 2, kWhite);
  c.fillRect(4, 3, 1, 4, kWhite);
  c.fillRect(5, 2, 1, 6, kWhite);
  c.fillRect(6, 4, 3, 2, kWhite);
  return ToImage(c);
}

// A mouse seen from above with one button lit.
sf::Image Mouse(bool leftButton) {
  const sf::Color body(226, 228, 234);
  const sf::Color lit(240, 186, 60);
  PixelCanvas c(kHintPictureHeight, kHintPictureHeight);
  c.fillRect(1, 1, 7, 8, body);
  c.fillRect(leftButton ? 1 : 5, 1, 3, 3, lit);
  c.line(4, 1, 4, 3, Shade(body, 0.6));  // the gap between the buttons
  c.line(1, 4, 7, 4, Shade(body, 0.45));  // their lower edge
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{7, 1}, std::pair{1, 8}, std::pair{7, 8}}) {
    c.set(x, y, sf::Color::Transparent);
  }
  c.outline(kInk);
  return ToImage(c);
}

}  // namespace

const std::vector<NamedPicture>& HintPictures() {
  static const std::vector<NamedPicture> pictures = {
      {"png/gui/button_a.png", [] { return FaceButton('A', sf::Color(70, 180, 90), kWhite); }},
      {"png/gui/button_b.png", [] { return FaceButton('B', sf::Color(206, 66, 58), kWhite); }},
      {"png/gui/button_x.png", [] { return FaceButton('X', sf::Color(66, 116, 214), kWhite); }},
      {"png/gui/button_y.png", [] { return FaceButton('Y', sf::Color(232, 190, 52), kInk); }},
      {"png/gui/button_lb.png", [] { return Bumper("LB", true); }},
      {"png/gui/button_rb.png", [] { return Bumper("RB", false); }},
      {"png/gui/button_r3.png", &StickPress},
      {"png/gui/button_back.png", &BackButton},
      {"png/gui/lmb.png", [] { return Mouse(true); }},
      {"png/gui/rmb.png", [] { return Mouse(false); }},
  };
  return pictures;
}

// ---- the renderer's pictures ----

const std::vector<GuiPiece>& GuiPieces() {
  static const std::vector<GuiPiece> pieces = {
      {"health bar left cap", {250, 115, 2, 6}},
      {"health bar right cap", {253, 115, 2, 6}},
      {"health bar middle", {257, 115, 1, 6}},
      {"small bubble", {244, 123, 8, 8}},
      {"bubble", {255, 123, 9, 8}},
      {"speech tail", {272, 120, 8, 8}},
      // The region's markers (placeholders: outlines, corners, arrows).
      {"selection marker", {81, 7, 10, 10}},
      {"target marker", {81, 18, 10, 10}},
      {"block target small", {62, 38, 12, 12}},
      {"block target large", {78, 38, 12, 12}},
      {"aim point 3", {93, 37, 14, 13}},
      {"aim point 4", {110, 37, 14, 13}},
      {"direction marker up", {88, 80, 8, 8}},
      {"direction marker down", {96, 80, 8, 8}},
      {"direction marker left", {104, 80, 8, 8}},
      {"direction marker right", {112, 80, 8, 8}},
      {"aim marker", {59, 76, 18, 12}},
      {"aim marker tall", {128, 56, 8, 32}},
      {"block cursor small", {95, 63, 10, 10}},
      {"block cursor large", {111, 63, 10, 10}},
      // The list menu's scroll arrows, which the character choice also shows
      // as its skin arrows; the item grid's cursors and cell frame.
      {"menu scroll arrow up", {169, 158, 9, 9}},
      {"menu scroll arrow down", {156, 158, 9, 9}},
      {"grid cursor", {154, 122, 14, 14}},
      {"grid cursor large", {182, 146, 16, 16}},
      {"grid cell frame", {138, 146, 14, 14}},
      // The in-game HUD's frames behind its panels (each panel sits three
      // pixels inside its frame), its icons and its gadgets. The HUD's
      // health and breath bars share the bar pieces above.
      {"inventory frame", {328, 2, 70, 70}},
      {"toolkit frame", {277, 26, 44, 31}},
      {"drop slot frame", {287, 199, 18, 18}},
      {"hotbar frame", {174, 352, 177, 35}},
      {"crafter frame", {86, 224, 57, 57}},
      {"crafter frame large", {175, 224, 57, 109}},
      {"container frame", {86, 311, 57, 57}},
      {"free play frame", {240, 224, 174, 70}},
      {"slotted frame", {15, 160, 57, 57}},
      {"slotted frame 2 columns", {15, 224, 57, 57}},
      {"slotted frame 3 columns", {15, 287, 57, 57}},
      {"recipe mark", {128, 144, 8, 8}},
      {"bag button icon", {120, 120, 8, 8}},
      {"map icon", {345, 92, 36, 39}},
      {"space map icon", {394, 92, 36, 39}},
      {"compass icon", {297, 139, 36, 39}},
      {"clock icon", {345, 134, 36, 42}},
      {"compass needle", {276, 145, 8, 20}},
      {"compass needle 2", {264, 145, 8, 20}},
      {"clock hour hand", {338, 145, 4, 11}},
      {"clock minute hand", {343, 145, 1, 13}},
  };
  return pieces;
}

const std::vector<HudSockets>& HudSocketGrids() {
  static const std::vector<HudSockets> grids = {
      {"inventory frame", 5, 5}, {"toolkit frame", 3, 2}, {"container frame", 4, 4}, {"free play frame", 13, 5}};
  return grids;
}

const std::vector<SlottedSockets>& SlottedFrameSockets() {
  // The panel's place in the frame: the inset plus (19, 19), (13, 19) or
  // (6, 19) for one, two or three slots.
  static const std::vector<SlottedSockets> frames = {
      {"slotted frame", 1, kPanelInset + 19, kPanelInset + 19},
      {"slotted frame 2 columns", 2, kPanelInset + 13, kPanelInset + 19},
      {"slotted frame 3 columns", 3, kPanelInset + 6, kPanelInset + 19}};
  return frames;
}

const std::vector<sf::Vector2i>& HotbarFrameSockets() {
  // The HUD's design points less the frame's (116, 13): the quick slot at
  // (119, 25), the equipment from (136, 16) with the shield 9 down and the
  // helmet and armour 17 across, the bag button at (170, 25) and the hotbar
  // from (187, 25).
  static const std::vector<sf::Vector2i> sockets = [] {
    std::vector<sf::Vector2i> list = {{3, 12}, {20, 12}, {37, 3}, {37, 20}, {54, 12}};
    for (int k = 0; k < 8; ++k) list.push_back({71 + k * kSocketPitch, 12});
    return list;
  }();
  return sockets;
}

namespace {

// Placeholder marks for the region's marker sprites: white so that the game
// can tint them, each inside its own rectangle.
void DrawRegionMarkers(sf::Image& image) {
  const auto& pieces = GuiPieces();
  auto rect = [&pieces](const char* name) {
    for (const GuiPiece& piece : pieces) {
      if (std::string(piece.name) == name) return piece.rect;
    }
    return sf::IntRect();
  };
  auto outlined = [&image](const sf::IntRect& r) {
    PixelCanvas c(r.width, r.height);
    c.strokeRect(0, 0, r.width, r.height, kWhite);
    c.copyTo(image, r.left, r.top);
  };
  // Corner brackets round a cell.
  auto corners = [&image](const sf::IntRect& r) {
    PixelCanvas c(r.width, r.height);
    const int w = r.width - 1;
    const int h = r.height - 1;
    const int k = r.width / 3;
    for (const auto& [x, y, dx, dy] : {std::array{0, 0, 1, 1}, std::array{w, 0, -1, 1}, std::array{0, h, 1, -1},
                                       std::array{w, h, -1, -1}}) {
      c.line(x, y, x + dx * k, y, kWhite);
      c.line(x, y, x, y + dy * k, kWhite);
    }
    c.copyTo(image, r.left, r.top);
  };
  // A ring with a centre dot.
  auto crosshair = [&image](const sf::IntRect& r, sf::Color centre) {
    PixelCanvas c(r.width, r.height);
    c.fillEllipse(0, 0, r.width, r.height, kWhite);
    c.fillEllipse(2, 2, r.width - 4, r.height - 4, sf::Color::Transparent);
    c.set(r.width / 2, r.height / 2, centre);
    c.copyTo(image, r.left, r.top);
  };
  // A triangle pointing one way: (dx, dy) in screen pixels.
  auto arrow = [&image](const sf::IntRect& r, int dx, int dy) {
    PixelCanvas c(r.width, r.height);
    for (int i = 0; i < 4; ++i) {
      for (int j = -i; j <= i; ++j) {
        const int along = (dx + dy) < 0 ? 2 + i : 5 - i;  // the tip leads
        const int across = 3 + j;
        if (dx != 0) {
          c.set(along, across, kWhite);
        } else {
          c.set(across, along, kWhite);
        }
      }
    }
    c.copyTo(image, r.left, r.top);
  };
  outlined(rect("selection marker"));
  corners(rect("target marker"));
  corners(rect("block target small"));
  outlined(rect("block target large"));
  crosshair(rect("aim point 3"), kWhite);
  crosshair(rect("aim point 4"), sf::Color(255, 80, 80));
  arrow(rect("direction marker up"), 0, -1);
  arrow(rect("direction marker down"), 0, 1);
  arrow(rect("direction marker left"), -1, 0);
  arrow(rect("direction marker right"), 1, 0);
  crosshair(rect("aim marker"), kWhite);
  {
    const sf::IntRect r = rect("aim marker tall");
    PixelCanvas c(r.width, r.height);
    c.fillRect(r.width / 2 - 1, 0, 2, r.height - 6, kWhite);
    c.fillEllipse(0, r.height - 8, r.width, 8, kWhite);
    c.copyTo(image, r.left, r.top);
  }
  corners(rect("block cursor small"));
  outlined(rect("block cursor large"));
}

sf::IntRect PieceRect(const char* name) {
  for (const GuiPiece& piece : GuiPieces()) {
    if (std::string(piece.name) == name) return piece.rect;
  }
  return sf::IntRect();
}

// The widgets' pieces. The scroll arrows are drawn as they are, in a warm
// white with an ink edge; the cursors and the frame are white and grey
// because the item grid tints them.
void DrawWidgetPieces(sf::Image& image) {
  const sf::Color arrow(250, 236, 196);
  for (const bool up : {true, false}) {
    const sf::IntRect r = PieceRect(up ? "menu scroll arrow up" : "menu scroll arrow down");
    PixelCanvas c(r.width, r.height);
    // A head four rows deep round the centre (4, 4), the origin the menu uses.
    for (int k = 0; k < 4; ++k) c.fillRect(4 - k, up ? 2 + k : 6 - k, 2 * k + 1, 1, arrow);
    c.outline(kInk);
    c.copyTo(image, r.left, r.top);
  }
  // Corner brackets two pixels thick, with an ink edge that keeps them
  // visible over light items.
  auto cursor = [&image](const sf::IntRect& r) {
    PixelCanvas c(r.width, r.height);
    const int w = r.width - 2;  // inside the one-pixel edge
    const int k = r.width / 3;
    for (const auto& [x, y, dx, dy] : {std::array{1, 1, 1, 1}, std::array{w, 1, -1, 1}, std::array{1, w, 1, -1},
                                       std::array{w, w, -1, -1}}) {
      for (int t = 0; t < 2; ++t) {
        c.line(x, y + dy * t, x + dx * (k - 1), y + dy * t, kWhite);
        c.line(x + dx * t, y, x + dx * t, y + dy * (k - 1), kWhite);
      }
    }
    c.outline(kInk);
    c.copyTo(image, r.left, r.top);
  };
  cursor(PieceRect("grid cursor"));
  cursor(PieceRect("grid cursor large"));
  // The cell frame: a light rim with cut corners over a faint plate.
  const sf::IntRect f = PieceRect("grid cell frame");
  PixelCanvas c(f.width, f.height);
  c.fillRect(1, 1, f.width - 2, f.height - 2, sf::Color(255, 255, 255, 40));
  c.strokeRect(0, 0, f.width, f.height, sf::Color(255, 255, 255));
  c.strokeRect(1, 1, f.width - 2, f.height - 2, sf::Color(255, 255, 255, 90));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{f.width - 1, 0}, std::pair{0, f.height - 1},
                             std::pair{f.width - 1, f.height - 1}}) {
    c.set(x, y, sf::Color::Transparent);
  }
  c.copyTo(image, f.left, f.top);
}

// ---- the in-game HUD's pieces ----

// Opaque: a panel over a bright object must not let it show through.
const sf::Color kSlate(40, 46, 62, 255);
const sf::Color kRim(136, 148, 170);
const sf::Color kRimDark(74, 82, 102);
const sf::Color kBrass(200, 164, 84);

const sf::Color kSocketFloor(20, 23, 33, 250);
const sf::Color kSocketShadow(10, 11, 17, 255);
const sf::Color kSocketLit(84, 94, 118, 255);

// A rectangle whose corners are cut in two steps (three pixels along the
// edge, then one), the corner shape of every HUD frame.
void FillStepped(PixelCanvas& c, int x, int y, int w, int h, sf::Color colour) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const int dx = std::min(i, w - 1 - i);
      const int dy = std::min(j, h - 1 - j);
      if ((dy == 0 && dx < 3) || (dx == 0 && dy < 3)) continue;
      c.set(x + i, y + j, colour);
    }
  }
}

// A panel frame: ink edge, light rim and its shadow (three pixels, the inset
// of the panel the frame holds) round a dark slate plate.
void PanelFrame(sf::Image& image, const sf::IntRect& r, sf::Color plate = kSlate) {
  PixelCanvas c(r.width, r.height);
  FillStepped(c, 0, 0, r.width, r.height, kInk);
  FillStepped(c, 1, 1, r.width - 2, r.height - 2, kRim);
  FillStepped(c, 2, 2, r.width - 4, r.height - 4, kRimDark);
  FillStepped(c, 3, 3, r.width - 6, r.height - 6, plate);
  // A lit top edge and a rivet in each corner of the rim.
  c.fillRect(4, 1, r.width - 8, 1, Shade(kRim, 1.2));
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{r.width - 3, 2}, std::pair{2, r.height - 3},
                             std::pair{r.width - 3, r.height - 3}}) {
    c.set(x, y, Shade(kRim, 1.25));
  }
  c.copyTo(image, r.left, r.top);
}

// Rows of characters, one per pixel; '.' (or any character without a colour)
// stays clear.
void Pattern(sf::Image& image, const sf::IntRect& r, std::initializer_list<const char*> rows,
             std::initializer_list<std::pair<char, sf::Color>> colours) {
  PixelCanvas c(r.width, r.height);
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; row[x] != '\0' && x < r.width; ++x) {
      for (const auto& [key, colour] : colours) {
        if (row[x] == key) c.set(x, y, colour);
      }
    }
    ++y;
  }
  c.copyTo(image, r.left, r.top);
}

// A gadget's map window: a frame two pixels deep at the top and bottom and
// three at the sides, the margins the mini-map leaves (its 30 x 35 cells
// start three pixels in and two down).
void MapIcon(sf::Image& image, const sf::IntRect& r, sf::Color plate, bool stars) {
  PixelCanvas c(r.width, r.height);
  FillStepped(c, 0, 0, r.width, r.height, kInk);
  FillStepped(c, 1, 1, r.width - 2, r.height - 2, kRim);
  c.fillRect(2, 1, r.width - 4, 1, Shade(kRim, 1.2));
  c.fillRect(3, 2, r.width - 6, r.height - 4, plate);
  c.fillRect(2, 2, 1, r.height - 4, kRimDark);
  c.fillRect(r.width - 3, 2, 1, r.height - 4, kRimDark);
  if (stars) {
    Random random(HashText("space map icon"));
    for (int i = 0; i < 14; ++i) {
      c.set(random.uniformInt(4, r.width - 5), random.uniformInt(3, r.height - 4), sf::Color(200, 210, 240));
    }
  }
  c.copyTo(image, r.left, r.top);
}

// A needle pointing up from its pivot, thirteen pixels below the tip (the
// origin the HUD turns it round): the point in `tip`, the tail in `tail`,
// the right half shaded.
void Needle(sf::Image& image, const sf::IntRect& r, sf::Color tip, sf::Color tail) {
  PixelCanvas c(r.width, r.height);
  constexpr int kPivot = 13;
  for (int y = 0; y < r.height; ++y) {
    const int half = y <= kPivot ? 1 + y * 3 / kPivot : 4 - (y - kPivot) * 3 / (r.height - 1 - kPivot);
    const sf::Color colour = y < kPivot ? tip : tail;
    for (int x = 4 - half; x < 4 + half; ++x) c.set(x, y, x < 4 ? colour : Shade(colour, 0.72));
  }
  c.fillRect(3, kPivot - 1, 2, 2, kBrass);
  c.copyTo(image, r.left, r.top);
}

// An empty cell's socket, one grid cell (12 pixels) square: a recess darker
// than the plate, shadowed along its top and left edges and lit along its
// bottom and right ones. The grids draw nothing for an empty cell, so the
// socket is what shows where an item can go.
void Socket(sf::Image& image, const sf::IntRect& frame, int x, int y, sf::Color floor = kSocketFloor) {
  PixelCanvas c(kSocketSide, kSocketSide);
  c.fillRect(0, 0, kSocketSide, kSocketSide, kSocketLit);
  c.fillRect(0, 0, kSocketSide - 1, kSocketSide - 1, kSocketShadow);
  c.fillRect(1, 1, kSocketSide - 2, kSocketSide - 2, floor);
  c.copyTo(image, frame.left + x, frame.top + y);
}

// The sockets of a panel of columns by rows cells three pixels inside its
// frame, at the grids' pitch (a cell and one pixel between cells).
void SocketRows(sf::Image& image, const sf::IntRect& frame, int columns, int rows) {
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) Socket(image, frame, kPanelInset + i * kSocketPitch, kPanelInset + j * kSocketPitch);
}

void DrawHudPieces(sf::Image& image) {
  for (const char* frame : {"inventory frame", "toolkit frame", "hotbar frame", "crafter frame",
                            "crafter frame large", "container frame", "free play frame", "slotted frame",
                            "slotted frame 2 columns", "slotted frame 3 columns"}) {
    PanelFrame(image, PieceRect(frame));
  }
  for (const HudSockets& panel : HudSocketGrids()) {
    SocketRows(image, PieceRect(panel.frame), panel.columns, panel.rows);
  }
  // The hotbar frame holds single cells where the HUD puts them.
  for (const sf::Vector2i at : HotbarFrameSockets()) Socket(image, PieceRect("hotbar frame"), at.x, at.y);
  // The slotted panels show the key each slot takes as a dark blue
  // silhouette: their sockets have a pale floor it reads on.
  for (const SlottedSockets& panel : SlottedFrameSockets()) {
    for (int i = 0; i < panel.columns; ++i)
      Socket(image, PieceRect(panel.frame), panel.left + i * kSocketPitch, panel.top, kSlottedSocketFloor);
  }
  // The drop slot is a hole the item falls out of: a darker plate.
  PanelFrame(image, PieceRect("drop slot frame"), sf::Color(18, 20, 30, 240));

  const sf::Color brown(150, 100, 56);
  Pattern(image, PieceRect("bag button icon"),
          {"...kk...",
           "..kyyk..",
           "..kbbk..",
           ".kbLbbk.",
           "kbLbbbbk",
           "kbbbbbbk",
           "kbbbbbdk",
           ".kkkkkk."},
          {{'k', kInk}, {'y', kBrass}, {'b', brown}, {'L', Shade(brown, 1.35)}, {'d', Shade(brown, 0.7)}});
  Pattern(image, PieceRect("recipe mark"),
          {"...kk...",
           "..kyyk..",
           ".kyLyyk.",
           "kyLyyyyk",
           "kyyyyydk",
           ".kyyydk.",
           "..kydk..",
           "...kk..."},
          {{'k', kInk}, {'y', sf::Color(240, 200, 70)}, {'L', sf::Color(255, 244, 190)}, {'d', sf::Color(190, 140, 40)}});

  MapIcon(image, PieceRect("map icon"), sf::Color(74, 64, 46, 240), false);
  MapIcon(image, PieceRect("space map icon"), sf::Color(14, 18, 40, 240), true);

  // The compass: a brass case round a pale face centred where the needles
  // turn (18, 18), with a hinge below; north is marked red.
  {
    const sf::IntRect r = PieceRect("compass icon");
    PixelCanvas c(r.width, r.height);
    c.fillRect(14, 32, 8, 7, kInk);
    c.fillRect(15, 33, 6, 5, Shade(kBrass, 0.8));
    c.fillEllipse(0, 0, 36, 36, kInk);
    c.fillEllipse(1, 1, 34, 34, kBrass);
    c.fillEllipse(2, 2, 32, 32, Shade(kBrass, 0.7));
    c.fillEllipse(4, 4, 28, 28, sf::Color(232, 226, 206));
    const sf::Color tick(90, 80, 70);
    c.fillRect(17, 5, 2, 3, sf::Color(210, 60, 50));
    c.fillRect(17, 28, 2, 3, tick);
    c.fillRect(5, 17, 3, 2, tick);
    c.fillRect(28, 17, 3, 2, tick);
    c.copyTo(image, r.left, r.top);
  }
  Needle(image, PieceRect("compass needle"), sf::Color(220, 60, 50), sf::Color(222, 226, 234));
  Needle(image, PieceRect("compass needle 2"), sf::Color(70, 120, 220), sf::Color(150, 156, 170));

  // The pocket clock: a ring and crown above a face centred where the hands
  // turn (18, 24), with the twelve hour marks.
  {
    const sf::IntRect r = PieceRect("clock icon");
    PixelCanvas c(r.width, r.height);
    c.fillEllipse(13, 0, 10, 7, kBrass);
    c.fillEllipse(15, 2, 6, 3, sf::Color::Transparent);
    c.fillRect(15, 5, 6, 3, Shade(kBrass, 0.8));
    c.outline(kInk);
    c.fillEllipse(1, 7, 34, 34, kInk);
    c.fillEllipse(2, 8, 32, 32, kBrass);
    c.fillEllipse(3, 9, 30, 30, Shade(kBrass, 0.7));
    c.fillEllipse(5, 11, 26, 26, sf::Color(238, 232, 214));
    for (int hour = 0; hour < 12; ++hour) {
      const double a = hour * 3.14159265358979 / 6.0;
      const int x = static_cast<int>(std::lround(17.5 + 11.0 * std::sin(a)));
      const int y = static_cast<int>(std::lround(23.5 - 11.0 * std::cos(a)));
      c.set(x, y, hour % 3 == 0 ? sf::Color(60, 50, 44) : sf::Color(150, 136, 120));
    }
    c.copyTo(image, r.left, r.top);
  }
  // The hands point up from their pivots: the hour hand's is two pixels in
  // and nine down, the minute hand's at its foot.
  const sf::Color hand(44, 36, 32);
  Pattern(image, PieceRect("clock hour hand"),
          {".kk.", ".kk.", "kkkk", "kkkk", "kkkk", ".kk.", ".kk.", ".kk.", ".kk.", ".kk.", ".kk."}, {{'k', hand}});
  {
    const sf::IntRect r = PieceRect("clock minute hand");
    PixelCanvas c(r.width, r.height, hand);
    c.copyTo(image, r.left, r.top);
  }
}

}  // namespace

sf::Image MakeGuiSheet() {
  sf::Image image;
  image.create(512, 512, sf::Color::Transparent);
  // The health bar pieces are white: the bar tints them.
  for (std::size_t i = 0; i < 3; ++i) {
    const sf::IntRect r = GuiPieces()[i].rect;
    PixelCanvas c(r.width, r.height, sf::Color::White);
    c.copyTo(image, r.left, r.top);
  }
  auto bubble = [&image](const sf::IntRect& r) {
    PixelCanvas c(r.width, r.height);
    c.fillEllipse(0, 0, r.width, r.height, kWhite);
    c.fillEllipse(2, 2, r.width - 4, r.height - 4, sf::Color(250, 250, 235));
    c.copyTo(image, r.left, r.top);
  };
  bubble(GuiPieces()[3].rect);
  bubble(GuiPieces()[4].rect);
  // The tail hangs from its top edge and narrows to a point.
  const sf::IntRect tail = GuiPieces()[5].rect;
  PixelCanvas c(tail.width, tail.height);
  for (int y = 0; y < 6; ++y) c.fillRect(y / 2, y, 8 - y, 1, kWhite);
  c.copyTo(image, tail.left, tail.top);
  DrawRegionMarkers(image);
  DrawWidgetPieces(image);
  DrawHudPieces(image);
  return image;
}

namespace {

// A round light falling off from the centre; alpha = peak x (1 - d)^power.
sf::Image RadialLight(int size, sf::Color colour, double power, double peak) {
  sf::Image image;
  image.create(static_cast<unsigned>(size), static_cast<unsigned>(size), sf::Color::Transparent);
  const double centre = (size - 1) * 0.5;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x - centre, y - centre) / (size * 0.5);
      if (d >= 1.0) continue;
      sf::Color p = colour;
      p.a = static_cast<sf::Uint8>(std::lround(peak * std::pow(1.0 - d, power)));
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), AvoidKeyColour(p));
    }
  }
  return image;
}

sf::Image MakeTorchHalo() { return RadialLight(128, sf::Color(255, 200, 120), 2.0, 255.0); }

// A glint about the light, not a wash over its reach: the flare is added over
// the lit scene at the light's full size for every light on screen, so a soft
// falloff over the whole radius summed a lamp-lit room's lights into a white
// veil over everything in it. Nearly all of it lies within an eighth of the
// radius.
sf::Image MakeTorchFlareSimple() { return RadialLight(64, sf::Color(255, 235, 190), 12.0, 255.0); }

// A bright core with four sharp rays.
sf::Image MakeTorchFlareHard() {
  sf::Image image = RadialLight(64, sf::Color(255, 240, 210), 4.0, 255.0);
  for (int i = 0; i < 64; ++i) {
    const int fade = static_cast<int>(std::lround(255.0 * (1.0 - std::abs(i - 31.5) / 32.0)));
    for (const auto& [x, y] : {std::pair{i, 31}, std::pair{i, 32}, std::pair{31, i}, std::pair{32, i}}) {
      sf::Color p = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      p = sf::Color(255, 245, 225, static_cast<sf::Uint8>(std::max<int>(p.a, fade)));
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), p);
    }
  }
  return image;
}

// The spyglass view: clear inside a circle, black around it with a soft rim.
sf::Image MakeSpyglass() {
  constexpr int kSize = 256;
  sf::Image image;
  image.create(kSize, kSize, sf::Color::Black);
  const double centre = (kSize - 1) * 0.5;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = std::hypot(x - centre, y - centre) / (kSize * 0.5);
      const double alpha = std::clamp((d - 0.85) / 0.12, 0.0, 1.0);
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                     sf::Color(0, 0, 0, static_cast<sf::Uint8>(std::lround(alpha * 255.0))));
    }
  }
  return image;
}

// Flakes scattered over a tile that repeats without seams.
sf::Image MakeSnowLayer() {
  constexpr int kSize = 256;
  PixelCanvas c(kSize, kSize);
  Random random(HashText("layer_snow"));
  for (int i = 0; i < 220; ++i) {
    const int x = random.uniformInt(0, kSize - 3);
    const int y = random.uniformInt(0, kSize - 3);
    const int size = random.uniformInt(1, 2);
    c.fillRect(x, y, size, size, sf::Color(250, 252, 255, static_cast<sf::Uint8>(random.uniformInt(150, 255))));
  }
  sf::Image image;
  image.create(kSize, kSize, sf::Color::Transparent);
  c.copyTo(image, 0, 0);
  return image;
}

// Slanted streaks, each wrapping round the tile so that it repeats.
sf::Image MakeRainLayer() {
  constexpr int kSize = 256;
  sf::Image image;
  image.create(kSize, kSize, sf::Color::Transparent);
  Random random(HashText("layer_rain"));
  for (int i = 0; i < 160; ++i) {
    const int x0 = random.uniformInt(0, kSize - 1);
    const int y0 = random.uniformInt(0, kSize - 1);
    const int length = random.uniformInt(6, 14);
    const sf::Color colour(180, 200, 235, static_cast<sf::Uint8>(random.uniformInt(90, 170)));
    for (int k = 0; k < length; ++k) {
      const int x = (x0 + k / 3) % kSize;
      const int y = (y0 + k) % kSize;
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
    }
  }
  return image;
}

// Soft white fog whose density is a sum of whole waves over the tile, so it
// repeats without seams.
sf::Image MakeFogTexture() {
  constexpr int kSize = 256;
  constexpr double kTau = 6.283185307179586;
  sf::Image image;
  image.create(kSize, kSize, sf::Color::Transparent);
  const int waves[4][3] = {{1, 2, 0}, {3, 1, 1}, {2, 5, 2}, {7, 4, 3}};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double v = 0.0;
      for (const auto& w : waves) {
        v += std::sin(kTau * (w[0] * x + w[1] * y) / kSize + w[2]) / (1.0 + w[2]);
      }
      const double density = std::clamp(0.5 + 0.3 * v, 0.0, 1.0);
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                     sf::Color(235, 238, 245, static_cast<sf::Uint8>(std::lround(density * 200.0))));
    }
  }
  return image;
}

}  // namespace

const std::vector<NamedPicture>& RendererPictures() {
  static const std::vector<NamedPicture> pictures = {
      {"png/gui.png", &MakeGuiSheet},
      {"png/torch_halo.png", &MakeTorchHalo},
      {"png/torch_flare_simple.png", &MakeTorchFlareSimple},
      {"png/torch_flare_hard.png", &MakeTorchFlareHard},
      {"png/spyglass.png", &MakeSpyglass},
      {"png/bg/layer_snow.png", &MakeSnowLayer},
      {"png/bg/layer_rain.png", &MakeRainLayer},
      {"png/bg/new/fog.png", &MakeFogTexture},
  };
  return pictures;
}

const std::vector<std::string>& LoadingPictureNames() {
  static const std::vector<std::string> names = {"adventurers.png", "dungeon_zevo.png", "ore_elemental.png",
                                                 "ore_knight.png"};
  return names;
}

namespace {

constexpr int kW = 320;
constexpr int kH = 180;
constexpr int kScale = 2;

void Sky(PixelCanvas& c, sf::Color top, sf::Color bottom) {
  for (int y = 0; y < kH; ++y) c.fillRect(0, y, kW, 1, Mix(top, bottom, static_cast<double>(y) / kH));
}

// Ground that rises and falls with noise; returns the ground height per column.
std::vector<int> Hills(PixelCanvas& c, double base, double amplitude, double frequency, double seed, sf::Color top,
                       sf::Color body) {
  std::vector<int> heights(kW);
  for (int x = 0; x < kW; ++x) {
    const double n = PerlinNoise(x * frequency, seed, 0.5);
    heights[x] = static_cast<int>(base + n * amplitude);
    c.fillRect(x, heights[x], 1, kH - heights[x], body);
    c.fillRect(x, heights[x], 1, 2, top);
  }
  return heights;
}

// Rock filling everything outside a noisy cave, darker further from the air.
// Returns which pixels are open (row-major).
std::vector<bool> Cave(PixelCanvas& c, sf::Color rock, sf::Color air, double seed) {
  std::vector<bool> openCells(static_cast<std::size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double ny = (y - kH * 0.55) / (kH * 0.38);
      const double open = 1.0 - ny * ny + 0.45 * PerlinNoise(x * 0.03, y * 0.03, seed);
      openCells[static_cast<std::size_t>(y) * kW + x] = open > 0.25;
      if (open > 0.25) c.set(x, y, Mix(air, Shade(air, 1.3), 1.0 - static_cast<double>(y) / kH));
      else c.set(x, y, Mix(rock, Shade(rock, 0.5), std::min(1.0, (0.25 - open) * 2.0)));
    }
  }
  return openCells;
}

bool IsOpen(const std::vector<bool>& open, int x, int y) {
  return x >= 0 && y >= 0 && x < kW && y < kH && open[static_cast<std::size_t>(y) * kW + x];
}

// A rock pixel with air right above it: where crystals and figures stand.
bool IsGround(const std::vector<bool>& open, int x, int y) { return !IsOpen(open, x, y) && IsOpen(open, x, y - 1); }

void Glow(PixelCanvas& c, int cx, int cy, int radius, sf::Color colour) {
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      const double d = std::hypot(x - cx, y - cy) / radius;
      if (d >= 1.0) continue;
      sf::Color p = colour;
      p.a = static_cast<sf::Uint8>(std::lround(110.0 * (1.0 - d) * (1.0 - d)));
      c.blend(x, y, p);
    }
  }
}

// A small adventurer standing with its feet at (x, y).
void Figure(PixelCanvas& c, int x, int y, sf::Color cloth, sf::Color skin, bool sword) {
  c.fillRect(x - 2, y - 4, 2, 4, Shade(cloth, 0.5));
  c.fillRect(x + 1, y - 4, 2, 4, Shade(cloth, 0.5));
  c.fillRect(x - 3, y - 12, 7, 8, cloth);
  c.fillRect(x - 2, y - 17, 5, 5, skin);
  c.set(x + 1, y - 15, kInk);
  if (sword) c.line(x + 5, y - 6, x + 5, y - 16, sf::Color(215, 220, 230));
}

void Crystal(PixelCanvas& c, int x, int y, int size, sf::Color colour) {
  for (int j = 0; j < size; ++j) c.fillRect(x - (size - j) / 2, y - j, std::max(1, size - j), 1, colour);
  c.set(x, y - size + 1, Shade(colour, 1.5));
  Glow(c, x, y - size / 2, size * 2, colour);
}

}  // namespace

sf::Image MakeLoadingPicture(const std::string& name) {
  PixelCanvas c(kW, kH, sf::Color(3, 42, 67));
  Random random(HashText(name));
  if (name == "adventurers.png") {
    Sky(c, sf::Color(70, 130, 200), sf::Color(250, 200, 150));
    c.fillEllipse(240, 30, 26, 26, sf::Color(255, 240, 190));
    Hills(c, 105, 18, 0.015, 1.5, sf::Color(90, 140, 110), sf::Color(60, 100, 90));
    const std::vector<int> ground = Hills(c, 135, 12, 0.02, 4.2, sf::Color(110, 180, 70), sf::Color(80, 120, 50));
    const sf::Color cloths[] = {sf::Color(180, 60, 50), sf::Color(60, 90, 170), sf::Color(200, 170, 60)};
    for (int i = 0; i < 3; ++i) {
      const int x = 130 + i * 22;
      Figure(c, x, ground[x], cloths[i], sf::Color(240, 200, 170), i == 1);
    }
  } else if (name == "dungeon_zevo.png") {
    for (int y = 0; y < kH; y += 6) {
      for (int x = -(y / 6 % 2) * 6; x < kW; x += 12) {
        const int v = random.uniformInt(-8, 8);
        c.fillRect(x + 1, y + 1, 11, 5, sf::Color(55 + v, 52 + v, 70 + v));
      }
    }
    c.fillRect(0, 150, kW, 30, sf::Color(35, 30, 40));
    for (int x : {60, 260}) {
      c.fillRect(x - 1, 90, 3, 12, sf::Color(120, 80, 40));
      c.fillEllipse(x - 2, 83, 5, 8, sf::Color(255, 170, 40));
      Glow(c, x, 88, 40, sf::Color(255, 160, 60));
    }
    Figure(c, 160, 150, sf::Color(120, 60, 150), sf::Color(200, 230, 190), false);
  } else if (name == "ore_elemental.png") {
    const std::vector<bool> open = Cave(c, sf::Color(70, 60, 75), sf::Color(20, 25, 45), 2.5);
    for (int i = 0; i < 40; ++i) {
      const int x = random.uniformInt(10, kW - 10);
      int y = kH - 1;
      while (y > 0 && !IsGround(open, x, y)) --y;  // crystals grow on the cave floor
      if (y > 0) Crystal(c, x, y, random.uniformInt(4, 9), Hsv(random.uniformInt(160, 300), 0.6, 1.0));
    }
    // The elemental: a heap of stone with glowing eyes.
    c.fillEllipse(130, 80, 60, 70, sf::Color(110, 95, 100));
    c.fillEllipse(115, 100, 25, 30, sf::Color(95, 80, 90));
    c.fillEllipse(180, 100, 25, 30, sf::Color(95, 80, 90));
    for (int ex : {150, 168}) {
      c.fillRect(ex, 100, 4, 3, sf::Color(120, 255, 220));
      Glow(c, ex + 2, 101, 14, sf::Color(120, 255, 220));
    }
  } else {  // ore_knight.png and anything else
    const std::vector<bool> open = Cave(c, sf::Color(80, 70, 60), sf::Color(30, 28, 40), 7.1);
    for (int i = 0; i < 16; ++i) {
      // Ore glints on the cave floor and in its roof.
      const int x = random.uniformInt(10, kW - 10);
      const int size = random.uniformInt(3, 6);
      if (i % 2 == 0) {
        int y = kH - 1;
        while (y > 0 && !IsGround(open, x, y)) --y;
        if (y > 0) Crystal(c, x, y, size, sf::Color(230, 180, 70));
      } else {
        int y = 0;
        while (y < kH - 1 && !(!IsOpen(open, x, y) && IsOpen(open, x, y + 1))) ++y;
        if (y < kH - 1) Crystal(c, x, y + size, size, sf::Color(230, 180, 70));
      }
    }
    int floor = kH - 1;
    while (floor > 0 && !IsGround(open, kW / 2, floor)) --floor;
    Figure(c, kW / 2, floor, sf::Color(170, 175, 190), sf::Color(150, 155, 170), true);
    Glow(c, kW / 2, floor - 10, 30, sf::Color(255, 220, 150));
  }
  sf::Image image;
  image.create(kW * kScale, kH * kScale);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      sf::Color p = c.get(x, y);
      p.a = 255;
      p = AvoidKeyColour(p);
      for (int j = 0; j < kScale; ++j)
        for (int i = 0; i < kScale; ++i)
          image.setPixel(static_cast<unsigned>(x * kScale + i), static_cast<unsigned>(y * kScale + j), p);
    }
  }
  return image;
}

}  // namespace tq::tools
