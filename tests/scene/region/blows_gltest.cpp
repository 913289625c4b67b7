// The blows a player takes in a fight at a few frames a second, drawn as the
// program draws them (the frame loop's longest step, 0.2 s, every frame drawn
// into a 1280 x 720 window at Lowest): each blow but the killing one shows on
// the health bar's fill and with its flash, each shows its number (or, now
// and then, a pain line) over the body, and a wild man's blow from behind
// the player's back asks for the hit's sound at the body. Before, the bar
// showed each blow only a frame after the next one had landed, so a player
// struck in consecutive frames died under a bar two blows behind.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scene/support/test_game.h"
#include "scene/support/whole_frame.h"
#include "scene/support/window_core.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/random/crandom.h"
#include "tq/component/aicontrol.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kBlowsW = 1280;
constexpr unsigned kBlowsH = 720;
// The longest step the frame loop gives the scene, whatever the frame rate.
constexpr float kSlowFrame = 0.2f;

class BlowsAtAFewFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (desktop.width < kBlowsW || desktop.height < kBlowsH) GTEST_SKIP() << "needs a 1280 x 720 screen";
    ASSERT_NO_FATAL_FAILURE(test::StartWindowCoreOverPackage(runtime, folder.path(), kBlowsW, kBlowsH, "legacy"));
    gCore->settings->set("debug_disable_spawn", true);
    CSrand(23);
    game = std::make_unique<test::TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    game->props.worldTime = 30000.0;  // noon
    std::string whyNot;
    ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
    for (int i = 0; i < 900 && scene().mInCutscene; ++i) game->frame(1.0f / 60.0f);
    ASSERT_FALSE(scene().mInCutscene);
    game->runFrames(10);
    scene().initCamera();
    player = scene().mEventState.mPlayerEntity;
  }

  void TearDown() override {
    SetSoundHookForTests(nullptr);
    SetMiningSoundHookForTests(nullptr);
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  RegionScene& scene() { return game->scene(); }
  Entity& body() { return gCore->entitySystem->getEntity(player); }
  gui::InGameGUI& hud() { return *scene().inGameGui(); }

  // One slow frame, drawn.
  sf::Image slowFrame() {
    game->frame(kSlowFrame);
    return test::DrawWholeFrame(scene());
  }

  // The share of the health bar's middle row the fill covers, read from the
  // picture: the fill's level colours are bright in red and green, the
  // background over the sky is not.
  float drawnHealth(const sf::Image& picture) {
    const sf::IntRect bar = hud().mHealthBarRect;
    const auto y = static_cast<unsigned>(bar.top + bar.height / 2);
    int filled = 0;
    for (int x = bar.left; x < bar.left + bar.width; ++x) {
      const sf::Color c = picture.getPixel(static_cast<unsigned>(x), y);
      if (c.r + c.g > 140) ++filled;
    }
    const float inner = static_cast<float>(bar.width) - 2.0f * hud().mScale;
    return static_cast<float>(filled) / inner;
  }

  // The share of the bar a fill of the fraction covers: never narrower than
  // its two caps.
  float shownWidth(float fraction) {
    const float inner = static_cast<float>(hud().mHealthBarRect.width) - 2.0f * hud().mScale;
    return std::max(fraction * inner, 4.0f * hud().mScale) / inner;
  }

  // Whether a text stands over the player after the frame just drawn.
  bool textOverThePlayer() {
    for (const Renderer::TextPopup& p : gCore->renderer->mTextPopups) {
      if (p.active && p.owner == player && p.elapsed <= p.duration && (p.kind == 6 || p.kind == 3)) return true;
    }
    return false;
  }

  test::TempFolder folder;
  std::unique_ptr<test::TestGame> game;
  EntityID player;
};

// A blow in every frame, as a crowd deals them, each through the event a
// foe's swing posts, until the player is dead; the death page then names
// the foe.
TEST_F(BlowsAtAFewFrames, EachBlowShowsOnTheBarWithItsFlashAndItsNumberInADrawnFrame) {
  const MobSpawnRequest request = [&] {
    MobSpawnRequest r;
    r.type = MobType::Humanoid;
    r.humanType = HumanType::PrimalSavageWeak;
    r.autoPosition = false;
    r.seed = 100;
    r.x = body().position.x + 40.0;
    r.y = body().position.y + 0.5;
    return r;
  }();
  const EntityID foe = gCore->mobSpawner->spawnHuman(request);
  ASSERT_NE(foe, InvalidID);
  // It deals the blows from afar and stays there: a blow of its own would
  // fall into a frame with one of these.
  gCore->entitySystem->getEntity(foe).get<AIControl>().wanderIdleTimer = 1.0e6f;
  const std::string foeName = gCore->entitySystem->getEntity(foe).name.str();
  const float maximum = body().get<Health>().maxHealth;
  ASSERT_GT(maximum, 0.0f);

  struct Blow {
    float after;  // the health fraction left
    bool onBar = false;
    bool flashed = false;
    bool numbered = false;
  };
  std::vector<Blow> blows;
  for (int frame = 0; frame < 40 && scene().mEventState.mAlive; ++frame) {
    EvDamageEntity blow;
    blow.entity = player;
    blow.damager = foe;
    blow.type = DamageType::Bash;
    blow.amount = maximum * 0.15f;
    blow.damageCause = static_cast<DamageCause>(1);
    blow.makeSound = false;
    scene().stream(blow);
    const sf::Image picture = slowFrame();
    if (!scene().mEventState.mAlive) break;
    blows.push_back({body().get<Health>().health / maximum});
    blows.back().numbered = textOverThePlayer();
    // What this frame drew of the blows so far.
    const float drawn = drawnHealth(picture);
    const bool swelling = gui::HealthBarScale(hud()).y > 1.04f;
    // Low health's wobble takes the swell's place; the brighter colours stay.
    const bool flashing = hud().mHurtPulse && (swelling || hud().mLowHealth);
    for (Blow& earlier : blows) {
      if (std::fabs(drawn - shownWidth(earlier.after)) < 0.03f) {
        earlier.onBar = true;
        earlier.flashed = earlier.flashed || flashing;
      }
    }
  }
  ASSERT_FALSE(scene().mEventState.mAlive) << "the blows never killed";
  // The death page names who dealt them.
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  EXPECT_NE(lower(scene().mCutscene.deathText).find(lower(foeName)), std::string::npos) << scene().mCutscene.deathText;
  ASSERT_GE(blows.size(), 4u);
  // The killing blow is never on the bar: the death takes the HUD away first.
  for (std::size_t k = 0; k < blows.size(); ++k) {
    SCOPED_TRACE("blow " + std::to_string(k + 1) + ", health left " + std::to_string(blows[k].after));
    if (blows[k].after <= 0.0f) continue;
    EXPECT_TRUE(blows[k].onBar) << "never drawn on the health bar";
    EXPECT_TRUE(blows[k].flashed) << "the bar never flashed with it";
    EXPECT_TRUE(blows[k].numbered) << "no number over the body";
  }
}

// A wild man comes at the player from behind, where the player does not
// look; each blow that lands asks for the hit's sound at the body.
TEST_F(BlowsAtAFewFrames, ABlowFromBehindIsHeard) {
  body().get<Humanoid>().facingRight = 1;
  MobSpawnRequest request;
  request.type = MobType::Humanoid;
  request.humanType = HumanType::PrimalSavageWeak;
  request.autoPosition = false;
  request.seed = 100;
  request.x = body().position.x - 2.0;
  request.y = body().position.y + 0.5;
  const EntityID foe = gCore->mobSpawner->spawnHuman(request);
  ASSERT_NE(foe, InvalidID);
  game->runFrames(5);
  gCore->entitySystem->getEntity(foe).get<AIControl>().wanderIdleTimer = 0.0f;

  std::vector<int> heardIn;  // the frames whose sounds were asked for at the body
  int frame = 0;
  const auto atBody = [&](double x, double y) {
    return std::hypot(x - body().position.x, y - body().position.y) < 2.0;
  };
  SetMiningSoundHookForTests([&](const MiningSoundCall& call) {
    if (scene().mEventState.mAlive && !call.failed && atBody(call.x, call.y)) heardIn.push_back(frame);
  });
  SetSoundHookForTests([&](int sfx, double x, double y, float) {
    if (scene().mEventState.mAlive && sfx == SFX_SQUISH_LITTLE && atBody(x, y)) heardIn.push_back(frame);
  });
  int blowsTaken = 0;
  for (frame = 0; frame < 150 && scene().mEventState.mAlive && blowsTaken < 3; ++frame) {
    const float before = body().get<Health>().health;
    body().get<Humanoid>().facingRight = 1;  // the back to the foe
    slowFrame();
    if (!scene().mEventState.mAlive) break;
    if (body().get<Health>().health >= before) continue;
    ++blowsTaken;
    SCOPED_TRACE("the blow of frame " + std::to_string(frame));
    const bool heard = std::find_if(heardIn.begin(), heardIn.end(), [&](int f) {
                         return f == frame || f == frame - 1;
                       }) != heardIn.end();
    EXPECT_TRUE(heard) << "no sound asked for at the body";
  }
  EXPECT_GE(blowsTaken, 1) << "the wild man never struck";
}

}  // namespace
}  // namespace tq
