// ---- the effect table ----
// No rows yet: the table's data arrives with the sound content, and until
// then every id warns at start-up and plays nothing.        (not built yet)

#include "tq/system/audio/sfxtable.h"

namespace tq {

std::span<const SoundDataRow> SoundData() { return {}; }

}  // namespace tq
