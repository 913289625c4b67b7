// The player's death in a region: the sentences, the wounds of the wounds
// modifier and the final death, what the scene forgets and keeps of the
// player, the lost-item summary and its notices; healing, the end of the
// spawn protection, giving up and leaving the region.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/package_world.h"
#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/stringtools.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/status.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

using Texts = std::set<std::string>;

// Every sentence the words can make: prefix + word + "!".
Texts Sentences(const std::string& prefix, std::initializer_list<const char*> words) {
  Texts out;
  for (const char* w : words) out.insert(prefix + w + "!");
  return out;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class RegionDeathTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      return id == GetResourceID("item/rope") ? &rope : nullptr;
    });
    rope.spriteName = "sprite/item/rope";
    scene = std::make_unique<RegionScene>(&game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    CSrand(7);
  }
  void TearDown() override {
    scene.reset();
    SetItemInfoLookupForTests(nullptr);
    SetSoundHookForTests(nullptr);
    PhysicsWorldTest::TearDown();
  }

  Entity& makePlayer(sf::Vector2<double> at = {384.0, 384.0}) {
    Entity& e = makeEntity("player", at);
    e.add(Effectable());
    e.add(PlayerControl());
    scene->mEventState.mPlayerEntity = e.id;
    scene->mEventState.mAlive = true;
    gCore->combatSystem->mPlayerId = e.id;
    gCore->humanoidController->mPlayerId = e.id;
    return e;
  }
  void addStatus(EntityID id, StatusEffectType type, int statusId, const char* name = "") {
    Status status;
    status.effect.type = type;
    status.effect.altName = name;
    status.statusId = statusId;
    gCore->entitySystem->getEntity(id).get<Effectable>().statuses.push_back(status);
  }
  void addWounds(EntityID id, int wounds, int criticals) {
    for (int i = 0; i < wounds; ++i) addStatus(id, StatusEffectType::Wounded, 10 + i, "sore head");
    for (int i = 0; i < criticals; ++i) addStatus(id, StatusEffectType::CriticallyWounded, 20 + i, "sad heart");
  }
  void lethal(int cause, DamageType type = DamageType::Normal, EntityID damager = InvalidID) {
    EvDamageEntity record;
    record.damageCause = static_cast<DamageCause>(cause);
    record.type = type;
    record.damager = damager;
    gCore->healthSystem->mLastPlayerDamage = record;
  }
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    for (const Notification& n : gCore->getNotifications()) out.push_back(n.text);
    return out;
  }

  FakeGame game;
  ItemInfo rope;
  std::unique_ptr<RegionScene> scene;
  std::vector<int> sounds;
};

TEST_F(RegionDeathTest, SentencesByCauseAndDamageType) {
  struct Case {
    int cause;
    DamageType type;
    Texts sentences;
  };
  const Texts other = Sentences("You were ", {"damaged", "wounded", "hit"});
  const Case cases[] = {
      {2, DamageType::Normal, {"You were smooshed!"}},
      {3, DamageType::Normal, {"You were shot!"}},
      {4, DamageType::Fire, Sentences("You were ", {"burnt", "scorched", "sizzled"})},
      {7, DamageType::Cold, Sentences("You were ", {"frozen", "iced", "chilled"})},
      {7, DamageType::Poison, Sentences("You were ", {"poisoned", "blighted", "contaminated"})},
      {4, DamageType::Void, Sentences("You were ", {"quantised", "deconstructed", "dephased"})},
      {7, DamageType::Bleed, Sentences("You were ", {"bled", "skewered", "stabbed"})},
      {7, DamageType::Rust, other},
      {4, DamageType::Slash, other},
      {5, DamageType::Normal, Sentences("You ", {"fell", "slipped and fell", "splatted", "were squished"})},
      {6, DamageType::Normal, Sentences("You were ", {"stabbed", "spiked", "poked"})},
      {8, DamageType::Normal, Sentences("You ", {"suffocated", "ran out of air", "forgot to breathe"})},
      {9, DamageType::Normal, {"You rusted!"}},
      {10, DamageType::Normal, Sentences("You were ", {"quantised", "deconstructed", "quantically denatured"})},
      {11, DamageType::Normal, Sentences("You were ", {"buried", "crushed", "smooshed"})},
      {12, DamageType::Normal, Sentences("You ", {"ended it", "gave up", "got stuck", "were in a pickle"})},
      {1, DamageType::Normal,
       Sentences("", {"Wounded by something", "Damaged by something", "Harmed by something", "Bruised by something",
                      "Hurt by something"})},
      {0, DamageType::Normal, {""}},
      {13, DamageType::Fire, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause * 100 + static_cast<int>(c.type));
    // Over enough deaths every word turns up, and nothing else does.
    Texts seen;
    for (int i = 0; i < 200; ++i) seen.insert(DeathSentence(c.cause, c.type, InvalidID));
    EXPECT_EQ(seen, c.sentences);
  }

  // An attacker is named with its article; one whose entity is gone is "something".
  const EntityID goblin = makeEntity("a goblin").id;
  const std::string named = DeathSentence(1, DamageType::Normal, goblin);
  EXPECT_TRUE(named.ends_with(" by a Goblin!")) << named;
  gCore->entitySystem->removeEntity(goblin, 0);
  frame(0.0);
  EXPECT_TRUE(DeathSentence(1, DamageType::Normal, goblin).ends_with(" by something!"));
}

TEST_F(RegionDeathTest, WoundsOnlyUnderTheModifierAndNotForTheImmuneOrTheBuried) {
  struct Case {
    const char* what;
    bool modifier;
    int character;
    bool ended;
    int cause;
    int wounds;
    int criticals;
    int addedType;  // 0 none
    bool final;
  };
  const Case cases[] = {
      {"first wound", true, 0, false, 5, 0, 0, 41, false},
      {"fourth wound", true, 0, false, 5, 3, 0, 41, false},
      {"fifth is critical", true, 0, false, 5, 4, 0, 42, false},
      {"critical then dies", true, 0, false, 5, 4, 1, 0, true},
      {"no modifier", false, 0, false, 5, 4, 1, 0, false},
      {"immune character", true, 2, false, 5, 0, 1, 0, false},
      {"ended game", true, 0, true, 5, 0, 1, 0, false},
      {"buried", true, 0, false, 11, 0, 1, 0, false},
      {"gave up", true, 0, false, 12, 0, 0, 41, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(std::begin(game.props.seed.modifiers), std::end(game.props.seed.modifiers), std::uint8_t{0});
    if (c.modifier) game.props.seed.addModifier(2);
    game.props.seed.character = c.character;
    game.props.hasEnded = c.ended;
    const EntityID player = makePlayer().id;
    addStatus(player, StatusEffectType::Spawning, 1);
    addWounds(player, c.wounds, c.criticals);
    lethal(c.cause);
    scene->onPlayerDeath();

    const std::vector<StatusEffect>& kept = scene->mKeptInjuries;
    const std::size_t carried = static_cast<std::size_t>(c.wounds + c.criticals);
    ASSERT_EQ(kept.size(), carried + (c.addedType != 0 ? 1 : 0));
    for (std::size_t i = 0; i < carried; ++i) {
      EXPECT_EQ(kept[i].type, i < static_cast<std::size_t>(c.wounds) ? StatusEffectType::Wounded
                                                                      : StatusEffectType::CriticallyWounded);
    }
    EXPECT_EQ(scene->mFinalDeath, c.final);
    if (c.addedType == 0) continue;
    const StatusEffect& wound = kept.back();
    EXPECT_EQ(static_cast<int>(wound.type), c.addedType);
    EXPECT_EQ(wound.durationType, EffectDuration::Permanent);
    EXPECT_EQ(wound.value, 1.0);
    const std::string name = wound.altName.str();
    const std::size_t blank = name.find(' ');
    ASSERT_NE(blank, std::string::npos) << name;
    const std::set<std::string> words = c.addedType == 41
                                            ? std::set<std::string>{"injured", "bruised", "sore", "sprained", "damaged"}
                                            : std::set<std::string>{"destroyed", "broken", "lost", "cracked",
                                                                    "depleted", "sad"};
    EXPECT_EQ(words.count(name.substr(0, blank)), 1u) << name;
    EXPECT_TRUE(Contains(scene->mCutscene.deathText, TitleCase(name))) << scene->mCutscene.deathText;
  }
}

TEST_F(RegionDeathTest, TheFifthWoundIsCriticalAndWarnsOfTheNext) {
  game.props.seed.addModifier(2);
  for (const bool hints : {true, false}) {
    SCOPED_TRACE(hints);
    scene->mInGameGUI->mTooltipHintMode = hints;
    const EntityID player = makePlayer().id;
    addWounds(player, 4, 0);
    lethal(2);
    scene->onPlayerDeath();
    const std::string& text = scene->mCutscene.deathText;
    const std::string name = TitleCase(scene->mKeptInjuries.back().altName.str());
    // The title, then the critical icon in its tight box and the wound's name.
    EXPECT_EQ(text.rfind("You were smooshed!\n=", 0), 0u) << text;
    EXPECT_TRUE(Contains(text, "@<*6@{sprite/gui/e_death:icon}@} { @> " + name + "\n")) << text;
    EXPECT_EQ(Contains(text, "The next wound will result in death."), hints) << text;
    EXPECT_EQ(Contains(text, "@{sprite/gui/d_hint:icon}"), hints);
  }

  // A critical wound carried into a death that cannot end the game is recalled.
  scene->mInGameGUI->mTooltipHintMode = true;
  const EntityID player = makePlayer().id;
  addWounds(player, 0, 1);
  lethal(11);
  scene->onPlayerDeath();
  EXPECT_FALSE(scene->mFinalDeath);
  EXPECT_FALSE(Contains(scene->mCutscene.deathText, "e_death"));
  EXPECT_TRUE(Contains(scene->mCutscene.deathText, "The next wound will result in death."));
}

TEST_F(RegionDeathTest, ADeathWhileCriticallyWoundedIsGameOver) {
  game.props.seed.addModifier(2);
  const EntityID player = makePlayer().id;
  addWounds(player, 2, 1);
  scene->mBrokenItems.push_back({"Plank", false, ResourceID(), 7, true});
  lethal(3);
  const std::size_t before = notices().size();
  scene->onPlayerDeath();
  EXPECT_TRUE(scene->mFinalDeath);
  EXPECT_EQ(scene->mCutscene.gameOverText, "Game Over!\n=You were shot!");
  EXPECT_EQ(scene->mCutscene.deathText, "");
  EXPECT_EQ(notices().size(), before);  // no item summary
  EXPECT_EQ(scene->mKeptInjuries.size(), 3u);

  // Without a sentence the game-over text has no second line.
  const EntityID next = makePlayer().id;
  addWounds(next, 0, 1);
  lethal(0);
  scene->onPlayerDeath();
  EXPECT_EQ(scene->mCutscene.gameOverText, "Game Over!\n=");
}

TEST_F(RegionDeathTest, AGameOverDoesNotEndTheNextGameAtItsFirstDeath) {
  // One scene plays every game of a run: the lost game's last death must not
  // carry over into the first death of the game started after it.
  game.props.seed.addModifier(2);
  const EntityID last = makePlayer().id;
  addWounds(last, 4, 1);
  lethal(3);
  scene->onPlayerDeath();
  ASSERT_TRUE(scene->mFinalDeath);

  scene->mCutscene.gameOverText.clear();
  makePlayer();  // unwounded
  lethal(5);
  scene->onPlayerDeath();
  EXPECT_FALSE(scene->mFinalDeath);
  EXPECT_EQ(scene->mCutscene.gameOverText, "");
  ASSERT_EQ(scene->mKeptInjuries.size(), 1u);
  EXPECT_EQ(scene->mKeptInjuries.back().type, StatusEffectType::Wounded);
  EXPECT_TRUE(Contains(scene->mCutscene.deathText, "You ")) << scene->mCutscene.deathText;
  EXPECT_EQ(scene->mCutscene.deathsLeft, 4);
}

TEST_F(RegionDeathTest, TheSceneForgetsThePlayerAndKeepsRemainsOnlyWithBetterPhysics) {
  for (const bool better : {false, true}) {
    SCOPED_TRACE(better);
    for (int i = 0; i < 3; ++i) frame(0.0);  // the last body goes
    gCore->graphicsSettings.betterPhysics = better;
    game.props.stats.deaths = 4;
    game.props.playerAlive = true;
    gCore->mobSpawner->mActive = true;
    gCore->cursorKind = CURSOR_ATTACK;
    gCore->alternateCursor = true;
    scene->mPlayerRemains = InvalidID;
    const EntityID player = makePlayer({300.5, 320.0}).id;
    scene->mHoverEntity = player;
    scene->mHoverInReach = true;
    scene->mHoverInteractive = scene->mHoverTargetable = true;
    scene->mTargetCellSet = true;
    gCore->combatSystem->mAutoTargetId = player;
    lethal(5);
    scene->onPlayerDeath();

    EXPECT_FALSE(scene->mEventState.mAlive);
    EXPECT_EQ(scene->mEventState.mPlayerEntity, InvalidID);
    EXPECT_FALSE(game.props.playerAlive);
    EXPECT_EQ(game.props.stats.deaths, 5);
    EXPECT_FALSE(gCore->mobSpawner->mActive);
    EXPECT_EQ(gCore->combatSystem->mPlayerId, InvalidID);
    EXPECT_EQ(gCore->combatSystem->mAutoTargetId, InvalidID);
    EXPECT_EQ(gCore->humanoidController->mPlayerId, InvalidID);
    EXPECT_EQ(gCore->cursorKind, CURSOR_ARROW);
    EXPECT_FALSE(gCore->alternateCursor);
    EXPECT_EQ(scene->mHoverEntity, InvalidID);
    EXPECT_FALSE(scene->mHoverInReach);
    EXPECT_FALSE(scene->mHoverInteractive || scene->mHoverTargetable);
    EXPECT_FALSE(scene->mTargetCellSet);
    EXPECT_TRUE(scene->mHasDeathPosition);
    EXPECT_FALSE(scene->mAvoidDeathArea);
    EXPECT_EQ(scene->mDeathPosition, sf::Vector2<double>(300.5, 320.0));

    Entity& body = gCore->entitySystem->getEntity(player);
    if (better) {
      EXPECT_EQ(scene->mPlayerRemains, player);
      EXPECT_FALSE(gCore->entitySystem->isMarkedForRemoval(player));
      EXPECT_FALSE(body.has<PlayerControl>());
    } else {
      EXPECT_EQ(scene->mPlayerRemains, InvalidID);
      EXPECT_TRUE(gCore->entitySystem->isMarkedForRemoval(player));
    }
  }
}

// Giving up, a creature's blow and a creature's shot each make the place of
// death one to keep away from: the trail round it goes, and the respawn
// searches outside its box. A fall, or a shot with no creature behind it,
// brings the player back by the trail as before.
TEST_F(RegionDeathTest, GivingUpOrAKillByACreatureClearsTheTrailAroundThePlaceOfDeath) {
  const std::deque<sf::Vector2i> trail = {{384, 384}, {300, 300}, {391, 384}, {392, 384}, {384, 377}};
  const EntityID squire = makeEntity("squire", {390.0, 384.0}).id;
  gCore->entitySystem->getEntity(squire).add(Mob());
  const EntityID trap = makeEntity("dart trap", {390.0, 380.0}).id;
  struct Case {
    int cause;
    EntityID damager;
    bool avoided;
  };
  const Case cases[] = {{12, InvalidID, true}, {1, squire, true},     {3, squire, true},
                        {3, trap, false},      {3, InvalidID, false}, {5, InvalidID, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cause " << c.cause << ", damager " << c.damager);
    makePlayer({384.0, 384.0});
    scene->mSafePositions = trail;
    scene->mSafeTrailTime = 3.0f;
    lethal(c.cause, DamageType::Normal, c.damager);
    scene->onPlayerDeath();
    EXPECT_EQ(scene->mAvoidDeathArea, c.avoided);
    if (c.avoided) {
      // Closer than 8 goes; exactly 8 stays; the order holds.
      EXPECT_EQ(scene->mSafePositions, (std::deque<sf::Vector2i>{{300, 300}, {392, 384}}));
      EXPECT_EQ(scene->mSafeTrailTime, 10.0f);
    } else {
      EXPECT_EQ(scene->mSafePositions, trail);
      EXPECT_EQ(scene->mSafeTrailTime, 3.0f);
    }
  }
}

TEST_F(RegionDeathTest, TheLostItemsAreSummedUpAndEachIsAnnounced) {
  makePlayer();
  scene->mBrokenItems = {{"Rope", true, GetResourceID("item/rope"), 0, false}};
  scene->mDestroyedItems = {{"Plank", false, ResourceID(), 7, true},
                            {"Ghost", true, GetResourceID("item/ghost"), 0, false},
                            {"Plank Wall", false, ResourceID(), 8, false}};
  lethal(9);
  const std::size_t before = notices().size();
  scene->onPlayerDeath();

  // Item and block icons alike: style 0 and two blanks after.
  const std::string rope = "@<0@{sprite/item/rope:icon}@} {  @>";
  const std::string plank = "@<0@[7:1]@} {  @>";
  const std::string wall = "@<0@[8:0]@} {  @>";
  const std::vector<std::string> all = notices();
  // One notice per item; an item type without info shows no icon.
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
            (std::vector<std::string>{"Broken " + rope, "Destroyed " + plank, "Destroyed ", "Destroyed " + wall}));

  const std::string& text = scene->mCutscene.deathText;
  EXPECT_EQ(text.rfind("You rusted!\n=", 0), 0u) << text;
  const std::size_t broken = text.find("@{sprite/gui/d_broken:icon}@} {  Broken   " + rope + " \n~");
  const std::size_t destroyed =
      text.find("@{sprite/gui/d_lost:icon}@} {  Destroyed  " + plank + "  " + wall + " \n=");
  EXPECT_NE(broken, std::string::npos) << text;
  EXPECT_NE(destroyed, std::string::npos) << text;
  EXPECT_LT(broken, destroyed);
  EXPECT_FALSE(Contains(text, "d_dropped"));
}

TEST_F(RegionDeathTest, ADestroyedItemsNoticeShowsThatItemsIconNotTheHeldOnes) {
  ItemInfo minipick, paddlesword;
  minipick.spriteName = "sprite/item/minipick";
  paddlesword.spriteName = "sprite/item/paddlesword";
  SetItemInfoLookupForTests([&](ResourceID id) -> const ItemInfo* {
    if (id == GetResourceID("item/minipick")) return &minipick;
    if (id == GetResourceID("item/paddlesword")) return &paddlesword;
    return nullptr;
  });
  makePlayer();
  // Holding the minipick when the paddlesword was destroyed.
  scene->mDestroyedItems = {{"Paddlesword", true, GetResourceID("item/paddlesword"), 0, false}};
  lethal(9);
  const std::size_t before = notices().size();
  scene->onPlayerDeath();
  const std::vector<std::string> all = notices();
  ASSERT_EQ(all.size(), before + 1);
  EXPECT_TRUE(Contains(all.back(), "@{sprite/item/paddlesword:icon}")) << all.back();
  EXPECT_FALSE(Contains(all.back(), "minipick")) << all.back();
  EXPECT_TRUE(Contains(scene->mCutscene.deathText, "@{sprite/item/paddlesword:icon}"));
}

TEST_F(RegionDeathTest, APlainDeathReadsAsItsSentenceAlone) {
  makePlayer();
  lethal(2);
  scene->onPlayerDeath();
  EXPECT_EQ(scene->mCutscene.deathText, "You were smooshed!\n=");
  makePlayer();
  lethal(40);
  scene->onPlayerDeath();
  EXPECT_EQ(scene->mCutscene.deathText, "You Died!\n=");
}

TEST_F(RegionDeathTest, VolatileCharactersExplodeUnlessSwapped) {
  struct Case {
    int character;
    bool swap;
    bool blast;
    DamageType type;
    double radius;
  };
  for (const Case& c : {Case{1, false, true, DamageType::Poison, 4.0}, Case{264, false, true, DamageType::Fire, 6.0},
                        Case{0, false, false, DamageType::Fire, 0.0}, Case{1, true, false, DamageType::Fire, 0.0}}) {
    SCOPED_TRACE(c.character * 10 + c.swap);
    game.props.seed.character = c.character;
    scene->mCharacterSwap = c.swap;
    const EntityID player = makePlayer({300.0, 310.0}).id;
    lethal(5);
    scene->onPlayerDeath();
    const std::vector<EvSpawnExplosion> blasts = PostedEvents<EvSpawnExplosion>(*scene);
    ASSERT_EQ(blasts.size(), c.blast ? 1u : 0u);
    if (!c.blast) continue;
    EXPECT_EQ(blasts[0].entity, player);
    EXPECT_EQ(blasts[0].damageType, c.type);
    EXPECT_EQ(blasts[0].x, 300.0);
    EXPECT_EQ(blasts[0].y, 311.5);
    EXPECT_EQ(blasts[0].radius, c.radius);
  }
}

TEST_F(RegionDeathTest, ACharacterSwapCountsTheDeathButShowsNothing) {
  game.props.seed.addModifier(2);
  scene->mCharacterSwap = true;
  scene->mBrokenItems = {{"Plank", false, ResourceID(), 7, true}};
  const EntityID player = makePlayer().id;
  addWounds(player, 0, 1);
  lethal(5);
  const std::size_t before = notices().size();
  static_cast<RegionEventHost&>(*scene).reportDeathDamage();
  EXPECT_FALSE(scene->mCharacterSwap);  // that death is handled
  EXPECT_FALSE(scene->mEventState.mAlive);
  EXPECT_EQ(game.props.stats.deaths, 1);
  EXPECT_FALSE(scene->mFinalDeath);
  EXPECT_EQ(scene->mKeptInjuries.size(), 1u);
  EXPECT_EQ(scene->mCutscene.deathText, "");
  EXPECT_EQ(scene->mCutscene.gameOverText, "");
  EXPECT_EQ(notices().size(), before);
}

TEST_F(RegionDeathTest, HealingAndTheEndOfSpawnProtectionRemoveTheirStatuses) {
  const EntityID player = makePlayer().id;
  addStatus(player, StatusEffectType::Wounded, 1);
  addStatus(player, StatusEffectType::CriticallyWounded, 2);
  addStatus(player, StatusEffectType::Spawning, 3);
  addStatus(player, StatusEffectType::Wounded, 4);
  addStatus(player, StatusEffectType::CriticallyWounded, 5);
  scene->mKeptInjuries.resize(2);
  auto removed = [&] {
    std::vector<std::uint32_t> ids;
    for (const EvRemoveStatusEffect& r : PostedEvents<EvRemoveStatusEffect>(*scene)) {
      EXPECT_EQ(r.target, player);
      ids.push_back(r.statusId);
    }
    return ids;
  };
  scene->healWounds();
  EXPECT_EQ(removed(), (std::vector<std::uint32_t>{2, 5, 1, 4}));  // the critical ones first
  EXPECT_EQ(scene->mKeptInjuries.size(), 2u);
  scene->endSpawnProtection();
  EXPECT_EQ(removed(), (std::vector<std::uint32_t>{3}));

  scene->mEventState.mAlive = false;
  scene->healWounds();
  scene->endSpawnProtection();
  EXPECT_TRUE(removed().empty());
}

TEST_F(RegionDeathTest, GivingUpDealsLethalDamageOrKillsWhenDeathIsOff) {
  const EntityID player = makePlayer().id;
  scene->killPlayer();
  const std::vector<EvDamageEntity> damage = PostedEvents<EvDamageEntity>(*scene);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].entity, player);
  EXPECT_EQ(damage[0].amount, 999.0f);
  EXPECT_EQ(static_cast<int>(damage[0].damageCause), 12);
  EXPECT_TRUE(damage[0].lethal);

  // With death switched off for debugging the body is killed outright, and
  // the death still reads as a give-up. The setting is read once.
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    RegionScene other(&game);
    other.mEventState.mPlayerEntity = player;
    other.mEventState.mAlive = true;
    other.mDebugMode = debug;
    gCore->settings->set("debug_disable_death", true);
    lethal(5);
    other.killPlayer();
    gCore->settings->set("debug_disable_death", false);
    other.killPlayer();
    const std::vector<EvKillEntity> kills = PostedEvents<EvKillEntity>(other);
    ASSERT_EQ(kills.size(), debug ? 2u : 0u);
    if (!debug) continue;
    EXPECT_EQ(kills[0].entity, player);
    EXPECT_EQ(kills[0].killer, InvalidID);
    EXPECT_FALSE(kills[0].removeInstantly);
    const EvDamageEntity& record = gCore->healthSystem->mLastPlayerDamage;
    EXPECT_EQ(record.entity, player);
    EXPECT_EQ(record.amount, 999.0f);
    EXPECT_EQ(static_cast<int>(record.damageCause), 12);
  }
}

TEST_F(RegionDeathTest, LeavingWithoutIrisHandsTheExitToTheGame) {
  makePlayer();
  for (GameServices* services : {static_cast<GameServices*>(&game), static_cast<GameServices*>(nullptr)}) {
    RegionScene leaving(services);
    leaving.mEventState.mAlive = true;
    gCore->cursorKind = CURSOR_DOOR;
    gCore->alternateCursor = true;
    for (int i = 0; i < 20; ++i) {
      const double before = leaving.mWorldClock;
      ExitState exit(ExitType::QuickTravel);
      exit.targetRegion = i;
      leaving.respawnPlayer(exit, false);
      // Five to fifteen minutes of game time pass, with or without a game.
      EXPECT_GE(leaving.mWorldClock - before, 300.0);
      EXPECT_LE(leaving.mWorldClock - before, 900.0);
    }
    EXPECT_EQ(gCore->cursorKind, CURSOR_ARROW);
    EXPECT_FALSE(gCore->alternateCursor);
  }
  ASSERT_EQ(game.exits.size(), 20u);
  EXPECT_EQ(game.exits[3].type, ExitType::QuickTravel);
  EXPECT_EQ(game.exits[3].targetRegion, 3);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(RegionDeathTest, LeavingWithIrisWaitsForTheCutscene) {
  struct Case {
    bool alive;
    ExitType type;
    sf::Vector2<double> door;
    sf::Vector2<double> centre;
  };
  for (const Case& c : {Case{true, ExitType::Door, {300.0, 310.0}, {300.0, 312.5}},
                        Case{false, ExitType::Door, {300.0, 310.0}, {0.0, 0.0}},
                        Case{true, ExitType::Door, {0.0, 0.0}, {0.0, 0.0}},
                        Case{true, ExitType::Died, {300.0, 310.0}, {0.0, 0.0}}}) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.alive);
    scene->mCutscene = CutsceneState();
    scene->mEventState.mAlive = c.alive;
    sounds.clear();
    const double before = scene->mWorldClock;
    ExitState exit(c.type);
    exit.targetRegion = 2;
    exit.details.position = c.door;
    scene->respawnPlayer(exit, true);
    EXPECT_GE(scene->mWorldClock - before, 300.0);
    EXPECT_EQ(scene->mPendingExit.type, c.type);
    EXPECT_EQ(scene->mPendingExit.targetRegion, 2);
    EXPECT_EQ(scene->mCutscene.irisCentreTo, c.centre);
    EXPECT_EQ(sounds, (std::vector<int>{SFX_WOOSH_IN}));
  }
  EXPECT_TRUE(game.exits.empty());

  // The handlers' exits go with the iris.
  RegionEventHost& host = *scene;
  host.respawnPlayer(ExitState(ExitType::Died));
  EXPECT_EQ(scene->mPendingExit.type, ExitType::Died);
  EXPECT_TRUE(game.exits.empty());
}

// Under modifier 3 a living player's exit without iris loses every stash;
// with iris the exit waits for the iris to close, and its end hands the exit
// over without starting a second iris.
TEST_F(RegionDeathTest, StashesAreLostWhenTheLivingPlayerLeavesUnderModifierThree) {
  game.props.seed.addModifier(3);
  const auto makeStash = [&] {
    Entity& e = makeEntity("stash", {310.0, 310.0});
    e.add(Inventory(4, false)).isDeathStash = true;
    return e.id;
  };
  for (const bool alive : {false, true}) {
    SCOPED_TRACE(alive);
    const EntityID stash = makeStash();
    scene->mEventState.mAlive = alive;
    scene->respawnPlayer(ExitState(ExitType::Died), false);
    EXPECT_EQ(gCore->entitySystem->isMarkedForRemoval(stash), alive);
  }
  EXPECT_EQ(game.exits.size(), 2u);

  const EntityID stash = makeStash();
  ExitState exit(ExitType::QuickTravel);
  exit.targetRegion = 4;
  sounds.clear();
  scene->respawnPlayer(exit, true);
  EXPECT_FALSE(gCore->entitySystem->isMarkedForRemoval(stash));
  EXPECT_EQ(game.exits.size(), 2u);
  for (int i = 0; i < 120 && scene->mInCutscene; ++i) scene->updateCutscene(1.0f / 60.0f);
  EXPECT_FALSE(scene->mInCutscene);
  EXPECT_EQ(scene->mCutsceneKind, CK_IRIS_OUT);
  ASSERT_EQ(game.exits.size(), 3u);
  EXPECT_EQ(game.exits[2].type, ExitType::QuickTravel);
  EXPECT_EQ(game.exits[2].targetRegion, 4);
  EXPECT_TRUE(gCore->entitySystem->isMarkedForRemoval(stash));
  EXPECT_EQ(sounds, (std::vector<int>{SFX_WOOSH_IN}));
}

// The respawn in the region over the built package: a new body for the
// character, carrying the wound of the death before.
class RegionRespawnTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    packageWorld.install();
    game.regions.resize(1);
    mWorld->region = &game.regions[0];
    mWorld->spawnX = 384;
    mWorld->spawnY = 300;
    scene = std::make_unique<RegionScene>(&game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
  }
  void TearDown() override {
    scene.reset();
    packageWorld.restore();
    PhysicsWorldTest::TearDown();
    packageWorld.freeChunks();
  }

  FakeGame game;
  std::unique_ptr<RegionScene> scene;
  PackageWorld packageWorld;
  std::unique_ptr<World>& mWorld = packageWorld.world;
};

TEST_F(RegionRespawnTest, ARespawnInTheRegionMakesANewPlayerWithTheKeptWound) {
  game.props.seed.addModifier(2);
  scene->setUpPlayer();
  const EntityID first = scene->mEventState.mPlayerEntity;
  ASSERT_NE(first, InvalidID);
  PostedEvents<EvApplyStatusEffect>(*scene);
  EvDamageEntity lethal;
  lethal.damageCause = static_cast<DamageCause>(5);
  gCore->healthSystem->mLastPlayerDamage = lethal;
  scene->onPlayerDeath();
  ASSERT_EQ(scene->mKeptInjuries.size(), 1u);
  const std::string wound = scene->mKeptInjuries[0].altName.str();
  for (int i = 0; i < 3; ++i) gCore->entitySystem->update();  // the body goes

  RegionEventHost& host = *scene;
  host.createRespawnedPlayer();
  const EntityID second = scene->mEventState.mPlayerEntity;
  ASSERT_NE(second, InvalidID);
  EXPECT_NE(second, first);
  EXPECT_TRUE(scene->mEventState.mAlive);
  EXPECT_EQ(gCore->combatSystem->mPlayerId, second);
  EXPECT_TRUE(gCore->mobSpawner->mActive);
  EXPECT_TRUE(scene->mKeptInjuries.empty());
  const std::vector<EvApplyStatusEffect> effects = PostedEvents<EvApplyStatusEffect>(*scene);
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects[0].target, second);
  EXPECT_EQ(effects[0].effect.type, StatusEffectType::Wounded);
  EXPECT_EQ(effects[0].effect.altName.str(), wound);
}

}  // namespace
}  // namespace tq::test
