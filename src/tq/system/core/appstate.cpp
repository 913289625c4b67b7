#include "tq/system/core/appstate.h"

#include <string>

#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"

namespace tq {

namespace {

void AppendInt32(std::string& bytes, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
}

template <std::size_t N>
void AppendBytes(std::string& bytes, const std::array<std::uint8_t, N>& values) {
  bytes.append(reinterpret_cast<const char*>(values.data()), N);
}

}  // namespace

std::int32_t AppState::computeHash() const {
  std::string bytes;
  bytes.reserve(20 + characterUnlocks.size() + featureUnlocks.size() + achieved.size() + completedWith.size());
  for (std::int32_t counter : {gamesStarted, gamesFinished, minutesPlayed, reserved0, reserved1}) {
    AppendInt32(bytes, counter);
  }
  AppendBytes(bytes, characterUnlocks);
  AppendBytes(bytes, featureUnlocks);
  AppendBytes(bytes, achieved);
  AppendBytes(bytes, completedWith);
  return static_cast<std::int32_t>(MurmurHash2(bytes.data(), static_cast<int>(bytes.size())));
}

void AppState::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(hash);
  archive.serialise(characterUnlocks);
  archive.serialise(featureUnlocks);
  archive.serialise(gamesStarted);
  archive.serialise(gamesFinished);
  archive.serialise(minutesPlayed);
  archive.serialise(reserved0);
  archive.serialise(reserved1);
  if (version > 2) archive.serialise(achieved);
  if (version >= 4) archive.serialise(completedWith);
}

}  // namespace tq
