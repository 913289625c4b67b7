#include "tq/game/gameservices.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tq/common/data/dictionary.h"

namespace tq {

GameServices* gGame = nullptr;

namespace {

// The counters under their names in "gp.stats", in the record's order.
struct StatKey {
  const char* name;
  std::int32_t GameStats::*field;
};
constexpr StatKey kStatKeys[] = {
    {"blocksMined", &GameStats::blocksMined},
    {"deaths", &GameStats::deaths},
    {"mobsKilled", &GameStats::mobsKilled},
    {"totalSecondsPlayed", &GameStats::totalSecondsPlayed},
    {"npcsKilled", &GameStats::npcsKilled},
    {"blocksPlaced", &GameStats::blocksPlaced},
    {"bugsSquished", &GameStats::bugsSquished},
    {"itemsCrafted", &GameStats::itemsCrafted},
    {"chestsFound", &GameStats::chestsFound},
    {"itemsBroken", &GameStats::itemsBroken},
    {"cursesReceived", &GameStats::cursesReceived},
    {"conversations", &GameStats::conversations},
    {"distanceTravelled", &GameStats::distanceTravelled},
    {"jumps", &GameStats::jumps},
    {"weaponsFired", &GameStats::weaponsFired},
    {"gravesDisturbed", &GameStats::gravesDisturbed},
    {"foodEaten", &GameStats::foodEaten},
    {"potionsQuaffed", &GameStats::potionsQuaffed},
};

// The carried play time stays under one step of the counter (3 s).
constexpr int kMostPlayTimeCarry = 2999;

// The first four counters were once kept at the top level of the header.
constexpr int kOlderTopLevelStats = 4;

bool IsKnownPropertiesVersion(int version) { return version == 1 || version == 2; }

// What load makes of a count of tenths.
float WorldTimeFromTenths(int tenths) { return static_cast<float>(tenths * 0.1); }

// The world time in whole tenths of a second, rounded down; a time the count
// cannot hold is clamped (not finite: 0). The float that load makes of a
// count can lie just below its tenth (-0.1 reads as -0.100000001): that
// count is the one written, so a loaded time saves as it was read.
int WorldTimeTenths(float seconds) {
  if (!std::isfinite(seconds)) return 0;
  const double tenths = std::floor(static_cast<double>(seconds) * 10.0);
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  if (tenths <= kLowest) return std::numeric_limits<int>::min();
  if (tenths >= kHighest) return std::numeric_limits<int>::max();
  const int count = static_cast<int>(tenths);
  if (count < std::numeric_limits<int>::max() && WorldTimeFromTenths(count + 1) <= seconds) return count + 1;
  return count;
}

}  // namespace

bool GameProperties::save(Dictionary& header) const {
  header.set("gp.version", static_cast<int>(version));
  if (!IsKnownPropertiesVersion(version)) return version == 0;

  header.set("gp.seed", seed.toString());
  header.set("gp.hasStarted", hasStarted);
  header.set("gp.hasEnded", hasEnded);
  header.set("gp.gameOver", gameOver);
  header.set("gp.paleMoonstone", paleMoonstone);
  header.set("gp.mesaMoonstone", mesaMoonstone);
  header.set("gp.pyreMoonstone", pyreMoonstone);
  header.set("gp.playerAlive", playerAlive);
  header.set("gp.lastVisitedSafeRegion", static_cast<int>(lastVisitedSafeRegion));
  // Tenths of a second, rounded down.
  header.set("gp.worldTime", WorldTimeTenths(worldTime));

  Dictionary counters;
  for (const StatKey& key : kStatKeys) counters.set(key.name, static_cast<int>(stats.*key.field));
  header.set("gp.stats", counters);
  header.set("gp.playTimeCarry", static_cast<int>(std::clamp(playTimeCarry, 0, kMostPlayTimeCarry)));
  return true;
}

bool GameProperties::load(const Dictionary& header) {
  version = header.get<int>("gp.version", 2);

  // Keys of older headers, each only when present.
  if (header.has("gameModeNew")) seed.mode = static_cast<GameMode>(static_cast<std::uint8_t>(header.get<int>("gameModeNew", 1)));
  if (header.has("player_character")) {
    seed.character = static_cast<std::uint16_t>(header.get<int>("player_character", 0));
  }
  if (header.has("seed")) seed.number = static_cast<std::uint32_t>(header.get<int>("seed", 0));

  if (!IsKnownPropertiesVersion(version)) return version == 0;

  const std::string seedText = header.get<std::string>("gp.seed", "");
  if (!seedText.empty()) {
    GameSeed parsed;
    if (parsed.fromString(false, seedText)) seed = parsed;
  }
  hasStarted = header.get<bool>("gp.hasStarted", true);
  hasEnded = header.get<bool>("gp.hasEnded", false);
  gameOver = header.get<bool>("gp.gameOver", false);
  paleMoonstone = header.get<bool>("gp.paleMoonstone", false);
  mesaMoonstone = header.get<bool>("gp.mesaMoonstone", false);
  pyreMoonstone = header.get<bool>("gp.pyreMoonstone", false);
  playerAlive = header.get<bool>("gp.playerAlive", true);
  lastVisitedSafeRegion = header.get<int>("gp.lastVisitedSafeRegion", -1);
  worldTime = WorldTimeFromTenths(header.get<int>("gp.worldTime", 0));

  stats = GameStats();
  const Dictionary counters = header.getDictionary("gp.stats");
  int index = 0;
  for (const StatKey& key : kStatKeys) {
    int fallback = 0;
    if (index++ < kOlderTopLevelStats) fallback = header.get<int>(std::string("gp.") + key.name, 0);
    stats.*key.field = counters.get<int>(key.name, fallback);
  }
  // Older headers have none; a damaged one is held to the range.
  playTimeCarry = std::clamp(header.get<int>("gp.playTimeCarry", 0), 0, kMostPlayTimeCarry);
  return true;
}

}  // namespace tq
