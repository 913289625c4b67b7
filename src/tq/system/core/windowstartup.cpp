#include "tq/system/core/windowstartup.h"

#include <string>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/core/systemerror.h"

namespace tq {

void WarnGraphicsError(const SystemError& error) {
  const std::string text = error.what();
  TQ_LOG(WARN) << (text.empty() ? std::string("Unknown exception") : text);
}

void StoreLegacyPreset(CoreSystem& core) {
  TQ_LOG(INFO) << "Setting graphics to legacy mode.";
  core.settings->set(settings::kGraphicsPreset.name, GraphicsPresetToString(GraphicsPreset::Legacy));
  core.settings->set(settings::kGraphicsForcedToLegacy.name, true);
  core.saveSettings();
}

void RunWithLegacyFallback(CoreSystem& core, const std::function<void()>& makeWindow) {
  try {
    makeWindow();
    return;
  } catch (const SystemError& error) {
    WarnGraphicsError(error);
    if (core.graphicsSettings.legacyRenderer) {
      StoreLegacyPreset(core);
      throw;
    }
  }

  core.setGraphicsSettings(GraphicsPreset::Legacy);
  try {
    makeWindow();
  } catch (const SystemError& error) {
    WarnGraphicsError(error);
    StoreLegacyPreset(core);
    throw;
  }
}

void CreateWindowWithLegacyFallback(CoreSystem& core) {
  RunWithLegacyFallback(core, [&core] { core.createWindow(); });
}

}  // namespace tq
