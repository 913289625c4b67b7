#pragma once
// Region display names. Thirteen name groups come from "names.bin" of the
// resource package: weighted lists of weighted candidates, each candidate
// tagged with the region properties it suits. Region types without a group
// are named from small built-in word tables. "<NPC>" in a name becomes the
// possessive of an NPC of the region, or of an invented person.
//
// A name is a pure function of the region record and of the Random handed
// in, so a game seed always yields the same names.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tq {

class Random;
struct Region;

// One candidate as "names.bin" stores it, kept byte for byte.
struct NameCandidate {
  static constexpr int kNameSize = 32;
  static constexpr int kTagCount = 6;

  char name[kNameSize] = {};  // NUL-ended inside the 32 bytes
  float weight = 0.0f;
  std::uint8_t tags[kTagCount] = {};  // tag codes; 0 is an unused slot
  std::uint8_t unused[2] = {};

  // The text up to the first NUL, never past the 32 bytes.
  std::string text() const;
};
static_assert(sizeof(NameCandidate) == 44, "a candidate is the file's 44-byte record");

struct NameList {
  float weight = 0.0f;
  std::vector<NameCandidate> candidates;
  // The names hold "<NPC>"; not stored: set for list 2 of groups 2 and 3.
  bool usesNpc = false;
};

using NameGroup = std::vector<NameList>;

class NameGenerator {
 public:
  static constexpr int kGroupCount = 13;
  static constexpr std::uint32_t kTag = 0xF00FF00F;
  static constexpr const char* kFileName = "names.bin";

  NameGenerator() = default;
  ~NameGenerator();
  NameGenerator(const NameGenerator&) = delete;
  NameGenerator& operator=(const NameGenerator&) = delete;

  // Reads "names.bin" from the core's resource package.
  void load();
  // Parses the file's bytes into mGroups; false (nothing stored) when the
  // first tag is wrong or the data ends early.
  bool read(std::istream& in);
  // The file form of mGroups (what read parses); false when a group, list or
  // name does not fit the format.
  bool write(std::ostream& out) const;

  // Advances the Random as the name needs; "Somewhere" without a draw when
  // nothing is loaded.
  std::string generateName(const Region& region, Random& random) const;

  bool mLoaded = false;
  std::array<NameGroup, kGroupCount> mGroups;
};

// The region's name tags: odd codes for properties it has, even codes k + 1
// for properties k it is known to lack. Draws once, for a snowing mountain.
std::set<std::uint8_t> RegionNameTags(const Region& region, Random& random);
// A candidate's weight factor in a region with those tags, within [0, 5].
float NameTagFactor(const NameCandidate& candidate, const std::set<std::uint8_t>& tags);

// A weighted pick by weight bands: the pairs' weights sorted into bands of
// equal width over [minWeight, maxWeight], a band drawn by groupWeights, then
// a member of positive weight from it. The int of the chosen pair, or -1.
int chooseByWeightedGroups(Random& random, const std::vector<std::pair<int, float>>& vec, float minWeight,
                           float maxWeight, const std::vector<float>& groupWeights);

}  // namespace tq
