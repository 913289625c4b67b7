#include "tq/game/gameseed.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <sstream>
#include <utility>

#include "tq/common/data/archive.h"
#include "tq/common/data/compressedstring.h"
#include "tq/common/log.h"
#include "tq/game/gameservices.h"
#include "tq/main/appglobals.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

GameSeed (*gSeedSource)() = nullptr;

// Older forms that a reader still accepts, each one step up towards
// GameSeed::kVersion.
constexpr std::pair<std::uint32_t, std::uint32_t> kVersionUpgrades[] = {{1, 2}};

// The hash folds the fields in one at a time: a hash_combine step followed by
// murmur3's 32-bit finaliser, so that any changed bit of any field moves
// every bit of the result (and so the check byte, but for 1 in 256).
std::uint32_t Finalise(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

void Combine(std::uint32_t& h, std::uint32_t value) {
  h = Finalise(h ^ (value + 0x9E3779B9u + (h << 6) + (h >> 2)));
}

template <typename T, std::size_t N>
void CombineEach(std::uint32_t& h, const T (&values)[N]) {
  for (const T value : values) Combine(h, static_cast<std::uint8_t>(value));
}

// The compressed bytes are shuffled before encoding, so that seed texts do
// not all open with the zlib header's "eJ" and a hand-edited text is unlikely
// to stay a zlib stream. For n bytes, byte i of the shuffled form is byte
// (i * stride) mod n of the compressed one XORed with key byte i, where
// stride is the first odd number from 7 on that is coprime with n (so the
// positions are a permutation) and the key bytes come from a linear
// congruential sequence started from n. Both depend on n alone, which the
// shuffle keeps, so reading undoes it exactly.
class Shuffle {
 public:
  explicit Shuffle(std::size_t n) : mSize(n), mKey(static_cast<std::uint32_t>(n) * 2654435761u + 0x5EEDu) {
    while (std::gcd(static_cast<std::uint64_t>(mStride), static_cast<std::uint64_t>(n == 0 ? 1 : n)) != 1) {
      mStride += 2;
    }
  }
  // The source position of byte i and its key byte; call for i = 0, 1, ...
  std::size_t position(std::size_t i) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(i) * mStride) % mSize);
  }
  char nextKey() {
    mKey = mKey * 1664525u + 1013904223u;
    return static_cast<char>(mKey >> 24);
  }

 private:
  std::size_t mSize;
  std::uint32_t mKey;
  std::uint32_t mStride = 7;
};

std::string ShuffleBytes(const std::string& bytes) {
  Shuffle shuffle(bytes.size());
  std::string out(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char>(bytes[shuffle.position(i)] ^ shuffle.nextKey());
  return out;
}

std::string UnshuffleBytes(const std::string& bytes) {
  Shuffle shuffle(bytes.size());
  std::string out(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) out[shuffle.position(i)] = static_cast<char>(bytes[i] ^ shuffle.nextKey());
  return out;
}

// The version text as the seed stores it: NUL-padded to 8 bytes.
void PaddedGameVersion(char (&out)[8]) {
  std::memset(out, 0, sizeof out);
  std::memcpy(out, GameVersionString, std::min<std::size_t>(std::strlen(GameVersionString), 7));
}

}  // namespace

GameSeed::GameSeed() {
  TQ_CHECK(std::string(GameVersionString).size() <= 7);
  PaddedGameVersion(gameVersion);
}

void GameSeed::addModifier(std::uint8_t code) {
  for (const std::uint8_t slot : modifiers) {
    if (slot == code) return;
  }
  for (std::uint8_t& slot : modifiers) {
    if (slot == 0) {
      slot = code;
      return;
    }
  }
  TQ_LOG(WARN) << "Couldn't add game modifier! (" << static_cast<int>(code) << ")";
}

bool GameSeed::hasModifier(std::uint8_t code) const {
  for (const std::uint8_t slot : modifiers) {
    if (slot == 0) return false;
    if (slot == code) return true;
  }
  return false;
}

void GameSeed::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(gameVersion);
  archive.serialise(number);
  std::uint8_t modeByte = static_cast<std::uint8_t>(mode);  // an enum would take four bytes
  archive.serialise(modeByte);
  mode = static_cast<GameMode>(modeByte);
  archive.serialise(reserved);
  archive.serialise(character);
  archive.serialise(characterModifiers);
  archive.serialise(modifiers);
  archive.serialise(unlockFlags);
  archive.serialise(planLevel);
  archive.serialise(planBoost);
  if (version > 1) archive.serialise(freeplayRegionType);
}

std::string GameSeed::toBinary() const {
  std::ostringstream out;
  Archive archive(&out, "OutArchive");
  archive.serialiseVersion(kVersion);
  GameSeed record(*this);
  archive.serialiseStruct(record);
  archive.serialise(static_cast<std::uint8_t>(hash(kVersion)));
  return out.str();
}

std::string GameSeed::toString() const {
  const std::string binary = toBinary();
  {
    std::istringstream stream(binary);
    Archive in(&stream, "InArchive");
    GameSeed gs;
    in.serialiseVersion(kVersion);
    in.serialiseStruct(gs);
    std::uint8_t hash = 0;
    in.serialise(hash);
    TQ_CHECK(gs == *this);
    // The check byte holds the hash's low 8 bits.
    if (static_cast<std::uint8_t>(gs.hash(in.version())) != hash) {
      TQ_LOG(FATAL) << "Check failed: (gs.hash(in.version()) == hash): ";
    }
  }
  const std::string text = GameSeedTextFromBinary(binary);
  GameSeed gs;
  // The text form of every seed, whatever its fields mean.
  const bool canDecompress = gs.readText(false, text);
  TQ_CHECK(canDecompress);
  TQ_CHECK(gs == *this);
  return text;
}

bool GameSeed::readText(bool logErrors, const std::string& text) {
  const std::string binary = GameSeedBinaryFromText(text);
  GameSeed read;
  std::uint32_t version = 0;
  std::uint8_t check = 0;
  bool failed = false;
  {
    const ScopedArchiveErrorsAreFatal notFatal(false);
    std::istringstream stream(binary);
    Archive in(&stream, "GameSeed");
    in.serialiseVersion(kVersion);
    in.serialiseStruct(read);
    in.serialise(check);
    version = in.version();
    failed = in.fail();
  }
  if (failed) {
    if (logErrors) TQ_LOG(WARN) << "Error creating seed from base64 encoding";
    return false;
  }
  if (!isSupportedVersion(version)) {
    if (logErrors) TQ_LOG(WARN) << "Game seed incompatible with this version of game!";
    return false;
  }
  char ours[8];
  PaddedGameVersion(ours);
  if (logErrors && std::memcmp(read.gameVersion, ours, sizeof ours) != 0) {
    TQ_LOG(WARN) << "Game seed version "
                 << std::string(read.gameVersion, strnlen(read.gameVersion, sizeof read.gameVersion))
                 << " differs from game version " << GameVersionString;
  }
  if (static_cast<std::uint8_t>(read.hash(version)) != check) {
    TQ_LOG(WARN) << "Game seed invalid! (Bad hash.)";
    return false;
  }
  *this = read;
  return true;
}

bool GameSeed::fromString(bool logErrors, std::string text) {
  GameSeed read;
  if (!read.readText(logErrors, text)) return false;
  // The check byte lets one damaged text in 256 through: a seed is used only
  // when every field means something here.
  const std::string unknown = read.unknownField();
  if (!unknown.empty()) {
    TQ_LOG(WARN) << "Game seed invalid! (" << unknown << ")";
    return false;
  }
  *this = read;
  return true;
}

std::string GameSeed::unknownField() const {
  switch (mode) {
    case GameMode::Beta:
    case GameMode::Freeplay:
    case GameMode::Test:
    case GameMode::Edit: break;
    default: return "Unknown game mode " + std::to_string(static_cast<int>(mode)) + ".";
  }
  if (reserved != 0) return "Reserved byte set.";
  if (!IsPlayableCharacter(character)) return "Unknown character " + std::to_string(character) + ".";
  switch (freeplayRegionType) {
    case static_cast<int>(RegionType::Town):
    case static_cast<int>(RegionType::ForestNew):
    case static_cast<int>(RegionType::Mountain):
    case static_cast<int>(RegionType::FreebuildEmpty): break;
    default: return "Unknown free-play region type " + std::to_string(freeplayRegionType) + ".";
  }
  for (const std::uint8_t flag : unlockFlags) {
    if (flag > 2) return "Unknown unlock flag " + std::to_string(flag) + ".";
  }
  return {};
}

bool GameSeed::isSupportedVersion(std::uint32_t version) {
  // Each step leads upwards, so the walk ends within one step per entry.
  for (std::size_t steps = 0; steps <= std::size(kVersionUpgrades); ++steps) {
    if (version == kVersion) return true;
    const auto* step = std::find_if(std::begin(kVersionUpgrades), std::end(kVersionUpgrades),
                                    [&](const auto& upgrade) { return upgrade.first == version; });
    if (step == std::end(kVersionUpgrades)) return false;
    version = step->second;
  }
  return false;
}

std::uint32_t GameSeed::hash(std::uint32_t version) const {
  if (version < 1) {
    TQ_LOG(FATAL) << "Unsupported GameSeed::Version " << version;
    return 0;
  }
  std::uint32_t h = 0x2545F491u;
  CombineEach(h, gameVersion);
  Combine(h, number);
  Combine(h, static_cast<std::uint8_t>(mode));
  Combine(h, reserved);
  Combine(h, character);
  CombineEach(h, characterModifiers);
  CombineEach(h, modifiers);
  CombineEach(h, unlockFlags);
  Combine(h, planLevel);
  Combine(h, planBoost);
  if (version > 1) Combine(h, static_cast<std::uint32_t>(freeplayRegionType));
  return h;
}

std::string GameSeedTextFromBinary(const std::string& binary) {
  return Base64Encode(ShuffleBytes(CompressString(binary)));
}

std::string GameSeedBinaryFromText(const std::string& text) {
  return DecompressString(UnshuffleBytes(Base64Decode(text)));
}

GameSeed CurrentGameSeed() {
  if (gSeedSource != nullptr) return gSeedSource();
  if (gGame != nullptr) return gGame->seed();
  GameSeed seed;
  seed.number = static_cast<std::uint32_t>(CurrentGameState().gameSeed);
  return seed;
}

void SetGameSeedSourceForTests(GameSeed (*source)()) { gSeedSource = source; }

}  // namespace tq
