#pragma once
// Progress kept across games: unlocked characters and features, counters,
// achieved achievements and the characters a game was won with. Stored in
// "app.dat" with an integrity hash.

#include <array>
#include <cstdint>

namespace tq {

class Archive;

struct AppState {
  static constexpr std::uint32_t kVersion = 4;

  // Over every other field, in field order (see computeHash).
  std::int32_t hash = 0;
  // By character id: 0 locked, 1 unlocked, 2 unlocked and played.
  std::array<std::uint8_t, 512> characterUnlocks{};
  // Further features, same coding; entries 4 and 5 come from achievements.
  std::array<std::uint8_t, 128> featureUnlocks{};
  std::int32_t gamesStarted = 0;
  std::int32_t gamesFinished = 0;
  std::int32_t minutesPlayed = 0;
  std::int32_t reserved0 = 0;  // kept in the file, otherwise unused
  std::int32_t reserved1 = 0;
  // By achievement id: 1 when achieved (from version 3).
  std::array<std::uint8_t, 512> achieved{};
  // By character id: 1 when a game was won with it (from version 4).
  std::array<std::uint8_t, 512> completedWith{};

  // A 32-bit hash of the five counters and the four arrays, not of hash.
  std::int32_t computeHash() const;

  void serialise(Archive& archive, std::uint32_t version);

  friend bool operator==(const AppState&, const AppState&) = default;
};

}  // namespace tq
