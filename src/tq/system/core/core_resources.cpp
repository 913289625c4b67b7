// The core's resource side: finding the package, the fonts, the loaders the
// core supplies and the resource pass of the loading thread.

#include <chrono>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/names/namegenerator.h"
#include "tq/main/folders.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/gl/shader.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/coreresources.h"
#include "tq/system/input/inputmanager.h"
#include "tq/gui/gui.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/resourcepackage.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::size_t kOggReserve = 6291456;
constexpr std::size_t kFontReserve = 55050;
constexpr std::size_t kShaderReserve = 12288;

}  // namespace

// ---- Loaders ----

void* LoadJsonResource(const std::string& path, const std::string&, ResourceID) {
  auto dict = std::make_unique<Dictionary>();
  if (!JsonTools::LoadResource(dict.get(), path.c_str())) return nullptr;
  return dict.release();
}

void* LoadOggResource(const std::string& path, const std::string&, ResourceID) {
  auto ogg = std::make_unique<OggData>();
  ogg->bytes.reserve(kOggReserve);
  if (gCore && gCore->resourcePackage) gCore->resourcePackage->readFile(path, ogg->bytes);
  return ogg.release();
}

void* LoadShaderSource(const std::string& path, const std::string&, ResourceID) {
  TQ_CHECK(gCore->resourcePackage != nullptr);
  auto source = std::make_unique<ShaderSource>();
  source->text.reserve(kShaderReserve);
  if (gCore->resourcePackage != nullptr) gCore->resourcePackage->readFile(path, source->text);
  return source.release();
}

void* LoadFontResource(const std::string& path, const std::string&, ResourceID) {
  auto font = std::make_unique<Font>();
  font->data.reserve(kFontReserve);
  TQ_CHECK(gCore->resourcePackage != nullptr);
  if (gCore->resourcePackage == nullptr) return nullptr;
  gCore->resourcePackage->readFile(path, font->data);
  const bool success = font->font.loadFromMemory(font->data.data(), font->data.size());
  TQ_CHECK(success) << kCorePrefix << "Couldn't load font " << path << "\n";
  if (!success) return nullptr;
  font->path = path;
  return font.release();
}

std::string OtherPackagePath(const std::string& path) {
  constexpr std::string_view dat = ".dat";
  if (path.size() >= dat.size() && path.compare(path.size() - dat.size(), dat.size(), dat) == 0) {
    return path.substr(0, path.size() - dat.size()) + "/";
  }
  std::string folder = path;
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + ".dat";
}

bool PackageSpriteFiles::hasFile(const std::string& name) const {
  ResourcePackage* package = gCore ? gCore->resourcePackage : nullptr;
  if (package == nullptr) return false;
  const bool wasOpen = package->isArchiveOpen();
  const bool found = package->hasFile(name);
  if (!wasOpen) package->closeArchive();
  return found;
}

bool PackageSpriteFiles::readFile(const std::string& name, std::string& out) {
  ResourcePackage* package = gCore ? gCore->resourcePackage : nullptr;
  if (package == nullptr) return false;
  const bool wasOpen = package->isArchiveOpen();
  package->openArchive();
  const bool read = package->readFile(name, out);
  if (!wasOpen) package->closeArchive();
  return read;
}

PackageSpriteFiles& GetPackageSpriteFiles() {
  static PackageSpriteFiles files;
  return files;
}

// ---- The core's steps ----

void CoreSystem::findResourcePackage() {
  const std::string path = dataPath;
  TQ_LOG(INFO) << kCorePrefix << "Package path: " << QuotePath(path);

  delete resourcePackage;
  resourcePackage = new ResourcePackage;
  if (resourcePackage->open(path)) {
    TQ_LOG(INFO) << kCorePrefix << "Loaded package " << QuotePath(path);
    return;
  }

  TQ_LOG(WARN) << kCorePrefix << "Error loading resource package: " << path << "\n";
  const std::string other = OtherPackagePath(path);
  if (resourcePackage->open(other)) {
    TQ_LOG(INFO) << kCorePrefix << "Found package at " << QuotePath(other);
    dataPath = other;
    return;
  }
  TQ_LOG(FATAL) << kCorePrefix << "Error loading resource package: " << path << "\n";
}

void CoreSystem::loadFonts() {
  TQ_CHECK(resourcePackage != nullptr);
  if (resourcePackage == nullptr) return;
  // Style kinds 0 and 3.
  textStyles[0] = TextStyle();
  textStyles[1] = TextStyle();

  static const char* const fontPaths[] = {"font/roundabout.ttf", "font/bavarg.ttf"};
  static_assert(std::size(fontPaths) == std::extent_v<decltype(fontBuffers)>, "one buffer per font");
  static_assert(std::size(fontPaths) == std::extent_v<decltype(fonts)>, "one font slot per font");

  for (std::size_t i = 0; i < std::size(fontPaths); ++i) {
    if (fonts[i] != nullptr) continue;
    fontBuffers[i].reserve(kFontReserve);
    fontBuffers[i].clear();
    if (!resourcePackage->readFile(fontPaths[i], fontBuffers[i])) continue;
    auto font = std::make_unique<sf::Font>();
    if (!font->loadFromMemory(fontBuffers[i].data(), fontBuffers[i].size())) {
      TQ_LOG(FATAL) << "Couldn't load font: " << fontPaths[i];
      continue;
    }
    fonts[i] = font.release();
  }

  // Kinds 0, 3, 1 and 2 use the second font; kind 4 the first.
  const TextStyle small{fonts[1], 8, 1.0f, 0.0f, false, false, true};
  for (int i = 0; i < 4; ++i) textStyles[i] = small;
  textStyles[4] = TextStyle{fonts[0], 32, 0.33f, -0.25f, true, false, true};
}

// The resource pass of the loading thread.
void CoreSystem::loadResources() {
  TQ_CHECK(mSystemsLoaded) << "Systems aren't loaded!";
  if (!mSystemsLoaded) return;
  const auto start = std::chrono::steady_clock::now();

  // 1-3. Every resource of the package, then into the table.
  if (!resourceManager->loadAll(*resourcePackage)) return;
  resourceManager->commit(*resources);

  // 4-5. The sprite table, then the composite sprites' post-load step.
  spriteLoader->load();
  resourceManager->finalise();

  // 6. The block tables: the index, then every queued definition.
  blockManager->load();
  blockManager->resolveInheritance();
  // 7. Unless headless: blockSprites from the block tables.
  if (!headless) blockSprites->assign(blockManager->blockSprites(), blockManager->wallSprites());

  // 8. Content tables.
  plantManager->load();
  templateManager->resolveAll();
  //    itemManager: the weapon and hat tables, the recipes, then the attach points.
  itemManager->loadItemTables();
  //    blockManager: the block drops against the now complete item table.
  blockManager->checkSpawnItems();
  itemManager->loadRecipes();
  itemManager->resolveAttachPoints();
  guiSettings->init();
  //    characterManager: the character list.
  characterManager->load();
  //    nameGenerator: its data.
  nameGenerator->load();

  // 9. Unless headless: the audio systems and the physics solver quality.
  if (!headless) {
    TQ_LOG(INFO) << kCorePrefix << "Starting audio systems";
    if (soundManager != nullptr) soundManager->startUp();
    if (musicManager != nullptr && !musicManager->load()) TQ_LOG(WARN) << "Error starting MusicManager";
    //  physicsSystem: 6 velocity iterations with betterPhysics, else 4; 2 position iterations.
    if (physicsSystem != nullptr) physicsSystem->applyIterationSettings();
  }

  // 10. Key bindings and controllers.
  inputManager->initialise();

  // 11-12.
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  TQ_LOG(INFO) << kCorePrefix << "Success!";
  TQ_LOG(INFO) << kCorePrefix << "Resources loaded [" << elapsed.count() << " ms]";
  resourcesLoaded.exchange(true);
}

// finishResourceLoading, the main thread's half, is in core_rendering.cpp.

}  // namespace tq
