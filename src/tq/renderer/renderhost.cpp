#include "tq/renderer/renderhost.h"

namespace tq {

RenderHost gRenderHost;

}  // namespace tq
