// The page a player reads after dying: why, what it cost, the wound taken
// and, in a game with wounds, how many deaths remain, read back from what
// the page drew, above the respawn choice.

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <memory>
#include <string>
#include <vector>

#include "scene/support/fake_game.h"
#include "scene/support/scene_drawing.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/common/stringtools.h"
#include "tq/component/effectable.h"
#include "tq/component/status.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/controllers/humanoidcontroller.h"

namespace tq::test {
namespace {

constexpr unsigned kWidth = 640;
constexpr unsigned kHeight = 360;

class DeathPage : public SceneDrawingTest {
 protected:
  void SetUp() override {
    setUpDrawing(kWidth, kHeight, false);
    if (HasFatalFailure()) return;
    rope.spriteName = "sprite/item/rope";
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      return id == GetResourceID("item/rope") ? &rope : nullptr;
    });
    scene = std::make_unique<RegionScene>(&game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    scene->mGameMenu->build();
    CSrand(11);
  }
  void TearDown() override {
    scene.reset();
    SetItemInfoLookupForTests(nullptr);
    SceneDrawingTest::TearDown();
  }

  EntityID makePlayer(int wounds) {
    Entity& e = makeEntity("player");
    e.add(Effectable());
    e.add(PlayerControl());
    for (int i = 0; i < wounds; ++i) {
      Status status;
      status.effect.type = StatusEffectType::Wounded;
      status.effect.altName = "sore foot";
      status.statusId = 10 + i;
      e.get<Effectable>().statuses.push_back(status);
    }
    scene->mEventState.mPlayerEntity = e.id;
    scene->mEventState.mAlive = true;
    gCore->combatSystem->mPlayerId = e.id;
    gCore->humanoidController->mPlayerId = e.id;
    return e.id;
  }

  // The page as the respawn choice shows it; what its label placed.
  void drawPage() {
    RenderContext context(&target, "ui layer");
    context.clear(sf::Color::Black);
    if (scene->mGameMenu->isShown()) scene->mGameMenu->draw(context, 1);
    scene->drawCutscene(context, 1);
  }
  // The placed glyphs in reading order, without their shadows and blanks.
  std::string drawnText() const {
    std::string out;
    const gui::RichLabel& label = *scene->mDeathLabel;
    for (const gui::RichLabel::LabelText& t : label.mTexts) {
      if (label.mShadow && t.colour == label.mShadowColour) continue;
      for (const char ch : t.text) {
        if (ch != ' ') out += ch;
      }
    }
    return out;
  }
  bool drewSprite(const std::string& name) const {
    for (const gui::RichLabel::LabelSprite& s : scene->mDeathLabel->mSprites) {
      if (s.sprite.resource == GetResourceID(name)) return true;
    }
    return false;
  }

  FakeGame game;
  ItemInfo rope;
  std::unique_ptr<RegionScene> scene;
};

// Compared as the glyphs read, blanks aside.
bool Has(const std::string& text, std::string part) {
  std::erase(part, ' ');
  return text.find(part) != std::string::npos;
}

TEST_F(DeathPage, EachDeathShowsItsCauseItsLossesItsWoundAndTheDeathsLeft) {
  game.props.seed.addModifier(2);
  scene->mInGameGUI->mTooltipHintMode = false;
  struct Case {
    const char* what;
    int cause;
    bool byCreature;
    int woundsBefore;
    std::vector<std::string> causeWords;  // one of them is the title
    const char* woundIcon;
    const char* deathsLeft;
  };
  const Case cases[] = {
      {"a creature", 1, true, 0, {"by a Goblin!"}, "sprite/gui/e_wounded", "You can die 4 more times before the game ends."},
      {"drowning", 8, false, 3, {"suffocated!", "ran out of air!", "forgot to breathe!"}, "sprite/gui/e_wounded",
       "You can die once more before the game ends."},
      {"a fall", 5, false, 4, {"fell!", "slipped and fell!", "splatted!", "were squished!"}, "sprite/gui/e_death",
       "The next death ends the game!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EntityID goblin = makeEntity("a goblin").id;
    makePlayer(c.woundsBefore);
    scene->mDroppedItems = {{"Rope", true, GetResourceID("item/rope"), 0, false}};
    scene->mDestroyedItems = {{"Plank", false, ResourceID(), 7, true}};
    EvDamageEntity lethal;
    lethal.damageCause = static_cast<DamageCause>(c.cause);
    lethal.damager = c.byCreature ? goblin : InvalidID;
    gCore->healthSystem->mLastPlayerDamage = lethal;
    scene->onPlayerDeath();
    ASSERT_EQ(scene->mCutsceneKind, CK_DEATH);

    // While the death plays out, then over the respawn choice.
    for (const bool respawnPage : {false, true}) {
      SCOPED_TRACE(respawnPage);
      if (respawnPage) scene->mGameMenu->openRespawnLocation();
      drawPage();
      ASSERT_NE(scene->mDeathLabel, nullptr);
      const std::string text = drawnText();
      bool titled = false;
      for (const std::string& words : c.causeWords) titled = titled || Has(text, words);
      EXPECT_TRUE(titled) << text;
      EXPECT_TRUE(Has(text, "Dropped")) << text;
      EXPECT_TRUE(Has(text, "Destroyed")) << text;
      EXPECT_TRUE(drewSprite("sprite/item/rope"));
      bool plank = false;
      for (const gui::RichLabel::LabelSprite& s : scene->mDeathLabel->mSprites) {
        plank = plank || (s.sprite.kind == gui::RichSprite::Kind::Block && s.sprite.block == 7);
      }
      EXPECT_TRUE(plank);
      EXPECT_TRUE(drewSprite(c.woundIcon));
      const std::string wound = TitleCase(scene->mKeptInjuries.back().altName.str());
      EXPECT_TRUE(Has(text, wound)) << text << " / " << wound;
      EXPECT_TRUE(Has(text, c.deathsLeft)) << text;
      if (respawnPage) {
        const gui::Menu* page = scene->mGameMenu->respawnPage();
        ASSERT_NE(page, nullptr);
        // Read above the choice, never under it.
        EXPECT_LE(scene->mDeathLabel->mDrawnBounds.top + scene->mDeathLabel->mDrawnBounds.height, page->mBounds.top);
        EXPECT_GE(scene->mDeathLabel->mDrawnBounds.top, 0);
      }
    }
    scene->mGameMenu->setCurrentMenu(nullptr);
  }
}

TEST_F(DeathPage, WithoutWoundsNoCountAndOtherPagesHideTheText) {
  makePlayer(0);
  gCore->healthSystem->mLastPlayerDamage = EvDamageEntity();
  gCore->healthSystem->mLastPlayerDamage.damageCause = static_cast<DamageCause>(2);
  scene->onPlayerDeath();
  drawPage();
  ASSERT_NE(scene->mDeathLabel, nullptr);
  EXPECT_EQ(scene->mDeathLabel->mMarkup, "You were smooshed!\n=");
  EXPECT_FALSE(Has(drawnText(), "game ends"));

  // The pause menu over a death draws no death text.
  scene->mDeathLabel->mDrawnBounds = sf::IntRect();
  scene->mDeathLabel->mMarkup.clear();
  scene->mGameMenu->setCurrentMenu(scene->mGameMenu->mMainMenu);
  drawPage();
  EXPECT_TRUE(scene->mDeathLabel->mMarkup.empty());
  scene->mGameMenu->setCurrentMenu(nullptr);
}

}  // namespace
}  // namespace tq::test
