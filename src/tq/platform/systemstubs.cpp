#include "tq/platform/systemstubs.h"

namespace tq::platform {

bool RegisterDriverProfile() { return true; }

bool InitialiseCom() { return true; }

void UninitialiseCom() {}

}  // namespace tq::platform
