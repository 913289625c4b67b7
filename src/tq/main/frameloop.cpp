#include "tq/main/frameloop.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/gui/gui.h"
#include "tq/gui/menu.h"
#include "tq/main/appglobals.h"
#include "tq/main/imguibinding.h"
#include "tq/main/overlays.h"
#include "tq/main/sceneswitch.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/scene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"
#include "tq/system/core/systemerror.h"
#include "tq/system/core/windowstartup.h"

namespace tq {

float gFrameSeconds = 1.0f / 60.0f;
double gTotalSeconds = 0.0;
bool gKeyIgnoredInControllerMode = false;
bool gControllerMenuPending = false;
bool gControllerMenuShown = false;

namespace {

bool Ask(const std::function<bool()>& query) { return query && query(); }

// The input manager once the resource loading thread has filled it. Until
// then that thread writes its key map and switches, so the window's events
// and the controller step leave it alone.
InputManager* ReadyInput(CoreSystem* core) {
  InputManager* input = core != nullptr ? core->inputManager : nullptr;
  return input != nullptr && input->isInitialised() ? input : nullptr;
}

// A graphics failure while the window is made again or resized: the legacy
// preset is stored for the next start, and the error ends the program.
template <typename F>
void GuardGraphics(F&& step) {
  try {
    step();
  } catch (const SystemError& error) {
    WarnGraphicsError(error);
    if (gCore != nullptr) StoreLegacyPreset(*gCore);
    throw;
  }
}

}  // namespace

bool IsAllowedGameKey(int key) {
  using K = sf::Keyboard;
  if (key >= K::F1 && key <= K::F12) return true;
  switch (key) {
    case K::Enter:
    case K::C:
    case K::K:
    case K::L:
    case K::End:
    case K::Multiply:
    case K::Subtract:
    case K::Add:
      return true;
    default:
      return false;
  }
}

FrameLoop::FrameLoop(std::function<double()> now) : mNow(std::move(now)) { mStartTime = mNow(); }

bool FrameLoop::focused() const { return gCore == nullptr || gCore->windowFocused; }

void FrameLoop::gainFocus() {
  if (gCore != nullptr) gCore->windowFocused = true;
  if (gCurrentScene != nullptr) gCurrentScene->setActive(true);
  mFocusRegained = true;
}

void FrameLoop::toldWindowSize() {
  if (gCurrentScene == nullptr || !host.windowSize) return;
  const auto [width, height] = host.windowSize();
  gCurrentScene->onWindowResized(width, height);
}

bool FrameLoop::inGameRunning() const { return gCurrentSceneId == InGame && Ask(host.gameRunning); }

bool FrameLoop::savesWindowScreenshot() const {
  return inGameRunning() && gCore != nullptr && gCore->renderer != nullptr && gCore->renderer->mDumpedLastFrame;
}

void FrameLoop::routeEvent(const sf::Event& event) {
  if (host.debugGuiEvent) host.debugGuiEvent(event);
  if (event.type == sf::Event::MouseMoved || event.type == sf::Event::MouseEntered ||
      event.type == sf::Event::MouseLeft) {
    return;
  }
  // A button that comes up ends the click a menu took, whether or not a menu
  // is there to see it: the click that leaves a page or a scene is let go of
  // once its action has run (at a few frames a second, frames later), where
  // the next scene, or a game on its way out, hands the release to no menu.
  if (event.type == sf::Event::MouseButtonReleased) gui::Menu::sClickConsumed = false;

  CoreSystem* core = gCore;
  InputManager* input = ReadyInput(core);
  Scene* scene = gCurrentScene;

  // A released single-press key counts again at its next press, focus or
  // not: a press taken just before the window lost focus would otherwise be
  // held until the stale-press sweep, and the next tap taken for its repeat.
  if ((event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) && input != nullptr) {
    input->noteKeyEvent(event);
  }
  if (event.type == sf::Event::KeyReleased && input != nullptr) {
    const auto entry = input->mKeyMap.find(static_cast<int>(event.key.code));
    if (entry != input->mKeyMap.end() && entry->second.singlePress) entry->second.pressFrame = -1;
  }
  // A key that comes up in another window sends its release there.
  if (event.type == sf::Event::LostFocus && input != nullptr) {
    input->releaseAllKeys();
    for (auto& item : input->mKeyMap) {
      if (item.second.singlePress) item.second.pressFrame = -1;
    }
  }

  if (focused() && event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Enter && event.key.alt) {
    if (core != nullptr) {
      core->windowRequests.push_back({WindowRequestKind::SetFullscreen, !core->windowSettings.fullscreen, false});
    }
    return;
  }

  switch (event.type) {
    case sf::Event::LostFocus:
      if (core != nullptr && !core->windowFocused) {
        core->windowFocused = true;
        if (scene) scene->setActive(true);
      }
      if (core != nullptr) core->windowFocused = false;
      if (scene) scene->setActive(false);
      return;
    case sf::Event::GainedFocus:
      if (core != nullptr && core->windowFocused) {
        core->windowFocused = false;
        if (scene) scene->setActive(false);
      }
      gainFocus();
      return;
    case sf::Event::Closed:
      closeWindow();
      return;
    case sf::Event::Resized:
      mNewWidth = static_cast<int>(event.size.width);
      mNewHeight = static_cast<int>(event.size.height);
      mResizePending = true;
      mResizeTime = mNow();
      return;
    default:
      break;
  }

  if (!focused()) {
    // The first click or key press on the inactive window only gives it
    // focus; the click's release is swallowed too.
    if (event.type == sf::Event::MouseButtonPressed) {
      mSwallowNextRelease = true;
      gainFocus();
    } else if (event.type == sf::Event::KeyPressed) {
      gainFocus();
    }
    return;
  }

  if (inGameRunning() && Ask(host.regionDebugWindowOpen) && Ask(host.debugGuiWantsInput)) return;

  if (input != nullptr && input->isControllerActive() && heldBackInControllerMode(event)) return;

  if (event.type == sf::Event::MouseButtonPressed && mFocusRegained) {
    mSwallowNextRelease = true;
    return;
  }
  if (event.type == sf::Event::MouseButtonReleased && mSwallowNextRelease) {
    mSwallowNextRelease = false;
    return;
  }

  if (event.type == sf::Event::MouseButtonPressed) mButtonsDown |= 1u << event.mouseButton.button;
  if (event.type == sf::Event::MouseButtonReleased) mButtonsDown &= ~(1u << event.mouseButton.button);
  if (scene != nullptr) scene->handleEvent(event);
}

void FrameLoop::handOnLostReleases(sf::RenderWindow& window) {
  const sf::Vector2i at = sf::Mouse::getPosition(window);
  for (int button = 0; button < sf::Mouse::ButtonCount; ++button) {
    const unsigned bit = 1u << button;
    // A button still held sends its release to the new window.
    if ((mButtonsDown & bit) == 0 || sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button))) continue;
    sf::Event released{};
    released.type = sf::Event::MouseButtonReleased;
    released.mouseButton = {static_cast<sf::Mouse::Button>(button), at.x, at.y};
    routeEvent(released);
  }
}

bool FrameLoop::heldBackInControllerMode(const sf::Event& event) {
  CoreSystem& core = *gCore;
  InputManager& input = *core.inputManager;
  const bool keyEvent = event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
  if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
    // Escape hands the game back to mouse and keyboard.
    core.controllerMode = false;
    input.mControllerActive = false;
    input.mActiveSlot = -1;
    input.mIgnoredButton = -1;
    core.notify("Mouse and Keyboard Activated!");
    core.frozenPointer = false;
    if (gCurrentScene) gCurrentScene->onInputDeviceChanged();
    return true;
  }

  bool held = false;
  if (keyEvent) {
    const int key = static_cast<int>(event.key.code);
    if (gCurrentSceneId == Menu) {
      const char c = KeyToChar(key, false);
      held = !(c >= 'a' && c <= 'z');
    } else if (gCurrentSceneId == InGame) {
      held = !IsAllowedGameKey(key);
      if (held && event.type == sf::Event::KeyPressed) {
        TQ_LOG(WARN) << "Key " << KeyToString(key) << " is ignored in controller mode.";
      }
    } else {
      held = true;
    }
  } else if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased) {
    held = true;
  }
  if (held) gKeyIgnoredInControllerMode = true;
  return held;
}

void FrameLoop::closeWindow() {
  switch (gCurrentSceneId) {
    case LoadingApp:
      // Never returns in the program: loading is cancelled and the process
      // ends without saving anything.
      if (host.closeDuringLoading) host.closeDuringLoading();
      return;
    case Exit:
      if (gCurrentScene) gCurrentScene->shutdown();
      mQuit = true;
      return;
    case InGame:
      if (host.closeGame) host.closeGame();
      [[fallthrough]];
    case Menu:
    case LoadingGame:
      if (gCurrentScene && !gCurrentScene->shutdown()) TQ_LOG(WARN) << "Current scene didn't shut down properly";
      EnterScene(Exit);
      return;
    default:
      return;
  }
}

void FrameLoop::applySettledResize() {
  if (!mResizePending || mNow() - mResizeTime <= kResizeSettleSeconds) return;
  mResizePending = false;
  if (gCore == nullptr) return;
  const WindowSettings& stored = gCore->windowSettings;
  if (mNewWidth == stored.width && mNewHeight == stored.height) return;

  GuardGraphics([this] {
    const bool snapBack = gCurrentSceneId == LoadingApp || gCurrentSceneId == LoadingGame ||
                          (gCurrentSceneId == InGame && !Ask(host.gameRunning));
    if (snapBack) {
      // A window made again from the stored settings comes back at the same
      // size when the desktop cannot hold them: making it again would only
      // bring the same resize back, frame after frame.
      if (host.storedWindowSize && host.storedWindowSize() == std::pair<int, int>(mNewWidth, mNewHeight)) return;
      if (host.recreateWindow) host.recreateWindow();
      return;
    }
    if (mNewWidth < 800 || mNewHeight < 600) {
      TQ_LOG(WARN) << "Window size should be greater than 800 x 600 for best experience.";
    }
    if (host.resizeWindow) host.resizeWindow(mNewWidth, mNewHeight);
    toldWindowSize();
  });
}

void FrameLoop::handleWindowRequests() {
  if (gCore == nullptr) return;
  std::deque<WindowRequest>& queue = gCore->windowRequests;
  while (!queue.empty()) {
    const WindowRequest request = queue.front();
    queue.pop_front();
    if (gCurrentSceneId == InGame && Ask(host.regionDebugView) && host.resetProfiler) host.resetProfiler();
    GuardGraphics([&] {
      switch (request.kind) {
        case WindowRequestKind::SetFullscreen:
          if (host.setFullscreen) host.setFullscreen(request.fullscreen);
          break;
        case WindowRequestKind::SetVSync:
          if (host.setVSync) host.setVSync(request.vsync);
          break;
        case WindowRequestKind::RefreshLayout:
        case WindowRequestKind::GraphicsChanged:
          break;
      }
    });
    toldWindowSize();
  }
}

void FrameLoop::handleControllers() {
  CoreSystem* core = gCore;
  InputManager* input = ReadyInput(core);
  if (input == nullptr) return;
  Scene* scene = gCurrentScene;

  // The activation is taken once, whatever later passes poll.
  if (input->mJoysticksEnabled && input->mControllerAttached && input->mControllerActive &&
      input->mControllerActivated) {
    input->mControllerActivated = false;
    core->frozenPointer = true;
    core->frozenPointerPosition = core->mousePosition;
    core->controllerMode = true;
    core->notify("Controller Activated!");
    if (scene) scene->onInputDeviceChanged();
    if (!gControllerMenuShown) {
      gControllerMenuPending = true;
      gControllerMenuShown = true;
    }
  }

  if (gControllerMenuPending) {
    if (gCurrentSceneId == Menu) {
      gControllerMenuPending = false;
      if (host.playSound) host.playSound(kControllerSoundEffect);
      if (host.menuToMainPage) host.menuToMainPage();
    } else if (gCurrentSceneId == InGame && Ask(host.gameActive) && Ask(host.gameRunning)) {
      if (Ask(host.openGameMenu)) gControllerMenuPending = false;
    }
  }

  if (input->mControllerDisconnected) {
    input->mControllerDisconnected = false;
    core->controllerMode = false;
    if (scene) scene->onInputDeviceChanged();
    core->notify("Controller Disconnected!");
    if (host.playSound) host.playSound(kControllerSoundEffect);
  }
}
void FrameLoop::showProfiler(bool debugGuiFrame, std::uint64_t elapsedMicroseconds) {
  // The window needs the ImGui frame begun earlier in the pass.
  if (!debugGuiFrame || gCurrentSceneId != InGame || !Ask(host.regionDebugView)) return;
  if (host.profilerView) host.profilerView(elapsedMicroseconds);
}

void FrameLoop::endFrame(double frameSeconds) {
  gFrameSeconds = std::min(static_cast<float>(frameSeconds), kMaxFrameSeconds);
  gui::gFrameRealSeconds = frameSeconds;
  gTimeSinceStart = sf::seconds(static_cast<float>(mNow() - mStartTime));
  gTotalSeconds += frameSeconds;
  if (inGameRunning()) {
    mPlayTimer += frameSeconds;
    if (mPlayTimer >= kPlayMinuteSeconds) {
      mPlayTimer = 0.0;
      if (gCore != nullptr) ++gCore->appState.minutesPlayed;
    }
  }
}

bool FrameLoop::runPass(sf::RenderWindow& window) {
  sf::Clock frameClock;
  ++Profiler::instance().frame;
  CoreSystem& core = *gCore;
  Scene* scene = gCurrentScene;

  // Pointer and window size for this pass.
  const sf::Vector2i mouse = sf::Mouse::getPosition(window);
  core.mousePosition = {mouse.x, mouse.y};
  gui::gMousePosition = mouse;
  gRenderHost.windowSize = window.getSize();

  if (!core.windowFocused) {
    core.cursorKind = 0;
    core.alternateCursor = false;
  } else if (core.inputManager != nullptr) {
    core.inputManager->updateControllers(gFrameSeconds);
  }

  beginEvents();
  const sf::WindowHandle madeAs = window.getSystemHandle();
  sf::Event event;
  while (window.pollEvent(event)) routeEvent(event);
  if (mQuit) return false;
  scene = gCurrentScene;

  applySettledResize();
  handleWindowRequests();
  if (window.getSystemHandle() != madeAs) handOnLostReleases(window);
  handleControllers();

  bool debugGuiFrame = false;
  if (gCurrentSceneId == InGame && (Ask(host.regionDebugView) || Ask(host.regionDebugWindowOpen))) {
    ImGuiBinding::update();
    debugGuiFrame = true;
  }

  if (scene != nullptr) scene->update(gFrameSeconds);
  if (core.musicManager != nullptr) core.musicManager->update(gFrameSeconds);
  core.update(gFrameSeconds);

  if (core.renderLayerMainFBO == nullptr && core.renderLayerTexture == nullptr) {
    RenderContext context(window, "");
    context.clear(sf::Color::Black);
  }

  const bool fbo = core.renderToFBO();
  if (!mResizePending && scene != nullptr) {
    if (core.renderLayerTexture != nullptr) {
      {
        RenderContext main(core.renderLayerTexture, "Main");
        scene->draw(main, 0);
        main.flush();
        main.display();
      }
      RenderContext ui(window, "UI");
      ui.clear(sf::Color::Black);
      ui.drawRenderTextureToWindow(*core.renderLayerTexture);
      scene->draw(ui, 1);
      ui.flush();
    } else if (fbo) {
      {
        RenderContext main(core.renderLayerMainFBO, "Main");
        scene->draw(main, 0);
        main.flush();
        main.display();
      }
      TQ_CHECK(gCore->renderLayerUIFBO != nullptr);
      if (core.renderLayerUIFBO != nullptr) {
        RenderContext ui(core.renderLayerUIFBO, "UI");
        ui.clear(sf::Color(0, 0, 0, 0));
        scene->draw(ui, 1);
        ui.flush();
      }
    } else {
      TQ_CHECK(gCore->singleLayerMode());
      {
        RenderContext main(window, "Main");
        scene->draw(main, 0);
      }
      RenderContext ui(window, "UI");
      scene->draw(ui, 1);
    }
  }

  if (!mResizePending && (!fbo || core.renderLayerUIFBO != nullptr)) {
    auto overlays = fbo ? std::make_unique<RenderContext>(core.renderLayerUIFBO, "UI*")
                        : std::make_unique<RenderContext>(window, "UI*");
    showProfiler(debugGuiFrame, static_cast<std::uint64_t>(frameClock.getElapsedTime().asMicroseconds()));
    DrawControllerHint(*overlays);
    DrawNotifications(*overlays);
    if (fbo) {
      overlays->flush();
      overlays->display();
    }
    DrawSavingIndicator(*overlays);
    if (core.showFrameRate) DrawFrameRate(*overlays);
  }

  if (fbo) {
    RenderContext context(window, "window");
    context.clear(sf::Color::Black);
    if (!mResizePending) core.presentFrame(context);
  }

  if (!mResizePending) {
    if (debugGuiFrame) ImGuiBinding::renderFrame();
    if (core.cursorVisible) {
      RenderContext context(window, "");
      const std::pair<int, int> at = core.frozenPointer ? core.frozenPointerPosition : core.mousePosition;
      DrawCursor(context, at.first, at.second);
    }
  }

  window.display();

  if (savesWindowScreenshot()) {
    sf::Texture texture;
    const sf::Vector2u size = window.getSize();
    if (texture.create(size.x, size.y)) {
      texture.update(window);
      std::error_code ec;
      std::filesystem::create_directories(core.renderer->mFrameWritePath, ec);
      const auto path = std::filesystem::path(core.renderer->mFrameWritePath) / "window_after_swap_buffers.png";
      texture.copyToImage().saveToFile(path.string());
    }
  }

  const bool running = UpdateCurrentScene();
  endFrame(frameClock.getElapsedTime().asSeconds());
  platform::steam::RunCallbacks();
  return running;
}

}  // namespace tq
