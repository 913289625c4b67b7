#pragma once
// Writing pictures for the package: PNG through a temporary file in the same
// folder that is renamed over the old one.

#include <string>

namespace sf {
class Image;
}

namespace tq::tools {

// Creates the folders on the way; false with a message on standard error.
bool SavePng(const sf::Image& image, const std::string& path);

}  // namespace tq::tools
