// The drops and gibs of a death: stub, not built yet.

#include "tq/scene/regionscene_handlers.h"
