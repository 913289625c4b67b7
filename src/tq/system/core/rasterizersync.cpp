// Mesa's threaded software rasterizer (llvmpipe, seen with Mesa 22.3) races
// its drawing threads against the thread that queues the drawing. Each queued
// batch of drawing (a scene) carries a fence that every drawing thread
// signals when it is done with it: it locks the fence, counts itself, wakes
// the fence's waiters and unlocks. When the queuing thread wants a free scene
// it reads a queued scene's count without that lock and, seeing it complete,
// releases the scene and the fence's memory with it, while the last drawing
// thread may still be between its count and its unlock. That thread's wake-up
// and unlock then write into freed memory: a damaged heap, which the
// allocator reports later ("corrupted double-linked list" when the next
// fence is allocated), or a drawing thread waiting for good on the fence made
// next in the same memory, which freezes the game. A scene ends at every
// change of render target, and the composited renderer changes target some
// seventy times a frame, so Medium and High met it and Lowest all but never.
//
// The waits close that window: before a framebuffer is bound, for a flush
// and after a buffer swap, glFinish waits for every queued scene under the
// fence's lock, so that no drawing thread is still signalling when the next
// scene begins. The program takes the calls over by defining them here (an
// executable's definitions come before the GL library's): glFlush and
// glXSwapBuffers directly, the framebuffer binds through glXGetProcAddress,
// where SFML and GLEW both look them up. With any other renderer they are
// passed on unchanged. A composited frame costs a few per cent more.

#include "tq/system/core/rasterizersync.h"

#include <GL/glx.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace {

using BindFramebuffer = void (*)(GLenum, GLuint);
using ProcAddress = __GLXextFuncPtr (*)(const GLubyte*);

std::atomic<bool> gSyncOn{false};
std::atomic<std::uint64_t> gSyncWaits{0};
std::atomic<BindFramebuffer> gBind{nullptr};
std::atomic<BindFramebuffer> gBindExt{nullptr};

// The GL library's own definition of a function taken over here.
template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool Wait() {
  if (!gSyncOn.load(std::memory_order_relaxed)) return false;
  glFinish();
  gSyncWaits.fetch_add(1, std::memory_order_relaxed);
  return true;
}

// A bind of the GL library's, found through the lookup, waited for first.
template <std::atomic<BindFramebuffer>& found>
void WaitThenBind(GLenum target, GLuint framebuffer) {
  Wait();
  if (const BindFramebuffer bind = found.load()) bind(target, framebuffer);
}

// The binds taken over: the core name and the extension's.
struct TakenOverBind {
  const char* name;
  std::atomic<BindFramebuffer>& found;
  BindFramebuffer wrapper;
};
const TakenOverBind kTakenOverBinds[] = {
    {"glBindFramebuffer", gBind, &WaitThenBind<gBind>},
    {"glBindFramebufferEXT", gBindExt, &WaitThenBind<gBindExt>},
};

__GLXextFuncPtr Wrap(const GLubyte* name, __GLXextFuncPtr found) {
  if (found == nullptr || name == nullptr) return found;
  for (const TakenOverBind& bind : kTakenOverBinds) {
    if (std::strcmp(reinterpret_cast<const char*>(name), bind.name) != 0) continue;
    bind.found.store(reinterpret_cast<BindFramebuffer>(found));
    return reinterpret_cast<__GLXextFuncPtr>(bind.wrapper);
  }
  return found;
}

}  // namespace

namespace tq {

bool NeedsRasterizerSync(const std::string& renderer) { return renderer.find("llvmpipe") != std::string::npos; }

void SetRasterizerSync(bool on) { gSyncOn.store(on); }

bool RasterizerSyncOn() { return gSyncOn.load(); }

std::uint64_t RasterizerSyncWaits() { return gSyncWaits.load(); }

}  // namespace tq

// ---- the calls taken over ----

extern "C" {

void glFlush() {
  // glFinish flushes as well.
  if (Wait()) return;
  static const auto flush = Next<void (*)()>("glFlush");
  if (flush != nullptr) flush();
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static const auto swap = Next<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
  if (swap != nullptr) swap(display, drawable);
  Wait();
}

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
  static const auto find = Next<ProcAddress>("glXGetProcAddressARB");
  return Wrap(name, find != nullptr ? find(name) : nullptr);
}

__GLXextFuncPtr glXGetProcAddress(const GLubyte* name) {
  static const auto find = Next<ProcAddress>("glXGetProcAddress");
  return Wrap(name, find != nullptr ? find(name) : nullptr);
}

}  // extern "C"
