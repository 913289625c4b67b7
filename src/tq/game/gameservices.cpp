#include "tq/game/gameservices.h"

namespace tq {

GameServices* gGame = nullptr;

}  // namespace tq
