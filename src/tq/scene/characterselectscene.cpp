// The character choice screen's state, lists, texts, animation and input.

#include "tq/scene/characterselectscene.h"

#include <SFML/Window/Event.hpp>

namespace tq {

const std::vector<CodeOption> gCharacterModifierOptions = {{"Much Noble!", "tarnquell", 1}};
const std::vector<CodeOption> gGameModifierOptions = {{"Big Heads", "plumvort", 1}};

std::function<bool()> CharacterSelectScene::sLeftButtonReader = [] { return false; };
std::function<double()> CharacterSelectScene::sRepeatClock = [] { return 0.0; };

bool CharacterSelectScene::start() { return true; }
bool CharacterSelectScene::shutdown() { return true; }
void CharacterSelectScene::update(float) {}
void CharacterSelectScene::handleEvent(const sf::Event&) {}
void CharacterSelectScene::onWindowResized(unsigned, unsigned) {}
void CharacterSelectScene::onInputDeviceChanged() {}
void CharacterSelectScene::setKeyboardMode(bool keyboardMode) { mKeyboardMode = keyboardMode; }
bool CharacterSelectScene::showsMouseCursor() { return true; }
void CharacterSelectScene::setSelection(int, bool) {}
void CharacterSelectScene::setHighlight(int index) { mHighlight = index; }
void CharacterSelectScene::handleAction(int) {}
void CharacterSelectScene::targetCharacter(std::uint16_t) {}
void CharacterSelectScene::choose() {}
CharacterSelectScene::SlotLayout CharacterSelectScene::slotLayout(int) const { return {}; }
std::string CharacterSelectScene::nameText(int, int) const { return {}; }
std::string CharacterSelectScene::descriptionText(int, int) const { return {}; }
std::string CharacterSelectScene::kitText(int, int) const { return {}; }
std::vector<int> CharacterSelectScene::traitsOf(int, int) const { return {}; }
void CharacterSelectScene::rememberPointer() {}
void CharacterSelectScene::refreshTexts() {}

}  // namespace tq
