#include "tq/game/itemglobals.h"

namespace tq {

thread_local Random* gWorldGenRandom = nullptr;
thread_local bool gLogItemWarnings = true;

}  // namespace tq
