#include "tq/system/gameplay/charactermanager.h"

#include <array>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

NamedEntry AvailableUnlock() { return {static_cast<int>(CharacterUnlock::Available), "", ""}; }
NamedEntry ChallengeUnlock(const std::string& hint) { return {static_cast<int>(CharacterUnlock::Challenge), hint, ""}; }
NamedEntry SecretUnlock(const std::string& code) { return {static_cast<int>(CharacterUnlock::Secret), "", code}; }
NamedEntry SecretUnlock() { return {static_cast<int>(CharacterUnlock::Secret), "", ""}; }
NamedEntry HiddenUnlock() { return {static_cast<int>(CharacterUnlock::Hidden), "", ""}; }

namespace {

constexpr const char* kPortraitFolder = "png/portraits/";

HumanDescriptions MakeHumanDescriptions() {
  HumanDescriptions d;
  d.texts = {"They're made of meat.",           "An odd species. Doesn't glow.", "Four-limbed. Hardly capable.",
             "Reasonably tall. Likes clothing.", "Multi-cellular. Dislikes death.", "Organic. Handle with care.",
             "Thin-skinned. Terrestrial.",       "Suffering from parasites."};
  return d;
}

enum class Unlock { Available, Challenge, SecretCode, Secret, Hidden };

// One roster row. A null description takes the next human description; a
// negative variantOf marks a character of its own.
struct Row {
  std::int16_t id;
  const char* name;
  Unlock unlock;
  const char* unlockText;
  const char* description;
  const char* portrait;
  int pronoun;
  int monstrous;
  int variantOf;
  std::vector<int> traits;
};

const std::vector<Row>& Roster() {
  static const std::vector<Row> rows = {
      {40, "Human ", Unlock::Available, "", nullptr, "human_f_alt", 1, 0, -1, {0}},
      {34, "Human", Unlock::Available, "", nullptr, "human_m_light_alt", 0, 0, 40, {0}},
      {41, "Human ", Unlock::Available, "", nullptr, "human_f_dark_alt", 1, 0, 40, {0}},
      {32, "Human", Unlock::Available, "", nullptr, "human_m_alt", 0, 0, 40, {0}},
      {42, "Human ", Unlock::Available, "", nullptr, "human_f_light_alt", 1, 0, 40, {0}},
      {33, "Human", Unlock::Available, "", nullptr, "human_m_dark_alt", 0, 0, 40, {0}},
      {2, "Lemon", Unlock::Available, "", "A friendly lemon.", "lemon", 0, 1, -1, {0, 5, 10}},
      {0, "Tovrin", Unlock::Available, "", "A strange denizen. He feels no emotion.", "tovrin_alt", 0, 1, -1, {6, 10}},
      {1, "Tuvrin", Unlock::Secret, "", "A nuclear boi.", "tuvrin_alt_2", 0, 1, 0, {7, 10, 11, 16}},
      {16, "Amphibian", Unlock::Available, "", "A creature of the water.", "fibb_alt", 1, 1, -1, {3, 23}},
      {272, "Radizid", Unlock::Challenge, "Use a staff.", "A wise old elf. Lost.", "radizid_alt", 0, 0, -1, {9}},
      {273, "Zezurud", Unlock::Available, "", "Beckoned from the swamp.", "zezurud_alt", 0, 0, 272, {9}},
      {8, "Elemental", Unlock::Challenge, "Rescue the heart from the hive.", "One with the earth. It has large horns.",
       "elemental", 2, 1, -1, {17, 19, 15, 16}},
      {256, "Zevo", Unlock::Challenge, "Deploy a beacon.", "An unexpected visitor.", "zevo", 0, 0, -1, {22, 25}},
      {257, "Zava", Unlock::Challenge, "Repair the spaceship.", "Has advanced technologies.", "zava", 0, 0, 256,
       {22, 25}},
      {260, "Crusader", Unlock::Challenge, "Recover the lost totem from the castle.", "A crusader against the undead.",
       "crusader", 1, 0, -1, {20, 25}},
      {261, "Spartan", Unlock::Available, "", "A crusader against the undead.", "spartan_alt", 0, 0, 260, {20}},
      {129, "Ultimate Tovrin", Unlock::Hidden, "", "Indestructible.", "tovrin", 0, 1, -1, {}},
      {130, "That Crawl Guy", Unlock::SecretCode, "lanternix", "Dungeon crawler.", "crawlguy", 0, 0, -1, {}},
      {264, "Ririri", Unlock::Challenge, "Touch the igniting moonstone.", "Forged in fire. Just wants to be friends.",
       "meteor", 2, 1, -1, {8, 12, 25, 16}},
      {268, "Outlaw", Unlock::Challenge, "Kill a ruler.", "Summoned here by darkness.", "outlaw", 0, 0, -1, {27, 16}},
      {269, "Hunter", Unlock::Challenge, "Kill the villagers.", "Summoned here by darkness.", "hunter_alt", 1, 0, 268,
       {27, 16, 25}},
      {276, "Gromlet", Unlock::Available, "", "To thine own self be true.", "gromlet_alt", 0, 0, -1, {4, 14}},
      {277, "Gromletta", Unlock::Hidden, "", "To thine own self be false.", "gromletta", 1, 0, 276, {}},
      {280, "Moth", Unlock::Hidden, "", "Description.", "moth", 2, 1, -1, {}},
      {290, "Thief", Unlock::Hidden, "", "Description.", "thief", 1, 0, -1, {}},
      {300, "Werewolf", Unlock::Challenge, "Wait for a full moon.", "A beast.", "werewolf", 2, 1, -1,
       {18, 15, 13, 16, 21}},
      {368, "Flaming Goat Guy", Unlock::Hidden, "", "Baaaaaaa!", "locked", 0, 1, -1, {11}},
      {128, "Wexel", Unlock::SecretCode, "gollywobbles", "Slayer of Enderthings.", "01234", 0, 0, -1, {}},
      {131, "Quib", Unlock::Secret, "", "A game developer.", "quib", 0, 0, -1, {24}},
      {132, "Kelbo", Unlock::Secret, "", "A game developer.", "kelbo_alt", 0, 0, 131, {26}},
  };
  return rows;
}

NamedEntry MakeUnlock(Unlock kind, const std::string& text) {
  switch (kind) {
    case Unlock::Available: return AvailableUnlock();
    case Unlock::Challenge: return ChallengeUnlock(text);
    case Unlock::SecretCode: return SecretUnlock(text);
    case Unlock::Secret: return SecretUnlock();
    case Unlock::Hidden: return HiddenUnlock();
  }
  return AvailableUnlock();
}

// The portrait image is loaded: only a windowed core loads images, so a
// headless one (tools, servers, tests) never reports them missing.
bool PortraitMissing(ResourceID portrait) {
  if (portrait == ResourceID()) return true;
  if (gCore == nullptr || gCore->headless || gCore->resources == nullptr) return false;
  return gCore->resources->get<ImageResource>(portrait) == nullptr;
}

void SetGlow(PlayableCharacter& c) {
  switch (c.id) {
    case 0:
    case 1:
    case 8: c.glow = true, c.glowAmount = 0.5f; break;
    case 2: c.glow = true, c.glowAmount = 0.1f; break;
    case 264: c.glow = true, c.glowAmount = 1.0f; break;
    default: c.glow = false, c.glowAmount = 0.0f; break;
  }
}

}  // namespace

HumanDescriptions::HumanDescriptions() = default;

std::string HumanDescriptions::next() {
  if (texts.empty()) return std::string();
  index = (index + 1) % texts.size();
  gui::RichString text;
  text.appendLine(texts[index]);
  return text.toMarkup();
}

void BuildCharacterList(std::vector<PlayableCharacter>& list) {
  // Seeded from the cosmetic source so the humans' descriptions change from
  // run to run.
  Random random(static_cast<std::uint32_t>(CRand() % 2147483647 + 1));
  HumanDescriptions humans = MakeHumanDescriptions();
  random.shuffle(humans.texts);

  std::vector<PlayableCharacter> roster;
  roster.reserve(Roster().size());
  for (const Row& row : Roster()) {
    PlayableCharacter c;
    c.id = row.id;
    c.name = row.name;
    c.unlock = MakeUnlock(row.unlock, row.unlockText);
    c.description = row.description != nullptr ? std::string(row.description) : humans.next();
    c.traits = row.traits;
    c.portrait = GetResourceID(std::string(kPortraitFolder) + row.portrait);
    c.pronoun = row.pronoun;
    c.monstrous = row.monstrous;
    c.isVariant = row.variantOf >= 0;
    c.baseId = static_cast<std::int16_t>(c.isVariant ? row.variantOf : 0);
    roster.push_back(std::move(c));
  }
  list = std::move(roster);

  for (const PlayableCharacter& variant : list) {
    if (!variant.isVariant) continue;
    for (PlayableCharacter& base : list) {
      if (base.id != variant.baseId) continue;
      base.variants.push_back(static_cast<std::uint16_t>(variant.id));
      break;
    }
  }

  const ResourceID male = GetResourceID("sprite/human/human");
  const ResourceID female = GetResourceID("sprite/human/human_female");
  for (PlayableCharacter& c : list) {
    if (PortraitMissing(c.portrait)) TQ_LOG(WARN) << "Couldn't find portrait for " << c.name;
    c.bodySprite = c.pronoun == 1 ? female : male;
    SetGlow(c);
  }
}

const PlayableCharacter& FindPlayableCharacter(const std::vector<PlayableCharacter>& list, std::int16_t id) {
  for (const PlayableCharacter& c : list) {
    if (c.id == id) return c;
  }
  return list.front();
}

bool IsPlayableCharacter(int id) {
  // The core's list once it is built (the roster, unless a test stands in
  // for it); the roster itself before.
  if (gCore != nullptr && gCore->characterManager != nullptr && !gCore->characterManager->characters.empty()) {
    for (const PlayableCharacter& c : gCore->characterManager->characters) {
      if (c.id == id) return true;
    }
    return false;
  }
  for (const Row& row : Roster()) {
    if (row.id == id) return true;
  }
  return false;
}

std::vector<std::uint8_t> GetCharacterModifiers(std::int16_t id) {
  switch (id) {
    case 131: return {1};
    case 256:
    case 257:
    case 260:
    case 264:
    case 269: return {4};
    default: return {};
  }
}

namespace {

struct Trait {
  const char* label;
  const char* icon;
};

// By trait id.
constexpr std::array<Trait, kCharacterTraitCount> kTraits = {{
    {"Easy", "png/portraits/icon_difficulty_easy"},
    {"Normal", "png/portraits/icon_difficulty_normal"},
    {"Difficult", "png/portraits/icon_difficulty_hard"},
    {"Breathes\nUnderwater", "png/portraits/icon_breath_water"},
    {"Actor", "png/portraits/icon_actor"},
    {"Immortal", "png/portraits/icon_immortal"},
    {"Glows", "png/portraits/icon_glow"},
    {"Radiates", "png/portraits/icon_glow"},
    {"Hellfire", "png/portraits/icon_hellfire"},
    {"Recharges\nItems", "png/portraits/icon_recharge"},
    {"Resists\nPoison", "png/portraits/icon_resist"},
    {"Resists\nFire", "png/portraits/icon_resist"},
    {"Harmed by\nCold", "png/portraits/icon_vulnerable"},
    {"Harmed by\nFire", "png/portraits/icon_vulnerable"},
    {"Weak", "png/portraits/icon_vulnerable"},
    {"No\nHelmets", "png/portraits/icon_no_helmets"},
    {"Hostile\nGuards", "png/portraits/icon_guards"},
    {"Vegetarian", "png/portraits/icon_vegetarian"},
    {"Carnivore", "png/portraits/icon_carnivore"},
    {"Detects\nOre", "png/portraits/icon_ore_sight"},
    {"Death\nMoon", "png/portraits/icon_moon_death"},
    {"Sanguine\nMoon", "png/portraits/icon_moon_blood"},
    {"Giant\nMoon", "png/portraits/icon_moon_giant"},
    {"Water\nMoon", "png/portraits/icon_moon_water"},
    {"Big Heads", "png/portraits/icon_big_heads"},
    {"Inactive\nObelisks", "png/portraits/icon_obelisk"},
    {"Speed Up", "png/portraits/icon_time_faster"},
    {"Assassin", "png/portraits/icon_assassin"},
}};

}  // namespace

std::string CharacterTraitLabel(int trait) {
  if (trait < 0 || trait >= kCharacterTraitCount) return "Unknown";
  return kTraits[static_cast<std::size_t>(trait)].label;
}

std::string CharacterTraitIcon(int trait) {
  if (trait < 0 || trait >= kCharacterTraitCount) return "png/portraits/icon_difficulty_normal";
  return kTraits[static_cast<std::size_t>(trait)].icon;
}

void CharacterManager::load() { BuildCharacterList(characters); }

}  // namespace tq
