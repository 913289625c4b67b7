// The playable characters: the roster and its lookups, and what a
// character's id does to its entity (body values, skin palette and head,
// innate statuses).

#include "tq/system/gameplay/charactermanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/sprite_fixtures.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/colour.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/breather.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/gui/richstring.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq::test {
namespace {

// A double field holding a single-precision constant.
double F(float value) { return static_cast<double>(value); }

std::vector<PlayableCharacter> Roster() {
  std::vector<PlayableCharacter> list;
  BuildCharacterList(list);
  return list;
}

const PlayableCharacter& Find(const std::vector<PlayableCharacter>& list, int id) {
  return FindPlayableCharacter(list, static_cast<std::int16_t>(id));
}

std::string PortraitName(const PlayableCharacter& c) { return GetResourceName(c.portrait); }

// ---- Roster ----

TEST(CharacterRoster, ThirtyOneRecordsInTheirOrderWithTheirEntries) {
  const std::vector<PlayableCharacter> list = Roster();
  std::vector<int> ids;
  for (const PlayableCharacter& c : list) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<int>{40, 34, 41, 32, 42, 33, 2,   0,   1,   16,  272, 273, 8,   256, 257, 260,
                                   261, 129, 130, 264, 268, 269, 276, 277, 280, 290, 300, 368, 128, 131, 132}));

  struct Row {
    int id;
    std::string name;
    CharacterUnlock unlock;
    std::string hint;
    std::string code;
    std::string portrait;
    int pronoun;
    int monstrous;
    bool isVariant;
    int baseId;
    std::vector<int> traits;
  };
  const std::vector<Row> rows = {
      {40, "Human ", CharacterUnlock::Available, "", "", "human_f_alt", 1, 0, false, 0, {0}},
      {33, "Human", CharacterUnlock::Available, "", "", "human_m_dark_alt", 0, 0, true, 40, {0}},
      {1, "Tuvrin", CharacterUnlock::Secret, "", "", "tuvrin_alt_2", 0, 1, true, 0, {7, 10, 11, 16}},
      {272, "Radizid", CharacterUnlock::Challenge, "Use a staff.", "", "radizid_alt", 0, 0, false, 0, {9}},
      {8, "Elemental", CharacterUnlock::Challenge, "Rescue the heart from the hive.", "", "elemental", 2, 1, false, 0,
       {17, 19, 15, 16}},
      {129, "Ultimate Tovrin", CharacterUnlock::Hidden, "", "", "tovrin", 0, 1, false, 0, {}},
      {130, "That Crawl Guy", CharacterUnlock::Secret, "", "lanternix", "crawlguy", 0, 0, false, 0, {}},
      {300, "Werewolf", CharacterUnlock::Challenge, "Wait for a full moon.", "", "werewolf", 2, 1, false, 0,
       {18, 15, 13, 16, 21}},
      {128, "Wexel", CharacterUnlock::Secret, "", "gollywobbles", "01234", 0, 0, false, 0, {}},
      {132, "Kelbo", CharacterUnlock::Secret, "", "", "kelbo_alt", 0, 0, true, 131, {26}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const PlayableCharacter& c = Find(list, row.id);
    ASSERT_EQ(c.id, row.id);
    EXPECT_EQ(c.name, row.name);
    EXPECT_EQ(c.unlock.id, static_cast<int>(row.unlock));
    EXPECT_EQ(c.unlock.name, row.hint);
    EXPECT_EQ(c.unlock.text, row.code);
    EXPECT_EQ(PortraitName(c), "png/portraits/" + row.portrait);
    EXPECT_EQ(c.pronoun, row.pronoun);
    EXPECT_EQ(c.monstrous, row.monstrous);
    EXPECT_EQ(c.isVariant, row.isVariant);
    EXPECT_EQ(c.baseId, row.baseId);
    EXPECT_EQ(c.traits, row.traits);
  }
  EXPECT_EQ(Find(list, 2).description, "A friendly lemon.");
}

TEST(CharacterRoster, LookupFallsBackToTheFirstRecordAndModifiersFollowTheId) {
  const std::vector<PlayableCharacter> list = Roster();
  EXPECT_EQ(Find(list, 999).id, 40);
  EXPECT_EQ(&Find(list, 999), &list.front());
  EXPECT_EQ(Find(list, 273).name, "Zezurud");

  const std::map<int, std::vector<std::uint8_t>> modifiers = {
      {131, {1}}, {256, {4}}, {257, {4}}, {260, {4}}, {264, {4}}, {269, {4}}, {0, {}}, {132, {}}, {261, {}}};
  for (const auto& [id, codes] : modifiers) {
    EXPECT_EQ(GetCharacterModifiers(static_cast<std::int16_t>(id)), codes) << id;
  }
}

TEST(CharacterRoster, VariantsLinkToTheirBaseInRosterOrder) {
  const std::map<int, std::vector<std::uint16_t>> expected = {
      {40, {34, 41, 32, 42, 33}}, {0, {1}},     {272, {273}}, {256, {257}},
      {260, {261}},               {268, {269}}, {276, {277}}, {131, {132}}};
  for (const PlayableCharacter& c : Roster()) {
    const auto it = expected.find(c.id);
    EXPECT_EQ(c.variants, it == expected.end() ? std::vector<std::uint16_t>{} : it->second) << c.id;
  }
}

TEST(CharacterRoster, BodySpriteByPronounAndGlowById) {
  const std::set<int> female = {40, 41, 42, 16, 260, 269, 277, 290};
  const std::map<int, float> glows = {{0, 0.5f}, {1, 0.5f}, {8, 0.5f}, {2, 0.1f}, {264, 1.0f}};
  for (const PlayableCharacter& c : Roster()) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.pronoun == 1, female.count(c.id) == 1);
    EXPECT_EQ(c.bodySprite, GetResourceID(female.count(c.id) ? "sprite/human/human_female" : "sprite/human/human"));
    const auto glow = glows.find(c.id);
    EXPECT_EQ(c.glow, glow != glows.end());
    EXPECT_EQ(c.glowAmount, glow == glows.end() ? 0.0f : glow->second);
  }
}

TEST(CharacterRoster, SixHumansShareSixDistinctOfTheEightDescriptionsDrawnFromTheCosmeticSource) {
  const HumanDescriptions plain = [] {
    HumanDescriptions d;
    d.texts = {"They're made of meat.",           "An odd species. Doesn't glow.", "Four-limbed. Hardly capable.",
               "Reasonably tall. Likes clothing.", "Multi-cellular. Dislikes death.", "Organic. Handle with care.",
               "Thin-skinned. Terrestrial.",       "Suffering from parasites."};
    return d;
  }();
  std::set<std::string> markups;
  for (const std::string& text : plain.texts) markups.insert(gui::RichString().appendLine(text).toMarkup());

  const std::vector<int> humans = {40, 34, 41, 32, 42, 33};
  const auto descriptions = [&](std::uint32_t seed) {
    CSrand(seed);
    const std::vector<PlayableCharacter> list = Roster();
    std::vector<std::string> found;
    for (const int id : humans) found.push_back(Find(list, id).description);
    return found;
  };

  std::set<std::vector<std::string>> orders;
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const std::vector<std::string> found = descriptions(seed);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), 6u) << seed;
    for (const std::string& d : found) EXPECT_EQ(markups.count(d), 1u) << d;
    orders.insert(found);
  }
  // The shuffle follows the cosmetic source: other states, other orders.
  EXPECT_GT(orders.size(), 1u);
  EXPECT_EQ(descriptions(3), descriptions(3));

  // It reads that source once.
  CSrand(11);
  CRand();
  const std::uint32_t afterOne = CRandState();
  CSrand(11);
  Roster();
  EXPECT_EQ(CRandState(), afterOne);
}

TEST(CharacterRoster, HumanDescriptionsAdvanceBeforeTheyHandOutAndWrap) {
  HumanDescriptions d;
  d.texts = {"a", "b", "c"};
  std::vector<std::string> out;
  for (int i = 0; i < 4; ++i) out.push_back(d.next());
  const auto line = [](const char* text) { return gui::RichString().appendLine(text).toMarkup(); };
  EXPECT_EQ(out, (std::vector<std::string>{line("b"), line("c"), line("a"), line("b")}));
}

TEST(CharacterRoster, TraitLabelsAndIcons) {
  struct Case {
    int trait;
    const char* label;
    const char* icon;
  };
  for (const Case& c : std::vector<Case>{{0, "Easy", "png/portraits/icon_difficulty_easy"},
                                         {3, "Breathes\nUnderwater", "png/portraits/icon_breath_water"},
                                         {7, "Radiates", "png/portraits/icon_glow"},
                                         {13, "Harmed by\nFire", "png/portraits/icon_vulnerable"},
                                         {21, "Sanguine\nMoon", "png/portraits/icon_moon_blood"},
                                         {27, "Assassin", "png/portraits/icon_assassin"},
                                         {28, "Unknown", "png/portraits/icon_difficulty_normal"},
                                         {-1, "Unknown", "png/portraits/icon_difficulty_normal"}}) {
    EXPECT_EQ(CharacterTraitLabel(c.trait), c.label) << c.trait;
    EXPECT_EQ(CharacterTraitIcon(c.trait), c.icon) << c.trait;
  }
}

class CharacterCore : public CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
  }
  void TearDown() override { CoreSystem::shutdown(); }
};

TEST_F(CharacterCore, AMissingPortraitIsReportedOnlyWhereImagesAreLoaded) {
  {
    LogCapture log;
    Roster();  // headless: no images to look for
    EXPECT_FALSE(log.contains("Couldn't find portrait"));
  }
  gCore->headless = false;
  auto* lemon = new ImageResource();
  LoadedResource record;
  record.id = GetResourceID("png/portraits/lemon");
  record.classType = &typeid(ImageResource);
  record.object = lemon;
  ASSERT_TRUE(gCore->resources->insert(record));
  {
    LogCapture log;
    const std::vector<PlayableCharacter> list = Roster();
    EXPECT_EQ(list.size(), 31u);  // reported, kept
    EXPECT_EQ(log.count("Couldn't find portrait for "), 30);
    EXPECT_TRUE(log.contains("Couldn't find portrait for Tovrin"));
    EXPECT_FALSE(log.contains("Couldn't find portrait for Lemon"));
  }
  gCore->headless = true;
  delete lemon;
}

TEST_F(CharacterCore, TheCoreKeepsTheListAndAnUnlockNamesTheCharacter) {
  ASSERT_NE(gCore->characterManager, nullptr);
  EXPECT_TRUE(gCore->characterManager->characters.empty());
  {
    LogCapture log;
    gCore->unlockCharacter(264, false);  // no list yet: nothing to name
    EXPECT_FALSE(log.contains("Unlocked"));
  }
  gCore->characterManager->load();
  ASSERT_EQ(gCore->characterManager->characters.size(), 31u);
  const std::size_t before = gCore->getNotifications().size();
  for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{{272, "Radizid"}, {3, "Human "}}) {
    LogCapture log;
    gCore->unlockCharacter(static_cast<std::uint16_t>(id), false);
    EXPECT_TRUE(log.contains("Unlocked " + name + "!")) << id;
  }
  const std::vector<Notification> notes = gCore->getNotifications();
  ASSERT_EQ(notes.size(), before + 2);
  EXPECT_EQ(notes[before].text, "Unlocked Radizid!");
  EXPECT_EQ(notes[before + 1].text, "Unlocked Human !");
}

// ---- Body, appearance and innate statuses ----

const std::vector<std::string>& HeadNames() {
  static const std::vector<std::string> names = {
      "green_1", "green_2", "meteor", "male_5", "female_1", "lemon",   "twilight_3", "fibb",   "male_6",
      "male_4",  "female_3", "female_2", "wexel", "crawl",  "quib",    "kelbo",      "zevo",   "zava",
      "human_f", "human_m", "outlaw", "hunter", "radizid", "zezurud", "gromlet",    "werewolf"};
  return names;
}

// Each head map's one mode is "h" and its index, so the part shows which
// map it got.
std::string HeadCode(const std::string& name) {
  const auto& names = HeadNames();
  const auto index = std::find(names.begin(), names.end(), name) - names.begin();
  return "h" + std::string(index < 10 ? "00" : "0") + std::to_string(index);
}
FourCC HeadMode(const std::string& name) { return Code(HeadCode(name).c_str()); }

class CharacterBody : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    installWorld();
    SpriteDbFile db;
    for (const std::string& name : HeadNames()) {
      db.maps.push_back(Map("sprite/head/" + name, {Mode(HeadCode(name).c_str(), {Frame(0, 0, 7, 7, 3, 0)})}));
    }
    files.setDatabase(SpriteDbBytes(db));
    loader.setFileSource(&files);
    ASSERT_TRUE(loader.load());
    SetActiveSpriteLoader(&loader);
  }
  void TearDown() override {
    SetActiveSpriteLoader(nullptr);
    PhysicsWorldTest::TearDown();
  }

  // A character entity as the spawner hands it over: its components, and a
  // composite body whose second part is the head.
  EntityID character(double strength = 1.0, bool renderable = true) {
    Entity& e = makeEntity("character", {384.0, 384.0});
    Mob mob(1);
    mob.strength = strength;
    e.add(mob);
    e.add(Effectable());
    e.add(Breather(20.0f));
    e.add(Humanoid());
    e.add(Health(20.0f, 0x21872dffu, false));
    if (renderable) e.add(Renderable());
    const EntityID body = e.id;
    CompositeDriver driver;
    int index = 0;
    for (const char* name : {"tors", "head"}) {
      Entity& part = makeEntity(name);
      part.add(SpriteDriver());
      CompositeDriver::SubDriver sub;
      sub.entity = part.id;
      driver.parts.push_back(sub);
      driver.partNames.insert(vek::fixed_string<32>(name), index++);
    }
    GetEntity(body).add(driver);
    return body;
  }

  FourCC headMode(EntityID body) {
    const CompositeDriver& driver = GetEntity(body).get<CompositeDriver>();
    return GetEntity(driver.parts[1].entity).get<SpriteDriver>().spriteMap.firstMode;
  }

  FakeSpriteFiles files;
  SpriteLoader loader;
};

TEST_F(CharacterBody, BodyValuesById) {
  using DT = DamageType;
  const auto res = [](const Mob& mob, DT type) { return mob.effectResistance[static_cast<int>(type)]; };

  {
    const EntityID e = character(1.3);
    SetUpCharacterBody(e, 276);
    const Mob& mob = GetEntity(e).get<Mob>();
    EXPECT_EQ(mob.strength, 1.3 * 0.5);
    for (const double r : mob.effectResistance) EXPECT_EQ(r, F(-0.33f));
    EXPECT_TRUE(mob.needsArmour);
    EXPECT_EQ(GetEntity(e).get<Humanoid>().sizeFactors.x, 0.95f);
    EXPECT_EQ(GetEntity(e).get<Humanoid>().sizeFactors.y, 0.95f);
  }
  {
    const EntityID e = character();
    SetUpCharacterBody(e, 264);
    Entity& entity = GetEntity(e);
    const Mob& mob = entity.get<Mob>();
    EXPECT_EQ(res(mob, DT::Fire), 1.0);
    EXPECT_EQ(res(mob, DT::Cold), -1.0);
    EXPECT_EQ(res(mob, DT::Poison), 0.0);
    EXPECT_TRUE(entity.get<Effectable>().kindling);
    EXPECT_EQ(entity.get<Breather>().breath, 0.1f);
    EXPECT_EQ(entity.get<Breather>().maxBreath, 0.1f);
    EXPECT_EQ(mob.jumpBonus, F(0.1f));
    EXPECT_EQ(mob.strength, 1.0);
  }
  {
    const EntityID e = character();
    SetUpCharacterBody(e, 1);
    const Humanoid& h = GetEntity(e).get<Humanoid>();
    EXPECT_EQ(h.scale.x, 1.15f);
    EXPECT_EQ(h.scale.y, 1.15f);
    EXPECT_TRUE(h.large);
    EXPECT_EQ(h.sizeFactors.x, 1.0f);
    EXPECT_EQ(res(GetEntity(e).get<Mob>(), DT::Fire), 1.0);
  }
  {
    const EntityID e = character();
    SetUpCharacterBody(e, 32);
    const Mob& mob = GetEntity(e).get<Mob>();
    for (const DT type : {DT::Bash, DT::Slash, DT::Poke, DT::Void}) EXPECT_EQ(res(mob, type), -0.125);
    EXPECT_EQ(res(mob, DT::Normal), 0.0);
    EXPECT_EQ(mob.strength, 0.8999999761581421);
    EXPECT_FALSE(mob.needsArmour);
  }
  {
    const EntityID e = character();
    SetUpCharacterBody(e, 16);
    EXPECT_EQ(GetEntity(e).get<Mob>().moveSpeedBonus, 0.05000000074505806);
    EXPECT_EQ(GetEntity(e).get<Breather>().maxBreath, 100.0f);
  }
  {
    const EntityID e = character();
    Physics physics;
    physics.walkSpeed = 9.0f;
    physics.tuningFactor = 4.0f;
    GetEntity(e).add(physics);
    SetUpCharacterBody(e, 368);
    EXPECT_EQ(GetEntity(e).get<Physics>().walkSpeed, 11.0f);
    EXPECT_EQ(GetEntity(e).get<Physics>().tuningFactor, 5.0f);
    EXPECT_TRUE(GetEntity(e).get<Effectable>().kindling);
    EXPECT_EQ(res(GetEntity(e).get<Mob>(), DT::Fire), 0.5);

    // Without a Physics component the movement values go nowhere: the
    // store's shared empty component stays as it was.
    const EntityID bodiless = character();
    SetUpCharacterBody(bodiless, 368);
    EXPECT_EQ(GetEntity(bodiless).get<Physics>().walkSpeed, 9.0f);
    EXPECT_EQ(GetEntity(bodiless).get<Physics>().tuningFactor, 2.0f);
  }
  // Every character bleeds the same blood; an unknown one changes nothing else.
  for (const int id : {0, 999}) {
    const EntityID e = character(1.0);
    SetUpCharacterBody(e, static_cast<std::int16_t>(id));
    const Health& health = GetEntity(e).get<Health>();
    EXPECT_TRUE(health.hasBones) << id;
    EXPECT_EQ(health.bloodColour, 0x77212effu) << id;
    EXPECT_EQ(GetEntity(e).get<Mob>().strength, 1.0);
  }
}

TEST_F(CharacterBody, PaletteEntriesBlendsAndUseFlags) {
  const sf::Color unused(0xff00ffffu);
  {
    const EntityID e = character();
    SetUpCharacterAppearance(e, 264);
    const Renderable& r = GetEntity(e).get<Renderable>();
    EXPECT_EQ(r.palette[0], sf::Color(0xf9e300ffu));
    EXPECT_EQ(r.palette[5], sf::Color(0xf99500ffu));
    EXPECT_EQ(r.palette[7], sf::Color(0xf96016ffu));
    std::vector<int> used;
    for (int i = 0; i < Renderable::kPaletteSize; ++i) {
      EXPECT_EQ(r.paletteOverride[i], r.palette[i] != unused) << i;
      if (r.paletteOverride[i]) used.push_back(i);
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 3, 5, 7}));
    EXPECT_EQ(r.paletteVectors[0].x, 0xf9 / 255.0f);  // the shader copy follows
  }
  {
    const EntityID e = character();
    SetUpCharacterAppearance(e, 40);
    const Renderable& r = GetEntity(e).get<Renderable>();
    // 0x834848 six tenths of the way to entry 2 (0xa76b51), truncated.
    EXPECT_EQ(r.palette[5], sf::Color(152, 93, 77, 255));
    EXPECT_EQ(r.palette[4], sf::Color(0x172928ffu));
    for (int i = 8; i < Renderable::kPaletteSize; ++i) EXPECT_EQ(r.palette[i], unused);
  }
  // Every blended skin: entry 5 from its own colour towards its entry 2.
  const std::vector<std::pair<int, std::uint32_t>> blends = {
      {32, 0x834848ffu},  {40, 0x834848ffu},  {33, 0x693c35ffu},  {41, 0x693c35ffu},  {34, 0x95724cffu},
      {42, 0x95724cffu},  {128, 0x834848ffu}, {130, 0x834848ffu}, {131, 0x834848ffu}, {132, 0x834848ffu},
      {256, 0x834848ffu}, {260, 0x834848ffu}, {261, 0x834848ffu}, {268, 0x834848ffu}, {269, 0x834848ffu},
      {272, 0x834848ffu}, {273, 0x834848ffu}, {276, 0x834848ffu}, {257, 0x693c35ffu}};
  for (const auto& [id, from] : blends) {
    const EntityID e = character();
    SetUpCharacterAppearance(e, static_cast<std::int16_t>(id));
    const Renderable& r = GetEntity(e).get<Renderable>();
    EXPECT_EQ(r.palette[5], LerpColor(sf::Color(from), 0.6, r.palette[2])) << id;
    const std::uint32_t entry2 = id == 273 ? 0x056846ffu : id == 257 ? 0x7a4634ffu : 0;
    if (entry2 != 0) {
      EXPECT_EQ(r.palette[2], sf::Color(entry2)) << id;
    } else if (from == 0x834848ffu) {
      EXPECT_EQ(r.palette[2], sf::Color(0xa76b51ffu)) << id;
    }
  }
}

TEST_F(CharacterBody, HeadSpritesAndTheUnknownIdWarning) {
  const std::vector<std::pair<int, std::string>> heads = {
      {0, "green_1"},    {1, "green_2"},   {264, "meteor"},  {32, "male_5"},    {40, "female_1"}, {2, "lemon"},
      {8, "twilight_3"}, {16, "fibb"},     {33, "male_6"},   {34, "male_4"},    {41, "female_3"}, {42, "female_2"},
      {128, "wexel"},    {130, "crawl"},   {131, "quib"},    {132, "kelbo"},    {256, "zevo"},    {257, "zava"},
      {260, "human_f"},  {261, "human_m"}, {268, "outlaw"},  {269, "hunter"},   {272, "radizid"}, {273, "zezurud"},
      {276, "gromlet"},  {300, "werewolf"}};
  {
    LogCapture log;
    for (const auto& [id, head] : heads) {
      const EntityID e = character();
      SetUpCharacterAppearance(e, static_cast<std::int16_t>(id));
      EXPECT_EQ(headMode(e), HeadMode(head)) << id;
    }
    EXPECT_FALSE(log.contains("doesn't have a skin"));
  }

  // The elemental's eyes take one of two colours.
  std::set<std::uint32_t> eyes;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const EntityID e = character();
    CSrand(seed * 2654435761u);
    SetUpCharacterAppearance(e, 8);
    eyes.insert(GetEntity(e).get<Renderable>().palette[7].toInteger());
  }
  EXPECT_EQ(eyes, (std::set<std::uint32_t>{0x01dac7ffu, 0x9dcf7bffu}));

  LogCapture log;
  const EntityID e = character();
  SetUpCharacterAppearance(e, 277);
  EXPECT_EQ(log.count("PlayerCharacterType 277 doesn't have a skin!"), 1);
  EXPECT_EQ(headMode(e), HeadMode("green_1"));
  const Renderable& r = GetEntity(e).get<Renderable>();
  EXPECT_EQ(r.palette[0], sf::Color(0x00bf2affu));
  EXPECT_EQ(r.palette[5], sf::Color(0x008a1fffu));
  EXPECT_EQ(r.palette[7], sf::Color(0x140910ffu));
}

TEST_F(CharacterBody, AMissingHeadSpriteOrRenderableIsFatal) {
  const EntityID bare = character(1.0, false);
  TQ_EXPECT_FATAL(SetUpCharacterAppearance(bare, 0), "Check failed: (e.has<Renderable>()): ");

  SetActiveSpriteLoader(nullptr);
  const EntityID e = character();
  TQ_EXPECT_FATAL(SetUpCharacterAppearance(e, 0), "Check failed: (sm != nullptr): ");
}

struct PostedStatus {
  StatusEffectType type;
  std::string altName;
  double value;
};

TEST_F(CharacterBody, InnateStatusesInPostingOrder) {
  const PostedStatus moonlight{StatusEffectType::Illuminate, "moonlight", 6.0};
  const PostedStatus plainLight{StatusEffectType::Illuminate, "light", 4.0};
  const std::vector<std::pair<int, std::vector<PostedStatus>>> cases = {
      {0, {moonlight}},
      {1, {moonlight, {StatusEffectType::Poisonous, "radioactive", 1.0}}},
      {8,
       {{StatusEffectType::Illuminate, "elemental light", 6.0},
        {StatusEffectType::OreSight, "", 0.0},
        {StatusEffectType::Butterflies, "", F(0.8f)}}},
      {2, {{StatusEffectType::Illuminate, "bright lemon", 6.0}, {StatusEffectType::Immortal, "", 0.0}}},
      {264,
       {plainLight, {StatusEffectType::Ignite, "hellfire", 1.0}, {StatusEffectType::Hellfire, "", 1.0}}},
      {16, {plainLight, {StatusEffectType::BreatheWater, "waterborn", 1.0}}},
      {273, {plainLight}},
      {999, {plainLight}},
  };
  EventStreamer stream;
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    const EntityID e = character();
    ApplyInnateEffects(e, static_cast<std::int16_t>(id), &stream);
    const std::vector<EvApplyStatusEffect> posted = PostedEvents<EvApplyStatusEffect>(stream);
    ASSERT_EQ(posted.size(), expected.size());
    for (std::size_t i = 0; i < posted.size(); ++i) {
      const EvApplyStatusEffect& ev = posted[i];
      EXPECT_EQ(ev.target, e);
      EXPECT_FALSE(ev.notify);
      EXPECT_TRUE(ev.innate);
      EXPECT_EQ(ev.effect.durationType, EffectDuration::Permanent);
      EXPECT_EQ(ev.effect.type, expected[i].type) << i;
      EXPECT_EQ(std::string(ev.effect.altName.c_str()), expected[i].altName) << i;
      EXPECT_EQ(ev.effect.value, expected[i].value) << i;
    }
  }

  // The details that set the statuses apart.
  const auto first = [&](int id, std::size_t index) {
    ApplyInnateEffects(character(), static_cast<std::int16_t>(id), &stream);
    return PostedEvents<EvApplyStatusEffect>(stream).at(index).effect;
  };
  EXPECT_EQ(first(0, 0).colour, sf::Color(0x2bb563ffu));
  EXPECT_EQ(first(8, 0).colour, sf::Color(0x9dcf7bffu));
  EXPECT_EQ(first(2, 0).colour, sf::Color(0xfffc1f4fu));
  EXPECT_EQ(first(999, 0).colour, sf::Color(0xffffffa0u));
  EXPECT_EQ(first(1, 1).radius, 6.0);
  EXPECT_EQ(first(264, 2).radius, 6.0);
  EXPECT_EQ(first(8, 2).mobInfoId, GetResourceID("mob/fly_light"));

  // The swamp dweller's poison shows as particles, not as a status.
  std::size_t emitters = 0;
  for (const auto& unused : entities().getComponentArray<ParticleEmitter>()) {
    (void)unused;
    ++emitters;
  }
  const EntityID swamp = character();
  ApplyInnateEffects(swamp, 273, &stream);
  std::size_t after = 0;
  for (const auto& unused : entities().getComponentArray<ParticleEmitter>()) {
    (void)unused;
    ++after;
  }
  EXPECT_GT(after, emitters);
}

}  // namespace
}  // namespace tq::test
