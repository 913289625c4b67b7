// ---- the region scene: story texts and cutscenes ----
// The one running cutscene (start, per-frame update, skip, end and its
// chains), the story and talk texts with the talkers' gifts, the region
// names in dialogue, and the drawing of the text, the iris and the bars.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/renderable.h"
#include "tq/game/gameservices.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/menu.h"
#include "tq/gui/gui.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

// The slow-motion phase that holds the factor at 0.15 until switched off.
constexpr int kSlowMotionFixed = 3;
constexpr float kIrisSeconds = 0.75f;
constexpr int kTalkLines = 3;
constexpr int kScriptLines = 9;
// The achievements and characters that finishing the game unlocks.
constexpr int kGameCompletedAchievement = 8;         // "EARLY_ACCESS_GAME_COMPLETED"
constexpr int kUnlockTuvrinAchievement = 16;         // "UNLOCK_TUVRIN"
constexpr int kUnlockZavaAchievement = 27;           // "UNLOCK_ZAVA"
constexpr int kCompleteNuclearAchievement = 64;      // "COMPLETE_NUCLEAR_OPTION"
constexpr std::uint16_t kDeveloperCharacters[] = {131, 132};
// The markup's fourth style, in which the ending lines are drawn.
constexpr int kEndingStyle = 3;

bool HasCore() { return gCore != nullptr; }

// An ending page in the ending's style. A line feed ends a styled run, and
// the page is drawn over an opaque white fade in white letters, so every line
// opens the style again: else only the first line would have its box and the
// rest could not be read.
std::string EndingMarkup(const std::string& page) {
  const std::string open = "@<" + std::to_string(kEndingStyle);
  std::string markup = open;
  for (const char ch : page) {
    if (ch == '\n') {
      markup += "@>\n";
      markup += open;
    } else {
      markup += ch;
    }
  }
  markup += "@>";
  return markup;
}

void PlayFlat(int sfx) {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, 0.0, 0.0, 1.0f);
}

float WindowWidth() { return static_cast<float>(gRenderHost.windowSize.x); }

sf::Vector2<double> CameraCentre() {
  return gCore != nullptr && gCore->camera != nullptr ? gCore->camera->getCentre() : sf::Vector2<double>(0.0, 0.0);
}

// ---- the talkers' gifts ----

struct Gift {
  int script;
  int talkCount;
  int line;
  std::vector<const char*> items;
  bool beforeSpeech;
};

const std::vector<Gift>& Gifts() {
  static const std::vector<Gift> gifts = {
      {0,
       2,
       2,
       {"item/wire", "item/bone", "item/salt", "item/coal", "item/iron_ingot", "item/sharpstone", "item/coin",
        "item/sugar"},
       false},
      {1, 0, 0, {"item/fruit_green", "item/fruit_yellow", "item/fruit_purple", "item/fruit_red"}, false},
      {2, 0, 2, {"item/weed"}, false},
      {2, 2, 2, {"item/smorkin_pipe"}, false},
      {3, 0, 1, {"item/silver_sword", "item/heavy_sword"}, true},
  };
  return gifts;
}

}  // namespace

// ---- the texts ----

std::vector<std::string> IntroLines(int characterId, int pronoun) {
  switch (characterId) {
    case 1:
      return {"A nuclear boi appears..."};
    case 2:
      return {"In a strange moonlit world, an immortal lemon is summoned.",
              "It is tasked with bringing light to a dying planet..."};
    case 8:
      return {"Awoken by the song of the grove,\nit must journey outside.",
              "A darkess is creeping within moss-kind, \nonly the life of moonstones can save them.",
              "It climbs out of the cave..."};
    case 131:
    case 132:
      return {"A game developer appears..."};
    case 256:
    case 257:
      return {"> SYSTEMS CHECK", "> ...", "> ...", "> Status: Offline", "> Coordinates: Unknown"};
    case 260:
      return {"After years of training and prayer,\na warrior is tasked with her first quest.",
              "She must seek out the sacred moonstones\nand restore peace to this holy place.",
              "With blessings from the order she leaves the temple..."};
    case 261:
      return {"After years of training and prayer,\na warrior is tasked with his first quest.",
              "He must seek out the sacred moonstones\nand restore peace to this holy place.",
              "With blessings from the order he leaves the temple..."};
    case 264:
      return {"In a moonlit world a being is summoned.", "A rift in the pyre and then she was born in the flame.",
              "...", "But really... she just wants to be friends."};
    case 268:
      return {"He has outlived his family,\nhas outlived ... everyone.",
              "He seeks final salvation under the moonlight.", "With one last task..."};
    case 269:
      return {"A hunter summoned...", "A contract signed...", "A wicked task accepted."};
    case 272:
      return {"Sensing that all is not well,\nthe wise old Radizid retrieves his staff.",
              "With an ache and a moan he leaves his home.", "To visit an old friend..."};
    case 273:
      return {"Sensing that all is not well,\nthe grumpy Zezurud retrieves his wand.",
              "With a grumble and a moan he leaves his swamp.", "To visit an old friend..."};
    case 276:
      return {"Dramatically unmatched, Gromlet the great actor now seeks authenticity.",
              "Not from a staged performance, but through real adventure!",
              "Donning his finest tunic, he sets off into the world..."};
    case 300:
      return {"Forgotten memories of a sanguine moon.\nForgotten memories of a life.",
              "All that remains is the chalice,\nthe throne, and the two moonstones..."};
    default: {
      const std::string subject = pronoun == 0 ? "He" : pronoun == 1 ? "She" : "It";
      const std::string possessive = pronoun == 0 ? "His" : pronoun == 1 ? "Her" : "Its";
      return {"In a strange moonlit world, a being is summoned.",
              subject + " is tasked with a quest:\nTo bring light to a dying planet.",
              possessive + " journey begins underground..."};
    }
  }
}

std::vector<std::string> EndingLines(int characterId) {
  switch (characterId) {
    case 1:
      return {"Strange machine noisy.", "Brightness in sky.", "Why here?"};
    case 8:
      return {"The forest spirit awakens.", "You offer the moonstones up and the spirit consumes them.",
              "The plants and other moss-children begin to grow --\nsmothering the darkness that had crept upon the "
              "grove."};
    case 131:
    case 132:
      return {"The moonstones activate...", "You have finished the game.", "... now what?"};
    case 256:
    case 257:
      return {"Powered by the glowing stones the ship's engines whir to life.",
              ">Status: Rebooting\n>...\n>...\nInitiating Repairs...", ">Status: Repaired."};
    case 260:
    case 261:
      return {"You return the stones to the Guardian.",
              "You place them within the arms of the statue\nand a peaceful atmosphere expands upon the temple."};
    case 268:
    case 269:
      return {"You place the proof into the cabinet.", "The task is finished.\nYour purpose fulfilled."};
    case 300:
      return {"Consuming the fragments of the moons\nyou climb up onto the throne.\n",
              "You hope to remember your former self.", "But the bloodlust consumes you..."};
    default:
      return {"You place the moonstones in the main chamber,\nand the machine begins to splutter and rumble.",
              "Cosmic fumes are pumped into the air, and\na series of bright flashes appear above you.",
              "A brilliant new moon appears in the sky."};
  }
}

const std::vector<std::string>& TalkScriptLines(int script) {
  static const std::array<std::vector<std::string>, 4> scripts = {{
      {"Greetings unshelled! I am *Solomon*.\nI fear we meet in dark times.",
       "The night is becoming strange. I need your help.", "Soon our world will end.", "I see a mote of hope!",
       "I have constructed a machine to save us all!\nIt's purpose is unclear, but moonlight may illuminate.",
       "Go! Seek out the fallen moonstones,\nand we shall have light!",
       "The moonstones fell long ago!\nI know not where they are.", "My brothers are out there. They may help.",
       "Go! I will delay the end!"},
      {"My friend, you are so scrawny!\nYou must eat. Here, take this!",
       "Call me *Mosberry*, the finest of all snails!",
       "Oh, don't tell me *Solomon* is still\nmiserable about the world ending?",
       "If the world ends then so be it,\nI'll enjoy it while it lasts.",
       "But if you must entertain Sol's reveries...",
       "I once saw a beautiful green moonstone.\nIt was in [Forest].",
       "However, the moonstone is no longer there.",
       "There are creatures, you see, who are\nbuilding a nest below [Forest].\nThey dragged the moonstone down "
       "with them.",
       "I hope you find what you're looking for."},
      {"...", "Hmm...", "Huh?", "What do you want?", "Monstoons? *Plod* don't know\nanything about that.",
       "*Plod* don't know ... anything.", "Hello.", "The knights of [Mountain] know things.",
       "Where's my pipe..."},
      {"Who are you!\nPrepare to be de-shelled!", "Hnrgh...!", "Oh? *Solomon* sent you?!\nHow is my little brother?",
       "Yes yes, it sounds like you've gotten\nyourselves into some serious business!", "Hmm... moonstones, hey?",
       "Yes! I have heard stories about\nan eternally burning stone!",
       "The stone rests in the archives of [Cathedral].\nBeneath the altar. And, oh...",
       "The cathedral entrance lies in a *volcano*.", "(Shrugs)"},
  }};
  static const std::vector<std::string> none;
  return script >= 0 && script < static_cast<int>(scripts.size()) ? scripts[static_cast<std::size_t>(script)] : none;
}

std::string ResolveRegionNames(const std::string& text) {
  std::string forest = "the forest";
  std::string mountain = "the mountain";
  std::string cathedral = "the cathedral";
  if (gGame != nullptr) {
    for (int i = 0; i < gGame->regionCount(); ++i) {
      const Region* region = gGame->region(i);
      if (region == nullptr) continue;
      const std::string name = "*" + region->name + "*";
      if (region->type == RegionType::ForestNew) forest = name;
      if (region->type == RegionType::Mountain) mountain = name;
      if (region->type == RegionType::SubPyreCathedral) cathedral = name;
    }
  }
  std::string out = text;
  const auto replaceAll = [&out](const std::string& from, const std::string& to) {
    for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
      out.replace(at, from.size(), to);
    }
  };
  replaceAll("[Forest]", forest);
  replaceAll("[Mountain]", mountain);
  replaceAll("[Cathedral]", cathedral);
  return out;
}

std::string ApplyEmphasis(const std::string& text) {
  gui::RichString rich;
  bool emphasised = false;
  std::size_t start = 0;
  while (true) {
    const std::size_t star = text.find('*', start);
    const std::string piece = text.substr(start, star == std::string::npos ? std::string::npos : star - start);
    if (emphasised) {
      rich.appendEmphasis(piece);
    } else if (!piece.empty()) {
      rich.appendText(piece);
    }
    if (star == std::string::npos) break;
    emphasised = !emphasised;
    start = star + 1;
  }
  return rich.toMarkup();
}

float DrawLetterbox(RenderContext& context, bool measureOnly) {
  const sf::Vector2u size = context.getTargetSize();
  const float height = std::clamp(static_cast<float>(size.y) * 0.125f, 50.0f, 100.0f);
  if (measureOnly) return height;
  sf::RectangleShape bar({static_cast<float>(size.x), height});
  bar.setFillColor(sf::Color::Black);
  bar.setOutlineColor(sf::Color::Transparent);
  // In the target's own pixels.
  context.pushView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y))));
  bar.setPosition(0.0f, 0.0f);
  context.draw(bar, sf::RenderStates::Default);
  bar.setPosition(0.0f, static_cast<float>(size.y) - height);
  context.draw(bar, sf::RenderStates::Default);
  context.popView();
  return height;
}

// ---- starting ----

void RegionScene::startCutscene(int kind) {
  if (HasCore() && gCore->isControllerMode() && mEventState.mAimLock.state != 0) setAimState(0, false);
  if (mGameMenu != nullptr && mGameMenu->isShown()) {
    mGameMenu->setCurrentMenu(nullptr);
    toggleGameMenu(false);
  }
  if (mInGameGUI != nullptr && mInGameGUI->mInventoryOpen) {
    mInGameGUI->closeInventory();
    onInventoryScreenToggled(false, InvalidID, SFX_CLOSE_GENERIC);
  }
  if (HasCore()) {
    gCore->cursorKind = 0;
    gCore->alternateCursor = false;
  }

  mCutscene = CutsceneState();
  mInCutscene = true;
  mCutsceneKind = kind;
  mCutscene.promptDelay = 0.5f;

  RegionEventState& state = mEventState;
  const auto slowMotionOn = [&state] {
    state.mSlowMotion = true;
    state.mSlowMotionPhase = kSlowMotionFixed;
  };
  const int characterId = mGame != nullptr ? mGame->properties().seed.character : 0;

  switch (kind) {
    case CK_INTRO: {
      mCutscene.freezeWorld = true;
      int pronoun = 0;
      if (HasCore() && gCore->characterManager != nullptr && !gCore->characterManager->characters.empty()) {
        pronoun = FindPlayableCharacter(gCore->characterManager->characters, static_cast<std::int16_t>(characterId))
                      .pronoun;
      }
      mCutscene.introLines = IntroLines(characterId, pronoun);
      mCutscene.introLine = 0;
      mCutscene.introTime = 0.0f;
      if (mCutscene.introLines.empty()) {
        TQ_LOG(WARN) << "Bad starting cutscene!";
        endCutscene();
      }
      break;
    }
    case CK_APPEAR:
      mCutscene.appearTime = 1.25f;
      mCutscene.showPlayerTime = 0.75f;
      break;
    case CK_DEATH:
      mCutscene.deathTimer = 8.0f;
      mCutscene.deathText.clear();
      mCutscene.promptDelay = 2.0f;
      slowMotionOn();
      break;
    case CK_ENDING:
      mCutscene.letterbox = true;
      mCutscene.freezeWorld = true;
      mCutscene.endingLines = EndingLines(characterId);
      break;
    case CK_GAME_OVER:
      mCutscene.gameOverTimer = 1.0f;
      mCutscene.gameOverText.clear();
      mCutscene.promptDelay = 4.0f;
      slowMotionOn();
      break;
    case CK_MOON_MACHINE:
      mCutscene.letterbox = true;
      mCutscene.freezeWorld = true;
      mCutscene.machineTime = 0.0f;
      mCutscene.machinePhase = 0;
      break;
    case CK_TALK:
      mCutscene.letterbox = true;
      mCutscene.talkDelay = 0.75f;
      mCutscene.lineTime = 8.0f;
      break;
    case CK_IRIS_OUT:
      mCutscene.irisFrom = WindowWidth();
      mCutscene.irisTo = 0.0f;
      mCutscene.irisRadius = mCutscene.irisFrom;
      mCutscene.irisCentreFrom = mCutscene.irisCentreTo = mCutscene.irisCentre = CameraCentre();
      slowMotionOn();
      break;
    case CK_IRIS_IN:
      mCutscene.irisTime = -0.5f;
      mCutscene.irisFrom = 0.0f;
      mCutscene.irisTo = WindowWidth();
      mCutscene.irisRadius = 0.0f;
      break;
    default:
      break;
  }
}

void RegionScene::startStoryDialogue(int number) {
  // A talk's starter has put the partner and the script in the event state.
  startCutscene(number);
  if (number != CK_TALK) return;
  mCutscene.talker = mEventState.mStoryPartner;
  mCutscene.scripted = true;
  mCutscene.talkScript = mEventState.mStoryVariant;
}

// ---- per frame ----

void RegionScene::updateCutscene(float seconds) {
  const float dt = seconds;
  CutsceneState& c = mCutscene;
  if (c.promptDelay > 0.0f) c.promptDelay = std::max(0.0f, c.promptDelay - dt);
  TQ_GCHECK(mInCutscene);

  Renderer* renderer = HasCore() ? gCore->renderer : nullptr;
  const auto setFade = [renderer](sf::Color colour) {
    if (renderer == nullptr) return;
    renderer->mScreenFade = colour;
    renderer->mScreenFadeTarget = colour;
  };

  switch (mCutsceneKind) {
    case CK_INTRO:
      c.introTime += dt;
      break;

    case CK_APPEAR:
      c.appearTime -= dt;
      c.showPlayerTime -= dt;
      mCameraController.shake(1.0f, 1.0f);
      if (c.showPlayerTime < 0.0f) {
        if (Entity* player = LivePlayer(mEventState); player != nullptr && player->has<Renderable>()) {
          Renderable& renderable = player->get<Renderable>();
          if (!renderable.show) renderable.show = true;
        }
      }
      if (c.appearTime < 0.0f) {
        mCameraController.stopShake();
        endCutscene();
      }
      break;

    case CK_DEATH:
      c.deathTimer -= dt;
      if (!c.deathMenuShown && c.deathTimer > 6.0f) mCameraController.shake(1.0f, 1.0f);
      if (c.deathTimer < 0.0f && !c.deathMenuShown) {
        mCameraController.stopShake();
        c.deathMenuShown = true;
        c.promptDelay = 0.0f;
        if (mGameMenu != nullptr) mGameMenu->openRespawnLocation();
      }
      break;

    case CK_GAME_OVER:
      c.gameOverTimer -= dt;
      if (!c.gameOverMenuShown) mCameraController.shake(1.0f, 1.0f);
      if (c.gameOverTimer < 0.0f && !c.gameOverMenuShown) {
        mCameraController.stopShake();
        c.gameOverMenuShown = true;
        c.promptDelay = 0.0f;
        if (mGameMenu != nullptr) mGameMenu->openGameOver();
      }
      break;

    case CK_ENDING: {
      c.endingTime += dt;
      if (c.endingLine < static_cast<int>(c.endingLines.size())) {
        setFade(sf::Color::White);
        break;
      }
      if (c.endingTime > 3.0f) endCutscene();
      const float t = std::clamp(c.endingTime / 3.0f, 0.0f, 1.0f);
      const auto channel = static_cast<sf::Uint8>(255.0f + (0.0f - 255.0f) * t);
      setFade(sf::Color(channel, channel, channel, 255));
      break;
    }

    case CK_MOON_MACHINE:
      if (c.machineTime == 0.0f && c.machinePhase == 0) mCameraController.shake(1.0f, 0.0f);
      c.machineTime += dt;
      if (c.machinePhase == 1) {
        const float alpha = std::min(255.0f, std::ceil(c.machineTime / 5.0f * 255.0f));
        setFade(sf::Color(255, 255, 255, static_cast<sf::Uint8>(alpha)));
      } else if (c.machinePhase == 2) {
        setFade(sf::Color::White);
      }
      if (c.machinePhase == 0 && c.machineTime > 4.0f) {
        c.machinePhase = 1;
        c.machineTime = 0.0f;
      } else if (c.machinePhase == 1 && c.machineTime > 5.0f) {
        // Phase 2 counts its own two seconds.
        c.machinePhase = 2;
        c.machineTime = 0.0f;
        mCameraController.stopShake();
      } else if (c.machinePhase == 2 && c.machineTime > 2.0f) {
        endCutscene();
        startCutscene(CK_ENDING);
        if (mGame != nullptr) mGame->saveNow();
      }
      break;

    case CK_TALK:
      updateTalk(dt);
      break;

    case CK_IRIS_OUT:
    case CK_IRIS_IN: {
      c.irisTime += dt;
      if (mCutsceneKind == CK_IRIS_IN && c.irisTime > 0.0f && !c.irisSoundPlayed) {
        c.irisSoundPlayed = true;
        PlayFlat(SFX_WOOSH_OUT);
      }
      const float u = std::clamp(c.irisTime / kIrisSeconds, 0.0f, 1.0f);
      c.irisRadius = c.irisFrom + (c.irisTo - c.irisFrom) * u;
      c.irisCentre = c.irisCentreFrom + (c.irisCentreTo - c.irisCentreFrom) * static_cast<double>(u);
      if (c.irisTime / kIrisSeconds > 1.02f) endCutscene();
      break;
    }

    default:
      break;
  }
}

void RegionScene::updateTalk(float dt) {
  CutsceneState& c = mCutscene;
  c.talkDelay -= dt;
  if (c.talkDelay > 0.0f) return;

  Entity* talker = FindLiveEntity(c.talker);
  AIControl* ai = talker != nullptr && talker->has<AIControl>() ? &talker->get<AIControl>() : nullptr;
  Renderer* renderer = HasCore() ? gCore->renderer : nullptr;

  if (!c.lineShown) {
    c.lineShown = true;
    const std::vector<std::string>& lines = TalkScriptLines(c.talkScript);
    if (ai != nullptr && lines.size() == kScriptLines) {
      const int index = ((ai->talkCount * kTalkLines + c.talkLine) % kScriptLines + kScriptLines) % kScriptLines;
      const Gift* gift = nullptr;
      for (const Gift& g : Gifts()) {
        if (g.script == c.talkScript && g.talkCount == ai->talkCount && g.line == c.talkLine) gift = &g;
      }
      const sf::Vector2<double> from = talker->position;
      if (gift != nullptr && gift->beforeSpeech) throwGift(gift->items, from);
      const std::string text = ApplyEmphasis(ResolveRegionNames(lines[static_cast<std::size_t>(index)]));
      if (renderer != nullptr) renderer->addSpeechText(text, 0.0, 4.2, c.talker, 8.0f);
      if (gift != nullptr && !gift->beforeSpeech) throwGift(gift->items, from);
    }
  }

  c.lineTime -= dt;
  if (c.lineTime > 0.0f) return;
  ++c.talkLine;
  if (renderer != nullptr) renderer->removeTextPopups(c.talker, "");
  if (c.talkLine >= kTalkLines) {
    if (ai != nullptr) {
      ++ai->talkCount;
      ai->talkTimer = 0.0f;
    }
    endCutscene();
    return;
  }
  c.talkDelay = c.skipDelays ? 0.0f : 0.15f;
  c.lineTime = 8.0f;
  c.lineShown = false;
}

void RegionScene::throwGift(const std::vector<const char*>& items, sf::Vector2<double> from) {
  if (items.empty()) return;
  const std::size_t pick = items.size() == 1 ? 0 : static_cast<std::size_t>(CRand()) % items.size();
  const double side = CRand() % 2 == 0 ? -1.0 : 1.0;
  const double r3 = RandUnit();
  const double r4 = RandUnit();
  const double r1 = RandUnit();
  const double r2 = RandUnit();
  postSpawnItemOther(GetResourceID(items[pick]), 1, from.x + (r1 * 0.6 - 0.3), from.y + (3.0 + r2 * 0.5),
                     static_cast<float>(side * (7.0 + r3 * 3.0)), static_cast<float>(8.0 + r4 * 7.0), 0);
}

// ---- the confirm press ----

bool RegionScene::advanceStoryText() {
  CutsceneState& c = mCutscene;
  switch (mCutsceneKind) {
    case CK_INTRO:
      PlayFlat(SFX_MENU_CLICK);
      ++c.introLine;
      c.introTime = 0.0f;
      if (c.introLine >= static_cast<int>(c.introLines.size())) endCutscene();
      return true;
    case CK_ENDING:
      PlayFlat(SFX_MENU_CLICK);
      ++c.endingLine;
      c.endingTime = 0.0f;
      return true;
    case CK_TALK:
      PlayFlat(SFX_MENU_CLICK);
      if (c.lineShown) {
        c.lineTime = 0.0f;
        c.skipDelays = true;
      } else {
        c.talkDelay = 0.0f;
      }
      return false;
    case CK_DEATH:
      if (!c.deathMenuShown) c.deathTimer = 0.0f;
      return false;
    default:
      return false;
  }
}

// ---- ending ----

void RegionScene::endCutscene() {
  CutsceneState& c = mCutscene;
  switch (mCutsceneKind) {
    case CK_INTRO:
      mInCutscene = false;
      c.introLines.clear();
      startCutscene(CK_IRIS_IN);
      break;

    case CK_DEATH:
      if (c.promptDelay <= 0.0f) {
        mEventState.mSlowMotion = false;
        mInCutscene = false;
      }
      break;

    case CK_GAME_OVER:
      mEventState.mSlowMotion = false;
      if (c.promptDelay <= 0.0f) {
        if (mGame != nullptr) {
          mGame->properties().gameOver = true;
          mGame->saveNow();
        }
        mInCutscene = false;
        if (mGameMenu != nullptr) mGameMenu->openStatistics(QuestMenuSource::GameOver);
        // Left from the game-over page's entry, the menu closed and opened
        // again inside one step: the scene would not see it open.
        toggleGameMenu(true);
      }
      break;

    case CK_ENDING: {
      mInCutscene = false;
      const int characterId = mGame != nullptr ? mGame->properties().seed.character : 0;
      if (mGame != nullptr) mGame->properties().hasEnded = true;
      if (HasCore()) {
        AppState& app = gCore->appState;
        ++app.gamesFinished;
        if (characterId >= 0 && characterId < static_cast<int>(app.completedWith.size())) {
          app.completedWith[static_cast<std::size_t>(characterId)] = 1;
        }
        gCore->unlockAchievement(kGameCompletedAchievement);
        if (characterId == 1) gCore->unlockAchievement(kCompleteNuclearAchievement);
        if (characterId == 0) gCore->unlockAchievement(kUnlockTuvrinAchievement);
        if (characterId == 256) gCore->unlockAchievement(kUnlockZavaAchievement);
        for (const std::uint16_t id : kDeveloperCharacters) gCore->unlockCharacter(id, false);
      }
      if (mGameMenu != nullptr) mGameMenu->openStatistics(QuestMenuSource::GameComplete);
      break;
    }

    case CK_IRIS_OUT:
      mInCutscene = false;
      respawnPlayer(mPendingExit, false);  // the iris has run
      break;

    default:
      mInCutscene = false;
      break;
  }
}

// ---- drawing ----

void RegionScene::drawCutscene(RenderContext& context, int layer) {
  const bool menuOpen = mGameMenu != nullptr && mGameMenu->isShown();
  // The death page stays up over the respawn page, so the player reads why
  // they died while choosing where to come back.
  if (layer == 1 && mCutsceneKind == CK_DEATH && (!menuOpen || mGameMenu->respawnPage() != nullptr)) {
    drawDeathPage(context);
  }
  if (!menuOpen) {
    const float scale = 3.0f * std::clamp(static_cast<float>(gRenderHost.windowSize.y) / 1080.0f, 0.5f, 2.0f);
    const auto drawCentred = [&context, scale](const std::string& markup) {
      gui::ContextCanvas canvas(context);
      const sf::Vector2f view = canvas.getViewSize();
      gui::DrawRichText(canvas, 0, {view.x * 0.5f, view.y * 0.5f}, {0.5f, 0.5f}, scale, markup,
                        sf::Color::Transparent, false, 100);
    };
    const CutsceneState& c = mCutscene;
    switch (mCutsceneKind) {
      case CK_INTRO:
        if (layer == 0) {
          context.clear(sf::Color::Black);
        } else if (c.introLine >= 0 && c.introLine < static_cast<int>(c.introLines.size())) {
          drawCentred(c.introLines[static_cast<std::size_t>(c.introLine)]);
        }
        break;
      case CK_ENDING:
        if (layer == 1 && c.endingLine >= 0 && c.endingLine < static_cast<int>(c.endingLines.size())) {
          gui::RichString rich;
          rich.appendRaw(EndingMarkup(c.endingLines[static_cast<std::size_t>(c.endingLine)]));
          drawCentred(rich.toMarkup());
        }
        break;
      case CK_IRIS_OUT:
      case CK_IRIS_IN:
        if (layer == 0) drawIris(context);
        break;
      default:
        break;
    }
  }
  if (layer == 0 && mCutscene.letterbox) DrawLetterbox(context, false);
}

std::string RegionScene::deathPageMarkup() const {
  std::string markup = mCutscene.deathText;
  const int left = mCutscene.deathsLeft;
  if (left < 0) return markup;
  gui::RichString line;
  if (left == 0) {
    line.appendText("The next death ends the game!");
  } else if (left == 1) {
    line.appendText("You can die once more before the game ends.");
  } else {
    line.appendText("You can die " + std::to_string(left) + " more times before the game ends.");
  }
  return markup + line.toMarkup();
}

void RegionScene::drawDeathPage(RenderContext& context) {
  if (mCutscene.deathText.empty()) return;
  if (mDeathLabel == nullptr) mDeathLabel = std::make_unique<gui::RichLabel>();
  gui::RichLabel& label = *mDeathLabel;
  const std::string markup = deathPageMarkup();
  if (label.mMarkup != markup) {
    label.mMarkup = markup;
    label.mDirty = true;
  }
  const float overlay = std::max(1.0f, gui::GetOverlayScale());
  gui::SetLabelScale(label, overlay);
  label.mFont = 0;
  label.mWrapWidth = 48;
  label.mClampToTarget = true;
  label.setShadowColour(sf::Color(0, 0, 0, 96));
  // On its own panel, so it reads over any world behind it.
  label.mBackgroundColour = gui::ColourSlate192;

  gui::ContextCanvas canvas(context);
  const sf::Vector2f view = canvas.getViewSize();
  // Above the respawn page once it is up, above the middle before.
  float bottom = view.y * 0.45f;
  if (const gui::Menu* page = mGameMenu != nullptr ? mGameMenu->respawnPage() : nullptr) {
    if (page->mBounds.height > 0) bottom = static_cast<float>(page->mBounds.top) - 6.0f * overlay;
  }
  label.draw(canvas, {view.x * 0.5f, bottom}, {0.5f, 1.0f}, 1.0f, sf::Transform::Identity);
}

void RegionScene::drawIris(RenderContext& context) {
  if (!HasCore()) return;
  if (gCore->renderLayerTexture != nullptr) {
    context.fillScreen(sf::Color::Black, sf::RenderStates::Default);
    return;
  }
  const CutsceneState& c = mCutscene;
  const bool fromZero = c.irisCentreFrom == sf::Vector2<double>(0.0, 0.0);
  sf::Vector2<double> centre = fromZero ? CameraCentre() : c.irisCentre;
  if (fromZero && mEventState.mAlive) {
    if (Entity* player = LivePlayer(mEventState)) centre = player->position + sf::Vector2<double>(0.0, 2.5);
  }
  Renderer* renderer = gCore->renderer;
  if (gCore->camera == nullptr || renderer == nullptr || renderer->mRenderingDisabled) return;
  const sf::Vector2i pixels = gCore->camera->worldToScreen(centre);
  RenderTextureHandle mask = renderer->drawIrisMask(context, c.irisRadius, pixels.x, pixels.y);
  if (mask.isValid() && gCore->renderTextureManager != nullptr) gCore->renderTextureManager->returnTexture(mask);
}

void RegionScene::buildCutsceneHints(gui::HintBar& bar) {
  if ((mCutsceneKind == CK_INTRO || mCutsceneKind == CK_ENDING) && mCutscene.promptDelay <= 0.0f) {
    bar.addButtonHint(gui::HintButton::A, "Okay");
    bar.addKeyHint(IA_MENU_CONFIRM, "Next");
  }
}

void RegionScene::drawCutsceneHints(RenderContext& context) {
  if (mGameMenu != nullptr && mGameMenu->isShown()) return;
  gui::HintBar bar;
  buildCutsceneHints(bar);
  bar.draw(context);
}

}  // namespace tq
