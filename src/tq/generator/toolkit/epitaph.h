#pragma once
// Gravestone epitaphs: a dedication, a burial phrase and a fate, centred on
// the stone's 40-character lines, every choice drawn from the generator's
// random source.

#include <cstddef>
#include <string>
#include <vector>

namespace tq {

class Random;

struct EpitaphDedication {
  std::string text;
  // 0 "He", 1 "She", 2 "It", 3 "They"; 4: the text is a whole epitaph.
  int pronoun = 0;
};

// The dedications as authored in content/dialogue/dedications.txt, compiled
// into a generated source at build time.
struct EpitaphDedicationText {
  const char* text;
  int pronoun;
};
inline constexpr std::size_t kEpitaphDedicationCount = 58;
extern const EpitaphDedicationText gEpitaphDedications[kEpitaphDedicationCount];

// The width of a stone's line, unless the fate's line is longer.
inline constexpr int kEpitaphWidth = 40;

// The dedication list, built on first use.
const std::vector<EpitaphDedication>& EpitaphDedications();

// One to three lines joined by "\n" (none after the last). Draws: uniform
// (unused), the dedication; a whole epitaph ends there; otherwise the burial
// phrase, a uniform choosing common or rare fates, and the fate.
std::string GenerateEpitaph(Random& random);

// The centred lines of a name, its burial phrase and the fate's line. A
// dedication longer than the width is split in two lines near its middle.
std::string LayOutEpitaph(const std::string& dedication, const std::string& burial, const std::string& fateLine);

}  // namespace tq
