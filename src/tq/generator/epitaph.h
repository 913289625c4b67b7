#pragma once
// Tombstone texts.

#include <string>

namespace tq {

class Random;

// A random tombstone text.
std::string GenerateEpitaph(Random& random);

}  // namespace tq
