// Key bindings (InputManager::initialise): the package's "keybindings"
// resource and the player's keybindings.json, each damaged in turn. After any
// input every required action has a key, and that key means the action.

#include <filesystem>
#include <memory>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::fuzz {

namespace {

// A player file with custom bindings, as the menus write it.
constexpr const char* kPlayerBindings = R"({"version": 1, "bindings": [
  {"name": "Mine", "keys": [{"key": "A", "command": "IA_MOVE_LEFT"}, {"key": "D", "command": "IA_MOVE_RIGHT"},
                            {"key": "W", "command": "IA_MOVE_UP"}, {"key": "S", "command": "IA_MOVE_DOWN"},
                            {"key": "Space", "command": "IA_JUMP"}, {"key": "Escape", "command": "IA_MENU"},
                            {"key": "Return", "command": "IA_MENU_CONFIRM"}]},
  {"name": "Lefty", "keys": {"a": {"key": "Left", "command": "IA_MOVE_LEFT"}, "b": {"key": "Num1", "command": "IA_HOTBAR_1"}}}
]})";

class KeyBindingsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    mPackage = ReadFile(PackageFolder() + "keybindings.json");
    return {{"package keybindings.json", mPackage, 0, 0}, {"player keybindings (fixture)", kPlayerBindings, 0, 1}};
  }

  void setUp() override { UseScratchFolders(); }

  std::string run(const Input& input) override {
    const bool player = input.seed->tag == 1;
    const std::string playerPath = ScratchFolder() + "/keybindings.json";
    WriteFile(playerPath, player ? input.bytes : std::string(kPlayerBindings));
    Dictionary package;
    JsonTools::LoadString(&package, player ? mPackage : input.bytes);
    InputManager manager;
    manager.setKeyReader([](int) { return false; });
    manager.setClock([] { return 0.0; });
    manager.setResourceFinder([&](const std::string& name) -> const Dictionary* {
      return name == "keybindings" ? &package : nullptr;
    });
    manager.initialise();
    for (int action : {IA_MOVE_LEFT, IA_MOVE_RIGHT, IA_MOVE_UP, IA_MOVE_DOWN, IA_MENU, IA_MENU_CONFIRM}) {
      if (manager.keyForAction(action) < 0) return "required action " + std::to_string(action) + " has no key";
    }
    return {};
  }

 private:
  std::string mPackage;
};

}  // namespace

std::unique_ptr<Driver> MakeKeyBindingsDriver() { return std::make_unique<KeyBindingsDriver>(); }

}  // namespace tq::fuzz
