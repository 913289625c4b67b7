// The procedural pictures: the cursor set the game cuts, the control hints'
// pictures, the GUI sheet, the noise texture and the loading pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "pictures/pictures.h"

namespace tq::tools {
namespace {

const sf::Color kKey(255, 0, 255, 255);

TEST(Pictures, EveryCursorIsDrawnAtItsHotSpotInsideItsCell) {
  const sf::Image cursors = MakeCursors();
  ASSERT_EQ(cursors.getSize(), sf::Vector2u(112, 48));
  ASSERT_EQ(CursorCells().size(), 13u);
  for (std::size_t i = 0; i < CursorCells().size(); ++i) {
    const CursorCell& cell = CursorCells()[i];
    const unsigned x = static_cast<unsigned>(cell.rect.left + cell.hotSpot.x);
    const unsigned y = static_cast<unsigned>(cell.rect.top + cell.hotSpot.y);
    EXPECT_GE(cursors.getPixel(x, y).a, 128) << "cursor " << i;
  }
  // The dimmed cursor (a usable object out of reach, the player off the
  // ground) is the interaction hand itself, dimmed: the same shape about its
  // own hot spot, every pixel darker and see-through, and no mark of its own
  // (a red ring read as "forbidden").
  const CursorCell& dimmed = CursorCells()[2];
  const CursorCell& hand = CursorCells()[3];
  const sf::Vector2i shift = hand.hotSpot - dimmed.hotSpot;
  int drawn = 0;
  for (int y = 0; y < dimmed.rect.height; ++y) {
    for (int x = 0; x < dimmed.rect.width; ++x) {
      const int hx = x + shift.x;
      const int hy = y + shift.y;
      if (hx < 0 || hy < 0 || hx >= hand.rect.width || hy >= hand.rect.height) continue;
      const sf::Color c = cursors.getPixel(static_cast<unsigned>(dimmed.rect.left + x), static_cast<unsigned>(dimmed.rect.top + y));
      const sf::Color h = cursors.getPixel(static_cast<unsigned>(hand.rect.left + hx), static_cast<unsigned>(hand.rect.top + hy));
      ASSERT_EQ(c.a >= 128, h.a >= 128) << "the shapes differ at " << x << "," << y;
      if (c.a < 128) continue;
      ++drawn;
      EXPECT_LT(c.a, 255) << x << "," << y;
      EXPECT_LE(c.r, h.r) << x << "," << y;
      EXPECT_LE(c.g, h.g) << x << "," << y;
      EXPECT_LE(c.b, h.b) << x << "," << y;
      EXPECT_FALSE(c.r >= 160 && c.g <= 80 && c.b <= 80) << "a red mark at " << x << "," << y;
    }
  }
  EXPECT_GT(drawn, 40);
  // Nothing is drawn in the unused top row of cells.
  for (unsigned y = 0; y < 16; ++y)
    for (unsigned x = 0; x < 112; ++x) ASSERT_EQ(cursors.getPixel(x, y).a, 0);
}

TEST(Pictures, HintPicturesStandInALineOfTextAndDifferFromEachOther) {
  struct Case {
    const char* path;
    unsigned width;
  };
  // One text cell per 8 pixels after a pixel of edge on either side: the
  // bumpers take two cells, everything else one.
  const Case cases[] = {{"png/gui/button_a.png", 10},  {"png/gui/button_b.png", 10},  {"png/gui/button_x.png", 10},
                        {"png/gui/button_y.png", 10},  {"png/gui/button_lb.png", 18}, {"png/gui/button_rb.png", 18},
                        {"png/gui/button_r3.png", 12}, {"png/gui/button_back.png", 12}, {"png/gui/lmb.png", 10},
                        {"png/gui/rmb.png", 10}};
  ASSERT_EQ(HintPictures().size(), std::size(cases));
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const NamedPicture& named = HintPictures()[i];
    ASSERT_EQ(named.path, cases[i].path);
    const sf::Image picture = named.make();
    ASSERT_EQ(picture.getSize(), sf::Vector2u(cases[i].width, 10u)) << named.path;
    EXPECT_EQ(picture.getPixel(0, 0).a, 0) << named.path;  // rounded
    EXPECT_EQ(picture.getPixel(4, 5).a, 255) << named.path;
    for (unsigned y = 0; y < 10; ++y)
      for (unsigned x = 0; x < cases[i].width; ++x) ASSERT_NE(picture.getPixel(x, y), kKey) << named.path;
    const std::string pixels(reinterpret_cast<const char*>(picture.getPixelsPtr()), cases[i].width * 10u * 4u);
    for (const std::string& other : seen) EXPECT_NE(pixels, other) << named.path;
    seen.push_back(pixels);
  }
}

TEST(Pictures, TheNoiseTextureIsFixedAndFreeOfTheKeyColour) {
  const sf::Image a = MakeRandomTexture();
  const sf::Image b = MakeRandomTexture();
  ASSERT_EQ(a.getSize(), sf::Vector2u(256, 256));
  const std::size_t bytes = 256u * 256u * 4u;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.getPixelsPtr()), bytes),
            std::string(reinterpret_cast<const char*>(b.getPixelsPtr()), bytes));
  long sum = 0;
  for (unsigned y = 0; y < 256; ++y) {
    for (unsigned x = 0; x < 256; ++x) {
      ASSERT_NE(a.getPixel(x, y), kKey);
      sum += a.getPixel(x, y).r;
    }
  }
  const double mean = static_cast<double>(sum) / (256.0 * 256.0);
  EXPECT_NEAR(mean, 127.5, 3.0);  // spread over the whole range
}

TEST(Pictures, GuiPiecesAreDrawnInTheirOwnRectangles) {
  const sf::Image gui = MakeGuiSheet();
  ASSERT_EQ(gui.getSize(), sf::Vector2u(512, 512));
  const auto& pieces = GuiPieces();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const sf::IntRect r = pieces[i].rect;
    int drawn = 0;
    for (int y = r.top; y < r.top + r.height; ++y)
      for (int x = r.left; x < r.left + r.width; ++x) drawn += gui.getPixel(x, y).a > 0;
    EXPECT_GT(drawn, 0) << pieces[i].name;
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      EXPECT_FALSE(r.intersects(pieces[j].rect)) << pieces[i].name << " / " << pieces[j].name;
    }
  }
  // The health bar is tinted by the game: its pieces are opaque white.
  EXPECT_EQ(gui.getPixel(257, 117), sf::Color::White);
  // The scroll arrows are cut with their origin at (4, 4): the head covers
  // it; the up arrow's tip is above it and the down arrow's below.
  EXPECT_EQ(gui.getPixel(169 + 4, 158 + 4).a, 255);
  EXPECT_EQ(gui.getPixel(156 + 4, 158 + 4).a, 255);
  EXPECT_GT(gui.getPixel(169 + 4, 158 + 1).a, 0);
  EXPECT_EQ(gui.getPixel(169 + 4, 158 + 7).a, 0);
  EXPECT_GT(gui.getPixel(156 + 4, 158 + 7).a, 0);
  EXPECT_EQ(gui.getPixel(156 + 4, 158 + 1).a, 0);
  // The grid's cursors leave the cell's item visible: clear in the middle,
  // tintable white in the corners.
  EXPECT_EQ(gui.getPixel(154 + 7, 122 + 7).a, 0);
  EXPECT_EQ(gui.getPixel(154 + 1, 122 + 1), sf::Color(245, 245, 245));
  EXPECT_EQ(gui.getPixel(182 + 8, 146 + 8).a, 0);
  EXPECT_EQ(gui.getPixel(182 + 14, 146 + 14), sf::Color(245, 245, 245));
  // The cell frame: a white rim round a faint plate.
  EXPECT_EQ(gui.getPixel(138 + 7, 146 + 0), sf::Color::White);
  EXPECT_EQ(gui.getPixel(138 + 7, 146 + 7), sf::Color(255, 255, 255, 40));
}

// The HUD puts its panels three pixels inside their frames, draws the
// mini-map over the map icons from (3, 2) and turns the needles and hands
// round fixed points: those places are drawn as the HUD expects.
TEST(Pictures, HudFramesAndInstrumentsLeaveTheirPanelsAndPivotsInPlace) {
  const sf::Image gui = MakeGuiSheet();
  auto rect = [](const std::string& name) {
    for (const GuiPiece& piece : GuiPieces())
      if (piece.name == name) return piece.rect;
    ADD_FAILURE() << name;
    return sf::IntRect();
  };
  auto at = [&gui](const sf::IntRect& r, int x, int y) {
    return gui.getPixel(static_cast<unsigned>(r.left + x), static_cast<unsigned>(r.top + y));
  };
  // A frame's plate: the commonest colour inside its rim.
  auto plateOf = [&at](const sf::IntRect& r) {
    std::map<sf::Uint32, int> counts;
    for (int y = 3; y < r.height - 3; ++y)
      for (int x = 3; x < r.width - 3; ++x) ++counts[at(r, x, y).toInteger()];
    return sf::Color(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                       return a.second < b.second;
                     })->first);
  };
  for (const char* frame : {"inventory frame", "toolkit frame", "drop slot frame", "hotbar frame", "crafter frame",
                            "crafter frame large", "container frame", "free play frame", "slotted frame",
                            "slotted frame 2 columns", "slotted frame 3 columns"}) {
    const sf::IntRect r = rect(frame);
    EXPECT_EQ(at(r, 0, 0).a, 0) << frame;                          // a stepped corner
    EXPECT_EQ(at(r, r.width / 2, 0), sf::Color(16, 14, 22)) << frame;  // the ink edge
    // The plate (or a socket on it) reaches the inset on every side, with
    // the rim round it.
    const sf::Color plate = plateOf(r);
    EXPECT_GE(plate.a, 200) << frame;
    for (const auto& [x, y] : {std::pair{3, r.height / 2}, std::pair{r.width - 4, r.height / 2},
                               std::pair{r.width / 2, 3}, std::pair{r.width / 2, r.height - 4}}) {
      EXPECT_GE(at(r, x, y).a, 200) << frame << " " << x << ", " << y;
    }
    EXPECT_NE(at(r, 2, r.height / 2), plate) << frame;
    EXPECT_NE(at(r, r.width / 2, r.height - 3), plate) << frame;
  }
  // Each grid panel's frame holds a socket under every cell, at the grids'
  // pitch from the inset, and the plate shows between them; the hotbar
  // frame's sockets lie where its slots do.
  auto expectSocket = [&](const sf::IntRect& r, int x, int y, sf::Color plate, const std::string& what) {
    const sf::Color floor = at(r, x + kSocketSide / 2, y + kSocketSide / 2);
    EXPECT_LT(floor.r + floor.g + floor.b, plate.r + plate.g + plate.b) << what << ": the floor is darker";
    const sf::Color shadow = at(r, x, y);
    const sf::Color lit = at(r, x + kSocketSide - 1, y + kSocketSide - 1);
    EXPECT_LT(shadow.r + shadow.g + shadow.b, floor.r + floor.g + floor.b) << what << ": the top left edge";
    EXPECT_GT(lit.r + lit.g + lit.b, plate.r + plate.g + plate.b) << what << ": the bottom right edge";
  };
  for (const HudSockets& panel : HudSocketGrids()) {
    const sf::IntRect r = rect(panel.frame);
    EXPECT_LE(kPanelInset + (panel.columns - 1) * kSocketPitch + kSocketSide, r.width - kPanelInset) << panel.frame;
    EXPECT_LE(kPanelInset + (panel.rows - 1) * kSocketPitch + kSocketSide, r.height - kPanelInset) << panel.frame;
    const sf::Color plate = at(r, kPanelInset + kSocketSide, kPanelInset + kSocketSide / 2);  // between sockets
    EXPECT_GE(plate.a, 200) << panel.frame;
    for (int j = 0; j < panel.rows; ++j) {
      for (int i = 0; i < panel.columns; ++i) {
        const int x = kPanelInset + i * kSocketPitch, y = kPanelInset + j * kSocketPitch;
        expectSocket(r, x, y, plate, std::string(panel.frame) + " cell " + std::to_string(i) + ", " + std::to_string(j));
        if (i + 1 < panel.columns) EXPECT_EQ(at(r, x + kSocketSide, y + 5), plate) << panel.frame << " gap " << i;
      }
    }
  }
  for (const sf::Vector2i socket : HotbarFrameSockets()) {
    expectSocket(rect("hotbar frame"), socket.x, socket.y, plateOf(rect("hotbar frame")),
                 "hotbar socket " + std::to_string(socket.x) + ", " + std::to_string(socket.y));
  }
  for (const char* icon : {"map icon", "space map icon"}) {
    const sf::IntRect r = rect(icon);
    for (int y = 2; y < 37; ++y)
      for (int x = 3; x < 33; ++x) ASSERT_GE(at(r, x, y).a, 200) << icon << " " << x << ", " << y;
  }
  for (const char* needle : {"compass needle", "compass needle 2"}) {
    const sf::IntRect r = rect(needle);
    EXPECT_EQ(at(r, 3, 0).a, 255) << needle;   // the tip, up
    EXPECT_EQ(at(r, 3, 13).a, 255) << needle;  // round the pivot (4, 13)
    EXPECT_NE(at(r, 3, 5), at(r, 3, 16)) << needle;  // point and tail differ
  }
  EXPECT_EQ(at(rect("clock hour hand"), 1, 9).a, 255);
  for (int y = 0; y < 13; ++y) EXPECT_EQ(at(rect("clock minute hand"), 0, y).a, 255) << y;
  // The dials are centred where the needles and hands turn.
  EXPECT_EQ(at(rect("compass icon"), 18, 18).a, 255);
  EXPECT_EQ(at(rect("clock icon"), 18, 24).a, 255);
}

TEST(Pictures, RendererCreditsAndMenuPicturesAreDrawnAndFreeOfTheKeyColour) {
  std::vector<NamedPicture> pictures = RendererPictures();
  pictures.insert(pictures.end(), CreditsPictures().begin(), CreditsPictures().end());
  pictures.insert(pictures.end(), MenuPictures().begin(), MenuPictures().end());
  for (const NamedPicture& named : pictures) {
    const sf::Image picture = named.make();
    const sf::Vector2u size = picture.getSize();
    ASSERT_GE(size.x, 16u) << named.path;
    ASSERT_GE(size.y, 16u) << named.path;
    int drawn = 0;
    for (unsigned y = 0; y < size.y; ++y) {
      for (unsigned x = 0; x < size.x; ++x) {
        ASSERT_NE(picture.getPixel(x, y), kKey) << named.path;
        drawn += picture.getPixel(x, y).a > 0;
      }
    }
    EXPECT_GT(drawn, 0) << named.path;
  }
}

TEST(Pictures, TheMenuPanoramaEndsInATransparentRow) {
  // The menu draws the panorama lowered below its base line, and the view
  // repeats the picture's last row below it: an opaque row would cover the
  // whole sky.
  const std::vector<NamedPicture>& pictures = BackdropPictures();
  const auto pan = std::find_if(pictures.begin(), pictures.end(),
                                [](const NamedPicture& p) { return p.path == "png/pan2.png"; });
  ASSERT_NE(pan, pictures.end());
  const sf::Image picture = pan->make();
  const sf::Vector2u size = picture.getSize();
  int drawn = 0;
  for (unsigned x = 0; x < size.x; ++x) {
    EXPECT_EQ(picture.getPixel(x, size.y - 1).a, 0) << x;
    drawn += picture.getPixel(x, size.y - 2).a > 0;
  }
  EXPECT_EQ(drawn, static_cast<int>(size.x));
}

TEST(Pictures, LoadingPicturesAreWideOpaqueAndDistinct) {
  ASSERT_EQ(LoadingPictureNames().size(), 4u);
  std::vector<std::string> seen;
  for (const std::string& name : LoadingPictureNames()) {
    const sf::Image picture = MakeLoadingPicture(name);
    ASSERT_EQ(picture.getSize(), sf::Vector2u(640, 360)) << name;
    for (unsigned y = 0; y < 360; y += 7) {
      for (unsigned x = 0; x < 640; x += 7) {
        ASSERT_EQ(picture.getPixel(x, y).a, 255) << name;
        ASSERT_NE(picture.getPixel(x, y), kKey) << name;
      }
    }
    const std::string pixels(reinterpret_cast<const char*>(picture.getPixelsPtr()), 640u * 360u * 4u);
    for (const std::string& other : seen) EXPECT_NE(pixels, other) << name;
    seen.push_back(pixels);
  }
}

// The moon machine's panel (and every slotted panel): an opaque plate, and
// under each slot a socket that stands out from the plate, on whose pale
// floor the key's dark blue silhouette reads.
TEST(Pictures, SlottedPanelsShowEverySocketOnAnOpaquePlate) {
  const sf::Image gui = MakeGuiSheet();
  const sf::Color silhouette(2, 43, 63);
  auto luma = [](sf::Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
  for (const SlottedSockets& panel : SlottedFrameSockets()) {
    sf::IntRect r;
    for (const GuiPiece& piece : GuiPieces())
      if (piece.name == panel.frame) r = piece.rect;
    ASSERT_GT(r.width, 0) << panel.frame;
    auto at = [&](int x, int y) { return gui.getPixel(unsigned(r.left + x), unsigned(r.top + y)); };
    for (int y = kPanelInset; y < r.height - kPanelInset; ++y)
      for (int x = kPanelInset; x < r.width - kPanelInset; ++x) ASSERT_EQ(at(x, y).a, 255) << panel.frame << " " << x << ", " << y;
    const sf::Color plate = at(kPanelInset + 1, kPanelInset + 1);
    EXPECT_LE(panel.left + (panel.columns - 1) * kSocketPitch + kSocketSide, r.width - kPanelInset) << panel.frame;
    for (int i = 0; i < panel.columns; ++i) {
      const int x = panel.left + i * kSocketPitch;
      const sf::Color floor = at(x + kSocketSide / 2, panel.top + kSocketSide / 2);
      EXPECT_GE(luma(floor) - luma(plate), 40.0) << panel.frame << " socket " << i << " stands out";
      EXPECT_GE(luma(floor) - luma(silhouette), 60.0) << panel.frame << " socket " << i << " under a silhouette";
      EXPECT_LT(luma(at(x, panel.top)), luma(floor)) << panel.frame << " socket " << i << ": its shadowed edge";
    }
  }
}

}  // namespace
}  // namespace tq::tools
