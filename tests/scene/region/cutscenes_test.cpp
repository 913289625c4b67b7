// The region scene's cutscenes: what each kind starts with, how it runs on
// real frame time, skipping, how it ends and what it chains to; the story
// tables; the scripted talks with their gifts; region names and emphasis in
// dialogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "tq/system/entity/entity.h"
#include "support/posted_events.h"
#include "scene/support/gamemenu_fixture.h"
#include "scene/support/fake_game.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/renderable.h"
#include "tq/component/item.h"
#include "tq/component/inventory.h"
#include "tq/component/health.h"
#include "tq/controllers/aicontroller.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CutsceneTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    installWorld();
    // Talkers carry a bare AIControl.
    noAi.emplace(gCore->aiController);
    gRenderHost.windowSize = {1280, 720};
    gCore->controllerMode = false;
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    scene = std::make_unique<RegionScene>(&game);
    scene->mGameMenu->build();
  }
  void TearDown() override {
    scene.reset();
    noAi.reset();
    SetSoundHookForTests(nullptr);
    gRenderHost = RenderHost();
    PhysicsWorldTest::TearDown();
  }

  // Frames of real time while the cutscene runs; answers how many ran.
  int runFor(float seconds) {
    int frames = 0;
    for (float t = 0.0f; t < seconds && scene->mInCutscene; t += kFrame, ++frames) scene->updateCutscene(kFrame);
    return frames;
  }
  CutsceneState& cut() { return scene->mCutscene; }
  bool shaking() { return scene->mCameraController.isShaking(); }

  EntityID makeTalker(int talkCount, sf::Vector2<double> at = {300.0, 300.0}) {
    Entity& e = gCore->entitySystem->createEntity();
    e.position = at;
    AIControl ai;
    ai.talkCount = talkCount;
    ai.talkTimer = 1.5f;
    e.add(ai);
    return e.id;
  }
  void startTalk(EntityID talker, int script) {
    scene->mEventState.mStoryPartner = talker;
    scene->mEventState.mStoryVariant = script;
    scene->startStoryDialogue(CK_TALK);
  }
  std::vector<std::string> speechOf(EntityID owner) {
    std::vector<std::string> found;
    for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == owner) found.push_back(popup.text.str());
    }
    return found;
  }

  std::optional<WithoutSystem> noAi;
  FakeGame game;
  std::unique_ptr<RegionScene> scene;
  std::vector<int> sounds;
  std::string page() const { return CurrentPageName(*scene->mGameMenu); }
};

TEST_F(CutsceneTest, EachKindStartsFromAFreshRecordWithItsOwnFields) {
  struct Case {
    int kind;
    bool letterbox, freeze, slowMotion;
    float promptDelay;
  };
  const Case cases[] = {
      {CK_INTRO, false, true, false, 0.5f},        {CK_APPEAR, false, false, false, 0.5f},
      {CK_DEATH, false, false, true, 2.0f},        {CK_ENDING, true, true, false, 0.5f},
      {CK_GAME_OVER, false, false, true, 4.0f},    {CK_MOON_MACHINE, true, true, false, 0.5f},
      {CK_TALK, true, false, false, 0.5f},         {CK_IRIS_OUT, false, false, true, 0.5f},
      {CK_IRIS_IN, false, false, false, 0.5f},
  };
  gCore->camera->setCentre(310.0, 290.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    scene->mEventState.mSlowMotion = false;
    cut().deathText = "left over";
    cut().gameOverText = "left over";
    cut().talkLine = 2;
    gCore->cursorKind = CURSOR_TALK;
    gCore->alternateCursor = true;
    scene->startCutscene(c.kind);
    EXPECT_TRUE(scene->mInCutscene);
    EXPECT_EQ(scene->mCutsceneKind, c.kind);
    EXPECT_EQ(cut().letterbox, c.letterbox);
    EXPECT_EQ(cut().freezeWorld, c.freeze);
    EXPECT_EQ(cut().promptDelay, c.promptDelay);
    EXPECT_EQ(scene->mEventState.mSlowMotion, c.slowMotion);
    if (c.slowMotion) {
      EXPECT_EQ(scene->mEventState.mSlowMotionPhase, 3);  // the fixed 0.15
    }
    EXPECT_TRUE(cut().deathText.empty());
    EXPECT_TRUE(cut().gameOverText.empty());
    EXPECT_EQ(cut().talkLine, 0);
    EXPECT_EQ(gCore->cursorKind, 0);
    EXPECT_FALSE(gCore->alternateCursor);
  }

  scene->startCutscene(CK_DEATH);
  EXPECT_EQ(cut().deathTimer, 8.0f);
  scene->startCutscene(CK_GAME_OVER);
  EXPECT_EQ(cut().gameOverTimer, 1.0f);
  scene->startCutscene(CK_TALK);
  EXPECT_EQ(cut().talkDelay, 0.75f);
  EXPECT_EQ(cut().lineTime, 8.0f);
  scene->startCutscene(CK_APPEAR);
  EXPECT_EQ(cut().appearTime, 1.25f);
  EXPECT_EQ(cut().showPlayerTime, 0.75f);
  scene->startCutscene(CK_IRIS_OUT);
  EXPECT_EQ(cut().irisFrom, 1280.0f);
  EXPECT_EQ(cut().irisTo, 0.0f);
  EXPECT_EQ(cut().irisRadius, 1280.0f);
  for (const auto& v : {cut().irisCentreFrom, cut().irisCentreTo, cut().irisCentre}) {
    EXPECT_EQ(v, sf::Vector2<double>(310.0, 290.0));
  }
  scene->startCutscene(CK_IRIS_IN);
  EXPECT_EQ(cut().irisTime, -0.5f);
  EXPECT_EQ(cut().irisFrom, 0.0f);
  EXPECT_EQ(cut().irisTo, 1280.0f);
  EXPECT_EQ(cut().irisRadius, 0.0f);
}

TEST_F(CutsceneTest, AStartClosesTheGameMenuAndTheInventoryScreenWithItsPanel) {
  // The player holds a stack taken from slot 5 (its slot stays empty).
  Entity& player = gCore->entitySystem->createEntity();
  player.add(Inventory(38, true));
  player.add(Health(20.0f, 0u, true));
  const EntityID playerId = player.id;
  Entity& stack = gCore->entitySystem->createEntity();
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Item);
  item.itemInfoId = GetResourceID("item/plank");
  item.count = 4;
  item.inInventory = true;
  item.owner = playerId;
  stack.add(item);
  ItemSlot& held = GetEntity(playerId).get<Inventory>().getSlot(-1);
  held.item = stack.id;
  held.previousIndex = 5;

  scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
  gui::InGameGUI& gui = *scene->mInGameGUI;
  gui.init(playerId);
  Entity& chest = gCore->entitySystem->createEntity();
  chest.name = "chest";
  chest.add(Inventory(16, false));
  gui.openContainer(chest.id);
  ASSERT_TRUE(gui.mDragging);
  PostedEvents<EvSwapItems>(gui);
  scene->mGameMenu->setCurrentMenu(scene->mGameMenu->mMainMenu);
  scene->startCutscene(CK_TALK);
  EXPECT_EQ(page(), "none");
  EXPECT_FALSE(gui.mInventoryOpen);
  EXPECT_EQ(gui.getExternalEntityId(), InvalidID);
  // The held stack goes back to where it came from.
  const std::vector<EvSwapItems> back = PostedEvents<EvSwapItems>(gui);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].fromEntity, playerId);
  EXPECT_EQ(back[0].toEntity, playerId);
  EXPECT_EQ(back[0].fromIndex, -1);
  EXPECT_EQ(back[0].toIndex, 5);
  EXPECT_EQ(back[0].count, 4u);
}

TEST_F(CutsceneTest, APageEntryThatStartsACutsceneClosesTheMenuOnce) {
  GameMenu& menu = *scene->mGameMenu;
  menu.setCurrentMenu(menu.mMainMenu);
  scene->toggleGameMenu(true);
  sounds.clear();
  // An entry whose action (run in the page's update) irises out.
  gui::Menu& main = *menu.mMainMenu;
  const int entry = main.addButton("Iris", false, [this](gui::Menu*, int) { scene->startCutscene(CK_IRIS_OUT); });
  main.activate(entry, true);
  for (int frame = 0; frame < 30 && menu.isShown(); ++frame) scene->updateScreens(kFrame);
  EXPECT_EQ(page(), "none");
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SFX_MENU_HIDE), 1);
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_TRUE(scene->mInCutscene);
}

TEST_F(CutsceneTest, TheStoryLinesFollowThePlayerCharacter) {
  struct Case {
    int id;
    int pronoun;
    std::size_t intro;
    std::string firstIntro;
    std::size_t ending;
    std::string lastEnding;
  };
  const Case cases[] = {
      {1, 0, 1, "A nuclear boi appears...", 3, "Why here?"},
      {2, 0, 2, "In a strange moonlit world, an immortal lemon is summoned.", 3,
       "A brilliant new moon appears in the sky."},
      {132, 0, 1, "A game developer appears...", 3, "... now what?"},
      {257, 0, 5, "> SYSTEMS CHECK", 3, ">Status: Repaired."},
      {261, 0, 3, "After years of training and prayer,\na warrior is tasked with his first quest.", 2,
       "You place them within the arms of the statue\nand a peaceful atmosphere expands upon the temple."},
      {264, 0, 4, "In a moonlit world a being is summoned.", 3, "A brilliant new moon appears in the sky."},
      {269, 0, 3, "A hunter summoned...", 2, "The task is finished.\nYour purpose fulfilled."},
      {300, 0, 2, "Forgotten memories of a sanguine moon.\nForgotten memories of a life.", 3,
       "But the bloodlust consumes you..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::vector<std::string> intro = IntroLines(c.id, c.pronoun);
    ASSERT_EQ(intro.size(), c.intro);
    EXPECT_EQ(intro.front(), c.firstIntro);
    const std::vector<std::string> ending = EndingLines(c.id);
    ASSERT_EQ(ending.size(), c.ending);
    EXPECT_EQ(ending.back(), c.lastEnding);
  }
  // Any other character is told of by its pronoun class.
  const struct {
    int pronoun;
    const char* subject;
    const char* possessive;
  } words[] = {{0, "He", "His"}, {1, "She", "Her"}, {2, "It", "Its"}, {7, "It", "Its"}};
  for (const auto& w : words) {
    const std::vector<std::string> intro = IntroLines(999, w.pronoun);
    ASSERT_EQ(intro.size(), 3u);
    EXPECT_EQ(intro[1], std::string(w.subject) + " is tasked with a quest:\nTo bring light to a dying planet.");
    EXPECT_EQ(intro[2], std::string(w.possessive) + " journey begins underground...");
  }

  game.props.seed.character = 256;
  scene->startCutscene(CK_INTRO);
  EXPECT_EQ(cut().introLines, IntroLines(256, 0));
  scene->startCutscene(CK_ENDING);
  EXPECT_EQ(cut().endingLines, EndingLines(256));
}

TEST_F(CutsceneTest, TheIntroIsPagedThroughAndOpensWithTheIris) {
  game.props.seed.character = 2;
  scene->startCutscene(CK_INTRO);
  scene->updateCutscene(0.4f);
  EXPECT_FLOAT_EQ(cut().introTime, 0.4f);
  EXPECT_TRUE(scene->advanceStoryText());
  EXPECT_EQ(cut().introLine, 1);
  EXPECT_EQ(cut().introTime, 0.0f);
  EXPECT_EQ(scene->mCutsceneKind, CK_INTRO);
  EXPECT_TRUE(scene->advanceStoryText());  // past the last line
  EXPECT_EQ(sounds, (std::vector<int>{SFX_MENU_CLICK, SFX_MENU_CLICK}));
  EXPECT_TRUE(scene->mInCutscene);
  EXPECT_EQ(scene->mCutsceneKind, CK_IRIS_IN);
  EXPECT_TRUE(cut().introLines.empty());

  // The iris waits half a second, woshes once as it starts to open, then
  // opens to the window's width in 0.75 s and ends a little later.
  sounds.clear();
  runFor(0.45f);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(cut().irisRadius, 0.0f);
  runFor(0.4f);
  EXPECT_EQ(sounds, std::vector<int>{SFX_WOOSH_OUT});
  EXPECT_GT(cut().irisTime, 0.3f);
  EXPECT_NEAR(cut().irisRadius, 1280.0f * cut().irisTime / 0.75f, 0.01f);
  scene->updateCutscene(0.76f - cut().irisTime);
  EXPECT_TRUE(scene->mInCutscene) << "ends only past 1.02 of its time";
  EXPECT_EQ(cut().irisRadius, 1280.0f);
  scene->updateCutscene(0.01f);
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_EQ(sounds, std::vector<int>{SFX_WOOSH_OUT});
}

TEST_F(CutsceneTest, TheIrisOutClosesOnItsWayToTheDoor) {
  gCore->camera->setCentre(300.0, 300.0);
  scene->startCutscene(CK_IRIS_OUT);
  cut().irisCentreTo = {320.0, 310.0};
  runFor(0.375f);
  EXPECT_NEAR(cut().irisRadius, 640.0f, 30.0f);
  EXPECT_NEAR(cut().irisCentre.x, 310.0, 0.5);
  EXPECT_NEAR(cut().irisCentre.y, 305.0, 0.3);
  runFor(1.0f);
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_EQ(cut().irisRadius, 0.0f);
  EXPECT_EQ(cut().irisCentre, sf::Vector2<double>(320.0, 310.0));
}

TEST_F(CutsceneTest, TheMoonMachineShakesFadesToWhiteAndHandsOverToTheEndingWithASave) {
  game.props.seed.character = 1;
  scene->startCutscene(CK_MOON_MACHINE);
  scene->updateCutscene(kFrame);
  EXPECT_TRUE(shaking());
  runFor(4.0f);
  EXPECT_EQ(cut().machinePhase, 1);
  runFor(2.5f);  // half way through phase 1
  EXPECT_NEAR(gCore->renderer->mScreenFade.a, 128, 4);
  EXPECT_EQ(gCore->renderer->mScreenFadeTarget, gCore->renderer->mScreenFade);
  EXPECT_TRUE(shaking());
  runFor(2.6f);
  EXPECT_EQ(cut().machinePhase, 2);
  EXPECT_FALSE(shaking());
  EXPECT_EQ(gCore->renderer->mScreenFade, sf::Color::White);
  EXPECT_EQ(game.savesNow, 0);
  runFor(2.1f);
  EXPECT_EQ(scene->mCutsceneKind, CK_ENDING);
  EXPECT_TRUE(scene->mInCutscene);
  EXPECT_EQ(cut().endingLines, EndingLines(1));
  EXPECT_EQ(game.savesNow, 1);
}

TEST_F(CutsceneTest, TheEndingFadesToBlackOnlyAfterItsLastLineAndThenFinishesTheGame) {
  game.props.seed.character = 1;
  const int finished = gCore->appState.gamesFinished;
  scene->startCutscene(CK_ENDING);
  for (int line = 0; line < 3; ++line) {
    runFor(5.0f);
    EXPECT_TRUE(scene->mInCutscene) << "waits for the player on every line";
    EXPECT_EQ(gCore->renderer->mScreenFade, sf::Color::White);
    EXPECT_TRUE(scene->advanceStoryText());
  }
  runFor(1.5f);
  const sf::Color half = gCore->renderer->mScreenFade;
  EXPECT_NEAR(half.r, 128, 3);
  EXPECT_EQ(half.r, half.g);
  EXPECT_EQ(half.a, 255);
  EXPECT_TRUE(scene->mInCutscene);
  // Through the frame's step: the page after the ending pauses the game.
  for (float t = 0.0f; t < 1.6f && scene->mInCutscene; t += kFrame) scene->updateScreens(kFrame);
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_EQ(gCore->renderer->mScreenFade, sf::Color::Black);
  EXPECT_EQ(page(), "mStatisticsMenu");
  EXPECT_EQ(scene->mGameMenu->mStatisticsSource, QuestMenuSource::GameComplete);
  EXPECT_TRUE(scene->mGamePaused);

  EXPECT_TRUE(game.props.hasEnded);
  EXPECT_EQ(gCore->appState.gamesFinished, finished + 1);
  EXPECT_EQ(gCore->appState.completedWith[1], 1);
  EXPECT_EQ(gCore->appState.achieved[8], 1) << "EARLY_ACCESS_GAME_COMPLETED";
  EXPECT_EQ(gCore->appState.achieved[64], 1) << "COMPLETE_NUCLEAR_OPTION";
  EXPECT_EQ(gCore->appState.achieved[16], 0);
  EXPECT_NE(gCore->appState.characterUnlocks[131], 0);
  EXPECT_NE(gCore->appState.characterUnlocks[132], 0);
}

TEST_F(CutsceneTest, DeathShowsTheRespawnPageAndEndsOnlyOnceItsPromptRanOut) {
  scene->startCutscene(CK_DEATH);
  scene->endCutscene();
  EXPECT_TRUE(scene->mInCutscene) << "not before the menu";
  runFor(1.9f);
  EXPECT_TRUE(shaking()) << "shakes for its first two seconds";
  EXPECT_FALSE(scene->advanceStoryText());  // cuts the wait short
  EXPECT_EQ(cut().deathTimer, 0.0f);
  EXPECT_EQ(page(), "none");
  scene->updateCutscene(kFrame);
  EXPECT_EQ(page(), "mRespawnLocationMenu");
  const gui::Menu* respawnPage = scene->mGameMenu->mRespawnLocationMenu;
  EXPECT_TRUE(cut().deathMenuShown);
  EXPECT_EQ(cut().promptDelay, 0.0f);
  EXPECT_FALSE(shaking());
  runFor(1.0f);
  EXPECT_EQ(scene->mGameMenu->mRespawnLocationMenu, respawnPage) << "shown once";
  EXPECT_TRUE(scene->mEventState.mSlowMotion);
  scene->endCutscene();
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_FALSE(scene->mEventState.mSlowMotion);
}

TEST_F(CutsceneTest, GameOverShowsTheFinalPageAndEndsTheGameWithASave) {
  scene->startCutscene(CK_GAME_OVER);
  runFor(0.5f);
  EXPECT_TRUE(shaking());
  scene->endCutscene();  // too early: only the slow motion goes
  EXPECT_TRUE(scene->mInCutscene);
  EXPECT_FALSE(scene->mEventState.mSlowMotion);
  EXPECT_FALSE(game.props.gameOver);
  runFor(0.6f);
  EXPECT_EQ(page(), "mGameOverMenu");
  EXPECT_FALSE(shaking());
  scene->endCutscene();
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_TRUE(game.props.gameOver);
  EXPECT_EQ(game.savesNow, 1);
  EXPECT_EQ(page(), "mStatisticsMenu");
  EXPECT_EQ(scene->mGameMenu->mStatisticsSource, QuestMenuSource::GameOver);
}

TEST_F(CutsceneTest, TheAppearingPlayerIsShownAfterThreeQuartersOfASecond) {
  Entity& body = gCore->entitySystem->createEntity();
  body.add(Renderable());
  body.get<Renderable>().show = false;
  const EntityID player = body.id;
  scene->mEventState.mPlayerEntity = player;
  scene->mEventState.mAlive = true;
  scene->startCutscene(CK_APPEAR);
  runFor(0.7f);
  EXPECT_TRUE(shaking());
  EXPECT_FALSE(gCore->entitySystem->getEntity(player).get<Renderable>().show);
  runFor(0.1f);
  EXPECT_TRUE(gCore->entitySystem->getEntity(player).get<Renderable>().show);
  runFor(0.5f);
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_FALSE(shaking());
}

TEST_F(CutsceneTest, AnUpdateWithoutACutsceneIsAGameError) {
  EXPECT_THROW(scene->updateCutscene(kFrame), GameError);
}

// ---- talks ----

TEST_F(CutsceneTest, ATalkShowsThreeLinesByTheTalkCountAndCountsItself) {
  struct Case {
    int script;
    int talkCount;
  };
  for (const Case& c : {Case{0, 0}, Case{0, 2}, Case{2, 1}, Case{3, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.script << "/" << c.talkCount);
    const EntityID talker = makeTalker(c.talkCount);
    startTalk(talker, c.script);
    EXPECT_EQ(cut().talker, talker);
    EXPECT_TRUE(cut().scripted);
    EXPECT_EQ(cut().talkScript, c.script);
    std::vector<std::string> shown;
    for (int i = 0; i < 3 * 60 * 10 && scene->mInCutscene; ++i) {
      scene->updateCutscene(kFrame);
      for (const std::string& text : speechOf(talker)) {
        if (shown.empty() || shown.back() != text) shown.push_back(text);
      }
    }
    EXPECT_FALSE(scene->mInCutscene);
    ASSERT_EQ(shown.size(), 3u);
    for (int line = 0; line < 3; ++line) {
      const std::string& raw = TalkScriptLines(c.script)[static_cast<std::size_t>(c.talkCount * 3 + line)];
      EXPECT_EQ(shown[static_cast<std::size_t>(line)], ApplyEmphasis(ResolveRegionNames(raw)));
    }
    EXPECT_TRUE(speechOf(talker).empty()) << "the last line is taken down";
    const AIControl& ai = gCore->entitySystem->getEntity(talker).get<AIControl>();
    EXPECT_EQ(ai.talkCount, c.talkCount + 1);
    EXPECT_EQ(ai.talkTimer, 0.0f);
    PostedEvents<EvSpawnItemOther>(*scene);
  }
}

TEST_F(CutsceneTest, EachLineWaitsEightSecondsAndSkippingDropsThePauseBetweenLines) {
  const EntityID talker = makeTalker(0);
  startTalk(talker, 2);
  runFor(0.74f);
  EXPECT_FALSE(cut().lineShown);
  EXPECT_FALSE(scene->advanceStoryText()) << "a press before the line only ends the delay";
  scene->updateCutscene(kFrame);
  EXPECT_TRUE(cut().lineShown);
  runFor(7.9f);
  EXPECT_EQ(cut().talkLine, 0);
  while (cut().talkLine == 0) scene->updateCutscene(kFrame);
  EXPECT_FALSE(cut().lineShown);
  EXPECT_FLOAT_EQ(cut().talkDelay, 0.15f);
  runFor(0.2f);
  ASSERT_TRUE(cut().lineShown);

  EXPECT_FALSE(scene->advanceStoryText());
  EXPECT_TRUE(cut().skipDelays);
  scene->updateCutscene(kFrame);
  EXPECT_EQ(cut().talkLine, 2);
  EXPECT_EQ(cut().talkDelay, 0.0f);
  scene->updateCutscene(kFrame);
  EXPECT_TRUE(cut().lineShown) << "the next line follows at once";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SFX_MENU_CLICK), 2);
}

TEST_F(CutsceneTest, GiftsAreThrownWithTheirLineAndDrawsInOrder) {
  struct Case {
    int script;
    int talkCount;
    int line;  // the line of the talk that throws
    std::vector<std::string> items;
    bool beforeSpeech;  // nothing else draws between the line's start and the gift
  };
  const Case cases[] = {
      {0, 2, 2,
       {"item/wire", "item/bone", "item/salt", "item/coal", "item/iron_ingot", "item/sharpstone", "item/coin",
        "item/sugar"},
       false},
      {1, 0, 0, {"item/fruit_green", "item/fruit_yellow", "item/fruit_purple", "item/fruit_red"}, false},
      {2, 0, 2, {"item/weed"}, false},
      {2, 2, 2, {"item/smorkin_pipe"}, false},
      {3, 0, 1, {"item/silver_sword", "item/heavy_sword"}, true},
      {0, 0, -1, {}, false},
      {1, 1, -1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.script << "/" << c.talkCount);
    const sf::Vector2<double> at{300.0, 280.0};
    const EntityID talker = makeTalker(c.talkCount, at);
    startTalk(talker, c.script);
    PostedEvents<EvSpawnItemOther>(*scene);
    for (int line = 0; line < 3; ++line) {
      CSrand(77u + static_cast<unsigned>(line));
      while (!cut().lineShown) scene->updateCutscene(kFrame);
      const std::vector<EvSpawnItemOther> thrown = PostedEvents<EvSpawnItemOther>(*scene);
      if (line != c.line) {
        EXPECT_TRUE(thrown.empty()) << line;
      } else {
        ASSERT_EQ(thrown.size(), 1u) << line;
        const EvSpawnItemOther& gift = thrown[0];
        EXPECT_EQ(gift.count, 1u);
        std::vector<ResourceID> ids;
        for (const std::string& name : c.items) ids.push_back(GetResourceID(name));
        EXPECT_NE(std::find(ids.begin(), ids.end(), gift.itemInfoID), ids.end());
        EXPECT_GE(gift.x, at.x - 0.3);
        EXPECT_LE(gift.x, at.x + 0.3);
        EXPECT_GE(gift.y, at.y + 3.0);
        EXPECT_LE(gift.y, at.y + 3.5);
        EXPECT_GE(std::abs(gift.vx), 7.0f);
        EXPECT_LE(std::abs(gift.vx), 10.0f);
        EXPECT_GE(gift.vy, 8.0f);
        EXPECT_LE(gift.vy, 15.0f);
        if (c.beforeSpeech) {
          // The pick (none for one item), the side, then r3, r4, r1, r2.
          CSrand(77u + static_cast<unsigned>(line));
          const std::size_t pick = static_cast<std::size_t>(CRand()) % c.items.size();
          const double side = CRand() % 2 == 0 ? -1.0 : 1.0;
          const double r3 = RandUnit(), r4 = RandUnit(), r1 = RandUnit(), r2 = RandUnit();
          EXPECT_EQ(gift.itemInfoID, ids[pick]);
          EXPECT_DOUBLE_EQ(gift.x, at.x + (r1 * 0.6 - 0.3));
          EXPECT_DOUBLE_EQ(gift.y, at.y + (3.0 + r2 * 0.5));
          EXPECT_FLOAT_EQ(gift.vx, static_cast<float>(side * (7.0 + r3 * 3.0)));
          EXPECT_FLOAT_EQ(gift.vy, static_cast<float>(8.0 + r4 * 7.0));
        }
      }
      while (cut().lineShown && scene->mInCutscene) scene->updateCutscene(kFrame);
    }
    EXPECT_FALSE(scene->mInCutscene);
  }
}

TEST_F(CutsceneTest, ATalkerWithoutAnAiSaysNothingButTheTalkStillEnds) {
  Entity& mute = gCore->entitySystem->createEntity();
  const EntityID talker = mute.id;
  startTalk(talker, 1);
  const int frames = runFor(60.0f);
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_NEAR(frames * kFrame, 0.75f + 8.0f + 0.15f + 8.0f + 0.15f + 8.0f, 0.1f);
  EXPECT_TRUE(PostedEvents<EvSpawnItemOther>(*scene).empty());
  startTalk(InvalidID, 0);
  runFor(60.0f);
  EXPECT_FALSE(scene->mInCutscene);
}

// ---- dialogue filters ----

TEST_F(CutsceneTest, RegionNamesComeFromTheLastRegionOfTheirType) {
  EXPECT_EQ(ResolveRegionNames("[Forest] [Mountain] [Cathedral] [Forest]"),
            "the forest the mountain the cathedral the forest");
  game.addRegion(RegionType::ForestNew, 1u, "Elmwood");
  game.addRegion(RegionType::Mountain, 2u, "Crag");
  game.addRegion(RegionType::ForestNew, 3u, "Fernholt");
  game.addRegion(RegionType::SubPyreCathedral, 4u, "Ash Nave");
  EXPECT_EQ(ResolveRegionNames("in [Forest], below [Forest]; [Mountain], [Cathedral]."),
            "in *Fernholt*, below *Fernholt*; *Crag*, *Ash Nave*.");
  EXPECT_EQ(ApplyEmphasis(ResolveRegionNames("It was in [Forest].")),
            gui::RichString().appendText("It was in ").appendEmphasis("Fernholt").appendText(".").toMarkup());
}

TEST_F(CutsceneTest, EmphasisAlternatesAtEveryStarAndDropsEmptyPlainPieces) {
  const struct {
    const char* text;
    gui::RichString rich;
  } cases[] = {
      {"plain", gui::RichString().appendText("plain")},
      {"I am *Solomon*.", gui::RichString().appendText("I am ").appendEmphasis("Solomon").appendText(".")},
      {"*Plod* don't", gui::RichString().appendEmphasis("Plod").appendText(" don't")},
      {"a**b", gui::RichString().appendText("a").appendEmphasis("").appendText("b")},
      {"*", gui::RichString().appendEmphasis("")},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyEmphasis(c.text), c.rich.toMarkup()) << c.text;
}

}  // namespace
}  // namespace tq::test
