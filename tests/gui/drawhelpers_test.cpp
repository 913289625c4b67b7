#include "tq/gui/drawhelpers.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

using tq::gui::BuildPanel;
using tq::gui::BuildPanelOutline;

// A quad as (left, top, right, bottom) and its colour.
struct Quad {
  float l, t, r, b;
  sf::Color colour;
};

std::vector<Quad> Quads(const sf::VertexArray& array) {
  EXPECT_EQ(array.getPrimitiveType(), sf::Quads);
  EXPECT_EQ(array.getVertexCount() % 4, 0u);
  std::vector<Quad> out;
  for (std::size_t i = 0; i + 3 < array.getVertexCount(); i += 4) {
    const sf::Vector2f a = array[i].position;
    const sf::Vector2f c = array[i + 2].position;
    out.push_back({a.x, a.y, c.x, c.y, array[i].color});
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(array[i + k].color, array[i].color);
  }
  return out;
}

void ExpectQuad(const Quad& q, float l, float t, float r, float b, const char* what) {
  EXPECT_EQ(q.l, l) << what;
  EXPECT_EQ(q.t, t) << what;
  EXPECT_EQ(q.r, r) << what;
  EXPECT_EQ(q.b, b) << what;
}

const sf::FloatRect kRect(100, 200, 50, 30);
const sf::Color kBlue(10, 20, 250, 200);

TEST(PanelTest, FourSteppedCornersWithoutShadow) {
  const auto q = Quads(BuildPanel(kRect, 2, kBlue, 15));
  ASSERT_EQ(q.size(), 5u);
  ExpectQuad(q[0], 100, 204, 102, 226, "outer left");
  ExpectQuad(q[1], 102, 202, 104, 228, "inner left");
  ExpectQuad(q[2], 104, 200, 146, 230, "centre");
  ExpectQuad(q[3], 148, 204, 150, 226, "outer right");
  ExpectQuad(q[4], 146, 202, 148, 228, "inner right");
  for (const Quad& quad : q) EXPECT_EQ(quad.colour, kBlue);
}

TEST(PanelTest, SquareBottomCastsAShadow) {
  const auto q = Quads(BuildPanel(kRect, 2, kBlue, 13));
  ASSERT_EQ(q.size(), 7u);
  ExpectQuad(q[0], 100, 204, 102, 230, "outer left reaches the bottom");
  ExpectQuad(q[1], 102, 202, 104, 230, "inner left reaches the bottom");
  ExpectQuad(q[3], 148, 204, 150, 230, "outer right");
  ExpectQuad(q[5], 100, 230, 150, 234, "dark shadow");
  EXPECT_EQ(q[5].colour, sf::Color(0, 0, 0, 64));
  ExpectQuad(q[6], 100, 234, 150, 236, "light shadow");
  EXPECT_EQ(q[6].colour, sf::Color(255, 255, 255, 32));
}

TEST(PanelTest, CornersStepOnlyWhereEdgeAndSideAreSet) {
  // Top, bottom and left: the left columns step at both ends, the right ones are square.
  auto q = Quads(BuildPanel(kRect, 2, kBlue, 7));
  ASSERT_EQ(q.size(), 5u);
  ExpectQuad(q[0], 100, 204, 102, 226, "outer left");
  ExpectQuad(q[3], 148, 200, 150, 230, "outer right");
  ExpectQuad(q[4], 146, 200, 148, 230, "inner right");

  // No flags: a plain rectangle of five quads with the shadow under it.
  q = Quads(BuildPanel(kRect, 2, kBlue, 0));
  ASSERT_EQ(q.size(), 7u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(q[i].t, 200);
    EXPECT_EQ(q[i].b, 230);
  }
}

TEST(PanelTest, OutlineTracesTheSteppedEdgeWithALighterTop) {
  const auto q = Quads(BuildPanelOutline(kRect, 2, sf::Color(254, 100, 100, 90)));
  ASSERT_EQ(q.size(), 8u);
  const sf::Color plain(254, 100, 100, 90);
  const sf::Color lit(255, 103, 103, 90);
  ExpectQuad(q[0], 100, 204, 102, 226, "left");
  ExpectQuad(q[1], 148, 204, 150, 226, "right");
  ExpectQuad(q[2], 104, 200, 146, 202, "top");
  ExpectQuad(q[3], 104, 228, 146, 230, "bottom");
  ExpectQuad(q[4], 102, 202, 104, 204, "top-left step");
  ExpectQuad(q[5], 146, 202, 148, 204, "top-right step");
  ExpectQuad(q[6], 102, 226, 104, 228, "bottom-left step");
  ExpectQuad(q[7], 146, 226, 148, 228, "bottom-right step");
  const sf::Color expected[] = {plain, plain, lit, plain, lit, lit, plain, plain};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(q[i].colour, expected[i]) << i;
}

}  // namespace
