#include "tq/platform/clipboard.h"

namespace tq::platform {

namespace {
Clipboard* gClipboard = nullptr;
}

void SetClipboard(Clipboard* clipboard) { gClipboard = clipboard; }

Clipboard& CurrentClipboard() { return gClipboard != nullptr ? *gClipboard : SystemClipboard(); }

}  // namespace tq::platform

namespace tq {

std::string GetClipboardText() { return platform::CurrentClipboard().getText(); }

void SetClipboardText(const std::string& text) { platform::CurrentClipboard().setText(text); }

}  // namespace tq
