// Status effects as the HUD shows them (icons, badge numbers, sentences),
// the status bar built from the player's effects, and the region title card.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/status.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

using gui::ItemGrid;
using T = StatusEffectType;

std::string StatusIconName(T type, double strength, const std::string& name = "", EntityID source = InvalidID) {
  return GetResourceName(gui::StatusEffectIcon(type, name, source, strength));
}

TEST(StatusEffectPresentation, IconsByTypeNameSourceAndSign) {
  struct Case {
    T type;
    double strength;
    const char* name;
    unsigned source;
    const char* icon;
  };
  const Case cases[] = {
      {T::Recovering, 1, "", 0, "sprite/gui/e_injured"},
      {T::Heal, 12, "", 0, "sprite/gui/e_heal"},
      {T::Damage, 3, "", 66, "sprite/gui/e_exposure"},
      {T::Damage, 3, "", 0, "sprite/gui/e_bleed"},  // item tooltips give no source
      {T::Damage, 3, "", 65, "sprite/gui/e_bleed"},
      {T::Poison, 1, "", 0, "sprite/gui/e_poison"},
      {T::Illuminate, 1, "moonlight", 0, "sprite/gui/e_moonlight"},
      {T::Illuminate, 1, "Moonlight", 0, "sprite/gui/e_torch"},
      {T::MoveSpeed, 0.4, "", 0, "sprite/gui/e_fast"},
      {T::MoveSpeed, -0.4, "", 0, "sprite/gui/e_slow"},
      {T::MoveSpeed, 0, "", 0, "sprite/gui/e_slow"},
      {T::JumpHeight, 0.2, "", 0, "sprite/gui/e_jump_higher"},
      {T::JumpHeight, -0.2, "", 0, "sprite/gui/e_jump_lower"},
      {T::FallSpeed, 0, "", 0, "sprite/gui/e_float"},
      {T::Haggle, 1, "acting", 0, "sprite/gui/e_acting"},
      {T::Haggle, 1, "", 0, "sprite/gui/e_unknown"},
      {T::Armoured, 5, "", 0, "sprite/gui/e_armour_1"},
      {T::Wounded, 1, "", 0, "sprite/gui/e_wounded"},
      {T::CriticallyWounded, 1, "", 0, "sprite/gui/e_death"},
      {T::RenderEffect, 1, "", 0, "sprite/gui/e_render_effect"},
      {T::Poisonous, 1, "", 0, "sprite/gui/e_radioactive"},
      {T::Hellfire, 1, "", 0, "sprite/gui/e_ignited"},
      {T::Polymorph, 1, "", 0, "sprite/gui/e_confused"},
      {T::OreSight, 1, "", 0, "sprite/gui/e_treasure_sight"},
      {T::Cure, 1, "", 0, "sprite/gui/e_unknown"},
      {static_cast<T>(200), 1, "", 0, "sprite/gui/e_unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusIconName(c.type, c.strength, c.name, EntityID(c.source)), c.icon)
        << static_cast<int>(c.type) << " " << c.strength << " '" << c.name << "'";
  }
}

TEST(StatusEffectPresentation, BadgeNumbers) {
  struct Case {
    T type;
    double strength;
    int number;
  };
  const Case cases[] = {
      {T::Heal, 12, 2},         {T::Heal, 12.5, 3},      {T::Heal, -12.5, -3},   {T::Poison, 7, -1},
      {T::Wounded, 3, -1},      {T::Polymorph, 1, -1},   {T::ModifyMining, 2, 1}, {T::ModifyMining, -2, -1},
      {T::FallSpeed, 0, 0},     {T::Illuminate, 9, 1},   {T::Butterflies, 4, 1}, {T::MoveSpeed, 0.4, 2},
      {T::MoveSpeed, -0.4, -2}, {T::JumpHeight, 0.5, 3}, {T::Armoured, 2.5, 3}, {T::Recovering, 2.4, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::StatusEffectCount(c.type, c.strength), c.number)
        << static_cast<int>(c.type) << " " << c.strength;
  }
}

TEST(StatusEffectPresentation, SentencesInTheirFormAndColour) {
  struct Case {
    T type;
    double strength;
    bool shortForm;
    const char* markup;
  };
  const Case cases[] = {
      {T::Heal, 5, true, "^0Restores health.^0"},
      {T::MoveSpeed, -0.4, true, "^2Decreases speed.^0"},
      {T::MoveSpeed, -0.4, false, "^2Decreases movement speed.^0"},
      {T::MoveSpeed, 0.4, true, "^0Increases speed.^0"},
      {T::Poison, 1, true, "^2Damages health.^0"},
      {T::Poison, 1, false, "^2Take poison damage.^0"},
      {T::FallSpeed, 0, true, "^0Slows descent.^0"},
      {T::FallSpeed, -1, false, "^2Speeds descent.^0"},
      {T::Illuminate, -1, true, "^0Darkens.^0"},
      {T::Confused, 1, false, "Has no effect."},
      {T::Confused, 1, true, ""},
      {T::SpawnMob, 1, false, "Has no effect."},
      {T::Recovering, 1, false, ""},
      {T::Cure, 1, true, ""},
      {T::Wounded, 1, false,
       "^2Permanent loss of health.^0\n=@{sprite/gui/d_hint:icon}@} { ^5Acquire too many wounds and you'll die.^0\n"},
      {T::CriticallyWounded, 1, false,
       "^2Permanent loss of health.^0\n=@{sprite/gui/d_hint:icon}@} { ^5The next wound will be fatal.^0\n"},
      {T::Wounded, 1, true, "^2Reduces health.^0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::StatusEffectDescription(c.type, c.strength, c.shortForm), c.markup)
        << static_cast<int>(c.type) << " " << c.strength << (c.shortForm ? " short" : " long");
  }
}

TEST(StatusEffectPresentation, IconMarkupShowsTheNumberOrABlankBadge) {
  struct Case {
    T type;
    double strength;
    const char* name;
    const char* markup;
  };
  const Case cases[] = {
      {T::Heal, 12, "", "@<*6@{sprite/gui/e_heal:icon}@}2{ @> "},
      {T::Heal, 5, "", "@<*6@{sprite/gui/e_heal:icon}@} { @> "},        // 1: blank
      {T::Poison, 1, "", "@<*6@{sprite/gui/e_poison:icon}@} { @> "},    // -1: blank
      {T::MoveSpeed, -0.4, "", "@<*6@{sprite/gui/e_slow:icon}@}2{ @> "},  // the size of -2
      {T::Illuminate, 1, "moonlight", "@<*6@{sprite/gui/e_moonlight:icon}@} { @> "},
      {T::Damage, 1, "", "@<*6@{sprite/gui/e_bleed:icon}@} { @> "},
  };
  for (const Case& c : cases) {
    gui::RichString text;
    gui::StatusEffectIconMarkup(text, c.type, c.strength, c.name);
    EXPECT_EQ(text.toMarkup(), c.markup) << static_cast<int>(c.type) << " " << c.strength;
  }
}

TEST(StatusEffectPresentation, SplitStringKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    V pieces;
  };
  const Case cases[] = {
      {"a b c", V{"a", "b", "c"}}, {"", V{""}},           {"whole", V{"whole"}},
      {" a  b ", V{"", "a", "", "b", ""}}, {" ", V{"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(gui::SplitString(c.text, ' '), c.pieces) << "'" << c.text << "'";
  EXPECT_EQ(gui::SplitString("x\ny\n", '\n'), (V{"x", "y", ""}));
}

// ---- the status bar and the title card ----

class StatusBarTest : public InGameGuiTest {
 protected:
  void TearDown() override {
    if (gCore != nullptr && gCore->guiSettings != nullptr) gCore->guiSettings->zoom = savedZoom;
    InGameGuiTest::TearDown();
  }
  Status& addStatus(T type, double strength, bool applied = true) {
    Status status;
    status.effect.type = type;
    status.effect.value = strength;
    status.effect.visible = true;
    status.effect.durationType = EffectDuration::Temporary;
    status.applied = applied;
    auto& list = GetEntity(player).get<Effectable>().statuses;
    list.push_back(status);
    return list.back();
  }
  const ItemGrid::Cell& cell(int i, int j) const {
    return gui->mStatusBar->mCells[static_cast<std::size_t>(i + j * gui->mStatusBar->mColumns)];
  }
  // Sets the zoom that makes the widget scale the given value.
  void widgetScale(float scale) {
    gCore->guiSettings->zoom = scale / gui::ComputeGuiScale(gui::GetGuiWindowSize(), 1.0f);
    ASSERT_FLOAT_EQ(gCore->guiSettings->getScale(), scale);
  }

  float savedZoom = gCore != nullptr && gCore->guiSettings != nullptr ? gCore->guiSettings->zoom : 1.0f;
};

TEST_F(StatusBarTest, ShownEffectsFillTheBarRowByRowAndHiddenOnesTakeNoCell) {
  for (int k = 0; k < 10; ++k) {
    addStatus(T::Heal, 12);
    if (k == 3) addStatus(T::Damage, 1).effect.durationType = EffectDuration::OneShot;
    if (k == 5) addStatus(T::Butterflies, 1).effect.visible = false;
  }
  gui->refreshStatusBar();
  EXPECT_EQ(gui->mStatusEffectCount, 10);
  for (int n = 0; n < 64; ++n) {
    const int i = n % 8;
    const int j = n / 8;
    EXPECT_EQ(cell(i, j).empty, n >= 10) << n;
    EXPECT_FALSE(cell(i, j).shadow) << n;
    EXPECT_EQ(cell(i, j).cursorColour, sf::Color::Transparent) << n;
  }
  EXPECT_EQ(cell(1, 1).count, 2);

  // The next refresh follows the list exactly.
  GetEntity(player).get<Effectable>().statuses.clear();
  addStatus(T::Poison, 1);
  gui->refreshStatusBar();
  EXPECT_EQ(gui->mStatusEffectCount, 1);
  EXPECT_FALSE(cell(0, 0).empty);
  EXPECT_TRUE(cell(1, 0).empty);
  EXPECT_TRUE(cell(1, 1).empty);
}

TEST_F(StatusBarTest, OnlyPositiveNumbersGoOnTheCells) {
  addStatus(T::MoveSpeed, 0.4);
  addStatus(T::MoveSpeed, -0.4);
  addStatus(T::Poison, 1);
  gui->refreshStatusBar();
  EXPECT_EQ(cell(0, 0).count, 2);
  EXPECT_EQ(cell(1, 0).count, 1);  // -2: no count
  EXPECT_EQ(cell(2, 0).count, 1);
}

TEST_F(StatusBarTest, AnEffectNotYetAppliedFlashesItsCellBlack) {
  addStatus(T::Heal, 5, true);
  Status& fresh = addStatus(T::Protection, 1, false);
  gui->refreshStatusBar();
  EXPECT_FALSE(cell(0, 0).flashing);
  EXPECT_TRUE(cell(1, 0).flashing);
  EXPECT_EQ(cell(1, 0).flashColour, sf::Color::Black);

  fresh.applied = true;
  gui->mStatusBar->mCells[1].flashing = false;  // the flash has run
  gui->refreshStatusBar();
  EXPECT_FALSE(cell(1, 0).flashing);
}

TEST_F(StatusBarTest, LongTitlesWrapAtWordsAndShortOnesStayWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Frozen Caverns of the North Sea", {"Frozen Caverns of the ", "North Sea"}},
      {"  Twenty four letters   ", {"  Twenty four letters   "}},
      {"Gloomwood", {"Gloomwood"}},
      {"Unpronounceablecavernousness Deep", {"Unpronounceablecavernousness ", "Deep"}},  // no empty first line
  };
  for (const Case& c : cases) {
    gui->setRegionTitle(c.name, false, 0);
    EXPECT_EQ(gui->mRegionName, c.name);
    ASSERT_EQ(gui->mRegionTitleLines.size(), c.lines.size()) << c.name;
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      gui::RichString expected;
      expected.appendText(c.lines[k], 0);
      EXPECT_EQ(gui->mRegionTitleLines[k].mMarkup, expected.toMarkup()) << c.name << " line " << k;
    }
  }
}

TEST_F(StatusBarTest, TheTitleCardIsPaleGreenForTheGoalAndNamesTheMoon) {
  gui->setRegionTitle("Sunken Temple", true, 13);
  ASSERT_EQ(gui->mRegionTitleLines.size(), 1u);
  const gui::RichLabel& label = gui->mRegionTitleLines[0];
  EXPECT_EQ(label.mMarkup, "^1Sunken Temple^0");
  EXPECT_EQ(label.mBackgroundColour, gui::ColourSlate192);
  EXPECT_EQ(label.mSpacing, 2.0f);
  EXPECT_FALSE(label.mOutline);
  EXPECT_EQ(label.mFont, 1);
  EXPECT_TRUE(label.mDirty);
  EXPECT_EQ(gui->mMoonName, "Sanguine Moon");

  gui->setRegionTitle("Sunken Temple", false, 7);
  EXPECT_EQ(gui->mRegionTitleLines[0].mMarkup, "^0Sunken Temple^0");
  EXPECT_EQ(gui->mMoonName, "");
  gui->setRegionTitle("Sunken Temple", false, 18);
  EXPECT_EQ(gui->mMoonName, "Fire Moon");
}

TEST_F(StatusBarTest, TitleLabelsTakeTheWidgetScaleLessOneAndAHalfAtLeastTwo) {
  ASSERT_NE(gCore->guiSettings, nullptr);
  for (const auto& [scale, expected] : {std::pair{1.5f, 2.0f}, std::pair{3.5f, 2.0f}, std::pair{5.0f, 3.5f}}) {
    widgetScale(scale);
    gui->setRegionTitle("Frozen Caverns of the North Sea", false, 0);
    for (const gui::RichLabel& label : gui->mRegionTitleLines) EXPECT_FLOAT_EQ(label.mScale, expected) << scale;
  }
}

}  // namespace
}  // namespace tq::test
