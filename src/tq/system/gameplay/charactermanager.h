#pragma once
// The playable characters: the fixed roster the player chooses from, looked
// up everywhere by the 16-bit character id, and what a character's id does to
// its entity: body values, skin palette and head, and the statuses it is born
// with. The roster is built once on the loading thread (CharacterManager::load)
// and only read afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "tq/common/strongalias.h"

namespace tq {

class EventStreamer;

// How a character becomes playable.
enum class CharacterUnlock : int {
  Available = 0,  // from the start
  Secret = 1,     // its code typed on the choice screen, or unlocked elsewhere when it has none
  Challenge = 2,  // by an achievement or a game event; the hint shows while locked
  Hidden = 4,     // only when the debug settings unlock every character
};

// An id with a name and a text. For a character's unlock: the unlock kind,
// the hint shown while locked and the code that unlocks it.
struct NamedEntry {
  int id = 0;
  std::string name;
  std::string text;
};

NamedEntry AvailableUnlock();
NamedEntry ChallengeUnlock(const std::string& hint);
NamedEntry SecretUnlock(const std::string& code);
NamedEntry SecretUnlock();
NamedEntry HiddenUnlock();

struct PlayableCharacter {
  std::int16_t id = 0;
  std::string name;
  NamedEntry unlock;
  std::string description;  // rich-text markup
  std::vector<int> traits;  // trait ids in display order
  ResourceID portrait;      // "png/portraits/..."
  int pronoun = 0;          // 0 he, 1 she, 2 it
  int monstrous = 0;        // 1: town guards are hostile to it
  bool isVariant = false;   // offered on the card of baseId
  std::int16_t baseId = 0;
  std::vector<std::uint16_t> variants;
  ResourceID bodySprite;
  bool glow = false;
  float glowAmount = 0.0f;
};

// The eight descriptions shared by the human characters, handed out in turn.
class HumanDescriptions {
 public:
  HumanDescriptions();

  // Advances first, so a fresh set hands out the text at position 1 first;
  // wraps after the eighth. The text comes as one rich-text line.
  std::string next();

  std::vector<std::string> texts;
  std::size_t index = 0;
};

// Replaces the list with the roster and completes it: human descriptions in a
// shuffled order that differs between runs, variant links, body sprites by
// pronoun and glows.
void BuildCharacterList(std::vector<PlayableCharacter>& list);
// The record with the id, else the first record. The list must not be empty.
const PlayableCharacter& FindPlayableCharacter(const std::vector<PlayableCharacter>& list, std::int16_t id);
// Whether a character of that id can be played: one of the core's list, or
// of the roster while the core has no list.
bool IsPlayableCharacter(int id);
// The game modifier codes a new game with the character always has.
std::vector<std::uint8_t> GetCharacterModifiers(std::int16_t id);

// What the choice screen shows for a trait: its label (may hold a newline)
// and its icon image.
std::string CharacterTraitLabel(int trait);
std::string CharacterTraitIcon(int trait);
// Every trait id that has a label of its own.
constexpr int kCharacterTraitCount = 28;

// The core's list of playable characters.
class CharacterManager {
 public:
  // Builds the list (loading thread).
  void load();

  std::vector<PlayableCharacter> characters;
};

// Set once when a character's entity is built, in this order. The entity has
// its Mob, Effectable, Breather, Physics, Humanoid, Health, Renderable and
// composite sprite.
// Resistances, attack level, body and head proportions, breath, movement and
// blood.
void SetUpCharacterBody(EntityID entity, std::int16_t id);
// The skin palette and the head sprite. A head sprite missing from the sprite
// maps, or an entity without a Renderable, is fatal.
void SetUpCharacterAppearance(EntityID entity, std::int16_t id);
// The character's permanent innate statuses, posted into the stream.
void ApplyInnateEffects(EntityID entity, std::int16_t id, EventStreamer* stream);

}  // namespace tq
