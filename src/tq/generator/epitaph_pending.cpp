// Generated epitaphs are not built yet: every stone reads "Here lies." until
// the issue that brings them replaces this body. Listed in core_systems.cpp
// with the other calls not built yet.

#include "tq/generator/epitaph.h"

namespace tq {

std::string GenerateEpitaph(Random& /*random*/) { return "Here lies."; }  // not built yet

}  // namespace tq
