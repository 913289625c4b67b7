#pragma once
// The resource classes and loaders that the core itself supplies to the
// resource manager (JSON, ogg and font files), the search for the package's
// other form, and the sprite loader's view of the package.

#include <string>

#include <SFML/Graphics/Font.hpp>

#include "tq/common/strongalias.h"
#include "tq/renderer/sprites/spriteloader.h"

namespace tq {

// An ogg file's encoded bytes, decoded by the music player while it plays.
struct OggData {
  std::string bytes;
};

// A font and the file bytes it reads from. The bytes come first so that
// they outlive the font.
struct Font {
  std::string data;
  sf::Font font;
  std::string path;
};

// Loaders of the resource manager's signature; each uses only the path.
// An owning Dictionary, or null when the file does not parse.
void* LoadJsonResource(const std::string& path, const std::string& name, ResourceID id);
// The file's bytes (empty when it cannot be read).
void* LoadOggResource(const std::string& path, const std::string& name, ResourceID id);
// A shader's fragment text (ShaderSource; empty when it cannot be read).
void* LoadShaderSource(const std::string& path, const std::string& name, ResourceID id);
// A font; a file that does not load as a font is FATAL.
void* LoadFontResource(const std::string& path, const std::string& name, ResourceID id);

// The other form of a package path: "x.dat" -> "x/", "x/" or "x" -> "x.dat".
std::string OtherPackagePath(const std::string& path);

// The sprite loader's files, read from the core's package. An archive that
// is closed is opened around the read and closed again.
class PackageSpriteFiles : public SpriteFileSource {
 public:
  bool hasFile(const std::string& name) const override;
  bool readFile(const std::string& name, std::string& out) override;
};
PackageSpriteFiles& GetPackageSpriteFiles();

}  // namespace tq
