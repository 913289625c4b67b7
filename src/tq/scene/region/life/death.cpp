// The player's death and what follows it: the explosion of the volatile
// characters, the sentence that names the cause, the lasting wounds of the
// wounds modifier, the remains, the death or game-over screen with the lost
// items; and the small operations around a death (healing wounds, ending the
// spawn protection, giving up, leaving the region).

#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/random/random.h"
#include "tq/common/stringtools.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/status.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gameseed.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/seedmodifiers.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richstring.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

namespace {

constexpr int kMaxWounds = 4;  // the next wound is critical
constexpr int kCauseCreature = 1;
constexpr int kCauseShot = 3;
constexpr int kCauseBuried = 11;  // never wounds
constexpr int kCauseGaveUp = 12;
constexpr int kCharacterUnwounded = 2;
constexpr int kCharacterPoisonBlast = 1;
constexpr int kCharacterFireBlast = 264;
constexpr double kTrailClearRadius = 8.0;
constexpr float kGiveUpDamage = 999.0f;

const std::vector<std::string> kWoundWords = {"injured", "bruised", "sore", "sprained", "damaged"};
const std::vector<std::string> kWoundParts = {"elbow", "enthusiasm", "head", "foot", "ego",
                                              "face",  "neck",       "spine", "bones"};
const std::vector<std::string> kCriticalWords = {"destroyed", "broken", "lost", "cracked", "depleted", "sad"};
const std::vector<std::string> kCriticalParts = {"body", "mind", "self", "spine", "spirit", "heart", "organs",
                                                 "life-force"};

// The C library generator's pick (rand() modulo the count).
const std::string& PickC(const std::vector<std::string>& list) {
  return list[static_cast<std::size_t>(CRand()) % list.size()];
}

const std::string& PickR(Random& random, const std::vector<std::string>& list) {
  return list[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(list.size()) - 1))];
}

const std::vector<std::string>& DamageTypeWords(DamageType type) {
  static const std::vector<std::string> fire = {"burnt", "scorched", "sizzled"};
  static const std::vector<std::string> cold = {"frozen", "iced", "chilled"};
  static const std::vector<std::string> poison = {"poisoned", "blighted", "contaminated"};
  static const std::vector<std::string> voidWords = {"quantised", "deconstructed", "dephased"};
  static const std::vector<std::string> bleed = {"bled", "skewered", "stabbed"};
  static const std::vector<std::string> other = {"damaged", "wounded", "hit"};
  switch (type) {
    case DamageType::Fire:
      return fire;
    case DamageType::Cold:
      return cold;
    case DamageType::Poison:
      return poison;
    case DamageType::Void:
      return voidWords;
    case DamageType::Bleed:
      return bleed;
    default:
      return other;
  }
}

StatusEffect MakeWound(bool critical) {
  StatusEffect wound;
  wound.type = critical ? StatusEffectType::CriticallyWounded : StatusEffectType::Wounded;
  wound.durationType = EffectDuration::Permanent;
  wound.value = 1.0;
  // The word is drawn before the part.
  const std::string& word = PickC(critical ? kCriticalWords : kWoundWords);
  const std::string& part = PickC(critical ? kCriticalParts : kWoundParts);
  const std::string name = word + " " + part;
  wound.altName = name.c_str();
  return wound;
}

// A lost item's icon: the block icon, or the item type's sprite (none for an
// item type without info).
void AppendLostItemIcon(gui::RichString& text, const LostItemEntry& entry) {
  if (!entry.isItem) {
    text.appendBlockIcon(entry.blockType, entry.foreground, 1);
    return;
  }
  const ItemInfo* info = FindItemInfo(entry.itemId);
  if (info == nullptr) return;
  text.appendSpriteWithCount(info->spriteName, "icon", 1);
}

void PostRemoveStatuses(EventStreamer& stream, EntityID player, StatusEffectType type) {
  Entity* e = FindLiveEntity(player);
  if (e == nullptr || !e->has<Effectable>()) return;
  for (const Status& status : e->get<Effectable>().statuses) {
    if (status.effect.type != type) continue;
    EvRemoveStatusEffect remove;
    remove.target = player;
    remove.statusId = static_cast<std::uint32_t>(status.statusId);
    stream.stream(remove);
  }
}

// A blow or a shot from a creature (a shot's owner may be a trap or the
// player's own).
bool KilledByCreature(int cause, EntityID damager) {
  if (cause == kCauseCreature) return true;
  if (cause != kCauseShot || damager == InvalidID || gCore->entitySystem == nullptr) return false;
  const Entity& owner = gCore->entitySystem->getEntity(damager);
  return owner.id != InvalidID && owner.has<Mob>() && !owner.has<PlayerControl>();
}

bool SettingOn(const char* key, bool fallback) {
  return gCore->settings != nullptr ? gCore->settings->get<bool>(key, fallback) : fallback;
}

}  // namespace

std::string DeathSentence(int cause, DamageType type, EntityID damager) {
  static const std::vector<std::string> attackerPhrases = {"Wounded by", "Damaged by", "Harmed by", "Bruised by",
                                                           "Hurt by"};
  // The death's own sequence for every word but the attacker phrase.
  Random random(static_cast<std::uint32_t>(RandSeed()));
  auto pick = [&](std::initializer_list<const char*> words) {
    const std::vector<std::string> list(words.begin(), words.end());
    return PickR(random, list);
  };
  switch (cause) {
    case kCauseCreature: {
      const std::string& phrase = PickC(attackerPhrases);
      // An attacker whose entity is already gone reads like none.
      const Entity& attacker = gCore->entitySystem->getEntity(damager);
      if (damager == InvalidID || attacker.id == InvalidID) return phrase + " something!";
      return phrase + " " + WithArticle(attacker.name.str()) + "!";
    }
    case 2:
      return "You were smooshed!";
    case 3:
      return "You were shot!";
    case 4:
    case 7:
      return "You were " + PickR(random, DamageTypeWords(type)) + "!";
    case 5:
      return "You " + pick({"fell", "slipped and fell", "splatted", "were squished"}) + "!";
    case 6:
      return "You were " + pick({"stabbed", "spiked", "poked"}) + "!";
    case 8:
      return "You " + pick({"suffocated", "ran out of air", "forgot to breathe"}) + "!";
    case 9:
      return "You rusted!";
    case 10:
      return "You were " + pick({"quantised", "deconstructed", "quantically denatured"}) + "!";
    case kCauseBuried:
      return "You were " + pick({"buried", "crushed", "smooshed"}) + "!";
    case kCauseGaveUp:
      return "You " + pick({"ended it", "gave up", "got stuck", "were in a pickle"}) + "!";
    default:
      return std::string();
  }
}

void RegionScene::onPlayerDeath() {
  const EntityID playerId = mEventState.mPlayerEntity;
  Entity& player = gCore->entitySystem->getEntity(playerId);
  const sf::Vector2<double> position = player.position;
  GameProperties* properties = mGame != nullptr ? &mGame->properties() : nullptr;
  const int character = properties != nullptr ? properties->seed.character : 0;

  if (!mCharacterSwap && (character == kCharacterPoisonBlast || character == kCharacterFireBlast)) {
    EvSpawnExplosion blast;
    blast.entity = playerId;
    blast.damageType = character == kCharacterPoisonBlast ? DamageType::Poison : DamageType::Fire;
    blast.x = position.x;
    blast.y = position.y + 1.5;
    blast.radius = character == kCharacterPoisonBlast ? 4.0 : 6.0;
    stream(blast);
  }

  EvDamageEntity lethal;
  if (gCore->healthSystem != nullptr) lethal = gCore->healthSystem->mLastPlayerDamage;
  const int cause = static_cast<int>(lethal.damageCause);
  const std::string sentence = DeathSentence(cause, lethal.type, lethal.damager);

  mEventState.mAlive = false;
  if (properties != nullptr) properties->playerAlive = false;

  const bool woundsApply =
      character != kCharacterUnwounded && !(properties != nullptr && properties->hasEnded) && cause != kCauseBuried;

  mKeptInjuries.clear();
  int woundCount = 0;
  int criticalCount = 0;
  if (player.has<Effectable>()) {
    for (const Status& status : player.get<Effectable>().statuses) {
      if (status.effect.type == StatusEffectType::Wounded) {
        mKeptInjuries.push_back(status.effect);
        ++woundCount;
      } else if (status.effect.type == StatusEffectType::CriticallyWounded) {
        mKeptInjuries.push_back(status.effect);
        ++criticalCount;
      }
    }
  }

  // Each death decides anew: the scene outlives a lost game, and the next
  // game's first death must not be taken for that game's last.
  mFinalDeath = false;
  bool woundAdded = false;
  if (woundsApply && !mCharacterSwap && CurrentGameSeed().hasModifier(kWoundsModifier)) {
    if (criticalCount > 0) {
      mFinalDeath = true;
    } else {
      const bool critical = woundCount >= kMaxWounds;
      mKeptInjuries.push_back(MakeWound(critical));
      woundAdded = true;
      ++(critical ? criticalCount : woundCount);
    }
  }

  gui::RichString woundMessage;
  if (woundAdded) {
    const StatusEffect& wound = mKeptInjuries.back();
    const bool critical = wound.type == StatusEffectType::CriticallyWounded;
    woundMessage.appendSprite(critical ? "sprite/gui/e_death" : "sprite/gui/e_wounded", "icon", true, 0)
        .styleLast(6, true);
    woundMessage.appendSpace();
    woundMessage.appendText(TitleCase(wound.altName.str()));
    woundMessage.appendLineFeed();
  }
  if (criticalCount > 0 && mInGameGUI != nullptr && mInGameGUI->mTooltipHintMode) {
    woundMessage.newLine();
    woundMessage.appendSprite("sprite/gui/d_hint", "icon", true, 1);
    woundMessage.appendText("The next wound will result in death.");
  }

  if (gCore->mobSpawner != nullptr) gCore->mobSpawner->mActive = false;
  if (mInGameGUI != nullptr) mInGameGUI->init(InvalidID);
  gCore->cursorKind = CURSOR_ARROW;
  gCore->alternateCursor = false;
  clearHover();
  clearPointerTarget();

  mHasDeathPosition = true;
  // A player killed by a creature is put back out of its reach, as one who
  // gave up is kept from where they got stuck: stood again within a few
  // cells of the killer, they died again within seconds.
  mAvoidDeathArea = cause == kCauseGaveUp || KilledByCreature(cause, lethal.damager);
  mDeathPosition = position;
  if (mAvoidDeathArea) {
    // A player who gave up is not put back where it got stuck.
    std::erase_if(mSafePositions, [&](const sf::Vector2i& cell) {
      return std::hypot(cell.x - mDeathPosition.x, cell.y - mDeathPosition.y) < kTrailClearRadius;
    });
    mSafeTrailTime = 10.0f;
  }

  if (gCore->graphicsSettings.betterPhysics) {
    player.remove<PlayerControl>();
    mPlayerRemains = playerId;
  } else {
    gCore->entitySystem->removeEntity(playerId, 3);
  }

  mEventState.mPlayerEntity = InvalidID;
  if (gCore->animalController != nullptr) gCore->animalController->mPlayerId = InvalidID;
  if (gCore->combatSystem != nullptr) gCore->combatSystem->mPlayerId = InvalidID;
  if (gCore->aiController != nullptr) gCore->aiController->mPlayer = InvalidID;
  if (gCore->humanoidController != nullptr) gCore->humanoidController->mPlayerId = InvalidID;

  if (properties != nullptr) properties->stats.deaths += 1;

  if (mCharacterSwap) return;
  if (mFinalDeath) {
    gui::RichString text;
    text.appendLine("Game Over!");
    text.appendRaw(sentence);
    startCutscene(CK_GAME_OVER);
    mCutscene.gameOverText = text.toMarkup();
    return;
  }

  struct LostList {
    const std::vector<LostItemEntry>& entries;
    const char* sprite;
    const char* heading;
    const char* word;
  };
  const LostList lists[] = {{mBrokenItems, "sprite/gui/d_broken", "Broken  ", "Broken"},
                            {mDroppedItems, "sprite/gui/d_dropped", "Dropped  ", "Dropped"},
                            {mDestroyedItems, "sprite/gui/d_lost", "Destroyed ", "Destroyed"}};
  gui::RichString summary;
  for (const LostList& list : lists) {
    if (list.entries.empty()) continue;
    summary.appendSprite(list.sprite, "icon", true, 1);
    summary.appendSpace();
    summary.appendText(list.heading);
    summary.appendSpace();
    for (const LostItemEntry& entry : list.entries) {
      AppendLostItemIcon(summary, entry);
      summary.appendSpace();
      gui::RichString notice;
      notice.appendText(std::string(list.word) + " ");
      AppendLostItemIcon(notice, entry);
      gCore->notify(notice.toMarkup());
    }
    summary.softBreak();
  }

  gui::RichString text;
  text.appendLine(sentence.empty() ? std::string("You Died!") : sentence);
  if (!summary.parts().empty()) {
    text.append(summary);
    text.newLine();
  }
  if (woundCount > 0 || criticalCount > 0) {
    text.appendRaw(woundMessage.toMarkup());
    text.newLine();
  }
  startCutscene(CK_DEATH);
  mCutscene.deathText = text.toMarkup();
  // Four wounds, then a critical one, then the end: the player is told how
  // far along that road this death left them.
  if (woundsApply && CurrentGameSeed().hasModifier(kWoundsModifier)) {
    mCutscene.deathsLeft = criticalCount > 0 ? 0 : kMaxWounds - woundCount + 1;
  }
}

// The handlers' call on the player's death: the swap that caused it is over
// once it is handled.
void RegionScene::reportDeathDamage() {
  onPlayerDeath();
  mCharacterSwap = false;
}

bool RegionScene::debugMode() { return mDebugMode; }
bool RegionScene::characterSwap() { return mCharacterSwap; }
void RegionScene::endCharacterSwap() { mCharacterSwap = false; }

void RegionScene::healWounds() {
  if (!mEventState.mAlive) return;
  PostRemoveStatuses(*this, mEventState.mPlayerEntity, StatusEffectType::CriticallyWounded);
  PostRemoveStatuses(*this, mEventState.mPlayerEntity, StatusEffectType::Wounded);
}

void RegionScene::endSpawnProtection() {
  if (!mEventState.mAlive) return;
  PostRemoveStatuses(*this, mEventState.mPlayerEntity, StatusEffectType::Spawning);
}

void RegionScene::killPlayer() {
  if (mDisableDeathSetting < 0) mDisableDeathSetting = SettingOn("debug_disable_death", false) ? 1 : 0;
  const EntityID player = mEventState.mPlayerEntity;
  EvDamageEntity giveUp;
  giveUp.entity = player;
  giveUp.amount = kGiveUpDamage;
  giveUp.damageCause = static_cast<DamageCause>(kCauseGaveUp);
  if (mDebugMode && mDisableDeathSetting == 1) {
    // Damage does not kill while death is off: the body dies at once, and
    // the death still reads as a give-up.
    EvKillEntity kill;
    kill.entity = player;
    kill.killer = InvalidID;
    kill.item = InvalidID;
    kill.killAttachedItem = false;
    kill.removeInstantly = false;
    stream(kill);
    if (gCore->healthSystem != nullptr) gCore->healthSystem->mLastPlayerDamage = giveUp;
    return;
  }
  stream(giveUp);
}

void RegionScene::respawnPlayer(const ExitState& exit) { respawnPlayer(exit, true); }

void RegionScene::respawnPlayer(const ExitState& exit, bool withIris) {
  // Five to fifteen minutes pass on the way.
  mWorldClock += (RandUnit() * 10.0 + 5.0) * 60.0;
  gCore->cursorKind = CURSOR_ARROW;
  gCore->alternateCursor = false;

  if (!withIris) {
    if (mEventState.mAlive && CurrentGameSeed().hasModifier(kStashesLostModifier)) removeDeathStashes(false);
    if (mGame != nullptr) mGame->requestExit(exit);
    return;
  }

  startCutscene(CK_IRIS_OUT);
  mPendingExit = exit;
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(SFX_WOOSH_IN, 0.0, 0.0, 1.0f);
  const sf::Vector2<double> door = exit.details.position;
  if (mEventState.mAlive && exit.type == ExitType::Door && (door.x != 0.0 || door.y != 0.0)) {
    mCutscene.irisCentreTo = door + sf::Vector2<double>(0.0, 2.5);
  }
}

void RegionScene::createRespawnedPlayer() {
  mArrivedAfterDeath = true;
  setArrivalDoor(-1);
  setUpPlayer();
  placePlayer();
}

}  // namespace tq
