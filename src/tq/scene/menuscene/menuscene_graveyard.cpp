#include "tq/scene/menuscene/menuscene.h"

namespace tq {

const std::vector<std::string> gFreeBuildCharacters = {"Tovrin", "Human Male", "Human Female"};
const std::vector<std::string> gFreeBuildWorlds = {"Empty", "Forest"};

ClipboardSeed ReadClipboardSeed() { return {}; }
std::uint16_t FreeBuildCharacterId(const std::string&) { return 0; }
int FreeBuildWorldType(const std::string&) { return 4; }

void MenuScene::showGraveyard() {}
void MenuScene::buildGraveyard() {}
void MenuScene::copyGraveSeed(const SaveFileEntry&) {}
void MenuScene::startSeededGame() {}
void MenuScene::startFreeBuild() {}
void MenuScene::pollClipboard(float) {}

}  // namespace tq
