#pragma once
// tq::CoreSystem, the one object through which every part of the game reaches
// every other: it owns the window and layer targets, the resource package and
// table, every component system and manager, the settings and the application
// state, the notification queue and the small process-wide state (cursor,
// focus, controller mode, indicator timers). The one instance is tq::gCore,
// made by CoreSystem::Initialise and destroyed by CoreSystem::shutdown.
//
// The systems and managers are held by pointer and only forward-declared
// here; include the header of the one you use. The order in which they are
// made, registered and deleted lives in core_systems.cpp.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/achievements.h"
#include "tq/system/core/appstate.h"
#include "tq/system/core/graphicsprobes.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/core/windowhooks.h"
#include "tq/system/core/windowrequest.h"

namespace sf {
class Font;
class RenderTarget;
class RenderTexture;
class RenderWindow;
class Texture;
}  // namespace sf

namespace tq::platform::steam {
struct GameOverlayActivated;
struct UserStatsReceived;
}  // namespace tq::platform::steam

namespace tq {

class AIController;
class AnimalController;
class BlockManager;
class Camera;
class CharacterManager;
class CombatSystem;
class CompositeSpriteSystem;
class DecorationSystem;
class Dictionary;
class EffectSystem;
class EntitySystem;
class FireManager;
class FluidManager;
class Game;
class HealthSystem;
class HumanoidController;
class ImageResourceLoader;
class InputManager;
class InventorySystem;
class ItemManager;
class MobManager;
class MobSpawner;
class MusicManager;
class NameGenerator;
class NamedRenderTextures;
class Overworld;
class ParticleSystem;
class PhysicsSystem;
class PlantManager;
class PlayerController;
class RenderContext;
class RenderSystem;
class RenderTextureManager;
class Renderer;
class ResourceManager;
class ResourcePackage;
class ResourceTable;
class Shader;
class SoundManager;
class SpawnerSystem;
class SpriteLoader;
class SpriteSystem;
class TemplateManager;
class TextureManager;
class WOManager;
class World;
class WorldObjectSystem;
class BlockSpriteManager;

namespace gui {
class GuiSettings;
class InGameGUI;
}  // namespace gui

// A queued line of text (plain or rich-text markup) and its age in seconds.
struct Notification {
  std::string text;
  float age = 0.0f;
};

// How a kind of text is drawn.
struct TextStyle {
  sf::Font* font = nullptr;  // not owned
  unsigned size = 8;
  float scale = 1.0f;
  float offset = 0.0f;
  bool smooth = false;  // false switches the font texture's smoothing off
  bool richTextFlag = false;  // read by the rich-text drawing
  bool integerScale = false;  // scale rounded to a whole number and folded into size
};

// Window geometry and modes.
struct WindowSettings {
  int x = 2147483647;  // the largest int in x and y: not placed yet
  int y = 2147483647;
  int width = 1024;
  int height = 768;
  bool fullscreen = false;
  bool vsync = false;
};

// How the statistics tasks wait for the statistics to arrive.
struct StatsWait {
  std::chrono::milliseconds interval{500};
  int attempts = 20;
};

class CoreSystem;
extern CoreSystem* gCore;

class CoreSystem {
 public:
  // Makes tq::gCore, loads the settings (with the overrides merged over them)
  // and the application state, binds the resource loaders and starts talking
  // to the statistics client. A second call is a FATAL check failure. The
  // graphics probes default to the system's (headless: HeadlessGraphicsProbes).
  static void Initialise(const Dictionary& overrides, bool headless, const GraphicsProbes* probes = nullptr);
  // Deletes every system and manager in order and then the core.
  static void shutdown();

  // Opens the resource package at dataPath, else at its other form (a
  // ".dat" archive or a folder); FATAL when neither opens. Main thread.
  void findResourcePackage();
  // Loads the two fonts from the package and sets the text styles.
  void loadFonts();

  // Makes and registers every system and manager (main thread, before the
  // loading thread starts).
  void loadSystems();
  // The GUI's pictures from this core's textures, block pictures and item
  // table (windowed cores, from loadSystems to the shutdown); off removes
  // them only when they are still the installed ones.
  void installGuiAssets(bool on);

  // The loading thread's body: the resource pass, the content tables, then
  // resourcesLoaded. Returns early, without the flag, when cancelled.
  void loadResources();
  // The main thread's completion once resourcesLoaded is set: the steps that
  // need the window's OpenGL context (randomness texture, render-texture
  // size, the renderer's start, the sprite programs).
  void finishResourceLoading();

  // Copies what the renderer reads of the core into tq::gRenderHost: the
  // graphics settings, the window size, the camera, the default program and the ways
  // into the resource table and package. Called whenever one of them
  // changes; the frame loop refreshes the window size every frame.
  void publishRenderHost();

  // Once per frame after the scene's update: timers, pending picture
  // settings, notification ages.
  void update(float seconds);

  // A notification line (also logged). Safe from the loading thread.
  void notify(const std::string& text);
  void notifyError(const std::string& text);
  // A copy of the queue, oldest first, for drawing.
  std::vector<Notification> getNotifications() const;

  int getGraphicsLevel() const { return graphicsSettings.graphicsLevel; }
  bool isControllerMode() const { return controllerMode; }
  void setCursorVisible(bool visible) { cursorVisible = visible; }
  void setFrozenPointerPosition(int x, int y) { frozenPointerPosition = {x, y}; }
  void showSavingIndicator() { savingIndicatorTime = 1.0f; }
  // The input lock: while the saving indicator shows (1 s around a save,
  // counted down every frame) the region scene ignores presses.
  bool isInputLocked() const { return savingIndicatorTime > 0.0f; }

  // Settings.
  void saveSettings();
  void setGraphicsSettings(GraphicsPreset preset);
  // Puts a record in force; custom when it comes from the custom settings menu.
  void applyGraphicsSettings(const GraphicsSettings& record, bool custom);
  void setGamma(float value);
  void setContrast(float value);
  void setColour(float value);
  void setVignette(bool value);
  // A preset for the graphics card (sets gpuIndex).
  GraphicsPreset guessGraphicsPerformance();
  std::string settingsPath() const;

  // Application state.
  void saveAppState();
  void unlockCharacter(std::uint16_t id, bool silent);
  void unlockFeature(std::uint8_t index);
  void resetAppState();
  std::string appStatePath() const;

  // Achievements and statistics.
  void unlockAchievement(int id);
  void setSteamAchievement(const char* platformName);
  void resetSteamStats();
  void onUserStatsReceived(const platform::steam::UserStatsReceived& record);
  void onGameOverlayActivated(const platform::steam::GameOverlayActivated& record);
  // Waits until the last statistics task has ended.
  void waitForSteamTask();

  // Window (core_window.cpp). createWindow makes and opens the window once
  // the scenes exist; the layer targets come back with every window made and
  // every resize. Graphics failures throw SystemError.
  void createWindow();
  void setFullscreen(bool fullscreen);
  // Makes the window again with the GPU resources that depend on it.
  void rebuildWindow();
  // Makes the operating-system window and its OpenGL context, then the layers.
  void recreateWindow();
  void rebuildSceneLayers();
  // The size of the main layer.
  std::pair<int, int> layerSize() const;
  // A resize of the window that has settled.
  void onWindowResized(int width, int height);
  void refreshPixelScale();
  // The render-texture pool's working size follows the main layer.
  void setRenderTextureSize(unsigned width, unsigned height);
  void syncRenderTextureSize(bool force);
  void releaseRenderTextures();
  // The composite pass of FBO mode: both layers into the context's target
  // (the window).
  void presentFrame(RenderContext& context);
  // What the composite program gets for a window of this size.
  CompositeInputs compositeInputs(unsigned windowWidth, unsigned windowHeight) const;
  // ("OpenGL", "4.5"), ("OpenGL Vendor", ...), ... for the main menu.
  std::vector<std::pair<std::string, std::string>> getGraphicsInfo() const;
  std::pair<unsigned, unsigned> getWindowSize() const;
  // Gives the layer FBOs back to the render-texture manager.
  void releaseSceneLayers();
  // Shuts the debug GUI binding down and deletes the layer texture and the
  // window (shutdown).
  void closeWindow();
  bool isWindowOpen() const;
  bool renderToFBO() const { return renderLayerMainFBO != nullptr; }
  bool singleLayerMode() const { return renderLayerMainFBO == nullptr && renderLayerTexture == nullptr; }

  // ---- Members (public: the game reaches them directly) ----
  bool headless = false;
  Game* game = nullptr;
  gui::GuiSettings* guiSettings = nullptr;
  std::pair<int, int> mousePosition{0, 0};
  sf::RenderWindow* window = nullptr;
  sf::RenderTexture* renderLayerMainFBO = nullptr;  // of the render-texture manager
  sf::RenderTexture* renderLayerUIFBO = nullptr;    // of the render-texture manager
  sf::RenderTexture* renderLayerTexture = nullptr;
  ResourcePackage* resourcePackage = nullptr;
  ResourceTable* resources = nullptr;
  ImageResourceLoader* imageLoader = nullptr;
  SpriteLoader* spriteLoader = nullptr;
  EntitySystem* entitySystem = nullptr;
  PhysicsSystem* physicsSystem = nullptr;
  SpriteSystem* spriteSystem = nullptr;
  CompositeSpriteSystem* compositeSpriteSystem = nullptr;
  RenderSystem* renderSystem = nullptr;
  InventorySystem* inventorySystem = nullptr;
  WorldObjectSystem* worldObjectSystem = nullptr;
  BlockManager* blockManager = nullptr;
  BlockSpriteManager* blockSprites = nullptr;
  AnimalController* animalController = nullptr;
  PlayerController* playerController = nullptr;
  HumanoidController* humanoidController = nullptr;
  AIController* aiController = nullptr;
  ParticleSystem* particleSystem = nullptr;
  HealthSystem* healthSystem = nullptr;
  World* world = nullptr;  // not owned: the region scene's
  Camera* camera = nullptr;
  Renderer* renderer = nullptr;
  ResourceManager* resourceManager = nullptr;
  ItemManager* itemManager = nullptr;
  MobManager* mobManager = nullptr;
  WOManager* woManager = nullptr;
  SoundManager* soundManager = nullptr;
  FluidManager* fluidManager = nullptr;
  FireManager* fireManager = nullptr;
  MusicManager* musicManager = nullptr;
  MobSpawner* mobSpawner = nullptr;
  TemplateManager* templateManager = nullptr;
  SpawnerSystem* spawnerSystem = nullptr;
  InputManager* inputManager = nullptr;
  TextureManager* textureManager = nullptr;
  PlantManager* plantManager = nullptr;
  CombatSystem* combatSystem = nullptr;
  EffectSystem* effectSystem = nullptr;
  CharacterManager* characterManager = nullptr;
  NameGenerator* nameGenerator = nullptr;
  DecorationSystem* decorationSystem = nullptr;
  RenderTextureManager* renderTextureManager = nullptr;
  // The scene layers' named render textures (the window hooks' adapter).
  NamedRenderTextures* layerTextures = nullptr;
  TextStyle textStyles[5];
  gui::InGameGUI* inGameGui = nullptr;  // not owned
  Overworld* overworld = nullptr;       // not owned
  Shader* renderSpriteShader = nullptr;
  Shader* renderMaskShader = nullptr;
  Shader* defaultTexturedShader = nullptr;
  Shader* defaultUntexturedShader = nullptr;
  std::atomic<bool> resourcesLoaded{false};
  bool windowFocused = true;
  bool autosaveEnabled = false;
  bool showFrameRate = false;
  Shader* windowCompositeShader = nullptr;
  sf::Font* fonts[2] = {nullptr, nullptr};
  std::string fontBuffers[2];
  bool putItemsIntoMainInventory = false;
  bool showEnemyHealthbars = false;
  bool showHotbarShortcuts = true;
  bool showGraphicsNotice = false;
  float gamma = 1.0f;
  float contrast = 1.0f;
  float colour = 1.15f;
  bool vignette = false;
  float vignetteStrength = 0.0f;
  float vignettePower = 0.0f;
  sf::Color vignetteColour = sf::Color::Black;
  int gpuIndex = -1;
  std::deque<WindowRequest> windowRequests;
  int userStatsReceivedCallback = 0;
  int overlayActivatedCallback = 0;
  float totalTime = 0.0f;
  float settingsFlushTime = 0.0f;
  Dictionary* settings = nullptr;
  AppState appState;
  WindowSettings windowSettings;
  WindowSettings savedWindowSettings;
  // What the open window was made as: a full-screen window's place is not
  // the windowed one's.
  bool windowMadeFullscreen = false;
  GraphicsPreset graphicsPreset = GraphicsPreset::Low;
  GraphicsPreset previousGraphicsPreset = GraphicsPreset::Low;
  GraphicsSettings graphicsSettings;
  bool supportsFBO = true;
  bool supportsVBO = true;
  std::string dataPath;
  bool mSystemsLoaded = false;
  bool cursorVisible = true;
  int cursorKind = 0;
  bool alternateCursor = false;
  bool frozenPointer = false;
  std::pair<int, int> frozenPointerPosition{0, 0};
  bool controllerMode = false;
  float savingIndicatorTime = 0.0f;
  float loadingIndicatorTime = 0.0f;
  std::vector<Achievement> achievements;
  std::atomic<bool> statsReceived{false};
  std::future<void> steamTask;
  std::pair<int, int> renderTargetSize{0, 0};
  sf::Texture* mRandomnessTexture = nullptr;  // not owned
  std::vector<std::pair<std::string, float>> pendingPictureSettings;

  // How the statistics tasks wait (tests shorten it).
  StatsWait statsWait;
  // The graphics capability probes used by loadSettings.
  GraphicsProbes graphicsProbes;
  // What the window set-up asks of the renderer and the texture manager.
  WindowHooks windowHooks;

 private:
  explicit CoreSystem(bool headless);
  ~CoreSystem();
  CoreSystem(const CoreSystem&) = delete;
  CoreSystem& operator=(const CoreSystem&) = delete;

  void loadSettings(const Dictionary& overrides);
  void loadAppState();
  void loadAchievements();
  void registerResourceLoaders();
  void installStatsClient();
  // The window hooks that need no system: the scene layers' textures, the
  // built-in programs and the composite pass (not in headless runs).
  void installWindowHooks();
  void startSteamTask(std::function<void()> task);

  // Guards the notification queue, which the loading thread also fills.
  mutable std::mutex mNotificationsMutex;
  std::deque<Notification> notifications;
};

// Every core log line begins with this.
inline constexpr const char* kCorePrefix = "[Core] ";

}  // namespace tq
