#include "tq/renderer/textcreation.h"

#include <gtest/gtest.h>

#include "gui/support/gui_core.h"

namespace {

TEST(TextCreation, ScaleSnapsToQuartersHalvesAndWholeNumbers) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{0.01f, 0.25f}, {0.374f, 0.25f}, {0.375f, 0.5f}, {0.66f, 0.5f}, {1.0f, 1.0f},
                        {1.25f, 1.5f},  {2.6f, 2.5f},    {3.7f, 3.5f},   {4.25f, 4.0f}, {5.6f, 6.0f}};
  for (const Case& c : cases) EXPECT_EQ(tq::SnapTextScale(c.in), c.out) << c.in;
}

class TextCreationTest : public tq::test::GuiCoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    // Kinds are kept in the order 0, 3, 1, 2, 4.
    core.textStyles[0] = {nullptr, 8, 1.0f, 0.0f, false, false, true};
    core.textStyles[1] = {nullptr, 12, 1.0f, 0.0f, false, false, true};   // font id 3
    core.textStyles[3] = {nullptr, 10, 1.0f, 0.0f, false, false, true};   // font id 2
    core.textStyles[4] = {nullptr, 32, 0.33f, -0.25f, true, false, false};  // font id 4
  }
};

TEST_F(TextCreationTest, WholeScaleFontsFoldTheScaleIntoTheCharacterSize) {
  tq::TextRecord made = tq::CreateText("Hello", 0, 2.0f, false);
  EXPECT_EQ(made.text.getCharacterSize(), 16u);
  EXPECT_EQ(made.text.getScale(), sf::Vector2f(1, 1));
  EXPECT_FLOAT_EQ(made.sizeFactor, 2.0f);
  EXPECT_EQ(made.text.getString(), "Hello");

  made = tq::CreateText("Hello", 0, 2.4f, false);  // k = 2, s = 1.2
  EXPECT_EQ(made.text.getCharacterSize(), 16u);
  EXPECT_EQ(made.text.getScale(), sf::Vector2f(1, 1));
  EXPECT_FLOAT_EQ(made.sizeFactor, 2.0f);

  // A size whose scaled value rounds to 0 still uses the base size once.
  made = tq::CreateText("x", 0, 0.01f, false);
  EXPECT_EQ(made.text.getCharacterSize(), 8u);
  EXPECT_EQ(made.text.getScale(), sf::Vector2f(0.25f, 0.25f));
}

TEST_F(TextCreationTest, OtherFontsKeepTheirBaseSizeAndIdsPickTheirRecords) {
  const tq::TextRecord clean = tq::CreateText("Hello", 4, 2.0f, false);
  EXPECT_EQ(clean.text.getCharacterSize(), 32u);
  EXPECT_EQ(clean.text.getScale(), sf::Vector2f(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(clean.sizeFactor, 0.5f * 2.0f / 0.66f);

  EXPECT_EQ(tq::CreateText("a", 2, 1.0f, false).text.getCharacterSize(), 10u);
  EXPECT_EQ(tq::CreateText("a", 7, 1.0f, false).text.getCharacterSize(), 8u);  // the default record

  const tq::TextRecord wide = tq::CreateText("ab", 0, 1.0f, true);
  EXPECT_FLOAT_EQ(wide.text.getLetterSpacing(), 2.0f);
  EXPECT_EQ(tq::CreateText(L"ab", 1.0f).text.getCharacterSize(), 12u);  // the wide form uses font 3
}

}  // namespace
