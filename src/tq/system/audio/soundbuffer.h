#pragma once
// The object of a loaded "wav" resource: its decoded samples and its name.

#include <string>

#include <SFML/Audio/SoundBuffer.hpp>

namespace tq {

struct SoundBuffer {
  sf::SoundBuffer buffer;
  std::string name;
};

}  // namespace tq
