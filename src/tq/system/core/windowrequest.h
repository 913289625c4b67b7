#pragma once
// Requests queued in the core for the frame loop, first in first out.

namespace tq {

enum class WindowRequestKind : int { SetFullscreen = 1, SetVSync = 2, RefreshLayout = 3, GraphicsChanged = 4 };

struct WindowRequest {
  WindowRequestKind kind = WindowRequestKind::RefreshLayout;
  bool fullscreen = false;  // SetFullscreen
  bool vsync = false;       // SetVSync
};

}  // namespace tq
