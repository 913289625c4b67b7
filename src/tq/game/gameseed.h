#pragma once
// The game seed: everything a new game is made from. The same seed always
// plans the same game. Players share seeds as text (clipboard, the log, the
// save header): a compressed, checked binary form in base64.

#include <cstdint>
#include <string>

#include "tq/game/gamestate.h"

namespace tq {

class Archive;

struct GameSeed {
  // The current version of the binary form; version 1 lacks
  // freeplayRegionType.
  static constexpr std::uint32_t kVersion = 2;

  // GameVersionString of the program that made the seed, NUL-padded.
  char gameVersion[8] = {};
  std::uint32_t number = 0;  // seeds the game's random sources, names the save
  GameMode mode{};           // stored as one byte
  std::uint8_t reserved = 0;
  std::uint16_t character = 0;  // the player's character
  // The character's modifier codes, in order; 0 marks an empty slot.
  std::uint8_t characterModifiers[8] = {};
  // Game modifier codes, filled from the front; 0 marks an empty slot.
  std::uint8_t modifiers[8] = {};
  // The application state's unlock flags when the seed was made.
  std::uint8_t unlockFlags[128] = {};
  std::uint8_t planLevel = 0;  // games started before this one, at most 255
  std::uint8_t planBoost = 0;  // games completed by then, at most 255
  std::int32_t freeplayRegionType = 4;  // the single region of a free-play game

  // The defaults above, with this program's version.
  GameSeed();

  // Every field, reserved and freeplayRegionType included.
  bool operator==(const GameSeed& other) const = default;

  // Adds the code once; with all eight slots used it warns and adds nothing.
  void addModifier(std::uint8_t code);
  // Whether the code is among the modifiers before the first empty slot (0
  // never is).
  bool hasModifier(std::uint8_t code) const;

  // The fields in the order of the binary form; freeplayRegionType from
  // version 2 on. A field the version lacks keeps its value on reading.
  void serialise(Archive& archive, std::uint32_t version);

  // The binary form of the current version: the version, the record with
  // its size, and a check byte (the low 8 bits of hash).
  std::string toBinary() const;
  // The text form (see GameSeedTextFromBinary). Checks that both forms read
  // back as this seed.
  std::string toString() const;
  // Reads a text form. On failure returns false and leaves the seed as it
  // was; never throws for bad input. Only a bad check byte is logged unless
  // logErrors asks for every reason.
  // A text whose check byte matches is refused as well when a field means
  // nothing here (unknownField).
  bool fromString(bool logErrors, std::string text);
  // fromString without the look at the fields: the text form of any seed.
  bool readText(bool logErrors, const std::string& text);
  // Why a field means nothing to this program, else empty: a mode other than
  // the four, a reserved byte set, a character nobody can play, a
  // free-play region type the free-play builder does not make (town,
  // forest, mountain, empty free build), an unlock flag above 2.
  std::string unknownField() const;

  // Versions 1 and 2.
  static bool isSupportedVersion(std::uint32_t version);
  // The validity hash of the fields that version holds; its low 8 bits are
  // the check byte.
  std::uint32_t hash(std::uint32_t version) const;
};

// The text form of a binary seed: zlib-compressed, shuffled (see
// gameseed.cpp) and base64-encoded; and back. Decoding gives empty bytes
// for a text that does not decompress.
std::string GameSeedTextFromBinary(const std::string& binary);
std::string GameSeedBinaryFromText(const std::string& text);

// The running game's seed record (gGame); without a game, the record
// carries only the game state's seed (0 while no game runs) and no
// modifiers.
GameSeed CurrentGameSeed();

// Tests stand in for the game's seed record with a source of their own; null
// restores the answer above.
void SetGameSeedSourceForTests(GameSeed (*source)());

}  // namespace tq
