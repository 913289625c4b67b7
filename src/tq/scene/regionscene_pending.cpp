// ---- the region scene's editor work ----
// What the region editor, its debug console and the stress test bring.
// Until they arrive these do nothing; listed in core_systems.cpp with the
// other calls not built yet.

#include "tq/scene/regionscene.h"

namespace tq {

// Editor state, elements, mouse, camera and overlay.
bool RegionScene::handleEditorMouse(const sf::Event& /*event*/) { return false; }
void RegionScene::updateEditorCamera(float /*seconds*/) {}
void RegionScene::drawEditorOverlay(RenderContext& /*context*/) {}
void RegionScene::switchPaintLayer(bool /*flip*/) {}
void RegionScene::selectEditorElement(int /*index*/) {}
std::string RegionScene::makeElementName(int /*kind*/) { return {}; }
void RegionScene::createEditorElement(int /*kind*/) {}
void RegionScene::renameSelectedElement(const char* /*text*/) {}
void RegionScene::dragEditorElement() {}
void TruncateElementName(EditorElement& /*element*/) {}
void EditorElement::serialise(Archive& /*archive*/, std::uint32_t /*version*/) {}

// The editor window.
void RegionScene::drawEditorWindow() {}
void RegionScene::beginToolWindow(const char* /*title*/) {}

// Editor world actions, block painting, fluid and fire painting and the
// placement preview.
void RegionScene::updateEditorActions() {}
void RegionScene::paintBrush() {}
void RegionScene::paintCell(int /*dx*/, int /*dy*/) {}
void RegionScene::smoothCell(int /*dx*/, int /*dy*/) {}
void RegionScene::updatePaintTools() {}
bool IsInsideInnerChunks(int /*x*/, int /*y*/) { return false; }
bool IsAirInner(int /*x*/, int /*y*/) { return true; }
bool IsFreeOfWorldObjects(int /*x*/, int /*y*/) { return true; }
bool FillMatches(std::uint16_t /*startType*/, bool /*foreground*/, bool /*loose*/, int /*x*/, int /*y*/) { return false; }
bool IsFluidFillable(int /*x*/, int /*y*/) { return false; }
void PaintFluidCell(std::uint8_t /*amount*/, bool /*source*/, std::uint8_t /*fluidKind*/, int /*x*/, int /*y*/) {}
ObjectPlacement FindObjectPlacement(const WOInfo* /*info*/, int /*attachKind*/, sf::Vector2<double> /*mouse*/) {
  return {};
}

// The placement tools.
void RegionScene::applyObjectTool() {}
void RegionScene::applyMobTool() {}
void RegionScene::applyItemTool() {}
void RegionScene::applySoundTool(sf::Vector2<double> /*position*/) {}
void RegionScene::applyTemplateTool() {}

// Template export and stamping.
bool RegionScene::exportTemplate() { return false; }
void RegionScene::stampTemplate(const Template& /*t*/) {}
bool IsSolidForBase(int /*x*/, int /*y*/) { return false; }

// The debug console, the spawner and the stress test.
void RegionScene::buildConsoleNames() {}
void RegionScene::openConsole() {}
void RegionScene::handleConsoleKey(const sf::Event& /*event*/) {}
std::vector<EntityID> RegionScene::spawnByName(const std::string& /*text*/, ResourceID /*item*/, bool /*flip*/) {
  return {};
}
void RegionScene::runStressTest() {}

}  // namespace tq
