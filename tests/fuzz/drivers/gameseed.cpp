// Game seed texts (GameSeed::fromString): damaged texts, and damaged binary
// forms encoded again so that the damage gets past the decompressor to the
// record and its check byte. Reading never throws; a rejected text leaves
// the seed as it was; an accepted one gives a seed whose every field means
// something here and whose own text reads back as the same seed; an
// undamaged input reads as the seed it was made from.

#include <cstring>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/game/gameseed.h"

namespace tq::fuzz {

namespace {

// Seed tags: the sample's index times two, plus one for a binary form.
constexpr int kBinaryForm = 1;

std::vector<GameSeed> Samples() {
  std::vector<GameSeed> samples(4);
  samples[0].mode = GameMode::Edit;
  samples[1].number = 0x7F3A22B1u;
  samples[1].mode = GameMode::Beta;
  samples[1].character = 131;
  samples[1].addModifier(2);
  samples[1].addModifier(1);
  for (int i = 0; i < 128; i += 3) samples[1].unlockFlags[i] = static_cast<std::uint8_t>(1 + i % 2);
  samples[1].planLevel = 12;
  samples[1].planBoost = 3;
  samples[2].number = 0xFFFFFFFFu;
  samples[2].mode = GameMode::Freeplay;
  samples[2].freeplayRegionType = 27;
  std::memcpy(samples[3].gameVersion, "5000000", 8);
  samples[3].mode = GameMode::Test;
  for (std::uint8_t& code : samples[3].characterModifiers) code = 0xFF;
  return samples;
}

// What a rejected read must leave in place.
GameSeed Sentinel() {
  GameSeed seed;
  seed.number = 0x5EED5EEDu;
  seed.reserved = 0xAA;
  seed.addModifier(7);
  return seed;
}

class GameSeedDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 600; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    const std::vector<GameSeed> samples = Samples();
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const int tag = static_cast<int>(i) * 2;
      seeds.push_back({"text of sample " + std::to_string(i), samples[i].toString(), 0, tag});
      // The version, the size and the fields: mostly the record.
      seeds.push_back({"binary form of sample " + std::to_string(i), samples[i].toBinary(), 175, tag + kBinaryForm});
    }
    return seeds;
  }

  std::string run(const Input& input) override {
    const bool binary = (input.seed->tag & kBinaryForm) != 0;
    const std::string text = binary ? GameSeedTextFromBinary(input.bytes) : input.bytes;
    const bool logErrors = input.index % 2 == 1;

    GameSeed seed = Sentinel();
    const bool accepted = seed.fromString(logErrors, text);
    if (!gArchiveErrorsAreFatal) return "reading left archive errors non-fatal";
    if (input.bytes == input.seed->bytes) {
      if (!accepted) return "an undamaged input was rejected";
      if (!(seed == Samples()[static_cast<std::size_t>(input.seed->tag / 2)])) {
        return "an undamaged input read as another seed";
      }
    }
    if (!accepted) {
      if (!(seed == Sentinel())) return "a rejected text changed the seed";
      return {};
    }
    // Only a seed whose every field means something here is used.
    if (const std::string unknown = seed.unknownField(); !unknown.empty()) return "a seed was accepted: " + unknown;
    GameSeed again = Sentinel();
    if (!again.fromString(false, seed.toString())) return "the text of an accepted seed was rejected";
    if (!(again == seed)) return "the text of an accepted seed read as another seed";
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeGameSeedDriver() { return std::make_unique<GameSeedDriver>(); }

}  // namespace tq::fuzz
